// The Win32 layer pieces that start-up uses: window classes that can be
// looked up, cursors that can be made, set and destroyed, and OLE
// initialisation counts.
#include <gtest/gtest.h>

#include <thread>

#include "platform/win32.h"

namespace {
// The tests call Win32 functions directly and check return values, last error codes and, through
// platform::headless, the state behind a handle. Window classes, the current cursor and OLE counts
// outlive a test, so the tests that change them put them back. No window is created here: this
// procedure only lends its address, which the class lookup must return.
LRESULT CALLBACK some_proc(HWND, UINT, WPARAM, LPARAM) { return 42; }
}  // namespace

TEST(WindowClasses, RegisteredClassesAreKeptAndFoundWithoutRegardToCase) {
  WNDCLASSA wc{};
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = some_proc;
  wc.cbWndExtra = 4;
  // The name sits in a string whose contents can be changed after registration.
  std::string name = "TestClassA";
  wc.lpszClassName = name.c_str();
  ATOM atom = RegisterClassA(&wc);
  EXPECT_NE(atom, 0);
  name = "overwritten";  // the registry keeps its own copy of the name

  WNDCLASSA got{};
  ASSERT_TRUE(GetClassInfoA(nullptr, "testclassa", &got));
  EXPECT_EQ(got.lpfnWndProc, &some_proc);
  EXPECT_EQ(got.cbWndExtra, 4);
  EXPECT_EQ(got.style, static_cast<UINT>(CS_HREDRAW | CS_VREDRAW));
  // The lookup ignores case, but the name comes back as it was registered.
  EXPECT_STREQ(got.lpszClassName, "TestClassA");

  wc.lpszClassName = "TESTCLASSA";
  // A name that differs only in case counts as a duplicate, and the first registration stays.
  EXPECT_EQ(RegisterClassA(&wc), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));

  EXPECT_TRUE(UnregisterClassA("TestClassA", nullptr));
  EXPECT_FALSE(GetClassInfoA(nullptr, "TestClassA", &got));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_DOES_NOT_EXIST));
  EXPECT_FALSE(UnregisterClassA("TestClassA", nullptr));

  WNDCLASSA bad{};
  EXPECT_EQ(RegisterClassA(&bad), 0);  // no name
  EXPECT_EQ(RegisterClassA(nullptr), 0);
}

TEST(Cursors, MadeSetAndDestroyed) {
  // A 32 by 32 plane at one bit per pixel takes 4 bytes a row, so 128 bytes in all.
  uint8_t and_plane[128], xor_plane[128];
  for (int i = 0; i < 128; ++i) {
    // Neighbouring bytes differ and the planes mirror each other, so shifted or swapped data would
    // show: byte 5 is 5 in one and 250 in the other.
    and_plane[i] = static_cast<uint8_t>(i);
    xor_plane[i] = static_cast<uint8_t>(255 - i);
  }
  HCURSOR c = CreateCursor(nullptr, 7, 3, 32, 32, and_plane, xor_plane);
  ASSERT_NE(c, nullptr);
  platform::headless::CursorShape shape;
  ASSERT_TRUE(platform::headless::cursor_shape(c, &shape));
  EXPECT_EQ(shape.x_hot, 7);
  EXPECT_EQ(shape.y_hot, 3);
  EXPECT_EQ(shape.and_plane.size(), 128u);
  EXPECT_EQ(shape.and_plane[5], 5);
  EXPECT_EQ(shape.xor_plane[5], 250);

  HCURSOR before = SetCursor(c);
  EXPECT_EQ(GetCursor(), c);
  EXPECT_TRUE(DestroyCursor(c));
  EXPECT_EQ(GetCursor(), nullptr);  // the current cursor went with it
  EXPECT_FALSE(platform::headless::cursor_shape(c, &shape));
  EXPECT_FALSE(DestroyCursor(c));
  SetCursor(before);

  // With a width of 32 the hot spot must lie in 0 to 31, so 40 is refused; the next call fails for
  // its zero width.
  EXPECT_EQ(CreateCursor(nullptr, 40, 0, 32, 32, and_plane, xor_plane), nullptr);  // hot spot outside
  EXPECT_EQ(CreateCursor(nullptr, 0, 0, 0, 32, and_plane, xor_plane), nullptr);
}

TEST(Cursors, SystemCursorsAreSharedAndKept) {
  HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
  ASSERT_NE(arrow, nullptr);
  EXPECT_EQ(LoadCursorA(nullptr, IDC_ARROW), arrow);
  EXPECT_NE(LoadCursorA(nullptr, IDC_WAIT), arrow);
  EXPECT_NE(LoadCursorA(nullptr, IDC_IBEAM), nullptr);
  EXPECT_EQ(LoadCursorA(nullptr, MAKEINTRESOURCEA(1)), nullptr);
  // System cursors are shared, so destroying one is refused and its shape stays available.
  EXPECT_FALSE(DestroyCursor(arrow));
  platform::headless::CursorShape shape;
  EXPECT_TRUE(platform::headless::cursor_shape(arrow, &shape));
  EXPECT_EQ(shape.system_id, 32512);
}

TEST(Ole, InitialisationCountsPerThread) {
  // This thread may already have initialised OLE, so the first result and the final count are
  // judged against this value.
  int base = platform::headless::ole_init_count();
  HRESULT first = OleInitialize(nullptr);
  EXPECT_EQ(first, base == 0 ? S_OK : S_FALSE);
  // S_FALSE still counts as a success and needs its own OleUninitialize.
  EXPECT_EQ(OleInitialize(nullptr), S_FALSE);
  // The reserved argument must be null. This refused call adds nothing to the count, so two
  // OleUninitialize calls on this thread are enough to return to base.
  EXPECT_EQ(OleInitialize(reinterpret_cast<void*>(1)), E_INVALIDARG);
  std::thread other([] {
    EXPECT_EQ(OleInitialize(nullptr), S_OK);  // another thread starts afresh
    OleUninitialize();
  });
  other.join();
  OleUninitialize();
  OleUninitialize();
  EXPECT_EQ(platform::headless::ole_init_count(), base);
}
