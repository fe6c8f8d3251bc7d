# Payload programs: C and assembly compiled the way the runtime's compiled
# programs are (i386, frame pointers, no PIC, 4-byte stack alignment, no
# sanitizers), converted by tools/zqpayload into code1/code2/data1/data2.dat
# and optionally bound to the runtime executable.
#
#   zq_add_payload(NAME <name> SOURCES <.c/.S files> [ENTRY sym] [CLASS_TABLE sym]
#                  [IMPORTS sym=name ...] [DESCRIPTIONS <.zqui files>] [BIND])
#
# DESCRIPTIONS: window and menu descriptions written by tools/zqdesc; each
# FILE.zqui becomes the header FILE.h that the sources include.
#
# Produces the target <name> building ${CMAKE_CURRENT_BINARY_DIR}/<name>/ with
# the four .dat files, <name>.payload (one payload file) and <name>.map; with
# BIND also the executable <name>/<name> (when the zqruntime target exists).

get_filename_component(ZQ_TOOLS_DIR ${CMAKE_CURRENT_LIST_DIR}/../tools ABSOLUTE)
set(ZQ_PAYLOAD_TOOL ${ZQ_TOOLS_DIR}/zqpayload)
set(ZQ_DESC_TOOL ${ZQ_TOOLS_DIR}/zqdesc)
set(ZQ_PAYLOAD_INCLUDE ${ZQ_TOOLS_DIR}/include)
file(GLOB ZQ_PAYLOAD_TOOL_SOURCES ${ZQ_TOOLS_DIR}/zqpayload_lib/*.py)
set(ZQ_PAYLOAD_C_FLAGS -fno-pic -fno-pie -fno-stack-protector -fno-omit-frame-pointer
    -fno-optimize-sibling-calls -fno-asynchronous-unwind-tables -fcf-protection=none
    -mpreferred-stack-boundary=2 -ffreestanding -fno-builtin -fno-jump-tables -O1)

function(zq_add_payload)
  cmake_parse_arguments(P "BIND" "NAME;ENTRY;CLASS_TABLE" "SOURCES;IMPORTS;DESCRIPTIONS" ${ARGN})
  if(NOT P_NAME OR NOT P_SOURCES)
    message(FATAL_ERROR "zq_add_payload: NAME and SOURCES are required")
  endif()
  if(ZQ_WINDOWS)
    return()   # the converter reads ELF objects; payloads are built on Linux
  endif()
  set(objects ${P_NAME}_objects)
  set(desc_dir ${CMAKE_CURRENT_BINARY_DIR}/${P_NAME}_descriptions)
  set(desc_headers)
  foreach(desc IN LISTS P_DESCRIPTIONS)
    get_filename_component(desc_abs ${desc} ABSOLUTE)
    get_filename_component(stem ${desc} NAME_WE)
    add_custom_command(OUTPUT ${desc_dir}/${stem}.h
      COMMAND ${CMAKE_COMMAND} -E make_directory ${desc_dir}
      COMMAND ${Python3_EXECUTABLE} ${ZQ_DESC_TOOL} ${desc_abs} -o ${desc_dir}/${stem}.h
      DEPENDS ${desc_abs} ${ZQ_DESC_TOOL}
      COMMENT "Writing descriptions ${stem}.h")
    list(APPEND desc_headers ${desc_dir}/${stem}.h)
  endforeach()
  add_library(${objects} OBJECT ${P_SOURCES} ${desc_headers})
  # The configuration's sanitizer flags come first on the command line; these cancel them.
  target_compile_options(${objects} PRIVATE -m32 -fno-sanitize=all
    "$<$<COMPILE_LANGUAGE:C>:${ZQ_PAYLOAD_C_FLAGS}>")
  target_include_directories(${objects} PRIVATE ${ZQ_PAYLOAD_INCLUDE} ${desc_dir})

  set(out ${CMAKE_CURRENT_BINARY_DIR}/${P_NAME})
  if(NOT P_ENTRY)
    set(P_ENTRY zq_main)
  endif()
  set(args --entry ${P_ENTRY})
  if(P_CLASS_TABLE)
    list(APPEND args --class-table ${P_CLASS_TABLE})
  endif()
  foreach(imp IN LISTS P_IMPORTS)
    list(APPEND args "--import=${imp}")
  endforeach()
  set(blocks ${out}/code1.dat ${out}/code2.dat ${out}/data1.dat ${out}/data2.dat)
  add_custom_command(
    OUTPUT ${blocks} ${out}/${P_NAME}.payload ${out}/${P_NAME}.map
    COMMAND ${Python3_EXECUTABLE} ${ZQ_PAYLOAD_TOOL} convert $<TARGET_OBJECTS:${objects}>
            -o ${out} --payload ${out}/${P_NAME}.payload --map ${out}/${P_NAME}.map ${args}
    DEPENDS ${objects} $<TARGET_OBJECTS:${objects}> ${ZQ_PAYLOAD_TOOL} ${ZQ_PAYLOAD_TOOL_SOURCES}
    COMMAND_EXPAND_LISTS
    COMMENT "Converting payload ${P_NAME}")
  add_custom_target(${P_NAME} ALL DEPENDS ${blocks} ${out}/${P_NAME}.payload)
  if(P_BIND)
    # The runtime target may be defined later in this directory; decide at its end.
    # Deferred arguments are expanded when the call runs: bake the values in now.
    cmake_language(EVAL CODE "cmake_language(DEFER CALL _zq_bind_payload [[${P_NAME}]] [[${out}]])")
  endif()
endfunction()

function(_zq_bind_payload name out)
  if(NOT TARGET zqruntime)
    message(STATUS "payload ${name}: no zqruntime target, not bound")
    return()
  endif()
  add_custom_command(
    OUTPUT ${out}/${name}
    COMMAND ${Python3_EXECUTABLE} ${ZQ_PAYLOAD_TOOL} bind $<TARGET_FILE:zqruntime>
            ${out}/${name}.payload -o ${out}/${name}
    DEPENDS zqruntime $<TARGET_FILE:zqruntime> ${out}/${name}.payload ${ZQ_PAYLOAD_TOOL}
    COMMENT "Binding payload ${name}")
  add_custom_target(${name}_bound ALL DEPENDS ${out}/${name})
  add_dependencies(${name}_bound ${name})
endfunction()
