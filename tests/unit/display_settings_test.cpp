/*
 * Checks the way between the preferences INI and the process-wide DisplaySettings record, in both
 * directions. Read tests put text into the file at CurrentIniPath, set a desktop size where it
 * matters, call a reader and compare the record. Write tests fill the record, call the writer and
 * compare the file's text. Reading also enables or disables controls of the options dialog, which
 * therefore has to exist before the read.
 */
#include "options/display_settings.h"

#include <string>

#include "options/options_dialog.h"
#include "platform/windows_ui.h"
#include "settings/ini_files.h"
#include "tests/unit/fixture.h"

namespace {

class DisplayKeys : public LauncherTest {
 protected:
  void SetUp() override {
    LauncherTest::SetUp();
    host::MakeFolders(L"C:\\P\\");
    CurrentIniPath = L"C:\\P\\prefs.ini";
  }
  std::string File() { return host::ReadFile(CurrentIniPath).value_or("<none>"); }
};

// The part of the record that the tests compare as a whole. The aspect and otherWidth are left
// out, because the full read must not touch them and they are checked on their own.
struct Fields {
  std::int32_t width, height;
  bool fullScreen, borderless;
  std::int32_t antiAliasing;
  std::uint32_t maxAnisotropy;
  bool blurShader, highDynamicRange;
};
Fields Of(const DisplaySettingsRecord& r) {
  // Filled by position, so the order has to follow the members of Fields; two swapped flags would
  // still compile.
  return {r.width,          r.height,        r.fullScreen, r.borderless,
          r.antiAliasing,   r.maxAnisotropy, r.blurShader, r.highDynamicRange};
}
// A field added to Fields has to be added here too, or a difference in it would pass unnoticed.
bool operator==(const Fields& a, const Fields& b) {
  return a.width == b.width && a.height == b.height && a.fullScreen == b.fullScreen &&
         a.borderless == b.borderless && a.antiAliasing == b.antiAliasing &&
         a.maxAnisotropy == b.maxAnisotropy && a.blurShader == b.blurShader &&
         a.highDynamicRange == b.highDynamicRange;
}
// Lets a failed comparison print the values by name instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Fields& f) {
  return out << f.width << "x" << f.height << " full " << f.fullScreen << " borderless "
             << f.borderless << " aa " << f.antiAliasing << " aniso " << f.maxAnisotropy
             << " blur " << f.blurShader << " hdr " << f.highDynamicRange;
}

TEST_F(DisplayKeys, ReadsThePreferences) {
  struct Case {
    const char* name;
    std::string ini;
    int desktopWidth, desktopHeight;
    // Full screen is read first and makes the window borderless; a desktop of another class then
    // turns full screen off but leaves borderless on, even where the file says bBorderless=0.
    // Numbers wrap to 32 bits: 99999999999 - 23 x 4294967296 = 1215752191, and -1 read as unsigned
    // is 4294967295. Text such as "wide" gives 0.
    Fields expected;
  } cases[] = {
      {"no keys at all", "", 1920, 1080, {0, 0, false, false, 0, 0, false, false}},
      {"full screen makes it borderless",
       "[Display]\r\niSize W=1600\r\niSize H=900\r\nbFull Screen=1\r\nbBorderless=0\r\n"
       "sAntiAliasing=TAA\r\niMaxAnisotropy=8\r\n",
       1920, 1080, {1600, 900, true, true, 2, 8, false, false}},
      {"windowed reads bBorderless", "[Display]\r\nbFull Screen=0\r\nbBorderless=1\r\n"
       "sAntiAliasing=FXAA\r\n", 1920, 1080, {0, 0, false, true, 1, 0, false, false}},
      {"anti-aliasing texts are exact", "[Display]\r\nsAntiAliasing=fxaa\r\n", 1920, 1080,
       {0, 0, false, false, 0, 0, false, false}},
      {"an unknown anti-aliasing is off", "[Display]\r\nsAntiAliasing=SMAA\r\n", 1920, 1080,
       {0, 0, false, false, 0, 0, false, false}},
      {"high dynamic range turns blur off",
       "[BlurShader]\r\nbUseBlurShader=1\r\n[BlurShaderHDR]\r\nbDoHighDynamicRange=1\r\n", 1920,
       1080, {0, 0, false, false, 0, 0, false, true}},
      {"blur alone stays", "[BlurShader]\r\nbUseBlurShader=1\r\n", 1920, 1080,
       {0, 0, false, false, 0, 0, true, false}},
      {"full screen on an other desktop becomes windowed, borderless stays as read",
       "[Display]\r\nbFull Screen=1\r\nbBorderless=0\r\n", 1280, 1024,
       {0, 0, false, true, 0, 0, false, false}},
      {"text and huge numbers where numbers belong",
       "[Display]\r\niSize W=wide\r\niSize H=99999999999\r\niMaxAnisotropy=-1\r\n", 1920, 1080,
       {0, 1215752191, false, false, 0, 4294967295u, false, false}},
  };
  for (const Case& c : cases) {
    host::WriteFile(CurrentIniPath, c.ini);
    host::SetDesktopSize(c.desktopWidth, c.desktopHeight);
    // Back to the start values, which include 800x600 and full screen. A missing key is expected
    // to read as 0 or false, so a reader that skipped it would leave a start value and fail.
    DisplaySettings = {};
    // A marker that the read has to leave alone.
    DisplaySettings.otherWidth = 1;
    ReadDisplaySettings();
    EXPECT_EQ(Of(DisplaySettings), c.expected) << c.name;
    EXPECT_EQ(DisplaySettings.otherWidth, 1) << c.name;
    EXPECT_EQ(DisplaySettings.aspect, Aspect16x9) << c.name << ": the aspect is not read";
  }
}

