# The project's home page is written once, in the metainfo's
# <url type="homepage">; debian/control's Homepage cannot read it from there,
# and the README names it for readers. Both must say the same address.
file(READ ${METAINFO} metainfo)
if(NOT metainfo MATCHES "<url type=\"homepage\">([^<]+)</url>")
  message(FATAL_ERROR "${METAINFO}: no <url type=\"homepage\">")
endif()
set(homepage ${CMAKE_MATCH_1})
file(STRINGS ${CONTROL} control REGEX "^Homepage:")
if(NOT control STREQUAL "Homepage: ${homepage}")
  message(FATAL_ERROR "${CONTROL}: \"${control}\", the metainfo's home page is ${homepage}")
endif()
file(READ ${README} readme)
string(FIND "${readme}" "`${homepage}`" found)
if(found EQUAL -1)
  message(FATAL_ERROR "${README} does not name the home page `${homepage}`")
endif()
