// The Options dialog: opening, its texts, every row of its message and command tables,
// and its end however it comes.
#include <algorithm>

#include "app/main_panel.h"
#include "platform/direct3d.h"
#include "platform/ui.h"
#include "tests/unit/options_fixture.h"

namespace {

constexpr int kOkId = kOptionsOkId, kCancelId = kOptionsCancelId;

using OptionsDialogTest = OptionsTest;

// Store({}) gives the fixture's defaults, full screen at 1920x1080. The counts are compared with
// exactly 1, so an opening that loaded the library or made the Direct3D object twice would fail
// too.
TEST_F(OptionsDialogTest, OpeningLoadsDirect3DAndShowsTheDialogOwningMessageBoxes) {
  Store({});
  Open();
  EXPECT_EQ(MainWindow, dialog);
  EXPECT_TRUE(OptionsDialogLive);
  EXPECT_TRUE(platform::IsWindowShown(dialog));
  EXPECT_EQ(host::Direct3DLibrariesLoaded(), 1);
  EXPECT_EQ(host::Direct3DObjectsLive(), 1);
  // The three globals must be the very handles of the dialog's controls, because later tests use
  // AntiAliasingList and Item(kAntiAliasingListId) interchangeably.
  EXPECT_EQ(ResolutionList, Item(kResolutionListId));
  EXPECT_EQ(AntiAliasingList, Item(kAntiAliasingListId));
  EXPECT_EQ(AnisotropyList, Item(kAnisotropyListId));
  EXPECT_EQ(platform::TextOf(dialog), L"Quorvex 4 Options");
  // Opening does not set the panel's flag: the panel does that.
  EXPECT_FALSE(OptionsDialogOpen);
}

TEST_F(OptionsDialogTest, EveryControlGetsItsStringOfThePlayersLanguage) {
  // Each pair is a control id and the number of its text within a language block.
  const std::pair<int, int> texts[] = {
      {kOkId, 0},    {kCancelId, 1}, {1126, 68}, {1105, 3},  {1108, 4},  {1111, 5},
      {1120, 6},     {1033, 12},     {1034, 13}, {1035, 14}, {1036, 16}, {1037, 17},
      {1123, 7},     {1015, 9},      {1038, 10}, {1153, 67}};
  // Block 3 puts "[3] " before its texts, so a control still reading block 0 shows up. Text 68 of
  // block 3 is string resource 10000 + 3000 + 68 = 13068 and reads "[3] text 68".
  for (int block : {0, 3}) {
    SCOPED_TRACE(block);
    SetUp();
    SetTexts(block);
    LanguageIndex = block;
    Store({});
    Open();
    // The game's name stands outside the translated text: block 3 gives "Quorvex 4 [3] Options".
    EXPECT_EQ(platform::TextOf(dialog), L"Quorvex 4 " + TextOf(block, 22));
    for (const auto& [id, n] : texts) {
      SCOPED_TRACE(id);
      EXPECT_EQ(platform::TextOf(Item(id)), TextOf(block, n));
    }
  }
}

// OK, Cancel and a destroy from outside each end the dialog once and put everything
// back as the panel had it; the sheet is closed with it.
TEST_F(OptionsDialogTest, EveryEndGivesBackThePanelAndDirect3DOnce) {
  enum class End { Ok, Cancel, Destroy };
  for (End end : {End::Ok, End::Cancel, End::Destroy}) {
    SCOPED_TRACE(static_cast<int>(end));
    // A fresh fixture for each end, since the round before has destroyed its dialog and cleared
    // the globals.
    SetUp();
    Store({});
    Open();
    // Open() goes past the panel, so the test sets the panel's flag itself. The sheet's flag is
    // set by hand too. Only then do the checks for false below show that the end cleared them.
    OptionsDialogOpen = true;
    AdvancedSheetOpen = true;
    // Counting starts here, so that destroy messages from the opening or from an earlier round,
    // whose handle might have the same value, stay out of the count.
    const std::size_t before = host::DeliveredMessages().size();
    if (end == End::Ok) Click(kOkId);
    if (end == End::Cancel) Click(kCancelId);
    if (end == End::Destroy) platform::DestroyWindowNow(dialog);
    EXPECT_FALSE(DialogAlive());
    EXPECT_EQ(MainWindow, panel);
    EXPECT_EQ(host::Direct3DLibrariesLoaded(), 0);
    EXPECT_EQ(host::Direct3DObjectsLive(), 0);
    EXPECT_EQ(Direct3DModule, nullptr);
    EXPECT_FALSE(OptionsDialogOpen);
    EXPECT_FALSE(AdvancedSheetOpen);
    EXPECT_FALSE(OptionsDialogLive);
    EXPECT_EQ(OptionsDialog, dialog);  // keeps its last value
    EXPECT_EQ(ResolutionList, nullptr);
    const auto& delivered = host::DeliveredMessages();
    // OK and Cancel destroy the window themselves, and a destroy from outside comes without any
    // command. On each way the dialog must see exactly one destroy message.
    EXPECT_EQ(std::count_if(delivered.begin() + static_cast<long>(before), delivered.end(),
                            [this](const host::DeliveredMessage& m) {
                              return m.window == dialog && m.message == platform::kMessageDestroy;
                            }),
              1);

    // Whatever reaches the old handle now finds nothing to end or to fill.
    MainWindow = panel;
    // The flag acts as a tripwire: if the end ran a second time it would clear the flag again, and
    // with it the state of a dialog opened since.
    OptionsDialogOpen = true;  // as if the panel had moved on
    for (unsigned message : {platform::kMessageDestroy, platform::kMessageCommand}) {
      // The procedure is called directly because the window no longer exists to be sent anything.
      // The packed Cancel matters to the command message; for the destroy message it is just a
      // parameter.
      OptionsDialogProc(dialog, message, platform::PackCommand(kCancelId, 0), 0);
      EXPECT_TRUE(OptionsDialogOpen);
    }
    // Zero is none of the values the anisotropy entries stand for, where off is 1. It serves as a
    // mark that a refresh working on the vanished controls would overwrite.
    DisplaySettings.maxAnisotropy = 0;
    RefreshOptionsControls();
    EXPECT_EQ(DisplaySettings.maxAnisotropy, 0u);
  }
}

TEST_F(OptionsDialogTest, CancelWritesNothingAndTheNextOpeningShowsTheStoredSize) {
  Store({1920, 1080, true});
  const auto stored = host::ReadFile(CurrentIniPath);
  Open();
  Click(kWindowedBoxId);
  Pick(kResolutionListId, L"1280x720");
  // Shows that the picks did reach the record, so the unchanged file below is due to Cancel and
  // not to a click that was lost.
  EXPECT_EQ(Size(), (WxH{1280, 720}));
  Click(kCancelId);
  EXPECT_EQ(host::ReadFile(CurrentIniPath), stored);
  // Store sets the record as well as the file, so the second opening starts from full screen at
  // 1920x1080 again.
  Store({1920, 1080, true});
  Open();
  EXPECT_EQ(Size(), (WxH{1920, 1080}));
  EXPECT_FALSE(Checked(kWindowedBoxId));
}

TEST_F(OptionsDialogTest, WhileBusyEveryMessageIsIgnored) {
  Store({1920, 1080, true});
  Open();
  // Set by hand, in place of a running detection. The clicks below still reach the dialog, as
  // Click asserts, and it is the dialog that must drop them.
  OptionsBusy = true;
  Click(kWindowedBoxId);
  Click(kCancelId);
  platform::SendWindowMessage(dialog, platform::kMessageCommand,
                              platform::PackCommand(kOkId, 0), 0);
  // Had the first click counted, Windowed would be ticked and this would be false. Had Cancel or
  // OK counted, the dialog would be gone.
  EXPECT_TRUE(DisplaySettings.fullScreen);
  EXPECT_TRUE(DialogAlive());
  EXPECT_EQ(MainWindow, dialog);
}

TEST_F(OptionsDialogTest, CommandsOutsideTheDialogsControlsAndAltF4DoNothing) {
  Store({});
  Open();
  // The close request becomes the cancel command (id 2), which the dialog leaves.
  platform::SendWindowMessage(dialog, platform::kMessageClose, 0, 0);
  platform::QueuedMessage message;
  // The cancel command may be waiting in the queue, so it has to be fetched and dispatched before
  // the checks mean anything. The limit of 10 keeps the test from hanging if messages keep coming.
  for (int i = 0; i < 10 && platform::FetchMessage(message); ++i) platform::TranslateAndDispatch(message);
  // Ids 1 and 2 are the standard OK and Cancel that Windows sends for Enter and Escape. The
  // dialog's own buttons have other ids, so these two must not end it.
  for (int id : {1007, 1154, 2, 1})
    platform::SendWindowMessage(dialog, platform::kMessageCommand, platform::PackCommand(id, 0), 0);
  EXPECT_TRUE(DialogAlive());
  EXPECT_EQ(MainWindow, dialog);
}

TEST_F(OptionsDialogTest, ActivationRepaintsAtOnce) {
  Store({});
  Open();
  // No message loop runs between the two counts. The extra paint can therefore come only from
  // within the handling of the activation, not from a paint message left waiting.
  const int paints = host::Counters(dialog).paints;
  platform::SendWindowMessage(dialog, platform::kMessageActivate, 1, 0);
  EXPECT_EQ(host::Counters(dialog).paints, paints + 1);
}

TEST_F(OptionsDialogTest, AdvancedClosesTheSheetWhenItIsOpen) {
  Store({});
  Open();
  // The flag alone decides what the button does: with it set, the click takes the closing way,
  // though no sheet was made here.
  AdvancedSheetOpen = true;
  Click(kAdvancedButtonId);
  EXPECT_FALSE(AdvancedSheetOpen);
}

// Lists count only a changed selection; the list dropping down or closing up does nothing.
TEST_F(OptionsDialogTest, ListsActOnlyOnSelectionChanges) {
  Store({1280, 720, false});
  Open();
  for (int id : {kAspectListId, kResolutionListId, kAntiAliasingListId, kAnisotropyListId}) {
    SCOPED_TRACE(id);
    // Selecting in code sends no notification, so the list now differs from the record. The
    // resolution list, for example, stands on its last entry while the record still has 1280x720.
    // A handler that took one of the codes below for a change would copy that entry into the
    // record.
    platform::ListSelect(Item(id), platform::ListCount(Item(id)) - 1);
    const DisplaySettingsRecord before = DisplaySettings;
    for (unsigned code : {7u, 8u, 9u, 10u})  // drop down, close up, choice ended, cancelled
      platform::SendWindowMessage(dialog, platform::kMessageCommand, platform::PackCommand(id, code),
                                  reinterpret_cast<std::intptr_t>(Item(id)));
    EXPECT_EQ(Size(), (WxH{before.width, before.height}));
    EXPECT_EQ(DisplaySettings.aspect, before.aspect);
    EXPECT_EQ(DisplaySettings.antiAliasing, before.antiAliasing);
    EXPECT_EQ(DisplaySettings.maxAnisotropy, before.maxAnisotropy);
  }
}

TEST_F(OptionsDialogTest, AspectListSetsTheHeightFromTheWidth) {
  struct Case {
    StoredDisplay stored;
    int index;  // -1: nothing selected
    AspectClass aspect;
    WxH size;  // after the refresh's correction
  };
  // The width stays and the height follows: 1280 * 10 / 16 = 800, and 1440 * 9 / 16 = 810. If the
  // result is not in the list, the refresh replaces it, as 3840x2400 becomes 800x500. With index
  // -1 the aspect and size stay as the stored size gave them.
  const Case cases[] = {
      {{1280, 720, false}, 1, Aspect16x10, {1280, 800}},
      {{3840, 2160, false}, 1, Aspect16x10, {800, 500}},  // 3840x2400 is no entry
      {{1280, 800, false}, 0, Aspect16x9, {1280, 720}},
      {{1440, 900, false}, 0, Aspect16x9, {1440, 810}},
      {{1920, 1080, false}, -1, Aspect16x9, {1920, 1080}},
      {{1920, 1200, false}, -1, Aspect16x10, {1920, 1200}},
  };
  host::SetDesktopSize(3840, 2160);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.stored.width << "x" << c.stored.height << " index " << c.index);
    Store(c.stored);
    Open();
    if (c.index >= 0) {
      ASSERT_TRUE(host::PickListEntry(Item(kAspectListId), c.index));
    } else {
      // Nothing selected cannot be picked like an entry, so the selection is cleared and the
      // notification sent by hand.
      platform::ListSelect(Item(kAspectListId), -1);
      platform::SendWindowMessage(dialog, platform::kMessageCommand,
                                  platform::PackCommand(kAspectListId, platform::kNotifyListSelectionChanged), 0);
    }
    EXPECT_EQ(DisplaySettings.aspect, c.aspect);
    EXPECT_EQ(Size(), c.size);
    // The list must show the same size as the record, also where the refresh corrected it.
    EXPECT_EQ(SelectedText(kResolutionListId),
              std::to_wstring(c.size.first) + L"x" + std::to_wstring(c.size.second));
    EXPECT_EQ(Selected(kAspectListId), c.aspect == Aspect16x10 ? 1 : 0);
    // Ends this round's dialog, because the loop opens the next one without a new SetUp.
    Click(kCancelId);
  }
}

