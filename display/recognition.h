#pragma once
// Picks video settings on its own: the card by name or PCI device id, a size from the
// desktop, then the matching preset.
#include <cstdint>
#include <string>

// 1 Low, 2 Medium, 3 High, 5 Ultra, 50 card not recognised (Low with a warning),
// 0 abandoned because the launcher is quitting. There is no 4.
using PresetTier = std::int32_t;

void DetectHardwareDefaults();
PresetTier RecognizeGraphicsCard();
PresetTier MatchGraphicsCard(const std::wstring& name, const std::wstring& deviceId);
