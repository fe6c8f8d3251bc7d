// The PE loader over a real Windows library built with MinGW (testdll.dll):
// moved from its base address, linked against the built-in modules, its
// exports by name, by ordinal and forwarded, and DllMain on attach and detach.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <thread>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/win32.h"

namespace {
// Loads real libraries through LoadLibraryA and judges the loader by what they give back: return
// values, the last error and the message boxes that the headless platform records. A test resolves
// a routine with GetProcAddress, casts it to its true signature and calls it. The box list and the
// loaded modules belong to the whole process, so the tests that look at boxes clear the list
// first, and each successful load is matched by a FreeLibrary, leaving the next test with nothing
// loaded.
#define STDCALL __attribute__((stdcall))
using Add = int(STDCALL*)(int, int);
using Name = const char*(STDCALL*)(int);
using Shout = int (*)(char*, const char*);
using Count = int(STDCALL*)();
using Length = int(STDCALL*)(const char*);

// Keeps order and duplicates, so comparing with {"attach"} rules out a second attach as well as a
// detach.
std::vector<std::string> boxes_from(const char* caption) {
  std::vector<std::string> out;
  for (const auto& b : platform::headless::message_boxes())
    if (b.caption == caption) out.push_back(b.text);
  return out;
}
}  // namespace

TEST(PeLoader, LoadsMovesLinksAndCallsTheLibrary) {
  platform::headless::clear_message_boxes();
  HMODULE h = LoadLibraryA(ZQ_TESTDLL);
  ASSERT_NE(h, nullptr) << platform::library_load_error();
  EXPECT_NE(reinterpret_cast<uintptr_t>(h), 0x08050000u) << "its base lies inside this executable: it must move";
  EXPECT_EQ(boxes_from("testdll"), std::vector<std::string>{"attach"});

  // The casts must carry the right convention: Shout is cdecl, while Add and Name are stdcall and
  // pop their own arguments, so a mix-up would unbalance the stack.
  auto add = reinterpret_cast<Add>(GetProcAddress(h, "Add"));
  auto name = reinterpret_cast<Name>(GetProcAddress(h, "Name"));
  auto shout = reinterpret_cast<Shout>(GetProcAddress(h, "Shout"));
  ASSERT_TRUE(add && name && shout);
  EXPECT_EQ(add(40, 2), 42);
  EXPECT_STREQ(name(3), "three") << "pointers in its data were relocated";
  char buf[64];
  // "QUIET! (5)" is 10 characters; sprintf does not count the terminating null.
  EXPECT_EQ(shout(buf, "quiet"), 10);
  EXPECT_STREQ(buf, "QUIET! (5)") << "kernel32, user32 and msvcrt imports";

  EXPECT_EQ(GetProcAddress(h, MAKEINTRESOURCEA(1)), reinterpret_cast<FARPROC>(add)) << "ordinal 1 is Add";
  auto secret = reinterpret_cast<Count>(GetProcAddress(h, MAKEINTRESOURCEA(7)));
  ASSERT_NE(secret, nullptr) << "exported by ordinal only";
  EXPECT_EQ(secret(), 4242);
  // Secret sets 77 through its own kernel32 import, so both sides share one last error. It is read
  // before the failing lookups below, which could replace it.
  EXPECT_EQ(GetLastError(), 77u);
  EXPECT_EQ(GetProcAddress(h, "Secret"), nullptr);
  // 5, 6 and 8 are gaps around the exported 7: an empty slot must give null, not the module's base
  // plus zero.
  for (int absent : {0, 5, 6, 8, 11, 0xFFFF})
    EXPECT_EQ(GetProcAddress(h, MAKEINTRESOURCEA(absent)), nullptr) << absent;
  EXPECT_EQ(GetProcAddress(h, "add"), nullptr) << "names are case-sensitive";

  auto len = reinterpret_cast<Length>(GetProcAddress(h, "Len"));
  EXPECT_EQ(reinterpret_cast<FARPROC>(len), GetProcAddress(GetModuleHandleA("kernel32"), "lstrlenA"))
      << "forwarded to kernel32.lstrlenA";

  // Loaded again by another spelling: the same module, attached once.
  EXPECT_EQ(LoadLibraryA("TestDll"), h) << "beside the executable, letter case ignored, .dll added";
  // GetModuleHandleA takes no reference. The four LoadLibraryA calls in this test do, so the
  // fourth FreeLibrary is the one that unloads.
  EXPECT_EQ(GetModuleHandleA("TESTDLL"), h);
  EXPECT_EQ(LoadLibraryA(ZQ_TESTDLL), h);
  std::string windows_path = std::string("C:") + ZQ_TESTDLL;
  for (char& c : windows_path) c = c == '/' ? '\\' : c;
  EXPECT_EQ(LoadLibraryA(windows_path.c_str()), h) << windows_path;
  EXPECT_TRUE(FreeLibrary(h));
  EXPECT_EQ(reinterpret_cast<Count>(GetProcAddress(h, "Attaches"))(), 1);
  EXPECT_TRUE(FreeLibrary(h));
  EXPECT_TRUE(FreeLibrary(h));
  EXPECT_EQ(boxes_from("testdll"), std::vector<std::string>{"attach"}) << "still referenced";
  EXPECT_EQ(GetModuleHandleA("testdll.dll"), h);
  EXPECT_TRUE(FreeLibrary(h));
  EXPECT_EQ(boxes_from("testdll"), (std::vector<std::string>{"attach", "detach"}));
  EXPECT_EQ(GetModuleHandleA("testdll.dll"), nullptr);
  // From here h is a stale value: both calls must recognise that without reading the unmapped
  // image.
  EXPECT_FALSE(FreeLibrary(h)) << "no longer loaded";
  EXPECT_EQ(GetProcAddress(h, "Add"), nullptr);
}

