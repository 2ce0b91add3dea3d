#pragma once
// The game's INI files and the one path that every typed INI call goes to.
#include <string>

#include "settings/current_ini.h"


// Built anew at every call from the player's and the install's folders.
std::wstring GameIniPath();
std::wstring DefaultIniPath();
std::wstring PrefsIniPath();
std::wstring PrefsTemplatePath();

// Creates the player's INI files from the install's copies and replaces a game INI of
// another language; ends the process when a game INI is needed and no default exists.
void BootstrapIniFiles();
