// msvcrt's file functions that take paths: "\" separates names as "/" does.
#include <cstdio>
#include <string>

#include "platform/msvcrt/msvcrt.h"

namespace {
std::string posix_path(const char* path) {
  std::string p(path ? path : "");
  for (char& c : p)
    if (c == '\\') c = '/';
  return p;
}
}  // namespace

extern "C" {

FILE* msvcrt_fopen(const char* path, const char* mode) {
  return path && mode ? std::fopen(posix_path(path).c_str(), mode) : nullptr;
}

int msvcrt_remove(const char* path) { return std::remove(posix_path(path).c_str()); }

int msvcrt_rename(const char* from, const char* to) {
  return std::rename(posix_path(from).c_str(), posix_path(to).c_str());
}

}  // extern "C"
