/*
 * Builds the launcher's main panel on a simulated host, sends it window messages and checks the
 * images it shows, the programs it starts and the messages it raises. The fixture provides an
 * installed game; a test then adjusts the host and calls Create, and it must set the Steam
 * language and the desktop size before that, since building the panel fixes its language and
 * position. Mouse moves and presses go in as client points, and the outcome is read back from the
 * host's records, the controls and the globals ButtonTable and LanguageIndex.
 */
#include "app/main_panel.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "platform/shell.h"
#include "platform/ui.h"
#include "platform/windows_ui.h"
#include "tests/unit/fixture.h"

namespace {

constexpr int kPlay = 1004, kOptions = 1007, kSupport = 1029, kExit = 1006;
constexpr int kBackground = 103, kStatusLine = 1144;

// Points of the panel's client area.
struct Point {
  int x, y;
};
// Each button point is the centre of a 250 by 44 button: Play spans 560 to 810 and 25 to 69, which
// gives 685, 47. The other buttons follow 50 lower each.
constexpr Point kOverPlay{685, 47}, kOverOptions{685, 97}, kOverSupport{685, 147},
    kOverExit{685, 197}, kOverBackground{100, 100};
constexpr int kDataFiles = 1010;

class Panel : public LauncherTest {
 protected:
  void SetUp() override {
    LauncherTest::SetUp();
    // With the install registered and its program in place, Options is enabled and Play has
    // something to start. A test that wants otherwise has to undo this before Create.
    RegisterInstall();
    host::WriteFile(L"C:\\Games\\Q4\\Quorvex4.exe", "MZ");
  }
  // No registration, and a repair the player declines: it asks and carries on.
  static void Unregistered() {
    // Reset drops the registration made in SetUp together with other host settings, so call this
    // first in a test, before any other host set-up and before Create.
    host::Reset();
    host::SetAdministrator(false);
    host::SetElevation(host::Elevation::Decline);
  }
  // ASSERT_NE needs a function returning void, and on failure it leaves only this function, not
  // the test that called it.
  void Create() {
    CreateMainPanel();
    panel = MainWindow;
    ASSERT_NE(panel, nullptr);
  }
  platform::WindowHandle Control(int id) { return platform::DialogItem(panel, id); }
  int ImageOf(int id) { return host::BitmapId(platform::ShownImage(Control(id))); }
  // The order is top to bottom on the screen, the same as in LanguageCase. ButtonTable has Exit
  // before Support, so an index from one does not fit the other.
  std::array<int, 4> Images() {
    return {ImageOf(kPlay), ImageOf(kOptions), ImageOf(kSupport), ImageOf(kExit)};
  }
  // The panel's rectangle is in screen coordinates, a control's is relative to the panel: Play is
  // found at 560, 25 while the panel stands at 542, 340. That is why CentreOf can feed ClickAt
  // directly.
  platform::Rect RectOf(platform::WindowHandle window) {
    platform::Rect r;
    EXPECT_TRUE(platform::WindowRect(window, r));
    return r;
  }
  using Corners = std::array<int, 4>;
  Corners CornersOf(platform::WindowHandle window) {
    const platform::Rect r = RectOf(window);
    return {r.left, r.top, r.right, r.bottom};
  }
  // The message is handled before this returns, so a test can check its effects on the next line.
  std::intptr_t Send(unsigned message, std::uintptr_t wParam = 0, std::intptr_t lParam = 0) {
    return platform::SendWindowMessage(panel, message, wParam, lParam);
  }
  void MoveTo(Point p) { Send(platform::kMessageMouseMove, 0, platform::PackPoint(p.x, p.y)); }
  // The status line and the data-files area stay where the template's dialog units put
  // them.
  Point CentreOf(int id) {
    const platform::Rect r = RectOf(Control(id));
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  // Only the press is sent, with no release after it: the panel acts on the button going down.
  void ClickAt(Point p) { Send(platform::kMessageLeftButtonDown, 1, platform::PackPoint(p.x, p.y)); }
  // Drags and elevation prompts are not covered here, so tests that care about them check those
  // counts themselves.
  bool NothingHappened() {
    return !host::QuitPosted() && host::ShownMessages().empty() &&
           host::StartedPrograms().empty();
  }
  platform::WindowHandle panel = nullptr;
};

TEST_F(Panel, CreationCentresThePanelAndPutsTheButtonsAboveTheBackground) {
  host::SetSteam(host::Steam::Running, "english");
  Create();
  EXPECT_EQ(platform::TextOf(panel), L"Quorvex 4");
  EXPECT_TRUE(platform::IsWindowShown(panel));
  // Corners holds edges, not sizes, hence position plus width and height.
  EXPECT_EQ(CornersOf(panel), (Corners{542, 340, 542 + 835, 340 + 400}));
  EXPECT_EQ(CornersOf(Control(kBackground)), (Corners{0, 0, 835, 400}));
  // The background's bitmap has the same number as its control id; these are two separate
  // numberings.
  EXPECT_EQ(ImageOf(kBackground), 103);
  // The list runs from the topmost control down. The background fills the whole panel, so it has
  // to come last or it would cover the buttons.
  const auto order = host::ChildrenInZOrder(panel);
  EXPECT_EQ(std::vector<int>(order.begin(), order.begin() + 4),
            (std::vector<int>{kExit, kSupport, kOptions, kPlay}));
  EXPECT_EQ(order.back(), kBackground);

  const std::pair<int, int> places[] = {{kPlay, 25}, {kOptions, 75}, {kSupport, 125}, {kExit, 175}};
  for (const auto& [id, y] : places) {
    SCOPED_TRACE(id);
    EXPECT_EQ(CornersOf(Control(id)), (Corners{560, y, 810, y + 44}));
  }

  // Play, Options, Exit, Support, then the empty slot.
  const int slots[] = {kPlay, kOptions, kExit, kSupport};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    // The lines below dereference the entry, so a missing one must end the test here.
    ASSERT_NE(ButtonTable[i], nullptr);
    EXPECT_EQ(ButtonTable[i]->control, Control(slots[i]));
    EXPECT_EQ(ButtonTable[i]->hitWindow, Control(slots[i]));
    EXPECT_EQ(ButtonTable[i]->state, 0);
    EXPECT_TRUE(ButtonTable[i]->enabled);
    EXPECT_EQ(ButtonTable[i]->disabledImage, nullptr);
  }
  EXPECT_EQ(ButtonTable[4], nullptr);
  EXPECT_EQ(host::SteamInitCalls(), 1);
  // Painted once shown, then marked for another paint without erasing.
  EXPECT_EQ(host::Counters(panel).paints, 1);
  EXPECT_EQ(host::Counters(panel).invalidations, 1);
  EXPECT_TRUE(NothingHappened());
}

// The position is half of the desktop size minus the panel size. For a width of 1366 that is 531 /
// 2 = 265, and for 800 it is -35 / 2 = -17, where rounding down would give -18. A panel wider than
// the desktop therefore starts left of it.
TEST_F(Panel, CentringDividesTowardZero) {
  const struct {
    int width, height, x, y;
  } cases[] = {{1920, 1080, 542, 340}, {1366, 768, 265, 184}, {835, 400, 0, 0},
               {800, 600, -17, 100}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    // Each size gets a fresh host and a new panel, as the position is worked out on creation.
    // Reset also removes the install, so it is registered again.
    host::Reset();
    RegisterInstall();
    host::SetDesktopSize(c.width, c.height);
    Create();
    const platform::Rect r = RectOf(panel);
    EXPECT_EQ(r.left, c.x);
    EXPECT_EQ(r.top, c.y);
    EXPECT_EQ(r.right - r.left, 835);
    EXPECT_EQ(r.bottom - r.top, 400);
  }
}

// What Steam reports, the image row (Play, Options, Support, Exit: normal, hover) and
// the text block that follow.
struct LanguageCase {
  const char* name;
  host::Steam steam;
  const char* language;
  // When false, Steam runs but the interface the language is read through is not there, and the
  // panel keeps English images and block 0.
  bool appsInterface;
  // A button's normal image is at twice its place in the row and its hover image one further:
  // Support, at place 2, has 261 and 265 in kEnglish.
  std::array<int, 8> images;
  int block;
};
constexpr std::array<int, 8> kEnglish{105, 114, 259, 119, 261, 265, 107, 116};
constexpr std::array<int, 8> kChinese{356, 360, 355, 359, 357, 361, 354, 358};
// The rows in which Steam can't be asked still name french, so a panel that used the name anyway
// would show block 1 instead of 0.
const LanguageCase kLanguageCases[] = {
    {"english", host::Steam::Running, "english", true, kEnglish, 0},
    {"French with a capital", host::Steam::Running, "French", true,
     {276, 280, 275, 279, 277, 281, 274, 278}, 1},
    {"spanish", host::Steam::Running, "spanish", true, {316, 320, 315, 319, 317, 321, 314, 318}, 4},
    {"german", host::Steam::Running, "german", true, {284, 288, 283, 287, 285, 289, 282, 286}, 3},
    {"italian", host::Steam::Running, "italian", true, {348, 352, 347, 351, 349, 353, 346, 350}, 2},
    {"polish", host::Steam::Running, "polish", true, {292, 296, 291, 295, 293, 297, 290, 294}, 6},
    {"brazilian", host::Steam::Running, "brazilian", true,
     {300, 304, 299, 303, 301, 305, 298, 302}, 7},
    {"russian", host::Steam::Running, "RUSSIAN", true, {308, 312, 307, 311, 309, 313, 306, 310}, 8},
    {"schinese", host::Steam::Running, "schinese", true, kChinese, 9},
    {"tchinese", host::Steam::Running, "TChinese", true, kChinese, 9},
    {"japanese: English images", host::Steam::Running, "japanese", true, kEnglish, 10},
    {"koreana", host::Steam::Running, "koreana", true, kEnglish, 0},
    {"latam", host::Steam::Running, "latam", true, kEnglish, 0},
    // Images need the whole name; texts take the word anywhere.
    {"frenchcanadian", host::Steam::Running, "frenchcanadian", true, kEnglish, 1},
    {"no Steam library", host::Steam::Missing, "french", true, kEnglish, 0},
    {"Steam not running", host::Steam::NotRunning, "french", true, kEnglish, 0},
    {"no apps interface", host::Steam::Running, "french", false, kEnglish, 0},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LanguageCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const LanguageCase& c, std::ostream* out) { *out << c.name; }

class PanelLanguage : public Panel, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(PanelLanguage, ChoosesTheImageRowAndTheTextBlock) {
  const LanguageCase& c = GetParam();
  host::SetSteam(c.steam, c.language, c.appsInterface);
  Create();
  EXPECT_EQ(LanguageIndex, c.block);
  // Each move below must light the button under the mouse and also restore the one lit before:
  // over Options, Play is back to i[0] and only i[3] is a hover image.
  const auto& i = c.images;
  EXPECT_EQ(Images(), (std::array<int, 4>{i[0], i[2], i[4], i[6]}));
  MoveTo(kOverPlay);
  EXPECT_EQ(Images(), (std::array<int, 4>{i[1], i[2], i[4], i[6]}));
  MoveTo(kOverOptions);
  EXPECT_EQ(Images(), (std::array<int, 4>{i[0], i[3], i[4], i[6]}));
  MoveTo(kOverSupport);
  EXPECT_EQ(Images(), (std::array<int, 4>{i[0], i[2], i[5], i[6]}));
  MoveTo(kOverExit);
  EXPECT_EQ(Images(), (std::array<int, 4>{i[0], i[2], i[4], i[7]}));
}

INSTANTIATE_TEST_SUITE_P(Rows, PanelLanguage, ::testing::ValuesIn(kLanguageCases),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           // Test names may not hold spaces or punctuation, so "no apps interface"
                           // becomes no_apps_interface. Row names must still differ from each
                           // other after this change.
                           std::replace_if(name.begin(), name.end(),
                                           [](char ch) { return !std::isalnum(ch); }, '_');
                           return name;
                         });

