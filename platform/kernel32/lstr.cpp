// lstrlenA. (lstrcmpA and lstrcmpiA collate like CompareStringA and live
// with it in nls_compare.cpp.)
#include <cstring>

#include "platform/win32.h"

extern "C" {

int WINAPI lstrlenA(LPCSTR s) { return s ? static_cast<int>(std::strlen(s)) : 0; }

}  // extern "C"
