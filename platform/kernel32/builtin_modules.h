// The built-in modules: the Windows system libraries that this layer serves
// itself (kernel32, user32, msvcrt, ...). Their export tables are generated
// from platform/exports.list; each table is sorted by name (byte order), and
// each routine is a stub with the export's Win32 calling convention.
// A module is always resident: loading it only counts a reference, and it is
// never unloaded.
#pragma once
#include <cstdint>

#include "platform/win32_types.h"
#include "platform_exports_count.h"

namespace platform {

struct BuiltinExport {
  const char* name;
  FARPROC routine;
};

struct BuiltinModule {
  const char* name;               // lower case, without ".dll"
  const BuiltinExport* exports;   // sorted by name; null when it has none yet
  uint32_t count;
};

extern const BuiltinModule kBuiltinModules[kBuiltinModuleCount];

// The built-in module a library name denotes: letter case ignored, with or
// without ".dll", no folder. Null for any other name.
const BuiltinModule* find_builtin_module(const char* name);

// The routine a built-in module exports under that name (exact case), or null.
FARPROC builtin_export(const BuiltinModule& module, const char* name);

}  // namespace platform
