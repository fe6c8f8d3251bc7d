# Runs a bound program and checks its exit status and its message boxes.
#   cmake -DPROGRAM=... -DEMULATOR_FILE=... -DEXPECT_STATUS=0 -DEXPECT_BOXES="line;line"
#         [-DAUTOMATION=script] [-DWORKDIR=dir]
#         [-DSNAPSHOT=saved.png -DEXPECTED=reviewed.png -DPYTHON=python3 -DCOMPARE=png_compare.py]
#         -P expect_run.cmake
# Every message box the program shows is one "[MessageBox] caption: text"
# line on standard error; EXPECT_BOXES lists them all, in order. With
# SNAPSHOT, the image the program's automation script saved is compared
# pixel for pixel with EXPECTED.
file(READ ${EMULATOR_FILE} emulator)
string(STRIP "${emulator}" emulator)
# AUTOMATION names a script the program runs under (ZQ_AUTOMATION).
set(automation "")
if(DEFINED AUTOMATION)
  set(automation "ZQ_AUTOMATION=${AUTOMATION}")
endif()
set(workdir "")
if(DEFINED WORKDIR)
  set(workdir WORKING_DIRECTORY ${WORKDIR})
endif()
if(DEFINED SNAPSHOT)
  file(REMOVE ${SNAPSHOT})
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 ZQ_DISPLAY=headless ${automation} ${emulator} ${PROGRAM}
                ${workdir} RESULT_VARIABLE status ERROR_VARIABLE err OUTPUT_VARIABLE out TIMEOUT 120)
string(REGEX MATCHALL "\\[MessageBox\\][^\n]*" boxes "${err}")
if(NOT "${status}" STREQUAL "${EXPECT_STATUS}")
  message(FATAL_ERROR "exit status ${status}, expected ${EXPECT_STATUS}\n${err}")
endif()
if(NOT "${boxes}" STREQUAL "${EXPECT_BOXES}")
  message(FATAL_ERROR "message boxes:\n${boxes}\nexpected:\n${EXPECT_BOXES}\n${err}")
endif()
if(DEFINED SNAPSHOT)
  execute_process(COMMAND ${PYTHON} ${COMPARE} ${SNAPSHOT} ${EXPECTED} RESULT_VARIABLE same)
  if(NOT same EQUAL 0)
    message(FATAL_ERROR "the snapshot ${SNAPSHOT} differs from ${EXPECTED}")
  endif()
endif()
