#include "platform/host/rc_script.h"

#include <cctype>
#include <cstdint>
#include <sstream>
#include <stdexcept>

namespace script {

// UTF-8, as the scripts and the stand-in's names are written.
std::wstring Widen(const std::string& text) {
  std::wstring out;
  for (std::size_t i = 0; i < text.size();) {
    // The lead byte tells how many bytes follow and keeps its low bits: C3 A9 gives 3, then (3 <<
    // 6) | 0x29 = 0xE9. A sequence cut off by the end of the text stops there.
    auto b = static_cast<unsigned char>(text[i]);
    std::uint32_t c = b;
    int extra = 0;
    if (b >= 0xF0) { c = b & 0x07; extra = 3; }
    else if (b >= 0xE0) { c = b & 0x0F; extra = 2; }
    else if (b >= 0xC0) { c = b & 0x1F; extra = 1; }
    ++i;
    for (int k = 0; k < extra && i < text.size(); ++k, ++i)
      c = (c << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
    // Where wchar_t has two bytes, a code above 0xFFFF needs a pair: 0x1F600 leaves 0xF600, giving
    // 0xD83D and 0xDE00.
    if (sizeof(wchar_t) == 2 && c >= 0x10000) {
      c -= 0x10000;
      out += static_cast<wchar_t>(0xD800 + (c >> 10));
      out += static_cast<wchar_t>(0xDC00 + (c & 0x3FF));
    } else {
      out += static_cast<wchar_t>(c);
    }
  }
  return out;
}

namespace {


const std::map<std::string, std::uint32_t>& StyleNames() {
  static const std::map<std::string, std::uint32_t> names = {
      {"WS_POPUP", 0x80000000}, {"WS_CHILD", kChild}, {"WS_VISIBLE", kVisible},
      {"WS_DISABLED", kDisabled}, {"WS_CAPTION", 0x00C00000}, {"WS_BORDER", 0x00800000},
      {"WS_SYSMENU", 0x00080000}, {"WS_CLIPSIBLINGS", 0x04000000}, {"WS_VSCROLL", 0x00200000}, {"WS_GROUP", 0x00020000},
      {"WS_TABSTOP", 0x00010000}, {"DS_SETFONT", 0x40}, {"DS_MODALFRAME", 0x80},
      {"DS_CENTER", 0x800}, {"DS_SHELLFONT", 0x48}, {"SS_LEFT", 0x0}, {"SS_CENTER", 0x1},
      {"SS_RIGHT", 0x2}, {"SS_BITMAP", kStaticBitmap}, {"SS_NOTIFY", 0x100},
      {"SS_CENTERIMAGE", kCentreImage}, {"SS_REALSIZECONTROL", kRealSizeControl},
      {"CBS_DROPDOWN", 0x2}, {"CBS_DROPDOWNLIST", 0x3}, {"CBS_HASSTRINGS", 0x200},
      {"BS_PUSHBUTTON", 0x0}, {"BS_DEFPUSHBUTTON", 0x1}, {"BS_AUTOCHECKBOX", 0x3},
      {"BS_GROUPBOX", 0x7}, {"WS_EX_APPWINDOW", 0x00040000},
      {"WS_EX_TRANSPARENT", kTransparent}, {"WS_EX_TOOLWINDOW", 0x80},
      {"WS_EX_CONTROLPARENT", 0x00010000}, {"TBS_HORZ", 0x0}, {"TBS_AUTOTICKS", 0x1},
      {"TBS_TOP", 0x4}};
  return names;
}

std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Does not return, which Id and ParseStyle rely on: they read the found entry right after the
// call.
[[noreturn]] void Unreadable(const std::string& where, const std::string& what) {
  throw std::runtime_error("resource script " + where + ": " + what);
}

// A whole number, decimal or hexadecimal after 0x, within the bounds; anything else is a
// line this reader does not understand.
long long Whole(const std::string& text, const std::string& where, long long lowest, long long highest) {
  std::size_t used = 0;
  long long value = 0;
  try {
    value = std::stoll(text, &used, 0);
  } catch (const std::logic_error&) {
    used = 0;
  }
  if (text.empty() || used != text.size() || value < lowest || value > highest)
    Unreadable(where, "not a number here: " + text);
  return value;
}

int Number(const std::string& text, const std::string& where) {
  return static_cast<int>(Whole(text, where, INT32_MIN, INT32_MAX));
}

// A number, or a name for one.
int Id(const std::string& text, const std::string& where, const IdNames& names) {
  if (!text.empty() && (std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '-'))
    return Number(text, where);
  auto found = names.find(text);
  if (found == names.end()) Unreadable(where, "no id is named " + text);
  return found->second;
}

// A style expression: names and numbers joined by "|", each perhaps after "NOT".
std::uint32_t ParseStyle(const std::string& expression, const std::string& where) {
  std::uint32_t set = 0, cleared = 0;
  std::stringstream terms(expression);
  std::string term;
  while (std::getline(terms, term, '|')) {
    term = Trim(term);
    bool negate = false;
    if (term.rfind("NOT ", 0) == 0) {
      negate = true;
      term = Trim(term.substr(4));
    }
    std::uint32_t value = 0;
    if (!term.empty() && std::isdigit(static_cast<unsigned char>(term[0]))) {
      value = static_cast<std::uint32_t>(Whole(term, where, 0, UINT32_MAX));
    } else {
      auto found = StyleNames().find(term);
      if (found == StyleNames().end()) Unreadable(where, "unknown style " + term);
      value = found->second;
    }
    (negate ? cleared : set) |= value;
  }
  return set & ~cleared;
}

// Splits at commas outside quotes.
std::vector<std::string> Fields(const std::string& text) {
  // Begins with one field, so empty text gives one empty field. Quotes stay in the field for
  // Unquote and ParseControl to see; "a, b", 5 gives two fields.
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (char c : text) {
    if (c == '"') quoted = !quoted;
    if (c == ',' && !quoted) fields.emplace_back();
    else fields.back() += c;
  }
  for (auto& field : fields) field = Trim(field);
  return fields;
}

// A doubled quote within the quotes is one, as the resource compiler reads it.
std::wstring Unquote(const std::string& text) {
  if (text.size() < 2 || text.front() != '"' || text.back() != '"') return Widen(text);
  std::string inner;
  for (std::size_t i = 1; i + 1 < text.size(); ++i) {
    inner += text[i];
    if (text[i] == '"' && text[i + 1] == '"' && i + 2 < text.size()) ++i;
  }
  return Widen(inner);
}

ControlTemplate ParseControl(const std::string& rest, const std::string& where, const IdNames& names) {
  const auto fields = Fields(rest);
  if (fields.size() < 8) Unreadable(where, "CONTROL needs 8 fields: " + rest);
  ControlTemplate control;
  if (!fields[0].empty() && fields[0][0] == '"') control.text = Unquote(fields[0]);
  else control.imageId = Number(fields[0], where);
  control.id = Id(fields[1], where, names);
  control.className = Unquote(fields[2]);
  // As the resource compiler does for every control.
  control.style = kChild | kVisible;
  const std::uint32_t given = ParseStyle(fields[3], where);
  control.style |= given;
  if (fields[3].find("NOT WS_VISIBLE") != std::string::npos) control.style &= ~kVisible;
  control.x = Number(fields[4], where);
  control.y = Number(fields[5], where);
  control.width = Number(fields[6], where);
  control.height = Number(fields[7], where);
  if (fields.size() > 8) control.exStyle = ParseStyle(fields[8], where);
  return control;
}

// The short control statements, with the styles the resource compiler (windres) gives
// them: without a style the default one; with a style the kind's own bits and the
// style given, so that WS_TABSTOP is there only when the script names it.
struct ControlKind {
  const char* keyword;
  const wchar_t* className;
  bool hasText;
  std::uint32_t defaultStyle, baseStyle;
};
constexpr std::uint32_t kTabStop = 0x00010000, kGroup = 0x00020000;
constexpr ControlKind kControlKinds[] = {
    {"LTEXT", L"Static", true, 0x0 | kGroup, 0x0},
    {"GROUPBOX", L"Button", true, 0x7, 0x7},
    {"PUSHBUTTON", L"Button", true, 0x0 | kTabStop, 0x0},
    {"DEFPUSHBUTTON", L"Button", true, 0x1 | kTabStop, 0x1},
    {"AUTOCHECKBOX", L"Button", true, 0x3 | kTabStop, 0x3},
    {"COMBOBOX", L"ComboBox", false, 0x1 | kTabStop, 0x0},
};

const ControlKind* FindControlKind(const std::string& keyword) {
  for (const ControlKind& kind : kControlKinds)
    if (keyword == kind.keyword) return &kind;
  return nullptr;
}

ControlTemplate ParseShortControl(const ControlKind& kind, const std::string& rest,
                                  const std::string& where, const IdNames& names) {
  auto fields = Fields(rest);
  if (!kind.hasText) fields.insert(fields.begin(), "\"\"");
  if (fields.size() < 6) Unreadable(where, std::string(kind.keyword) + " needs a place: " + rest);
  ControlTemplate control;
  control.text = Unquote(fields[0]);
  control.id = Id(fields[1], where, names);
  control.className = kind.className;
  control.x = Number(fields[2], where);
  control.y = Number(fields[3], where);
  control.width = Number(fields[4], where);
  control.height = Number(fields[5], where);
  control.style = kChild | kVisible;
  if (fields.size() > 6) {
    // NOT clears a bit wherever it stands, the kind's own bits included.
    std::uint32_t set = kind.baseStyle, cleared = 0;
    std::stringstream terms(fields[6]);
    for (std::string term; std::getline(terms, term, '|');) {
      term = Trim(term);
      const bool negate = term.rfind("NOT ", 0) == 0;
      (negate ? cleared : set) |= ParseStyle(negate ? Trim(term.substr(4)) : term, where);
    }
    control.style = (control.style | set) & ~cleared;
  } else {
    control.style |= kind.defaultStyle;
  }
  if (fields.size() > 7) control.exStyle = ParseStyle(fields[7], where);
  return control;
}

}  // namespace

IdNames ReadIdNames(const std::string& header) {
  IdNames found;
  std::istringstream in(header);
  std::string hash, name, value;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    // A define without a value, or whose value does not start with a digit, is passed over. A name
    // given twice keeps the later value.
    if (words >> hash >> name >> value && hash == "#define" &&
        std::isdigit(static_cast<unsigned char>(value[0])))
      found[name] = std::stoi(value);
  }
  return found;
}

void ReadScript(const std::string& text, const std::string& where, const IdNames& names,
                Scripts& scripts) {
  std::istringstream in(text);
  std::string line;
  DialogTemplate* dialog = nullptr;
  bool inBody = false;
  while (std::getline(in, line)) {
    line = Trim(line);
    if (line.empty() || line.rfind("//", 0) == 0 || line[0] == '#') continue;
    std::istringstream words(line);
    std::string first, second;
    words >> first >> second;
    if (!dialog) {
      if (second == "BITMAP" || second == "PNG") {
        const auto open = line.find('"'), close = line.rfind('"');
        auto& files = second == "PNG" ? scripts.pngs : scripts.bitmaps;
        files[Number(first, where)] = {line.substr(open + 1, close - open - 1), where};
      } else if (second == "DIALOGEX" || second == "DIALOG") {
        const int id = Id(first, where, names);
        if (scripts.dialogs.count(id)) Unreadable(where, "dialog " + first + " twice");
        dialog = &scripts.dialogs[id];
        const auto size = Fields(line.substr(line.find(second) + second.size()));
        if (size.size() < 4) Unreadable(where, "dialog " + first + " without a size");
        dialog->x = Number(size[0], where);
        dialog->y = Number(size[1], where);
        dialog->width = Number(size[2], where);
        dialog->height = Number(size[3], where);
      }
      continue;
    }
    std::string rest = Trim(line.substr(first.size()));
    if (!inBody) {
      if (first == "STYLE") dialog->style |= ParseStyle(rest, where);
      else if (first == "CAPTION") {
        dialog->caption = Unquote(rest);
        dialog->style |= 0x00C00000;  // a caption brings its bar, as the compiler does
      }
      else if (first == "EXSTYLE") dialog->exStyle = ParseStyle(rest, where);
      else if (first == "BEGIN" || first == "{") inBody = true;
    } else if (first == "END" || first == "}") {
      dialog = nullptr;
      inBody = false;
    } else if (first == "CONTROL") {
      dialog->controls.push_back(ParseControl(rest, where, names));
    } else if (const ControlKind* kind = FindControlKind(first)) {
      dialog->controls.push_back(ParseShortControl(*kind, rest, where, names));
    } else {
      Unreadable(where, "a control statement this reader does not know: " + line);
    }
  }
}

}  // namespace script
