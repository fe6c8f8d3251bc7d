// The EDIT control, the clipboard and global memory, through the Win32 API:
// notification order, selection rules, limits, password and read-only
// rules, lines, undo and the clipboard round trip.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/win32.h"
#include "recorder.h"

namespace {

using user32_test::message_log;

// Tests EDIT controls by sending them messages and comparing the text, selection and notifications
// that result, then tests the clipboard and global memory calls by themselves. The edits live
// under a recorder-class parent whose messages go to a shared log; this helper picks out one
// edit's WM_COMMAND codes in order of arrival. The fixture's make() clears that log after creating
// a control, so a test sees only what its own steps caused. The clipboard outlives a single test,
// so tests put their own text there before reading it.
std::vector<WORD> notifications(HWND edit) {
  std::vector<WORD> out;
  for (auto& m : message_log())
    if (m.msg == WM_COMMAND && reinterpret_cast<HWND>(m.lparam) == edit) out.push_back(HIWORD(m.wparam));
  return out;
}

// Text beyond 255 characters would be cut to fit the buffer with its terminator.
std::string text_of(HWND h) {
  char buf[256];
  GetWindowTextA(h, buf, sizeof buf);
  return buf;
}

std::string clipboard_text() {
  std::string out;
  // A marker instead of an empty string, so that a failed open shows up in the comparison.
  if (!OpenClipboard(nullptr)) return "<not open>";
  if (HANDLE h = GetClipboardData(CF_TEXT)) {
    // The handle still belongs to the clipboard, so the text is copied out before the clipboard
    // closes and the handle is not freed.
    out = static_cast<const char*>(GlobalLock(h));
    GlobalUnlock(h);
  }
  CloseClipboard();
  return out;
}

void set_clipboard(const char* text) {
  // The extra byte holds the terminator that CF_TEXT data needs.
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, std::strlen(text) + 1);
  std::strcpy(static_cast<char*>(GlobalLock(h)), text);
  GlobalUnlock(h);
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  // On success the system owns the memory, so this function must not free it.
  SetClipboardData(CF_TEXT, h);
  CloseClipboard();
}

void type(HWND h, const char* s) {
  // Sends WM_CHAR straight to the control, with no key messages. The cast keeps characters above
  // 0x7F from turning into negative values.
  for (; *s; ++s) SendMessageA(h, WM_CHAR, static_cast<unsigned char>(*s), 1);
}

class Edit : public ::testing::Test {
 protected:
  void SetUp() override {
    parent_ = CreateWindowExA(0, user32_test::recorder_class(), "Parent", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr,
                              nullptr, nullptr, nullptr);
    ASSERT_NE(parent_, nullptr);
  }
  // Destroying the parent also destroys the edits made in it.
  void TearDown() override { DestroyWindow(parent_); }
  HWND make(DWORD style, const char* text = "") {
    HWND h = CreateWindowExA(0, "EDIT", text, WS_CHILD | WS_VISIBLE | style, 10, 10, 200, 60, parent_,
                             reinterpret_cast<HMENU>(7), nullptr, nullptr);
    // Drops whatever creation logged, so the notification lists in the tests start empty.
    message_log().clear();
    return h;
  }
  HWND parent_ = nullptr;
};

TEST_F(Edit, ChangesNotifyUpdateThenChangeAndSelectionNotifiesNothing) {
  HWND e = make(ES_AUTOHSCROLL, "start");
  EXPECT_EQ(text_of(e), "start");
  SetWindowTextA(e, "hello");
  EXPECT_EQ(notifications(e), (std::vector<WORD>{EN_UPDATE, EN_CHANGE}));
  message_log().clear();
  SendMessageA(e, EM_SETSEL, 1, 4);
  EXPECT_TRUE(notifications(e).empty());
  // Replaces characters 1 to 3 of "hello", the "ell", which gives "hippo" and leaves the caret at
  // 1 + 3 = 4.
  SendMessageA(e, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("ipp"));
  EXPECT_EQ(text_of(e), "hippo");
  EXPECT_EQ(notifications(e), (std::vector<WORD>{EN_UPDATE, EN_CHANGE}));
  DWORD s = 0, t = 0;
  SendMessageA(e, EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&t));
  EXPECT_EQ(s, 4u);  // the caret follows the inserted text
  EXPECT_EQ(t, 4u);
  EXPECT_TRUE(SendMessageA(e, EM_GETMODIFY, 0, 0));
}

TEST_F(Edit, SelectionRules) {
  HWND e = make(0, "0123456789");
  struct Case {
    int start, end;
    DWORD want_start, want_end;
  } cases[] = {{2, 5, 2, 5}, {5, 2, 2, 5}, {0, -1, 0, 10}, {3, 99, 3, 10}, {-1, 0, 10, 10}};
  // A reversed range is put in order, an end of -1 or past the text becomes 10, and a start of -1
  // leaves an empty selection, here at 10, where the previous row's selection ended.
  for (const Case& c : cases) {
    SendMessageA(e, EM_SETSEL, static_cast<WPARAM>(c.start), c.end);
    DWORD s = 0, t = 0;
    LRESULT packed = SendMessageA(e, EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&t));
    EXPECT_EQ(s, c.want_start) << c.start << "," << c.end;
    EXPECT_EQ(t, c.want_end) << c.start << "," << c.end;
    // The return value carries the same pair, with the start in the low word and the end in the
    // high word.
    EXPECT_EQ(packed, MAKELONG(s, t));
  }
}

