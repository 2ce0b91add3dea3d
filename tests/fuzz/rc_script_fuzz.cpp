// The resource-script reader the stand-in builds its windows with (and the resource check
// holds the built templates to): any text, the launcher's own scripts as they are or
// changed, and scripts this target writes from dialogs and controls the input picks.
// Checks:
// - on any text it either reads, the same each time, or refuses with its own error,
//   which names the script; no other exception and no crash;
// - a script written here reads as what was written: each dialog's place, size, caption
//   and styles (a caption brings its bar), each control in order with its text (UTF-8,
//   commas and doubled quotes within it), its id by number or by a name of the header,
//   its class, place and size, and the styles the resource compiler gives it: for
//   CONTROL the child and visible bits and those named, for the short statements
//   (LTEXT, PUSHBUTTON, ...) their kind's default when none is named;
// - a dialog given twice is refused.
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/host/rc_script.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

const std::string kWhere = "fuzz.rc";

std::string Dump(const script::Scripts& scripts) {
  std::string text;
  for (const auto& [id, dialog] : scripts.dialogs) {
    text += "dialog " + std::to_string(id) + " " + fuzz::Printable(dialog.caption) + " " +
            std::to_string(dialog.style) + " " + std::to_string(dialog.exStyle) + " " +
            std::to_string(dialog.x) + "," + std::to_string(dialog.y) + "," +
            std::to_string(dialog.width) + "," + std::to_string(dialog.height) + "\n";
    for (const auto& c : dialog.controls)
      text += "  " + std::to_string(c.id) + " " + fuzz::Printable(c.className) + " " +
              fuzz::Printable(c.text) + " " + std::to_string(c.imageId) + " " +
              std::to_string(c.style) + " " + std::to_string(c.exStyle) + " " +
              std::to_string(c.x) + "," + std::to_string(c.y) + "," + std::to_string(c.width) +
              "," + std::to_string(c.height) + "\n";
  }
  for (const auto& [id, bitmap] : scripts.bitmaps) text += "bitmap " + std::to_string(id) + " " + bitmap.file + "\n";
  return text;
}

// Reads the text; false when the reader refuses it, with an error that names the script.
bool Read(const std::string& text, const script::IdNames& names, script::Scripts& scripts) {
  try {
    script::ReadScript(text, kWhere, names, scripts);
    return true;
  } catch (const std::runtime_error& error) {
    FUZZ_CHECK(std::string(error.what()).find(kWhere) != std::string::npos);
    return false;
  }
}

// Style names and the bits the platform's headers give them.
const std::pair<const char*, std::uint32_t> kStyles[] = {
    {"WS_TABSTOP", 0x00010000}, {"WS_GROUP", 0x00020000}, {"WS_DISABLED", 0x08000000},
    {"WS_VSCROLL", 0x00200000}, {"WS_BORDER", 0x00800000}, {"SS_CENTER", 0x1},
    {"CBS_DROPDOWNLIST", 0x3},  {"BS_AUTOCHECKBOX", 0x3},  {"TBS_TOP", 0x4},
    {"DS_SETFONT", 0x40},       {"WS_POPUP", 0x80000000},  {"WS_CLIPSIBLINGS", 0x04000000}};
constexpr std::uint32_t kChildVisible = 0x40000000 | 0x10000000;

// A style expression of names and numbers, and the bits it stands for.
std::string StyleFrom(FuzzedDataProvider& input, std::uint32_t& bits) {
  std::string text;
  bits = 0;
  const int terms = input.ConsumeIntegralInRange(1, 4);
  for (int i = 0; i < terms; ++i) {
    if (i) text += input.ConsumeBool() ? " | " : "|";
    if (input.ConsumeIntegralInRange(0, 3) == 0) {
      const std::uint32_t number = input.ConsumeIntegral<std::uint16_t>();
      char hex[16];
      std::snprintf(hex, sizeof hex, "0x%X", number);
      text += hex;
      bits |= number;
    } else {
      const auto& style = kStyles[input.ConsumeIntegralInRange<std::size_t>(0, std::size(kStyles) - 1)];
      text += style.first;
      bits |= style.second;
    }
  }
  return text;
}

// A caption: plain letters, blanks, commas, doubled quotes, characters of two and three
// UTF-8 bytes; and the text it reads as.
std::string TextFrom(FuzzedDataProvider& input, std::wstring& read) {
  const char* const pieces[] = {"a", "Z", " ", ",", "\"\"", "\xC3\xA9", "\xE4\xB8\xAD", "7", "&", "(x)"};
  const wchar_t* const wide[] = {L"a", L"Z", L" ", L",", L"\"", L"\u00E9", L"\u4E2D", L"7", L"&", L"(x)"};
  std::string text;
  read.clear();
  const int count = input.ConsumeIntegralInRange(0, 12);
  for (int i = 0; i < count; ++i) {
    const auto k = input.ConsumeIntegralInRange<std::size_t>(0, std::size(pieces) - 1);
    text += pieces[k];
    read += wide[k];
  }
  return "\"" + text + "\"";
}

