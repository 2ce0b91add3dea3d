// Property sheets, sliders, check marks and extended styles: the same cases on the
// stand-in and on Windows, with the pages of tests/platform/test_sheet.rc.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "platform/common_controls.h"
#include "platform/property_sheet.h"
#include "platform/testenv.h"
#include "platform/ui.h"
#include "platform/windows_ui.h"

namespace {

// Each test gets a freshly made two-page property sheet owned by a plain dialog, drives it through
// the platform calls and checks window state or what its pages heard. The page procedure writes
// notifications and destroy messages to shared vectors, which the tests filter by page handle.
// Ending a sheet takes two stages: it hides and stops being live at once, but its windows go only
// when posted messages run, so tests that follow an ending through must run the message loop
// before checking destruction.
constexpr int kFirstPage = 930, kSecondPage = 931, kList = 932, kSlider = 934;
constexpr int kPlainDialog = 900;
constexpr int kApplyButton = 0x3021;

// Entries stay in arrival order. The page is kept only as a handle to compare, so a page's entries
// can still be looked up after its window is gone.
struct Heard {
  platform::WindowHandle page;
  unsigned code;  // a notification's code, or the message itself
};
std::vector<Heard> heard;
std::vector<platform::WindowHandle> prepared;
// Whether the sheet still counted as live when each page heard of its destruction.
std::vector<bool> liveAtPageDestroy;
bool endOnApply = false;
// PageRecorder is a plain function and can't reach the fixture, so it finds the sheet here. It is
// set only once creation has returned, and is null before that.
platform::WindowHandle sheetUnderTest = nullptr;

std::intptr_t PageRecorder(platform::WindowHandle page, unsigned message, std::uintptr_t,
                           std::intptr_t lParam) {
  if (message == platform::kMessageNotify) {
    const unsigned code = platform::NotificationCode(lParam);
    // Recorded before the sheet may be ended below, so the notification that triggers the ending
    // is in the log too.
    heard.push_back({page, code});
    if (code == platform::kNotifyApply && endOnApply) {
      // As the launcher's page does: the sheet ends from inside its own notification.
      platform::EndPropertySheet(sheetUnderTest);
    }
  } else if (message == platform::kMessageDestroy) {
    heard.push_back({page, message});
    // Asked while the destroy message is being handled, since a later check couldn't tell what the
    // page saw. One entry is added per destroyed page, so the size counts them.
    liveAtPageDestroy.push_back(platform::SheetLive(sheetUnderTest));
  }
  return 0;
}

void RecordPrepared(platform::WindowHandle sheet) { prepared.push_back(sheet); }

// Runs what was posted, up to the quit request posted behind it.
void RunPostedMessages() {
  // The quit request makes the fetch fail once the earlier messages are done, which ends the loop.
  // The limit of 1000 stops it if messages keep producing new ones.
  platform::PostQuit(0);
  platform::QueuedMessage message;
  for (int fetched = 0; fetched < 1000 && platform::FetchMessage(message); ++fetched)
    platform::TranslateAndDispatch(message);
}

// Keeps order and repeats: if A hears apply, B hears apply, then A hears destroy, the result for A
// is apply, destroy.
std::vector<unsigned> CodesOf(platform::WindowHandle page) {
  std::vector<unsigned> codes;
  for (const Heard& each : heard)
    if (each.page == page) codes.push_back(each.code);
  return codes;
}

// Tests only for presence, so other notifications a page receives, or a repeated one, don't upset
// the expectations.
bool Has(const std::vector<unsigned>& codes, unsigned code) {
  for (unsigned each : codes)
    if (each == code) return true;
  return false;
}

class PropertySheet : public ::testing::Test {
 protected:
  void SetUp() override {
    testenv::Fresh();
    // The vectors outlive each test, and they must be emptied before the sheet is made because
    // creation already calls RecordPrepared.
    heard.clear();
    prepared.clear();
    liveAtPageDestroy.clear();
    endOnApply = false;
    ASSERT_TRUE(platform::InitControlClasses());
    owner = platform::CreateModelessDialog(testenv::TestModule(), kPlainDialog, nullptr, nullptr);
    ASSERT_NE(owner, nullptr);
    sheetUnderTest = platform::CreatePropertySheet(
        testenv::TestModule(), owner, L"Sheet caption",
        {{kFirstPage, L"One"}, {kSecondPage, L"Two"}}, PageRecorder, RecordPrepared);
    ASSERT_NE(sheetUnderTest, nullptr);
    sheet = sheetUnderTest;
  }
  void TearDown() override {
    // The sheet is ended and the loop run while the owner still exists. sheetUnderTest is cleared
    // last because PageRecorder reads it when the pages are destroyed.
    platform::EndPropertySheet(sheet);
    RunPostedMessages();
    platform::DestroyWindowNow(owner);
    sheetUnderTest = nullptr;
  }
  // Gives null for a page that has not been selected yet, so a test selects the second page before
  // using its window or controls.
  platform::WindowHandle Page(int index) { return platform::SheetPageWindow(sheet, index); }
  platform::WindowHandle Item(int index, int id) { return platform::DialogItem(Page(index), id); }

