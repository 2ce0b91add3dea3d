/*
 * Fills the dialog's four lists from DisplaySettings and selects the current choice in each.
 * RefreshOptionsControls is the full pass: it fills first and selects afterwards, because the
 * selections search the entries. Window mode and aspect must already be right in the record, as
 * they decide which sizes are listed. Data also flows back: a size or anisotropy level that the
 * lists do not offer is replaced in the record by one they do.
 */
#include "options/resolution_lists.h"

#include <algorithm>
#include <cwchar>
#include <string>
#include <utility>

#include "display/direct3d.h"
#include "locale/choices.h"
#include "locale/strings.h"
#include "options/display_settings.h"
#include "options/options_controls.h"
#include "platform/controls.h"
#include "platform/windows_ui.h"

namespace {

struct Size {
  std::uint32_t width, height;
};
// Both tables start with their smallest size, because SelectCurrentSize falls back to entry 0.
constexpr Size kWindowed16x10[] = {{800, 500},   {1024, 640},  {1280, 800}, {1440, 900},
                                   {1680, 1050}, {1920, 1200}, {2560, 1600}};
constexpr Size kWindowed16x9[] = {{800, 450},   {1280, 720},  {1440, 810},
                                  {1920, 1080}, {2560, 1440}, {3840, 2160}};

std::wstring SizeText(std::uint32_t width, std::uint32_t height) {
  return std::to_wstring(width) + L"x" + std::to_wstring(height);
}

// A size as large as the screen still fits: a 1920x1080 screen gets 800x450, 1280x720, 1440x810
// and 1920x1080 from the 16:9 table. A screen smaller than the first size leaves the list empty.
template <std::size_t N>
void AddFittingSizes(platform::WindowHandle list, const Size (&table)[N]) {
  const auto screenWidth = static_cast<std::uint32_t>(platform::PrimaryScreenWidth());
  const auto screenHeight = static_cast<std::uint32_t>(platform::PrimaryScreenHeight());
  for (const Size& size : table)
    if (screenWidth >= size.width && screenHeight >= size.height)
      platform::ListAdd(list, SizeText(size.width, size.height));
}

// Equal widths end in the order these exchanges leave them, which the list shows.
void SortByWidth(DisplayModeRecord* records, int count) {
  // The result is ascending, although the test looks reversed. The first pass brings the widest
  // record to the front, and each later pass inserts record i among the sorted ones before it:
  // 1280, 800, 1024 becomes 800, 1280, 1024 and then 800, 1024, 1280.
  for (int i = 0; i < count; ++i)
    for (int j = 0; j < count; ++j)
      if (j != i && records[j].width > records[i].width) std::swap(records[i], records[j]);
}

void SelectCurrentSize(platform::WindowHandle list) {
  DisplaySettingsRecord& s = DisplaySettings;
  const std::wstring text =
      SizeText(static_cast<std::uint32_t>(s.width), static_cast<std::uint32_t>(s.height));
  // A prefix is enough, as a letterboxed entry has more text after its size.
  if (platform::ListSelectPrefix(list, text) < 0) platform::ListSelect(list, 0);
  // Reading the selection back keeps the record equal to what the list shows after a fallback.
  const std::wstring selected = platform::ListItemText(list, platform::ListSelectedIndex(list));
  std::swscanf(selected.c_str(), L"%dx%d", &s.width, &s.height);
}

void SelectAnisotropy(platform::WindowHandle list) {
  DisplaySettingsRecord& s = DisplaySettings;
  // FillAnisotropyList leaves 0 here when the adapter offers no level; 1 is the record's value for
  // off.
  if (s.maxAnisotropy == 0) s.maxAnisotropy = 1;
  if (s.maxAnisotropy == 1) {
    platform::ListSelect(list, 0);
    return;
  }
  // The suffix is part of the search because a bare 3 would select an entry for 32.
  if (platform::ListSelectPrefix(list, std::to_wstring(s.maxAnisotropy) +
                                           LoadLocalString(TEXT_SAMPLES)) < 0) {
    s.maxAnisotropy = 1;
    platform::ListSelect(list, 0);
  }
}
}  // namespace

void RefreshOptionsControls() {
  DisplaySettingsRecord& s = DisplaySettings;
  FillAspectList();
  platform::ListSelect(OptionsControl(kAspectListId), s.aspect == Aspect16x10 ? 1 : 0);
  FillResolutionList();
  FillAntiAliasingList();
  FillAnisotropyList();
  // Without the dialog there is no list to correct the size from.
  if (!OptionsDialogLive) return;
  SelectCurrentSize(ResolutionList);
  // A value without an entry shows as the first one, off, while the record keeps its value.
  const int antiAliasing = FindChoiceByData(AntiAliasingList, s.antiAliasing);
  platform::ListSelect(AntiAliasingList, antiAliasing == -1 ? 0 : antiAliasing);
  SelectAnisotropy(AnisotropyList);
  platform::SetChecked(OptionsControl(kWindowedBoxId), !s.fullScreen);
  const platform::WindowHandle borderless = OptionsControl(kBorderlessBoxId);
  platform::SetChecked(borderless, !s.fullScreen && s.borderless);
  platform::SetEnabled(borderless, !s.fullScreen);
}

