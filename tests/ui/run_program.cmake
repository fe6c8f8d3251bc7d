# Runs a bound program with an automation script and checks its exit status
# and its message boxes.
#   cmake -DPROGRAM=... -DSCRIPT=... -DEMULATOR_FILE=... -DEXPECT_STATUS=0
#         -DEXPECT_BOXES="line;line" [-DWORKDIR=...] -P run_program.cmake
file(READ ${EMULATOR_FILE} emulator)
string(STRIP "${emulator}" emulator)
set(env ASAN_OPTIONS=detect_leaks=0 ZQ_DISPLAY=headless)
if(SCRIPT)
  list(APPEND env ZQ_AUTOMATION=${SCRIPT})
endif()
if(NOT WORKDIR)
  get_filename_component(WORKDIR ${PROGRAM} DIRECTORY)
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env ${env} ${emulator} ${PROGRAM}
                WORKING_DIRECTORY ${WORKDIR}
                RESULT_VARIABLE status ERROR_VARIABLE err OUTPUT_VARIABLE out TIMEOUT 120)
string(REGEX MATCHALL "\\[MessageBox\\][^\n]*" boxes "${err}")
if(NOT "${status}" STREQUAL "${EXPECT_STATUS}")
  message(FATAL_ERROR "exit status ${status}, expected ${EXPECT_STATUS}\n${err}")
endif()
if(NOT "${boxes}" STREQUAL "${EXPECT_BOXES}")
  message(FATAL_ERROR "message boxes:\n${boxes}\nexpected:\n${EXPECT_BOXES}\n${err}")
endif()
