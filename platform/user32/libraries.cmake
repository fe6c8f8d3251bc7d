# The X11 display (display_x11.cpp) is written on Xlib.
find_package(X11 REQUIRED)
target_link_libraries(zqcore PUBLIC X11::X11)
