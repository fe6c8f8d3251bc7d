// MSVCRT for the Linux build: the C functions whose Windows behaviour differs
// from the C library's, or that the C library lacks. The rest of msvcrt's
// exports are the C library's own functions (platform/exports.list).
// Every function here is cdecl, as msvcrt's are.
#pragma once
#include <cstdarg>
#include <cstdint>
#include <cstdio>

extern "C" {
// Strings. Case folding is ASCII, as in the "C" locale msvcrt starts in.
int msvcrt_stricmp(const char* a, const char* b);
int msvcrt_strnicmp(const char* a, const char* b, size_t n);
char* msvcrt_strdup(const char* s);
char* msvcrt_strupr(char* s);
char* msvcrt_strlwr(char* s);
char* msvcrt_itoa(int value, char* buffer, int radix);
int msvcrt_abs(int v);

// Formatted text: msvcrt's "%I64d", "%I64u", "%I64x" and "%I32d" are read
// as the C library's "%lld", "%llu", "%llx" and "%d".
int msvcrt_vsprintf(char* buffer, const char* format, va_list args);
// _snprintf: a result that does not fit is cut at n bytes without a
// terminator and gives -1; one of exactly n bytes has no terminator.
int msvcrt_vsnprintf(char* buffer, size_t n, const char* format, va_list args);
int msvcrt_vprintf(const char* format, va_list args);
int msvcrt_vfprintf(FILE* file, const char* format, va_list args);
int msvcrt_vsscanf(const char* text, const char* format, va_list args);

// Files: a path may use "\" between its names.
FILE* msvcrt_fopen(const char* path, const char* mode);
int msvcrt_remove(const char* path);
int msvcrt_rename(const char* from, const char* to);

// msvcrt's own generator (RAND_MAX 0x7FFF, seed 1 per thread), its 32-bit
// time and its clock in milliseconds since the process started.
int msvcrt_rand();
void msvcrt_srand(unsigned seed);
int32_t msvcrt_time(int32_t* out);
int32_t msvcrt_clock();
}
