#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cwchar>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "advanced/advanced_settings.h"
#include "advanced/level_tables.h"
#include "display/direct3d.h"
#include "settings/typed_ini.h"
#include "tests/unit/advanced_record_text.h"
#include "tests/unit/fixture.h"

namespace {

using Record = AdvancedSettingsRecord;

// Two ids stand for AMD because ambient occlusion level 2 has to read back under either of them;
// ReadsBackAs lists both.
constexpr std::uint32_t kAmd = 0x1002, kAmdCpu = 0x1022, kNvidia = 0x10DE, kIntel = 0x8086;
// Zero is a marker for UseVendor, meaning that Direct3D stays closed and there is no adapter to
// ask.
constexpr std::uint32_t kNoDirect3D = 0;

// Gives each test an existing preferences folder with no preferences file in it yet, plus helpers
// to choose an adapter and to fill and fetch that file.
class AdvancedSettingsTest : public LauncherTest {
 protected:
  // The folder has to exist before anything is written, since a write without it fails and leaves
  // no file. Tests that point CurrentIniPath elsewhere depend on this to bring it back for the
  // next test.
  void SetUp() override {
    LauncherTest::SetUp();
    host::MakeFolders(kFolder);
    CurrentIniPath = kPrefs;
  }
  // Closed here so that the adapter one test opened does not answer for the next one.
  void TearDown() override { CloseDirect3D(); }

  // The real DefaultAdapterVendorId answers from the scripted adapter.
  static void UseVendor(std::uint32_t vendor) {
    // Closing comes first because loops call this once per case, and the vendor of the case before
    // must not remain. It also makes the early return below mean "no Direct3D".
    CloseDirect3D();
    if (vendor == kNoDirect3D) return;
    host::ScriptedAdapter adapter;
    adapter.description = "Test adapter";
    adapter.vendorId = vendor;
    // The script has to be in place before OpenDirect3D, which is what picks the adapter up.
    host::SetDirect3D(host::Direct3DRuntime::Works, adapter);
    OpenDirect3D();
    // A failed ASSERT leaves just this helper, not the calling test, so the cases after it still
    // run and report under their own trace.
    ASSERT_EQ(DefaultAdapterVendorId(), vendor);
  }

  // Replaces the whole file with exactly these bytes; Put("") leaves an empty file, which is
  // different from a missing one.
  static void Put(const std::string& bytes) { host::WriteFile(kPrefs, bytes); }
  // "Section/key=value" entries, one line each. Section names that differ only in case
  // are one section, under the first spelling, as the game would write them.
  static void PutKeys(const std::vector<std::string>& entries) {
    // A vector and not a map, so that sections come out in the order in which they first appear.
    std::vector<std::pair<std::string, std::string>> sections;  // name, lines
    for (const std::string& entry : entries) {
      // Each entry needs a slash; the first one separates the section from the rest.
      const std::string name = entry.substr(0, entry.find('/'));
      auto same = [&name](const auto& section) {
        // The form of std::equal with both ends also compares lengths, so a section whose name
        // merely begins like another is not taken for it.
        return std::equal(name.begin(), name.end(), section.first.begin(), section.first.end(),
                          [](char a, char b) { return std::tolower(a) == std::tolower(b); });
      };
      auto section = std::find_if(sections.begin(), sections.end(), same);
      // The iterator is taken from insert because growing the vector invalidates the old one; the
      // line below appends through it.
      if (section == sections.end()) section = sections.insert(sections.end(), {name, ""});
      // "Display/uiShadowFilter=3" adds the line "uiShadowFilter=3" to the Display section. An
      // entry with nothing after the equals sign gives a key with empty text.
      section->second += entry.substr(entry.find('/') + 1) + "\r\n";
    }
    std::string text;
    // "IMAGESPACE/bDoDepthOfField=1" followed by "imagespace/bScreenSpaceBokeh=1" becomes one
    // [IMAGESPACE] section holding two lines. An empty list gives an empty file.
    for (const auto& section : sections) text += "[" + section.first + "]\r\n" + section.second;
    Put(text);
  }
  // A missing file yields a marker text, so a comparison with a golden file fails with a readable
  // message instead of throwing.
  static std::string Bytes() { return host::ReadFile(kPrefs).value_or("(missing)"); }

  static std::string Fixture(const std::string& name) {
    return SourceFile("tests/fixtures/advanced/" + name);
  }

