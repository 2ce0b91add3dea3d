#pragma once
// The player's folders for the game. Both paths end with a separator and follow the
// known folders' current locations.
#include <string>

std::wstring MyGamesGameFolder();
std::wstring LocalAppDataGameFolder();
void CreateUserFolders();
