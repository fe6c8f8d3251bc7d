// The clipboard (see platform/winuser_clipboard.h).
#include <strings.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/win32.h"
#include "platform/winbase_global.h"
#include "platform/winuser_clipboard.h"

namespace {

// One clipboard shared by all threads of the process. The mutex guards the fields during a single
// call, while open and opener_thread reserve the clipboard for one thread between calls. A program
// opens it, empties it to become the owner, sets or reads handles by format, and closes it;
// counting and asking for a format work without opening. Handles are stored, not their contents,
// and the clipboard frees the memory ones when they are emptied.
struct Clipboard {
  std::mutex m;
  bool open = false;
  DWORD opener_thread = 0;
  HWND open_window = nullptr;
  HWND owner = nullptr;
  std::vector<std::pair<UINT, HANDLE>> data;  // in the order they were set
  std::vector<std::string> names;             // registered formats from 0xC000
  DWORD sequence = 0;
};

Clipboard& board() {
  // Allocated once and not deleted, so it can still be used while static objects are being
  // destroyed.
  static auto* c = new Clipboard;
  return *c;
}

// Call with c.m held. The right to use the clipboard belongs to the thread that opened it, not to
// a window.
bool opened_by_me(Clipboard& c) {
  if (c.open && c.opener_thread == GetCurrentThreadId()) return true;
  SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
  return false;
}

// Bitmaps, palettes and enhanced metafiles are GDI objects, not global memory, so GlobalFree must
// not see them; their entries are just dropped.
void free_data(Clipboard& c) {
  for (auto& d : c.data)
    if (d.second && d.first != CF_BITMAP && d.first != CF_PALETTE && d.first != CF_ENHMETAFILE) GlobalFree(d.second);
  c.data.clear();
}

}  // namespace

