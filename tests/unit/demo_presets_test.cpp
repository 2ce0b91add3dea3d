// The demo install's four presets: applied and read back, each gives its own levels, and
// every key a preset holds reaches the preferences with its value.
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "display/presets.h"
#include "settings/ini_files.h"
#include "tests/unit/advanced_record_text.h"
#include "tests/unit/fixture.h"

namespace {

// What a preset's levels read back as, in a row of the table below.
struct Levels {
  // The table rows fill these fields by position, so their order here is part of the table: moving
  // or inserting one shifts the values of those after it.
  QualityLevel texture, lighting, godrays, weaponDebris, shadowQuality, shadowDistance, decals,
      distant, objectFade;
  std::int32_t ambientOcclusion, depthOfField;
  bool reflections, wetness, rainOcclusion, motionBlur, lensFlare;
  std::uint32_t grass;
  float actors, items, objects;
};
// The whole record, so that a field the row does not name is compared at its start value.
AdvancedSettingsRecord Expected(const Levels& l) {
  AdvancedSettingsRecord r;
  r.textureQuality = l.texture;
  r.lightingQuality = l.lighting;
  r.godraysQuality = l.godrays;
  r.weaponDebris = l.weaponDebris;
  r.shadowQuality = l.shadowQuality;
  r.shadowDistance = l.shadowDistance;
  r.decalQuantity = l.decals;
  r.distantObjectDetail = l.distant;
  // The names cross over: the level objectFade belongs to objectDetailFade, while the record's own
  // objectFade is the distance held in objects.
  r.objectDetailFade = l.objectFade;
  r.ambientOcclusion = l.ambientOcclusion;
  r.depthOfField = l.depthOfField;
  r.screenSpaceReflections = l.reflections;
  r.wetness = l.wetness;
  r.rainOcclusion = l.rainOcclusion;
  r.motionBlur = l.motionBlur;
  r.lensFlare = l.lensFlare;
  r.grassFade = l.grass;
  r.actorFade = l.actors;
  r.itemFade = l.items;
  r.objectFade = l.objects;
  return r;
}

class DemoPresets : public LauncherTest {
 protected:
  void SetUp() override {
    LauncherTest::SetUp();
    RegisterInstall();
    // The name is widened one char at a time, which is right only for plain ASCII names like
    // these.
    for (const char* name : {"Low.ini", "Medium.ini", "High.ini", "Ultra.ini"})
      host::WriteFile(L"C:\\Games\\Q4\\" + std::wstring(name, name + std::strlen(name)),
                      SourceFile("demo/" + std::string(name)));
    host::MakeFolders(L"C:\\Users\\player\\Documents\\My Games\\Quorvex4\\");
    // An NVIDIA adapter, so that the weapon debris keys count.
    host::ScriptedAdapter adapter;
    adapter.vendorId = 0x10DE;
    // The adapter has to be scripted before Direct3D is opened, or opening would not find it.
    host::SetDirect3D(host::Direct3DRuntime::Works, adapter);
    OpenDirect3D();
  }
  // Runs after a failed assertion in a test body as well, so Direct3D does not stay open for the
  // next test.
  void TearDown() override { CloseDirect3D(); }
};

TEST_F(DemoPresets, EachGivesItsLevelsAndEveryKeyReachesThePreferences) {
  struct Case {
    // The number ApplyPreset takes, not the row's place: the fourth row is 5.
    PresetTier tier;
    const char* file;
    Levels levels;
    std::int32_t antiAliasing;
    std::uint32_t anisotropy;
    bool highDynamicRange;
  } cases[] = {
      // Low's shadow distance 1 writes what 2 writes, and so reads back as 2.
      {1, "Low.ini", {2, 2, 1, 1, 1, 2, 1, 1, 1, 0, 1, false, false, false, false, false, 2,
                      4.0f, 2.0f, 4.0f}, 1, 2, false},
      {2, "Medium.ini", {2, 2, 2, 2, 2, 2, 2, 2, 2, 1, 1, false, true, false, true, true, 3,
                         6.0f, 4.0f, 6.0f}, 1, 4, true},
      {3, "High.ini", {3, 3, 3, 3, 3, 3, 3, 3, 3, 1, 2, true, true, true, true, true, 5,
                       10.0f, 6.0f, 10.0f}, 2, 8, true},
      {5, "Ultra.ini", {5, 5, 5, 5, 5, 5, 5, 5, 5, 2, 2, true, true, true, true, true, 7,
                        15.0f, 10.0f, 15.0f}, 2, 16, true},
  };
  for (const Case& c : cases) {
    // Starting from an empty file, a key found afterwards was put there by this preset and not by
    // the one before.
    host::WriteFile(PrefsIniPath(), "");
    AdvancedSettings = {};
    DisplaySettings = {};
    ApplyPreset(c.tier);
    const auto prefs = IniKeys(host::ReadFile(PrefsIniPath()).value_or(""));
    // Goes through the preset's keys only; the preferences may hold others without failing the
    // test.
    for (const auto& [key, value] : IniKeys(SourceFile("demo/" + std::string(c.file)))) {
      const auto written = prefs.find(key);
      ASSERT_NE(written, prefs.end()) << c.file << ": " << key << " is not carried";
      // Compared as numbers, so a different spelling such as 4.0 against 4.000000 is no mismatch.
      EXPECT_EQ(std::strtod(written->second.c_str(), nullptr), std::strtod(value.c_str(), nullptr))
          << c.file << ": " << key << " " << value << " became " << written->second;
    }
    // Cleared a second time, so that the levels checked below come from reading the file back and
    // not from what ApplyPreset left in memory.
    AdvancedSettings = {};
    DisplaySettings = {};
    // The two readers take no path, so the file to read is set before they are called.
    CurrentIniPath = PrefsIniPath();
    ReadAdvancedSettings();
    ReadPresetDisplaySettings();
    // The whole record is compared as text, so a failure shows the differing fields and not just
    // that two records are unequal.
    EXPECT_EQ(Describe(AdvancedSettings), Describe(Expected(c.levels))) << c.file;
    EXPECT_EQ(DisplaySettings.antiAliasing, c.antiAliasing) << c.file;
    EXPECT_EQ(DisplaySettings.maxAnisotropy, c.anisotropy) << c.file;
    EXPECT_EQ(DisplaySettings.highDynamicRange, c.highDynamicRange) << c.file;
    // Off in all four presets, even in the three that turn motion blur on.
    EXPECT_FALSE(DisplaySettings.blurShader) << c.file;
  }
}

TEST_F(DemoPresets, LowFadesAndGrassLieBelowUltras) {
  const auto low = IniKeys(SourceFile("demo/Low.ini")), ultra = IniKeys(SourceFile("demo/Ultra.ini"));
  // Keys are written as section/key in small letters. A key missing from either file makes at()
  // throw, which fails the test. The values are compared as numbers because as text 15.0 would
  // sort before 4.0.
  for (const char* key : {"lod/flodfadeoutmultactors", "lod/flodfadeoutmultitems",
                          "lod/flodfadeoutmultobjects", "grass/fgrassstartfadedistance"})
    EXPECT_LT(std::strtod(low.at(key).c_str(), nullptr), std::strtod(ultra.at(key).c_str(), nullptr))
        << key;
}

}  // namespace
