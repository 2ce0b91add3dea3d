#include "options/display_settings.h"

DisplaySettingsRecord DisplaySettings;
