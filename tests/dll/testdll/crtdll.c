/* A Windows library built with MinGW's usual start-up code (the C run-time's
   DllMain wrapper, its initialiser tables and locks), as plugins are. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int ready;
static char greeting[32];

__attribute__((constructor)) static void prepare(void) { strcpy(greeting, "constructed"); }

int __stdcall DllMain(void* self, unsigned long reason, void* reserved) {
  if (reason == 1) ready = 7;
  return 1;
}

__declspec(dllexport) int __stdcall Ready(void) { return ready; }

__declspec(dllexport) const char* __stdcall Greeting(void) { return greeting; }

__declspec(dllexport) int __cdecl Format(char* out, int n) {
  fputs("crtdll: writes to stdout\n", stdout);
  fflush(stdout);
  return sprintf(out, "%d/%s", n, greeting);
}
