# Runs a bound program in its own folder, checks its exit status and its
# message boxes, then compares the two object reports it wrote: the heap in
# use and the live objects must be the same after its second round of work
# as after its first.
#   cmake -DPROGRAM=... -DEMULATOR_FILE=... -DEXPECT_BOX=line -DBEFORE=file -DAFTER=file -P expect_heap_run.cmake
file(READ ${EMULATOR_FILE} emulator)
string(STRIP "${emulator}" emulator)
get_filename_component(dir ${PROGRAM} DIRECTORY)
file(REMOVE ${dir}/${BEFORE} ${dir}/${AFTER})
execute_process(COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 ${emulator} ${PROGRAM}
                WORKING_DIRECTORY ${dir} RESULT_VARIABLE status ERROR_VARIABLE err OUTPUT_VARIABLE out)
string(REGEX MATCHALL "\\[MessageBox\\][^\n]*" boxes "${err}")
if(NOT "${status}" STREQUAL "0")
  message(FATAL_ERROR "exit status ${status}\n${err}")
endif()
if(NOT "${boxes}" STREQUAL "${EXPECT_BOX}")
  message(FATAL_ERROR "message boxes:\n${boxes}\nexpected:\n${EXPECT_BOX}")
endif()
file(READ ${dir}/${BEFORE} before)
file(READ ${dir}/${AFTER} after)
if(NOT "${before}" STREQUAL "${after}")
  message(FATAL_ERROR "the second round left references behind:\nafter the first: ${before}\nafter the second: ${after}")
endif()
message(STATUS "object report after each round: ${after}")
