// The colour dialog, answered by an automation script on the calling
// thread: the initial colour, typed values (empty and too large ones), a
// cancel, and the custom colours left as they were.
#include <gtest/gtest.h>

#include <string>

#include "platform/automation.h"
#include "platform/win32.h"

namespace {

struct Outcome {
  BOOL ok;
  COLORREF color;
  std::string failure;
};

// Runs ChooseColorA under SCRIPT, starting from START (with FLAGS).
Outcome choose(const std::string& script, COLORREF start, DWORD flags, COLORREF* custom) {
  std::vector<zq::automation::Command> cmds;
  std::string error;
  EXPECT_TRUE(zq::automation::parse_script(script, &cmds, &error)) << error;
  Outcome o{};
  zq::automation::set_failure_handler([&](const std::string& m) { o.failure = m; });
  EXPECT_TRUE(zq::automation::start_script(cmds, &error)) << error;
  CHOOSECOLORA cc{};
  cc.lStructSize = sizeof cc;
  cc.rgbResult = start;
  cc.lpCustColors = custom;
  cc.Flags = flags;
  o.ok = ChooseColorA(&cc);
  o.color = cc.rgbResult;
  return o;
}

// Replaces the text of one field (by id) with TEXT.
std::string set_field(int id, const std::string& text) {
  std::string s = "click \"Color/#" + std::to_string(id) + "\"\nkey Home\nkey Shift+End\n";
  return text.empty() ? s + "key Delete\n" : s + "type " + text + "\n";
}

TEST(ColorDialog, StartsFromTheGivenColourOnlyWithRgbInit) {
  COLORREF custom[16] = {};
  const std::string read_back = "wait-window Color 10\nexpect-text \"Color/#706\" 18\nexpect-text \"Color/#707\" 52\n"
                                "expect-text \"Color/#708\" 86\nclick Color/OK\n";
  Outcome o = choose(read_back, RGB(18, 52, 86), CC_RGBINIT, custom);
  EXPECT_EQ(o.failure, "");
  EXPECT_TRUE(o.ok);
  EXPECT_EQ(o.color, RGB(18, 52, 86));
  // Without CC_RGBINIT the dialog starts from black.
  o = choose("wait-window Color 10\nexpect-text \"Color/#706\" 0\nkey Enter\n", RGB(18, 52, 86), 0, custom);
  EXPECT_EQ(o.failure, "");
  EXPECT_TRUE(o.ok);
  EXPECT_EQ(o.color, RGB(0, 0, 0));
}

TEST(ColorDialog, TypedValuesAreTakenEmptyAsZeroAndLargeAsTheMost) {
  COLORREF custom[16];
  for (COLORREF& c : custom) c = 0x123456;
  std::string script = "wait-window Color 10\n" + set_field(706, "200") + set_field(707, "") + set_field(708, "999") +
                       "click Color/OK\n";
  Outcome o = choose(script, RGB(1, 2, 3), CC_RGBINIT, custom);
  EXPECT_EQ(o.failure, "");
  EXPECT_TRUE(o.ok);
  EXPECT_EQ(o.color, RGB(200, 0, 255));
  for (COLORREF c : custom) EXPECT_EQ(c, 0x123456u);
  // The fields take digits only: a sign or a letter is not entered.
  script = "wait-window Color 10\n" + set_field(706, "-7x") + "expect-text \"Color/#706\" 7\nkey Enter\n";
  o = choose(script, RGB(1, 2, 3), CC_RGBINIT, custom);
  EXPECT_EQ(o.failure, "");
  EXPECT_EQ(o.color, RGB(7, 2, 3));
}

TEST(ColorDialog, CancelKeepsTheColour) {
  COLORREF custom[16] = {};
  std::string script = "wait-window Color 10\n" + set_field(706, "99") + "click Color/Cancel\n";
  Outcome o = choose(script, RGB(10, 20, 30), CC_RGBINIT, custom);
  EXPECT_EQ(o.failure, "");
  EXPECT_FALSE(o.ok);
  EXPECT_EQ(o.color, RGB(10, 20, 30));
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  o = choose("wait-window Color 10\nkey Escape\n", RGB(10, 20, 30), CC_RGBINIT, custom);
  EXPECT_FALSE(o.ok);
}

TEST(ColorDialog, NoOneToAnswerIsACancelAndABadSizeAnError) {
  COLORREF custom[16] = {};
  CHOOSECOLORA cc{};
  cc.lStructSize = sizeof cc;
  cc.rgbResult = RGB(5, 6, 7);
  cc.lpCustColors = custom;
  cc.Flags = CC_RGBINIT;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(ChooseColorA(&cc));  // headless, no script running
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "[Dialog] Color: cancelled, no one to answer\n");
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  EXPECT_EQ(cc.rgbResult, RGB(5, 6, 7));
  cc.lStructSize = sizeof cc - 4;
  EXPECT_FALSE(ChooseColorA(&cc));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_STRUCTSIZE));
}

}  // namespace
