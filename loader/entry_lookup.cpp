#include <cstdio>
#include <string>

#include "base/app_message.h"
#include "loader/entry_table.h"
#include "base/exit_status.h"
#include "platform/win32.h"
#include "values/named_table.h"

namespace zq {

void* find_entry_linear(const char* name) {
  for (const EntryRow& row : kEntryTable) {
    if (row.name && lstrcmpiA(row.name, name) == 0) return row.routine;
  }
  return nullptr;
}

namespace {
const NamedTable<void*>& entry_name_index() {
  // Built on first use and kept; a later row of the same name replaces the
  // earlier one, as the duplicates share one routine it makes no difference.
  static const NamedTable<void*> index = [] {
    NamedTable<void*> t;
    for (const EntryRow& row : kEntryTable)
      if (row.name) t.insert(row.name, row.routine);
    return t;
  }();
  return index;
}
}  // namespace

void* find_entry_indexed(const char* name) {
  if (!name) return nullptr;
  void* const* r = entry_name_index().find(name);
  return r ? *r : nullptr;
}

EntryCoverage entry_coverage() {
  EntryCoverage c{0, 0};
  for (const EntryRow& row : kEntryTable) {
    if (!row.name) continue;
    bool impl = false;
    for (const RoutineInfo& r : kRoutines)
      if (r.stub == row.routine) impl = r.implemented;
    (impl ? c.implemented_rows : c.stub_rows)++;
  }
  return c;
}

void entry_not_implemented(int routine_index) {
  std::string text = "The runtime routine ";
  text += kRoutines[routine_index].name;
  text += " is not available in this version of the runtime. The application must shut down.";
  fatal_app_exit(text, kExitMissingRoutine);
}

}  // namespace zq