TEST_F(DisplayKeys, ReadingSetsTheDialogsWindowedBoxAndAspectList) {
  struct Case {
    const char* name;
    std::string ini;
    int desktopWidth, desktopHeight;
    // The list is enabled whenever the result is windowed. The box is disabled only when the file
    // asks for full screen and the desktop's class forbids it: 1280x1024 with bFull Screen=0 keeps
    // it enabled.
    bool windowedBox, aspectList;
  } cases[] = {
      {"full screen", "[Display]\r\nbFull Screen=1\r\n", 1920, 1080, true, false},
      {"windowed", "[Display]\r\nbFull Screen=0\r\n", 1920, 1080, true, true},
      {"windowed on 1280x1024", "[Display]\r\nbFull Screen=0\r\n", 1280, 1024, true, true},
      {"full screen on 1280x1024 is forced windowed", "[Display]\r\nbFull Screen=1\r\n", 1280,
       1024, false, true},
  };
  for (const Case& c : cases) {
    // A new dialog for each case, so no control keeps the state that an earlier read gave it.
    OptionsDialog = platform::CreateModelessDialog(nullptr, 951, nullptr, nullptr);
    ASSERT_NE(OptionsDialog, nullptr);
    host::WriteFile(CurrentIniPath, c.ini);
    host::SetDesktopSize(c.desktopWidth, c.desktopHeight);
    ReadDisplaySettings();
    EXPECT_EQ(host::IsEnabled(platform::DialogItem(OptionsDialog, 1015)), c.windowedBox) << c.name;
    EXPECT_EQ(host::IsEnabled(platform::DialogItem(OptionsDialog, 1128)), c.aspectList) << c.name;
    platform::DestroyWindowNow(OptionsDialog);
  }
}

TEST_F(DisplayKeys, ReadsOnlyThePresetKeysFromAPreset) {
  // The size and bFull Screen differ from what the record holds, so taking them from the preset
  // would show.
  host::WriteFile(CurrentIniPath,
                  "[Display]\r\niSize W=1024\r\niSize H=768\r\nbFull Screen=0\r\n"
                  "sAntiAliasing=TAA\r\niMaxAnisotropy=8\r\n[BlurShader]\r\nbUseBlurShader=1\r\n"
                  "[BlurShaderHDR]\r\nbDoHighDynamicRange=0\r\n");
  DisplaySettings.width = 1280;
  DisplaySettings.height = 720;
  DisplaySettings.borderless = true;
  ReadPresetDisplaySettings();
  // Size, full screen and borderless stay as they were; anti-aliasing, anisotropy, blur and high
  // dynamic range come from the file.
  EXPECT_EQ(Of(DisplaySettings), (Fields{1280, 720, true, true, 2, 8, true, false}));
  EXPECT_EQ(DisplaySettings.aspect, Aspect16x9);
}

