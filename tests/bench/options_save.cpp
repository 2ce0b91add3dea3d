#include "tests/bench/options_save.h"

#include <cctype>
#include <cstdint>
#include <cwchar>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "advanced/advanced_settings.h"
#include "advanced/level_tables.h"
#include "display/direct3d.h"
#include "options/display_settings.h"
#include "options/options_dialog.h"
#include "settings/ini_batch.h"
#include "settings/ini_files.h"
#include "settings/typed_ini.h"

// These programs link the settings records without the Direct3D service and the Options
// dialog. An NVIDIA adapter takes the advanced read down its longest path (the flex keys
// too); with no dialog the display read touches no control.
std::uint32_t DefaultAdapterVendorId() { return 0x10DE; }
AspectClass DesktopAspectClass() { return Aspect16x9; }
platform::WindowHandle OptionsDialog = nullptr;

namespace {

// The display keys in the order of their save, for laying out the file.
const struct {
  const wchar_t* section;
  const wchar_t* key;
} kDisplayKeys[] = {
    {L"Display", L"iAdapter"},       {L"Display", L"iSize W"},
    {L"Display", L"iSize H"},        {L"Display", L"sAntiAliasing"},
    {L"Display", L"iMaxAnisotropy"}, {L"Display", L"iPresentInterval"},
    {L"Display", L"bFull Screen"},   {L"Display", L"bBorderless"},
    {L"BlurShaderHDR", L"bDoHighDynamicRange"}, {L"BlurShader", L"bUseBlurShader"},
    {L"Launcher", L"uLastAspectRatio"},
};

DisplaySettingsRecord DisplayChoices(int round) {
  DisplaySettingsRecord r;
  const bool odd = round % 2 != 0;
  r.width = odd ? 3840 : 1920;
  r.height = odd ? 2160 : 1080;
  r.fullScreen = odd;
  r.borderless = false;  // full screen writes it as 1
  r.antiAliasing = odd ? 2 : 1;
  r.maxAnisotropy = odd ? 16 : 8;
  r.aspect = odd ? Aspect16x9 : Aspect16x10;
  r.blurShader = !odd;
  r.highDynamicRange = odd;
  return r;
}

// Every level field at a level its table writes (its first or last row, or the row for
// any other value), every other field at one of two values, so that each save writes
// every advanced key and the next save changes them.
AdvancedSettingsRecord AdvancedChoices(int round) {
  const bool high = round % 2 != 0;
  AdvancedSettingsRecord r;
  ForEachAdvancedField(r, [high](const char*, auto& value) {
    using T = std::decay_t<decltype(value)>;
    if constexpr (std::is_same_v<T, bool>) value = high;
    else if constexpr (std::is_same_v<T, float>) value = high ? 15.0f : 10.0f;
    else if constexpr (std::is_same_v<T, std::uint32_t>) value = high ? 7u : 3u;
  });
  for (const LevelTable& t : AdvancedLevelTables)
    r.*t.field = high ? t.rows[t.rowCount - 1].level : (t.otherwise ? *t.otherwise : t.rows[0]).level;
  return r;
}

std::string Narrow(const wchar_t* wide) { return std::string(wide, wide + std::wcslen(wide)); }

// Section names are compared without regard to case, so Imagespace is ImageSpace.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

std::string PrefsText(int lines) {
  std::string text;
  int written = 0;
  auto line = [&](const std::string& l) {
    text += l + "\r\n";
    ++written;
  };
  // The keys the launcher touches, each with one of the game's beside it, grouped by
  // section as the game writes them.
  std::vector<std::pair<std::string, std::string>> sections;  // name, lines
  auto add = [&](const wchar_t* section, const wchar_t* key, const char* value) {
    std::size_t i = 0;
    while (i < sections.size() && Lower(sections[i].first) != Lower(Narrow(section))) ++i;
    if (i == sections.size()) sections.push_back({Narrow(section), ""});
    sections[i].second += Narrow(key) + "=" + value + "\r\n";
    sections[i].second += "s" + Narrow(key).substr(1) + "Extra=some game value\r\n";
    written += 2;
  };
  for (const auto& k : kDisplayKeys) add(k.section, k.key, "0");
  for (const LevelTable& table : AdvancedLevelTables)
    for (std::size_t i = 0; i < table.keyCount; ++i)
      add(table.keys[i].section, table.keys[i].key, "1.0000");
  for (const FieldKey& k : AdvancedFieldKeys) add(k.section, k.key, "1.0000");
  for (const auto& section : sections) {
    line("[" + section.first + "]");
    text += section.second;
    line("");
  }
  // Then the rest of the game's settings, up to the wanted size.
  const char* const filler[] = {"General", "Interface", "Controls", "Audio",
                                "Particles", "SaveGame", "Water", "Weather"};
  for (int block = 0; written < lines; ++block) {
    line("[" + std::string(filler[block % 8]) + (block >= 8 ? std::to_string(block) : "") + "]");
    for (int k = 0; k < 20 && written < lines; ++k)
      line("fSetting" + std::to_string(k) + "=" + std::to_string(k * 37 % 1000) + ".5000");
    line("");
  }
  return text;
}

void SaveOptions(int round) {
  DisplaySettings = DisplayChoices(round);
  AdvancedSettings = AdvancedChoices(round);
  // As the dialog's OK does it: into a copy that then replaces the file.
  BeginIniBatch(CurrentIniPath);
  WriteDisplaySettings();
  WriteAdvancedSettings();
  EndIniBatch();
}

double ReadOptions() {
  ReadDisplaySettings();
  const DisplaySettingsRecord& d = DisplaySettings;
  double sum = d.width + d.height + d.antiAliasing + d.maxAnisotropy + d.fullScreen +
               d.borderless + d.blurShader + d.highDynamicRange;
  ReadAdvancedSettings();
  ForEachAdvancedField(AdvancedSettings,
                       [&sum](const char*, const auto& value) { sum += static_cast<double>(value); });
  return sum;
}
