// The project's file types (from the settings stream): names, Mac codes and
// extensions, which give folder items their Type and the file dialogs their
// filters.
//
// Invariants:
// - The list is set once at start-up, before the program runs, and only
//   read afterwards.
// - type_of_name scores each type: 2 when the name ends with one of its
//   extensions (without regard to case), 1 when it has no extensions, else
//   0; the first type with the highest score above 0 wins.
#pragma once
#include <string>
#include <vector>

namespace zq::files {

struct FileType {
  std::string name;
  std::string mac_type;
  std::string mac_creator;
  std::string extensions;  // separated by ";", each normally with its "."
};

void set_file_types(std::vector<FileType> types);
const std::vector<FileType>& file_types();

// The name of the type that fits a file name best, or empty.
std::string type_of_name(const std::string& file_name);

// The open and save dialogs' filter for file type names separated by ";":
// for each, its name, NUL, its patterns joined by ";", NUL; then two NULs.
// *default_extension receives the first "."-extension found, without ".".
std::string dialog_filter(const std::string& type_names, std::string* default_extension);

}  // namespace zq::files
