#include "advanced/advanced_settings.h"

AdvancedSettingsRecord AdvancedSettings;
