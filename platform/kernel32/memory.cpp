// Virtual memory on mmap/mprotect.
#include <sys/mman.h>

#include "platform/win32.h"

namespace {
int prot_of(DWORD protect) {
  switch (protect & 0xFF) {
    case PAGE_NOACCESS: return PROT_NONE;
    case PAGE_READONLY: return PROT_READ;
    case PAGE_READWRITE: return PROT_READ | PROT_WRITE;
    case PAGE_EXECUTE: return PROT_EXEC;
    case PAGE_EXECUTE_READ: return PROT_READ | PROT_EXEC;
    case PAGE_EXECUTE_READWRITE: return PROT_READ | PROT_WRITE | PROT_EXEC;
    default: return -1;
  }
}
}  // namespace

extern "C" {

LPVOID WINAPI VirtualAlloc(LPVOID address, SIZE_T size, DWORD type, DWORD protect) {
  int prot = prot_of(protect);
  if (address != nullptr || size == 0 || !(type & MEM_COMMIT) || prot < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  void* p = mmap(nullptr, size, prot, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return p == MAP_FAILED ? nullptr : p;
}

BOOL WINAPI VirtualProtect(LPVOID address, SIZE_T size, DWORD protect, DWORD* old_protect) {
  int prot = prot_of(protect);
  if (prot < 0 || mprotect(address, size, prot) != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (old_protect) *old_protect = 0;  // POSIX cannot tell; the runtime never needs it
  return TRUE;
}

BOOL WINAPI VirtualFree(LPVOID address, SIZE_T size, DWORD type) {
  // MEM_RELEASE with size 0 frees the whole allocation on Windows; mmap needs
  // the size, so this layer's callers pass it.
  return (type & MEM_RELEASE) && size && munmap(address, size) == 0;
}

BOOL WINAPI FlushInstructionCache(HANDLE, LPCVOID, SIZE_T) { return TRUE; }  // x86: coherent
HANDLE WINAPI GetCurrentProcess() { return reinterpret_cast<HANDLE>(-1); }

}  // extern "C"
