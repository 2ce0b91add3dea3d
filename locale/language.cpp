/*
 * Turns the language name from Steam into a string block by trying each word of the language table
 * in turn; the first hit sets LanguageIndex, which later string loads use.
 */
#include "locale/language.h"

#include <iterator>

#include "locale/strings.h"
#include "locale/text.h"

namespace {
#define LANGUAGE(block, file, word, steam, images, face) word,
const char* const kLanguageWords[] = {
#include "resources/languages.def"
};
#undef LANGUAGE

#define LANGUAGE(block, file, word, steam, images, face) block,
constexpr int kBlockNumbers[] = {
#include "resources/languages.def"
};
#undef LANGUAGE

// Run by the compiler: a row out of place stops the build, since the search below uses a word's
// position as its block number.
constexpr bool InBlockOrder() {
  for (int row = 0; row < static_cast<int>(std::size(kBlockNumbers)); ++row)
    if (kBlockNumbers[row] != row) return false;
  return true;
}
// The word's place is its block.
static_assert(InBlockOrder(), "resources/languages.def: the rows are not in block order");
}  // namespace

void SetLanguageFromSteam(const std::string& steamLanguage) {
  for (int block = 0; block < static_cast<int>(std::size(kLanguageWords)); ++block) {
    if (ContainsNoCase(steamLanguage, kLanguageWords[block])) {
      LanguageIndex = block;
      return;
    }
  }
}