  platform::WindowHandle owner = nullptr;
  platform::WindowHandle sheet = nullptr;
};

TEST_F(PropertySheet, MadeShownWithOkAndCancelOnlyTheFirstPageUntilAnotherIsSelected) {
  // Comparing the whole vector checks that the callback ran exactly once and with the handle that
  // creation returned.
  EXPECT_EQ(prepared, std::vector<platform::WindowHandle>{sheet});
  EXPECT_TRUE(platform::SheetLive(sheet));
  EXPECT_TRUE(platform::IsWindowShown(sheet));
  EXPECT_EQ(platform::TextOf(sheet), L"Sheet caption");
  EXPECT_TRUE(platform::IsWindowShown(platform::DialogItem(sheet, platform::kSheetOk)));
  EXPECT_TRUE(platform::IsWindowShown(platform::DialogItem(sheet, platform::kSheetCancel)));
  EXPECT_FALSE(platform::IsWindowShown(platform::DialogItem(sheet, kApplyButton)));

  ASSERT_NE(Page(0), nullptr);
  EXPECT_EQ(platform::ParentWindow(Page(0)), sheet);
  EXPECT_EQ(platform::ParentWindow(Item(0, kList)), Page(0));
  EXPECT_NE(Item(0, kList), nullptr);
  EXPECT_TRUE(platform::IsWindowShown(Page(0)));
  // The second page has no window until it is first selected; index 2 is past the last page.
  EXPECT_EQ(Page(1), nullptr);
  EXPECT_EQ(Page(2), nullptr);

  platform::SelectSheetPage(sheet, 1);
  ASSERT_NE(Page(1), nullptr);
  EXPECT_NE(Item(1, kSlider), nullptr);
  EXPECT_TRUE(platform::IsWindowShown(Page(1)));
  EXPECT_FALSE(platform::IsWindowShown(Page(0)));
  platform::SelectSheetPage(sheet, 0);
  EXPECT_TRUE(platform::IsWindowShown(Page(0)));
  EXPECT_FALSE(platform::IsWindowShown(Page(1)));
}

TEST_F(PropertySheet, OkTellsEveryMadePageToApplyAndTheCloseBoxToReset) {
  // Going to the second page and back makes both pages exist. Clearing the log afterwards drops
  // whatever the switching itself sent.
  platform::SelectSheetPage(sheet, 1);
  platform::SelectSheetPage(sheet, 0);
  heard.clear();
  platform::WindowHandle ok = platform::DialogItem(sheet, platform::kSheetOk);
  // The message is sent, not posted, so the pages have been told by the time the call returns and
  // no loop is needed.
  platform::SendWindowMessage(sheet, platform::kMessageCommand, platform::kSheetOk,
                              reinterpret_cast<std::intptr_t>(ok));
  for (int index : {0, 1}) {
    SCOPED_TRACE(index);
    EXPECT_TRUE(Has(CodesOf(Page(index)), platform::kNotifyApply));
    EXPECT_FALSE(Has(CodesOf(Page(index)), platform::kNotifyReset));
  }
  // A modeless sheet stays until it is ended.
  EXPECT_TRUE(platform::SheetLive(sheet));

  // Without this, the apply codes from the OK step would fail the checks below that no apply was
  // heard.
  heard.clear();
  platform::SendWindowMessage(sheet, platform::kMessageClose, 0, 0);
  for (int index : {0, 1}) {
    SCOPED_TRACE(index);
    EXPECT_TRUE(Has(CodesOf(Page(index)), platform::kNotifyReset));
    EXPECT_FALSE(Has(CodesOf(Page(index)), platform::kNotifyApply));
  }
  EXPECT_TRUE(platform::SheetLive(sheet));
}

TEST_F(PropertySheet, EndedItHidesAtOnceAndGoesWhenTheLoopRuns) {
  platform::SelectSheetPage(sheet, 1);
  // Taken before the ending, because the pages can't be looked up through the sheet once it is
  // gone.
  platform::WindowHandle first = Page(0), second = Page(1);
  platform::EndPropertySheet(sheet);
  EXPECT_FALSE(platform::SheetLive(sheet));
  EXPECT_FALSE(platform::IsWindowShown(sheet));
  // Ending has only hidden the sheet so far; its pages are destroyed in the loop below.
  EXPECT_FALSE(Has(CodesOf(first), platform::kMessageDestroy));

  RunPostedMessages();
  EXPECT_TRUE(Has(CodesOf(first), platform::kMessageDestroy));
  EXPECT_TRUE(Has(CodesOf(second), platform::kMessageDestroy));
  EXPECT_EQ(liveAtPageDestroy, (std::vector<bool>{false, false}));
  EXPECT_FALSE(platform::SheetLive(sheet));
  platform::EndPropertySheet(sheet);  // a stale handle: nothing happens
}

TEST_F(PropertySheet, EndedFromInsideItsApplyNotification) {
  platform::SelectSheetPage(sheet, 1);
  // From here PageRecorder ends the sheet on each apply it hears, so the sheet ends while its OK
  // command is still being handled.
  endOnApply = true;
  platform::WindowHandle ok = platform::DialogItem(sheet, platform::kSheetOk);
  platform::SendWindowMessage(sheet, platform::kMessageCommand, platform::kSheetOk,
                              reinterpret_cast<std::intptr_t>(ok));
  EXPECT_FALSE(platform::SheetLive(sheet));
  EXPECT_FALSE(platform::IsWindowShown(sheet));
  RunPostedMessages();
  EXPECT_EQ(liveAtPageDestroy.size(), 2u);
  // Finding a control of the owner shows that the owner outlived its sheet.
  EXPECT_NE(platform::DialogItem(owner, 903), nullptr);
}

TEST_F(PropertySheet, DestroyingTheOwnerDestroysTheSheetWhichIsNoLongerLiveForItsPages) {
  platform::SelectSheetPage(sheet, 1);
  platform::DestroyWindowNow(owner);
  // Keeps TearDown from passing on the handle of a window already destroyed. The sheet goes with
  // its owner at once, without the loop.
  owner = nullptr;
  EXPECT_EQ(liveAtPageDestroy, (std::vector<bool>{false, false}));
  EXPECT_FALSE(platform::SheetLive(sheet));
}

TEST_F(PropertySheet, OnlyASheetCountsAsLive) {
  EXPECT_FALSE(platform::SheetLive(owner));
  EXPECT_FALSE(platform::SheetLive(nullptr));
  EXPECT_FALSE(platform::SheetLive(Page(0)));
  // Ending something that is not a live sheet leaves it alone.
  platform::ShowWindowNormally(owner);
  platform::EndPropertySheet(owner);
  // A real ending finishes only in the loop, so the owner is checked after it has run.
  RunPostedMessages();
  EXPECT_TRUE(platform::IsWindowShown(owner));
  EXPECT_NE(platform::DialogItem(owner, 903), nullptr);
}

TEST_F(PropertySheet, ExtendedStyleIsReplacedWhole) {
  platform::SetExtendedStyle(sheet, platform::kExStyleToolWindow);
  // Windows manages the window edge bit itself according to the frame, so it is masked out. Any
  // other bit left from the old style would fail the comparison.
  EXPECT_EQ(platform::ExtendedStyle(sheet) & ~platform::kExStyleWindowEdge,
            platform::kExStyleToolWindow);
  EXPECT_TRUE(platform::SheetLive(sheet));
}

TEST_F(PropertySheet, AButtonMovesWithoutResizingAndAnotherIsDestroyed) {
  platform::WindowHandle ok = platform::DialogItem(sheet, platform::kSheetOk);
  platform::WindowHandle cancel = platform::DialogItem(sheet, platform::kSheetCancel);
  platform::Rect okBefore, cancelRect, okAfter;
  ASSERT_TRUE(platform::WindowRect(ok, okBefore));
  ASSERT_TRUE(platform::WindowRect(cancel, cancelRect));
  // The target comes from WindowRect and is compared with WindowRect afterwards, so the move must
  // use the same coordinates. The cancel button's rectangle is read before that button is
  // destroyed.
  platform::MoveWindowTo(ok, cancelRect.left, cancelRect.top, platform::ZOrder::Keep);
  platform::DestroyWindowNow(cancel);
  ASSERT_TRUE(platform::WindowRect(ok, okAfter));
  EXPECT_EQ(okAfter.left, cancelRect.left);
  EXPECT_EQ(okAfter.top, cancelRect.top);
  EXPECT_EQ(okAfter.right - okAfter.left, okBefore.right - okBefore.left);
  EXPECT_EQ(okAfter.bottom - okAfter.top, okBefore.bottom - okBefore.top);
  EXPECT_EQ(platform::DialogItem(sheet, platform::kSheetCancel), nullptr);
}

TEST_F(PropertySheet, ControlsOfAPageHideAndShow) {
  platform::WindowHandle list = Item(0, kList);
  ASSERT_TRUE(platform::IsWindowShown(list));
  platform::HideWindow(list);
  EXPECT_FALSE(platform::IsWindowShown(list));
  platform::ShowWindowNormally(list);
  EXPECT_TRUE(platform::IsWindowShown(list));
}

TEST_F(PropertySheet, SliderKeepsItsPositionWithinTheRange) {
  platform::SelectSheetPage(sheet, 1);
  platform::WindowHandle slider = Item(1, kSlider);
  ASSERT_NE(slider, nullptr);
  struct Case {
    int low, high, setTo, expected;
  };
  // Covers both ends, a value inside, and values one or many steps outside: 156 in 15..155 becomes
  // 155, -5 in 30..70 becomes 30, and 7 in the empty range 0..0 becomes 0.
  const Case cases[] = {
      {15, 155, 50, 50},   {15, 155, 155, 155}, {15, 155, 156, 155},
      {15, 155, 14, 15},   {30, 70, 70, 70},    {30, 70, 45, 45},
      {30, 70, -5, 30},    {0, 0, 7, 0},        {100, 200, 1000, 200},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(::testing::Message() << each.low << ".." << each.high << " set " << each.setTo);
    // The limits in the table fit in 16 bits, so the casts lose nothing. The position stays an
    // int, which lets -5 through as a negative number.
    platform::SetSliderRange(slider, static_cast<std::uint16_t>(each.low),
                             static_cast<std::uint16_t>(each.high), true);
    EXPECT_EQ(platform::SliderMinimum(slider), each.low);
    EXPECT_EQ(platform::SliderMaximum(slider), each.high);
    platform::SetSliderPosition(slider, each.setTo, true);
    EXPECT_EQ(platform::SliderPosition(slider), each.expected);
  }
}

TEST_F(PropertySheet, ANewRangeMovesThePositionIntoIt) {
  platform::SelectSheetPage(sheet, 1);
  platform::WindowHandle slider = Item(1, kSlider);
  platform::SetSliderRange(slider, 0, 100, true);
  platform::SetSliderPosition(slider, 90, true);
  platform::SetSliderRange(slider, 10, 50, true);
  // 90 lies above 10..50 and drops to 50; that 50 then lies below 60..80 and rises to 60.
  EXPECT_EQ(platform::SliderPosition(slider), 50);
  platform::SetSliderRange(slider, 60, 80, true);
  EXPECT_EQ(platform::SliderPosition(slider), 60);
  // No ticks between the ends changes neither range nor position.
  platform::SetSliderTickFrequency(slider, 0);
  EXPECT_EQ(platform::SliderMinimum(slider), 60);
  EXPECT_EQ(platform::SliderMaximum(slider), 80);
  EXPECT_EQ(platform::SliderPosition(slider), 60);
}

TEST_F(PropertySheet, RangeHalvesAboveSixteenBitsSignedMaximum) {
  platform::SelectSheetPage(sheet, 1);
  platform::WindowHandle slider = Item(1, kSlider);
  // 0xFFF6 is 65526, which less 65536 is -10; 0x9000 is 36864, which less 65536 is -28672. The
  // minimum is thus above the maximum, and the two are not swapped.
  platform::SetSliderRange(slider, 0xFFF6, 0x9000, true);
  // Each half is a signed 16-bit number and a minimum above the maximum stays so, on
  // Windows as under Wine (Wine's own slider tests set -1 and 10..0 this way).
  EXPECT_EQ(platform::SliderMinimum(slider), -10);
  EXPECT_EQ(platform::SliderMaximum(slider), -28672);
}

}  // namespace
