// The COMBOBOX control (see platform/winuser_combobox.h): rows, their item
// data and the selection; the box shows the selected row's text.
#include <cstring>
#include <string>
#include <vector>

#include "builtin.h"
#include "control_paint.h"
#include "platform/winuser_combobox.h"
#include "window.h"

namespace zq::user {
namespace {

// Holds a combo box's rows and selection and answers the messages that read or change them.
// combobox_proc fetches the state, which is created on the window's first message, updates it and
// invalidates the window where the shown text may change; WM_PAINT then draws from that state.
// Throughout, selected is either -1 or the index of an existing row, and paint relies on this when
// it indexes rows.
struct ComboRow {
  std::string text;
  LPARAM data = 0;
};

// Derives from ControlState so that the window can own it through its control pointer. The font is
// the caller's and is not deleted here.
struct ComboState : ControlState {
  std::vector<ComboRow> rows;
  int selected = -1;
  HFONT font = nullptr;
};

ComboState* state_of(HWND hwnd) {
  WindowPtr w = find_window(hwnd);
  if (!w) return nullptr;
  std::lock_guard<std::recursive_mutex> g(user_lock());
  if (!w->control) w->control = std::make_unique<ComboState>();
  // The cast is unchecked: it holds as long as the control state of a window using this procedure
  // is a ComboState. The lock covers creation, not later use of the pointer.
  return static_cast<ComboState*>(w->control.get());
}

// WPARAM is unsigned, so an index of -1 becomes a huge number and this one comparison rejects it
// too.
bool valid(const ComboState* s, WPARAM index) { return index < s->rows.size(); }

void paint(HWND hwnd, ComboState* s) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  if (dc) {
    RECT r;
    GetClientRect(hwnd, &r);
    int box = GetSystemMetrics(SM_CXVSCROLL);
    fill_color(dc, r, COLOR_WINDOW);
    edge_3d(dc, r, false);
    // Two pixels stay free for the sunken edge: with a width of 100 and a 16-pixel scroll bar the
    // arrow panel spans 82 to 98, and the text 4 to 80.
    RECT arrow{r.right - 2 - box, r.top + 2, r.right - 2, r.bottom - 2};
    fill_color(dc, arrow, COLOR_BTNFACE);
    edge_3d(dc, arrow, true);
    RECT text{r.left + 4, r.top + 2, arrow.left - 2, r.bottom - 2};
    // With no selection the field stays blank. DT_NOPREFIX makes an ampersand in a row show as
    // itself.
    if (s->selected >= 0)
      control_text(dc, s->font, s->rows[static_cast<size_t>(s->selected)].text, text,
                   DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX, COLOR_WINDOWTEXT, IsWindowEnabled(hwnd));
  }
  EndPaint(hwnd, &ps);
}

}  // namespace

LRESULT CALLBACK combobox_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  ComboState* s = state_of(hwnd);
  if (!s) return 0;
  switch (msg) {
    case CB_ADDSTRING:
    case CB_INSERTSTRING: {
      const char* text = reinterpret_cast<const char*>(lparam);
      // Adding, or inserting at -1, appends at the end; rows are not sorted.
      size_t at = (msg == CB_ADDSTRING || static_cast<int>(wparam) < 0) ? s->rows.size() : wparam;
      // An index equal to the row count is allowed and appends; a larger one is an error.
      if (at > s->rows.size()) return CB_ERR;
      s->rows.insert(s->rows.begin() + static_cast<long>(at), ComboRow{text ? text : "", 0});
      // Keeps the selection on the same row: with row 2 selected, inserting at 1 makes it 3. The
      // shown text does not change, so nothing is repainted.
      if (s->selected >= static_cast<int>(at)) ++s->selected;
      return static_cast<LRESULT>(at);
    }
    case CB_DELETESTRING:
      if (!valid(s, wparam)) return CB_ERR;
      s->rows.erase(s->rows.begin() + static_cast<long>(wparam));
      // Deleting the selected row clears the selection; deleting one above it moves the index
      // down, so 3 becomes 2 when row 1 goes.
      if (s->selected == static_cast<int>(wparam)) s->selected = -1;
      else if (s->selected > static_cast<int>(wparam)) --s->selected;
      InvalidateRect(hwnd, nullptr, TRUE);
      return static_cast<LRESULT>(s->rows.size());
    case CB_RESETCONTENT:
      s->rows.clear();
      s->selected = -1;
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case CB_GETCOUNT: return static_cast<LRESULT>(s->rows.size());
    case CB_GETCURSEL: return s->selected;
    case CB_SETCURSEL:
      // An index out of range, -1 included, clears the selection and returns -1, the same value as
      // CB_ERR.
      s->selected = valid(s, wparam) ? static_cast<int>(wparam) : -1;
      InvalidateRect(hwnd, nullptr, TRUE);
      return s->selected;
    case CB_GETLBTEXTLEN: return valid(s, wparam) ? static_cast<LRESULT>(s->rows[wparam].text.size()) : CB_ERR;
    case CB_GETLBTEXT: {
      if (!valid(s, wparam) || !lparam) return CB_ERR;
      const std::string& t = s->rows[wparam].text;
      // Copies the terminator too, so the caller's buffer must hold one byte more than
      // CB_GETLBTEXTLEN reports; its size cannot be checked here.
      std::memcpy(reinterpret_cast<char*>(lparam), t.c_str(), t.size() + 1);
      return static_cast<LRESULT>(t.size());
    }
    // Stored data of -1 looks the same as CB_ERR to the caller.
    case CB_GETITEMDATA: return valid(s, wparam) ? s->rows[wparam].data : CB_ERR;
    case CB_SETITEMDATA:
      if (!valid(s, wparam)) return CB_ERR;
      s->rows[wparam].data = lparam;
      return 0;
    case WM_SETFONT:
      s->font = reinterpret_cast<HFONT>(wparam);
      // The low word of lparam tells whether the caller wants a redraw at once.
      if (LOWORD(lparam)) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s->font);
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    case WM_PAINT: paint(hwnd, s); return 0;
    default: return DefWindowProcA(hwnd, msg, wparam, lparam);
  }
}

}  // namespace zq::user