struct Kind {
  const char* keyword;  // "CONTROL" for the general statement
  const wchar_t* className;
  bool hasText;
  std::uint32_t defaultStyle;  // when none is named
};
const Kind kKinds[] = {
    {"CONTROL", nullptr, true, 0},
    {"LTEXT", L"Static", true, 0x00020000},            // SS_LEFT | WS_GROUP
    {"PUSHBUTTON", L"Button", true, 0x00010000},       // BS_PUSHBUTTON | WS_TABSTOP
    {"DEFPUSHBUTTON", L"Button", true, 0x00010001},    // BS_DEFPUSHBUTTON | WS_TABSTOP
    {"AUTOCHECKBOX", L"Button", true, 0x00010003},     // BS_AUTOCHECKBOX | WS_TABSTOP
    {"GROUPBOX", L"Button", true, 0x7},                // BS_GROUPBOX
    {"COMBOBOX", L"ComboBox", false, 0x00010001},      // CBS_SIMPLE | WS_TABSTOP
};
const wchar_t* const kClasses[] = {L"Static", L"Button", L"ComboBox", L"msctls_trackbar32"};

void Written(FuzzedDataProvider& input) {
  // The header's names for some ids.
  script::IdNames names;
  std::string header;
  const int named = input.ConsumeIntegralInRange(0, 6);
  for (int i = 0; i < named; ++i) {
    const std::string name = "IDC_FUZZ_" + std::to_string(i);
    names[name] = input.ConsumeIntegralInRange(1, 65535);
    header += "#define " + name + " " + std::to_string(names[name]) + "\n";
  }
  FUZZ_CHECK(script::ReadIdNames(header) == names);
  auto idFrom = [&](int& id) {
    if (named && input.ConsumeBool()) {
      const std::string name = "IDC_FUZZ_" + std::to_string(input.ConsumeIntegralInRange(0, named - 1));
      id = names.at(name);
      return name;
    }
    id = input.ConsumeIntegralInRange(1, 65535);
    return std::to_string(id);
  };
  auto number = [&](int& value) {
    value = input.ConsumeIntegralInRange(-2000, 32767);
    return std::to_string(value);
  };

  std::string text = "// written by the fuzz target\n#include \"resource_ids.h\"\n";
  std::map<int, script::DialogTemplate> expected;
  bool twice = false;
  const int dialogs = input.ConsumeIntegralInRange(1, 3);
  for (int d = 0; d < dialogs; ++d) {
    script::DialogTemplate dialog;
    int id = 0;
    const std::string idText = idFrom(id);
    twice = twice || expected.count(id);
    text += idText + " DIALOGEX " + number(dialog.x) + ", " + number(dialog.y) + ", " +
            number(dialog.width) + ", " + number(dialog.height) + "\n";
    text += "STYLE " + StyleFrom(input, dialog.style) + "\n";
    if (input.ConsumeBool()) text += "EXSTYLE " + StyleFrom(input, dialog.exStyle) + "\n";
    if (input.ConsumeBool()) {
      text += "CAPTION " + TextFrom(input, dialog.caption) + "\n";
      dialog.style |= 0x00C00000;
    }
    text += "FONT 8, \"MS Shell Dlg\"\nBEGIN\n";
    const int controls = input.ConsumeIntegralInRange(0, 8);
    for (int c = 0; c < controls; ++c) {
      const Kind& kind = kKinds[input.ConsumeIntegralInRange<std::size_t>(0, std::size(kKinds) - 1)];
      script::ControlTemplate control;
      std::string line = std::string("  ") + kind.keyword + " ";
      if (kind.hasText) line += TextFrom(input, control.text) + ", ";
      line += idFrom(control.id) + ", ";
      if (!kind.className) {
        control.className = kClasses[input.ConsumeIntegralInRange<std::size_t>(0, std::size(kClasses) - 1)];
        line += "\"" + std::string(control.className.begin(), control.className.end()) + "\", ";
        std::uint32_t bits = 0;
        line += StyleFrom(input, bits) + ", ";
        control.style = kChildVisible | bits;
      } else {
        control.className = kind.className;
        control.style = kChildVisible | kind.defaultStyle;
      }
      line += number(control.x) + ", " + number(control.y) + ", " + number(control.width) + ", " +
              number(control.height);
      text += line + "\n";
      dialog.controls.push_back(control);
    }
    text += "END\n\n";
    expected.emplace(id, dialog);
  }

  script::Scripts read;
  if (twice) {
    FUZZ_CHECK(!Read(text, names, read));  // a dialog given twice
    return;
  }
  if (!Read(text, names, read)) {
    std::fprintf(stderr, "refused:\n%s\n", text.c_str());
    fuzz::Broken("a script written here reads", __FILE__, __LINE__);
  }
  script::Scripts want;
  want.dialogs = expected;
  if (Dump(read) != Dump(want)) {
    std::fprintf(stderr, "script:\n%s\nread:\n%s\nwritten:\n%s\n", text.c_str(), Dump(read).c_str(),
                 Dump(want).c_str());
    fuzz::Broken("a script written here reads as written", __FILE__, __LINE__);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 0 && data[0] % 2 == 0) {
    // Any text, with the names of the launcher's header: read twice, alike, or refused.
    static const script::IdNames names = [] {
      std::ifstream header(LAUNCHER_SOURCE_DIR "/resources/resource_ids.h");
      std::ostringstream text;
      text << header.rdbuf();
      const script::IdNames found = script::ReadIdNames(text.str());
      FUZZ_CHECK(found.count("IDD_SHEET_DETAIL"));
      return found;
    }();
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    script::Scripts first, second;
    const bool read = Read(text, names, first);
    FUZZ_CHECK(Read(text, names, second) == read);
    if (read) FUZZ_CHECK(Dump(first) == Dump(second));
    return 0;
  }
  FuzzedDataProvider input(data, size);
  input.ConsumeIntegral<std::uint8_t>();
  Written(input);
  return 0;
}
