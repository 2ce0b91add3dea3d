// The Steam client library as the test sets it up.
#include "platform/steam.h"

#include "platform/host/state.h"

namespace {
using namespace host::detail;
int appsMarker;
}  // namespace

namespace platform {

bool SteamInit() {
  if (S().steam == host::Steam::Missing) return false;
  ++S().steamInitCalls;
  return S().steam == host::Steam::Running;
}

// Only a running client gives the interface, as the real library does.
SteamAppsHandle SteamApps() {
  if (S().steam != host::Steam::Running || !S().steamAppsInterface) return nullptr;
  return &appsMarker;
}

// The client hands out a C string: the name ends at its first NUL.
std::string SteamCurrentGameLanguage(SteamAppsHandle apps) {
  return apps == &appsMarker ? S().steamLanguage.substr(0, S().steamLanguage.find('\0')) : "";
}

void SteamShutdown() {
  if (S().steam != host::Steam::Missing) ++S().steamShutdownCalls;
}

}  // namespace platform

namespace host {
void SetSteam(Steam state, const std::string& language, bool appsInterface) {
  S().steam = state;
  S().steamLanguage = language;
  S().steamAppsInterface = appsInterface;
}
int SteamInitCalls() { return S().steamInitCalls; }
int SteamShutdownCalls() { return S().steamShutdownCalls; }
}  // namespace host