TEST_F(OptionsDialogTest, TheSizeIsReadFromTheChosenEntryLetterboxMarkerAndAll) {
  Store({1920, 1080, false});
  Open();
  const platform::WindowHandle list = Item(kResolutionListId);
  struct Case {
    const wchar_t* entry;
    WxH size;
  };
  const Case cases[] = {
      {L"1920x1080 [Letterbox]", {1920, 1080}},
      {L"1680x945 [Letterbox]", {1680, 945}},
      {L"1280x720", {1280, 720}},
  };
  for (const Case& c : cases) {
    // A windowed list has no letterbox entries, so they are added here. Pick searches by text, so
    // their place in the list does not matter. 1680x945 is not among the sizes offered for this
    // desktop, so it can come only from reading the entry's text.
    platform::ListAdd(list, c.entry);
    Pick(kResolutionListId, c.entry);
    EXPECT_EQ(Size(), c.size) << std::string(c.entry, c.entry + std::wcslen(c.entry));
  }
}

TEST_F(OptionsDialogTest, AntiAliasingAndAnisotropyFollowTheChosenEntry) {
  Store({1920, 1080, false, false, "", 1});
  Open();
  struct Case {
    int list;
    const wchar_t* entry;
    std::int32_t antiAliasing;
    std::uint32_t maxAnisotropy;
  };
  // The cases build on each other: each pick changes one setting and must leave the other as the
  // case before left it. After "2x", for instance, turning anti-aliasing off still expects 2 for
  // the anisotropy.
  const Case cases[] = {
      {kAntiAliasingListId, L"TAA (best quality)", 2, 1},
      {kAntiAliasingListId, L"FXAA (low)", 1, 1},
      {kAnisotropyListId, L"16x", 1, 16},
      {kAnisotropyListId, L"2x", 1, 2},
      {kAntiAliasingListId, L"Off (best performance)", 0, 2},
      {kAnisotropyListId, L"Off (best performance)", 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.entry, c.entry + std::wcslen(c.entry)));
    Pick(c.list, c.entry);
    EXPECT_EQ(DisplaySettings.antiAliasing, c.antiAliasing);
    EXPECT_EQ(DisplaySettings.maxAnisotropy, c.maxAnisotropy);
  }
  // Nothing selected in the anti-aliasing list reads as off.
  DisplaySettings.antiAliasing = 2;
  // The record was set to 2 just above, so the 0 expected below has to come from the handler.
  platform::ListSelect(AntiAliasingList, -1);
  platform::SendWindowMessage(dialog, platform::kMessageCommand,
                              platform::PackCommand(kAntiAliasingListId, platform::kNotifyListSelectionChanged), 0);
  EXPECT_EQ(DisplaySettings.antiAliasing, 0);
}

