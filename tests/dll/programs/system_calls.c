/* Declares routines of kernel32, user32 and msvcrt as a program does
   (library imports) and calls them. Every check that fails shows a message
   box naming it; the last box says how many checks ran. */
#include "zq_payload.h"

/* Compares each routine with a result known beforehand and counts the checks, so a run without
   failures shows only the closing box. Routines are reached in two ways: as imports declared under
   prefixed names, and as pointers from GetProcAddress, whose calling convention esp_change
   measures. The exit status is 0 when the closing box returns 1, the OK button. */
#define WINAPI __attribute__((stdcall))
typedef unsigned long DWORD;
typedef void* HMODULE;
typedef int (*proc)(void);

/* kernel32 */
int WINAPI k_lstrlenA(const char*);
int WINAPI k_lstrcmpiA(const char*, const char*);
void WINAPI k_SetLastError(DWORD);
DWORD WINAPI k_GetLastError(void);
DWORD WINAPI k_GetTickCount(void);
HMODULE WINAPI k_GetModuleHandleA(const char*);
HMODULE WINAPI k_LoadLibraryA(const char*);
proc WINAPI k_GetProcAddress(HMODULE, const char*);
int WINAPI k_FreeLibrary(HMODULE);
/* user32 */
int WINAPI u_MessageBoxA(void*, const char*, const char*, unsigned);
char* WINAPI u_CharUpperA(char*);
/* msvcrt (cdecl) */
int c_sprintf(char*, const char*, ...);
int c__snprintf(char*, unsigned, const char*, ...);
unsigned c_strlen(const char*);
int c_strcmp(const char*, const char*);
int c_atoi(const char*);
double c_sqrt(double);
double c_pow(double, double);
void* c_malloc(unsigned);
void c_free(void*);
char* c_strcpy(char*, const char*);
int c__stricmp(const char*, const char*);
char* c__itoa(int, char*, int);
int c_rand(void);
void c_srand(unsigned);

/* The result is in bytes: 0 when the routine removed its arguments, -4 when one 4-byte word was
   left for the caller. */
int esp_change(void* routine, int words, const int* args);

static int checks;
static char report[128];

static void check(int ok, const char* what) {
  ++checks;
  if (!ok) u_MessageBoxA(0, what, "failed", 0);
}

int zq_main(void) {
  char buf[64];

  check(k_lstrlenA("hello") == 5, "lstrlenA");
  check(k_lstrcmpiA("Basic", "BASIC") == 0, "lstrcmpiA");
  k_SetLastError(1234);
  check(k_GetLastError() == 1234, "SetLastError/GetLastError");
  /* The counter may rightly read 0, so a single zero is not yet a failure. */
  check(k_GetTickCount() != 0 || k_GetTickCount() != 0, "GetTickCount");

  HMODULE k = k_GetModuleHandleA("KERNEL32.DLL");
  check(k != 0 && k == k_LoadLibraryA("kernel32"), "GetModuleHandleA and LoadLibraryA agree");
  check(k_GetProcAddress(k, "NoSuchRoutine") == 0, "GetProcAddress of an absent routine");
  proc lstrlen = k_GetProcAddress(k, "lstrlenA");
  /* An address fits an int because the target is 32-bit. */
  int text_arg[1] = {(int)"four"};
  check(lstrlen && esp_change((void*)lstrlen, 1, text_arg) == 0, "a kernel32 routine removes its arguments");
  /* Gives back the reference taken by LoadLibraryA above. */
  check(k_FreeLibrary(k) != 0, "FreeLibrary");

  HMODULE crt = k_LoadLibraryA("MSVCRT.dll");
  proc strlen_p = k_GetProcAddress(crt, "strlen");
  check(strlen_p && esp_change((void*)strlen_p, 1, text_arg) == -4, "an msvcrt routine leaves its arguments");
  check(k_GetProcAddress(k_LoadLibraryA("user32.dll"), "CharUpperA") != 0, "user32 CharUpperA by GetProcAddress");

  c_strcpy(buf, "mixed Case");
  check(c_strcmp(u_CharUpperA(buf), "MIXED CASE") == 0, "CharUpperA");

  /* 2 + 1 + 1 + 1 + 4 + 1 + 13 = 23 characters. The last number exceeds 32 bits, so %I64d must
     take eight bytes. */
  check(c_sprintf(buf, "%d-%s-%.2f-%I64d", 42, "x", 1.5, 1234567890123ll) == 23 &&
            c_strcmp(buf, "42-x-1.50-1234567890123") == 0,
        "sprintf");
  /* When cut short, msvcrt returns -1 and writes no terminator, so single characters are compared
     instead of a string. */
  check(c__snprintf(buf, 3, "%s", "abcdef") == -1 && buf[0] == 'a' && buf[2] == 'c', "_snprintf cut short");
  check(c_strlen("twelve chars") == 12, "strlen");
  check(c_atoi("  -77") == -77, "atoi");
  check(c_sqrt(16.0) == 4.0 && c_pow(2.0, 10.0) == 1024.0, "sqrt and pow");
  /* Plain character codes would put 'a' (97) after 'B' (66); ignoring case puts it before. */
  check(c__stricmp("Hello", "hELLO") == 0 && c__stricmp("a", "B") < 0, "_stricmp");
  /* Only base 10 gives a minus sign; base 16 shows the 32-bit pattern, 0x100000000 - 255 =
     0xffffff01. Both calls share buf, so the first comparison must finish before the second call. */
  check(c_strcmp(c__itoa(-255, buf, 16), "ffffff01") == 0 && c_strcmp(c__itoa(-255, buf, 10), "-255") == 0, "_itoa");
  c_srand(1);
  /* msvcrt's sequence for seed 1 starts with exactly these two numbers. */
  check(c_rand() == 41 && c_rand() == 18467, "rand");
  char* p = c_malloc(100);
  check(p != 0, "malloc");
  c_free(p);

  c_sprintf(report, "%d checks", checks);
  return u_MessageBoxA(0, report, "done", 0) == 1 ? 0 : 1;
}
