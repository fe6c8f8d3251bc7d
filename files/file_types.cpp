// Project file types (see file_types.h).
#include "files/file_types.h"

#include "values/name_compare.h"

namespace zq::files {
namespace {

// Holds the project's file types in one list and answers two questions from it: which type fits a
// file name, and what filter a file dialog needs for some named types. Both walk the list in order
// and cut the extension strings with split, so the order of the list decides ties and the order of
// patterns.
std::vector<FileType>& types() {
  static std::vector<FileType> t;
  return t;
}

// Empty pieces are kept: "a;;b" gives three parts and an empty string gives one empty part.
// Callers must skip them.
std::vector<std::string> split(const std::string& s) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i <= s.size()) {
    size_t j = s.find(';', i);
    if (j == std::string::npos) j = s.size();
    out.push_back(s.substr(i, j - i));
    i = j + 1;
  }
  return out;
}

bool same_name(const std::string& a, const std::string& b) {
  return name_equal(a, b);
}

}  // namespace

void set_file_types(std::vector<FileType> t) { types() = std::move(t); }
const std::vector<FileType>& file_types() { return types(); }

std::string type_of_name(const std::string& file_name) {
  int best = 0;
  const FileType* winner = nullptr;
  for (const FileType& t : types()) {
    int score = t.extensions.empty() ? 1 : 0;
    for (const std::string& e : split(t.extensions)) {
      if (e.empty() || e.size() > file_name.size()) continue;
      if (same_name(file_name.substr(file_name.size() - e.size()), e)) score = 2;
    }
    // The strict comparison keeps the earlier type on a tie.
    if (score > best) {
      best = score;
      winner = &t;
    }
  }
  return winner ? winner->name : std::string();
}

std::string dialog_filter(const std::string& type_names, std::string* default_extension) {
  std::string filter;
  default_extension->clear();
  for (const std::string& name : split(type_names)) {
    if (name.empty()) continue;
    std::string pattern;
    for (const FileType& t : types()) {
      if (!same_name(t.name, name)) continue;
      // A type with this code and no extensions stands for every file.
      if (t.extensions.empty() && t.mac_type == "????") {
        pattern += pattern.empty() ? "*.*" : ";*.*";
        continue;
      }
      for (const std::string& e : split(t.extensions)) {
        if (e.empty()) continue;
        pattern += (pattern.empty() ? "*" : ";*") + e;
        if (default_extension->empty() && e[0] == '.') *default_extension = e.substr(1);
      }
    }
    // The NULs are added as characters, since a C string literal would end at them. Extensions
    // ".txt;.htm" give the pattern "*.txt;*.htm".
    filter += name + '\0' + pattern + '\0';
  }
  filter += std::string(2, '\0');
  return filter;
}

}  // namespace zq::files
