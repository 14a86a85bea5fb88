# Checks that every text a desktop or software centre shows of the game has an
# English default and a Dutch translation: the launcher's Name, GenericName,
# Comment and Keywords, and the metainfo's name, summary and description
# paragraphs (as many Dutch paragraphs as English ones).
file(READ ${DESKTOP} desktop)
foreach(key Name GenericName Comment Keywords)
  if(NOT desktop MATCHES "\n${key}=[^\n]+" OR NOT desktop MATCHES "\n${key}\\[nl\\]=[^\n]+")
    message(FATAL_ERROR "${DESKTOP}: ${key} needs a default and a [nl] entry")
  endif()
endforeach()

file(READ ${METAINFO} metainfo)
foreach(element name summary)
  if(NOT metainfo MATCHES "<${element}>[^<]+</${element}>"
     OR NOT metainfo MATCHES "<${element} xml:lang=\"nl\">[^<]+</${element}>")
    message(FATAL_ERROR "${METAINFO}: <${element}> needs a default and an xml:lang=\"nl\" one")
  endif()
endforeach()
string(REGEX MATCHALL "<p>" english "${metainfo}")
string(REGEX MATCHALL "<p xml:lang=\"nl\">" dutch "${metainfo}")
list(LENGTH english english)
list(LENGTH dutch dutch)
if(english EQUAL 0 OR NOT english EQUAL dutch)
  message(FATAL_ERROR "${METAINFO}: ${english} description paragraphs and ${dutch} Dutch ones")
endif()
