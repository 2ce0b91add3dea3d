#pragma once
// Picks video settings on its own: the card by name or PCI device id, a size from the
// desktop, then the matching preset.
#include <string>

#include "display/presets.h"

void DetectHardwareDefaults();
PresetTier RecognizeGraphicsCard();
PresetTier MatchGraphicsCard(const std::wstring& name, const std::wstring& deviceId);
