// KERNEL32 for the Linux build: modules, resources, files, memory,
// synchronisation, libraries, processes.
#pragma once
#include <cstdint>

#include "platform/win32_types.h"

// Recursive and owned by a thread, like a Windows critical section; taking a
// free one is one atomic exchange, waiting is a futex.
struct CRITICAL_SECTION {
  int32_t state;        // 0 free, 1 held, 2 held and someone may be waiting
  const void* owner;    // the owning thread's marker, null when free
  int32_t recursion;    // how many times the owner has entered
  int32_t reserved;
};
typedef CRITICAL_SECTION* LPCRITICAL_SECTION;

extern "C" {
// Modules and resources.
HMODULE WINAPI GetModuleHandleA(LPCSTR name);
DWORD WINAPI GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size);
HRSRC WINAPI FindResourceA(HMODULE module, LPCSTR name, LPCSTR type);
HGLOBAL WINAPI LoadResource(HMODULE module, HRSRC res);
LPVOID WINAPI LockResource(HGLOBAL data);
DWORD WINAPI SizeofResource(HMODULE module, HRSRC res);

// Dynamic libraries.
HMODULE WINAPI LoadLibraryA(LPCSTR name);
FARPROC WINAPI GetProcAddress(HMODULE module, LPCSTR name);
BOOL WINAPI FreeLibrary(HMODULE module);

// Files, the old handle-based interface.
HFILE WINAPI _lopen(LPCSTR path, int mode);
HFILE WINAPI _lcreat(LPCSTR path, int attributes);
UINT WINAPI _lread(HFILE file, LPVOID buffer, UINT count);
UINT WINAPI _lwrite(HFILE file, LPCSTR buffer, UINT count);
LONG WINAPI _llseek(HFILE file, LONG offset, int origin);
HFILE WINAPI _lclose(HFILE file);

// Virtual memory.
LPVOID WINAPI VirtualAlloc(LPVOID address, SIZE_T size, DWORD type, DWORD protect);
BOOL WINAPI VirtualProtect(LPVOID address, SIZE_T size, DWORD protect, DWORD* old_protect);
BOOL WINAPI VirtualFree(LPVOID address, SIZE_T size, DWORD type);
BOOL WINAPI FlushInstructionCache(HANDLE process, LPCVOID address, SIZE_T size);
HANDLE WINAPI GetCurrentProcess();

// Synchronisation.
void WINAPI InitializeCriticalSection(LPCRITICAL_SECTION cs);
void WINAPI EnterCriticalSection(LPCRITICAL_SECTION cs);
void WINAPI LeaveCriticalSection(LPCRITICAL_SECTION cs);
void WINAPI DeleteCriticalSection(LPCRITICAL_SECTION cs);

// Processes and time.
[[noreturn]] void WINAPI ExitProcess(UINT code);
DWORD WINAPI GetTickCount();
DWORD WINAPI GetLastError();
void WINAPI SetLastError(DWORD code);

// Text.
int WINAPI lstrcmpiA(LPCSTR a, LPCSTR b);
int WINAPI lstrlenA(LPCSTR s);

// The program's entry point, defined by the runtime and called by main().
int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show);
}

// Linux only: the resources of a module are registered by the code that
// carries them (the runtime registers its PICKLE record from an ELF section).
namespace platform {
void register_resource(HMODULE module, LPCSTR type, LPCSTR name, void* data, DWORD size);
}

// Libraries: a Windows library that is not a valid i386 image, or whose
// initialisation (DllMain) failed.
#ifndef ERROR_BAD_EXE_FORMAT
#define ERROR_BAD_EXE_FORMAT 193L
#define ERROR_DLL_INIT_FAILED 1114L
#endif
#define DLL_PROCESS_DETACH 0
#define DLL_PROCESS_ATTACH 1

// Linux only: the executable's own module (GetModuleHandleA(nullptr)), and
// why the last LoadLibraryA on this thread failed (a diagnostic text).
#include <string>
namespace platform {
HMODULE executable_module();
std::string library_load_error();
}

// Memory queries, thread storage slots and sleeping, as Windows libraries
// loaded by the PE loader call them.
struct MEMORY_BASIC_INFORMATION {
  LPVOID BaseAddress;
  LPVOID AllocationBase;
  DWORD AllocationProtect;
  SIZE_T RegionSize;
  DWORD State;
  DWORD Protect;
  DWORD Type;
};
typedef MEMORY_BASIC_INFORMATION* PMEMORY_BASIC_INFORMATION;
#define MEM_FREE 0x00010000
#define MEM_PRIVATE 0x00020000
#define TLS_OUT_OF_INDEXES 0xFFFFFFFFu
extern "C" {
SIZE_T WINAPI VirtualQuery(LPCVOID address, PMEMORY_BASIC_INFORMATION info, SIZE_T size);
DWORD WINAPI TlsAlloc();
BOOL WINAPI TlsFree(DWORD index);
LPVOID WINAPI TlsGetValue(DWORD index);
BOOL WINAPI TlsSetValue(DWORD index, LPVOID value);
void WINAPI Sleep(DWORD milliseconds);
HMODULE WINAPI GetModuleHandleW(const uint16_t* name);
}

// Linux only: gives the calling thread what code built for Windows expects
// of a thread (its information block through fs). The loader does it for
// the thread that loads a Windows library; a thread the runtime starts that
// may call into one does it first. False when the system refuses.
namespace platform {
bool prepare_thread_for_windows_code();
}