  // Kept apart from the file's path because the trace test recreates the folder in one pass and
  // leaves it out in the other.
  static constexpr const wchar_t* kFolder = L"C:\\Users\\player\\Documents\\My Games\\Quorvex4";
  static constexpr const wchar_t* kPrefs =
      L"C:\\Users\\player\\Documents\\My Games\\Quorvex4\\Quorvex4Prefs.ini";
};

// Level fields by name, so that tables of cases can say which field they mean.
const std::map<std::string, std::int32_t Record::*> kLevelFields = {
    {"textureQuality", &Record::textureQuality},
    {"ambientOcclusion", &Record::ambientOcclusion},
    {"lightingQuality", &Record::lightingQuality},
    {"godraysQuality", &Record::godraysQuality},
    {"weaponDebris", &Record::weaponDebris},
    {"depthOfField", &Record::depthOfField},
    {"shadowQuality", &Record::shadowQuality},
    {"shadowDistance", &Record::shadowDistance},
    {"decalQuantity", &Record::decalQuantity},
    {"distantObjectDetail", &Record::distantObjectDetail},
    {"objectDetailFade", &Record::objectDetailFade},
};

// What a player who never opened the dialog has: every key missing or unreadable.
Record DefaultsRead(QualityLevel previousShadowDistance) {
  // Flags, fades and grass are not set here: an unreadable key gives them the same values a new
  // record starts with.
  Record r;
  // A missing mip skip reads like 0, which is the highest texture level, so the default here is 5
  // and not the lowest level.
  r.textureQuality = 5;
  r.ambientOcclusion = 0;
  r.lightingQuality = 3;
  r.godraysQuality = 0;
  r.weaponDebris = 1;
  r.depthOfField = 0;
  r.shadowQuality = 1;
  // The one field with no default of its own. A distance below 3000, which includes a missing key,
  // leaves the level as it was, so the caller passes what the record held before.
  r.shadowDistance = previousShadowDistance;
  r.decalQuantity = 1;
  r.distantObjectDetail = 1;
  r.objectDetailFade = 1;
  return r;
}

// The highest offered level in each level field, with every flag on. Besides its golden file it
// serves as the filled record that a read of unreadable keys has to bring back to the defaults.
Record UltraRows() {
  Record r;
  r.textureQuality = 5;
  r.screenSpaceReflections = r.wetness = r.rainOcclusion = r.motionBlur = r.lensFlare = true;
  r.ambientOcclusion = 2;
  r.lightingQuality = 5;
  r.godraysQuality = 5;
  r.weaponDebris = 5;
  r.depthOfField = 2;
  // Grass is held in thousands: 7 is written as 7000.
  r.grassFade = 7;
  r.actorFade = 0.5f;
  r.itemFade = 1.1f;
  r.objectFade = 15.0f;
  r.shadowQuality = r.shadowDistance = r.decalQuantity = r.distantObjectDetail =
      r.objectDetailFade = 5;
  return r;
}

// The lowest offered level in each level field, with the flags left off. Shadow distance 1 and
// depth of field 0 read back as 2 and 1, yet the pass through a preset still gives the same bytes,
// because both levels of each pair are written alike.
Record FirstRows() {
  Record r;
  r.textureQuality = 2;
  r.ambientOcclusion = 0;
  r.lightingQuality = 2;
  r.godraysQuality = 0;
  r.weaponDebris = 1;
  r.depthOfField = 0;
  r.shadowQuality = r.shadowDistance = r.decalQuantity = r.distantObjectDetail =
      r.objectDetailFade = 1;
  return r;
}

// The second offered level in each level field. Its flags are the exact opposite of those in
// ThirdRows, so between the two each flag is written both on and off, and neighbouring flags
// differ.
Record SecondRows() {
  Record r;
  r.textureQuality = 3;
  r.screenSpaceReflections = r.rainOcclusion = r.lensFlare = true;
  r.ambientOcclusion = 1;
  r.lightingQuality = 3;
  r.godraysQuality = 1;
  r.weaponDebris = 2;
  r.depthOfField = 1;
  r.grassFade = 3;
  r.actorFade = 1.25f;
  r.itemFade = 2.0f;
  r.objectFade = 3.5f;
  r.shadowQuality = r.shadowDistance = r.decalQuantity = r.distantObjectDetail =
      r.objectDetailFade = 2;
  return r;
}

// The third offered level in each level field, which is already the top one for textures, ambient
// occlusion, lighting and depth of field. Godrays level 3 appears in none of the four records; the
// loop over kOfferedLevels covers it.
Record ThirdRows() {
  Record r;
  r.textureQuality = 5;
  r.wetness = r.motionBlur = true;
  r.ambientOcclusion = 2;
  r.lightingQuality = 5;
  r.godraysQuality = 2;
  r.weaponDebris = 3;
  r.depthOfField = 2;
  r.grassFade = 10;
  r.actorFade = 15.0f;
  r.itemFade = 10.0f;
  // Small enough that a fixed number of decimals could lose it; it has to survive the way through
  // the text.
  r.objectFade = 0.00001f;
  r.shadowQuality = r.shadowDistance = r.decalQuantity = r.distantObjectDetail =
      r.objectDetailFade = 3;
  return r;
}

// For every level a setting offers, in the record's terms.
const struct {
  // Must be a name in kLevelFields, because the tests look it up with at(), which throws for an
  // unknown one.
  const char* field;
  // Level 4 is offered nowhere: the steps go from 3 straight to 5. The last test uses that gap to
  // check that no row exists for it.
  std::vector<std::int32_t> levels;
} kOfferedLevels[] = {
    {"textureQuality", {2, 3, 5}},        {"ambientOcclusion", {0, 1, 2}},
    {"lightingQuality", {2, 3, 5}},       {"godraysQuality", {0, 1, 2, 3, 5}},
    {"weaponDebris", {1, 2, 3, 5}},       {"depthOfField", {0, 1, 2}},
    {"shadowQuality", {1, 2, 3, 5}},      {"shadowDistance", {1, 2, 3, 5}},
    {"decalQuantity", {1, 2, 3, 5}},      {"distantObjectDetail", {1, 2, 3, 5}},
    {"objectDetailFade", {1, 2, 3, 5}},
};

// The level to expect after one write and one read. Most levels return as they were; the
// exceptions are pairs of levels that share their keys' values, and levels that the reader grants
// to some vendors only.
std::int32_t ReadsBackAs(const std::string& field, std::int32_t level, std::uint32_t vendor) {
  if (field == "shadowDistance" && level == 1) return 2;  // written like 2
  if (field == "depthOfField" && level == 0) return 1;    // off is written as standard
  // The file still says that level 2 was chosen, but on other adapters the reader answers 1.
  // Written with level 2, an Intel adapter therefore gives 1 and an NVIDIA one gives 2.
  if (field == "ambientOcclusion" && level == 2 && vendor != kAmd && vendor != kAmdCpu &&
      vendor != kNvidia)
    return 1;
  // The flex keys are read on NVIDIA adapters only.
  if (field == "weaponDebris" && vendor != kNvidia) return 1;
  return level;
}

// Runs each vendor, field and level through a write and a read of its own, so a failure names one
// combination.
TEST_F(AdvancedSettingsTest, EveryOfferedLevelReadsBackAfterItIsWritten) {
  for (std::uint32_t vendor : {kAmd, kAmdCpu, kNvidia, kIntel}) {
    UseVendor(vendor);
    for (const auto& offered : kOfferedLevels) {
      const auto member = kLevelFields.at(offered.field);
      for (std::int32_t level : offered.levels) {
        SCOPED_TRACE(std::string(offered.field) + " " + std::to_string(level) + " vendor " +
                     std::to_string(vendor));
        // Emptied for each level, so that a key left by the level before cannot supply the value
        // read now.
        Put("");
        AdvancedSettings = Record{};
        AdvancedSettings.*member = level;
        WriteAdvancedSettings();
        // Cleared between write and read. Some fields keep their previous level when no rule
        // matches, and without this the level just written would pass without having been read.
        AdvancedSettings = Record{};
        ReadAdvancedSettings();
        EXPECT_EQ(AdvancedSettings.*member, ReadsBackAs(offered.field, level, vendor));
      }
    }
  }
}

// Every flag of the record, whatever the list holds: the first as given, the next its
// opposite, and so on.
void SetFlags(Record& record, bool first) {
  bool next = first;
  ForEachAdvancedField(record, [&](const char*, auto& value) {
    if constexpr (std::is_same_v<std::decay_t<decltype(value)>, bool>) {
      value = next;
      next = !next;
    }
  });
}

// The record's flags by name.
std::map<std::string, bool> FlagsOf(const Record& record) {
  std::map<std::string, bool> flags;
  ForEachAdvancedField(record, [&](const char* name, const auto& value) {
    if constexpr (std::is_same_v<std::decay_t<decltype(value)>, bool>) flags[name] = value;
  });
  return flags;
}

TEST_F(AdvancedSettingsTest, SingleKeyFieldsReadBackWhatWasWritten) {
  const struct {
    bool flag;
    float fade, fadeBack;  // as written, as the six-digit text reads back
    float item, itemBack;
    std::uint32_t grass;
  } cases[] = {
      {true, 1.25f, 1.25f, 0.5f, 0.5f, 7},
      {false, 0.0f, 0.0f, 1.1f, 1.1f, 0},
      {true, 0.1f, 0.1f, 1e-5f, 1e-5f, 3},
      {false, 1.0f / 3.0f, 0.333333f, 2.0f / 3.0f, 0.666667f, 2147483},
      // 4294967 is the largest that fits the 32-bit product
      {true, 1234567.0f, 1234570.0f, 999999.5f, 1e6f, 4294967},
      {false, -2.5f, -2.5f, 15.0f, 15.0f, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.fade) + " " + std::to_string(c.grass));
    Put("");
    AdvancedSettings = Record{};
    SetFlags(AdvancedSettings, c.flag);
    AdvancedSettings.actorFade = c.fade;
    AdvancedSettings.itemFade = c.item;
    AdvancedSettings.objectFade = -c.fade;
    AdvancedSettings.grassFade = c.grass;
    WriteAdvancedSettings();
    AdvancedSettings = Record{};
    ReadAdvancedSettings();
    Record flags;
    SetFlags(flags, c.flag);
    EXPECT_EQ(FlagsOf(AdvancedSettings), FlagsOf(flags));
    EXPECT_EQ(AdvancedSettings.actorFade, c.fadeBack);
    EXPECT_EQ(AdvancedSettings.itemFade, c.itemBack);
    EXPECT_EQ(AdvancedSettings.objectFade, -c.fadeBack);
    EXPECT_EQ(AdvancedSettings.grassFade, c.grass);
  }
}

