// Each platform write of a scenario fails in turn, the first, the second, ... the last,
// once as on a locked file and once as on a full disk, where a failing INI write leaves
// its file cut: nothing may crash or hang, no message may show that a clean run does not
// show, and every file must be as it was before or as the clean run leaves it: key by key
// for the INI files, whole for every other file. A player's INI file that the run makes
// as a copy of the install's may also keep the copy's value of a key whose write failed.
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/startup.h"
#include "display/direct3d.h"
#include "display/presets.h"
#include "options/options_dialog.h"
#include "platform/host/dialog_input.h"
#include "platform/windows_ui.h"
#include "settings/ini_files.h"
#include "tests/unit/fixture.h"

namespace {

namespace fs = std::filesystem;

// Every file of the stand-in by its path below the root, and the install registration.
using Snapshot = std::map<std::string, std::string>;

Snapshot Take() {
  Snapshot files;
  const fs::path root = host::Root();
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    files[fs::relative(entry.path(), root).string()] = bytes.str();
  }
  const auto registered = host::RegistryString(
      L"Software\\Wow6432Node\\Veldmoor Softworks\\Quorvex4", L"Installed Path");
  if (registered) files["<registry>"] = std::string(registered->begin(), registered->end());
  return files;
}

bool IsIni(const std::string& path) {
  const std::string ending = path.size() > 4 ? path.substr(path.size() - 4) : "";
  return ending == ".ini" || ending == ".INI";
}

template <typename Map>
std::optional<std::string> Find(const Map& map, const std::string& name) {
  auto found = map.find(name);
  if (found == map.end()) return std::nullopt;
  return found->second;
}

std::string Shown(const std::optional<std::string>& value) {
  return value ? "\"" + *value + "\"" : "(none)";
}

const std::map<std::string, std::string> kCopiedFrom = {
    {"C/Users/player/Documents/My Games/Quorvex4/Quorvex4.ini", "C/Games/Q4/Quorvex4_default.ini"},
    {"C/Users/player/Documents/My Games/Quorvex4/Quorvex4Prefs.ini",
     "C/Games/Q4/Quorvex4/Quorvex4Prefs.ini"},
};

// What in the fault run's files is neither as before nor as after the clean run.
std::vector<std::string> Strays(const Snapshot& before, const Snapshot& clean,
                                const Snapshot& faulty) {
  std::set<std::string> paths;
  for (const Snapshot* s : {&before, &clean, &faulty})
    for (const auto& [path, unused] : *s) paths.insert(path);
  std::vector<std::string> strays;
  for (const std::string& path : paths) {
    const auto b = Find(before, path), c = Find(clean, path), f = Find(faulty, path);
    if (!IsIni(path)) {
      if (f != b && f != c) strays.push_back(path + " is neither as before nor as after");
      continue;
    }
    const auto bk = IniKeys(b.value_or("")), ck = IniKeys(c.value_or("")),
               fk = IniKeys(f.value_or(""));
    const auto source = Find(kCopiedFrom, path);
    const auto copy = IniKeys(b || !source ? "" : Find(before, *source).value_or(""));
    std::set<std::string> names;
    for (const auto* k : {&bk, &ck, &fk})
      for (const auto& [name, unused] : *k) names.insert(name);
    for (const std::string& name : names) {
      const auto bv = Find(bk, name), cv = Find(ck, name), fv = Find(fk, name);
      if (fv != bv && fv != cv && !(fv && fv == Find(copy, name)))
        strays.push_back(path + " " + name + " = " + Shown(fv) + ", before " + Shown(bv) +
                         ", after a clean run " + Shown(cv));
    }
  }
  return strays;
}

