// COMDLG32's file and colour dialogs for the Linux build.
//
// Invariants of the file dialogs:
// - The dialogs are real modal windows of this layer (a "#32770" dialog with
//   a file name field, the folder it is relative to, and OK/Cancel buttons),
//   so automation drives them as a user would: type the name, click the
//   button. Without a display and without a running automation script no
//   one could answer, so the dialog is not shown and the call reports a
//   cancel ("[Dialog] <title>: cancelled, no one to answer" on standard
//   error).
// - A name typed relative is taken in lpstrInitialDir (else the current
//   folder); the default extension is added to a name without one.
// - The chosen path is written to lpstrFile only when it fits nMaxFile with
//   its NUL; otherwise the call fails with FNERR_BUFFERTOOSMALL and the
//   needed size in the first two bytes, as documented.
// - OFN_FILEMUSTEXIST / OFN_PATHMUSTEXIST keep the dialog open with a
//   message when the file or its folder is missing; OFN_OVERWRITEPROMPT asks
//   before an existing file is chosen for saving.
//
// Invariants of the colour dialog (ChooseColorA):
// - A modal "#32770" window titled "Color" with edit fields for red, green
//   and blue (ids 706, 707, 708, digits only, at most 3 of them) and
//   OK/Cancel. It starts from rgbResult with CC_RGBINIT, else from black.
// - A field left empty counts as 0 and a value above 255 as 255, as the
//   fields of the Windows dialog do; rgbResult changes only on OK.
// - lpCustColors (16 COLORREFs) is kept as it is: this dialog shows no
//   custom colours and never writes them. Hooks and templates are not
//   supported and are ignored.
// - No one to answer is a cancel, logged as "[Dialog] Color: cancelled, no
//   one to answer", like the file dialogs.
#pragma once
#include "platform/win32_types.h"

typedef UINT_PTR(CALLBACK* LPOFNHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

struct OPENFILENAMEA {
  DWORD lStructSize;
  HWND hwndOwner;
  HINSTANCE hInstance;
  LPCSTR lpstrFilter;
  LPSTR lpstrCustomFilter;
  DWORD nMaxCustFilter;
  DWORD nFilterIndex;
  LPSTR lpstrFile;
  DWORD nMaxFile;
  LPSTR lpstrFileTitle;
  DWORD nMaxFileTitle;
  LPCSTR lpstrInitialDir;
  LPCSTR lpstrTitle;
  DWORD Flags;
  WORD nFileOffset;
  WORD nFileExtension;
  LPCSTR lpstrDefExt;
  LPARAM lCustData;
  LPOFNHOOKPROC lpfnHook;
  LPCSTR lpTemplateName;
};
typedef OPENFILENAMEA* LPOPENFILENAMEA;

#define OFN_READONLY 0x00000001
#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_HIDEREADONLY 0x00000004
#define OFN_NOCHANGEDIR 0x00000008
#define OFN_SHOWHELP 0x00000010
#define OFN_ENABLEHOOK 0x00000020
#define OFN_ENABLETEMPLATE 0x00000040
#define OFN_NOVALIDATE 0x00000100
#define OFN_ALLOWMULTISELECT 0x00000200
#define OFN_EXTENSIONDIFFERENT 0x00000400
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_FILEMUSTEXIST 0x00001000
#define OFN_CREATEPROMPT 0x00002000
#define OFN_NOREADONLYRETURN 0x00008000
#define OFN_EXPLORER 0x00080000

#define CDERR_STRUCTSIZE 0x0001
#define CDERR_INITIALIZATION 0x0002
#define FNERR_INVALIDFILENAME 0x3002
#define FNERR_BUFFERTOOSMALL 0x3003

typedef UINT_PTR(CALLBACK* LPCCHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

struct CHOOSECOLORA {
  DWORD lStructSize;
  HWND hwndOwner;
  HWND hInstance;
  COLORREF rgbResult;
  COLORREF* lpCustColors;
  DWORD Flags;
  LPARAM lCustData;
  LPCCHOOKPROC lpfnHook;
  LPCSTR lpTemplateName;
};
typedef CHOOSECOLORA* LPCHOOSECOLORA;

#define CC_RGBINIT 0x00000001
#define CC_FULLOPEN 0x00000002
#define CC_PREVENTFULLOPEN 0x00000004
#define CC_SHOWHELP 0x00000008
#define CC_ENABLEHOOK 0x00000010
#define CC_ENABLETEMPLATE 0x00000020
#define CC_ENABLETEMPLATEHANDLE 0x00000040
#define CC_SOLIDCOLOR 0x00000080
#define CC_ANYCOLOR 0x00000100

extern "C" {
BOOL WINAPI ChooseColorA(LPCHOOSECOLORA cc);
BOOL WINAPI GetOpenFileNameA(LPOPENFILENAMEA ofn);
BOOL WINAPI GetSaveFileNameA(LPOPENFILENAMEA ofn);
DWORD WINAPI CommDlgExtendedError();
}
