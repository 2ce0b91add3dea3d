#pragma once
// The install folder's quality presets, applied into the preferences INI.
#include <cstdint>
#include <string>

#include "platform/types.h"

// 1 Low, 2 Medium, 3 High, 5 Ultra, 50 card not recognised (Low with a warning),
// 0 abandoned because the launcher is quitting. There is no 4.
using PresetTier = std::int32_t;

// False when nothing was applied: a tier without a preset, or its file missing. The
// preset's message shows only once its writes are in the file; when they could not be
// made, the player is told the settings were not saved instead.
bool ApplyPreset(PresetTier tier);
void ShowPresetMessage(int stringNumber);
// The video settings could not be saved into this file (its path is shown).
void ShowSaveFailedMessage(platform::WindowHandle owner, const std::wstring& file);