void FillAspectList() {
  const platform::WindowHandle list = OptionsControl(kAspectListId);
  if (!list) return;
  platform::ListClear(list);
  const std::wstring widescreen = LoadLocalString(TEXT_WIDESCREEN);
  platform::ListAdd(list, L"16:9 " + widescreen);
  platform::ListAdd(list, L"16:10 " + widescreen);
}

void FillResolutionList() {
  if (!DisplaySettings.fullScreen) {
    FillWindowedResolutionList();
    return;
  }
  if (!ResolutionList) return;
  platform::ListClear(ResolutionList);
  // Zeroed, so that the first record left unfilled has width 0 and ends the count in
  // AddDisplayModeEntries.
  DisplayModeRecord records[kDisplayModeRecords] = {};
  EnumerateDisplayModes(DisplaySettings.aspect, records);
  AddDisplayModeEntries(ResolutionList, records);
}

void AddDisplayModeEntries(platform::WindowHandle list, DisplayModeRecord records[kDisplayModeRecords]) {
  int count = 0;
  while (count < kDisplayModeRecords && records[count].width > 0) ++count;
  SortByWidth(records, count);
  std::int32_t previousWidth = 0, previousHeight = 0;
  for (int i = 0; i < count; ++i) {
    const DisplayModeRecord& r = records[i];
    // A repeat is found by comparing with the last size added, so the sort must come first.
    // 2560x1080 is left out, as 2560 is at least 2160, while 1920x1080 stays. The 64-bit products
    // keep the doubled height from overflowing.
    if (r.width < 800 || r.height < 600 || (r.width == previousWidth && r.height == previousHeight) ||
        static_cast<std::int64_t>(r.width) >= 2 * static_cast<std::int64_t>(r.height))
      continue;
    std::wstring text = SizeText(static_cast<std::uint32_t>(r.width), static_cast<std::uint32_t>(r.height));
    if (r.width != r.modeWidth || r.height != r.modeHeight) text += LoadLocalString(TEXT_LETTERBOX);
    platform::ListAdd(list, text);
    previousWidth = r.width;
    previousHeight = r.height;
  }
}

void FillWindowedResolutionList() {
  if (!ResolutionList) return;
  platform::ListClear(ResolutionList);
  // Any other aspect class leaves the list empty.
  if (DisplaySettings.aspect == Aspect16x10) AddFittingSizes(ResolutionList, kWindowed16x10);
  else if (DisplaySettings.aspect == Aspect16x9) AddFittingSizes(ResolutionList, kWindowed16x9);
}

void FillAntiAliasingList() {
  if (!AntiAliasingList) return;
  platform::ListClear(AntiAliasingList);
  // The numbers are the values antiAliasing stores, and OnCommand reads them back from the entry.
  // Off must stay first, as the refresh falls back to entry 0.
  AddChoiceItem(AntiAliasingList, LoadLocalString(TEXT_OFF), 0);
  AddChoiceItem(AntiAliasingList, LoadLocalString(TEXT_FXAA), 1);
  AddChoiceItem(AntiAliasingList, LoadLocalString(TEXT_TAA), 2);
}

void FillAnisotropyList() {
  if (!AnisotropyList) return;
  platform::ListClear(AnisotropyList);
  platform::ListAdd(AnisotropyList, LoadLocalString(TEXT_OFF));
  std::uint32_t highest = 0;
  // The candidates are 2 and the multiples of 4 up to 60, so an adapter limit of 16 gives 2, 4, 8,
  // 12 and 16.
  for (std::uint32_t level = 2; level < 64; ++level) {
    if (level != 2 && level % 4 != 0) continue;
    // Asked anew for each level, as the adapter's answer is not kept.
    if (level <= DefaultAdapterMaxAnisotropy()) {
      platform::ListAdd(AnisotropyList, std::to_wstring(level) + LoadLocalString(TEXT_SAMPLES));
      highest = level;
    }
  }
  // A stored 16 becomes 8 on an adapter that stops at 8. With no level listed the record drops to
  // 0, which SelectAnisotropy turns into 1.
  DisplaySettings.maxAnisotropy = std::min(DisplaySettings.maxAnisotropy, highest);
}