// One row per edge of a reading rule: the last value on one side and the first on the other.
// Distances are compared in single precision, so 19999.9995 rounds up to 20000 and reads as level
// 5, while 19999.99 stays below and reads as 3.
TEST_F(AdvancedSettingsTest, ReadRulesAtTheirBoundaries) {
  const struct {
    std::vector<std::string> keys;
    // Matters for ambient occlusion and weapon debris; the other rows use Intel throughout.
    std::uint32_t vendor;
    const char* field;
    // Shows whether a rule sets the level or leaves it. A shadow distance of 2999 gives 0 after 0
    // and 3 after 3, so the field is untouched. Weapon debris does the same for an unknown quality
    // while flex is on, and distant object detail for a pair of distances that fits no level.
    std::int32_t previous;  // what the field held before the call
    std::int32_t expected;
  } cases[] = {
      {{}, kIntel, "textureQuality", 0, 5},
      {{"Display/iTexMipMapSkip=0"}, kIntel, "textureQuality", 2, 5},
      {{"Display/iTexMipMapSkip=1"}, kIntel, "textureQuality", 0, 3},
      {{"Display/iTexMipMapSkip=2"}, kIntel, "textureQuality", 0, 2},
      {{"Display/iTexMipMapSkip=-1"}, kIntel, "textureQuality", 0, 2},

      {{"NVHBAO/bEnable=1", "Display/bSAOEnable=0"}, kIntel, "ambientOcclusion", 0, 1},
      {{"NVHBAO/bEnable=1", "Display/bSAOEnable=0"}, kAmdCpu, "ambientOcclusion", 0, 2},
      {{"NVHBAO/bEnable=1", "Display/bSAOEnable=1"}, kAmd, "ambientOcclusion", 0, 2},
      {{"NVHBAO/bEnable=1"}, kNvidia, "ambientOcclusion", 0, 2},
      {{"NVHBAO/bEnable=1"}, kNoDirect3D, "ambientOcclusion", 0, 1},
      {{"Display/bSAOEnable=1"}, kNvidia, "ambientOcclusion", 2, 1},
      {{"Display/bSAOEnable=0"}, kNvidia, "ambientOcclusion", 1, 0},

      {{"Display/bForceIgnoreSmoothness=1", "LightingShader/bScreenSpaceSubsurfaceScattering=1"},
       kIntel, "lightingQuality", 0, 2},
      {{"LightingShader/bScreenSpaceSubsurfaceScattering=1"}, kIntel, "lightingQuality", 0, 5},
      {{"Display/bForceIgnoreSmoothness=0"}, kIntel, "lightingQuality", 0, 3},

      {{"Display/bVolumetricLightingEnable=0", "Display/iVolumetricLightingQuality=2"}, kIntel,
       "godraysQuality", 5, 0},
      {{"Display/bVolumetricLightingEnable=1", "Display/iVolumetricLightingQuality=0"}, kIntel,
       "godraysQuality", 0, 1},
      {{"Display/bVolumetricLightingEnable=1", "Display/iVolumetricLightingQuality=1"}, kIntel,
       "godraysQuality", 0, 2},
      {{"Display/bVolumetricLightingEnable=1", "Display/iVolumetricLightingQuality=2"}, kIntel,
       "godraysQuality", 0, 3},
      {{"Display/bVolumetricLightingEnable=1", "Display/iVolumetricLightingQuality=3"}, kIntel,
       "godraysQuality", 0, 5},
      {{"Display/bVolumetricLightingEnable=1", "Display/iVolumetricLightingQuality=9"}, kIntel,
       "godraysQuality", 0, 5},
      {{"Display/bVolumetricLightingEnable=1"}, kIntel, "godraysQuality", 0, 1},

      {{"NVFlex/bNVFlexEnable=1", "NVFlex/iQuality=7"}, kNvidia, "weaponDebris", 3, 3},
      {{"NVFlex/bNVFlexEnable=1", "NVFlex/iQuality=7"}, kNvidia, "weaponDebris", 1, 1},
      {{"NVFlex/bNVFlexEnable=1", "NVFlex/iQuality=-1"}, kNvidia, "weaponDebris", 5, 5},
      {{"NVFlex/bNVFlexEnable=0", "NVFlex/iQuality=2"}, kNvidia, "weaponDebris", 3, 1},
      {{"NVFlex/bNVFlexEnable=1", "NVFlex/iQuality=0"}, kNvidia, "weaponDebris", 1, 2},
      {{"NVFlex/bNVFlexEnable=1", "NVFlex/iQuality=1"}, kNvidia, "weaponDebris", 1, 3},
      {{"NVFlex/bNVFlexEnable=1", "NVFlex/iQuality=2"}, kNvidia, "weaponDebris", 1, 5},
      {{"NVFlex/bNVFlexEnable=1", "NVFlex/iQuality=2"}, kAmd, "weaponDebris", 5, 1},
      {{"NVFlex/bNVFlexEnable=1", "NVFlex/iQuality=7"}, kIntel, "weaponDebris", 3, 1},
      {{"NVFlex/bNVFlexEnable=1", "NVFlex/iQuality=2"}, kNoDirect3D, "weaponDebris", 3, 1},

      {{"ImageSpace/bDoDepthOfField=0", "ImageSpace/bScreenSpaceBokeh=1"}, kIntel,
       "depthOfField", 2, 0},
      {{"ImageSpace/bDoDepthOfField=1"}, kIntel, "depthOfField", 0, 1},
      {{"IMAGESPACE/bDoDepthOfField=1", "imagespace/bScreenSpaceBokeh=1"}, kIntel,
       "depthOfField", 0, 2},

      {{"Display/uiShadowFilter=0", "Display/iShadowMapResolution=4096"}, kIntel,
       "shadowQuality", 0, 1},
      {{"Display/uiShadowFilter=1"}, kIntel, "shadowQuality", 0, 1},
      {{"Display/uiShadowFilter=2", "Display/iShadowMapResolution=4096"}, kIntel,
       "shadowQuality", 0, 2},
      {{"Display/uiShadowFilter=3", "Display/iShadowMapResolution=2048"}, kIntel,
       "shadowQuality", 0, 3},
      {{"Display/uiShadowFilter=3", "Display/iShadowMapResolution=4096"}, kIntel,
       "shadowQuality", 0, 5},
      {{"Display/uiShadowFilter=7", "Display/iShadowMapResolution=4096"}, kIntel,
       "shadowQuality", 0, 5},
      // Read as unsigned: a negative filter is a large one.
      {{"Display/uiShadowFilter=-1", "Display/iShadowMapResolution=4096"}, kIntel,
       "shadowQuality", 0, 5},

      {{"Display/fShadowDistance=2999"}, kIntel, "shadowDistance", 0, 0},
      {{"Display/fShadowDistance=2999"}, kIntel, "shadowDistance", 3, 3},
      {{}, kIntel, "shadowDistance", 5, 5},
      {{"Display/fShadowDistance=3000"}, kIntel, "shadowDistance", 0, 2},
      {{"Display/fShadowDistance=13999"}, kIntel, "shadowDistance", 0, 2},
      {{"Display/fShadowDistance=14000"}, kIntel, "shadowDistance", 0, 3},
      {{"Display/fShadowDistance=20000"}, kIntel, "shadowDistance", 0, 5},
      // Below 20000 as a double, exactly 20000 in single precision.
      {{"Display/fShadowDistance=19999.9995"}, kIntel, "shadowDistance", 0, 5},
      {{"Display/fShadowDistance=19999.99"}, kIntel, "shadowDistance", 0, 3},

      {{"Decals/uMaxDecals=99"}, kIntel, "decalQuantity", 0, 1},
      {{"Decals/uMaxDecals=100"}, kIntel, "decalQuantity", 0, 2},
      {{"Decals/uMaxDecals=249"}, kIntel, "decalQuantity", 0, 2},
      {{"Decals/uMaxDecals=250"}, kIntel, "decalQuantity", 0, 3},
      {{"Decals/uMaxDecals=999"}, kIntel, "decalQuantity", 0, 3},
      {{"Decals/uMaxDecals=1000"}, kIntel, "decalQuantity", 0, 5},
      {{"Decals/uMaxDecals=-1"}, kIntel, "decalQuantity", 0, 5},

      {{"TerrainManager/fBlockMaximumDistance=100000", "TerrainManager/fTreeLoadDistance=12500"},
       kIntel, "distantObjectDetail", 0, 1},
      {{"TerrainManager/fBlockMaximumDistance=100000", "TerrainManager/fTreeLoadDistance=75000"},
       kIntel, "distantObjectDetail", 0, 2},
      {{"TerrainManager/fBlockMaximumDistance=100000.001",
        "TerrainManager/fTreeLoadDistance=75000"},
       kIntel, "distantObjectDetail", 0, 2},
      {{"TerrainManager/fBlockMaximumDistance=150000", "TerrainManager/fTreeLoadDistance=75000"},
       kIntel, "distantObjectDetail", 0, 0},
      {{"TerrainManager/fBlockMaximumDistance=150000"}, kIntel, "distantObjectDetail", 5, 5},
      {{"TerrainManager/fBlockMaximumDistance=180000"}, kIntel, "distantObjectDetail", 0, 3},
      {{"TerrainManager/fBlockMaximumDistance=250000"}, kIntel, "distantObjectDetail", 0, 5},
      {{"TerrainManager/fTreeLoadDistance=75000"}, kIntel, "distantObjectDetail", 3, 2},

      {{"Display/fMeshLODLevel1FadeDist=4000"}, kIntel, "objectDetailFade", 0, 1},
      {{"Display/fMeshLODLevel1FadeDist=4000.5"}, kIntel, "objectDetailFade", 0, 2},
      // Rounds to 4000 in single precision.
      {{"Display/fMeshLODLevel1FadeDist=4000.0001"}, kIntel, "objectDetailFade", 0, 1},
      {{"Display/fMeshLODLevel1FadeDist=6000"}, kIntel, "objectDetailFade", 0, 2},
      {{"Display/fMeshLODLevel1FadeDist=8000"}, kIntel, "objectDetailFade", 0, 3},
      {{"Display/fMeshLODLevel1FadeDist=999998"}, kIntel, "objectDetailFade", 0, 3},
      {{"Display/fMeshLODLevel1FadeDist=999999"}, kIntel, "objectDetailFade", 0, 5},
      {{}, kIntel, "objectDetailFade", 3, 1},
  };
  for (const auto& c : cases) {
    std::string keys;
    for (const auto& k : c.keys) keys += k + " ";
    SCOPED_TRACE(keys + "vendor " + std::to_string(c.vendor) + ": " + c.field);
    // Has to come before the read, which asks for the adapter's vendor.
    UseVendor(c.vendor);
    PutKeys(c.keys);
    const auto member = kLevelFields.at(c.field);
    AdvancedSettings = Record{};
    // Set after the record is cleared, or the clearing would wipe it out again.
    AdvancedSettings.*member = c.previous;
    ReadAdvancedSettings();
    EXPECT_EQ(AdvancedSettings.*member, c.expected);
  }
}

