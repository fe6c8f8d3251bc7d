// Common controls: registering their window classes happens with the window
// system; until it exists there is nothing to register.
#include "platform/win32.h"

extern "C" void WINAPI InitCommonControls() {}
