// The panel at its monitor's DPI: size, centre, buttons, pictures, clicks and the move
// to another scale; and the screen the detection reads with and without the manifest's
// awareness.
#include <array>

#include "app/main_panel.h"
#include "app/panel_art.h"
#include "display/recognition.h"
#include "options/display_settings.h"
#include "platform/ui.h"
#include "platform/windows_ui.h"
#include "tests/unit/fixture.h"

namespace {

constexpr int kPlay = 1004, kOptions = 1007, kSupport = 1029, kExit = 1006;
constexpr int kBackground = 103, kStatusLine = 1144;
struct Button {
  int id, y, normal, hover;  // the English pictures
};
constexpr Button kButtons[] = {{kPlay, 25, 105, 114},
                               {kOptions, 75, 259, 119},
                               {kSupport, 125, 261, 265},
                               {kExit, 175, 107, 116}};

class PanelDpi : public LauncherTest {
 protected:
  void SetUp() override {
    LauncherTest::SetUp();
    RegisterInstall();
    host::SetSteam(host::Steam::Running, "english");
  }
  static void OneMonitorAt(int dpi) {
    host::SetMonitors({{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, dpi}});
  }
  void Create() {
    CreateMainPanel();
    panel = MainWindow;
    ASSERT_NE(panel, nullptr);
  }
  platform::WindowHandle Control(int id) { return platform::DialogItem(panel, id); }
  platform::Rect RectOf(platform::WindowHandle window) {
    platform::Rect r;
    EXPECT_TRUE(platform::WindowRect(window, r));
    return r;
  }
  // The rectangle at 96 DPI scaled, as the launcher scales every pixel figure.
  static std::array<int, 4> Scaled(int x, int y, int width, int height, int dpi) {
    const int left = ScaledForDpi(x, dpi), top = ScaledForDpi(y, dpi);
    return {left, top, left + ScaledForDpi(width, dpi), top + ScaledForDpi(height, dpi)};
  }
  static std::array<int, 4> Corners(const platform::Rect& r) {
    return {r.left, r.top, r.right, r.bottom};
  }
  host::BitmapOrigin Shown(int id) { return host::OriginOf(platform::ShownImage(Control(id))); }
  void Click(int x, int y) {
    platform::SendWindowMessage(panel, platform::kMessageLeftButtonDown, 1,
                                platform::PackPoint(x, y));
  }
  void Move(int x, int y) {
    platform::SendWindowMessage(panel, platform::kMessageMouseMove, 0, platform::PackPoint(x, y));
  }
  // Every button's place and picture at the DPI; lit: the one showing its hover picture.
  void ExpectButtonsAt(int dpi, int lit = 0) {
    for (const Button& b : kButtons) {
      SCOPED_TRACE(b.id);
      EXPECT_EQ(Corners(RectOf(Control(b.id))), Scaled(560, b.y, 250, 44, dpi));
      const host::BitmapOrigin origin = Shown(b.id);
      EXPECT_EQ(origin.id, b.id == lit ? b.hover : b.normal);
      // The 2x pictures above 96 DPI, drawn smaller except at 192, and none given back
      // while shown.
      EXPECT_EQ(origin.png, dpi > 96);
      EXPECT_EQ(origin.scaled, dpi != 96 && dpi != 192);
      EXPECT_FALSE(origin.deleted);
    }
  }
  platform::WindowHandle panel = nullptr;
};

TEST_F(PanelDpi, ScalesByItsMonitorsDpiAndIsCentred) {
  struct Case {
    int dpi, width, height;
  } cases[] = {{96, 835, 400}, {120, 1044, 500}, {144, 1253, 600}, {168, 1461, 700},
               {192, 1670, 800}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dpi);
    host::NewProcess();
    OneMonitorAt(c.dpi);
    Create();
    // Centred on the whole screen, as the desktop window's rectangle gives it.
    EXPECT_EQ(Corners(RectOf(panel)),
              (std::array<int, 4>{(1920 - c.width) / 2, (1080 - c.height) / 2,
                                  (1920 - c.width) / 2 + c.width, (1080 - c.height) / 2 + c.height}));
    EXPECT_EQ(Corners(RectOf(Control(kBackground))), (std::array<int, 4>{0, 0, c.width, c.height}));
    EXPECT_EQ(Corners(RectOf(Control(kStatusLine))), Scaled(74, 335, 668, 26, c.dpi));
    ExpectButtonsAt(c.dpi);
  }
}

