#include "advanced/advanced_settings.h"

AdvancedSettingsRecord AdvancedSettings;

// The keys and level tables come with their own change.
void ReadAdvancedSettings() {}
void WriteAdvancedSettings() {}
