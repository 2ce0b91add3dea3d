#pragma once
// The twenty advanced choices, derived from and written back as the game's INI keys.
#include <cstdint>

#include "advanced/advanced_record.h"

extern AdvancedSettingsRecord AdvancedSettings;

// From and into the file CurrentIniPath names.
void ReadAdvancedSettings();
void WriteAdvancedSettings();

// What the adapter's vendor offers: the third ambient occlusion level, and the weapon
// debris keys (they mean something to the game on such adapters only).
bool VendorHasHbao(std::uint32_t vendor);
bool VendorHasFlex(std::uint32_t vendor);
