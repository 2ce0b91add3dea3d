// What the docs count is what the lists hold, and the control ids are the launcher's
// own: a setting, a key or a control added where they live shows here where the docs
// or the ids have not followed.
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "advanced/advanced_settings.h"
#include "advanced/level_tables.h"
#include "display/direct3d.h"
#include "options/display_settings.h"
#include "tests/unit/fixture.h"

namespace {

// "twenty", "forty-four", "9": the number a doc writes, or -1.
int NumberOf(std::string word) {
  for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (std::regex_match(word, std::regex("[0-9]+"))) return std::stoi(word);
  const std::vector<std::string> ones = {"zero",    "one",     "two",       "three",    "four",
                                         "five",    "six",     "seven",     "eight",    "nine",
                                         "ten",     "eleven",  "twelve",    "thirteen", "fourteen",
                                         "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
  const std::vector<std::string> tens = {"twenty", "thirty", "forty", "fifty", "sixty"};
  for (std::size_t i = 0; i < ones.size(); ++i)
    if (word == ones[i]) return static_cast<int>(i);
  for (std::size_t t = 0; t < tens.size(); ++t) {
    if (word == tens[t]) return static_cast<int>(20 + 10 * t);
    for (std::size_t i = 1; i < 10; ++i)
      if (word == tens[t] + "-" + ones[i]) return static_cast<int>(20 + 10 * t + i);
  }
  return -1;
}

struct Claim {
  const char* says;  // a pattern whose first group is the number
  int count;         // what the lists give
};

// Every claim is made somewhere in the docs, and everywhere with the lists' number.
void ExpectTheDocsSay(const std::vector<Claim>& claims) {
  const char* const docs[] = {"README.md", "docs/architecture.md", "docs/fuzzing.md",
                              "advanced/advanced_record.h", "advanced/advanced_settings.h"};
  for (const Claim& claim : claims) {
    SCOPED_TRACE(claim.says);
    const std::regex pattern(claim.says, std::regex::icase);
    int made = 0;
    for (const char* doc : docs) {
      std::string text = SourceFile(doc);
      for (char& c : text)
        if (c == '\n') c = ' ';
      text = std::regex_replace(text, std::regex(" +(// )?"), " ");
      for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern);
           it != std::sregex_iterator(); ++it, ++made)
        EXPECT_EQ(NumberOf((*it)[1]), claim.count) << doc << " says \"" << it->str() << "\"";
    }
    EXPECT_GT(made, 0) << "no doc says this any more: change the claim here with the docs";
  }
}

class Counts : public LauncherTest {};

TEST_F(Counts, TheDocsCountTheAdvancedFieldsAndTheirKeysAsTheListsHoldThem) {
  int fields = 0;
  ForEachAdvancedField(AdvancedSettings, [&](const char*, const auto&) { ++fields; });

  // The reads of the Options dialog's opening, down every path a file can lead them.
  RegisterInstall();
  host::ScriptedAdapter adapter;
  adapter.vendorId = 0x10DE;  // whose weapon debris keys are read
  host::SetDirect3D(host::Direct3DRuntime::Works, adapter);
  OpenDirect3D();
  CurrentIniPath = L"C:\\Games\\Q4\\Prefs.ini";
  host::WriteFile(CurrentIniPath,
                  "[Display]\r\nbFull Screen=0\r\nbForceIgnoreSmoothness=0\r\n"
                  "bVolumetricLightingEnable=1\r\nuiShadowFilter=3\r\n[ImageSpace]\r\n"
                  "bDoDepthOfField=1\r\n[NVFlex]\r\nbNVFlexEnable=1\r\n[TerrainManager]\r\n"
                  "fBlockMaximumDistance=1\r\n");
  host::RecordIniReads();
  ReadDisplaySettings();
  ReadAdvancedSettings();
  const int reads = static_cast<int>(host::IniReads().size());

  // The writes of its OK, every field at a level that has a row.
  AdvancedSettings.textureQuality = AdvancedSettings.lightingQuality = 5;
  AdvancedSettings.shadowQuality = AdvancedSettings.shadowDistance = AdvancedSettings.decalQuantity =
      AdvancedSettings.distantObjectDetail = AdvancedSettings.objectDetailFade = 5;
  host::FailPlatformWrite(0);
  WriteDisplaySettings();
  const int displayWrites = host::PlatformWrites();
  host::FailPlatformWrite(0);
  WriteAdvancedSettings();
  const int advancedWrites = host::PlatformWrites();
  CloseDirect3D();

  ExpectTheDocsSay({
      {R"(the (\w+) advanced choices)", fields},
      {R"(\(up to (\w+) reads\))", reads},
      {R"(\((\w+) and \w+ writes)", displayWrites},
      {R"(\(\w+ and (\w+) writes)", advancedWrites},
      {R"(the (\w+) keys written straight from a field)", static_cast<int>(kAdvancedFieldKeyCount)},
  });
}

// A new control takes a number no control of the launcher's templates has (the next free
// one above the highest, docs/architecture.md says how to find it).
TEST(ControlIds, NoTwoControlsShareANumber) {
  const std::string header = SourceFile("resources/resource_ids.h");
  const std::regex define(R"(#define\s+(IDC_\w+)\s+(\d+))");
  std::map<int, std::string> owners;
  int controls = 0;
  for (auto it = std::sregex_iterator(header.begin(), header.end(), define);
       it != std::sregex_iterator(); ++it, ++controls) {
    const int id = std::stoi((*it)[2]);
    const auto [owner, first] = owners.emplace(id, (*it)[1]);
    EXPECT_TRUE(first) << (*it)[1] << " has " << id << ", which " << owner->second << " has already";
  }
  EXPECT_GT(controls, 0);
}

}  // namespace