TEST_F(OptionsDialogTest, FirstWindowedTickTakesTheOtherSizeThenTheFirstWindowedEntry) {
  Store({1920, 1080, true});
  Open();
  // The tick swaps the current size with the other one. 1920x1080 becomes the other size and
  // 800x600 comes in, which the refresh then corrects to the first entry, 800x450.
  Click(kWindowedBoxId);
  EXPECT_FALSE(DisplaySettings.fullScreen);
  EXPECT_TRUE(Checked(kWindowedBoxId));
  EXPECT_EQ(Entries(kResolutionListId), (EntryList{L"800x450", L"1280x720", L"1440x810", L"1920x1080"}));
  EXPECT_EQ(Size(), (WxH{800, 450}));  // 800x600 is no windowed entry
  EXPECT_EQ((WxH{DisplaySettings.otherWidth, DisplaySettings.otherHeight}), (WxH{1920, 1080}));
  EXPECT_TRUE(Enabled(kAspectListId));
  EXPECT_TRUE(Enabled(kBorderlessBoxId));

  // The second click swaps back, and what goes out is the corrected 800x450, not the 800x600 of
  // the start.
  Click(kWindowedBoxId);
  EXPECT_TRUE(DisplaySettings.fullScreen);
  EXPECT_FALSE(Checked(kWindowedBoxId));
  EXPECT_EQ(Size(), (WxH{1920, 1080}));
  EXPECT_EQ((WxH{DisplaySettings.otherWidth, DisplaySettings.otherHeight}), (WxH{800, 450}));
  EXPECT_EQ(DisplaySettings.aspect, Aspect16x9);  // the desktop's
  // In full screen the aspect is taken from the desktop, so there is nothing to choose.
  EXPECT_FALSE(Enabled(kAspectListId));
  EXPECT_FALSE(Enabled(kBorderlessBoxId));
}

