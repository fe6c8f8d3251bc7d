// The algebra of Windows paths that folder items use: splitting into root,
// folder part and name, the parent path, and combining a base with a
// second path. Pure functions of the texts; nothing touches the disk.
//
// Invariants:
// - A root is a drive ('C:' up to and including the first backslash after
//   it) or a network root ('\\server\'); without a backslash after index 2
//   the whole path is the root.
// - root + folder + name == the path, always.
// - parent_path never walks past a root: 'C:\dir' and 'C:\' give 'C:', and
//   'C:', a network root ('\\srv\', '\\srv') or a path without root and
//   folder part has no parent (has_parent false).
#pragma once
#include <string>

namespace zq::files {

struct PathParts {
  std::string root;    // 'C:\'
  std::string folder;  // 'dir\sub\'
  std::string name;    // 'file.txt'
};

PathParts split_path(const std::string& path);

// The parent path: root followed by the folder part without its final
// backslash; with an empty folder part, the root without its last byte.
std::string parent_path(const std::string& path);
bool has_parent(const std::string& path);

// Combines base with second (see the folder item's rules): a rooted second
// path replaces the base; a second folder part that begins with a backslash
// starts from the base's root; otherwise second is relative to the base
// itself (base_is_folder) or to the folder that holds the base.
std::string combine_paths(const std::string& base, const std::string& second, bool base_is_folder);

}  // namespace zq::files
