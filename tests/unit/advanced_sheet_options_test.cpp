// The sheet as the Options dialog uses it: its Advanced button, its presets and its
// closing.
#include "advanced/advanced_sheet.h"

#include "platform/common_controls.h"
#include "platform/controls.h"
#include "platform/host/dialog_input.h"
#include "platform/property_sheet.h"
#include "platform/ui.h"
#include "platform/windows_ui.h"
#include "tests/unit/options_fixture.h"

namespace {

// These are the ids as plain numbers: the first four are buttons clicked on the dialog, the other
// two controls looked up on the sheet.
constexpr int kAdvanced = 1038, kMedium = 1034, kOk = 1022, kCancel = 1023;
constexpr int kShadowQuality = 1062, kMotionBlur = 1102;

class SheetFromOptions : public OptionsTest {
 protected:
  // The install and its preset files are in place before Open() runs, so the dialog and the sheet
  // find them. Low and Ultra give the actor slider its ends, Medium is what the preset button
  // loads.
  void SetUp() override {
    OptionsTest::SetUp();
    RegisterInstall(L"C:\\Games\\Q4\\");
    host::WriteFile(L"C:\\Games\\Q4\\Low.ini", "[LOD]\r\nfLODFadeOutMultActors=1.5\r\n");
    host::WriteFile(L"C:\\Games\\Q4\\Ultra.ini", "[LOD]\r\nfLODFadeOutMultActors=15.5\r\n");
    // Medium: shadow quality 2, motion blur on.
    host::WriteFile(L"C:\\Games\\Q4\\Medium.ini",
                    "[Display]\r\nuiShadowFilter=2\r\n[Imagespace]\r\nbMBEnable=1\r\n");
    Store({});
    Open();
  }
  static void RunLoop() {
    platform::QueuedMessage message;
    while (platform::FetchMessage(message)) platform::TranslateAndDispatch(message);
  }
};

TEST_F(SheetFromOptions, AdvancedOpensTheSheetAtTheDialogsCornerAndAgainClosesIt) {
  Click(kAdvanced);
  ASSERT_TRUE(AdvancedSheetOpen);
  platform::Rect options, sheet;
  ASSERT_TRUE(platform::WindowRect(dialog, options));
  ASSERT_TRUE(platform::WindowRect(AdvancedSheet, sheet));
  EXPECT_EQ(sheet.left, options.right);
  EXPECT_EQ(sheet.top, options.top);
  EXPECT_EQ(platform::ParentWindow(AdvancedSheet), dialog);

  // The third click puts a new handle into AdvancedSheet, so the first one is copied here. The
  // flag falls at the click, while the window goes only once the loop has run.
  platform::WindowHandle first = AdvancedSheet;
  Click(kAdvanced);
  EXPECT_FALSE(AdvancedSheetOpen);
  RunLoop();
  EXPECT_FALSE(host::WindowExists(first));
  Click(kAdvanced);
  EXPECT_TRUE(AdvancedSheetOpen);
  EXPECT_TRUE(platform::SheetLive(AdvancedSheet));
}

TEST_F(SheetFromOptions, APresetPressedWhileTheSheetIsOpenShowsOnIt) {
  Click(kAdvanced);
  ASSERT_TRUE(AdvancedSheetOpen);
  EXPECT_EQ(platform::ListSelectedIndex(FindSheetControl(kShadowQuality)), 0);  // level 1
  EXPECT_FALSE(platform::IsChecked(FindSheetControl(kMotionBlur)));
  Click(kMedium);
  EXPECT_EQ(AdvancedSettings.shadowQuality, 2);
  // Medium's uiShadowFilter=2 sits at index 1 because the list begins with level 1. The index
  // moves without the sheet being opened again.
  EXPECT_EQ(platform::ListSelectedIndex(FindSheetControl(kShadowQuality)), 1);
  EXPECT_TRUE(platform::IsChecked(FindSheetControl(kMotionBlur)));
}

TEST_F(SheetFromOptions, TheDialogsClosingTakesTheSheetAlong) {
  for (int button : {kOk, kCancel}) {
    SCOPED_TRACE(button);
    // Either button ends the dialog, so the second pass needs a fresh one before Cancel can be
    // tried.
    if (!DialogAlive()) Open();
    Click(kAdvanced);
    ASSERT_TRUE(AdvancedSheetOpen);
    platform::WindowHandle sheet = AdvancedSheet;
    Click(button);
    RunLoop();
    EXPECT_FALSE(AdvancedSheetOpen);
    EXPECT_FALSE(host::WindowExists(sheet));
    EXPECT_FALSE(DialogAlive());
  }
}

}  // namespace
