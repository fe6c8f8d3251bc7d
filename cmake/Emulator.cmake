# Decide how i386 programs run on this machine: directly, or through qemu-i386.
# The answer goes to CMAKE_CROSSCOMPILING_EMULATOR (tests, tools) and to
# ${CMAKE_BINARY_DIR}/emulator.txt (scripts read it through scripts/zqexec).
if(WIN32)
  return()
endif()
set(_probe_dir ${CMAKE_BINARY_DIR}/emulator-probe)
file(MAKE_DIRECTORY ${_probe_dir})
file(WRITE ${_probe_dir}/probe.c "int main(void){return 0;}\n")
execute_process(COMMAND ${CMAKE_C_COMPILER} -m32 -o ${_probe_dir}/probe ${_probe_dir}/probe.c
                RESULT_VARIABLE _cc_rc OUTPUT_QUIET ERROR_QUIET)
if(NOT _cc_rc EQUAL 0)
  message(FATAL_ERROR "cannot build an i386 program: install g++-multilib")
endif()
execute_process(COMMAND ${_probe_dir}/probe RESULT_VARIABLE _run_rc OUTPUT_QUIET ERROR_QUIET)
# ZQ_FORCE_QEMU=ON runs everything under the emulator even where i386 runs
# natively: the way to check the emulated path on such a machine.
option(ZQ_FORCE_QEMU "run i386 programs under qemu-i386 even when they run natively" OFF)
if(_run_rc EQUAL 0 AND NOT ZQ_FORCE_QEMU)
  set(ZQ_EMULATOR "")
  message(STATUS "i386 programs run natively")
else()
  find_program(ZQ_QEMU qemu-i386 REQUIRED)
  set(ZQ_EMULATOR ${ZQ_QEMU})
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ZQ_QEMU})
  message(STATUS "i386 programs run under ${ZQ_QEMU}")
endif()
file(WRITE ${CMAKE_BINARY_DIR}/emulator.txt "${ZQ_EMULATOR}")
