#pragma once
// Picks video settings on its own: the card by name or PCI device id, a size from the
// desktop, then the matching preset.
#include <string>
#include <vector>

#include "display/presets.h"
#include "platform/graphics_adapters.h"

// A detection that applies no preset (its file missing, the launcher quitting) leaves
// DisplaySettings as it found it and returns false: half a detection would reach the
// file with the next write.
bool DetectHardwareDefaults();
PresetTier RecognizeGraphicsCard();
PresetTier MatchGraphicsCard(const std::wstring& name, const std::wstring& deviceId);
// For a card the tables do not know: the hardware adapter with the most dedicated video
// memory, when an NVIDIA, AMD or Intel one, gets its tier by that memory; else 50.
PresetTier TierByVideoMemory(const std::vector<platform::GraphicsAdapter>& adapters);