// The text is read as a whole number and divided by 1000 without rounding, so 3500 gives 3 and 999
// gives 0.
TEST_F(AdvancedSettingsTest, GrassFadeTakesTheIntegerPartInThousands) {
  const struct {
    const char* text;
    // The division is unsigned: -1000 becomes 4294966296, and dividing by 1000 leaves 4294966.
    std::uint32_t grass;
  } cases[] = {
      {"3500", 3}, {"7000.0000", 7}, {"999", 0}, {"1000", 1}, {"", 0}, {"abc", 0},
      {"-1000", 4294966},  // as unsigned numbers
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    PutKeys({std::string("Grass/fGrassStartFadeDistance=") + c.text});
    // No case expects 99, so a read that leaves the field alone fails.
    AdvancedSettings.grassFade = 99;
    ReadAdvancedSettings();
    EXPECT_EQ(AdvancedSettings.grassFade, c.grass);
  }
}

// Every key the read looks at, holding the same text.
std::vector<std::string> EveryReadKey(const std::string& text) {
  // A key that the reader starts to use has to be added here too, or the tests of unreadable and
  // extreme text will not reach it. Imagespace is spelled in two ways on purpose of the lookup;
  // PutKeys joins them into one section.
  std::vector<std::string> keys;
  for (const char* key :
       {"Display/iTexMipMapSkip", "Display/fMeshLODLevel1FadeDist",
        "LightingShader/bScreenSpaceReflections", "Display/bSAOEnable", "NVHBAO/bEnable",
        "Display/bEnableWetnessMaterials", "Display/bEnableRainOcclusion", "Imagespace/bMBEnable",
        "Imagespace/bLensFlare", "Display/bForceIgnoreSmoothness",
        "LightingShader/bScreenSpaceSubsurfaceScattering", "Display/bVolumetricLightingEnable",
        "Display/iVolumetricLightingQuality", "NVFlex/bNVFlexEnable", "NVFlex/iQuality",
        "ImageSpace/bDoDepthOfField", "ImageSpace/bScreenSpaceBokeh",
        "Grass/fGrassStartFadeDistance", "LOD/fLODFadeOutMultActors", "LOD/fLODFadeOutMultItems",
        "LOD/fLODFadeOutMultObjects", "Display/uiShadowFilter", "Display/iShadowMapResolution",
        "Display/fShadowDistance", "Decals/uMaxDecals", "TerrainManager/fBlockMaximumDistance",
        "TerrainManager/fTreeLoadDistance"})
    keys.push_back(std::string(key) + "=" + text);
  return keys;
}

