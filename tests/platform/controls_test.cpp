// Lists, check boxes and enabling in the Options dialog's control kinds: the same cases
// on the stand-in and on Windows, with dialog 910 of tests/platform/test_dialog.rc.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/testenv.h"
#include "platform/windows_ui.h"

namespace {

constexpr int kDialog = 910, kGroup = 911, kText = 912, kList = 913, kPush = 914,
              kDefault = 915, kCheck = 916;

std::vector<std::uintptr_t> commands;
std::intptr_t Recorder(platform::WindowHandle, unsigned message, std::uintptr_t wParam,
                       std::intptr_t) {
  if (message == platform::kMessageCommand) commands.push_back(wParam);
  return 0;
}

class Controls : public ::testing::Test {
 protected:
  void SetUp() override {
    testenv::Fresh();
    commands.clear();
    dialog = platform::CreateModelessDialog(testenv::TestModule(), kDialog, nullptr, Recorder);
    ASSERT_NE(dialog, nullptr);
    list = platform::DialogItem(dialog, kList);
    ASSERT_NE(list, nullptr);
  }
  void TearDown() override {
    if (dialog) platform::DestroyWindowNow(dialog);
  }
  void Fill(const std::vector<std::wstring>& entries) {
    platform::ListClear(list);
    for (const auto& entry : entries) platform::ListAdd(list, entry);
  }
  platform::WindowHandle dialog = nullptr, list = nullptr;
};

TEST_F(Controls, EveryKindOfTheTemplateIsThereWithItsText) {
  EXPECT_EQ(platform::TextOf(dialog), L"Kinds");
  const std::pair<int, const wchar_t*> texts[] = {
      {kGroup, L"Group"}, {kText, L"Text"}, {kPush, L"Push"}, {kDefault, L"Default"},
      {kCheck, L"Check"}};
  for (const auto& [id, text] : texts) {
    SCOPED_TRACE(id);
    ASSERT_NE(platform::DialogItem(dialog, id), nullptr);
    EXPECT_EQ(platform::TextOf(platform::DialogItem(dialog, id)), text);
  }
  // Where the dialog's own font puts the template's box.
  platform::Rect r, wanted;
  ASSERT_TRUE(platform::WindowRect(platform::DialogItem(dialog, kCheck), r));
  ASSERT_TRUE(platform::DialogUnitsToPixels(dialog, 10, 90, 80, 10, wanted));
  EXPECT_EQ(r.left, wanted.left);
  EXPECT_EQ(r.top, wanted.top);
  EXPECT_EQ(r.right, wanted.right);
  EXPECT_EQ(r.bottom, wanted.bottom);
}

TEST_F(Controls, EmptyingAListDropsItsEntriesAndSelection) {
  Fill({L"one", L"two"});
  platform::ListSelect(list, 1);
  platform::ListClear(list);
  EXPECT_EQ(platform::ListCount(list), 0);
  EXPECT_EQ(platform::ListSelectedIndex(list), -1);
  EXPECT_EQ(platform::ListAdd(list, L"three"), 0);
}

// The list's own search from the top: a prefix of the entry's text, without case.
TEST_F(Controls, PrefixSelectionFindsTheFirstEntryThatBeginsWithTheText) {
  const std::vector<std::wstring> entries = {L"800x450", L"1280x720", L"1280x720 [Letterbox]",
                                             L"Off (best performance)", L"16 x"};
  struct Case {
    const wchar_t* prefix;
    int index;  // -1: no match, the selection stays at entry 4
  };
  const Case cases[] = {
      {L"800x450", 0},          // the whole text
      {L"800x45", 0},           // the beginning of a longer entry
      {L"1280x720", 1},         // the first of two that begin with it
      {L"1280X720 [LETTER", 2}, // case does not count
      {L"off", 3},
      {L"16 x", 4},
      {L"16", 4},
      {L"800x4500", -1},        // longer than the entry
      {L"450", -1},             // inside, not at the beginning
      {L"1920x1080", -1},
      {L"", -1},                // the empty text matches nothing
  };
  Fill(entries);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "prefix '" << std::string(c.prefix, c.prefix + std::wcslen(c.prefix)) << "'");
    platform::ListSelect(list, 4);
    EXPECT_EQ(platform::ListSelectPrefix(list, c.prefix), c.index);
    EXPECT_EQ(platform::ListSelectedIndex(list), c.index == -1 ? 4 : c.index);
  }
  platform::ListClear(list);
  EXPECT_EQ(platform::ListSelectPrefix(list, L"800"), -1);
  EXPECT_EQ(platform::ListSelectedIndex(list), -1);
}

TEST_F(Controls, CheckMarksAndEnablingAreKept) {
  const platform::WindowHandle check = platform::DialogItem(dialog, kCheck);
  EXPECT_FALSE(platform::IsChecked(check));
  platform::SetChecked(check, true);
  EXPECT_TRUE(platform::IsChecked(check));
  platform::SetChecked(check, false);
  EXPECT_FALSE(platform::IsChecked(check));
  // A push button carries no check mark.
  const platform::WindowHandle push = platform::DialogItem(dialog, kPush);
  platform::SetChecked(push, true);
  EXPECT_FALSE(platform::IsChecked(push));

  EXPECT_TRUE(platform::IsEnabled(check));
  platform::SetEnabled(check, false);
  EXPECT_FALSE(platform::IsEnabled(check));
  platform::SetChecked(check, true);  // a disabled box still takes a check mark
  EXPECT_TRUE(platform::IsChecked(check));
  platform::SetEnabled(check, true);
  EXPECT_TRUE(platform::IsEnabled(check));
  // Setting the selection or the check mark from the program sends no command.
  platform::ListAdd(list, L"one");
  platform::ListSelect(list, 0);
  EXPECT_TRUE(commands.empty());
}

// An automatic check box turns its mark over by itself, then tells the dialog.
TEST_F(Controls, AClickOnACheckBoxTurnsItsMarkOverAndSendsTheCommand) {
  platform::ShowWindowNormally(dialog);  // a player clicks only what is shown
  const platform::WindowHandle check = platform::DialogItem(dialog, kCheck);
  testenv::ClickButton(check);
  EXPECT_TRUE(platform::IsChecked(check));
  testenv::ClickButton(check);
  EXPECT_FALSE(platform::IsChecked(check));
  testenv::ClickButton(platform::DialogItem(dialog, kPush));
  const std::vector<std::uintptr_t> expected = {
      platform::PackCommand(kCheck, platform::kNotifyButtonClicked),
      platform::PackCommand(kCheck, platform::kNotifyButtonClicked),
      platform::PackCommand(kPush, platform::kNotifyButtonClicked)};
  // Shown, the list takes and loses the focus and says so too; only the buttons count.
  std::vector<std::uintptr_t> fromButtons;
  for (std::uintptr_t command : commands)
    if (platform::CommandId(command) != kList) fromButtons.push_back(command);
  EXPECT_EQ(fromButtons, expected);
}

TEST(CommandWords, PackTheIdLowAndTheNotificationHigh) {
  EXPECT_EQ(platform::PackCommand(1008, platform::kNotifyListSelectionChanged), 0x000103F0u);
  EXPECT_EQ(platform::CommandId(0x000103F0u), 1008);
  EXPECT_EQ(platform::CommandNotification(0x000103F0u), 1u);
}

}  // namespace
