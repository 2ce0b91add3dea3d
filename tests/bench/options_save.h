#pragma once
// What the Options dialog does to the preferences INI, one call at a time: the display
// keys and the advanced settings read when it opens, and written when OK is pressed.
// Shared by the host and the Windows benchmarks.
#include <string>

// A preferences INI of about this many lines, laid out like the game's.
std::string PrefsText(int lines);
// WriteDisplaySettings, then WriteAdvancedSettings, in one batch as OK writes them; odd
// and even rounds save different choices, so that every write but the two fixed display
// keys changes the file.
void SaveOptions(int round);
// ReadDisplaySettings, then ReadAdvancedSettings; returns a sum so that nothing is
// optimised away.
double ReadOptions();
