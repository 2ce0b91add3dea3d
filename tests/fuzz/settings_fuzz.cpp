// The display and advanced records read from arbitrary preferences and preset INI text,
// then one of four ways they reach the preferences INI, as the input chooses: the
// display write, the advanced write, a preset's four display fields, or a whole preset
// applied. Checks, with the records compared field by field (the fade floats by the text
// they write, which holds six significant digits):
// - a write then a read gives the records read before (but for the two advanced levels
//   that are written as others): the display write keeps what the advanced read finds,
//   and the advanced write what the display read finds;
// - every key of the file outside the two records keeps its value, and no key of the
//   records goes into another section than this target's own list (the golden files'
//   sections) gives it;
// - a second write leaves the file's bytes as they are;
// - a preset read changes only its own fields, and those survive a write and a read
//   back of the preferences INI;
// - a preset applied leaves its file byte for byte, and the preferences then read as
//   the preset's records read, the player's size and window mode kept; a tier without a
//   preset, or a preset without its file, changes nothing.
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "advanced/advanced_settings.h"
#include "display/direct3d.h"
#include "display/presets.h"
#include "options/display_settings.h"
#include "platform/host/control.h"
#include "platform/ini.h"
#include "settings/ini_files.h"
#include "settings/typed_ini.h"
#include "tests/fuzz/fuzz_launcher.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

const std::wstring kPreset = fuzz::kInstall + L"Medium.ini";

bool Same(const DisplaySettingsRecord& a, const DisplaySettingsRecord& b) {
  return a.width == b.width && a.height == b.height && a.otherWidth == b.otherWidth &&
         a.otherHeight == b.otherHeight && a.fullScreen == b.fullScreen &&
         a.borderless == b.borderless && a.antiAliasing == b.antiAliasing &&
         a.maxAnisotropy == b.maxAnisotropy && a.aspect == b.aspect &&
         a.blurShader == b.blurShader && a.highDynamicRange == b.highDynamicRange;
}

// Every field of the record by name, the fade floats by the text they write.
std::string Text(const AdvancedSettingsRecord& record) {
  std::string text;
  ForEachAdvancedField(record, [&text](const char* name, const auto& value) {
    text += name;
    text += ' ';
    if constexpr (std::is_same_v<std::decay_t<decltype(value)>, float>)
      text += fuzz::Printable(FormatIniFloat(value));
    else
      text += std::to_string(+value);
    text += ' ';
  });
  return text;
}

bool Same(const AdvancedSettingsRecord& a, const AdvancedSettingsRecord& b) {
  return Text(a) == Text(b);
}