TEST_F(Panel, HoverFollowsTheMouseAndLeavesWithIt) {
  Create();
  MoveTo(kOverPlay);
  EXPECT_EQ(ButtonTable[0]->state, 1);
  EXPECT_EQ(ButtonTable[1]->state, 0);
  MoveTo(kOverBackground);
  EXPECT_EQ(Images(), (std::array<int, 4>{105, 259, 261, 107}));
  EXPECT_EQ(ButtonTable[0]->state, 0);
  MoveTo(kOverExit);
  // The panel is 835 wide, so x = 900 lies beyond its right edge. The message is delivered to it
  // all the same, and Exit must go dark because no button lies under the point.
  MoveTo({900, 10});  // outside the panel
  EXPECT_EQ(Images(), (std::array<int, 4>{105, 259, 261, 107}));
}

TEST_F(Panel, OptionsStaysDarkAndOnlyChecksTheInstallWhileNotRegistered) {
  Unregistered();
  Create();
  // Creating the panel may already have asked once, so the count is taken afterwards and the click
  // has to add exactly one.
  const int prompts = host::ElevationPrompts();
  EXPECT_FALSE(ButtonTable[1]->enabled);
  // Comparing the number of image sets also catches the normal image being set again, which the
  // image id alone would not show.
  const int sets = host::Counters(Control(kOptions)).imageSets;
  MoveTo(kOverOptions);
  EXPECT_EQ(ImageOf(kOptions), 259);  // no hover image
  EXPECT_EQ(ButtonTable[1]->state, 0);  // and its state stays
  EXPECT_EQ(host::Counters(Control(kOptions)).imageSets, sets);
  MoveTo(kOverPlay);
  EXPECT_EQ(ImageOf(kPlay), 114);  // the others still light up
  ClickAt(kOverOptions);
  EXPECT_EQ(host::ElevationPrompts(), prompts + 1);  // the click checks afresh
  EXPECT_TRUE(NothingHappened());
}

