#include "options/display_settings.h"

DisplaySettingsRecord DisplaySettings;

// The keys come with their own change.
void ReadDisplaySettings() {}
void ReadPresetDisplaySettings() {}
void WriteDisplaySettings() {}
