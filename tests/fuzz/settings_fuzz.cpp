// The display and advanced records read from arbitrary preferences and preset INI text,
// then one of four ways they reach the preferences INI, as the input chooses: the
// display write, the advanced write (each alone or in a batch, as Options OK makes
// them), a preset's four display fields, or a whole preset applied. The preferences INI
// may be a symbolic or a hard link to a file in a synced folder. Checks, with the
// records compared field by field (the floats by value, to the six significant digits
// their text holds):
// - a write then a read gives the records read before (but for the two advanced levels
//   that are written as others): the display write keeps what the advanced read finds,
//   and the advanced write what the display read finds;
// - the records written into an empty file hold, by this target's own reading of the
//   lines, every display field and every field stored in a key of its own, each key in
//   the section this target's own list (the golden files' sections) gives it and no key
//   outside the list; the list is held against a whole write at the first input;
// - every key of the file outside the two records keeps its value, and no key of the
//   records goes into another section than the list gives it;
// - a second write leaves the file's bytes as they are;
// - a preset read changes only its own fields, and those survive a write and a read
//   back of the preferences INI;
// - a preset applied leaves its file byte for byte, and the preferences then read as
//   the preset's records read, the player's size and window mode kept; a tier without a
//   preset, or a preset without its file, changes nothing;
// - a linked preferences INI stays linked to its file, every name reads the same bytes,
//   and no copy is left beside either.
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "advanced/advanced_settings.h"
#include "advanced/level_tables.h"
#include "display/direct3d.h"
#include "display/presets.h"
#include "options/display_settings.h"
#include "platform/files.h"
#include "platform/host/control.h"
#include "platform/ini.h"
#include "settings/ini_batch.h"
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

// Two floats as the same value, to the six significant digits their text holds.
bool SameValue(float a, float b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  if (std::isinf(a) || std::isinf(b)) return a == b;
  return std::fabs(a - b) <= 5e-6f * std::fmax(std::fabs(a), std::fabs(b)) + 1e-38f;
}

// The record's floats, and every other field by name.
struct Fields {
  std::vector<float> floats;
  std::vector<std::string> others;
};
Fields FieldsOf(const AdvancedSettingsRecord& record) {
  Fields fields;
  ForEachAdvancedField(record, [&fields](const char* name, const auto& value) {
    if constexpr (std::is_same_v<std::decay_t<decltype(value)>, float>)
      fields.floats.push_back(value);
    else
      fields.others.push_back(std::string(name) + " " + std::to_string(+value));
  });
  return fields;
}

bool Same(const AdvancedSettingsRecord& a, const AdvancedSettingsRecord& b) {
  const Fields fa = FieldsOf(a), fb = FieldsOf(b);
  for (std::size_t i = 0; i < fa.floats.size(); ++i)
    if (!SameValue(fa.floats[i], fb.floats[i])) return false;
  return fa.others == fb.others;
}

// Every field by name, the floats to nine digits, for a broken invariant's report.
std::string Text(const AdvancedSettingsRecord& record) {
  std::string text;
  ForEachAdvancedField(record, [&text](const char* name, const auto& value) {
    char number[32];
    std::snprintf(number, sizeof number, "%.9g", static_cast<double>(value));
    text += std::string(name) + " " + number + " ";
  });
  return text;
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
enum class Link { None, Symbolic, Hard };

using Lines = std::map<std::pair<std::wstring, std::wstring>, std::wstring>;

// This target's own reading of a file a write made from nothing: "[Section]" lines and
// "key=value" lines, names as a call means them, every key once.
Lines OwnReading(const std::string& bytes) {
  Lines lines;
  const std::wstring text = fuzz::DecodeIni(bytes);
  std::wstring section;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find(L"\r\n", at);
    FUZZ_CHECK(end != std::wstring::npos);  // every line ends with CR LF
    const std::wstring line = text.substr(at, end - at);
    at = end + 2;
    if (line.empty()) continue;
    if (line.front() == L'[' && line.back() == L']') {
      section = fuzz::Meant(line.substr(1, line.size() - 2));
      continue;
    }
    const std::size_t equals = line.find(L'=');
    FUZZ_CHECK(equals != std::wstring::npos);
    FUZZ_CHECK(lines.emplace(std::make_pair(section, fuzz::Meant(line.substr(0, equals))),
                             line.substr(equals + 1)).second);
  }
  return lines;
}

// The keys stored straight from a field, as this target knows them.
enum class Stored { Flag, Float, Thousands };
struct OwnKey {
  const char* field;
  const wchar_t *section, *key;
  Stored as;
};
const OwnKey kOwnKeys[] = {
    {"screenSpaceReflections", L"LightingShader", L"bScreenSpaceReflections", Stored::Flag},
    {"wetness", L"Display", L"bEnableWetnessMaterials", Stored::Flag},
    {"rainOcclusion", L"Display", L"bEnableRainOcclusion", Stored::Flag},
    {"motionBlur", L"Imagespace", L"bMBEnable", Stored::Flag},
    {"lensFlare", L"Imagespace", L"bLensFlare", Stored::Flag},
    {"actorFade", L"LOD", L"fLODFadeOutMultActors", Stored::Float},
    {"itemFade", L"LOD", L"fLODFadeOutMultItems", Stored::Float},
    {"objectFade", L"LOD", L"fLODFadeOutMultObjects", Stored::Float},
    {"grassFade", L"Grass", L"fGrassStartFadeDistance", Stored::Thousands},
};

