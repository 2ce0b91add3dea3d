#pragma once
// The interface language, chosen once from the language Steam reports.
#include <string>

// Block k of the string table when the word of row k of resources/languages.def occurs
// in the Steam language (ignoring case, in block order); LanguageIndex is left alone
// otherwise.
void SetLanguageFromSteam(const std::string& steamLanguage);
