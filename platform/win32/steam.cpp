// Only the entry points the launcher uses, declared from what it needs of them.
#include "platform/steam.h"

#include <windows.h>

namespace platform {

namespace {
using InitFunction = bool (*)();
using AppsFunction = void* (*)();
using ShutdownFunction = void (*)();
// The apps interface is an object whose first word is its table of entries; the
// current game language is entry 4 and takes the object as its only argument.
using LanguageEntry = const char* (*)(void* self);
constexpr int kLanguageSlot = 4;

// Libraries of other versions give the apps interface only under a versioned name.
const char* const kVersionedAppsNames[] = {
    "SteamAPI_SteamApps_v008", "SteamAPI_SteamApps_v009", "SteamAPI_SteamApps_v010",
    "SteamAPI_SteamApps_v007", "SteamAPI_SteamApps_v006"};

HMODULE Library() {
  static HMODULE library = [] {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return HMODULE{};
    std::wstring file(path, length);
    file = file.substr(0, file.rfind(L'\\') + 1) + L"steam_api64.dll";
    return LoadLibraryExW(file.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  }();
  return library;
}

template <typename F>
F Entry(const char* name) {
  HMODULE library = Library();
  if (!library) return nullptr;
  return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}
}  // namespace

bool SteamInit() {
  auto init = Entry<InitFunction>("SteamAPI_Init");
  return init && init();
}

SteamAppsHandle SteamApps() {
  if (auto apps = Entry<AppsFunction>("SteamApps")) return apps();
  for (const char* name : kVersionedAppsNames)
    if (auto apps = Entry<AppsFunction>(name)) return apps();
  return nullptr;
}

std::string SteamCurrentGameLanguage(SteamAppsHandle apps) {
  if (!apps) return "";
  auto table = *static_cast<LanguageEntry* const*>(apps);
  const char* language = table[kLanguageSlot](apps);
  return language ? language : "";
}

void SteamShutdown() {
  if (auto shutdown = Entry<ShutdownFunction>("SteamAPI_Shutdown")) shutdown();
}

}  // namespace platform
