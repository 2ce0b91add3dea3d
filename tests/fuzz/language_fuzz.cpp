// The language name Steam reports (any bytes: the languages' own names and words in any
// case, inside other text, a NUL) through the panel's creation: the text block and the
// button images. Checks:
// - the block is that of the first language, in block order, whose word is in the name
//   (ASCII letters in either case), else the first; the words are this target's own, held
//   to the languages' table by block when the target starts, so a word the table spells
//   otherwise, or a row this target does not know, is named;
// - the buttons show the images of the language the name is, in any case, or the Chinese
//   ones for a name holding "chinese", else the English ones, each button its own two
//   (the ids of resources/button_images.def, whose languages this target knows too);
// - the name counts only up to a NUL, as the client hands it out.
#include <cstdio>
#include <string>
#include <vector>

#include "app/main_panel.h"
#include "locale/strings.h"
#include "platform/host/control.h"
#include "platform/windows_ui.h"
#include "tests/fuzz/fuzz_launcher.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/language_rows.h"

namespace {

// The word each block's language is found by, in block order.
const char* const kWords[] = {"english", "french",    "italian", "german",  "spanish", "unused",
                              "polish",  "brazilian", "russian", "chinese", "japanese"};
// The languages with button images of their own, shown for the whole name; the Chinese
// ones for any name that holds "chinese".
const char* const kImageLanguages[] = {"english", "spanish",   "french",  "german", "italian",
                                       "polish",  "brazilian", "russian", "chinese"};
// Names Steam reports besides the words, and pieces a name may be put together from.
const char* const kOthers[] = {"schinese", "tchinese", "latam", "koreana", "portuguese",
                               "SPANISH",  "Brazilian", "s",    "t",       "x"};

std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// This target's own lists, held to the tables the launcher is built from.
bool HoldTheListsToTheTables() {
  bool held = std::size(kWords) == static_cast<std::size_t>(kLanguageBlocks);
  for (const LanguageRow& row : kLanguageRows) {
    const char* own = row.block < static_cast<int>(std::size(kWords)) ? kWords[row.block] : "(none)";
    if (own == std::string(row.word)) continue;
    std::fprintf(stderr, "block %d: resources/languages.def's word is \"%s\", this target's \"%s\"\n",
                 row.block, row.word, own);
    held = false;
  }
  held = held && std::size(kImageLanguages) == static_cast<std::size_t>(kButtonImageRows);
  for (int row = 0; row < kButtonImageRows; ++row) {
    const char* own = row < static_cast<int>(std::size(kImageLanguages)) ? kImageLanguages[row] : "(none)";
    if (own == std::string(ButtonImageRows[row].language)) continue;
    std::fprintf(stderr, "image row %d: resources/button_images.def has \"%s\", this target \"%s\"\n",
                 row, ButtonImageRows[row].language, own);
    held = false;
  }
  return held;
}

// The row of images the name shows.
const ButtonImageRow& ImagesOf(const std::string& name) {
  const std::string lower = Lower(name);
  for (int row = 0; row < kButtonImageRows - 1; ++row)
    if (lower == kImageLanguages[row]) return ButtonImageRows[row];
  if (lower.find("chinese") != std::string::npos) return ButtonImageRows[kButtonImageRows - 1];
  return ButtonImageRows[0];
}

// A byte from 0xF0 up is a piece: a word, or another name, in the case the byte picks,
// or a NUL.
std::string Piece(unsigned char byte, unsigned char pick) {
  if (byte == 0xFF) return std::string(1, '\0');
  const std::size_t words = std::size(kWords), all = words + std::size(kOthers);
  const std::size_t index = (static_cast<std::size_t>(byte - 0xF0) * 256 + pick) % all;
  std::string piece = index < words ? kWords[index] : kOthers[index - words];
  if (pick & 0x80)
    for (char& c : piece)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return piece;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool held = HoldTheListsToTheTables();
  FUZZ_CHECK(held);  // this target's words and image languages are the tables'
  const fuzz::FreshInput fresh;
  FuzzedDataProvider input(data, size);
  fuzz::RegisterInstall();
  std::string reported;
  const std::string bytes = input.ConsumeRandomLengthString(64);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte < 0xF0) {
      reported += bytes[i];
      continue;
    }
    const auto pick = static_cast<unsigned char>(i + 1 < bytes.size() ? bytes[++i] : 0);
    reported += Piece(byte, pick);
  }
  host::SetSteam(host::Steam::Running, reported);

  CreateMainPanel();
  const std::string name = reported.substr(0, reported.find('\0'));
  const std::string lower = Lower(name);
  int block = 0;
  for (std::size_t k = 0; k < std::size(kWords); ++k)
    if (lower.find(kWords[k]) != std::string::npos) {
      block = static_cast<int>(k);
      break;
    }
  FUZZ_CHECK(LanguageIndex == block);

  const ButtonImageRow& images = ImagesOf(name);
  const int shown[] = {host::BitmapId(platform::ShownImage(ButtonTable[0]->control)),
                       host::BitmapId(platform::ShownImage(ButtonTable[1]->control)),
                       host::BitmapId(platform::ShownImage(ButtonTable[3]->control)),
                       host::BitmapId(platform::ShownImage(ButtonTable[2]->control))};
  FUZZ_CHECK(shown[0] == images.play[0] && shown[1] == images.options[0] &&
             shown[2] == images.support[0] && shown[3] == images.exit[0]);
  const int (*pairs[])[2] = {&images.play, &images.options, &images.exit, &images.support};
  for (int slot : {0, 1, 2, 3}) {
    const BitmapButton& button = *ButtonTable[slot];
    FUZZ_CHECK(host::BitmapId(button.normalImage) == (*pairs[slot])[0]);
    FUZZ_CHECK(host::BitmapId(button.hoverImage) == (*pairs[slot])[1]);
    FUZZ_CHECK((*pairs[slot])[1] != (*pairs[slot])[0]);
  }
  return 0;
}