void Dump(const char* what, const AdvancedSettingsRecord& a) {
  std::fprintf(stderr, "%s: %s\n", what, Text(a).c_str());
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

// Every key the two records write, by the names a call means: a list of this target's
// own (the advanced keys as the hand-written golden files hold them), so that a key the
// launcher's tables put under another section is a change outside the records.
struct SectionKeys {
  const wchar_t* section;
  std::vector<const wchar_t*> keys;
};
const SectionKeys kRecordKeys[] = {
    {L"Display", {L"iAdapter", L"iSize W", L"iSize H", L"sAntiAliasing", L"iMaxAnisotropy",
                  L"iPresentInterval", L"bFull Screen", L"bBorderless"}},
    {L"BlurShaderHDR", {L"bDoHighDynamicRange"}},
    {L"BlurShader", {L"bUseBlurShader"}},
    {L"Launcher", {L"uLastAspectRatio"}},
    {L"Display", {L"iTexMipMapSkip", L"bEnableWetnessMaterials", L"bEnableRainOcclusion",
                  L"bSAOEnable", L"iShadowMapResolution", L"uiShadowFilter",
                  L"uiOrthoShadowFilter", L"fBlendSplitDirShadow", L"iMaxFocusShadows",
                  L"iMaxFocusShadowsDialogue", L"fShadowDistance", L"fDirShadowDistance",
                  L"iDirShadowSplits", L"iMaxDecalsPerFrame", L"iMaxSkinDecalsPerFrame",
                  L"bVolumetricLightingEnable", L"iVolumetricLightingQuality",
                  L"bForceIgnoreSmoothness", L"fMeshLODLevel1FadeDist", L"fMeshLODLevel2FadeDist"}},
    {L"LightingShader", {L"bScreenSpaceReflections", L"bScreenSpaceSubsurfaceScattering"}},
    {L"Imagespace", {L"bMBEnable", L"bLensFlare", L"bDoDepthOfField", L"bScreenSpaceBokeh"}},
    {L"LOD", {L"fLODFadeOutMultActors", L"fLODFadeOutMultItems", L"fLODFadeOutMultObjects"}},
    {L"Grass", {L"fGrassStartFadeDistance"}},
    {L"NVHBAO", {L"bEnable"}},
    {L"Decals", {L"bDecals", L"bSkinnedDecals", L"uMaxDecals", L"uMaxSkinDecals",
                 L"uMaxSkinDecalsPerActor"}},
    {L"TerrainManager", {L"fTreeLoadDistance", L"fBlockMaximumDistance", L"fBlockLevel2Distance",
                         L"fBlockLevel1Distance", L"fBlockLevel0Distance", L"fSplitDistanceMult"}},
    {L"NVFlex", {L"bNVFlexEnable", L"iQuality"}},
};

std::set<std::pair<std::wstring, std::wstring>> RecordKeys() {
  std::set<std::pair<std::wstring, std::wstring>> keys;
  for (const SectionKeys& section : kRecordKeys)
    for (const wchar_t* key : section.keys)
      keys.insert({fuzz::Meant(section.section), fuzz::Meant(key)});
  return keys;
}

// A write puts each of the records' keys only into the section this target's own list
// gives it: under any other section of the list or of the file, every key of the list
// reads as before (a key the launcher's tables put elsewhere shows here).
void CheckNoKeyElsewhere(const std::wstring& path, const std::string& before) {
  static const std::wstring kBefore = L"C:\\Fuzz\\before.ini";
  std::vector<std::wstring> sections = fuzz::GuessIniNames(fuzz::Bytes(path), 6).sections;
  for (const SectionKeys& row : kRecordKeys) sections.emplace_back(row.section);
  auto readAll = [&](const std::wstring& file) {
    std::vector<std::wstring> values;
    for (const std::wstring& section : sections)
      for (const SectionKeys& row : kRecordKeys)
        if (fuzz::Meant(section) != fuzz::Meant(row.section))
          for (const wchar_t* key : row.keys) values.push_back(fuzz::IniRead(file, section, key));
    return values;
  };
  host::WriteFile(kBefore, before);
  const std::vector<std::wstring> was = readAll(kBefore), now = readAll(path);
  host::RemovePath(kBefore);
  FUZZ_CHECK(was == now);
}

// The keys of the file outside the records, and what they read.
std::vector<fuzz::Probe> Outside(const std::wstring& path, const fuzz::IniNames& names) {
  static const auto recordKeys = RecordKeys();
  return fuzz::ReadEvery(path, names, [](const std::wstring& section, const std::wstring& key) {
    return recordKeys.count({fuzz::Meant(section), fuzz::Meant(key)}) != 0;
  });
}

using fuzz::Bytes;

enum class Way { Display, Advanced, PresetFields, Preset };

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::FreshInput fresh;
  FuzzedDataProvider input(data, size);
  fuzz::RegisterInstall();
  host::SetDirect3D(host::Direct3DRuntime::Works);
  OpenDirect3D();
  const std::wstring prefs = PrefsIniPath();
  const std::string current = input.ConsumeRandomLengthString(1024);
  host::WriteFile(prefs, current);
  const std::string preset = input.ConsumeRandomLengthString(512);
  host::WriteFile(kPreset, preset);
  const int desktops[][2] = {{1920, 1080}, {1680, 1050}, {1024, 768}, {800, 600}};
  const auto& desktop = desktops[input.ConsumeIntegralInRange(0, 3)];
  host::SetDesktopSize(desktop[0], desktop[1]);
  const std::uint32_t vendors[] = {0, 0x1002, 0x1022, 0x10DE, 0x8086};
  host::Adapter().vendorId = vendors[input.ConsumeIntegralInRange(0, 4)];

  // The fields a read leaves, or keeps when the file says nothing of them, start as a
  // run of the launcher can leave them.
  const QualityLevel levels[] = {0, 1, 2, 3, 5};
  auto level = [&] { return levels[input.ConsumeIntegralInRange(0, 4)]; };
  AdvancedSettings.weaponDebris = level();
  AdvancedSettings.shadowDistance = level();
  AdvancedSettings.distantObjectDetail = level();
  DisplaySettings.aspect = static_cast<AspectClass>(input.ConsumeIntegralInRange(0, 2));
  DisplaySettings.otherWidth = input.ConsumeIntegral<std::int32_t>();
  DisplaySettings.otherHeight = input.ConsumeIntegral<std::int32_t>();
  const auto way = static_cast<Way>(input.ConsumeIntegralInRange(0, 3));

  CurrentIniPath = prefs;
  ReadBoth();
  const DisplaySettingsRecord display = DisplaySettings;
  const AdvancedSettingsRecord advanced = AdvancedSettings;
  const fuzz::IniNames names = fuzz::GuessIniNames(current, 6);
  const std::vector<fuzz::Probe> outside = Outside(prefs, names);

  // An 8-bit file whose first line begins like a byte-order mark once its blanks are
  // gone reads as another encoding after a rewrite (the INI engine's own target says more).
  auto sameEncoding = [&] { return fuzz::EncodingOf(Bytes(prefs)) == fuzz::EncodingOf(current); };
  auto writeTwice = [&](void (*write)()) {
    const std::string written = Bytes(prefs);
    write();
    FUZZ_CHECK(Bytes(prefs) == written);
  };

  switch (way) {
    case Way::Display:
      WriteDisplaySettings();
      if (!sameEncoding()) return 0;
      CheckNoKeyElsewhere(prefs, current);
      ReadBoth();
      CheckSame("a display write and a read give the display record", display, DisplaySettings);
      CheckSame("a display write keeps the advanced record", advanced, AdvancedSettings);
      fuzz::CheckEvery("a display write keeps the keys outside the records", outside, prefs);
      writeTwice(WriteDisplaySettings);
      break;
    case Way::Advanced:
      WriteAdvancedSettings();
      if (!sameEncoding()) return 0;
      CheckNoKeyElsewhere(prefs, current);
      ReadBoth();
      CheckSame("an advanced write and a read give the advanced record", AsWritten(advanced),
                AdvancedSettings);
      CheckSame("an advanced write keeps the display record", display, DisplaySettings);
      fuzz::CheckEvery("an advanced write keeps the keys outside the records", outside, prefs);
      writeTwice(WriteAdvancedSettings);
      break;
    case Way::PresetFields: {
      CurrentIniPath = kPreset;
      ReadPresetDisplaySettings();
      DisplaySettingsRecord expected = display;
      expected.blurShader = DisplaySettings.blurShader;
      expected.highDynamicRange = DisplaySettings.highDynamicRange;
      expected.antiAliasing = DisplaySettings.antiAliasing;
      expected.maxAnisotropy = DisplaySettings.maxAnisotropy;
      CheckSame("a preset read changes only its fields", expected, DisplaySettings);
      FUZZ_CHECK(Bytes(kPreset) == preset);
      CurrentIniPath = prefs;
      WriteDisplaySettings();
      if (!sameEncoding()) return 0;
      ReadDisplaySettings();
      CheckSame("the preset's fields survive a write and a read", expected, DisplaySettings);
      fuzz::CheckEvery("a preset's fields keep the keys outside the records", outside, prefs);
      break;
    }
    case Way::Preset: {
      const struct {
        PresetTier tier;
        const wchar_t* file;
      } tiers[] = {{1, L"Low.ini"}, {2, L"Medium.ini"}, {3, L"High.ini"}, {5, L"Ultra.ini"},
                   {50, L"Low.ini"}, {0, nullptr}, {4, nullptr}};
      const auto& tier = tiers[input.ConsumeIntegralInRange(0, 6)];
      const std::wstring file = fuzz::kInstall + (tier.file ? tier.file : L"Low.ini");
      host::RemovePath(kPreset);
      const bool exists = input.ConsumeIntegralInRange(0, 7) != 0;
      if (exists) host::WriteFile(file, preset);
      // What the preset's file reads as, on the records as they are now.
      CurrentIniPath = file;
      ReadPresetDisplaySettings();
      ReadAdvancedSettings();
      const DisplaySettingsRecord expectedDisplay = DisplaySettings;
      const AdvancedSettingsRecord expectedAdvanced = AsWritten(AdvancedSettings);
      DisplaySettings = display;
      AdvancedSettings = advanced;
      CurrentIniPath = prefs;

      const std::size_t messages = host::ShownMessages().size();
      ApplyPreset(tier.tier);
      FUZZ_CHECK(CurrentIniPath == prefs);
      FUZZ_CHECK(host::ShownMessages().size() == messages + (tier.file ? 1 : 0));
      if (exists) FUZZ_CHECK(Bytes(file) == preset);
      if (!tier.file || !exists) {  // no preset, or none to read: nothing changes
        FUZZ_CHECK(Bytes(prefs) == current);
        break;
      }
      if (!sameEncoding()) return 0;
      ReadBoth();
      CheckSame("a preset gives the preferences its display fields", expectedDisplay, DisplaySettings);
      CheckSame("a preset gives the preferences its advanced record", expectedAdvanced,
                AdvancedSettings);
      fuzz::CheckEvery("a preset keeps the keys outside the records", outside, prefs);
      break;
    }
  }
  CloseDirect3D();
  return 0;
}
