// The DLCList.txt synchronisation on a Data folder of names the input chooses (names
// Windows allows) and an old list of lines it makes, or of raw bytes, or a list that
// cannot be read or replaced; plugins.txt may hold other bytes first. Checks:
// - the Data folder's plugins are the plugin files made, with lower-cased endings, less
//   the base files;
// - every line of the new list ends in CR LF and names a present plugin, and every
//   present plugin the 8-bit file can hold is there;
// - a plugin is there once, or as often as the old list named it;
// - the old lines that name a present plugin keep their order, before the added ones;
//   a line too long for a file name, or a line cut by another line end, drops only
//   itself;
// - a list that cannot be replaced keeps its bytes, and a folder in its place stays;
// - a second synchronisation leaves the file's bytes as they are;
// - plugins.txt holds its fixed lines, unless it is read-only and keeps its bytes.
#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/user_folders.h"
#include "content/dlc_list.h"
#include "content/plugins.h"
#include "platform/files.h"
#include "platform/host/control.h"
#include "tests/fuzz/fuzz_launcher.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

const std::wstring kData = fuzz::kInstall + L"Data\\";
const char kPluginsTxt[] =
    "# This file is used by Quorvex4 to keep track of your downloaded content.\r\n"
    "# Please do not modify this file.\r\n"
    "Quorvex4.esm\r\n";
const char* const kEndings[] = {".esm", ".esp", ".ESM", ".Esp", ".eSm", ".txt", "", ".esm.bak"};
// The base files' names in the cases a Data folder may hold them, before an ending.
const char* const kBaseStems[] = {"Quorvex4", "Update", "quorvex4", "UPDATE"};
// Bytes from 0x80 up: characters of the 8-bit file and beyond it.
constexpr wchar_t kWide[8] = {0x00E9, 0x00FF, 0x0080, 0x00A0, 0x4E2D, 0x0152, 0x00C9, 0x2019};

std::wstring NameFrom(const std::string& bytes) {
  std::wstring out;
  for (char b : bytes) {
    const auto byte = static_cast<unsigned char>(b);
    if (byte >= 0x80)
      out += kWide[byte & 7];
    else if (byte < 0x20 || std::string_view("<>:\"/\\|?*").find(b) != std::string_view::npos)
      out += L'_';
    else
      out += static_cast<wchar_t>(byte);
  }
  return out;
}

std::wstring Folded(std::wstring name) {
  for (auto& c : name)
    if (c >= L'A' && c <= L'Z') c = c - L'A' + L'a';
  return name;
}

// The plugin a Data file is, or nothing.
bool PluginOf(std::wstring name, std::wstring& plugin) {
  if (name.size() < 5) return false;
  const std::wstring ending = Folded(name.substr(name.size() - 4));
  if (ending != L".esm" && ending != L".esp") return false;
  name.replace(name.size() - 4, 4, ending);
  if (name == L"Update.esm" || name == L"Quorvex4.esm") return false;
  plugin = name;
  return true;
}

bool FileText(const std::wstring& name, std::string& text) {
  text.clear();
  for (wchar_t c : name) {
    if (c > 0xFF) return false;
    text += static_cast<char>(c);
  }
  return true;
}

using fuzz::Bytes;