TEST_F(Edit, LimitBoundsTypingAndReplacingButNotSetText) {
  HWND e = make(0);
  SendMessageA(e, EM_LIMITTEXT, 5, 0);
  type(e, "abcdefg");
  EXPECT_EQ(text_of(e), "abcde");
  auto n = notifications(e);
  EXPECT_NE(std::find(n.begin(), n.end(), static_cast<WORD>(EN_MAXTEXT)), n.end());
  SendMessageA(e, EM_SETSEL, 0, -1);
  SendMessageA(e, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>("0123456789"));
  // Replacing all five characters frees the whole limit, so the first five of the new text fit and
  // the rest is dropped.
  EXPECT_EQ(text_of(e), "01234");
  SetWindowTextA(e, "longer than five");
  EXPECT_EQ(text_of(e), "longer than five");
}

// A carriage return is dropped by a single-line edit and becomes "\r\n" in a multi-line one. In
// the last row the backspace takes away the "c" before "d" arrives.
TEST_F(Edit, TypingFollowsStyle) {
  struct Case {
    DWORD style;
    const char* typed;
    const char* want;
  } cases[] = {{0, "ab\rc", "abc"},
               {ES_MULTILINE, "ab\rc", "ab\r\nc"},
               {ES_UPPERCASE, "MiXed", "MIXED"},
               {ES_LOWERCASE, "MiXed", "mixed"},
               {ES_NUMBER, "1a2", "12"},
               {ES_READONLY, "abc", ""},
               {0, "abc\bd", "abd"}};
  for (const Case& c : cases) {
    HWND e = make(c.style);
    type(e, c.typed);
    EXPECT_EQ(text_of(e), c.want) << c.typed;
    DestroyWindow(e);
  }
}

TEST_F(Edit, PasswordNeverReachesTheClipboard) {
  HWND e = make(ES_PASSWORD, "secret");
  EXPECT_EQ(SendMessageA(e, EM_GETPASSWORDCHAR, 0, 0), '*');
  set_clipboard("before");
  // Selects everything, so that copy and cut would have text to take if the password style did not
  // stop them.
  SendMessageA(e, EM_SETSEL, 0, -1);
  SendMessageA(e, WM_COPY, 0, 0);
  SendMessageA(e, WM_CUT, 0, 0);
  SendMessageA(e, WM_CHAR, 0x03, 1);  // Ctrl+C
  EXPECT_EQ(clipboard_text(), "before");
  EXPECT_EQ(text_of(e), "secret");  // the program still reads the clear text
  SendMessageA(e, EM_SETPASSWORDCHAR, 0, 0);
  // Taking away the password character also clears the style bit, and the selection made earlier
  // can then be copied.
  EXPECT_EQ(GetWindowLongA(e, GWL_STYLE) & ES_PASSWORD, 0);
  SendMessageA(e, WM_COPY, 0, 0);
  EXPECT_EQ(clipboard_text(), "secret");
}

TEST_F(Edit, CutPasteUndoRoundTrip) {
  HWND e = make(0, "hello world");
  // The range 0 to 6 includes the space, so "hello " is cut and pasting it at the end gives
  // "worldhello ".
  SendMessageA(e, EM_SETSEL, 0, 6);
  SendMessageA(e, WM_CUT, 0, 0);
  EXPECT_EQ(text_of(e), "world");
  EXPECT_EQ(clipboard_text(), "hello ");
  SendMessageA(e, EM_SETSEL, 5, 5);
  SendMessageA(e, WM_PASTE, 0, 0);
  EXPECT_EQ(text_of(e), "worldhello ");
  EXPECT_TRUE(SendMessageA(e, EM_CANUNDO, 0, 0));
  SendMessageA(e, EM_UNDO, 0, 0);
  EXPECT_EQ(text_of(e), "world");
  SendMessageA(e, EM_UNDO, 0, 0);  // undoing the undo
  EXPECT_EQ(text_of(e), "worldhello ");
  // Read-only stops the user's paste, so the text below must stay as the last undo left it.
  SendMessageA(e, EM_SETREADONLY, TRUE, 0);
  EXPECT_TRUE(GetWindowLongA(e, GWL_STYLE) & ES_READONLY);
  SendMessageA(e, WM_PASTE, 0, 0);
  EXPECT_EQ(text_of(e), "worldhello ");
}

