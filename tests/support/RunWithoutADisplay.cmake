# Runs PROGRAM with ARGS (separated by |) where there is no display, or
# where DISPLAY_NAME names one that is not there, and fails unless it exits
# with EXIT and what it prints matches OUTPUT.
unset(ENV{DISPLAY})
unset(ENV{WAYLAND_DISPLAY})
if(DEFINED DISPLAY_NAME)
  set(ENV{DISPLAY} "${DISPLAY_NAME}")
endif()
string(REPLACE "|" ";" arguments "${ARGS}")
execute_process(COMMAND "${PROGRAM}" ${arguments} RESULT_VARIABLE code OUTPUT_VARIABLE printed
                ERROR_VARIABLE printed)
if(NOT code STREQUAL "${EXIT}" OR NOT printed MATCHES "${OUTPUT}")
  message(FATAL_ERROR "expected exit code ${EXIT} and output matching '${OUTPUT}', "
                      "got ${code} and:\n${printed}")
endif()