TEST_F(Panel, OptionsOnARegisteredInstallAsksNothing) {
  Create();
  ClickAt(kOverOptions);
  // The count covers the whole test, so neither creating the panel nor the click has asked.
  EXPECT_EQ(host::ElevationPrompts(), 0);
  EXPECT_TRUE(NothingHappened());
  EXPECT_EQ(host::Drags(), 1);
}

TEST_F(Panel, OpenOptionsDialogFreezesTheButtonsButNotTheDrag) {
  // With no sound device, a press on Play that got through would raise a message and so fail
  // NothingHappened.
  host::SetSoundDevice(false);
  Create();
  // Set by hand in place of opening the dialog; the panel reads this flag when it handles the
  // mouse.
  OptionsDialogOpen = true;
  const int updates = host::Counters(panel).updates;
  MoveTo(kOverPlay);
  EXPECT_EQ(ImageOf(kPlay), 105);
  EXPECT_EQ(ButtonTable[0]->state, 0);
  for (Point p : {kOverExit, kOverPlay, kOverSupport, kOverOptions}) ClickAt(p);
  EXPECT_TRUE(NothingHappened());
  EXPECT_EQ(host::Drags(), 4);
  // A press that is acted on, such as the one on Exit, updates the panel once; these four must
  // not.
  EXPECT_EQ(host::Counters(panel).updates, updates);
}

