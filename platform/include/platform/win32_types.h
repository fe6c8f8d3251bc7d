// Win32 base types and constants for the Linux build (values as on Windows).
#pragma once
#include <cstddef>
#include <cstdint>

#define WINAPI
#define CALLBACK
#define APIENTRY

// BOOL is a plain int, so any nonzero value counts as true; test against FALSE rather than
// comparing with TRUE.
typedef int BOOL;
typedef unsigned char BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
// Fixed at 32 bits because long is 64 bits on 64-bit Linux, which would break structure sizes such
// as the 40 bytes asserted for BITMAPINFOHEADER.
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef int INT;
typedef unsigned int UINT;
typedef char CHAR;
typedef CHAR* LPSTR;
typedef const CHAR* LPCSTR;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef void* HANDLE;
typedef size_t SIZE_T;
typedef uintptr_t UINT_PTR;
typedef intptr_t LONG_PTR;
// Message parameters are pointer-sized, so a pointer cast into one survives on 64-bit builds.
typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;
typedef DWORD LCID;
typedef DWORD* LPDWORD;
typedef int HFILE;

// Each handle points to its own dummy struct, so passing an HWND where an HDC is expected fails to
// compile.
#define DECLARE_ZQ_HANDLE(name) struct name##__ { int unused; }; typedef struct name##__* name
DECLARE_ZQ_HANDLE(HINSTANCE);
DECLARE_ZQ_HANDLE(HWND);
DECLARE_ZQ_HANDLE(HRSRC);
DECLARE_ZQ_HANDLE(HGLOBAL_);
// GDI objects: every one of them is also an HGDIOBJ.
DECLARE_ZQ_HANDLE(HDC);
#undef DECLARE_ZQ_HANDLE
// Being void*, it accepts an HPEN or HBRUSH without a cast, but C++ needs a cast to get the typed
// handle back.
typedef void* HGDIOBJ;
struct HBITMAP__ { int unused; }; typedef HBITMAP__* HBITMAP;
struct HBRUSH__ { int unused; }; typedef HBRUSH__* HBRUSH;
struct HPEN__ { int unused; }; typedef HPEN__* HPEN;
struct HFONT__ { int unused; }; typedef HFONT__* HFONT;
struct HRGN__ { int unused; }; typedef HRGN__* HRGN;
struct HPALETTE__ { int unused; }; typedef HPALETTE__* HPALETTE;
// Red sits in the low byte: RGB(255, 0, 0) is 0x000000FF, whereas a surface pixel holds red in
// bits 16 to 23.
typedef DWORD COLORREF;

// Geometry shared by USER and GDI.
struct RECT { LONG left, top, right, bottom; };
typedef RECT* LPRECT;
typedef const RECT* LPCRECT;
struct POINT { LONG x, y; };
typedef POINT* LPPOINT;
struct SIZE { LONG cx, cy; };
typedef SIZE* LPSIZE;
typedef HINSTANCE HMODULE;
typedef void* HGLOBAL;
typedef intptr_t (*FARPROC)();

#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif

// The WORD cast keeps only the low 16 bits, so 65541 becomes 5. The result is an integer in
// pointer form and must not be dereferenced.
#define MAKEINTRESOURCEA(i) (reinterpret_cast<LPSTR>(static_cast<uintptr_t>(static_cast<WORD>(i))))
// True for values below 65536, null included, so check for null separately where it matters.
#define IS_INTRESOURCE(p) ((reinterpret_cast<uintptr_t>(p) >> 16) == 0)
#define MAX_PATH 260

// Message boxes.
#define MB_OK 0x00000000L
#define MB_OKCANCEL 0x00000001L
#define MB_ABORTRETRYIGNORE 0x00000002L
#define MB_YESNOCANCEL 0x00000003L
#define MB_YESNO 0x00000004L
#define MB_RETRYCANCEL 0x00000005L
#define MB_ICONQUESTION 0x00000020L
#define MB_ICONASTERISK 0x00000040L
#define MB_DEFBUTTON1 0x00000000L
#define MB_DEFBUTTON2 0x00000100L
#define MB_DEFBUTTON3 0x00000200L
#define MB_DEFMASK 0x00000F00L
#define MB_ICONHAND 0x00000010L
#define MB_ICONSTOP MB_ICONHAND
// Icons are a field of values, not separate bits: 0x30 contains both 0x10 and 0x20, so mask with
// 0xF0 and compare.
#define MB_ICONEXCLAMATION 0x00000030L
#define MB_TASKMODAL 0x00002000L
#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7

// _lopen and friends.
#define OF_READ 0x0000
#define OF_WRITE 0x0001
#define OF_READWRITE 0x0002
#define OF_SHARE_DENY_NONE 0x0040
#define HFILE_ERROR (static_cast<HFILE>(-1))
#define FILE_BEGIN 0
#define FILE_CURRENT 1
#define FILE_END 2

// Virtual memory.
#define MEM_COMMIT 0x00001000
#define MEM_RESERVE 0x00002000
#define MEM_RELEASE 0x00008000
#define PAGE_NOACCESS 0x01
#define PAGE_READONLY 0x02
#define PAGE_READWRITE 0x04
#define PAGE_EXECUTE 0x10
#define PAGE_EXECUTE_READ 0x20
#define PAGE_EXECUTE_READWRITE 0x40

// National language support.
#define LOCALE_USER_DEFAULT 0x0400
#define LOCALE_SYSTEM_DEFAULT 0x0800
#define NORM_IGNORECASE 0x00000001
// Subtracting 2 gives a strcmp-style sign, since CompareString reserves 0 for failure.
#define CSTR_LESS_THAN 1
#define CSTR_EQUAL 2
#define CSTR_GREATER_THAN 3

// Errors.
#define ERROR_SUCCESS 0L
#define ERROR_FILE_NOT_FOUND 2L
#define ERROR_MOD_NOT_FOUND 126L
#define ERROR_PROC_NOT_FOUND 127L
#define ERROR_RESOURCE_TYPE_NOT_FOUND 1813L
#define ERROR_RESOURCE_NAME_NOT_FOUND 1814L
#define ERROR_INSUFFICIENT_BUFFER 122L
#define ERROR_INVALID_PARAMETER 87L

// Window show commands.
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_SHOW 5
#define SW_SHOWDEFAULT 10
