# Runs sketch_program under its automation script, expects it to report
# "Painted" and end with status 0, then compares the saved client area with
# the reviewed image.
file(READ ${EMULATOR_FILE} emulator)
string(STRIP "${emulator}" emulator)
file(REMOVE ${SNAPSHOT})
get_filename_component(workdir ${PROGRAM} DIRECTORY)
execute_process(COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 ZQ_DISPLAY=headless
                        ZQ_AUTOMATION=${SCRIPT} ${emulator} ${PROGRAM}
                WORKING_DIRECTORY ${workdir}
                RESULT_VARIABLE status ERROR_VARIABLE err OUTPUT_VARIABLE out TIMEOUT 120)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "exit status ${status}\n${err}")
endif()
string(REGEX MATCHALL "\\[MessageBox\\][^\n]*" boxes "${err}")
if(NOT "${boxes}" STREQUAL "[MessageBox] ZQ App: Painted")
  message(FATAL_ERROR "message boxes:\n${boxes}\n${err}")
endif()
execute_process(COMMAND ${PYTHON} ${COMPARE} ${SNAPSHOT} ${EXPECTED} RESULT_VARIABLE same)
if(NOT same EQUAL 0)
  message(FATAL_ERROR "the snapshot ${SNAPSHOT} differs from ${EXPECTED}")
endif()