TEST_F(Panel, ExitDragsFirstThenQuitsFromWherePressed) {
  Create();
  // Starts as true so that the check below fails if the hook never runs.
  bool quitDuringDrag = true;
  // The player drops the panel elsewhere: the action still follows the press.
  host::SetDragHook([&] {
    quitDuringDrag = host::QuitPosted();
    // The press is at 1227, 537 on the screen. With the panel now at 100, 50, that would be client
    // point 1127, 487, outside the panel, so looking up the button again after the drag would miss
    // Exit.
    platform::PlaceWindow(panel, 100, 50, 835, 400);
  });
  const int updates = host::Counters(panel).updates;
  ClickAt(kOverExit);
  EXPECT_FALSE(quitDuringDrag);
  EXPECT_TRUE(host::QuitPosted());
  EXPECT_EQ(host::Counters(panel).updates, updates + 1);
  // The drag starts from the pressed point on the screen.
  const auto& delivered = host::DeliveredMessages();
  const auto drag = std::find_if(delivered.begin(), delivered.end(), [](const auto& m) {
    return m.message == platform::kMessageNcLeftButtonDown;
  });
  ASSERT_NE(drag, delivered.end());
  // The panel is dragged by telling it that its caption was pressed. This message takes screen
  // coordinates, so the client point 685, 197 has to arrive as 1227, 537.
  EXPECT_EQ(drag->wParam, platform::kHitCaption);
  EXPECT_EQ(drag->lParam, platform::PackPoint(542 + kOverExit.x, 340 + kOverExit.y));
}

