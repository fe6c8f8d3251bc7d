// Folder searches: FindFirstFileA, FindNextFileA, FindClose.
//
// Invariants:
// - A search takes a snapshot of the matching entries when it begins,
//   sorted by name (bytes), so later changes to the folder do not disturb it
//   and the same folder lists in the same order every time.
// - Names match the pattern's '*' and '?' without regard to case; "*.*"
//   matches every name. A pattern without wildcards finds the one entry of
//   that name (resolved without regard to case). "." and ".." are reported
//   in every folder but the root, as Windows reports them.
#define _FILE_OFFSET_BITS 64  // 64-bit sizes, offsets and directory cookies on i386
#include <dirent.h>
#include <errno.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "file_internal.h"
#include "platform/path_map.h"

namespace {

struct Found {
  std::string name;  // as on disk
  platform::FileStatus status;
};

class Search : public platform::KernelObject {
 public:
  std::vector<Found> entries;
  size_t next = 0;
};

std::string upper(std::string s) {
  if (!s.empty()) CharUpperBuffA(s.data(), static_cast<DWORD>(s.size()));
  return s;
}

bool match(const char* p, const char* s) {
  // Iterative '*' matching with one back-track point.
  const char* star = nullptr;
  const char* resume = nullptr;
  while (*s) {
    if (*p == '?' || (*p && *p == *s && *p != '*')) {
      ++p;
      ++s;
    } else if (*p == '*') {
      star = p++;
      resume = s;
    } else if (star) {
      p = star + 1;
      s = ++resume;
    } else {
      return false;
    }
  }
  while (*p == '*') ++p;
  return *p == 0;
}

void fill(const Found& f, LPWIN32_FIND_DATAA d) {
  std::memset(d, 0, sizeof *d);
  d->dwFileAttributes = f.status.attributes;
  d->ftCreationTime = f.status.creation;
  d->ftLastAccessTime = f.status.access;
  d->ftLastWriteTime = f.status.write;
  d->nFileSizeHigh = static_cast<DWORD>(f.status.size >> 32);
  d->nFileSizeLow = static_cast<DWORD>(f.status.size);
  std::string ansi = platform::posix_name_to_ansi(f.name);
  std::strncpy(d->cFileName, ansi.c_str(), MAX_PATH - 1);
}

}  // namespace

extern "C" {

HANDLE WINAPI FindFirstFileA(LPCSTR pattern, LPWIN32_FIND_DATAA data) {
  if (!pattern || !data) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  std::string pat(pattern);
  size_t cut = pat.find_last_of("\\/");
  std::string folder = cut == std::string::npos ? std::string() : pat.substr(0, cut + 1);
  std::string spec = cut == std::string::npos ? pat : pat.substr(cut + 1);
  if (pat.size() == 2 && pat[1] == ':') {
    folder = pat;
    spec.clear();
  }
  auto search = std::make_shared<Search>();
  if (spec.find_first_of("*?") == std::string::npos) {
    // One entry by name.
    std::string p;
    if (!platform::map_path(pattern, &p)) return INVALID_HANDLE_VALUE;
    Found f;
    if (spec.empty() || !platform::file_status(p, &f.status)) {
      SetLastError(spec.empty() ? ERROR_FILE_NOT_FOUND : platform::open_error(p, errno));
      return INVALID_HANDLE_VALUE;
    }
    size_t slash = p.rfind('/');
    f.name = slash == std::string::npos ? p : p.substr(slash + 1);
    search->entries.push_back(f);
  } else {
    std::string dir;
    if (!platform::map_path(folder.empty() ? "." : folder.c_str(), &dir)) return INVALID_HANDLE_VALUE;
    DIR* d = opendir(dir.c_str());
    if (!d) {
      SetLastError(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : platform::error_from_errno(errno));
      return INVALID_HANDLE_VALUE;
    }
    std::string base = dir;
    if (base.empty() || base.back() != '/') base += '/';
    bool root = base == "/";
    std::string want = spec == "*.*" ? "*" : upper(spec);
    while (dirent* e = readdir(d)) {
      std::string name = e->d_name;
      if (root && (name == "." || name == "..")) continue;
      if (!match(want.c_str(), upper(platform::posix_name_to_ansi(name)).c_str())) continue;
      Found f;
      f.name = name;
      if (!platform::file_status(base + name, &f.status)) continue;  // vanished, or a dangling link
      search->entries.push_back(std::move(f));
    }
    closedir(d);
    std::sort(search->entries.begin(), search->entries.end(),
              [](const Found& a, const Found& b) { return a.name < b.name; });
    if (search->entries.empty()) {
      SetLastError(ERROR_FILE_NOT_FOUND);
      return INVALID_HANDLE_VALUE;
    }
  }
  fill(search->entries[0], data);
  search->next = 1;
  SetLastError(ERROR_SUCCESS);
  return platform::insert_handle(search);
}

BOOL WINAPI FindNextFileA(HANDLE find, LPWIN32_FIND_DATAA data) {
  auto s = platform::lookup_handle_as<Search>(find);
  if (!s) return FALSE;
  if (s->next >= s->entries.size()) {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  fill(s->entries[s->next++], data);
  return TRUE;
}

BOOL WINAPI FindClose(HANDLE find) {
  if (!platform::lookup_handle_as<Search>(find)) return FALSE;
  return platform::close_handle(find) ? TRUE : FALSE;
}

}  // extern "C"
