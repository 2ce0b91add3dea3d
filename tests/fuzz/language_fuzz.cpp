// The language name Steam reports (any bytes: the languages' own names in any case,
// inside other text, a NUL) through the panel's creation: the text block and the button
// images. Checks:
// - the block is that of the first language, in block order, whose word is in the name
//   (ASCII letters in either case), else the first;
// - the buttons show the images of the language the name is, in any case, or the Chinese
//   ones for a name holding "chinese", else the English ones, each button its own two;
// - the name counts only up to a NUL, as the client hands it out.
#include <string>

#include "app/main_panel.h"
#include "locale/strings.h"
#include "platform/host/control.h"
#include "platform/windows_ui.h"
#include "tests/fuzz/fuzz_launcher.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/language_rows.h"

namespace {


struct Images {
  const char* language;  // null: any name holding "chinese"
  int play, options, support, exit;  // the normal images; each hover image is its own
};
const Images kEnglish = {"english", 105, 259, 261, 107};
const Images kRows[] = {{"spanish", 316, 315, 317, 314},  {"french", 276, 275, 277, 274},
                        {"german", 284, 283, 285, 282},   {"italian", 348, 347, 349, 346},
                        {"polish", 292, 291, 293, 290},   {"brazilian", 300, 299, 301, 298},
                        {"russian", 308, 307, 309, 306},  {nullptr, 356, 355, 357, 354}};

std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

const Images& ImagesOf(const std::string& name) {
  const std::string lower = Lower(name);
  if (lower == kEnglish.language) return kEnglish;
  for (const Images& row : kRows)
    if (row.language && lower == row.language) return row;
  if (lower.find("chinese") != std::string::npos) return kRows[7];
  return kEnglish;
}

// Bytes from 0xF8 up: pieces of the names, as a client may put them together.
const std::string kPieces[8] = {"english", "chinese", "SPANISH", "Brazilian", "unused", "s", "t",
                                std::string(1, '\0')};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::FreshInput fresh;
  FuzzedDataProvider input(data, size);
  fuzz::RegisterInstall();
  std::string reported;
  for (char b : input.ConsumeRandomLengthString(64)) {
    const auto byte = static_cast<unsigned char>(b);
    reported += byte >= 0xF8 ? kPieces[byte & 7] : std::string(1, b);
  }
  host::SetSteam(host::Steam::Running, reported);

  CreateMainPanel();
  const std::string name = reported.substr(0, reported.find('\0'));
  const std::string lower = Lower(name);
  int block = 0;
  // The table's words, in block order; block 5's is no Steam language, but a name may
  // hold it.
  for (const LanguageRow& row : kLanguageRows)
    if (lower.find(row.word) != std::string::npos) {
      block = row.block;
      break;
    }
  FUZZ_CHECK(LanguageIndex == block);

  const Images& images = ImagesOf(name);
  const int shown[] = {host::BitmapId(platform::ShownImage(ButtonTable[0]->control)),
                       host::BitmapId(platform::ShownImage(ButtonTable[1]->control)),
                       host::BitmapId(platform::ShownImage(ButtonTable[3]->control)),
                       host::BitmapId(platform::ShownImage(ButtonTable[2]->control))};
  FUZZ_CHECK(shown[0] == images.play && shown[1] == images.options && shown[2] == images.support &&
             shown[3] == images.exit);
  for (int slot : {0, 1, 2, 3}) {
    const BitmapButton& button = *ButtonTable[slot];
    FUZZ_CHECK(host::BitmapId(button.hoverImage) != host::BitmapId(button.normalImage));
    FUZZ_CHECK(host::BitmapId(button.hoverImage) > 0);
  }
  return 0;
}