extern "C" {

BOOL WINAPI OpenClipboard(HWND owner) {
  Clipboard& c = board();
  std::lock_guard<std::mutex> g(c.m);
  // The same thread may open again, which replaces the window. Opens are not counted, so one
  // CloseClipboard ends them all.
  if (c.open && c.opener_thread != GetCurrentThreadId()) {
    SetLastError(5 /* ERROR_ACCESS_DENIED */);
    return FALSE;
  }
  c.open = true;
  c.opener_thread = GetCurrentThreadId();
  c.open_window = owner;
  return TRUE;
}

BOOL WINAPI CloseClipboard() {
  Clipboard& c = board();
  std::lock_guard<std::mutex> g(c.m);
  if (!opened_by_me(c)) return FALSE;
  c.open = false;
  c.open_window = nullptr;
  return TRUE;
}

BOOL WINAPI EmptyClipboard() {
  Clipboard& c = board();
  HWND old_owner;
  {
    std::lock_guard<std::mutex> g(c.m);
    if (!opened_by_me(c)) return FALSE;
    old_owner = c.owner;
    free_data(c);
    // The window given to OpenClipboard becomes the owner here, not at opening; if that was null,
    // there is no owner.
    c.owner = c.open_window;
    ++c.sequence;
  }
  // Sent after the lock is released: the mutex is not recursive, so a handler calling a clipboard
  // function on this thread would deadlock.
  if (old_owner && IsWindow(old_owner)) SendMessageA(old_owner, WM_DESTROYCLIPBOARD, 0, 0);
  return TRUE;
}

HANDLE WINAPI SetClipboardData(UINT format, HANDLE data) {
  Clipboard& c = board();
  std::lock_guard<std::mutex> g(c.m);
  // Format 0 is refused because EnumClipboardFormats uses 0 for both start and end.
  if (!opened_by_me(c) || format == 0) return nullptr;
  for (auto& d : c.data) {
    if (d.first != format) continue;
    // Setting the handle that is already stored must not free it. A replaced format keeps its
    // place in the order.
    if (d.second && d.second != data && format != CF_BITMAP) GlobalFree(d.second);
    d.second = data;
    ++c.sequence;
    return data;
  }
  c.data.emplace_back(format, data);
  ++c.sequence;
  return data;
}

HANDLE WINAPI GetClipboardData(UINT format) {
  Clipboard& c = board();
  std::lock_guard<std::mutex> g(c.m);
  if (!opened_by_me(c)) return nullptr;
  for (auto& d : c.data)
    if (d.first == format) return d.second;
  // Either text format stands in for the other, and the same handle is returned with no
  // conversion.
  if (format == CF_OEMTEXT || format == CF_TEXT) {
    UINT other = format == CF_TEXT ? CF_OEMTEXT : CF_TEXT;
    for (auto& d : c.data)
      if (d.first == other) return d.second;
  }
  return nullptr;
}

BOOL WINAPI IsClipboardFormatAvailable(UINT format) {
  Clipboard& c = board();
  std::lock_guard<std::mutex> g(c.m);
  for (auto& d : c.data)
    if (d.first == format || ((format == CF_TEXT || format == CF_OEMTEXT) && (d.first == CF_TEXT || d.first == CF_OEMTEXT)))
      return TRUE;
  return FALSE;
}

UINT WINAPI EnumClipboardFormats(UINT format) {
  Clipboard& c = board();
  std::lock_guard<std::mutex> g(c.m);
  if (!opened_by_me(c)) return 0;
  size_t k = 0;
  // Moves past the given format. With formats 1 and 13 stored, 0 gives 1, 1 gives 13 and 13 gives
  // 0; an unknown format runs beyond the end and also gives 0.
  if (format) {
    while (k < c.data.size() && c.data[k].first != format) ++k;
    ++k;
  }
  // A result of 0 can mean the end or an error; clearing the last error lets the caller tell them
  // apart.
  SetLastError(0);
  return k < c.data.size() ? c.data[k].first : 0;
}

int WINAPI CountClipboardFormats() {
  Clipboard& c = board();
  std::lock_guard<std::mutex> g(c.m);
  return static_cast<int>(c.data.size());
}

UINT WINAPI RegisterClipboardFormatA(LPCSTR name) {
  if (!name || !*name) {
    SetLastError(87 /* ERROR_INVALID_PARAMETER */);
    return 0;
  }
  Clipboard& c = board();
  std::lock_guard<std::mutex> g(c.m);
  // Names are compared without case and are not removed, so a format's number, 0xC000 plus its
  // index, stays fixed.
  for (size_t k = 0; k < c.names.size(); ++k)
    if (strcasecmp(c.names[k].c_str(), name) == 0) return static_cast<UINT>(0xC000 + k);
  // The cap makes 0xFFFE the highest number handed out, so it fits in 16 bits.
  if (c.names.size() >= 0x3FFF) return 0;
  c.names.emplace_back(name);
  return static_cast<UINT>(0xC000 + c.names.size() - 1);
}

int WINAPI GetClipboardFormatNameA(UINT format, LPSTR name, int size) {
  Clipboard& c = board();
  std::lock_guard<std::mutex> g(c.m);
  if (format < 0xC000 || format - 0xC000 >= c.names.size() || !name || size <= 0) return 0;
  const std::string& n = c.names[format - 0xC000];
  // Truncates to leave room for the terminator: a 9-character name with size 5 yields 4 characters
  // and returns 4.
  int len = static_cast<int>(n.size()) < size - 1 ? static_cast<int>(n.size()) : size - 1;
  n.copy(name, static_cast<size_t>(len));
  name[len] = 0;
  return len;
}

HWND WINAPI GetClipboardOwner() {
  Clipboard& c = board();
  std::lock_guard<std::mutex> g(c.m);
  // The owner may have been destroyed since it was recorded, so it is checked at each call.
  return c.owner && IsWindow(c.owner) ? c.owner : nullptr;
}

HWND WINAPI GetOpenClipboardWindow() {
  Clipboard& c = board();
  std::lock_guard<std::mutex> g(c.m);
  return c.open ? c.open_window : nullptr;
}

DWORD WINAPI GetClipboardSequenceNumber() {
  Clipboard& c = board();
  std::lock_guard<std::mutex> g(c.m);
  return c.sequence;
}

}  // extern "C"
