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

// Formatted text in msvcrt's forms (format.cpp): "I64" sizes, three-digit
// exponents, %p without "0x", %S for 16-bit texts.
int msvcrt_vsprintf(char* buffer, const char* format, va_list args);
// _snprintf: a result that does not fit is cut at n bytes without a
// terminator and gives -1; one of exactly n bytes has no terminator.
int msvcrt_vsnprintf(char* buffer, size_t n, const char* format, va_list args);
int msvcrt_vprintf(const char* format, va_list args);
int msvcrt_vfprintf(FILE* file, const char* format, va_list args);
int msvcrt_vsscanf(const char* text, const char* format, va_list args);

// Files: a path may use "\" between its names. A stream is the C library's
// FILE, or one of msvcrt's standard streams &_iob[0..2] (stdin, stdout,
// stderr), which libraries built against msvcrt name by address; any other
// place in _iob is no stream, and the call fails as on a closed one.
extern char msvcrt_iob[20 * 32];
extern int msvcrt_mb_cur_max;
void* msvcrt_iob_func();
FILE* msvcrt_stream(FILE* f);  // the C library's stream for f (null: none)
FILE* msvcrt_fopen(const char* path, const char* mode);
int msvcrt_fclose(FILE* f);
size_t msvcrt_fread(void* buffer, size_t size, size_t count, FILE* f);
size_t msvcrt_fwrite(const void* buffer, size_t size, size_t count, FILE* f);
char* msvcrt_fgets(char* buffer, int size, FILE* f);
int msvcrt_fputs(const char* text, FILE* f);
int msvcrt_fgetc(FILE* f);
int msvcrt_fputc(int c, FILE* f);
int msvcrt_fseek(FILE* f, long offset, int origin);
long msvcrt_ftell(FILE* f);
int msvcrt_feof(FILE* f);
int msvcrt_ferror(FILE* f);
int msvcrt_fflush(FILE* f);
int msvcrt_remove(const char* path);
int msvcrt_rename(const char* from, const char* to);

// Run-time support that start-up code of libraries built against msvcrt
// calls: initialiser tables, numbered locks, errno, and a locale that stays
// "C" (msvcrt's category numbers; the process's own locale never changes,
// since the runtime's number texts rely on it).
typedef void (*msvcrt_initializer)();
void msvcrt_initterm(msvcrt_initializer* begin, msvcrt_initializer* end);
[[noreturn]] void msvcrt_amsg_exit(int code);
[[noreturn]] void msvcrt_abort();
void msvcrt_lock(int which);
void msvcrt_unlock(int which);
int* msvcrt_errno();
char* msvcrt_setlocale(int category, const char* locale);
size_t msvcrt_wcslen(const uint16_t* text);

// msvcrt's own generator (RAND_MAX 0x7FFF, seed 1 per thread), its 32-bit
// time and its clock in milliseconds since the process started.
int msvcrt_rand();
void msvcrt_srand(unsigned seed);
int32_t msvcrt_time(int32_t* out);
int32_t msvcrt_clock();
}
