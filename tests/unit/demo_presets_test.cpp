// The demo install's four presets: applied and read back, each gives its own levels, and
// every key a preset holds reaches the preferences with its value.
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>

#include "display/presets.h"
#include "settings/ini_files.h"
#include "tests/unit/fixture.h"

namespace {

struct Levels {
  QualityLevel texture, lighting, godrays, weaponDebris, shadowQuality, shadowDistance, decals,
      distant, objectFade;
  std::int32_t ambientOcclusion, depthOfField;
  bool reflections, wetness, rainOcclusion, motionBlur, lensFlare;
  std::uint32_t grass;
  float actors, items, objects;
};
Levels Of(const AdvancedSettingsRecord& a) {
  return {a.textureQuality, a.lightingQuality, a.godraysQuality, a.weaponDebris,
          a.shadowQuality, a.shadowDistance, a.decalQuantity, a.distantObjectDetail,
          a.objectDetailFade, a.ambientOcclusion, a.depthOfField, a.screenSpaceReflections,
          a.wetness, a.rainOcclusion, a.motionBlur, a.lensFlare, a.grassFade, a.actorFade,
          a.itemFade, a.objectFade};
}
auto Tie(const Levels& l) {
  return std::tie(l.texture, l.lighting, l.godrays, l.weaponDebris, l.shadowQuality,
                  l.shadowDistance, l.decals, l.distant, l.objectFade, l.ambientOcclusion,
                  l.depthOfField, l.reflections, l.wetness, l.rainOcclusion, l.motionBlur,
                  l.lensFlare, l.grass, l.actors, l.items, l.objects);
}
bool operator==(const Levels& x, const Levels& y) { return Tie(x) == Tie(y); }
std::ostream& operator<<(std::ostream& out, const Levels& l) {
  return out << "texture " << l.texture << " lighting " << l.lighting << " godrays " << l.godrays
             << " debris " << l.weaponDebris << " shadow " << l.shadowQuality << "/"
             << l.shadowDistance << " decals " << l.decals << " distant " << l.distant
             << " fade " << l.objectFade << " ao " << l.ambientOcclusion << " dof "
             << l.depthOfField << " bools " << l.reflections << l.wetness << l.rainOcclusion
             << l.motionBlur << l.lensFlare << " grass " << l.grass << " lod " << l.actors
             << "/" << l.items << "/" << l.objects;
}

class DemoPresets : public LauncherTest {
 protected:
  void SetUp() override {
    LauncherTest::SetUp();
    RegisterInstall();
    for (const char* name : {"Low.ini", "Medium.ini", "High.ini", "Ultra.ini"})
      host::WriteFile(L"C:\\Games\\Q4\\" + std::wstring(name, name + std::strlen(name)),
                      SourceFile("demo/" + std::string(name)));
    host::MakeFolders(L"C:\\Users\\player\\Documents\\My Games\\Quorvex4\\");
    // An NVIDIA adapter, so that the weapon debris keys count.
    host::ScriptedAdapter adapter;
    adapter.vendorId = 0x10DE;
    host::SetDirect3D(host::Direct3DRuntime::Works, adapter);
    OpenDirect3D();
  }
  void TearDown() override { CloseDirect3D(); }
};

TEST_F(DemoPresets, EachGivesItsLevelsAndEveryKeyReachesThePreferences) {
  struct Case {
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
    host::WriteFile(PrefsIniPath(), "");
    AdvancedSettings = {};
    DisplaySettings = {};
    ApplyPreset(c.tier);
    const auto prefs = IniKeys(host::ReadFile(PrefsIniPath()).value_or(""));
    for (const auto& [key, value] : IniKeys(SourceFile("demo/" + std::string(c.file)))) {
      const auto written = prefs.find(key);
      ASSERT_NE(written, prefs.end()) << c.file << ": " << key << " is not carried";
      EXPECT_EQ(std::strtod(written->second.c_str(), nullptr), std::strtod(value.c_str(), nullptr))
          << c.file << ": " << key << " " << value << " became " << written->second;
    }
    AdvancedSettings = {};
    DisplaySettings = {};
    CurrentIniPath = PrefsIniPath();
    ReadAdvancedSettings();
    ReadPresetDisplaySettings();
    EXPECT_EQ(Of(AdvancedSettings), c.levels) << c.file;
    EXPECT_EQ(DisplaySettings.antiAliasing, c.antiAliasing) << c.file;
    EXPECT_EQ(DisplaySettings.maxAnisotropy, c.anisotropy) << c.file;
    EXPECT_EQ(DisplaySettings.highDynamicRange, c.highDynamicRange) << c.file;
    EXPECT_FALSE(DisplaySettings.blurShader) << c.file;
  }
}

TEST_F(DemoPresets, LowFadesAndGrassLieBelowUltras) {
  const auto low = IniKeys(SourceFile("demo/Low.ini")), ultra = IniKeys(SourceFile("demo/Ultra.ini"));
  for (const char* key : {"lod/flodfadeoutmultactors", "lod/flodfadeoutmultitems",
                          "lod/flodfadeoutmultobjects", "grass/fgrassstartfadedistance"})
    EXPECT_LT(std::strtod(low.at(key).c_str(), nullptr), std::strtod(ultra.at(key).c_str(), nullptr))
        << key;
}

}  // namespace