// The list is every key the read looks at, and no other: files that lead the read down
// each of its paths, on an adapter whose flex keys it reads.
TEST_F(AdvancedSettingsTest, EveryReadKeyIsTheListOfWhatTheReadReads) {
  UseVendor(kNvidia);
  std::set<std::string> listed, read;
  for (const std::string& entry : EveryReadKey("")) {
    std::string name = entry.substr(0, entry.find('='));
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    listed.insert(name);
  }
  for (const char* text : {"0", "1", "3", "99999999999"}) {
    PutKeys(EveryReadKey(text));
    host::RecordIniReads();
    ReadAdvancedSettings();
    for (const auto& [section, key] : host::IniReads()) {
      std::string name = std::string(section.begin(), section.end()) + "/" + std::string(key.begin(), key.end());
      for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      read.insert(name);
    }
  }
  for (const std::string& name : read) EXPECT_TRUE(listed.count(name)) << name << " is read, and not in EveryReadKey";
  for (const std::string& name : listed) EXPECT_TRUE(read.count(name)) << name << " is in EveryReadKey, and never read";
}

// Covers words, empty text, quotes and the spellings of infinity and not-a-number, which a float
// parser may accept as numbers but which must count as unreadable here.
TEST_F(AdvancedSettingsTest, UnreadableKeysGiveTheDefaults) {
  UseVendor(kNvidia);  // so that the flex keys are read too
  for (const char* text : {"abc", "", "nan", "inf", "-inf", "NaN", "x12", "\"\""}) {
    SCOPED_TRACE(text);
    PutKeys(EveryReadKey(text));
    // Starts from a filled record, so a field that the reader forgets to reset shows up as a
    // difference.
    AdvancedSettings = UltraRows();
    // Chosen to differ from the 5 in UltraRows: the level must come through unchanged, and
    // DefaultsRead(3) expects just that.
    AdvancedSettings.shadowDistance = 3;
    ReadAdvancedSettings();
    EXPECT_EQ(Describe(AdvancedSettings), Describe(DefaultsRead(3)));
  }
  // No file at all, at the first call of the process.
  AdvancedSettings = Record{};
  // A missing file has to behave like a file without keys. The path stays changed until the next
  // SetUp.
  CurrentIniPath = L"C:\\nowhere\\missing.ini";
  ReadAdvancedSettings();
  EXPECT_EQ(Describe(AdvancedSettings), Describe(DefaultsRead(0)));
}

