// National language support for the Linux build: code pages, character
// types, case mapping, collation and conversions between code pages.
// Names, types, constants and return conventions are those of Win32.
//
// Invariants:
// - The ANSI code page is 1252 unless a test selects 932 through
//   platform::set_ansi_code_page (platform/codepage.h); CP_ACP follows it.
// - Every routine takes explicit lengths where Win32 does; -1 means
//   "NUL-terminated" and then counts the terminator where Win32 does.
#pragma once
#include "platform/win32_types.h"

typedef uint16_t WCHAR;
typedef WCHAR* LPWSTR;
typedef const WCHAR* LPCWSTR;
typedef WORD* LPWORD;
typedef BOOL* LPBOOL;

// Code pages.
#define CP_ACP 0
#define CP_OEMCP 1
#define CP_MACCP 2
#define CP_THREAD_ACP 3
#define CP_UTF8 65001
#define MAX_DEFAULTCHAR 2
#define MAX_LEADBYTES 12

// Character type classes.
#define CT_CTYPE1 0x00000001
#define CT_CTYPE2 0x00000002
#define CT_CTYPE3 0x00000004
#define C1_UPPER 0x0001
#define C1_LOWER 0x0002
#define C1_DIGIT 0x0004
#define C1_SPACE 0x0008
#define C1_PUNCT 0x0010
#define C1_CNTRL 0x0020
#define C1_BLANK 0x0040
#define C1_XDIGIT 0x0080
#define C1_ALPHA 0x0100
#define C1_DEFINED 0x0200

// Collation.
#ifndef LOCALE_USER_DEFAULT
#define LOCALE_USER_DEFAULT 0x0400
#endif
#ifndef LOCALE_SYSTEM_DEFAULT
#define LOCALE_SYSTEM_DEFAULT 0x0800
#endif
#define LOCALE_INVARIANT 0x007F
#ifndef NORM_IGNORECASE
#define NORM_IGNORECASE 0x00000001
#endif
#define NORM_IGNORENONSPACE 0x00000002
#define NORM_IGNORESYMBOLS 0x00000004
#define NORM_IGNOREKANATYPE 0x00010000
#define NORM_IGNOREWIDTH 0x00020000
#define SORT_STRINGSORT 0x00001000
#ifndef CSTR_LESS_THAN
#define CSTR_LESS_THAN 1
#define CSTR_EQUAL 2
#define CSTR_GREATER_THAN 3
#endif

// Conversion flags and errors.
#define MB_PRECOMPOSED 0x00000001
#define MB_ERR_INVALID_CHARS 0x00000008
#define WC_NO_BEST_FIT_CHARS 0x00000400
#define ERROR_INVALID_FLAGS 1004L
#define ERROR_NO_UNICODE_TRANSLATION 1113L

typedef struct _cpinfo {
  UINT MaxCharSize;
  BYTE DefaultChar[MAX_DEFAULTCHAR];
  BYTE LeadByte[MAX_LEADBYTES];
} CPINFO, *LPCPINFO;

extern "C" {
UINT WINAPI GetACP();
BOOL WINAPI IsValidCodePage(UINT code_page);
BOOL WINAPI GetCPInfo(UINT code_page, LPCPINFO info);
BOOL WINAPI IsDBCSLeadByte(BYTE b);
BOOL WINAPI IsDBCSLeadByteEx(UINT code_page, BYTE b);
LPSTR WINAPI CharNextA(LPCSTR p);
LPSTR WINAPI CharPrevA(LPCSTR start, LPCSTR p);

DWORD WINAPI CharUpperBuffA(LPSTR text, DWORD length);
DWORD WINAPI CharLowerBuffA(LPSTR text, DWORD length);
LPSTR WINAPI CharUpperA(LPSTR text_or_char);
LPSTR WINAPI CharLowerA(LPSTR text_or_char);
BOOL WINAPI IsCharAlphaA(CHAR c);
BOOL WINAPI IsCharUpperA(CHAR c);
BOOL WINAPI IsCharLowerA(CHAR c);
BOOL WINAPI GetStringTypeExA(LCID locale, DWORD info_type, LPCSTR src, int count, LPWORD types);
BOOL WINAPI GetStringTypeA(LCID locale, DWORD info_type, LPCSTR src, int count, LPWORD types);

int WINAPI CompareStringA(LCID locale, DWORD flags, LPCSTR a, int a_count, LPCSTR b, int b_count);
int WINAPI lstrcmpA(LPCSTR a, LPCSTR b);
int WINAPI lstrcmpiA(LPCSTR a, LPCSTR b);

int WINAPI MultiByteToWideChar(UINT code_page, DWORD flags, LPCSTR src, int src_count, LPWSTR dst,
                               int dst_count);
int WINAPI WideCharToMultiByte(UINT code_page, DWORD flags, LPCWSTR src, int src_count, LPSTR dst,
                               int dst_count, LPCSTR default_char, LPBOOL used_default);
}
