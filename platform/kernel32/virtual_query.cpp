// VirtualQuery from the process's own memory map (/proc/self/maps): the
// mapping that holds the address, or the free gap around it.
#include <cstdio>
#include <cstring>

#include "platform/win32.h"

namespace {
// Answers a memory query by walking the kernel's list of mappings until one holds the page or
// starts above it. The region size counts from the queried page, not from the start of the
// mapping, and a free page still gets a fully filled structure. Permission letters become a page
// protection on the way: "r-xp" gives PAGE_EXECUTE_READ.
DWORD protect_of(const char* perms) {
  bool r = perms[0] == 'r', w = perms[1] == 'w', x = perms[2] == 'x';
  if (x) return w ? PAGE_EXECUTE_READWRITE : r ? PAGE_EXECUTE_READ : PAGE_EXECUTE;
  return w ? PAGE_READWRITE : r ? PAGE_READONLY : PAGE_NOACCESS;
}
}  // namespace

extern "C" SIZE_T WINAPI VirtualQuery(LPCVOID address, PMEMORY_BASIC_INFORMATION info, SIZE_T size) {
  if (!info || size < sizeof *info) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  // Rounds down to the 4096-byte page: 0x12345 becomes 0x12000.
  uintptr_t a = reinterpret_cast<uintptr_t>(address) & ~uintptr_t{4095};
  FILE* maps = std::fopen("/proc/self/maps", "r");
  if (!maps) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  uintptr_t gap_start = 0, gap_end = ~uintptr_t{0};
  char line[512];
  bool found = false;
  while (std::fgets(line, sizeof line, maps)) {
    unsigned long lo, hi;
    char perms[5] = {};
    if (std::sscanf(line, "%lx-%lx %4s", &lo, &hi, perms) != 3) continue;
    if (a >= lo && a < hi) {
      *info = {reinterpret_cast<LPVOID>(a), reinterpret_cast<LPVOID>(lo), protect_of(perms), hi - a,
               MEM_COMMIT, protect_of(perms), MEM_PRIVATE};
      found = true;
      break;
    }
    if (hi <= a) gap_start = hi;
    // Mappings are listed in ascending order, so the first one above the address ends the gap.
    if (lo > a) {
      gap_end = lo;
      break;
    }
  }
  std::fclose(maps);
  if (!found)
    *info = {reinterpret_cast<LPVOID>(a), nullptr, 0, gap_end - a, MEM_FREE, PAGE_NOACCESS, 0};
  (void)gap_start;
  return sizeof *info;
}