TEST_F(DisplayKeys, WritesEveryKeyInItsOrder) {
  struct Case {
    const char* name;
    DisplaySettingsRecord record;
    std::string expected;
  };
  // Each field set here differs from its start value, so a value the writer did not take from the
  // record would show in the text.
  DisplaySettingsRecord windowed;
  windowed.width = 1280;
  windowed.height = 720;
  windowed.fullScreen = false;
  windowed.borderless = false;
  windowed.antiAliasing = 1;
  windowed.maxAnisotropy = 16;
  windowed.aspect = AspectOther;
  windowed.blurShader = true;
  windowed.highDynamicRange = false;
  // The two window flags are written independently: borderless stays 1 although full screen is 0.
  // An anti-aliasing of 7 is written as TAA, which a later read turns into 2.
  DisplaySettingsRecord odd;
  odd.antiAliasing = 7;  // anything but 0 and 1 is TAA
  odd.fullScreen = false;
  odd.borderless = true;
  odd.aspect = Aspect16x10;
  const Case cases[] = {
      {"start values", DisplaySettingsRecord{},
       "[Display]\r\niAdapter=0\r\niSize W=800\r\niSize H=600\r\nsAntiAliasing=\r\n"
       "iMaxAnisotropy=1\r\niPresentInterval=1\r\nbFull Screen=1\r\nbBorderless=1\r\n"
       "[BlurShaderHDR]\r\nbDoHighDynamicRange=1\r\n[BlurShader]\r\nbUseBlurShader=0\r\n"
       "[Launcher]\r\nuLastAspectRatio=1\r\n"},
      {"windowed, FXAA, blur", windowed,
       "[Display]\r\niAdapter=0\r\niSize W=1280\r\niSize H=720\r\nsAntiAliasing=FXAA\r\n"
       "iMaxAnisotropy=16\r\niPresentInterval=1\r\nbFull Screen=0\r\nbBorderless=0\r\n"
       "[BlurShaderHDR]\r\nbDoHighDynamicRange=0\r\n[BlurShader]\r\nbUseBlurShader=1\r\n"
       "[Launcher]\r\nuLastAspectRatio=0\r\n"},
      {"borderless window, TAA", odd,
       "[Display]\r\niAdapter=0\r\niSize W=800\r\niSize H=600\r\nsAntiAliasing=TAA\r\n"
       "iMaxAnisotropy=1\r\niPresentInterval=1\r\nbFull Screen=0\r\nbBorderless=1\r\n"
       "[BlurShaderHDR]\r\nbDoHighDynamicRange=1\r\n[BlurShader]\r\nbUseBlurShader=0\r\n"
       "[Launcher]\r\nuLastAspectRatio=2\r\n"},
  };
  for (const Case& c : cases) {
    // Starting from an empty file, the result holds just what the writer added, with sections in
    // the order of their first write.
    host::WriteFile(CurrentIniPath, "");
    DisplaySettings = c.record;
    WriteDisplaySettings();
    // Compares the whole text, so key order and line ends count too. Anti-aliasing 0 leaves its
    // key with an empty value and does not drop the line.
    EXPECT_EQ(File(), c.expected) << c.name;
  }
}

TEST_F(DisplayKeys, OverwritesTheFixedKeysAndTracesOnlyTheIntegerWrites) {
  // Both values differ from the constants the writer puts there, 0 and 1, which do not come from
  // the record.
  host::WriteFile(CurrentIniPath, "[Display]\r\niAdapter=2\r\niPresentInterval=0\r\n");
  WriteDisplaySettings();
  EXPECT_NE(File().find("iAdapter=0\r\n"), std::string::npos);
  EXPECT_NE(File().find("iPresentInterval=1\r\n"), std::string::npos);
  // The debug output names keys written as integers; text and yes/no keys are written without a
  // trace.
  const std::wstring trace = host::DebugOutputText();
  EXPECT_NE(trace.find(L"iMaxAnisotropy"), std::wstring::npos) << std::string(trace.begin(), trace.end());
  EXPECT_EQ(trace.find(L"sAntiAliasing"), std::wstring::npos);
  EXPECT_EQ(trace.find(L"bFull Screen"), std::wstring::npos);
}

}  // namespace
