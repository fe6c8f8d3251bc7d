// The Windows entry point. Its result is the process exit status: 0 when the
// program ran, non-zero for every failure. (On Linux the platform layer's
// main() calls it.)
#include "loader/loader.h"
#include "platform/win32.h"

extern "C" int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) { return zq::start_runtime(instance); }