std::wstring Number(long long value) { return std::to_wstring(value); }

void ExpectLine(const Lines& lines, const wchar_t* section, const wchar_t* key,
                const std::wstring& value) {
  const auto found = lines.find({fuzz::Meant(section), fuzz::Meant(key)});
  if (found != lines.end() && found->second == value) return;
  std::fprintf(stderr, "[%s] %s is \"%s\", not \"%s\"\n", fuzz::Printable(section).c_str(),
               fuzz::Printable(key).c_str(),
               found == lines.end() ? "(missing)" : fuzz::Printable(found->second).c_str(),
               fuzz::Printable(value).c_str());
  fuzz::Broken("a record written holds its fields, by this target's reading", __FILE__, __LINE__);
}

// Every key of the file is one of this target's list, under the section it gives.
void CheckAllListed(const Lines& lines) {
  static const auto recordKeys = RecordKeys();
  for (const auto& [name, value] : lines) {
    if (recordKeys.count(name)) continue;
    std::fprintf(stderr, "[%s] %s is written, and not in this target's list\n",
                 fuzz::Printable(name.first).c_str(), fuzz::Printable(name.second).c_str());
    fuzz::Broken("the records write only the keys of this target's list", __FILE__, __LINE__);
  }
}

// The records written into a file of nothing: every display field and every field kept
// in a key of its own is there, the floats by value.
void CheckWrittenFromNothing(const DisplaySettingsRecord& d, const AdvancedSettingsRecord& a) {
  static const std::wstring kEmpty = L"C:\\Fuzz\\written.ini";
  host::WriteFile(kEmpty, "");
  const std::wstring remembered = CurrentIniPath;
  CurrentIniPath = kEmpty;
  const DisplaySettingsRecord display = DisplaySettings;
  const AdvancedSettingsRecord advanced = AdvancedSettings;
  DisplaySettings = d;
  AdvancedSettings = a;
  WriteDisplaySettings();
  WriteAdvancedSettings();
  DisplaySettings = display;
  AdvancedSettings = advanced;
  CurrentIniPath = remembered;
  const Lines lines = OwnReading(Bytes(kEmpty));
  host::RemovePath(kEmpty);
  CheckAllListed(lines);

  auto flag = [](bool on) { return std::wstring(on ? L"1" : L"0"); };
  ExpectLine(lines, L"Display", L"iAdapter", L"0");
  ExpectLine(lines, L"Display", L"iSize W", Number(d.width));
  ExpectLine(lines, L"Display", L"iSize H", Number(d.height));
  ExpectLine(lines, L"Display", L"sAntiAliasing",
             d.antiAliasing == 0 ? L"" : d.antiAliasing == 1 ? L"FXAA" : L"TAA");
  ExpectLine(lines, L"Display", L"iMaxAnisotropy", Number(static_cast<std::int32_t>(d.maxAnisotropy)));
  ExpectLine(lines, L"Display", L"iPresentInterval", L"1");
  ExpectLine(lines, L"Display", L"bFull Screen", flag(d.fullScreen));
  ExpectLine(lines, L"Display", L"bBorderless", flag(d.fullScreen || d.borderless));
  ExpectLine(lines, L"BlurShaderHDR", L"bDoHighDynamicRange", flag(d.highDynamicRange));
  ExpectLine(lines, L"BlurShader", L"bUseBlurShader", flag(d.blurShader));
  ExpectLine(lines, L"Launcher", L"uLastAspectRatio", Number(d.aspect));

  ForEachAdvancedField(a, [&](const char* name, const auto& value) {
    for (const OwnKey& own : kOwnKeys) {
      if (std::string(own.field) != name) continue;
      using Type = std::decay_t<decltype(value)>;
      if constexpr (std::is_same_v<Type, bool>) {
        ExpectLine(lines, own.section, own.key, flag(value));
      } else if constexpr (std::is_same_v<Type, float>) {
        const auto found = lines.find({fuzz::Meant(own.section), fuzz::Meant(own.key)});
        FUZZ_CHECK(found != lines.end());
        const std::string text(found->second.begin(), found->second.end());
        char* end = nullptr;
        const float stored = static_cast<float>(std::strtod(text.c_str(), &end));
        if (*end != '\0' || !SameValue(stored, value)) {
          std::fprintf(stderr, "%s %.9g is written as \"%s\"\n", name, static_cast<double>(value),
                       text.c_str());
          fuzz::Broken("a float is written as its value to six significant digits", __FILE__, __LINE__);
        }
      } else {
        ExpectLine(lines, own.section, own.key,
                   Number(static_cast<std::int32_t>(static_cast<std::uint32_t>(value) * 1000u)));
      }
    }
  });
}

