#pragma once
// The Steam client library, steam_api64.dll from the launcher's own folder, loaded at
// run time so that the launcher starts without it.
#include <string>

#include "platform/types.h"

namespace platform {

// Loads the library on first use; false when it is missing or does not initialise.
bool SteamInit();
// The apps interface, or null (no library, no initialisation, or none given).
SteamAppsHandle SteamApps();
// The interface's current game language; empty when it gives no text.
std::string SteamCurrentGameLanguage(SteamAppsHandle apps);
void SteamShutdown();

}  // namespace platform