TEST_F(OptionsDialogTest, BorderlessFollowsTheWindowModeWithoutLosingItsValue) {
  // A stored full-screen setting reads as borderless: ticking Windowed shows it.
  Store({1920, 1080, true, false});
  Open();
  // Store has set the record's borderless to true because of full screen, yet the box shows
  // unticked. The box shows the value only in window mode, so its tick cannot be read as the
  // setting.
  EXPECT_FALSE(Checked(kBorderlessBoxId));
  EXPECT_FALSE(Enabled(kBorderlessBoxId));
  Click(kWindowedBoxId);
  EXPECT_TRUE(Enabled(kBorderlessBoxId));
  EXPECT_TRUE(Checked(kBorderlessBoxId));
  EXPECT_TRUE(DisplaySettings.borderless);

  // Windowed and borderless, then full screen and back.
  Click(kCancelId);
  Store({1280, 720, false, true});
  Open();
  EXPECT_TRUE(Checked(kBorderlessBoxId));
  EXPECT_TRUE(Enabled(kBorderlessBoxId));
  Click(kWindowedBoxId);
  EXPECT_FALSE(Checked(kBorderlessBoxId));
  EXPECT_FALSE(Enabled(kBorderlessBoxId));
  // The value survives full screen behind the unticked box. Were it cleared here, the way back to
  // a window would lose it.
  EXPECT_TRUE(DisplaySettings.borderless);
  Click(kWindowedBoxId);
  EXPECT_TRUE(Checked(kBorderlessBoxId));
  EXPECT_TRUE(Enabled(kBorderlessBoxId));

  // The box itself turns the value over, on every click.
  Click(kBorderlessBoxId);
  EXPECT_FALSE(DisplaySettings.borderless);
  EXPECT_FALSE(Checked(kBorderlessBoxId));
  Click(kBorderlessBoxId);
  EXPECT_TRUE(DisplaySettings.borderless);
  // A disabled box takes no click.
  Click(kWindowedBoxId);
  // The click on Windowed has just gone to full screen and disabled this box, so the click is
  // refused and the value stays true.
  EXPECT_FALSE(host::ClickControl(Item(kBorderlessBoxId)));
  EXPECT_TRUE(DisplaySettings.borderless);
}

