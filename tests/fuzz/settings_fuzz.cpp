// The display and advanced records read from arbitrary INI text, written and read back.
// Checks, with the records compared field by field (the fade floats by the text they
// write, which holds six significant digits):
// - a write then a read gives the records read before (but for the two advanced levels
//   that are written as others): the display write keeps what the advanced read finds,
//   and the advanced write what the display read finds;
// - a second write leaves the file's bytes as they are;
// - a preset read changes only its own fields, and those survive a write and a read
//   back of the current INI.
#include <string>

#include "advanced/advanced_settings.h"
#include "display/direct3d.h"
#include "options/display_settings.h"
#include "platform/ini.h"
#include "platform/host/control.h"
#include "settings/ini_files.h"
#include "settings/typed_ini.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

const std::wstring kCurrent = L"C:\\Fuzz\\Prefs.ini";
const std::wstring kPreset = L"C:\\Fuzz\\Preset.ini";

bool Same(const DisplaySettingsRecord& a, const DisplaySettingsRecord& b) {
  return a.width == b.width && a.height == b.height && a.otherWidth == b.otherWidth &&
         a.otherHeight == b.otherHeight && a.fullScreen == b.fullScreen &&
         a.borderless == b.borderless && a.antiAliasing == b.antiAliasing &&
         a.maxAnisotropy == b.maxAnisotropy && a.aspect == b.aspect &&
         a.blurShader == b.blurShader && a.highDynamicRange == b.highDynamicRange;
}

bool Same(const AdvancedSettingsRecord& a, const AdvancedSettingsRecord& b) {
  auto text = [](float value) { return FormatIniFloat(value); };
  return a.textureQuality == b.textureQuality &&
         a.screenSpaceReflections == b.screenSpaceReflections &&
         a.ambientOcclusion == b.ambientOcclusion && a.wetness == b.wetness &&
         a.rainOcclusion == b.rainOcclusion && a.motionBlur == b.motionBlur &&
         a.lensFlare == b.lensFlare && a.lightingQuality == b.lightingQuality &&
         a.godraysQuality == b.godraysQuality && a.weaponDebris == b.weaponDebris &&
         a.depthOfField == b.depthOfField && a.grassFade == b.grassFade &&
         text(a.actorFade) == text(b.actorFade) && text(a.itemFade) == text(b.itemFade) &&
         text(a.objectFade) == text(b.objectFade) && a.shadowQuality == b.shadowQuality &&
         a.shadowDistance == b.shadowDistance && a.decalQuantity == b.decalQuantity &&
         a.distantObjectDetail == b.distantObjectDetail &&
         a.objectDetailFade == b.objectDetailFade;
}

void Dump(const char* what, const AdvancedSettingsRecord& a) {
  std::fprintf(stderr,
               "%s: texture %d ssr %d ao %d wet %d rain %d blur %d flare %d lighting %d "
               "godrays %d debris %d dof %d grass %u actor %s item %s object %s shadow %d "
               "distance %d decals %d distant %d fade %d\n",
               what, a.textureQuality, a.screenSpaceReflections, a.ambientOcclusion, a.wetness,
               a.rainOcclusion, a.motionBlur, a.lensFlare, a.lightingQuality, a.godraysQuality,
               a.weaponDebris, a.depthOfField, a.grassFade,
               fuzz::Printable(FormatIniFloat(a.actorFade)).c_str(),
               fuzz::Printable(FormatIniFloat(a.itemFade)).c_str(),
               fuzz::Printable(FormatIniFloat(a.objectFade)).c_str(), a.shadowQuality,
               a.shadowDistance, a.decalQuantity, a.distantObjectDetail, a.objectDetailFade);
}

void Dump(const char* what, const DisplaySettingsRecord& d) {
  std::fprintf(stderr,
               "%s: %dx%d other %dx%d full %d borderless %d aa %d aniso %u aspect %d blur %d "
               "hdr %d\n",
               what, d.width, d.height, d.otherWidth, d.otherHeight, d.fullScreen, d.borderless,
               d.antiAliasing, d.maxAnisotropy, d.aspect, d.blurShader, d.highDynamicRange);
}

