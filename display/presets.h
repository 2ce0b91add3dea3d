#pragma once
// The install folder's quality presets, applied into the preferences INI.
#include <cstdint>

// 1 Low, 2 Medium, 3 High, 5 Ultra, 50 card not recognised (Low with a warning),
// 0 abandoned because the launcher is quitting. There is no 4.
using PresetTier = std::int32_t;

// False when nothing was applied: a tier without a preset, or its file missing.
bool ApplyPreset(PresetTier tier);
void ShowPresetMessage(int stringNumber);
