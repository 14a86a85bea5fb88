# Installs into a scratch prefix and checks that the launcher is valid and
# runs the installed command, that the command's program and data folder are
# installed, the data folder holding every file the game reads (DATA_FILES,
# joined by commas), and that the icons (the HiDPI ones too), the manual
# pages and, when LICENSE_INSTALLED, the licence are installed.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE failed OUTPUT_QUIET)
if(failed)
  message(FATAL_ERROR "install failed")
endif()
set(launcher ${PREFIX}/share/applications/${APP_ID}.desktop)
execute_process(COMMAND desktop-file-validate ${launcher} RESULT_VARIABLE failed OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(failed OR out)
  message(FATAL_ERROR "desktop-file-validate: ${out}")
endif()
file(READ ${launcher} text)
# The launcher starts the command as a shell would, so both choose the
# game's folder alike: no folder of its own.
if(NOT text MATCHES "\nExec=${PREFIX}/games/vorrel\n" OR text MATCHES "\nPath=")
  message(FATAL_ERROR "launcher does not run the installed command:\n${text}")
endif()
string(REPLACE "," ";" data_files "${DATA_FILES}")
if(NOT data_files)
  message(FATAL_ERROR "no DATA_FILES to look for")
endif()
foreach(file IN LISTS data_files)
  if(NOT EXISTS ${PREFIX}/share/vorrel/${file})
    message(FATAL_ERROR "missing in the data folder: ${file}")
  endif()
endforeach()
set(docs)
if(LICENSE_INSTALLED)
  set(docs share/doc/vorrel/LICENSE)
endif()
foreach(file games/vorrel libexec/vorrel/vorrel share/metainfo/${APP_ID}.metainfo.xml
             share/icons/hicolor/32x32/apps/${APP_ID}.png
             share/icons/hicolor/64x64@2/apps/${APP_ID}.png share/icons/hicolor/128x128@2/apps/${APP_ID}.png
             share/man/man6/vorrel.6.gz share/man/nl/man6/vorrel.6.gz ${docs})
  if(NOT EXISTS ${PREFIX}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