// Puts one extreme number into every key at once. Each field then has to land on a level its rules
// allow, or keep the one it had.
TEST_F(AdvancedSettingsTest, HugeAndNegativeNumbersStayWithinTheRules) {
  UseVendor(kNvidia);
  // 99999999999 wraps to 1215752191 in the integer reader; the float reader has 1e11.
  Record huge;
  // A mip skip other than 0 or 1 reads as the lowest texture level, whether it is huge or
  // negative.
  huge.textureQuality = 2;
  // Any number but 0 switches a flag on, so the wrapped value and -5 both count as true.
  huge.screenSpaceReflections = huge.wetness = huge.rainOcclusion = huge.motionBlur =
      huge.lensFlare = true;
  huge.ambientOcclusion = 2;
  // Both lighting keys are on here, and the one that ignores smoothness wins, giving 2 and not 5.
  huge.lightingQuality = 2;
  huge.godraysQuality = 5;
  huge.weaponDebris = 3;  // an unknown flex quality keeps the previous choice
  huge.depthOfField = 2;
  // 1215752191 / 1000 with the remainder dropped.
  huge.grassFade = 1215752;
  huge.actorFade = huge.itemFade = huge.objectFade = 1e11f;
  // The filter is past 3, but the resolution beside it is not 4096, so the level stops at 3 and
  // does not reach 5.
  huge.shadowQuality = 3;
  huge.shadowDistance = huge.decalQuantity = huge.distantObjectDetail = huge.objectDetailFade = 5;

  Record negative;
  negative.textureQuality = 2;
  negative.screenSpaceReflections = negative.wetness = negative.rainOcclusion =
      negative.motionBlur = negative.lensFlare = true;
  negative.ambientOcclusion = 2;
  negative.lightingQuality = 2;
  negative.godraysQuality = 5;
  negative.weaponDebris = 3;
  negative.depthOfField = 2;
  negative.grassFade = 4294967;  // 4294967291 / 1000
  // Fades have no lower limit: the negative number is taken as it stands.
  negative.actorFade = negative.itemFade = negative.objectFade = -5.0f;
  negative.shadowQuality = 3;   // the filter as unsigned is large
  negative.shadowDistance = 3;  // below 3000: unchanged
  negative.decalQuantity = 5;   // the count as unsigned is large
  // Both distances are -5, below the limits of the lowest level, and that level is chosen; unlike
  // shadow distance, the field is not left alone.
  negative.distantObjectDetail = 1;
  negative.objectDetailFade = 1;

  const struct {
    const char* text;
    Record expected;
  } cases[] = {{"99999999999", huge}, {"-5", negative}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    PutKeys(EveryReadKey(c.text));
    AdvancedSettings = Record{};
    // These two fields can keep their previous level, so they get a known one. Huge text replaces
    // the shadow distance with 5, negative text leaves it at 3, and weapon debris stays at 3 in
    // both.
    AdvancedSettings.weaponDebris = 3;
    AdvancedSettings.shadowDistance = 3;
    ReadAdvancedSettings();
    EXPECT_EQ(Describe(AdvancedSettings), Describe(c.expected));
  }
}

