// The Options dialog's INI traffic on the Windows private-profile functions, timed save
// by save; prints the median of each size. Usage: win32_bench [rounds]
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "settings/ini_files.h"
#include "tests/bench/options_save.h"

// This program links the typed operations without the rest of the settings store.
std::wstring CurrentIniPath;

namespace {

template <typename F>
double MedianMilliseconds(int rounds, F&& body) {
  std::vector<double> times;
  for (int round = 0; round < rounds; ++round) {
    const auto start = std::chrono::steady_clock::now();
    body(round);
    const auto stop = std::chrono::steady_clock::now();
    times.push_back(std::chrono::duration<double, std::milli>(stop - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const int rounds = argc > 1 ? std::max(1, _wtoi(argv[1])) : 21;
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  CurrentIniPath = std::wstring(temp) + L"q4bench-" + std::to_wstring(GetCurrentProcessId()) + L".ini";
  for (int lines : {300, 3000, 30000}) {
    const std::string text = PrefsText(lines);
    FILE* out = _wfopen(CurrentIniPath.c_str(), L"wb");
    if (!out) return 1;
    fwrite(text.data(), 1, text.size(), out);
    fclose(out);
    const int n = lines >= 30000 ? std::max(1, rounds / 4) : rounds;
    const double save = MedianMilliseconds(n, [](int round) { SaveOptions(round); });
    volatile double sink = 0;
    const double read = MedianMilliseconds(n, [&sink](int) { sink = sink + ReadOptions(); });
    std::printf("OptionsSave/%d median %.3f ms   OptionsRead/%d median %.3f ms   (%d rounds)\n",
                lines, save, lines, read, n);
  }
  DeleteFileW(CurrentIniPath.c_str());
  return 0;
}