TEST_F(Panel, PlayWithoutASoundDeviceShowsTheBlocksMessageAndStays) {
  // Text 34 is given in block 0 and in block 3 with different wording, so the message shows which
  // block it was read from.
  host::SetStringResource(10034, L"No sound device (English)");
  host::SetStringResource(13034, L"Kein Audiogerät (Deutsch)");
  host::SetSteam(host::Steam::Running, "german");
  host::SetSoundDevice(false);
  Create();
  // Any value other than 0 would do: it makes the check fail if the hook is never called.
  std::size_t messagesDuringDrag = 99;
  host::SetDragHook([&] { messagesDuringDrag = host::ShownMessages().size(); });
  ClickAt(kOverPlay);
  EXPECT_EQ(messagesDuringDrag, 0u);
  // The lines below index the first message, so an empty list must stop the test here.
  ASSERT_EQ(host::ShownMessages().size(), 1u);
  EXPECT_EQ(host::ShownMessages()[0].text, L"Kein Audiogerät (Deutsch)");
  // The caption is the same English word although the German block is chosen; only the text
  // follows the language.
  EXPECT_EQ(host::ShownMessages()[0].caption, L"Error");
  EXPECT_EQ(host::ShownMessages()[0].owner, panel);
  EXPECT_FALSE(host::QuitPosted());
  EXPECT_TRUE(host::StartedPrograms().empty());
}

TEST_F(Panel, PlayStartsTheGameFromTheInstallFolderAndQuits) {
  Create();
  ClickAt(kOverPlay);
  ASSERT_EQ(host::StartedPrograms().size(), 1u);
  EXPECT_EQ(host::StartedPrograms()[0].file, L"C:\\Games\\Q4\\Quorvex4.exe");
  // The current folder is the install folder itself, without a trailing backslash.
  EXPECT_EQ(host::StartedPrograms()[0].currentFolder, L"C:\\Games\\Q4");
  EXPECT_TRUE(host::QuitPosted());
}

TEST_F(Panel, SupportOpensTheSupportPage) {
  Create();
  ClickAt(kOverSupport);
  ASSERT_EQ(host::StartedPrograms().size(), 1u);
  const auto& started = host::StartedPrograms()[0];
  EXPECT_FALSE(started.extended);
  EXPECT_EQ(started.owner, nullptr);
  EXPECT_EQ(started.verb, L"open");
  EXPECT_EQ(started.file, SupportPageAddress);
  EXPECT_EQ(started.parameters, L"");
  EXPECT_EQ(started.folder, L"");
  EXPECT_EQ(started.show, 5);
  // Unlike Play and Exit, Support leaves the launcher open.
  EXPECT_FALSE(host::QuitPosted());
}

