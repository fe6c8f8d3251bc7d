# GDI32 is written on pixman (regions and clipping) and libpng (snapshots).
find_path(ZQ_PIXMAN_INCLUDE pixman.h PATH_SUFFIXES pixman-1 REQUIRED)
find_library(ZQ_PIXMAN_LIBRARY NAMES pixman-1 REQUIRED)
target_include_directories(zqcore PRIVATE ${ZQ_PIXMAN_INCLUDE})
target_link_libraries(zqcore PUBLIC ${ZQ_PIXMAN_LIBRARY})

# GDI draws text with FreeType and finds fonts with fontconfig (i386 builds).
find_path(ZQ_FREETYPE_INCLUDE ft2build.h PATH_SUFFIXES freetype2 REQUIRED)
find_library(ZQ_FREETYPE_LIBRARY freetype REQUIRED)
find_library(ZQ_FONTCONFIG_LIBRARY fontconfig REQUIRED)
target_include_directories(zqcore PRIVATE ${ZQ_FREETYPE_INCLUDE})
target_link_libraries(zqcore PUBLIC ${ZQ_FONTCONFIG_LIBRARY} ${ZQ_FREETYPE_LIBRARY})
