// Lookup in the built-in modules' generated tables.
#include "platform/kernel32/builtin_modules.h"

#include <cstring>
#include <strings.h>

namespace platform {

const BuiltinModule* find_builtin_module(const char* name) {
  if (!name) return nullptr;
  size_t n = std::strlen(name);
  // The suffix goes only when a name precedes it: "user32.DLL" shrinks from 10 characters to 6,
  // while a bare ".dll" keeps its 4.
  if (n > 4 && strcasecmp(name + n - 4, ".dll") == 0) n -= 4;
  for (const BuiltinModule& m : kBuiltinModules)
    if (std::strlen(m.name) == n && strncasecmp(m.name, name, n) == 0) return &m;
  return nullptr;
}

FARPROC builtin_export(const BuiltinModule& module, const char* name) {
  // Binary search over the half-open range [lo, hi), which needs the table in strcmp order; with a
  // count of 0 exports is never read.
  size_t lo = 0, hi = module.count;
  while (lo < hi) {
    size_t mid = (lo + hi) / 2;
    int c = std::strcmp(module.exports[mid].name, name);
    if (c == 0) return module.exports[mid].routine;
    if (c < 0) lo = mid + 1;
    else hi = mid;
  }
  return nullptr;
}

}  // namespace platform