TEST_F(OptionsDialogTest, OnA1280x1024DesktopFullScreenLeavesAnEmptyList) {
  host::SetDesktopSize(1280, 1024);
  // The only mode is 1280x1024, a ratio of 1.25, which is neither 16:9 nor 16:10. No full-screen
  // entry can come from it.
  host::Adapter().modes = {platform::AdapterMode{1280, 1024, 60, platform::kFormatX8R8G8B8}};
  Store({1280, 720, false});
  Open();
  EXPECT_TRUE(Enabled(kWindowedBoxId));
  Click(kWindowedBoxId);
  EXPECT_TRUE(DisplaySettings.fullScreen);
  EXPECT_EQ(DisplaySettings.aspect, AspectOther);
  EXPECT_TRUE(Entries(kResolutionListId).empty());
  // An empty list has no entry to correct to, so the swapped-in size stays as it is.
  EXPECT_EQ(Size(), (WxH{800, 600}));  // swapped in from the other size
}

// The panel's Options button opens the dialog and stays inert until it ends.
TEST_F(OptionsDialogTest, ThePanelsOptionsClickOpensTheDialogAndFreezesThePanel) {
  // The fixture's panel is a bare dialog without a procedure. This test needs one that answers
  // clicks, so CreateMainPanel makes it.
  platform::DestroyWindowNow(panel);
  RegisterInstall();
  host::WriteFile(L"C:\\Games\\Q4\\Quorvex4.exe", "MZ");
  Store({1920, 1080, true});
  CreateMainPanel();
  panel = MainWindow;
  ASSERT_NE(panel, nullptr);
  const auto click = [this](int x, int y) {
    platform::SendWindowMessage(panel, platform::kMessageLeftButtonDown, 1, platform::PackPoint(x, y));
  };
  click(685, 97);  // Options
  ASSERT_TRUE(OptionsDialogOpen);
  // Open() is not used here, so the handle is stored by hand; Item, Click and DialogAlive depend
  // on it.
  dialog = OptionsDialog;
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(MainWindow, dialog);
  EXPECT_TRUE(platform::IsWindowShown(dialog));
  // Counted with the dialog open: a second Options click that got through would add another
  // window.
  const std::size_t windows = host::TopLevelWindows().size();
  click(685, 97);  // Options again: nothing
  click(685, 197);  // Exit: nothing
  EXPECT_EQ(host::TopLevelWindows().size(), windows);
  EXPECT_FALSE(host::QuitPosted());

  Click(kCancelId);
  EXPECT_FALSE(OptionsDialogOpen);
  EXPECT_EQ(MainWindow, panel);
  // The same point that did nothing while the dialog was open now quits, so the panel is taking
  // clicks again.
  click(685, 197);
  EXPECT_TRUE(host::QuitPosted());
}

