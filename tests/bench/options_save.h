#pragma once
// What the Options dialog does to the preferences INI: 60 reads when it opens, 55 writes
// one call at a time when OK is pressed. Shared by the host and the Windows benchmarks.
#include <string>

// A preferences INI of about this many lines, laid out like the game's.
std::string PrefsText(int lines);
// The 55 writes into CurrentIniPath; odd and even rounds write different values, so that
// every write changes the file.
void SaveOptions(int round);
// The 60 reads; returns a sum so that nothing is optimised away.
double ReadOptions();