std::string Narrowed(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// The preset's own messages and the unrecognised card's: each says the settings were set.
bool ClaimsASave(const host::ShownMessage& message) {
  const std::wstring savedCaption = L"s" + std::to_wstring(TEXT_VIDEO_SETTINGS);
  const std::wstring failed = L"s" + std::to_wstring(TEXT_SAVE_FAILED);
  return message.caption == L"s" + std::to_wstring(TEXT_UNRECOGNISED_CAPTION) ||
         (message.caption == savedCaption && message.text.compare(0, failed.size(), failed) != 0);
}

std::set<std::wstring> Messages() {
  std::set<std::wstring> shown;
  for (const auto& message : host::ShownMessages()) shown.insert(message.caption + L"|" + message.text);
  return shown;
}

class WriteFaults : public LauncherTest {
 protected:
  // The demo install, registered, with a card no table knows and no player files yet.
  void FreshMachine() {
    LauncherTest::SetUp();
    RegisterInstall();
    PutDemoInstall();
    for (const char* plugin : {"Quorvex4.esm", "Extra.esp"})
      host::WriteFile(L"C:\\Games\\Q4\\Data\\" + std::wstring(plugin, plugin + std::strlen(plugin)),
                      "plugin");
    host::ScriptedAdapter adapter;
    adapter.description = adapter_;
    adapter.vendorId = 0x10DE;
    adapter.modes = {{1280, 720, 60, 22}, {1920, 1080, 60, 22}};
    host::SetDirect3D(host::Direct3DRuntime::Works, adapter);
    host::SetDisplayDevices({{L"Quorvex Unknown Adapter", 5, L"PCI\\VEN_10DE&DEV_1111&SUBSYS_0"}});
    host::SetDesktopSize(1920, 1080);
    for (int n : {TEXT_VIDEO_SETTINGS, TEXT_SET_TO_ULTRA, TEXT_SET_TO_MEDIUM, TEXT_DETECTING,
                  TEXT_WILL_DETECT, TEXT_UNRECOGNISED_CAPTION, TEXT_UNRECOGNISED, TEXT_SAVE_FAILED})
      host::SetStringResource(10000 + n, L"s" + std::to_wstring(n));
  }

  static void FirstStart() { LauncherMain(nullptr, "", 1); }

  std::string adapter_ = "Quorvex Unknown Adapter";

  // A start after the first one, with the same card: the player's files exist.
  void StartedOnce() {
    FreshMachine();
    FirstStart();
    const Snapshot files = Take();
    FreshMachine();
    for (const auto& [path, bytes] : files)
      if (path != "<registry>") {
        fs::create_directories(fs::path(host::Root()) / fs::path(path).parent_path());
        std::ofstream(fs::path(host::Root()) / path, std::ios::binary) << bytes;
      }
  }

  // Runs the scenario once cleanly, then once for each of its writes failing.
  void EveryWriteFailsInTurn(const std::function<void()>& prepare,
                             const std::function<void()>& scenario) {
    prepare();
    const Snapshot before = Take();
    host::FailPlatformWrite(0);
    ExitCodeOf(scenario);
    const int writes = host::PlatformWrites();
    const Snapshot clean = Take();
    const std::set<std::wstring> cleanMessages = Messages();
    ASSERT_GT(writes, 0) << "the scenario writes nothing";

    for (const auto effect : {host::FailedWrite::KeepsFile, host::FailedWrite::CutsFile}) {
      for (int failing = 1; failing <= writes; ++failing) {
        SCOPED_TRACE("write " + std::to_string(failing) + " of " + std::to_string(writes) +
                     (effect == host::FailedWrite::CutsFile ? " fails, cutting an INI file"
                                                               : " fails"));
        prepare();
        ASSERT_EQ(Take(), before);
        host::SetFailedWrite(effect);
        host::FailPlatformWrite(failing);
        ExitCodeOf(scenario);
        const std::wstring notSaved = L"s" + std::to_wstring(TEXT_SAVE_FAILED) + L"\n" + PrefsIniPath();
        for (const std::wstring& shown : Messages())
          EXPECT_TRUE(cleanMessages.count(shown) || shown == L"s23|" + notSaved)
              << "a message a clean run does not show";
        const Snapshot faulty = Take();
        for (const std::string& stray : Strays(before, clean, faulty)) ADD_FAILURE() << stray;
        // No box claims what the file does not hold.
        const std::string prefs = "C/Users/player/Documents/My Games/Quorvex4/Quorvex4Prefs.ini";
        const auto keysOf = [&](const Snapshot& s) { return IniKeys(Find(s, prefs).value_or("")); };
        if (keysOf(faulty) == keysOf(before) && keysOf(clean) != keysOf(before)) {
          for (const auto& message : host::ShownMessages())
            EXPECT_FALSE(ClaimsASave(message))
                << "claims a save the file does not hold: " << Narrowed(message.text);
        }
        // And says when a save did not reach the file: the not-saved box shows exactly
        // when a key the clean run's saves changed lacks its new value, unless the start
        // could not even record the card, which then is no new card and detects nothing.
        // What the saves start from: the file, or the install's copy of it.
        const auto base = IniKeys(Find(before, prefs).value_or(
            Find(before, kCopiedFrom.at(prefs)).value_or("")));
        bool lost = false;
        for (const auto& [name, value] : keysOf(clean))
          if (Find(base, name) != value && Find(keysOf(faulty), name) != value) lost = true;
        const auto card = [](const auto& keys) { return Find(keys, "display/sd3ddevice"); };
        const bool cardLost = card(keysOf(clean)) != card(base) && card(keysOf(faulty)) == card(base);
        bool toldNotSaved = false;
        for (const auto& message : host::ShownMessages())
          toldNotSaved = toldNotSaved || message.caption + L"|" + message.text == L"s23|" + notSaved;
        EXPECT_EQ(toldNotSaved, lost && !cardLost)
            << (toldNotSaved ? "tells of a failed save the file holds" : "keeps quiet about a failed save");
      }
    }
  }
};

TEST_F(WriteFaults, FirstStart) {
  EveryWriteFailsInTurn([this] { FreshMachine(); }, [] { FirstStart(); });
}

TEST_F(WriteFaults, EverydayStart) {
  EveryWriteFailsInTurn([this] { StartedOnce(); }, [] { FirstStart(); });
}

// The card is the one recorded, whatever its description: the start replaces no file.
TEST_F(WriteFaults, EverydayStartReplacesNothing) {
  for (const std::string& name :
       {std::string("Quorvex Unknown Adapter"), "<" + std::string(257, 'y') + ">",
        "<" + std::string(258, 'y') + ">",  // 259 and 260: at and past what a read gives
        "  Carte graphique \xe9 " + std::string(300, 'x') + "  "}) {  // read back cut
    SCOPED_TRACE("a description of " + std::to_string(name.size()) + " characters");
    adapter_ = name;
    StartedOnce();
    const Snapshot before = Take();
    struct stat prefs {};
    ASSERT_EQ(::stat(host::HostPath(PrefsIniPath()).c_str(), &prefs), 0);
    host::FailPlatformWrite(0);
    FirstStart();
    EXPECT_EQ(Take(), before);
    struct stat after {};
    ASSERT_EQ(::stat(host::HostPath(PrefsIniPath()).c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, prefs.st_ino) << "the preferences INI was replaced";
  }
}

// The panel's part in it, without the rest of a start.
void InOptionsDialog(int firstControl, int lastControl) {
  CurrentIniPath = PrefsIniPath();
  MainWindow = platform::CreateModelessDialog(nullptr, 9, nullptr, nullptr);
  OpenOptionsDialog();
  for (int id : {firstControl, lastControl})
    ASSERT_TRUE(host::ClickControl(platform::DialogItem(OptionsDialog, id)));
}

TEST_F(WriteFaults, OptionsOk) {
  EveryWriteFailsInTurn([this] { StartedOnce(); },
                        [] { InOptionsDialog(kWindowedBoxId, kOptionsOkId); });
}

TEST_F(WriteFaults, PresetButton) {
  EveryWriteFailsInTurn([this] { StartedOnce(); },
                        [] { InOptionsDialog(kMediumButtonId, kOptionsCancelId); });
}

TEST_F(WriteFaults, Preset) {
  EveryWriteFailsInTurn([this] { StartedOnce(); },
                        [] {
                          CurrentIniPath = PrefsIniPath();
                          OpenDirect3D();
                          ApplyPreset(5);
                          CloseDirect3D();
                        });
}

}  // namespace
