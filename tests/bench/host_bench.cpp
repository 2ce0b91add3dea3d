// The Options dialog's INI traffic on the stand-in's engine (optimised, no sanitizers).
#include <benchmark/benchmark.h>

#include "platform/host/control.h"
#include "settings/ini_files.h"
#include "tests/bench/options_save.h"

// This program links the typed operations without the rest of the settings store.
std::wstring CurrentIniPath;

namespace {

void PreparePrefs(int lines) {
  host::Reset();
  CurrentIniPath = L"C:\\Users\\player\\Documents\\My Games\\Quorvex4\\Quorvex4Prefs.ini";
  host::WriteFile(CurrentIniPath, PrefsText(lines));
}

void OptionsSave(benchmark::State& state) {
  PreparePrefs(static_cast<int>(state.range(0)));
  int round = 0;
  for (auto _ : state) SaveOptions(round++);
  state.counters["file_bytes"] = static_cast<double>(host::ReadFile(CurrentIniPath)->size());
}

void OptionsRead(benchmark::State& state) {
  PreparePrefs(static_cast<int>(state.range(0)));
  SaveOptions(0);
  for (auto _ : state) benchmark::DoNotOptimize(ReadOptions());
}

}  // namespace

BENCHMARK(OptionsSave)->Arg(300)->Arg(3000)->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK(OptionsRead)->Arg(300)->Arg(3000)->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
