#pragma once
// The install folder's quality presets, applied into the preferences INI.
#include "display/recognition.h"

void ApplyPreset(PresetTier tier);
void ShowPresetMessage(int stringNumber);