TEST(PeLoader, ALibraryImportingAnAbsentRoutineDoesNotLoad) {
  // The same library with one imported name changed to a routine that
  // kernel32 does not export.
  std::ifstream in(ZQ_TESTDLL, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t at = bytes.find("SetLastError");
  ASSERT_NE(at, std::string::npos);
  // Both names have 12 characters, so no offset in the file moves and only this lookup fails.
  bytes.replace(at, 12, "SetLostError");
  std::string path = std::string(ZQ_TESTDLL) + ".absent.dll";
  // The temporary stream closes at the end of the statement, so the file is complete before
  // LoadLibraryA opens it.
  std::ofstream(path, std::ios::binary) << bytes;
  platform::headless::clear_message_boxes();
  // Cleared so that the code checked below can only come from this load.
  SetLastError(0);
  EXPECT_EQ(LoadLibraryA(path.c_str()), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_EXE_FORMAT));
  EXPECT_NE(platform::library_load_error().find("the routine SetLostError could not be found in the library KERNEL32.dll"),
            std::string::npos)
      << platform::library_load_error();
  EXPECT_TRUE(boxes_from("testdll").empty()) << "DllMain never ran";
  std::remove(path.c_str());
}

TEST(PeLoader, ALibraryWithMinGWsStartUpCodeRuns) {
  HMODULE h = LoadLibraryA(ZQ_CRTDLL);
  ASSERT_NE(h, nullptr) << platform::library_load_error();
  auto ready = reinterpret_cast<Count>(GetProcAddress(h, "Ready"));
  auto greeting = reinterpret_cast<const char*(STDCALL*)()>(GetProcAddress(h, "Greeting"));
  auto format = reinterpret_cast<int (*)(char*, int)>(GetProcAddress(h, "Format"));
  ASSERT_TRUE(ready && greeting && format);
  EXPECT_EQ(ready(), 7) << "its DllMain ran";
  EXPECT_STREQ(greeting(), "constructed") << "its constructors ran";
  char buf[32];
  // "12/constructed" is 2 + 1 + 11 = 14 characters.
  EXPECT_EQ(format(buf, 12), 14);
  EXPECT_STREQ(buf, "12/constructed");
  EXPECT_TRUE(FreeLibrary(h));
}

TEST(PeLoader, EachThreadHasItsOwnInformationBlock) {
  auto block = [] {
    uint32_t self, stack_base;
    // On 32-bit Windows fs:0x18 holds the block's own address and fs:0x4 the stack base. volatile
    // makes each call read again, which the last comparison relies on.
    asm volatile("mov %%fs:0x18, %0\n\tmov %%fs:0x4, %1" : "=r"(self), "=r"(stack_base));
    EXPECT_NE(stack_base, 0u);
    return self;
  };
  ASSERT_TRUE(platform::prepare_thread_for_windows_code());
  ASSERT_TRUE(platform::prepare_thread_for_windows_code()) << "a second call keeps the block";
  uint32_t mine = block(), theirs = 0;
  std::thread t([&] {
    // A failed ASSERT leaves only this lambda; theirs then stays 0 and is reported after the join.
    ASSERT_TRUE(platform::prepare_thread_for_windows_code());
    theirs = block();
  });
  t.join();
  EXPECT_NE(mine, 0u);
  EXPECT_NE(theirs, 0u);
  EXPECT_NE(mine, theirs);
  EXPECT_EQ(mine, block()) << "unchanged by the other thread";
}

TEST(PeLoader, ALibraryImportsFromAnotherByNameAndOrdinal) {
  platform::headless::clear_message_boxes();
  // Were testdll already loaded, no attach box would appear and freeing its user would not unload
  // it.
  ASSERT_EQ(GetModuleHandleA("testdll"), nullptr);
  HMODULE user = LoadLibraryA(ZQ_USERDLL);
  ASSERT_NE(user, nullptr) << platform::library_load_error();
  HMODULE test = GetModuleHandleA("testdll.dll");
  ASSERT_NE(test, nullptr) << "loaded from beside the executable as its import";
  EXPECT_EQ(boxes_from("testdll"), std::vector<std::string>{"attach"});
  auto add_secret = reinterpret_cast<int(STDCALL*)(int)>(GetProcAddress(user, "AddSecret"));
  ASSERT_NE(add_secret, nullptr);
  // Add(8, 4242) is 4250.
  EXPECT_EQ(add_secret(8), 4250) << "Add by name, Secret by ordinal 7";
  EXPECT_TRUE(FreeLibrary(user));
  EXPECT_EQ(boxes_from("testdll"), (std::vector<std::string>{"attach", "detach"})) << "released with its user";
  EXPECT_EQ(GetModuleHandleA("testdll.dll"), nullptr);
}
