#include "locale/choices.h"

#include "platform/windows_ui.h"
#include "tests/unit/fixture.h"

namespace {

// The drop-down list of the small test dialog (tests/platform/test_dialog.rc), 90
// pixels wide; the stand-in measures 6 pixels a character in the list's font and 7 in
// the system font a device context starts with.
class Choices : public LauncherTest {
 protected:
  void SetUp() override {
    LauncherTest::SetUp();
    dialog = platform::CreateModelessDialog(nullptr, 900, nullptr, nullptr);
    list = platform::DialogItem(dialog, 903);
    ASSERT_NE(list, nullptr);
    // The tests below count from 90, so another width stops the test here, before its body runs.
    ASSERT_EQ(platform::ListDroppedWidth(list), 90);
  }
  platform::WindowHandle dialog = nullptr, list = nullptr;
};

TEST_F(Choices, AddedTextWidensTheDroppedListOnlyWhenWider) {
  AddChoiceItem(list, L"1280x720", 7);                 // 48 pixels: no change
  AddChoiceItem(list, L"2560x1440 (4K)", 10);          // 84 in its font, 98 in the system's
  EXPECT_EQ(platform::ListDroppedWidth(list), 90);
  AddChoiceItem(list, L"1920x1080 [Letterbox]", 8);    // 126 pixels
  AddChoiceItem(list, L"800x600", 9);                  // narrower again
  EXPECT_EQ(platform::ListDroppedWidth(list), 126);
  ASSERT_EQ(platform::ListCount(list), 4);
  EXPECT_EQ(platform::ListItemText(list, 2), L"1920x1080 [Letterbox]");
  EXPECT_EQ(platform::ListItemData(list, 0), 7);
  EXPECT_EQ(platform::ListItemData(list, 2), 8);
  EXPECT_EQ(platform::ListItemData(list, 3), 9);
  EXPECT_EQ(host::OpenDeviceContexts(), 0);
}

TEST_F(Choices, NoTextAddsNoneAndMeasuresNothing) {
  AddChoiceItem(list, nullptr, -3);
  ASSERT_EQ(platform::ListCount(list), 1);
  EXPECT_EQ(platform::ListItemText(list, 0), L"NONE");
  EXPECT_EQ(platform::ListItemData(list, 0), -3);
  EXPECT_EQ(platform::ListDroppedWidth(list), 90);
}

TEST_F(Choices, TextIsAddedEvenWhenItCannotBeMeasured) {
  // Measured, the 36 characters would need 36 * 7 = 252 pixels, so a width still at 90 shows that
  // no measurement was used.
  for (auto measuring : {host::TextMeasuring::NoDeviceContext, host::TextMeasuring::Fails}) {
    SCOPED_TRACE(static_cast<int>(measuring));
    host::SetTextMeasuring(measuring);
    AddChoiceItem(list, L"A very long entry that would be wide", 5);
    EXPECT_EQ(platform::ListDroppedWidth(list), 90);
    EXPECT_EQ(host::OpenDeviceContexts(), 0);
  }
  EXPECT_EQ(platform::ListCount(list), 2);
  EXPECT_EQ(platform::ListItemData(list, 1), 5);
}

TEST_F(Choices, FindingANumberTakesTheLastEntryCarryingIt) {
  EXPECT_EQ(FindChoiceByData(list, 4), -1);  // empty
  // All four share one text, so only the number tells them apart: 4 sits at 0 and 2, and the later
  // index is the answer.
  for (std::intptr_t number : {4, 6, 4, 0}) AddChoiceItem(list, L"x", number);
  EXPECT_EQ(FindChoiceByData(list, 4), 2);
  EXPECT_EQ(FindChoiceByData(list, 6), 1);
  EXPECT_EQ(FindChoiceByData(list, 0), 3);
  EXPECT_EQ(FindChoiceByData(list, 5), -1);
}

TEST_F(Choices, SelectedNumberIsZeroWithoutASelection) {
  AddChoiceItem(list, L"a", 11);
  AddChoiceItem(list, L"b", -12);
  // An entry may carry 0 too, so this result alone does not tell that nothing is selected.
  EXPECT_EQ(GetSelectedChoiceData(list), 0);
  platform::ListSelect(list, 1);
  EXPECT_EQ(GetSelectedChoiceData(list), -12);
  platform::ListSelect(list, 0);
  EXPECT_EQ(GetSelectedChoiceData(list), 11);
}

TEST_F(Choices, NoListIsHarmless) {
  AddChoiceItem(nullptr, L"a", 1);
  EXPECT_EQ(FindChoiceByData(nullptr, 1), -1);
  EXPECT_EQ(GetSelectedChoiceData(nullptr), 0);
  EXPECT_EQ(host::OpenDeviceContexts(), 0);
}

}  // namespace
