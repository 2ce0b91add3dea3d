#pragma once
// The install folder's registration, and starting the game from it.
#include <string>

#include "platform/types.h"

std::wstring InstallRegistryKey();
// Whether the key and its "Installed Path" value are there; repairs nothing.
bool InstallRegistrationExists();
// Runs the repair before it reports a missing registration.
bool IsInstallRegistered();
// Always ends with a separator (added when the stored value lacks one); ".\" when
// nothing, or nothing but an empty value, can be read.
std::wstring GetInstallPath();
bool LaunchGame();
void RepairInstallRegistration();
void PlayGame(platform::WindowHandle owner);
