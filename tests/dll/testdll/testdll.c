/* A small Windows library for the loader's tests, built with MinGW without
   its start-up code: DllMain is the entry point. It imports from kernel32,
   user32 and msvcrt, keeps pointers in its data (base relocations), and its
   DllMain says "attach" and "detach" in a message box. */
typedef int BOOL;
typedef unsigned long DWORD;
typedef void* HINSTANCE;

__declspec(dllimport) int __stdcall lstrlenA(const char*);
__declspec(dllimport) void __stdcall SetLastError(DWORD);
__declspec(dllimport) int __stdcall MessageBoxA(void*, const char*, const char*, unsigned);
__declspec(dllimport) char* __stdcall CharUpperA(char*);
__declspec(dllimport) int __cdecl sprintf(char*, const char*, ...);
__declspec(dllimport) void* __cdecl malloc(unsigned);
__declspec(dllimport) void __cdecl free(void*);

static int attaches;
static const char* const numbers[] = {"zero", "one", "two", "three"};

BOOL __stdcall DllMain(HINSTANCE self, DWORD reason, void* reserved) {
  if (reason == 1) {
    ++attaches;
    MessageBoxA(0, "attach", "testdll", 0);
  } else if (reason == 0) {
    MessageBoxA(0, "detach", "testdll", 0);
  }
  return 1;
}

int __stdcall Add(int a, int b) { return a + b; }

int __stdcall Length(const char* text) { return lstrlenA(text); }

/* Into out: the text in capitals, an exclamation mark, and its length. */
int __cdecl Shout(char* out, const char* text) {
  char* copy = malloc(lstrlenA(text) + 1);
  char* p = copy;
  while ((*p++ = *text++) != 0) {
  }
  int n = sprintf(out, "%s! (%d)", CharUpperA(copy), lstrlenA(copy));
  free(copy);
  return n;
}

const char* __stdcall Name(int i) { return i >= 0 && i < 4 ? numbers[i] : 0; }

int __stdcall Secret(void) {
  SetLastError(77);
  return 4242;
}

int __stdcall Attaches(void) { return attaches; }