TEST_F(Panel, EmptyPointsOnlyDrag) {
  Create();
  // The two controls get their places from the template, so their centres are looked up at run
  // time instead of being written as constants.
  for (Point p : {kOverBackground, CentreOf(kStatusLine), CentreOf(kDataFiles)}) ClickAt(p);
  EXPECT_EQ(host::Drags(), 3);
  EXPECT_TRUE(NothingHappened());
  EXPECT_EQ(host::ElevationPrompts(), 0);
}

TEST_F(Panel, PaintingPutsEveryButtonBackToNormal) {
  Create();
  MoveTo(kOverSupport);
  // Support must be lit first, or the paint would have nothing to put back.
  ASSERT_EQ(ImageOf(kSupport), 265);
  const int paints = host::Counters(panel).paints;
  // Counts are in ButtonTable order, so Support is index 3 here, while Images() has it at index 2.
  const auto sets = [&] {
    std::array<int, 4> counts{};
    for (std::size_t i = 0; i < counts.size(); ++i)
      counts[i] = host::Counters(ButtonTable[i]->hitWindow).imageSets;
    return counts;
  };
  const auto before = sets();
  EXPECT_EQ(Send(platform::kMessagePaint), 0);
  EXPECT_EQ(ImageOf(kSupport), 261);
  EXPECT_EQ(ButtonTable[3]->state, 0);
  EXPECT_EQ(host::Counters(panel).paints, paints + 1);
  // Only the button that showed another image is given one; a control given an image
  // sizes and repaints itself, so the others are left alone, and so is every button on
  // a paint that changes nothing.
  EXPECT_EQ(sets(), (std::array<int, 4>{before[0], before[1], before[2], before[3] + 1}));
  EXPECT_EQ(Send(platform::kMessagePaint), 0);
  EXPECT_EQ(sets(), (std::array<int, 4>{before[0], before[1], before[2], before[3] + 1}));
  EXPECT_EQ(Images(), (std::array<int, 4>{105, 259, 261, 107}));
}

TEST_F(Panel, ActivationAndFocusRepaintWithoutErasing) {
  Create();
  // A copy of the counters, taken before the message, so that the differences can be checked after
  // it.
  auto before = host::Counters(panel);
  EXPECT_EQ(Send(platform::kMessageActivate, 1), 0);
  EXPECT_EQ(host::Counters(panel).updates, before.updates + 1);
  EXPECT_EQ(host::Counters(panel).invalidations, before.invalidations + 1);

  before = host::Counters(panel);
  // New messages are added at the end of the list, so its size now is the index at which the next
  // one will appear.
  const std::size_t focus = host::DeliveredMessages().size();
  EXPECT_EQ(Send(platform::kMessageSetFocus), 0);
  const auto& delivered = host::DeliveredMessages();
  // Two entries beyond the old size are needed, as both are indexed below.
  ASSERT_GT(delivered.size(), focus + 1);
  EXPECT_EQ(delivered[focus].message, platform::kMessageSetFocus);
  EXPECT_EQ(delivered[focus + 1].message, platform::kMessageActivate);  // sent on by the panel
  EXPECT_EQ(delivered[focus + 1].wParam, 0u);
  EXPECT_EQ(delivered[focus + 1].lParam, 0);
  EXPECT_EQ(host::Counters(panel).invalidations, before.invalidations + 1);
}