// The list is what a whole write writes: every field at a level with a row, a flag on;
// and every field the record keeps in a key of its own is one this target knows.
void HoldTheListToAWholeWrite() {
  std::size_t known = 0;
  ForEachAdvancedField(AdvancedSettings, [&](const char* name, const auto&) {
    for (const OwnKey& own : kOwnKeys) known += std::string(own.field) == name ? 1 : 0;
  });
  if (known != std::size(kOwnKeys) || known != kAdvancedFieldKeyCount) {
    std::fprintf(stderr, "the record keeps %zu fields in keys of their own, this target knows %zu of its %zu\n",
                 kAdvancedFieldKeyCount, known, std::size(kOwnKeys));
    fuzz::Broken("this target knows every field kept in a key of its own", __FILE__, __LINE__);
  }
  AdvancedSettingsRecord whole;
  ForEachAdvancedField(whole, [](const char*, auto& value) {
    using Type = std::decay_t<decltype(value)>;
    if constexpr (std::is_same_v<Type, bool>) value = true;
    else if constexpr (std::is_same_v<Type, float>) value = 1.5f;
    else value = 2;
  });
  static const std::wstring kWhole = L"C:\\Fuzz\\whole.ini";
  host::WriteFile(kWhole, "");
  CurrentIniPath = kWhole;
  AdvancedSettings = whole;
  WriteDisplaySettings();
  WriteAdvancedSettings();
  const Lines lines = OwnReading(Bytes(kWhole));
  host::RemovePath(kWhole);
  CheckAllListed(lines);
  for (const auto& [section, key] : RecordKeys()) {
    if (lines.count({section, key})) continue;
    std::fprintf(stderr, "[%s] %s is in this target's list, and a whole write leaves it out\n",
                 fuzz::Printable(section).c_str(), fuzz::Printable(key).c_str());
    fuzz::Broken("this target's list is the keys a whole write writes", __FILE__, __LINE__);
  }
  ResetLauncherState();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::FreshInput fresh;
  static const bool held = (HoldTheListToAWholeWrite(), true);
  (void)held;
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
  // The preferences INI linked into a synced folder: the text is the link's file's.
  const Link link = static_cast<Link>(input.ConsumeIntegralInRange(0, 3) % 3);
  const bool batched = input.ConsumeBool();
  const std::wstring synced = L"C:\\Synced\\Quorvex4Prefs.ini";
  if (link != Link::None) {
    host::WriteFile(synced, current);
    host::RemovePath(prefs);
    FUZZ_CHECK(host::MakeLink(prefs, synced, link == Link::Symbolic));
  }
  auto checkLinks = [&] {
    if (link == Link::None) return;
    FUZZ_CHECK(Bytes(prefs) == Bytes(synced));
    if (link == Link::Symbolic) FUZZ_CHECK(platform::LinkTarget(prefs) == synced);
    if (link == Link::Hard) FUZZ_CHECK(platform::FileNameCount(prefs) == 2);
    FUZZ_CHECK(!platform::PathExists(IniCopyPath(synced)) && !platform::PathExists(IniCopyPath(prefs)));
  };
  // A write alone, or in a batch as Options OK makes it.
  auto write = [&](void (*writer)()) {
    if (batched) BeginIniBatch(prefs);
    writer();
    if (batched) FUZZ_CHECK(EndIniBatch());
  };

  CurrentIniPath = prefs;
  ReadBoth();
  const DisplaySettingsRecord display = DisplaySettings;
  const AdvancedSettingsRecord advanced = AdvancedSettings;
  const fuzz::IniNames names = fuzz::GuessIniNames(current, 6);
  const std::vector<fuzz::Probe> outside = Outside(prefs, names);
  CheckWrittenFromNothing(display, advanced);

  // An 8-bit file whose first line begins like a byte-order mark once its blanks are
  // gone reads as another encoding after a rewrite (the INI engine's own target says more).
  auto sameEncoding = [&] { return fuzz::EncodingOf(Bytes(prefs)) == fuzz::EncodingOf(current); };
  auto writeTwice = [&](void (*writer)()) {
    const std::string written = Bytes(prefs);
    writer();
    FUZZ_CHECK(Bytes(prefs) == written);
  };

  switch (way) {
    case Way::Display:
      write(WriteDisplaySettings);
      checkLinks();
      if (!sameEncoding()) return 0;
      CheckNoKeyElsewhere(prefs, current);
      ReadBoth();
      CheckSame("a display write and a read give the display record", display, DisplaySettings);
      CheckSame("a display write keeps the advanced record", advanced, AdvancedSettings);
      fuzz::CheckEvery("a display write keeps the keys outside the records", outside, prefs);
      writeTwice(WriteDisplaySettings);
      break;
    case Way::Advanced:
      write(WriteAdvancedSettings);
      checkLinks();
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
      checkLinks();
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
      checkLinks();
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
