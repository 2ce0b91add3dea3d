/*
 * Builds each path afresh from the known folders on every call, so nothing is cached.
 */
#include "app/user_folders.h"

#include "app/shell_state.h"
#include "platform/files.h"
#include "platform/shell.h"

namespace {
std::wstring Documents() { return platform::KnownFolderPath(platform::KnownFolder::Documents); }
}  // namespace

std::wstring MyGamesGameFolder() {
  return Documents() + L"\\My Games\\" + GameRegistryName + L"\\";
}

std::wstring LocalAppDataGameFolder() {
  return platform::KnownFolderPath(platform::KnownFolder::LocalAppData) + L"\\" +
         GameRegistryName + L"\\";
}

// One level each; failures (already there, or impossible) do not matter here.
void CreateUserFolders() {
  // The parent goes first: with one level made per call, the game's folder could not be created
  // while "My Games" is missing.
  platform::CreateFolder(Documents() + L"\\My Games");
  platform::CreateFolder(Documents() + L"\\My Games\\" + GameRegistryName);
  platform::CreateFolder(LocalAppDataGameFolder());
}