TEST_F(Panel, OnlyTheStatusLineGetsItsColours) {
  Create();
  const platform::WindowHandle status = Control(kStatusLine);
  const platform::DeviceContext dc = platform::WindowDeviceContext(status);
  // Sent as a static control would ask its parent for colours: the device context in wParam, the
  // control in lParam, and the brush as the result. A hollow brush paints nothing, so with
  // transparent text the picture behind stays visible.
  EXPECT_EQ(Send(platform::kMessageColourStatic, reinterpret_cast<std::uintptr_t>(dc),
                 reinterpret_cast<std::intptr_t>(status)),
            reinterpret_cast<std::intptr_t>(platform::HollowBrush()));
  const auto colours = host::DeviceContextOf(dc);
  EXPECT_EQ(colours.backgroundColour, platform::SystemColour(platform::kColourButtonFace));
  // Red, green and blue are 200 each, a light grey.
  EXPECT_EQ(colours.textColour, 0xC8C8C8u);
  EXPECT_TRUE(colours.transparent);

  const platform::WindowHandle background = Control(kBackground);
  const platform::DeviceContext other = platform::WindowDeviceContext(background);
  // A result of 0 means no brush is supplied, and the device context must keep the colours it came
  // with.
  EXPECT_EQ(Send(platform::kMessageColourStatic, reinterpret_cast<std::uintptr_t>(other),
                 reinterpret_cast<std::intptr_t>(background)),
            0);
  EXPECT_FALSE(host::DeviceContextOf(other).transparent);
  EXPECT_EQ(host::DeviceContextOf(other).textColour, 0u);
  platform::ReleaseWindowDeviceContext(status, dc);
  platform::ReleaseWindowDeviceContext(background, other);
}

TEST_F(Panel, DestroyingThePanelShutsSteamDownAndQuits) {
  host::SetSteam(host::Steam::Running, "english");
  Create();
  // Checked before the window goes, so that the one shutdown call counted below can only come from
  // destroying it.
  EXPECT_EQ(host::SteamShutdownCalls(), 0);
  platform::DestroyWindowNow(panel);
  EXPECT_EQ(host::SteamShutdownCalls(), 1);
  EXPECT_TRUE(host::QuitPosted());
}

TEST_F(Panel, CloseRequestsAreIgnored) {
  Create();
  Send(platform::kMessageClose);
  // The reaction to a close request may be posted instead of sent, so the queue is emptied before
  // checking that the panel is still there.
  platform::QueuedMessage message;
  while (platform::FetchMessage(message)) platform::TranslateAndDispatch(message);
  const auto windows = host::TopLevelWindows();
  EXPECT_NE(std::find(windows.begin(), windows.end(), panel), windows.end());
  // The close request arrives at last as a command, which the panel leaves without effect.
  EXPECT_EQ(host::DeliveredMessages().back().message, platform::kMessageCommand);
  EXPECT_TRUE(NothingHappened());
}

TEST_F(Panel, SecondInstanceMakesNoPanelAndLeavesSteamAlone) {
  host::SetSteam(host::Steam::Running, "french");
  // Stands for a launcher that is already running.
  host::SetMutexExists(true);
  // Called directly because Create would fail on the missing panel.
  CreateMainPanel();
  EXPECT_TRUE(host::QuitPosted());
  EXPECT_TRUE(host::TopLevelWindows().empty());
  EXPECT_EQ(MainWindow, nullptr);
  EXPECT_EQ(host::SteamInitCalls(), 0);
  ASSERT_EQ(host::ShownMessages().size(), 1u);
  // There is no panel that could own the message.
  EXPECT_EQ(host::ShownMessages()[0].owner, nullptr);
}

TEST_F(Panel, APlayersClickOnExitEndsTheLauncherThroughTheLoop) {
  // The input is queued before LauncherMain because that call returns only once the loop has
  // ended. No panel exists yet, so the points are screen coordinates that count on it opening at
  // 542, 340, its place on the default desktop.
  host::QueueMouseMove(542 + kOverPlay.x, 340 + kOverPlay.y);
  host::QueueLeftButtonDown(542 + kOverExit.x, 340 + kOverExit.y);
  PutDefaultGameIni();
  EXPECT_EQ(LauncherMain(nullptr, "", 1), 0);
  EXPECT_TRUE(host::QuitPosted());
  EXPECT_FALSE(host::LoopIdled());
  EXPECT_EQ(host::Drags(), 1);
  EXPECT_TRUE(host::ShownMessages().empty());
}

}  // namespace
