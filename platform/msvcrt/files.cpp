// msvcrt's file functions: paths with "\" between names, and msvcrt's
// standard streams (&_iob[0..2]) given as the C library's.
#include <cstdio>
#include <string>

#include "platform/msvcrt/msvcrt.h"

// Lets code that names msvcrt's standard streams by address work on the C library's streams. Each
// stream call first translates its FILE pointer through msvcrt_stream; when that gives null, the
// wrapper returns a fixed value without calling the C library. Calls that take a path turn its
// backslashes into slashes first.
char msvcrt_iob[20 * 32];  // msvcrt's FILE is 32 bytes; only the addresses matter

namespace {
std::string posix_path(const char* path) {
  // A std::string must not be built from null, so null becomes an empty path.
  std::string p(path ? path : "");
  for (char& c : p)
    if (c == '\\') c = '/';
  return p;
}

}  // namespace

FILE* msvcrt_stream(FILE* f) {
  auto* p = reinterpret_cast<char*>(f);
  // A pointer outside the table, null included, comes back unchanged. Inside it only offsets 0, 32
  // and 64 name a stream; 96 gives null.
  if (p < msvcrt_iob || p >= msvcrt_iob + sizeof msvcrt_iob) return f;
  switch (p - msvcrt_iob) {
    case 0: return stdin;
    case 32: return stdout;
    case 64: return stderr;
    default: return nullptr;
  }
}

namespace {
FILE* stream(FILE* f) { return msvcrt_stream(f); }
}  // namespace

extern "C" {

void* msvcrt_iob_func() { return msvcrt_iob; }

FILE* msvcrt_fopen(const char* path, const char* mode) {
  return path && mode ? std::fopen(posix_path(path).c_str(), mode) : nullptr;
}

int msvcrt_remove(const char* path) { return std::remove(posix_path(path).c_str()); }

int msvcrt_rename(const char* from, const char* to) {
  return std::rename(posix_path(from).c_str(), posix_path(to).c_str());
}

int msvcrt_fclose(FILE* f) {
  FILE* s = stream(f);
  // s equals f only if nothing was translated, so a table address gives EOF.
  return s && s == f ? std::fclose(s) : EOF;  // the standard streams stay open
}
size_t msvcrt_fread(void* b, size_t size, size_t n, FILE* f) { FILE* s = stream(f); return s ? std::fread(b, size, n, s) : 0; }
size_t msvcrt_fwrite(const void* b, size_t size, size_t n, FILE* f) { FILE* s = stream(f); return s ? std::fwrite(b, size, n, s) : 0; }
char* msvcrt_fgets(char* b, int n, FILE* f) { FILE* s = stream(f); return s ? std::fgets(b, n, s) : nullptr; }
int msvcrt_fputs(const char* t, FILE* f) { FILE* s = stream(f); return s ? std::fputs(t, s) : EOF; }
int msvcrt_fgetc(FILE* f) { FILE* s = stream(f); return s ? std::fgetc(s) : EOF; }
int msvcrt_fputc(int c, FILE* f) { FILE* s = stream(f); return s ? std::fputc(c, s) : EOF; }
int msvcrt_fseek(FILE* f, long o, int origin) { FILE* s = stream(f); return s ? std::fseek(s, o, origin) : -1; }
long msvcrt_ftell(FILE* f) { FILE* s = stream(f); return s ? std::ftell(s) : -1; }
int msvcrt_feof(FILE* f) { FILE* s = stream(f); return s ? std::feof(s) : 0; }
int msvcrt_ferror(FILE* f) { FILE* s = stream(f); return s ? std::ferror(s) : 1; }
// Null is tested before translation because here it means flushing every output stream, not a
// missing stream.
int msvcrt_fflush(FILE* f) { return f ? (stream(f) ? std::fflush(stream(f)) : EOF) : std::fflush(nullptr); }

}  // extern "C"