TEST_F(PanelDpi, AtNinetySixDpiThePlacesArePixelForPixelThoseOfTheFixedPanel) {
  Create();
  EXPECT_EQ(Corners(RectOf(panel)), (std::array<int, 4>{542, 340, 542 + 835, 340 + 400}));
  EXPECT_EQ(Corners(RectOf(Control(kOptions))), (std::array<int, 4>{560, 75, 810, 119}));
  // Where the template's dialog units put the status line in the dialog font at 96.
  platform::Rect status;
  ASSERT_TRUE(platform::DialogUnitsToPixels(panel, 49, 206, 445, 16, status));
  EXPECT_EQ(Corners(RectOf(Control(kStatusLine))), Corners(status));
}

TEST_F(PanelDpi, TheMouseAndClicksFindTheGrownButtons) {
  OneMonitorAt(144);
  Create();
  // The far corner of each grown button, outside where it stood at 96 DPI.
  const auto support = Scaled(560, 125, 250, 44, 144);
  Move(support[2] - 1, support[3] - 1);
  ExpectButtonsAt(144, kSupport);
  const auto options = Scaled(560, 75, 250, 44, 144);
  Click(options[2] - 1, options[3] - 1);
  EXPECT_TRUE(OptionsDialogOpen);
}

TEST_F(PanelDpi, ADpiChangeTakesTheSuggestedPlaceAndRedrawsEveryPicture) {
  Create();
  const platform::Rect before = RectOf(panel);
  Move(700, 150);  // Support lit
  const platform::BitmapHandle oldHover = platform::ShownImage(Control(kSupport));
  host::ChangeMonitorDpi(0, 144);
  // Windows suggests the same corner at the new size.
  EXPECT_EQ(Corners(RectOf(panel)),
            (std::array<int, 4>{before.left, before.top, before.left + 1253, before.top + 600}));
  EXPECT_EQ(Corners(RectOf(Control(kBackground))), (std::array<int, 4>{0, 0, 1253, 600}));
  EXPECT_EQ(Corners(RectOf(Control(kStatusLine))), Scaled(74, 335, 668, 26, 144));
  ExpectButtonsAt(144, kSupport);
  // The pictures it no longer shows are given back.
  EXPECT_TRUE(host::OriginOf(oldHover).deleted);

  // Back to 96: the 1x bitmaps as they are.
  host::ChangeMonitorDpi(0, 96);
  EXPECT_EQ(RectOf(panel).right - RectOf(panel).left, 835);
  ExpectButtonsAt(96, kSupport);
}

TEST_F(PanelDpi, WithoutTheImagingComponentThe1xPicturesAreDrawnLarger) {
  OneMonitorAt(144);
  host::SetPngDecoding(false);
  Create();
  const host::BitmapOrigin origin = Shown(kPlay);
  EXPECT_EQ(origin.id, 105);
  EXPECT_FALSE(origin.png);
  EXPECT_TRUE(origin.scaled);
  EXPECT_EQ(Corners(RectOf(Control(kPlay))), Scaled(560, 25, 250, 44, 144));
}

TEST_F(PanelDpi, TheSystemsDpiForEveryWindowOfASystemAwareProcess) {
  host::SetDpiAwareness(host::DpiAwareness::System);
  OneMonitorAt(120);
  Create();
  EXPECT_EQ(platform::WindowDpi(panel), 120);
  // A system-aware process hears of no change: Windows stretches its windows instead.
  host::ChangeMonitorDpi(0, 144);
  EXPECT_EQ(RectOf(panel).right - RectOf(panel).left, 1044);
}

// A 1920 x 1080 screen at 150 %, the default of many laptops: the manifest's awareness
// makes the detection read the screen's own pixels; a process that declares none would
// read 1280 x 720 and write that as the game's size.
TEST_F(PanelDpi, TheDetectionReadsTheRealScreenBecauseOfTheManifestsAwareness) {
  EXPECT_EQ(host::ManifestDpiAwareness(), host::DpiAwareness::PerMonitorV2);
  host::WriteFile(L"C:\\Games\\Q4\\Low.ini", "");
  host::SetDisplayDevices({{L"Card", 4, L""}});
  OneMonitorAt(144);
  struct Case {
    host::DpiAwareness awareness;
    int width, height;
  } cases[] = {{host::ManifestDpiAwareness(), 1920, 1080}, {host::DpiAwareness::Unaware, 1280, 720}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.awareness));
    host::SetDpiAwareness(c.awareness);
    DisplaySettings = {};
    DetectHardwareDefaults();
    EXPECT_EQ(DisplaySettings.width, c.width);
    EXPECT_EQ(DisplaySettings.height, c.height);
    EXPECT_EQ(platform::PrimaryScreenWidth(), c.width);
  }
}

}  // namespace
