// The "Installed Path" value as an installer or a player may leave it (with or without
// its separator, relative, with forward slashes, a NUL, too long to read, empty),
// through GetInstallPath and the paths the launcher builds on it. Checks:
// - the install folder is the value, cut at a NUL, with a separator after it when it
//   has none, or ".\" when nothing can be read; so it is never empty and ends with a
//   separator;
// - every path built on it is that folder and then the file's own name: the default
//   game INI, the preferences template, the newer launcher of the hand-over, the game,
//   the Data folder's listing and the preset, the last four seen through what they find
//   of files put where the value says.
#include <string>
#include <vector>

#include "app/install.h"
#include "app/startup.h"
#include "content/plugins.h"
#include "display/presets.h"
#include "platform/host/control.h"
#include "settings/ini_files.h"
#include "tests/fuzz/fuzz_launcher.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

const wchar_t* const kStarts[] = {L"C:\\Games\\Q4", L"C:/Games/Q4", L"D:\\", L"\\\\server\\share",
                                  L"Games\\Q4", L"", L".", L"C:\\Games\\Q4\\..\\Q4"};
// Bytes from 0x80 up: the characters paths hold apart from letters.
constexpr wchar_t kPathCharacters[8] = {L'\\', L'/', L'.', L' ', L'\0', L':', 0x00E9, 0x4E2D};

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// The folder the launcher must take from the value.
std::wstring FolderOf(const std::wstring& value) {
  if (value.size() + 1 > 260) return L".\\";  // the read fails: no room for it
  std::wstring folder = value.substr(0, value.find(L'\0'));
  if (folder.empty()) return L".\\";
  if (!IsSeparator(folder.back())) folder += L'\\';
  return folder;
}

// `path` is the folder, then `name`, and so names a file in a folder.
void CheckPath(const char* what, const std::wstring& path, const std::wstring& folder,
               const std::wstring& name) {
  const std::size_t last = path.find_last_of(L"\\/");
  const std::wstring file = name.substr(name.find_last_of(L"\\/") + 1);
  if (path == folder + name && last != std::wstring::npos && path.substr(last + 1) == file)
    return;
  std::fprintf(stderr, "%s: \"%s\", the folder \"%s\"\n", what, fuzz::Printable(path).c_str(),
               fuzz::Printable(folder).c_str());
  fuzz::Broken("every path is the install folder and a file's name", __FILE__, __LINE__);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::FreshInput fresh;
  FuzzedDataProvider input(data, size);
  host::SetExecutablePath(L"C:\\Launcher\\" + LauncherFileName);
  std::wstring value;
  if (input.ConsumeBool()) value = kStarts[input.ConsumeIntegralInRange(0, 7)];
  value += fuzz::TextFrom(input.ConsumeRandomLengthString(300), kPathCharacters);
  host::SetRegistryString(fuzz::kInstallKey, L"Installed Path", value);
  const std::wstring folder = FolderOf(value);
  const bool absolute = folder.size() >= 3 && folder[1] == L':' && IsSeparator(folder[2]);

  FUZZ_CHECK(GetInstallPath() == folder);
  CheckPath("the default game INI", DefaultIniPath(), folder, L"Quorvex4_default.ini");
  CheckPath("the preferences template", PrefsTemplatePath(), folder, L"Quorvex4\\Quorvex4Prefs.ini");

  // Files where the value says, each or not; every start below looks for its own.
  const bool plugin = input.ConsumeBool(), preset = input.ConsumeBool();
  const bool newer = input.ConsumeBool(), game = input.ConsumeBool();
  if (plugin) host::WriteFile(folder + L"Data\\Plug.esm", "");
  if (preset) host::WriteFile(folder + L"Low.ini", "[Display]\r\niMaxAnisotropy=8\r\n");
  if (newer) {
    host::WriteFile(folder + LauncherFileName, "MZ");
    host::SetFileVersion(folder + LauncherFileName, 2);
  }
  if (game) host::WriteFile(folder + L"Quorvex4.exe", "MZ");

  PluginList found;
  FindDataPlugins(found);
  FUZZ_CHECK(found == (plugin ? PluginList{L"Plug.esm"} : PluginList{}));

  // Low's message, or the one that says the preset is missing.
  ApplyPreset(1);
  const auto& messages = host::ShownMessages();
  FUZZ_CHECK(!messages.empty());
  FUZZ_CHECK((messages.back().caption == L"Error") != preset);

  // A value that names the launcher's own folder offers no newer launcher.
  auto lower = [](std::string text) {
    for (char& c : text)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
  };
  const bool own = lower(host::HostPath(folder + LauncherFileName)) ==
                   lower(host::HostPath(L"C:\\Launcher\\" + LauncherFileName));
  const std::size_t before = host::StartedPrograms().size();
  try {
    HandOverToNewerLauncher(false);
    FUZZ_CHECK(!newer || own);
  } catch (const host::ProcessExit&) {
    FUZZ_CHECK(newer && !own && host::StartedPrograms().size() == before + 1);
    CheckPath("the newer launcher", host::StartedPrograms().back().file, folder, LauncherFileName);
  }

  // The game starts from its own folder, which a relative value names only from where
  // the launcher started.
  if (absolute || !game) {
    const bool started = LaunchGame();
    FUZZ_CHECK(started == game);
    if (game) CheckPath("the game", host::StartedPrograms().back().file, folder, L"Quorvex4.exe");
  }
  return 0;
}
