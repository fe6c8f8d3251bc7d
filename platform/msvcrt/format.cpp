// msvcrt's formatted text on the C library's: the format is translated where
// msvcrt spells a size differently, then handed over with the arguments.
#include <cstring>
#include <string>

#include "platform/msvcrt/msvcrt.h"

namespace {

// "%I64d" -> "%lld", "%I32d" -> "%d"; everything else is kept.
std::string c_format(const char* format) {
  std::string out;
  for (const char* p = format; *p; ++p) {
    out += *p;
    if (*p != '%') continue;
    ++p;
    if (*p == '%') {
      out += '%';
      continue;
    }
    while (*p && std::strchr("-+ #0123456789.*", *p)) out += *p++;
    if (p[0] == 'I' && p[1] == '6' && p[2] == '4') {
      out += "ll";
      p += 3;
    } else if (p[0] == 'I' && p[1] == '3' && p[2] == '2') {
      p += 3;
    }
    if (!*p) break;
    out += *p;
  }
  return out;
}

}  // namespace

extern "C" {

int msvcrt_vsprintf(char* buffer, const char* format, va_list args) {
  return std::vsprintf(buffer, c_format(format).c_str(), args);
}

int msvcrt_vsnprintf(char* buffer, size_t n, const char* format, va_list args) {
  std::string f = c_format(format);
  va_list measure;
  va_copy(measure, args);
  int len = std::vsnprintf(nullptr, 0, f.c_str(), measure);
  va_end(measure);
  if (len < 0) return -1;
  if (static_cast<size_t>(len) < n) return std::vsnprintf(buffer, n, f.c_str(), args);
  std::string whole(static_cast<size_t>(len) + 1, '\0');
  std::vsnprintf(&whole[0], whole.size(), f.c_str(), args);
  std::memcpy(buffer, whole.data(), n);
  return static_cast<size_t>(len) == n ? len : -1;
}

int msvcrt_vprintf(const char* format, va_list args) { return std::vprintf(c_format(format).c_str(), args); }

int msvcrt_vfprintf(FILE* file, const char* format, va_list args) {
  FILE* s = msvcrt_stream(file);
  return s ? std::vfprintf(s, c_format(format).c_str(), args) : -1;
}

int msvcrt_vsscanf(const char* text, const char* format, va_list args) {
  return std::vsscanf(text, c_format(format).c_str(), args);
}

}  // extern "C"
