#pragma once
// The game's display keys of the preferences INI as one record.
#include <cstdint>

#include "display/direct3d.h"

struct DisplaySettingsRecord {
  std::int32_t width = 800;
  std::int32_t height = 600;
  std::int32_t otherWidth = 800;  // the other window mode's size, never stored
  std::int32_t otherHeight = 600;
  bool fullScreen = true;
  bool borderless = false;
  std::int32_t antiAliasing = 0;  // 0 off, 1 FXAA, 2 TAA
  std::uint32_t maxAnisotropy = 1;  // 1: off
  AspectClass aspect = Aspect16x9;
  bool blurShader = false;
  bool highDynamicRange = true;
};
extern DisplaySettingsRecord DisplaySettings;

// From the file CurrentIniPath names.
void ReadDisplaySettings();
void ReadPresetDisplaySettings();
void WriteDisplaySettings();
