// Windows path algebra of folder items (see path_parts.h).
#include "files/path_parts.h"

namespace zq::files {

// Splits Windows paths at backslashes and rebuilds them purely as text, so '.' and '..' get no
// special treatment. The parent functions and combine_paths all start from split_path. Its folder
// part ends with a backslash, as does a root that is followed by anything, so the pieces join by
// plain concatenation.
PathParts split_path(const std::string& path) {
  PathParts p;
  std::string rest = path;
  if (path.size() >= 2 && ((path[0] == '\\' && path[1] == '\\') || path[1] == ':')) {
    size_t slash = path.find('\\', 2);
    if (slash == std::string::npos) {
      p.root = path;
      return p;
    }
    p.root = path.substr(0, slash + 1);
    rest = path.substr(slash + 1);
  }
  size_t last = rest.rfind('\\');
  if (last == std::string::npos) {
    p.name = rest;
  } else {
    p.folder = rest.substr(0, last + 1);
    p.name = rest.substr(last + 1);
  }
  return p;
}

std::string parent_path(const std::string& path) {
  PathParts p = split_path(path);
  if (!p.folder.empty()) return p.root + p.folder.substr(0, p.folder.size() - 1);
  if (p.root.empty()) return std::string();
  // 'C:\dir' has the root 'C:\' and gives 'C:'. Ask has_parent first, since a bare 'C:' would lose
  // its colon here.
  return p.root.substr(0, p.root.size() - 1);
}

bool has_parent(const std::string& path) {
  PathParts p = split_path(path);
  if (!p.folder.empty()) return true;
  if (p.root.empty() || p.root.back() != '\\') return false;  // 'name', 'C:', '\\srv'
  if (!p.name.empty()) return true;                           // 'C:\dir' -> 'C:'
  return p.root.size() == 3 && p.root[1] == ':';              // 'C:\' -> 'C:'
}

std::string combine_paths(const std::string& base, const std::string& second, bool base_is_folder) {
  PathParts s = split_path(second);
  if (!s.root.empty()) return second;
  PathParts b = split_path(base);
  // '\x\y' on the base 'C:\a\b' gives 'C:\x\y'; the leading backslash is dropped because the root
  // brings its own.
  if (!s.folder.empty() && s.folder[0] == '\\') return b.root + s.folder.substr(1) + s.name;
  if (base_is_folder) {
    if (!base.empty() && base.back() == '\\') return base + second;
    return base + "\\" + second;
  }
  return b.root + b.folder + s.folder + s.name;
}

}  // namespace zq::files
