#include "locale/language.h"

#include <iterator>

#include "locale/strings.h"
#include "locale/text.h"

namespace {
// In block order. Block 5 holds Latin-American Spanish, which no Steam name selects.
const char* const kLanguageWords[] = {"english", "french",  "italian",   "german",
                                      "spanish", "unused",  "polish",    "brazilian",
                                      "russian", "chinese", "japanese"};
}  // namespace

void SetLanguageFromSteam(const std::string& steamLanguage) {
  for (int block = 0; block < static_cast<int>(std::size(kLanguageWords)); ++block) {
    if (ContainsNoCase(steamLanguage, kLanguageWords[block])) {
      LanguageIndex = block;
      return;
    }
  }
}
