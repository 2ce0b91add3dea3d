#pragma once
// The one path that every typed INI call goes to.
#include <string>

// Empty until the bootstrap; then the preferences INI, or briefly a preset file.
extern std::wstring CurrentIniPath;
