#pragma once
// The twenty advanced choices, derived from and written back as the game's INI keys.
#include "advanced/advanced_record.h"

extern AdvancedSettingsRecord AdvancedSettings;

// From and into the file CurrentIniPath names.
void ReadAdvancedSettings();
void WriteAdvancedSettings();
