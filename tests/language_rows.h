#pragma once
// The rows of resources/languages.def, for the checks that go through every block.
#include <cstddef>

struct LanguageRow {
  int block;
  const char* file;    // in resources/strings/
  const char* word;    // searched in the Steam language
  const char* steam;   // a Steam language that chooses the block, "" for none
  const char* images;  // the button-image row that language shows
  const char* face;    // the fit check's second face
};

#define LANGUAGE(block, file, word, steam, images, face) {block, file, word, steam, images, face},
inline constexpr LanguageRow kLanguageRows[] = {
#include "resources/languages.def"
};
#undef LANGUAGE
inline constexpr int kLanguageBlocks = static_cast<int>(sizeof(kLanguageRows) / sizeof(kLanguageRows[0]));