TEST_F(Edit, MultiLineLines) {
  HWND e = make(ES_MULTILINE, "ab\r\ncde\r\n");
  // The lines start at 0, 4 and 9, since each "\r\n" counts as two characters. The final break
  // opens an empty third line, and asking for a fourth gives -1.
  EXPECT_EQ(SendMessageA(e, EM_GETLINECOUNT, 0, 0), 3);
  EXPECT_EQ(SendMessageA(e, EM_LINEINDEX, 1, 0), 4);
  EXPECT_EQ(SendMessageA(e, EM_LINEINDEX, 2, 0), 9);
  EXPECT_EQ(SendMessageA(e, EM_LINEINDEX, 3, 0), -1);
  EXPECT_EQ(SendMessageA(e, EM_LINEFROMCHAR, 5, 0), 1);
  EXPECT_EQ(SendMessageA(e, EM_LINEFROMCHAR, 4, 0), 1);
  EXPECT_EQ(SendMessageA(e, EM_LINEFROMCHAR, 3, 0), 0);
  // EM_LINELENGTH takes a character position, not a line number: position 4 is in "cde".
  EXPECT_EQ(SendMessageA(e, EM_LINELENGTH, 4, 0), 3);
  // EM_GETLINE reads the buffer's capacity from its first WORD, then writes the text over it. It
  // adds no terminator, so the comparison below uses the returned length of 3.
  char line[16] = {};
  *reinterpret_cast<WORD*>(line) = sizeof line;
  EXPECT_EQ(SendMessageA(e, EM_GETLINE, 1, reinterpret_cast<LPARAM>(line)), 3);
  EXPECT_EQ(std::string(line, 3), "cde");
  // Keys walk lines and never stop inside a line break.
  SendMessageA(e, EM_SETSEL, 3, 3);
  // Position 3 is between "\r" and "\n"; moving right lands on 4, the start of "cde", and down
  // from there on 9.
  SendMessageA(e, WM_KEYDOWN, VK_RIGHT, 0);
  DWORD s = 0;
  SendMessageA(e, EM_GETSEL, reinterpret_cast<WPARAM>(&s), 0);
  EXPECT_EQ(s, 4u);
  SendMessageA(e, WM_KEYDOWN, VK_DOWN, 0);
  SendMessageA(e, EM_GETSEL, reinterpret_cast<WPARAM>(&s), 0);
  EXPECT_EQ(s, 9u);
}

TEST(Clipboard, OwnershipAndFormats) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 4);
  EXPECT_EQ(SetClipboardData(CF_TEXT, h), nullptr);  // not open
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLIPBOARD_NOT_OPEN));
  // The failed call did not take ownership, so the memory is still the test's to free.
  GlobalFree(h);
  UINT a = RegisterClipboardFormatA("Private Rows");
  EXPECT_GE(a, 0xC000u);
  // Format names ignore case, so this gives the same id, and the spelling registered first is the
  // one read back.
  EXPECT_EQ(RegisterClipboardFormatA("PRIVATE ROWS"), a);
  char name[32];
  EXPECT_EQ(GetClipboardFormatNameA(a, name, sizeof name), 12);
  EXPECT_STREQ(name, "Private Rows");
  set_clipboard("x");
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  // The system offers CF_OEMTEXT by converting the CF_TEXT data, although only CF_TEXT was set.
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_OEMTEXT));
  EXPECT_FALSE(IsClipboardFormatAvailable(a));
}

TEST(GlobalMemory, MovableHandlesLocksAndStaleHandles) {
  // GHND asks for movable, zeroed memory. A movable block's handle is not its address, so it has
  // to be locked to get a pointer.
  HGLOBAL h = GlobalAlloc(GHND, 10);
  ASSERT_NE(h, nullptr);
  char* p = static_cast<char*>(GlobalLock(h));
  ASSERT_NE(p, nullptr);
  EXPECT_NE(static_cast<void*>(p), h);
  EXPECT_EQ(p[9], 0);  // zeroed
  EXPECT_EQ(GlobalHandle(p), h);
  EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 1u);
  EXPECT_EQ(GlobalReAlloc(h, 100, GMEM_MOVEABLE), nullptr);  // locked: may not move
  // Releasing the last lock returns FALSE as well, and only a last error of 0 tells this from a
  // failure.
  EXPECT_TRUE(GlobalUnlock(h) == FALSE && GetLastError() == 0);
  // The handle stays the same but the block may move, so the pointer p must not be used from here
  // on.
  ASSERT_EQ(GlobalReAlloc(h, 100, GMEM_MOVEABLE | GMEM_ZEROINIT), h);
  EXPECT_EQ(GlobalSize(h), 100u);
  // GlobalFree returns null on success and the handle on failure.
  EXPECT_EQ(GlobalFree(h), nullptr);
  EXPECT_EQ(GlobalLock(h), nullptr);  // stale
  EXPECT_EQ(GlobalSize(h), 0u);
  HGLOBAL f = GlobalAlloc(GMEM_FIXED, 8);
  // For fixed memory the handle is the address itself, so locking gives it back unchanged.
  EXPECT_EQ(GlobalLock(f), f);
  EXPECT_EQ(GlobalSize(f), 8u);
  GlobalFree(f);
  int local = 0;
  EXPECT_EQ(GlobalSize(&local), 0u);  // never read through a foreign address
}

}  // namespace