template <typename Record>
void CheckSame(const char* what, const Record& before, const Record& after) {
  if (Same(before, after)) return;
  Dump("before", before);
  Dump("after", after);
  fuzz::Broken(what, __FILE__, __LINE__);
}

// The two levels that the write stores as another: depth of field off is written as
// standard, a shadow distance of 1 as 2.
AdvancedSettingsRecord AsWritten(AdvancedSettingsRecord record) {
  if (record.depthOfField == 0) record.depthOfField = 1;
  if (record.shadowDistance == 1) record.shadowDistance = 2;
  return record;
}

void ReadBoth() {
  ReadDisplaySettings();
  ReadAdvancedSettings();
}

std::string Bytes() { return host::ReadFile(kCurrent).value_or(std::string("\x01missing")); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  host::Reset();
  host::MakeFolders(L"C:\\Fuzz");
  host::SetDirect3D(host::Direct3DRuntime::Works);
  OpenDirect3D();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  host::ClearDebugOutput();
  const std::string current = input.ConsumeRandomLengthString(2048);
  host::WriteFile(kCurrent, current);
  host::WriteFile(kPreset, input.ConsumeRandomLengthString(1024));
  const int desktops[][2] = {{1920, 1080}, {1680, 1050}, {1024, 768}, {800, 600}};
  const auto& desktop = desktops[input.ConsumeIntegralInRange(0, 3)];
  host::SetDesktopSize(desktop[0], desktop[1]);
  const std::uint32_t vendors[] = {0, 0x1002, 0x1022, 0x10DE, 0x8086};
  host::Adapter().vendorId = vendors[input.ConsumeIntegralInRange(0, 4)];

  // The fields a read leaves, or keeps when the file says nothing of them, start as a
  // run of the launcher can leave them.
  const QualityLevel levels[] = {0, 1, 2, 3, 5};
  auto level = [&] { return levels[input.ConsumeIntegralInRange(0, 4)]; };
  AdvancedSettings = {};
  AdvancedSettings.weaponDebris = level();
  AdvancedSettings.shadowDistance = level();
  AdvancedSettings.distantObjectDetail = level();
  DisplaySettings = {};
  DisplaySettings.aspect = static_cast<AspectClass>(input.ConsumeIntegralInRange(0, 2));
  DisplaySettings.otherWidth = input.ConsumeIntegral<std::int32_t>();
  DisplaySettings.otherHeight = input.ConsumeIntegral<std::int32_t>();

  CurrentIniPath = kCurrent;
  ReadBoth();
  const DisplaySettingsRecord display = DisplaySettings;
  const AdvancedSettingsRecord advanced = AdvancedSettings;

  WriteDisplaySettings();
  // An 8-bit file whose first line begins like a byte-order mark once its blanks are
  // gone reads as another encoding after a rewrite (the INI engine's own target says more).
  if (fuzz::EncodingOf(Bytes()) != fuzz::EncodingOf(current)) return 0;
  ReadBoth();
  CheckSame("a display write and a read give the display record", display, DisplaySettings);
  CheckSame("a display write keeps the advanced record", advanced, AdvancedSettings);
  std::string written = Bytes();
  WriteDisplaySettings();
  FUZZ_CHECK(Bytes() == written);

  WriteAdvancedSettings();
  ReadBoth();
  CheckSame("an advanced write and a read give the advanced record", AsWritten(advanced),
            AdvancedSettings);
  CheckSame("an advanced write keeps the display record", display, DisplaySettings);
  written = Bytes();
  WriteAdvancedSettings();
  FUZZ_CHECK(Bytes() == written);

  CurrentIniPath = kPreset;
  ReadPresetDisplaySettings();
  DisplaySettingsRecord preset = display;
  preset.blurShader = DisplaySettings.blurShader;
  preset.highDynamicRange = DisplaySettings.highDynamicRange;
  preset.antiAliasing = DisplaySettings.antiAliasing;
  preset.maxAnisotropy = DisplaySettings.maxAnisotropy;
  CheckSame("a preset read changes only its fields", preset, DisplaySettings);
  CurrentIniPath = kCurrent;
  WriteDisplaySettings();
  ReadDisplaySettings();
  CheckSame("the preset's fields survive a write and a read", preset, DisplaySettings);
  return 0;
}
