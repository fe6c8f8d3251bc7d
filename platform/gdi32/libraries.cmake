# GDI32 is written on pixman (regions and clipping) and libpng (snapshots).
find_path(ZQ_PIXMAN_INCLUDE pixman.h PATH_SUFFIXES pixman-1 REQUIRED)
find_library(ZQ_PIXMAN_LIBRARY NAMES pixman-1 REQUIRED)
target_include_directories(zqcore PRIVATE ${ZQ_PIXMAN_INCLUDE})
target_link_libraries(zqcore PUBLIC ${ZQ_PIXMAN_LIBRARY})
