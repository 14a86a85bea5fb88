# The project's home page is written once, in CMakeLists.txt's HOMEPAGE_URL;
# the README names it for readers and must say the same address.
file(READ ${README} readme)
string(FIND "${readme}" "`${HOMEPAGE}`" found)
if(found EQUAL -1)
  message(FATAL_ERROR "${README} does not name the home page `${HOMEPAGE}`")
endif()
