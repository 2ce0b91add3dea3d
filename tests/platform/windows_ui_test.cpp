// Windows, controls, lists and the Steam library: the same cases on the stand-in and
// on Windows, with the dialog of tests/platform/test_dialog.rc.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/steam.h"
#include "platform/testenv.h"
#include "platform/ui.h"
#include "platform/windows_ui.h"

namespace {

// Drives a live modeless dialog through the platform's window calls and checks geometry, pictures,
// stacking order, messages, message boxes and a drop-down list, with a separate case for the Steam
// language. The fixture creates the dialog from its template with Recorder as handler. Recorder
// appends chosen messages to the shared list "heard", which the cases compare with what they sent.
// SetUp empties that list before creating the dialog, so a case starts with the init message
// already in it. The numbers here must agree with those in the test module's resources.
constexpr int kDialog = 900, kImage = 901, kLabel = 902, kList = 903, kBitmap = 905;
// Lies above kMessageUser, in the range Windows leaves to programs, so the system does not send it
// by itself.
constexpr unsigned kProbe = platform::kMessageUser + 7;

// At namespace level because the handler is a plain function and has no fixture to write to. Just
// three kinds of message are kept, as the rest would make exact comparisons depend on the system.
std::vector<unsigned> heard;
std::intptr_t Recorder(platform::WindowHandle, unsigned message, std::uintptr_t wParam,
                       std::intptr_t) {
  if (message == platform::kMessageInitDialog || message == platform::kMessageDestroy ||
      message == kProbe)
    heard.push_back(message);
  // A colour request's answer is the brush; other answers only say "handled".
  if (message == platform::kMessageColourStatic) return static_cast<std::intptr_t>(wParam) * 2;
  // This 1 says "handled" and is not the result the sender sees: sending kProbe gives 0. The
  // colour request is the exception, where the returned value itself reaches the sender, 21
  // becoming 42.
  return message == kProbe ? 1 : 0;
}

// Owns one dialog per case. If creation fails, the ASSERT in SetUp keeps the case body from
// running, while TearDown still runs and finds a null handle. A case that destroys the dialog
// itself must set the member to null, or TearDown would destroy it a second time.
class WindowsUi : public ::testing::Test {
 protected:
  void SetUp() override {
    testenv::Fresh();
    heard.clear();
    dialog = platform::CreateModelessDialog(testenv::TestModule(), kDialog, nullptr, Recorder);
    ASSERT_NE(dialog, nullptr);
  }
  void TearDown() override {
    if (dialog) platform::DestroyWindowNow(dialog);
  }
  platform::Rect RectOf(int id) {
    platform::Rect r;
    EXPECT_TRUE(platform::WindowRect(platform::DialogItem(dialog, id), r));
    return r;
  }
  using Box = std::array<int, 4>;
  // An array compares with == and prints its numbers on failure. It holds edges, not sizes: left,
  // top, right, bottom.
  static Box Corners(const platform::Rect& r) { return {r.left, r.top, r.right, r.bottom}; }
  Box Pixels(int x, int y, int width, int height) {
    platform::Rect r;
    EXPECT_TRUE(platform::DialogUnitsToPixels(dialog, x, y, width, height, r));
    return Corners(r);
  }
  platform::WindowHandle dialog = nullptr;
};

TEST_F(WindowsUi, DialogComesFromItsTemplateHiddenWithItsControls) {
  // The init message is sent during creation, so it is there before any loop has run.
  EXPECT_EQ(heard, std::vector<unsigned>{platform::kMessageInitDialog});
  EXPECT_FALSE(platform::IsWindowShown(dialog));
  EXPECT_EQ(platform::DialogItem(dialog, 999), nullptr);
  for (int id : {kImage, kLabel, kList}) {
    SCOPED_TRACE(id);
    ASSERT_NE(platform::DialogItem(dialog, id), nullptr);
    EXPECT_EQ(platform::ControlId(platform::DialogItem(dialog, id)), id);
  }
  EXPECT_EQ(platform::TextOf(platform::DialogItem(dialog, kLabel)), L"Label");
  platform::SetText(dialog, L"Quorvex 4");
  EXPECT_EQ(platform::TextOf(dialog), L"Quorvex 4");

  // The dialog and the label where the dialog's font puts their template boxes; the
  // font's size in pixels depends on the fonts the machine has.
  EXPECT_EQ(Corners(RectOf(kLabel)), Pixels(10, 10, 60, 16));
  platform::Rect shown;
  ASSERT_TRUE(platform::WindowRect(dialog, shown));
  EXPECT_EQ(Corners(shown), Pixels(10, 20, 200, 100));

  // Takes a position and a size, while the rectangle read back holds edges: 40 + 300 = 340 and 30
  // + 200 = 230.
  platform::PlaceWindow(dialog, 40, 30, 300, 200);
  platform::ShowWindowNormally(dialog);
  EXPECT_TRUE(platform::IsWindowShown(dialog));
  platform::Rect placed;
  ASSERT_TRUE(platform::WindowRect(dialog, placed));
  EXPECT_EQ(placed.left, 40);
  EXPECT_EQ(placed.top, 30);
  EXPECT_EQ(placed.right, 340);
  EXPECT_EQ(placed.bottom, 230);
  // The client area begins at the window's corner, so (5, 6) becomes (40 + 5, 30 + 6) = (45, 36).
  int x = 5, y = 6;
  platform::ClientPointToScreen(dialog, x, y);
  EXPECT_EQ(x, 45);
  EXPECT_EQ(y, 36);

  platform::Rect desktop;
  ASSERT_TRUE(platform::DesktopRect(desktop));
  EXPECT_EQ(desktop.left, 0);
  EXPECT_EQ(desktop.top, 0);
  // Lower bounds, because the real size depends on the machine.
  EXPECT_GE(desktop.right, 800);
  EXPECT_GE(desktop.bottom, 600);
}

// Four by eight dialog units are the font's character cell; every coordinate and size
// is then rounded to the nearest pixel on its own, halves away from zero.
TEST_F(WindowsUi, DialogUnitsRoundEachCoordinateAndSizeOnItsOwn) {
  // Four by eight units from the origin give one cell, so the right and bottom edges are the two
  // base figures used below.
  const Box cell = Pixels(0, 0, 4, 8);
  const int baseX = cell[2], baseY = cell[3];
  ASSERT_GT(baseX, 0);
  ASSERT_GT(baseY, 0);
  // What Windows gives "MS Shell Dlg" 8 at 96 dots per inch; Wine's figures follow
  // the fonts installed.
  if (testenv::IsHost()) {
    EXPECT_EQ(baseX, 6);
    EXPECT_EQ(baseY, 13);
  }
  // Adds half a pixel in whole numbers before dividing. One unit across on a base of 6 is 1.5
  // pixels: (2 * 1 * 6 + 4) / 8 = 2. Integer division cuts towards zero, so this form suits the
  // boxes below, none of which is negative.
  auto round = [](int units, int base, int per) { return (2 * units * base + per) / (2 * per); };
  const struct {
    int x, y, width, height;
  } boxes[] = {{0, 0, 0, 0}, {1, 1, 1, 1}, {2, 4, 3, 12}, {7, 5, 9, 3}, {10, 10, 60, 16},
               {557, 246, 445, 16}, {1, 3, 5, 7}};
  for (const auto& b : boxes) {
    SCOPED_TRACE(testing::Message() << b.x << "," << b.y << " " << b.width << "x" << b.height);
    // The far edge is the rounded start plus the rounded size, not the rounded sum. On a base of
    // 6, x 1 and width 5 give 2 + 8 = 10, while rounding 6 units at once would give 9.
    const int left = round(b.x, baseX, 4), top = round(b.y, baseY, 8);
    EXPECT_EQ(Pixels(b.x, b.y, b.width, b.height),
              (Box{left, top, left + round(b.width, baseX, 4), top + round(b.height, baseY, 8)}));
  }
  platform::Rect ignored;
  // A label is not a dialog and has no dialog units of its own, so the conversion must fail.
  EXPECT_FALSE(platform::DialogUnitsToPixels(platform::DialogItem(dialog, kLabel), 0, 0, 4, 8,
                                             ignored));
}

TEST_F(WindowsUi, AnImageControlTakesTheBitmapAndItsSize) {
  EXPECT_EQ(platform::LoadBitmapSection(testenv::TestModule(), 4242), nullptr);
  const platform::BitmapHandle bitmap = platform::LoadBitmapSection(testenv::TestModule(), kBitmap);
  ASSERT_NE(bitmap, nullptr);
  int width = 0, height = 0;
  ASSERT_TRUE(platform::BitmapSize(bitmap, width, height));
  EXPECT_EQ(width, 250);
  EXPECT_EQ(height, 44);

  const platform::WindowHandle image = platform::DialogItem(dialog, kImage);
  EXPECT_EQ(platform::ShownImage(image), nullptr);
  platform::SetImage(image, bitmap);
  EXPECT_EQ(platform::ShownImage(image), bitmap);
  // Passes a position alone. The 250 by 44 found below is the size the control took from its
  // bitmap in SetImage.
  platform::MoveWindowTo(image, 7, 9, platform::ZOrder::Keep);
  const platform::Rect r = RectOf(kImage);
  EXPECT_EQ(r.left, 7);
  EXPECT_EQ(r.top, 9);
  EXPECT_EQ(r.right - r.left, 250);
  EXPECT_EQ(r.bottom - r.top, 44);
}

TEST_F(WindowsUi, ChildUnderAPointFollowsTheZOrderAndSkipsHiddenAndDisabled) {
  const platform::WindowHandle image = platform::DialogItem(dialog, kImage);
  const platform::WindowHandle label = platform::DialogItem(dialog, kLabel);
  // Both cover (20, 20); the first control of the template is on top.
  EXPECT_EQ(platform::ChildUnderPoint(dialog, 20, 20), image);
  // At (15, 15) the image still covers the point, so the changed answer comes from the stacking
  // order.
  platform::MoveWindowTo(image, 15, 15, platform::ZOrder::Bottom);
  EXPECT_EQ(platform::ChildUnderPoint(dialog, 20, 20), label);
  platform::MoveWindowTo(image, 15, 15, platform::ZOrder::Top);
  EXPECT_EQ(platform::ChildUnderPoint(dialog, 20, 20), image);
  // The image is on top again but disabled, and so passed over. It stays disabled while the label
  // is hidden next, which leaves the dialog itself.
  platform::SetEnabled(image, false);
  EXPECT_EQ(platform::ChildUnderPoint(dialog, 20, 20), label);
  platform::HideWindow(label);
  EXPECT_EQ(platform::ChildUnderPoint(dialog, 20, 20), dialog);  // nothing but the dialog
  EXPECT_EQ(platform::ChildUnderPoint(dialog, 5000, 5000), nullptr);  // outside it
}

TEST_F(WindowsUi, HandlersGetSentAndPostedMessages) {
  EXPECT_EQ(platform::SendWindowMessage(dialog, kProbe, 21, 0), 0);
  EXPECT_EQ(platform::SendWindowMessage(dialog, platform::kMessageColourStatic, 21, 0), 42);
  ASSERT_TRUE(platform::PostWindowMessage(dialog, kProbe, 1, 0));
  // Posted behind the probe, yet the loop still delivers the probe first, as a quit request is
  // handed out once the queue has no other posted messages. FetchMessage then answers false and
  // the loop ends.
  platform::PostQuit(0);
  platform::QueuedMessage message;
  int fetched = 0;
  // The limit of 1000 keeps a lost quit request from hanging the run.
  while (platform::FetchMessage(message) && fetched < 1000) {
    platform::TranslateAndDispatch(message);
    ++fetched;
  }
  // Two probes, one sent directly and one delivered by the loop.
  EXPECT_EQ(heard, (std::vector<unsigned>{platform::kMessageInitDialog, kProbe, kProbe}));
  platform::DestroyWindowNow(dialog);
  // Tells TearDown that nothing is left to destroy.
  dialog = nullptr;
  EXPECT_EQ(heard.back(), platform::kMessageDestroy);
}

// A message box runs a loop of its own: while it is up its owner takes no input, and
// what was posted to the thread's windows is delivered; a quit request ends the box and
// stays for the next loop.
TEST_F(WindowsUi, AMessageBoxDisablesItsOwnerAndDeliversWhatWasPosted) {
  // Drops the init message, so the list afterwards holds what arrived while the box ran.
  heard.clear();
  ASSERT_TRUE(platform::PostWindowMessage(dialog, kProbe, 0, 0));
  // Both start at the value that fails, so a callback that never runs cannot pass.
  bool ran = false, ownerEnabled = true;
  // Has to be set before the box opens, because ShowMessageBox does not return until the box ends.
  // The references to the locals stay valid for the same reason.
  testenv::WhileNextMessageBoxIsUp([&] {
    ran = true;
    ownerEnabled = testenv::WindowEnabled(dialog);
  });
  platform::ShowMessageBox(dialog, L"While it is up", L"Box", platform::kMessageBoxOk);
  EXPECT_TRUE(ran);
  EXPECT_FALSE(ownerEnabled) << "the owner is disabled while the box is up";
  EXPECT_TRUE(testenv::WindowEnabled(dialog)) << "and enabled again after";
  EXPECT_EQ(heard, std::vector<unsigned>{kProbe}) << "the box's loop delivered it";
  EXPECT_EQ(platform::PeekPendingMessage(), platform::PendingMessage::None);
}

TEST_F(WindowsUi, AQuitRequestEndsAMessageBoxAndStaysPosted) {
  // Should the box show at all, it is answered, so the case never waits on it.
  testenv::WhileNextMessageBoxIsUp([] {});
  platform::PostQuit(0);
  platform::ShowMessageBox(nullptr, L"Ended by the quit", L"Box", platform::kMessageBoxOk);
  // Peeking leaves the request in place, and the fetch below takes it out, so it cannot end a loop
  // in a later case.
  EXPECT_EQ(platform::PeekPendingMessage(), platform::PendingMessage::Quit);
  platform::QueuedMessage message;
  EXPECT_FALSE(platform::FetchMessage(message)) << "the quit request";
  // Withdraws the callback, which may not have been used, so that it does not answer some later
  // box.
  testenv::WhileNextMessageBoxIsUp(nullptr);
}

TEST_F(WindowsUi, DropDownListKeepsEntriesNumbersSelectionAndDroppedWidth) {
  const platform::WindowHandle list = platform::DialogItem(dialog, kList);
  EXPECT_EQ(platform::ListCount(list), 0);
  // -1 means that nothing is selected.
  EXPECT_EQ(platform::ListSelectedIndex(list), -1);
  EXPECT_EQ(platform::ListAdd(list, L"first"), 0);
  EXPECT_EQ(platform::ListAdd(list, L"second"), 1);
  EXPECT_EQ(platform::ListCount(list), 2);
  // A negative number must come back unchanged, and the entry beside it must keep its 0.
  EXPECT_TRUE(platform::ListSetItemData(list, 1, -77));
  EXPECT_EQ(platform::ListItemData(list, 1), -77);
  EXPECT_EQ(platform::ListItemData(list, 0), 0);
  EXPECT_EQ(platform::ListItemText(list, 1), L"second");
  platform::ListSelect(list, 1);
  EXPECT_EQ(platform::ListSelectedIndex(list), 1);

  // As wide as the control until set wider; narrower settings do not take.
  const platform::Rect r = RectOf(kList);
  const int width = r.right - r.left;
  EXPECT_EQ(platform::ListDroppedWidth(list), width);
  platform::ListSetDroppedWidth(list, width - 10);
  EXPECT_EQ(platform::ListDroppedWidth(list), width);
  platform::ListSetDroppedWidth(list, width + 40);
  EXPECT_EQ(platform::ListDroppedWidth(list), width + 40);

  const platform::DeviceContext dc = platform::WindowDeviceContext(list);
  ASSERT_NE(dc, nullptr);
  // Starting values that fail the checks below if a measurement returns true without writing its
  // result.
  int empty = -1, one = 0, four = 0;
  EXPECT_TRUE(platform::MeasureTextWidth(dc, L"", empty));
  EXPECT_TRUE(platform::MeasureTextWidth(dc, L"W", one));
  EXPECT_TRUE(platform::MeasureTextWidth(dc, L"WWWW", four));
  EXPECT_EQ(empty, 0);
  EXPECT_GT(one, 0);
  EXPECT_GT(four, one);
  // The context is borrowed from the window and has to be given back with the same window.
  platform::ReleaseWindowDeviceContext(list, dc);
}

// Needs no dialog and so stands outside the fixture, which is why it resets the environment
// itself.
TEST(SteamLibrary, GivesTheLanguageOnlyWhileTheClientRuns) {
  testenv::Fresh();
  // No language stands for a client that is not running: initialising fails, the handle is null,
  // and asking with a null handle gives an empty text.
  testenv::SetSteamLanguage(std::nullopt);
  EXPECT_FALSE(platform::SteamInit());
  EXPECT_EQ(platform::SteamApps(), nullptr);
  EXPECT_EQ(platform::SteamCurrentGameLanguage(nullptr), "");

  testenv::SetSteamLanguage("french");
  ASSERT_TRUE(platform::SteamInit());
  const platform::SteamAppsHandle apps = platform::SteamApps();
  ASSERT_NE(apps, nullptr);
  EXPECT_EQ(platform::SteamCurrentGameLanguage(apps), "french");
  platform::SteamShutdown();
  // Puts the client back to not running, so that a later case does not find it.
  testenv::SetSteamLanguage(std::nullopt);
}

}  // namespace
