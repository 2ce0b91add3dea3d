#include "tests/bench/options_save.h"

#include <cstdint>
#include <cwchar>

#include "platform/ini.h"
#include "settings/ini_files.h"
#include "settings/typed_ini.h"

namespace {

enum class Kind { Int, UInt, Bool, Float };

struct SavedKey {
  const wchar_t* section;
  const wchar_t* key;
  Kind kind;
  double value;
};

// The display keys and the advanced keys, in the order the save writes them.
const SavedKey kSaved[] = {
    {L"Display", L"iSize W", Kind::Int, 1920},
    {L"Display", L"iSize H", Kind::Int, 1080},
    {L"Display", L"bFull Screen", Kind::Bool, 1},
    {L"Display", L"bBorderless", Kind::Bool, 0},
    {L"Display", L"iMaxAnisotropy", Kind::UInt, 8},
    {L"Display", L"iAdapter", Kind::Int, 0},
    {L"Display", L"iPresentInterval", Kind::Int, 1},
    {L"Launcher", L"uLastAspectRatio", Kind::UInt, 1},
    {L"ImageSpace", L"bDoDepthOfField", Kind::Bool, 1},
    {L"ImageSpace", L"bScreenSpaceBokeh", Kind::Bool, 1},
    {L"ImageSpace", L"bMBEnable", Kind::Bool, 1},
    {L"ImageSpace", L"bLensFlare", Kind::Bool, 1},
    {L"Display", L"iTexMipMapSkip", Kind::Int, 0},
    {L"Display", L"iShadowMapResolution", Kind::Int, 2048},
    {L"Display", L"uiShadowFilter", Kind::UInt, 3},
    {L"Display", L"uiOrthoShadowFilter", Kind::UInt, 3},
    {L"Display", L"iMaxFocusShadows", Kind::Int, 4},
    {L"Display", L"iMaxFocusShadowsDialogue", Kind::Int, 4},
    {L"Display", L"fShadowDistance", Kind::Float, 3000},
    {L"Display", L"fDirShadowDistance", Kind::Float, 3000},
    {L"Display", L"iDirShadowSplits", Kind::Int, 3},
    {L"Display", L"fSplitDistanceMult", Kind::Float, 1.5},
    {L"Display", L"fBlendSplitDirShadow", Kind::Float, 48},
    {L"Decals", L"bDecals", Kind::Bool, 1},
    {L"Decals", L"bSkinnedDecals", Kind::Bool, 1},
    {L"Decals", L"uMaxDecals", Kind::Int, 100},
    {L"Decals", L"uMaxSkinDecals", Kind::Int, 35},
    {L"Decals", L"uMaxSkinDecalsPerActor", Kind::Int, 20},
    {L"Display", L"iMaxDecalsPerFrame", Kind::Int, 10},
    {L"Display", L"iMaxSkinDecalsPerFrame", Kind::Int, 3},
    {L"TerrainManager", L"fBlockMaximumDistance", Kind::Float, 250000},
    {L"TerrainManager", L"fBlockLevel0Distance", Kind::Float, 35000},
    {L"TerrainManager", L"fBlockLevel1Distance", Kind::Float, 70000},
    {L"TerrainManager", L"fBlockLevel2Distance", Kind::Float, 250000},
    {L"TerrainManager", L"fTreeLoadDistance", Kind::Float, 75000},
    {L"Display", L"bVolumetricLightingEnable", Kind::Bool, 1},
    {L"Display", L"iVolumetricLightingQuality", Kind::Int, 2},
    {L"NVFlex", L"bNVFlexEnable", Kind::Bool, 0},
    {L"Display", L"bSAOEnable", Kind::Bool, 1},
    {L"Display", L"bScreenSpaceReflections", Kind::Bool, 1},
    {L"Display", L"bScreenSpaceSubsurfaceScattering", Kind::Bool, 1},
    {L"Display", L"bForceIgnoreSmoothness", Kind::Bool, 0},
    {L"Display", L"bEnableWetnessMaterials", Kind::Bool, 1},
    {L"Display", L"bEnableRainOcclusion", Kind::Bool, 1},
    {L"Display", L"fLODFadeOutMultActors", Kind::Float, 15},
    {L"Display", L"fLODFadeOutMultObjects", Kind::Float, 15},
    {L"Display", L"fLODFadeOutMultItems", Kind::Float, 10},
    {L"Display", L"fMeshLODLevel1FadeDist", Kind::Float, 0.00001},
    {L"Display", L"fMeshLODLevel2FadeDist", Kind::Float, 1000000},
    {L"Grass", L"fGrassStartFadeDistance", Kind::Float, 7000},
    {L"Display", L"bUseBlurShader", Kind::Bool, 0},
    {L"Display", L"bDoHighDynamicRange", Kind::Bool, 1},
    {L"Water", L"bUseWaterDisplacements", Kind::Bool, 1},
    {L"Water", L"iWaterReflectHeight", Kind::Int, 512},
    {L"Launcher", L"bEnableFileSelection", Kind::Bool, 0},
};
static_assert(sizeof kSaved / sizeof kSaved[0] == 55, "the Options save writes 55 keys");

const wchar_t* const kFillerSections[] = {L"General", L"Interface", L"Controls", L"Audio",
                                          L"Particles", L"SaveGame", L"LOD", L"Weather"};

}  // namespace

