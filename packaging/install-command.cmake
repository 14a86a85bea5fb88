# Run by `cmake --install`: writes the command `vorrel` and the launcher for
# the prefix installed to. The command finds the data folder and the program
# relative to its own folder (so it needs no path written into it), the
# launcher names the command by its absolute path.
foreach(dir BINDIR DATADIR LIBEXECDIR APPDIR)
  set(path "${VORREL_INSTALL_${dir}}")
  if(NOT IS_ABSOLUTE "${path}")
    set(path "${CMAKE_INSTALL_PREFIX}/${path}")
  endif()
  set(${dir} "${path}")
endforeach()

# A word for sh, in single quotes, whatever it holds.
function(sh_quote variable text)
  string(REPLACE "'" "'\\''" text "${text}")
  set(${variable} "'${text}'" PARENT_SCOPE)
endfunction()
file(RELATIVE_PATH to_data "${BINDIR}" "${DATADIR}")
file(RELATIVE_PATH to_program "${BINDIR}" "${LIBEXECDIR}/vorrel")
sh_quote(VORREL_TO_DATADIR "${to_data}")
sh_quote(VORREL_TO_PROGRAM "${to_program}")
sh_quote(VORREL_FIRST_LIST "${VORREL_FIRST_LIST}")
sh_quote(VORREL_SECOND_LIST "${VORREL_SECOND_LIST}")
configure_file("${VORREL_PACKAGING_SOURCE}/vorrel.in" "${VORREL_PACKAGING_BINARY}/vorrel" @ONLY)
file(INSTALL "${VORREL_PACKAGING_BINARY}/vorrel" DESTINATION "${BINDIR}"
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The launcher's Exec: a path of plain characters as it is, any other in
# double quotes with the characters the desktop entry format reserves
# escaped (and its own backslashes escaped again for the file's string).
set(command "${BINDIR}/vorrel")
if(command MATCHES "[\n\r]")
  message(FATAL_ERROR "a launcher cannot name a command whose path holds a line break: ${command}")
endif()
if(NOT command MATCHES "^[A-Za-z0-9/._+-]+$")
  string(REPLACE "\\" "\\\\" command "${command}")
  foreach(reserved "\"" "`" "$")
    string(REPLACE "${reserved}" "\\${reserved}" command "${command}")
  endforeach()
  set(command "\"${command}\"")
  string(REPLACE "\\" "\\\\" command "${command}")
endif()
string(REPLACE "%" "%%" VORREL_COMMAND "${command}")
configure_file("${VORREL_PACKAGING_SOURCE}/vorrel.desktop.in"
               "${VORREL_PACKAGING_BINARY}/${VORREL_APP_ID}.desktop" @ONLY)
file(INSTALL "${VORREL_PACKAGING_BINARY}/${VORREL_APP_ID}.desktop" DESTINATION "${APPDIR}")