// Checks the writer byte for byte, then checks that reading such a file and writing it again loses
// nothing.
TEST_F(AdvancedSettingsTest, RecordsWriteTheGoldenFilesAndPresetsPassThroughUnchanged) {
  // Needed for the second half: with another vendor weapon debris would read as 1 and the file
  // written from it would differ.
  UseVendor(kNvidia);
  const struct {
    const char* fixture;
    Record record;
  } cases[] = {{"ultra_rows.ini", UltraRows()},
               {"first_rows.ini", FirstRows()},
               {"second_rows.ini", SecondRows()},
               {"third_rows.ini", ThirdRows()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fixture);
    const std::string golden = Fixture(c.fixture);
    host::WriteFile(kPrefs, "");
    AdvancedSettings = c.record;
    WriteAdvancedSettings();
    // Compares the raw bytes, so the order of sections and keys, the number format and the line
    // ends all count.
    EXPECT_EQ(Bytes(), golden);

    // The same file as a preset: read from it, written into an empty preferences INI.
    const std::wstring preset = L"C:\\Games\\Q4\\Preset.ini";
    host::MakeFolders(L"C:\\Games\\Q4");
    host::WriteFile(preset, golden);
    host::WriteFile(kPrefs, "");
    // The reader and the writer both use CurrentIniPath. It points at the preset for the read and
    // must be set back before the write, or the preset would be overwritten and the preferences
    // would stay empty.
    CurrentIniPath = preset;
    AdvancedSettings = Record{};
    ReadAdvancedSettings();
    CurrentIniPath = kPrefs;
    WriteAdvancedSettings();
    EXPECT_EQ(Bytes(), golden);
  }
}

// Assigns no record, so it relies on starting with one that no other test has filled.
TEST_F(AdvancedSettingsTest, FreshProcessWritesOnlyTheFieldsItHasAValueFor) {
  WriteAdvancedSettings();
  EXPECT_EQ(Bytes(), Fixture("fresh_process.ini"));
}

// Writes an almost empty record over a full file. Settings without a known level must leave their
// keys as they are, while the others replace their text where it stands.
TEST_F(AdvancedSettingsTest, EveryKeyIsRewrittenInPlaceAndFieldsWithoutARowKeepTheirKeys) {
  const std::string ultra = Fixture("ultra_rows.ini");
  Put("[General]\r\nsLanguage=EN\r\n" + ultra);
  AdvancedSettings = Record{};  // nothing known for seven of the groups
  WriteAdvancedSettings();
  const std::string after = Bytes();
  // The added section takes 25 bytes, so the two after it must already be the start of the next
  // section: nothing was inserted between them or put in front.
  EXPECT_EQ(after.substr(0, 27), "[General]\r\nsLanguage=EN\r\n[D");
  // The same number of lines as before, plus the two put in front: no key was added a second time
  // and none was dropped.
  EXPECT_EQ(std::count(after.begin(), after.end(), '\n'),
            std::count(ultra.begin(), ultra.end(), '\n') + 2);
  const struct {
    const wchar_t* section;
    const wchar_t* key;
    const wchar_t* text;
  } keys[] = {
      // groups without a row: as the file had them
      {L"Display", L"iTexMipMapSkip", L"0"},
      {L"Display", L"iShadowMapResolution", L"4096"},
      {L"Display", L"fDirShadowDistance", L"20000"},
      {L"Decals", L"uMaxDecals", L"1000"},
      {L"Display", L"iMaxSkinDecalsPerFrame", L"25"},
      {L"TerrainManager", L"fBlockLevel0Distance", L"60000"},
      {L"Display", L"bForceIgnoreSmoothness", L"0"},
      {L"LightingShader", L"bScreenSpaceSubsurfaceScattering", L"1"},
      {L"Display", L"fMeshLODLevel2FadeDist", L"999999"},
      // the rest: written from the record
      {L"LightingShader", L"bScreenSpaceReflections", L"0"},
      {L"LOD", L"fLODFadeOutMultItems", L"0"},
      {L"Grass", L"fGrassStartFadeDistance", L"0"},
      {L"Display", L"bSAOEnable", L"1"},
      {L"NVHBAO", L"bEnable", L"0"},
      {L"Imagespace", L"bScreenSpaceBokeh", L"1"},
      {L"Display", L"iVolumetricLightingQuality", L"0"},
      {L"NVFlex", L"bNVFlexEnable", L"0"},
  };
  for (const auto& k : keys) {
    // Copies each wide character into a narrow one, which is enough for these plain ASCII key
    // names.
    SCOPED_TRACE(std::string(k.key, k.key + std::wcslen(k.key)));
    EXPECT_EQ(ReadIniString(k.section, k.key), k.text);
  }
}

