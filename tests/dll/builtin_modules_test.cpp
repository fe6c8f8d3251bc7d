// The built-in system modules: which names find them, what they export, and
// the calling conventions of their routines.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/kernel32/builtin_modules.h"
#include "platform/win32.h"

// Reaches the built-in modules through the Win32 loader calls, as a program would: LoadLibraryA
// gives a handle, GetProcAddress gives a routine, and the routine is then called. The tests go
// from finding modules by name, through their export tables, to the stack behaviour of single
// routines and the text msvcrt's formatting produces. Where an error code matters, it is set to 0
// first, so that a value left by an earlier call cannot pass for the expected one.
TEST(BuiltinModules, SystemNamesFindTheirModuleInAnyLetterCaseWithOrWithoutDll) {
  struct Case { const char* name; const char* module; };
  const Case cases[] = {
      {"kernel32", "kernel32"}, {"KERNEL32.DLL", "kernel32"}, {"Kernel32.Dll", "kernel32"},
      {"user32.dll", "user32"}, {"MSVCRT", "msvcrt"},        {"riched32.dll", "riched32"},
      {"WSOCK32", "wsock32"},   {"gdi32", "gdi32"},          {"advapi32.DLL", "advapi32"},
  };
  for (const Case& c : cases) {
    HMODULE h = LoadLibraryA(c.name);
    ASSERT_NE(h, nullptr) << c.name;
    // Equal handles show that the spellings lead to one module, not to separate copies.
    EXPECT_EQ(h, GetModuleHandleA(c.module)) << c.name;
    EXPECT_EQ(h, LoadLibraryA(c.module)) << c.name;
    EXPECT_TRUE(FreeLibrary(h));
  }
  // Near misses: a cut name, a cut or doubled suffix and a path in front. Only one whole ".dll"
  // may be dropped from a name.
  for (const char* other : {"kernel", "kernel32.dl", "kernel32.dll.dll", "/lib/kernel32.dll", "zqnosuchlib"}) {
    EXPECT_EQ(platform::find_builtin_module(other), nullptr) << other;
  }
  SetLastError(0);
  EXPECT_EQ(LoadLibraryA("zqnosuchlib"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  EXPECT_EQ(GetModuleHandleA("zqnosuchlib.dll"), nullptr);
}

TEST(BuiltinModules, EveryListedExportIsFoundByItsExactNameOnly) {
  for (const platform::BuiltinModule& m : platform::kBuiltinModules) {
    HMODULE h = LoadLibraryA(m.name);
    for (uint32_t i = 0; i < m.count; ++i) {
      if (i) {
        // Strictly rising strcmp order also rules out a name listed twice.
        EXPECT_LT(std::strcmp(m.exports[i - 1].name, m.exports[i].name), 0) << m.name;
      }
      EXPECT_EQ(GetProcAddress(h, m.exports[i].name), m.exports[i].routine) << m.exports[i].name;
    }
  }
  HMODULE k = LoadLibraryA("kernel32");
  EXPECT_NE(GetProcAddress(k, "lstrlenA"), nullptr);
  SetLastError(0);
  EXPECT_EQ(GetProcAddress(k, "LSTRLENA"), nullptr) << "export names are case-sensitive";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  EXPECT_EQ(GetProcAddress(k, "printf"), nullptr) << "msvcrt's, not kernel32's";
  // MAKEINTRESOURCEA passes the number 1 in place of a string pointer, so the lookup must
  // recognise it before reading it as text.
  EXPECT_EQ(GetProcAddress(k, MAKEINTRESOURCEA(1)), nullptr) << "no ordinals";
  EXPECT_EQ(GetProcAddress(LoadLibraryA("user32"), "lstrlenA"), nullptr);
  EXPECT_NE(GetProcAddress(LoadLibraryA("user32"), "CharUpperA"), nullptr) << "user32's on Windows";
}

namespace {
// Calls as compiled code does, with the stack 4-aligned; gives back how far
// esp moved from before the pushes: 0 when the callee removed its arguments.
int esp_after(FARPROC f, int words, const int* args, int* result) {
  int moved, r;
  // The call may change edx, so it is an in-out operand and needs a variable of its own.
  const int* a = args;
  asm volatile(
      "mov %%esp, %%edi\n\t"
      "sub $4, %%esp\n\t"  // 4-aligned, not 16
      "mov %%esp, %%esi\n\t"
      "1: test %%ecx, %%ecx\n\t"
      "jz 2f\n\t"
      "dec %%ecx\n\t"
      "push (%%edx,%%ecx,4)\n\t"
      "jmp 1b\n\t"
      "2: call *%%eax\n\t"
      "mov %%esp, %%ecx\n\t"
      "sub %%esi, %%ecx\n\t"
      "mov %%edi, %%esp\n\t"
      : "=c"(moved), "=a"(r), "+d"(a)
      : "a"(f), "c"(words)
      : "esi", "edi", "memory", "cc");
  *result = r;
  return moved;
}
}  // namespace

TEST(BuiltinModules, ApiRoutinesRemoveTheirArgumentsAndCRoutinesLeaveThem) {
  struct Case { const char* module; const char* name; int words; int stdcall_; };
  static const char text[] = "eleven char";
  // A writable array, because _strlwr changes its text where it stands and returns the same
  // pointer.
  static char upper[] = "MiXeD";
  struct Call { Case c; int args[4]; int expect; };
  const Call calls[] = {
      {{"kernel32", "lstrlenA", 1, 1}, {reinterpret_cast<int>(text)}, 11},
      {{"kernel32", "lstrcmpiA", 2, 1}, {reinterpret_cast<int>("abc"), reinterpret_cast<int>("ABC")}, 0},
      {{"user32", "IsCharAlphaA", 1, 1}, {'q'}, 1},
      {{"msvcrt", "strlen", 1, 0}, {reinterpret_cast<int>(text)}, 11},
      {{"msvcrt", "_strnicmp", 3, 0}, {reinterpret_cast<int>("abX"), reinterpret_cast<int>("ABY"), 2}, 0},
      {{"msvcrt", "_strlwr", 1, 0}, {reinterpret_cast<int>(upper)}, reinterpret_cast<int>(upper)},
  };
  for (const Call& k : calls) {
    FARPROC f = GetProcAddress(LoadLibraryA(k.c.module), k.c.name);
    ASSERT_NE(f, nullptr) << k.c.name;
    int r = -1;
    // A stdcall routine gives 0; _strnicmp leaves its three words, so esp is 12 bytes lower.
    EXPECT_EQ(esp_after(f, k.c.words, k.args, &r), k.c.stdcall_ ? 0 : -4 * k.c.words) << k.c.name;
    EXPECT_EQ(r, k.expect) << k.c.name;
  }
  EXPECT_STREQ(upper, "mixed");
}

TEST(BuiltinModules, MsvcrtFormatsAsWindowsDoes) {
  HMODULE crt = LoadLibraryA("msvcrt");
  using Sprintf = int (*)(char*, const char*, ...);
  using Snprintf = int (*)(char*, size_t, const char*, ...);
  auto sprintf_ = reinterpret_cast<Sprintf>(GetProcAddress(crt, "sprintf"));
  auto snprintf_ = reinterpret_cast<Snprintf>(GetProcAddress(crt, "_snprintf"));
  ASSERT_TRUE(sprintf_ && snprintf_);
  char buf[64];
  // The count leaves out the terminator: fields of 11, 9, 1, 5, 1 and 13 characters and five bars
  // make 45.
  EXPECT_EQ(sprintf_(buf, "%I64d|%I64x|%I32d|%5.1f|%%|%lld", -5000000000LL, 0x123456789ULL, 7, 2.5, 1LL << 40), 45);
  EXPECT_STREQ(buf, "-5000000000|123456789|7|  2.5|%|1099511627776");
  sprintf_(buf, "%e|%.2E|%g|%G|%g", 1.5, -12345.678, 1e20, 2.5e-7, 0.5);
  EXPECT_STREQ(buf, "1.500000e+000|-1.23E+004|1e+020|2.5E-007|0.5") << "three exponent digits";
  // "1.000e+000" has 10 characters, so width 12 adds two blanks. The negative one has 11 and gets
  // a single zero after its sign. Each star takes its width from the arguments before the number.
  sprintf_(buf, "[%12.3e][%-12.3e][%012.3e][%*d][%-*d]", 1.0, 1.0, -1.0, 4, 7, 3, 8);
  EXPECT_STREQ(buf, "[  1.000e+000][1.000e+000  ][-01.000e+000][   7][8  ]") << "widths count all of it";
  // Wide text is built from 16-bit units, the size of a Windows wchar_t, whatever size the
  // compiler's own has.
  static const uint16_t wide[] = {'w', 'i', 'd', 'e', 0};
  sprintf_(buf, "%p|%S|%ls|%c%c|%s", reinterpret_cast<void*>(0x12AB), wide, wide, 'o', 'k', "end");
  EXPECT_STREQ(buf, "000012AB|wide|wide|ok|end");
  // The '#' filling makes the first byte not written visible, and with it a missing terminator.
  std::memset(buf, '#', sizeof buf);
  EXPECT_EQ(snprintf_(buf, 4, "%s", "abcd"), 4) << "exactly full: no terminator";
  EXPECT_EQ(std::memcmp(buf, "abcd#", 5), 0);
  std::memset(buf, '#', sizeof buf);
  // The three digits that fit are written without a terminator, and -1 replaces the length.
  EXPECT_EQ(snprintf_(buf, 3, "%d", 12345), -1) << "cut short";
  EXPECT_EQ(std::memcmp(buf, "123#", 4), 0);
  EXPECT_EQ(snprintf_(buf, 10, "%d", 12345), 5);
  EXPECT_STREQ(buf, "12345");
}