std::size_t Occurrences(std::string_view text, std::string_view part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

// What the old list is.
enum class OldList { None, Raw, Lines, Folder, ReadOnlyLines };

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::FreshInput fresh;
  FuzzedDataProvider input(data, size);
  fuzz::RegisterInstall();
  CreateUserFolders();
  const std::wstring dlcList = LocalAppDataGameFolder() + L"DLCList.txt";
  const std::wstring pluginsTxt = LocalAppDataGameFolder() + L"plugins.txt";

  // The Data folder: files and folders, no two of whose names differ only in case, as
  // on Windows.
  std::vector<std::wstring> plugins;  // in making order
  std::set<std::wstring> made;
  const bool hasData = input.ConsumeBool();
  if (hasData) host::MakeFolders(kData);
  const int entries = hasData ? input.ConsumeIntegralInRange(0, 8) : 0;
  for (int i = 0; i < entries; ++i) {
    std::wstring name;
    if (input.ConsumeIntegralInRange(0, 7) == 0)
      name = NameFrom(std::string(kBaseStems[input.ConsumeIntegralInRange(0, 3)]) +
                      kEndings[input.ConsumeIntegralInRange(0, 7)]);
    else
      name = NameFrom(input.ConsumeRandomLengthString(16)) +
             NameFrom(kEndings[input.ConsumeIntegralInRange(0, 7)]);
    const bool folder = input.ConsumeIntegralInRange(0, 5) == 0;
    if (name.empty() || name == L"." || name == L".." || !made.insert(Folded(name)).second)
      continue;
    if (folder) {
      host::MakeFolders(kData + name);
    } else {
      host::WriteFile(kData + name, "");
      std::wstring plugin;
      if (PluginOf(name, plugin)) plugins.push_back(plugin);
    }
  }

  // The old list: raw bytes, or lines picked among the plugins, text and lines too long
  // for a file name, each with a line end of its own. `oldLines` is what each line
  // reads as: a line without an end runs on into the next, a CR before the CR LF
  // stays on the line.
  std::string old;
  std::vector<std::string> oldLines;
  const auto oldKind = static_cast<OldList>(input.ConsumeIntegralInRange(0, 4));
  if (oldKind == OldList::Raw) {
    old = input.ConsumeRandomLengthString(4096);
  } else if (oldKind == OldList::Lines || oldKind == OldList::ReadOnlyLines) {
    const int lines = input.ConsumeIntegralInRange(0, 10);
    std::string open;  // a line without its end yet
    for (int i = 0; i < lines; ++i) {
      std::string text;
      const int pick = input.ConsumeIntegralInRange(0, 3);
      if (!plugins.empty() && pick <= 1) {
        FileText(plugins[input.ConsumeIntegralInRange<std::size_t>(0, plugins.size() - 1)], text);
        if (pick == 1) text += std::string(input.ConsumeIntegralInRange(1, 300), 'x');
      } else {
        text = input.ConsumeRandomLengthString(300);
        text.erase(std::remove_if(text.begin(), text.end(),
                                  [](char c) { return c == '\r' || c == '\n'; }),
                   text.end());
      }
      const char* const ends[] = {"\r\n", "\n", "\r\r\n", ""};
      const int end = input.ConsumeIntegralInRange(0, 3);
      old += text + ends[end];
      open += text;
      if (end == 2) open += '\r';
      if (end != 3) oldLines.push_back(std::move(open)), open.clear();
    }
    if (!open.empty()) oldLines.push_back(open);
  }
  if (oldKind == OldList::Folder) {
    host::MakeFolders(dlcList);
  } else if (oldKind != OldList::None) {
    host::WriteFile(dlcList, old);
    if (oldKind == OldList::ReadOnlyLines) platform::SetAttributes(dlcList, platform::kAttributeReadOnly);
  }

  // plugins.txt: none, its own lines, other bytes, or other bytes that are read-only.
  const int pluginsKind = input.ConsumeIntegralInRange(0, 3);
  const std::string pluginsOld = pluginsKind == 1 ? std::string(kPluginsTxt, sizeof kPluginsTxt - 1)
                                                  : input.ConsumeRandomLengthString(200);
  if (pluginsKind != 0) host::WriteFile(pluginsTxt, pluginsOld);
  if (pluginsKind == 3) platform::SetAttributes(pluginsTxt, platform::kAttributeReadOnly);

  PluginList found;
  FindDataPlugins(found);
  {
    std::vector<std::wstring> a = found, b = plugins;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    FUZZ_CHECK(a == b);
  }
  std::vector<std::string> present;
  for (const auto& plugin : found) {
    std::string text;
    if (FileText(plugin, text)) present.push_back(text);
  }
  auto isPresent = [&](const std::string& line) {
    return std::find(present.begin(), present.end(), line) != present.end();
  };

  const std::string before = Bytes(dlcList);
  SyncDlcList();
  const std::string first = Bytes(dlcList);

  FUZZ_CHECK(Bytes(pluginsTxt) == (pluginsKind == 3 ? pluginsOld : std::string(kPluginsTxt, sizeof kPluginsTxt - 1)));
  if (oldKind == OldList::Folder) {
    FUZZ_CHECK(platform::GetAttributes(dlcList) & platform::kAttributeDirectory);
    return 0;
  }

  if (oldKind == OldList::ReadOnlyLines) {
    FUZZ_CHECK(first == before);
  } else {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < first.size();) {
      const std::size_t end = first.find("\r\n", at);
      FUZZ_CHECK(end != std::string::npos);  // every line ends with CR LF
      lines.push_back(first.substr(at, end - at));
      at = end + 2;
    }
    for (const auto& line : lines) FUZZ_CHECK(isPresent(line));
    for (const auto& plugin : present) {
      const auto times = static_cast<std::size_t>(std::count(lines.begin(), lines.end(), plugin));
      const auto named = static_cast<std::size_t>(std::count(oldLines.begin(), oldLines.end(), plugin));
      FUZZ_CHECK(times >= 1);
      if (oldKind == OldList::Raw) {
        FUZZ_CHECK(times == 1 || Occurrences(old, plugin) >= times);
      } else {
        FUZZ_CHECK(times == std::max<std::size_t>(named, 1));
      }
    }
    if (oldKind == OldList::Lines) {
      std::vector<std::string> kept;
      for (const auto& line : oldLines)
        if (isPresent(line)) kept.push_back(line);
      FUZZ_CHECK(lines.size() >= kept.size() && std::equal(kept.begin(), kept.end(), lines.begin()));
    }
  }

  SyncDlcList();
  FUZZ_CHECK(Bytes(dlcList) == first);
  return 0;
}