// Expects a trace for each key written as an integer, and expects the writer to carry on with the
// remaining keys when one fails.
TEST_F(AdvancedSettingsTest, IntegerKeysAreTracedInWriteOrderAndFailuresGoOn) {
  // The grass distance belongs here despite its name, because it is written as an integer. The
  // order is that of the writes, so moving a row in the tables changes this list.
  const wchar_t* expected[] = {
      L"iTexMipMapSkip",       L"fGrassStartFadeDistance", L"iShadowMapResolution",
      L"uiShadowFilter",       L"uiOrthoShadowFilter",     L"iMaxFocusShadows",
      L"iMaxFocusShadowsDialogue", L"iDirShadowSplits",    L"uMaxDecals",
      L"uMaxSkinDecals",       L"uMaxSkinDecalsPerActor",  L"iMaxDecalsPerFrame",
      L"iMaxSkinDecalsPerFrame", L"iVolumetricLightingQuality", L"iQuality",
  };
  for (const bool folderExists : {true, false}) {
    SCOPED_TRACE(folderExists ? "writable" : "no folder");
    // Drops the folder from SetUp and the trace of the pass before; without it the second pass
    // would find a writable folder and too many pieces.
    host::Reset();
    if (folderExists) host::MakeFolders(kFolder);
    AdvancedSettings = UltraRows();
    WriteAdvancedSettings();
    const auto& pieces = host::DebugOutputPieces();
    // Each traced key takes ten pieces: the key is at offset 2, its value at 4 and the result at
    // 8. This has to be an ASSERT, since the loop below indexes by that count.
    ASSERT_EQ(pieces.size(), std::size(expected) * 10);
    for (std::size_t i = 0; i < std::size(expected); ++i) {
      EXPECT_EQ(pieces[i * 10 + 2], expected[i]);
      // The text for a failure ends in a space, and the comparison is exact.
      EXPECT_EQ(pieces[i * 10 + 8], folderExists ? L"true" : L"false ");
    }
    EXPECT_EQ(pieces[1 * 10 + 4], L"7000");
    EXPECT_EQ(pieces[2 * 10 + 4], L"4096");
    // A failed write must not create the file either, though every key was still traced.
    EXPECT_EQ(host::ReadFile(kPrefs).has_value(), folderExists);
  }
}

// The tables themselves: a row for every offered level, and the writers the file's text
// cannot show (the unsigned writer only for the two filters).
TEST_F(AdvancedSettingsTest, TablesCoverTheOfferedLevelsWithTheirWriters) {
  std::size_t keys = std::size(AdvancedFieldKeys);
  std::vector<std::wstring> unsignedKeys;
  for (const LevelTable& table : AdvancedLevelTables) {
    const std::string name(table.name, table.name + std::wcslen(table.name));
    SCOPED_TRACE(name);
    keys += table.keyCount;
    for (std::size_t i = 0; i < table.keyCount; ++i) {
      const std::wstring key = table.keys[i].key;
      if (table.keys[i].writer == IniWriter::UInt) unsignedKeys.push_back(key);
      if (key.compare(0, 4, L"uMax") == 0) {
        EXPECT_EQ(table.keys[i].writer, IniWriter::Int) << key;
      }
    }
    const auto offered = std::find_if(std::begin(kOfferedLevels), std::end(kOfferedLevels),
                                      [&](const auto& o) { return name == o.field; });
    ASSERT_NE(offered, std::end(kOfferedLevels));
    EXPECT_EQ(table.field, kLevelFields.at(name));
    for (std::int32_t level : offered->levels) EXPECT_NE(FindLevelRow(table, level), nullptr);
    for (std::int32_t missing : {0, 4, -1, 6}) {
      const bool offers = std::count(offered->levels.begin(), offered->levels.end(), missing);
      if (!offers && table.otherwise == nullptr) {
        EXPECT_EQ(FindLevelRow(table, missing), nullptr) << missing;
      }
    }
  }
  // One key each, no more: the golden file of the highest rows holds every key once.
  EXPECT_EQ(keys, IniKeys(Fixture("ultra_rows.ini")).size());
  EXPECT_EQ(unsignedKeys, (std::vector<std::wstring>{L"uiShadowFilter", L"uiOrthoShadowFilter"}));
  for (const FieldKey& field : AdvancedFieldKeys) EXPECT_NE(field.writer, IniWriter::UInt);
}

}  // namespace
