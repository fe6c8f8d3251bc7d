// The ANSI code page, lead bytes and character stepping.
//
// Invariants:
// - g_acp is 1252 or 932; it changes only through set_ansi_code_page.
// - 932 lead bytes are 0x81-0x9F and 0xE0-0xFC; 1252 has none.
#include <atomic>

#include "platform/codepage.h"
#include "platform/kernel32/nls_codec.h"
#include "platform/kernel32/nls_internal.h"
#include "platform/win32.h"

namespace {
// Holds the process's ANSI code page and answers questions about code pages, lead bytes and
// character boundaries. resolve turns CP_ACP and CP_THREAD_ACP into the current setting before a
// code page is examined. Character stepping tests lead bytes against fixed ranges, while GetCPInfo
// reads them from the codec's tables.
std::atomic<UINT> g_acp{1252};
}

namespace platform {

bool set_ansi_code_page(UINT code_page) {
  // A refused value leaves the current setting in place.
  if (code_page != 1252 && code_page != 932) return false;
  g_acp.store(code_page, std::memory_order_relaxed);
  return true;
}

UINT ansi_code_page() { return g_acp.load(std::memory_order_relaxed); }

namespace nls {

UINT current_acp() { return ansi_code_page(); }

UINT resolve(UINT code_page) {
  return code_page == CP_ACP || code_page == CP_THREAD_ACP ? current_acp() : code_page;
}

bool is_lead(UINT code_page, uint8_t b) {
  return code_page == 932 && ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC));
}

}  // namespace nls
}  // namespace platform

using platform::nls::is_lead;
using platform::nls::resolve;

extern "C" {

UINT WINAPI GetACP() { return platform::ansi_code_page(); }

BOOL WINAPI IsValidCodePage(UINT code_page) {
  if (code_page == 1252 || code_page == CP_UTF8 || code_page == 65000) return TRUE;
  return platform::nls::Codec::get(code_page) != nullptr;
}

BOOL WINAPI GetCPInfo(UINT code_page, LPCPINFO info) {
  // Must come before the validity test, which does not accept CP_ACP itself.
  code_page = resolve(code_page);
  if (!info || !IsValidCodePage(code_page)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *info = CPINFO{};
  info->DefaultChar[0] = '?';
  platform::nls::Codec* codec =
      code_page == 1252 || code_page == CP_UTF8 || code_page == 65000 ? nullptr : platform::nls::Codec::get(code_page);
  if (codec && codec->double_byte()) {
    info->MaxCharSize = 2;
    // The record was zeroed above, so a zero pair ends the list. Leads 0x81-0x9F and 0xE0-0xFC
    // give 81 9F E0 FC 00 00.
    int r = 0;  // up to five ranges of lead bytes, as the record holds
    for (int b = 0; b < 256 && r < 10;) {
      if (!codec->is_lead(static_cast<uint8_t>(b))) { ++b; continue; }
      int e = b;
      while (e + 1 < 256 && codec->is_lead(static_cast<uint8_t>(e + 1))) ++e;
      info->LeadByte[r++] = static_cast<BYTE>(b);
      info->LeadByte[r++] = static_cast<BYTE>(e);
      b = e + 1;
    }
  } else {
    info->MaxCharSize = code_page == CP_UTF8 || code_page == 65000 ? 4 : 1;
  }
  return TRUE;
}

BOOL WINAPI IsDBCSLeadByte(BYTE b) { return is_lead(platform::ansi_code_page(), b); }
BOOL WINAPI IsDBCSLeadByteEx(UINT code_page, BYTE b) { return is_lead(resolve(code_page), b); }

LPSTR WINAPI CharNextA(LPCSTR p) {
  if (!p || !*p) return const_cast<LPSTR>(p);
  // A lead byte right before the terminator counts as one byte, so stepping never jumps past the
  // end of the string.
  if (IsDBCSLeadByte(static_cast<BYTE>(*p)) && p[1]) return const_cast<LPSTR>(p + 2);
  return const_cast<LPSTR>(p + 1);
}

// Walks forward from start, which must be a character boundary, because a trail byte can have the
// same value as a lead byte or a plain letter.
LPSTR WINAPI CharPrevA(LPCSTR start, LPCSTR p) {
  if (!start || !p || p <= start) return const_cast<LPSTR>(start);
  LPCSTR q = start;
  for (;;) {
    LPCSTR next = CharNextA(q);
    // With 0x82 0xA0 0x41 in 932 and p at start + 2, the first step reaches p, so start is
    // returned. next == q means the string ended before p.
    if (next >= p || next == q) return const_cast<LPSTR>(q);
    q = next;
  }
}

}  // extern "C"