std::string PrefsText(int lines) {
  std::string text;
  int written = 0;
  auto line = [&](const std::string& l) {
    text += l + "\r\n";
    ++written;
  };
  auto narrow = [](const wchar_t* wide) { return std::string(wide, wide + std::wcslen(wide)); };
  // The launcher's keys first, section by section, with a few of the game's around them.
  const wchar_t* section = nullptr;
  for (const auto& saved : kSaved) {
    if (!section || std::wcscmp(section, saved.section) != 0) {
      if (section) line("");
      section = saved.section;
      line("[" + narrow(section) + "]");
    }
    line(narrow(saved.key) + "=" + (saved.kind == Kind::Float ? "1.0000" : "0"));
    line("s" + narrow(saved.key).substr(1) + "Extra=some game value");
  }
  // Then the rest of the game's settings, up to the wanted size.
  for (int block = 0; written < lines; ++block) {
    line("");
    line("[" + narrow(kFillerSections[block % 8]) + (block >= 8 ? std::to_string(block) : "") +
         "]");
    for (int k = 0; k < 20 && written < lines; ++k)
      line("fSetting" + std::to_string(k) + "=" + std::to_string(k * 37 % 1000) + ".5000");
  }
  return text;
}

void SaveOptions(int round) {
  const double factor = round % 2 ? 2.0 : 1.0;
  for (const auto& saved : kSaved) {
    switch (saved.kind) {
      case Kind::Int:
        WriteIniInt(saved.section, saved.key, static_cast<std::int32_t>(saved.value * factor) + 1);
        break;
      case Kind::UInt:
        WriteIniUInt(saved.section, saved.key, static_cast<std::uint32_t>(saved.value * factor) + 1);
        break;
      case Kind::Bool:
        WriteIniBool(saved.section, saved.key, (round + static_cast<int>(saved.value)) % 2 != 0);
        break;
      case Kind::Float:
        WriteIniFloat(saved.section, saved.key, static_cast<float>(saved.value * factor));
        break;
    }
  }
}

double ReadOptions() {
  double sum = 0;
  for (const auto& saved : kSaved) {
    switch (saved.kind) {
      case Kind::Int: sum += ReadIniInt(saved.section, saved.key); break;
      case Kind::UInt: sum += static_cast<std::uint32_t>(ReadIniInt(saved.section, saved.key)); break;
      case Kind::Bool: sum += ReadIniBool(saved.section, saved.key); break;
      case Kind::Float: sum += ReadIniFloat(saved.section, saved.key); break;
    }
  }
  // The dialog also reads a few keys it does not write.
  sum += ReadIniString(L"Display", L"sAntiAliasing").size();
  sum += ReadIniString(L"Display", L"sD3DDevice").size();
  sum += ReadIniInt(L"Display", L"iShadowMapResolution");
  sum += ReadIniFloat(L"Display", L"fShadowDistance");
  sum += ReadIniBool(L"Launcher", L"bEnableFileSelection");
  return sum;
}