// Without its dialog the panel keeps working: nothing stays loaded, the panel owns the
// message boxes and takes the next click.
TEST_F(OptionsDialogTest, ADialogThatCannotBeMadeLeavesThePanelWorking) {
  platform::DestroyWindowNow(panel);
  RegisterInstall();
  Store({1920, 1080, true});
  CreateMainPanel();
  panel = MainWindow;
  ASSERT_NE(panel, nullptr);
  // Set only after the panel exists. The number names the dialog resource whose creation fails,
  // and 0 lifts the failure further down.
  host::SetDialogCreationFails(109);
  const auto click = [this](int x, int y) {
    platform::SendWindowMessage(panel, platform::kMessageLeftButtonDown, 1, platform::PackPoint(x, y));
  };
  click(685, 97);  // Options
  EXPECT_FALSE(OptionsDialogOpen);
  EXPECT_EQ(MainWindow, panel);
  // Direct3D must not stay behind when there is no dialog whose end would release it.
  EXPECT_EQ(host::Direct3DLibrariesLoaded(), 0);
  EXPECT_EQ(host::Direct3DObjectsLive(), 0);
  host::SetDialogCreationFails(0);
  // This click works only if the failed try left the flag clear, because the panel ignores clicks
  // while the flag is set.
  click(685, 97);
  EXPECT_TRUE(OptionsDialogOpen) << "a second try opens it";
  dialog = OptionsDialog;
  Click(kCancelId);
  click(685, 197);  // Exit
  EXPECT_TRUE(host::QuitPosted());
}

}  // namespace
