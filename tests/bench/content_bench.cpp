// SyncDlcList on Data folders of 1,000 to 100,000 plugin files with an old list of the
// same size, against the floor of listing the folder and writing the list once.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "app/shell_state.h"
#include "app/user_folders.h"
#include "content/dlc_list.h"
#include "platform/file_io.h"
#include "platform/host/control.h"

namespace {

struct Install {
  std::wstring folder;
  std::string oldList;  // what every timed run starts from
  std::string result;   // what the run writes
};

// One install per size, made once: creating 100,000 files takes longer than syncing them.
const Install& Prepare(int count) {
  static std::map<int, Install> installs;
  if (installs.empty()) {
    host::Reset();
    GameRegistryName = L"Quorvex4";
    CreateUserFolders();
  }
  auto found = installs.find(count);
  if (found == installs.end()) {
    Install install;
    install.folder = L"C:\\Games\\Q4_" + std::to_wstring(count) + L"\\";
    host::MakeFolders(install.folder + L"Data");
    const std::string data = host::HostPath(install.folder + L"Data");
    std::vector<std::string> names;
    char name[32];
    for (int i = 0; i < count; ++i) {
      std::snprintf(name, sizeof name, "Plugin%06d.%s", i, i % 4 ? "esp" : "esm");
      std::ofstream(data + "/" + name);
      names.push_back(name);
    }
    // The player's order: a shuffle of nine in ten present files, one in ten gone.
    std::vector<std::string> old(names.begin(), names.begin() + count * 9 / 10);
    for (int i = count * 9 / 10; i < count; ++i) old.push_back("Gone" + std::to_string(i) + ".esp");
    std::shuffle(old.begin(), old.end(), std::mt19937(7));
    for (const auto& line : old) {
      install.oldList += line + "\r\n";
      if (line.compare(0, 4, "Gone") != 0) install.result += line + "\r\n";
    }
    for (int i = count * 9 / 10; i < count; ++i) install.result += names[i] + "\r\n";
    found = installs.emplace(count, std::move(install)).first;
  }
  host::SetRegistryString(L"Software\\Wow6432Node\\Veldmoor Softworks\\Quorvex4",
                          L"Installed Path", found->second.folder);
  return found->second;
}

const std::wstring& DlcList() {
  static const std::wstring path = LocalAppDataGameFolder() + L"DLCList.txt";
  return path;
}

void SyncDlcListBench(benchmark::State& state) {
  const Install& install = Prepare(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    host::WriteFile(DlcList(), install.oldList);
    state.ResumeTiming();
    SyncDlcList();
  }
  if (host::ReadFile(DlcList()) != install.result) state.SkipWithError("wrong DLCList.txt");
}

// The least any sync must do: one listing of the folder and one replacement of the file.
void ListAndWriteOnceBench(benchmark::State& state) {
  const Install& install = Prepare(static_cast<int>(state.range(0)));
  const std::wstring pattern = install.folder + L"Data\\*";
  std::size_t listed = 0;
  for (auto _ : state) {
    std::vector<std::wstring> names;
    platform::FolderEntry entry;
    platform::ListingHandle listing = platform::OpenListing(pattern, entry);
    do {
      names.push_back(entry.name);
    } while (platform::NextListingEntry(listing, entry));
    platform::CloseListing(listing);
    platform::ReplaceFileContents(DlcList(), install.result);
    listed = names.size();
  }
  if (listed != static_cast<std::size_t>(state.range(0)) + 2) state.SkipWithError("wrong listing");
}

BENCHMARK(SyncDlcListBench)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(ListAndWriteOnceBench)->Arg(1000)->Arg(10000)->Arg(100000)
    ->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ignored;
  std::filesystem::remove_all(host::Root(), ignored);  // the installs' scratch files
  return 0;
}
