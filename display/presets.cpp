#include "display/presets.h"

// Presets come with their own change.
void ApplyPreset(PresetTier) {}
void ShowPresetMessage(int) {}
