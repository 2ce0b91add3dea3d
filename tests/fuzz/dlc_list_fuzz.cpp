// The DLCList.txt synchronisation on arbitrary old file bytes and a Data folder of names
// the input chooses (names Windows allows). Checks:
// - the Data folder's plugins are the plugin files made, with lower-cased endings, less
//   the base files;
// - the new file holds the old lines that name a present plugin, in their order, then
//   each present plugin the old file did not name, once, in listing order: so every
//   present plugin is there and no absent one;
// - a second synchronisation leaves the file's bytes as they are;
// - plugins.txt holds its fixed lines.
#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/shell_state.h"
#include "app/user_folders.h"
#include "content/dlc_list.h"
#include "content/plugins.h"
#include "platform/host/control.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

const std::wstring kInstall = L"C:\\Games\\Q4\\";
const std::wstring kData = kInstall + L"Data\\";
const char kPluginsTxt[] =
    "# This file is used by Quorvex4 to keep track of your downloaded content.\r\n"
    "# Please do not modify this file.\r\n"
    "Quorvex4.esm\r\n";
const char* const kEndings[] = {".esm", ".esp", ".ESM", ".Esp", ".eSm", ".txt", "", ".esm.bak"};
const char* const kBaseFiles[] = {"Quorvex4.esm", "Update.esm", "quorvex4.esm", "UPDATE.ESM"};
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

std::string Bytes(const std::wstring& path) {
  return host::ReadFile(path).value_or(std::string("\x01missing"));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  host::Reset();
  GameRegistryName = L"Quorvex4";
  host::MakeFolders(kInstall);
  host::SetRegistryString(L"Software\\Wow6432Node\\Veldmoor Softworks\\Quorvex4",
                          L"Installed Path", kInstall);
  CreateUserFolders();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const std::wstring dlcList = LocalAppDataGameFolder() + L"DLCList.txt";
  std::error_code ignored;
  std::filesystem::remove_all(host::HostPath(kData), ignored);
  std::filesystem::remove(host::HostPath(dlcList), ignored);

  // The Data folder: files and folders, no two of whose names differ only in case, as
  // on Windows.
  std::vector<std::wstring> plugins;  // the model's, in making order
  std::set<std::wstring> made;
  const bool hasData = input.ConsumeBool();
  if (hasData) host::MakeFolders(kData);
  const int entries = hasData ? input.ConsumeIntegralInRange(0, 8) : 0;
  for (int i = 0; i < entries; ++i) {
    std::wstring name;
    if (input.ConsumeIntegralInRange(0, 7) == 0)
      name = NameFrom(kBaseFiles[input.ConsumeIntegralInRange(0, 3)]);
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

  // The old file: raw bytes, or lines picked among the plugins and raw text.
  std::string old;
  const int oldKind = input.ConsumeIntegralInRange(0, 2);
  if (oldKind == 1) {
    old = input.ConsumeRandomLengthString(4096);
  } else if (oldKind == 2) {
    const int lines = input.ConsumeIntegralInRange(0, 10);
    for (int i = 0; i < lines; ++i) {
      std::string text;
      if (!plugins.empty() && input.ConsumeBool())
        FileText(plugins[input.ConsumeIntegralInRange<std::size_t>(0, plugins.size() - 1)], text);
      else
        text = input.ConsumeRandomLengthString(300);
      const char* const ends[] = {"\r\n", "\n", "\r\r\n", ""};
      old += text + ends[input.ConsumeIntegralInRange(0, 3)];
    }
  }
  if (oldKind != 0) host::WriteFile(dlcList, old);

  PluginList found;
  FindDataPlugins(found);
  {
    std::vector<std::wstring> a = found, b = plugins;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    FUZZ_CHECK(a == b);
  }

  // The expected file, from the listing order.
  std::vector<std::string> present;
  for (const auto& plugin : found) {
    std::string text;
    if (FileText(plugin, text)) present.push_back(text);
  }
  auto isPresent = [&](std::string_view line) {
    return std::find(present.begin(), present.end(), line) != present.end();
  };
  std::vector<std::string> kept;
  std::string_view rest = old;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (end != std::string_view::npos && !line.empty() && line.back() == '\r')
      line.remove_suffix(1);
    if (line.size() <= 259 && isPresent(line)) kept.emplace_back(line);
  }
  for (const auto& name : present)
    if (std::find(kept.begin(), kept.end(), name) == kept.end()) kept.push_back(name);
  std::string expected;
  for (const auto& line : kept) expected += line + "\r\n";

  SyncDlcList();
  const std::string first = Bytes(dlcList);
  if (first != expected) {
    std::fprintf(stderr, "DLCList.txt holds %zu bytes, %zu expected\n", first.size(),
                 expected.size());
    FUZZ_CHECK(!"the list keeps the old present lines, then adds the new plugins");
  }
  // The same, said as the player sees it.
  std::set<std::string> lines;
  for (std::size_t at = 0; at < first.size();) {
    const std::size_t end = first.find("\r\n", at);
    FUZZ_CHECK(end != std::string::npos);  // every line ends with CR LF
    lines.insert(first.substr(at, end - at));
    at = end + 2;
  }
  FUZZ_CHECK(lines == std::set<std::string>(present.begin(), present.end()));
  FUZZ_CHECK(Bytes(LocalAppDataGameFolder() + L"plugins.txt") ==
             std::string(kPluginsTxt, sizeof kPluginsTxt - 1));

  SyncDlcList();
  FUZZ_CHECK(Bytes(dlcList) == first);
  return 0;
}
