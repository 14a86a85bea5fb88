# The system sound player is tested against a real sound server: a private
# PulseAudio server with a null sink, started once for every test that needs
# it through the CTest fixture `sound_server`. Its socket is
#   ${CMAKE_BINARY_DIR}/sound-server/native
# so a test that plays real sounds adds
#   FIXTURES_REQUIRED sound_server
#   and PULSE_SERVER=${VORREL_PULSE_SERVER} to its environment.
set(VORREL_SOUND_SERVER_DIR ${CMAKE_BINARY_DIR}/sound-server)
set(VORREL_PULSE_SERVER "unix:${VORREL_SOUND_SERVER_DIR}/native"
    CACHE INTERNAL "Client address of the tests' sound server")
set(_sound_server_script ${CMAKE_CURRENT_LIST_DIR}/../../scripts/sound-server.sh)

add_test(NAME sound_server_start
         COMMAND bash ${_sound_server_script} start ${VORREL_SOUND_SERVER_DIR})
set_tests_properties(sound_server_start PROPERTIES FIXTURES_SETUP sound_server TIMEOUT 30)
add_test(NAME sound_server_stop
         COMMAND bash ${_sound_server_script} stop ${VORREL_SOUND_SERVER_DIR})
set_tests_properties(sound_server_stop PROPERTIES FIXTURES_CLEANUP sound_server TIMEOUT 30)

vorrel_add_test(test_sound_player
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_sound_player.cpp
  LIBS vorrel_toolkit
  LABELS sound
  ENV "PULSE_SERVER=${VORREL_PULSE_SERVER}")
set_tests_properties(test_sound_player PROPERTIES FIXTURES_REQUIRED sound_server TIMEOUT 120)
