// The project class table: from the compiler's table in data1 to the
// program class table of class records.
//
// Invariants:
// - Reads nothing outside data1 (ProgramImage); a malformed table (a kind
//   other than 0 and 1, an index out of range, an interface that comes after
//   a class implementing it, a super class cycle, a count that cannot fit)
//   is an error value and leaves the program class table unset.
// - Kind 1 entries name built-in or plugin classes; a name no lookup finds
//   leaves its slot null. Interface records and super classes that would
//   point at a null slot are left out.
// - Hooks, menu handlers and interfaces are inserted at the head of their
//   lists, as the compiler expects; method tables stay in data1.
// - A program class is never smaller than its super class: its instance size
//   is raised to the super class's when the table says less.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "loader/project_image.h"
#include "loader/result.h"
#include "object/class_record.h"

namespace zq {

struct ProjectTable {
  std::vector<ClassRecord*> classes;   // by index; null for unknown kind-1 names
  int32_t application_index = -1;      // last class derived from Application
  uint32_t objects_address = 0;        // the object count word
};

// Finds a class named by a kind-1 entry after the class name index: plugin
// controls, then plugin classes. Set by the plugin subsystem.
using PluginClassFinder = ClassRecord* (*)(std::string_view name);
void set_plugin_class_finder(PluginClassFinder finder);

Result<ProjectTable> build_program_classes(const ProgramImage& image, uint32_t table_address);

}  // namespace zq
