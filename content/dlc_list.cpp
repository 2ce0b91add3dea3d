#include "content/dlc_list.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "app/user_folders.h"
#include "content/plugins.h"
#include "platform/file_io.h"

namespace {

// No file name is longer, so a longer line can never name a plugin file.
constexpr std::size_t kMaxLineChars = 259;

// The file holds one byte per character, the byte being the character's code.
bool ToFileText(const PluginName& name, std::string& text) {
  text.clear();
  for (wchar_t c : name) {
    if (static_cast<std::uint32_t>(c) > 0xFF) return false;
    text += static_cast<char>(static_cast<unsigned char>(c));
  }
  return true;
}

}  // namespace

void SyncDlcList() {
  PluginList present;
  FindDataPlugins(present);
  // A name that the 8-bit file cannot hold is left out rather than written as another name.
  std::vector<std::string> presentText;
  presentText.reserve(present.size());
  for (const auto& name : present) {
    std::string text;
    if (ToFileText(name, text)) presentText.push_back(std::move(text));
  }
  const std::unordered_set<std::string_view> isPresent(presentText.begin(), presentText.end());

  const std::wstring path = LocalAppDataGameFolder() + L"DLCList.txt";
  std::string old;
  const bool existed = platform::ReadWholeFile(path, old);  // missing or unreadable: no lines

  std::vector<std::string_view> kept;
  std::string_view rest = old;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (end != std::string_view::npos && !line.empty() && line.back() == '\r')
      line.remove_suffix(1);
    // Only this line goes; the player's order of every later line survives it.
    if (line.size() > kMaxLineChars) continue;
    if (isPresent.count(line)) kept.push_back(line);
  }

  std::unordered_set<std::string_view> isKept(kept.begin(), kept.end());
  for (const auto& name : presentText)
    if (isKept.insert(name).second) kept.push_back(name);

  std::string text;
  std::size_t size = 0;
  for (const auto& entry : kept) size += entry.size() + 2;
  text.reserve(size);
  for (const auto& entry : kept) {
    text += entry;
    text += "\r\n";
  }
  // A list already in step is left alone: the everyday start then writes nothing.
  if (!existed || old != text) platform::ReplaceFileContents(path, text);
  WritePluginsTxt();
}
