#include "tests/bench/options_save.h"

#include <cctype>
#include <cstdint>
#include <cwchar>
#include <string>
#include <utility>
#include <vector>

#include "advanced/advanced_settings.h"
#include "advanced/level_tables.h"
#include "platform/ini.h"
#include "settings/ini_files.h"
#include "settings/typed_ini.h"

// These programs link the advanced settings without the Direct3D service. An NVIDIA
// adapter takes the read down its longest path (the flex keys too).
std::uint32_t DefaultAdapterVendorId() { return 0x10DE; }

namespace {

enum class Kind { Int, Bool, Text };

struct DisplayKey {
  const wchar_t* section;
  const wchar_t* key;
  Kind kind;
  std::int32_t value;
};

// The display record's keys in the order of its save; written here until the display
// record writes them itself.
const DisplayKey kDisplayKeys[] = {
    {L"Display", L"iAdapter", Kind::Int, 0},
    {L"Display", L"iSize W", Kind::Int, 1920},
    {L"Display", L"iSize H", Kind::Int, 1080},
    {L"Display", L"sAntiAliasing", Kind::Text, 0},
    {L"Display", L"iMaxAnisotropy", Kind::Int, 8},
    {L"Display", L"iPresentInterval", Kind::Int, 1},
    {L"Display", L"bFull Screen", Kind::Bool, 1},
    {L"Display", L"bBorderless", Kind::Bool, 0},
    {L"BlurShaderHDR", L"bDoHighDynamicRange", Kind::Bool, 1},
    {L"BlurShader", L"bUseBlurShader", Kind::Bool, 0},
    {L"Launcher", L"uLastAspectRatio", Kind::Int, 1},
};

void SaveDisplayKeys(int round) {
  for (const auto& k : kDisplayKeys) {
    switch (k.kind) {
      case Kind::Int: WriteIniInt(k.section, k.key, k.value * (round % 2 + 1)); break;
      case Kind::Bool: WriteIniBool(k.section, k.key, (round + k.value) % 2 != 0); break;
      case Kind::Text:
        platform::IniWriteString(k.section, k.key, round % 2 ? L"TAA" : L"FXAA", CurrentIniPath);
        break;
    }
  }
}

double ReadDisplayKeys() {
  double sum = ReadIniInt(L"Display", L"iSize W") + ReadIniInt(L"Display", L"iSize H");
  sum += ReadIniString(L"Display", L"sAntiAliasing").size();
  sum += ReadIniInt(L"Display", L"iMaxAnisotropy");
  if (!ReadIniBool(L"Display", L"bFull Screen")) sum += ReadIniBool(L"Display", L"bBorderless");
  sum += ReadIniBool(L"BlurShader", L"bUseBlurShader");
  sum += ReadIniBool(L"BlurShaderHDR", L"bDoHighDynamicRange");
  return sum;
}

// Every group has a row at these levels, so each save writes all 44 advanced keys.
AdvancedSettingsRecord Choices(int round) {
  AdvancedSettingsRecord r;
  const bool high = round % 2 != 0;
  const QualityLevel level = high ? 5 : 2;
  r.textureQuality = r.lightingQuality = r.godraysQuality = r.weaponDebris = level;
  r.shadowQuality = r.shadowDistance = r.decalQuantity = r.distantObjectDetail =
      r.objectDetailFade = high ? 5 : 1;
  r.ambientOcclusion = r.depthOfField = high ? 2 : 1;
  r.screenSpaceReflections = r.wetness = r.rainOcclusion = r.motionBlur = r.lensFlare = high;
  r.grassFade = high ? 7 : 3;
  r.actorFade = r.itemFade = r.objectFade = high ? 15.0f : 10.0f;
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
  SaveDisplayKeys(round);
  AdvancedSettings = Choices(round);
  WriteAdvancedSettings();
}

double ReadOptions() {
  double sum = ReadDisplayKeys();
  ReadAdvancedSettings();
  const AdvancedSettingsRecord& r = AdvancedSettings;
  sum += r.textureQuality + r.ambientOcclusion + r.lightingQuality + r.godraysQuality +
         r.weaponDebris + r.depthOfField + r.grassFade + r.actorFade + r.itemFade +
         r.objectFade + r.shadowQuality + r.shadowDistance + r.decalQuantity +
         r.distantObjectDetail + r.objectDetailFade;
  return sum;
}
