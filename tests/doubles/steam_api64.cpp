// A stand-in for the Steam client library: it runs when "Q4_STEAM_LANGUAGE" names a
// language (initialisation fails when it is unset, as without a running client) and
// reports that language through entry 4 of its apps interface. Built with
// VERSIONED_APPS it gives the interface only under a versioned name.
#include <windows.h>

namespace {
// Read from the process environment at every call, so a test can change it.
char language[128];
const char* Language() {
  const DWORD length = GetEnvironmentVariableA("Q4_STEAM_LANGUAGE", language, sizeof(language));
  return length > 0 && length < sizeof(language) ? language : nullptr;
}

bool initialised = false;

struct Apps;
using Entry = void (*)();
bool No(Apps*) { return false; }
const char* CurrentGameLanguage(Apps*) { return Language() ? Language() : ""; }

const Entry kEntries[] = {
    reinterpret_cast<Entry>(No), reinterpret_cast<Entry>(No), reinterpret_cast<Entry>(No),
    reinterpret_cast<Entry>(No), reinterpret_cast<Entry>(CurrentGameLanguage)};
struct Apps {
  const Entry* entries;
};
Apps apps{kEntries};

void* TheApps() { return initialised ? &apps : nullptr; }
}  // namespace

extern "C" {
__declspec(dllexport) bool SteamAPI_Init() {
  initialised = Language() != nullptr;
  return initialised;
}

__declspec(dllexport) void SteamAPI_Shutdown() { initialised = false; }

#ifdef VERSIONED_APPS
__declspec(dllexport) void* SteamAPI_SteamApps_v008() { return TheApps(); }
#else
__declspec(dllexport) void* SteamApps() { return TheApps(); }
#endif
}
