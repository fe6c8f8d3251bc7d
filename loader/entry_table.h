// The runtime entry table: the routines compiled code binds to by name.
//
// Invariants:
// - kEntryTable has kEntryTableRows (1050) rows; the first 866 carry a name
//   and the rest are all zero. Rows are searched in order, first match wins.
// - Every named row points at a stub that enters its routine through the
//   common thunk; a routine not implemented yet is bound to a trap that ends
//   the program with a message naming it, so no call falls through.
// - The table, its stubs and kRoutines are generated from loader/entries.list.
#pragma once
#include <cstdint>

#include "entry_count.h"

namespace zq {

constexpr int kEntryTableRows = 1050;
constexpr int kEntryNamedRows = 866;

struct EntryRow {
  const char* name;  // null for an empty row
  void* routine;
  uint32_t reserved1;
  uint32_t reserved2;
};
static_assert(sizeof(EntryRow) == 16, "a row is four 32-bit fields");

enum class RetKind : uint8_t { None, Word, Boolean, Double, Unknown };

struct RoutineInfo {
  const char* name;
  RetKind ret;
  uint8_t words;
  bool implemented;
  void* stub;
};

extern const EntryRow kEntryTable[kEntryTableRows];
extern const RoutineInfo kRoutines[kRoutineCount];

// Linear search of the table as the linker does it: case-insensitive, first
// match, all 1050 rows. Returns the row's routine or null.
void* find_entry_linear(const char* name);

// Hashed lookup through the entry name index (built on first use), for
// plugins. Returns the routine or null.
void* find_entry_indexed(const char* name);

struct EntryCoverage {
  int implemented_rows;
  int stub_rows;
};
EntryCoverage entry_coverage();

// Ends the program: the routine with this index has no implementation yet.
[[noreturn]] void entry_not_implemented(int routine_index);

}  // namespace zq
