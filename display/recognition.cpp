#include "display/recognition.h"

// Recognition comes with its own change; until then every card is unknown and nothing
// is applied.
void DetectHardwareDefaults() {}
PresetTier RecognizeGraphicsCard() { return 0; }
PresetTier MatchGraphicsCard(const std::wstring&, const std::wstring&) { return 50; }
