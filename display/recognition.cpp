#include "display/recognition.h"

#include <algorithm>
#include <cstdint>

#include "app/shell_state.h"
#include "display/direct3d.h"
#include "display/presets.h"
#include "locale/strings.h"
#include "options/display_settings.h"
#include "platform/display_devices.h"
#include "platform/graphics_adapters.h"
#include "platform/ui.h"
#include "platform/windows_ui.h"

namespace {

struct KnownCard {
  const wchar_t* name;      // null: matched by device id only
  const wchar_t* deviceId;  // null: matched by name only
  PresetTier tier;
};
constexpr KnownCard KnownCardTable[] = {
    {L"NVIDIA GeForce GTX TITAN X", L"17C2", 5},
    {L"NVIDIA GeForce GTX 980", L"13C0", 5},
    {nullptr, L"13C2", 5},
    {nullptr, L"1401", 5},
    {nullptr, L"6658", 5},
    {nullptr, L"6810", 5},
    {nullptr, L"6798", 3},
    {nullptr, nullptr, 0},
};

struct CardFamily {
  const wchar_t* text;
  PresetTier tier;
};
// The order breaks ties: a name holding two texts gets the earlier row's tier.
constexpr CardFamily CardFamilyTable[] = {
    {L"GTX TITAN X", 5}, {L"GTX 980", 5}, {L"GTX 970", 5}, {L"GTX 960", 5},
    {L"GTX 950", 5},     {L"GTX 880", 5}, {L"GTX 870", 5}, {L"GTX 860", 3},
    {L"GTX 850", 3},     {L"GTX 780", 3}, {L"GTX 770", 3}, {L"GTX 760", 3},
    {L"GTX 690", 3},     {L"GTX 680", 3}, {L"GTX 670", 3}, {L"GTX 660", 2},
    {L"GTX 650", 2},     {L"GT 620", 2},  {L"GTX 580", 2}, {L"GTX 570", 2},
    {L"GTX 560", 2},     {L"GTX 550", 2}, {L"R9 Fury X", 5}, {L"R9 Fury", 5},
    {L"R9 390", 5},      {L"R9 380", 5},  {L"R9 300", 5},  {L"R9 200", 5},
    {L"R7 300", 3},      {L"R7 200", 2},  {L"Radeon HD 7900", 2}, {L"Radeon HD 7800", 2},
    {L"Radeon HD 7700", 2}, {L"Radeon HD 7600", 2}, {L"Intel HD", 1}, {L"Intel(R) HD", 1},
    {nullptr, 0},
};

// A card the tables do not know is judged by its own memory: a card's name changes
// every year, how much memory it has tells what this game's presets need. Integrated
// graphics, which use the system's memory, have little of their own.
constexpr std::uint32_t kVendorNvidia = 0x10DE, kVendorAmd = 0x1002, kVendorIntel = 0x8086;
constexpr std::uint32_t kVendorMicrosoft = 0x1414;  // its basic renderer draws in software
constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;
struct MemoryTier {
  std::uint64_t atLeast;
  PresetTier tier;
};
constexpr MemoryTier kMemoryTiers[] = {
    {3072 * kMiB, 5}, {1536 * kMiB, 3}, {512 * kMiB, 2}, {0, 1}};

// PCI\VEN_xxxx&DEV_ then the device's four digits.
constexpr std::size_t kDeviceIdStart = 17;
constexpr std::size_t kDeviceIdLength = 4;

// The primary device, else the first; none at all gives empty texts.
platform::DisplayDevice PrimaryDisplayDevice() {
  platform::DisplayDevice first, device;
  bool haveFirst = false;
  for (std::uint32_t index = 0; platform::EnumDisplayDevice(index, device); ++index) {
    if (device.stateFlags & platform::kDisplayDevicePrimary) return device;
    if (!haveFirst) first = device, haveFirst = true;
  }
  return first;
}
}  // namespace

PresetTier MatchGraphicsCard(const std::wstring& name, const std::wstring& deviceId) {
  for (const KnownCard* row = KnownCardTable; row->name || row->deviceId; ++row) {
    if ((row->name && name == row->name) || (row->deviceId && deviceId == row->deviceId))
      return row->tier;
  }
  for (const CardFamily* row = CardFamilyTable; row->text; ++row) {
    if (name.find(row->text) != std::wstring::npos) return row->tier;
  }
  return 50;
}

PresetTier TierByVideoMemory(const std::vector<platform::GraphicsAdapter>& adapters) {
  // The most memory is the card the game runs on: on a laptop with two, the discrete one.
  const platform::GraphicsAdapter* chosen = nullptr;
  for (const platform::GraphicsAdapter& adapter : adapters) {
    if (!adapter.readable || adapter.software || adapter.vendorId == kVendorMicrosoft) continue;
    if (!chosen || adapter.dedicatedVideoMemory > chosen->dedicatedVideoMemory) chosen = &adapter;
  }
  // A virtual machine's adapter or an unknown maker says nothing of what it can draw.
  if (!chosen || (chosen->vendorId != kVendorNvidia && chosen->vendorId != kVendorAmd &&
                  chosen->vendorId != kVendorIntel))
    return 50;
  for (const MemoryTier& row : kMemoryTiers) {
    if (chosen->dedicatedVideoMemory >= row.atLeast) return row.tier;
  }
  return 1;
}

PresetTier RecognizeGraphicsCard() {
  // The caption is copied first: both texts come through the one shared buffer.
  const std::wstring caption = LoadLocalString(TEXT_DETECTING);
  const std::wstring text = LoadLocalString(TEXT_WILL_DETECT);
  platform::ShowMessageBox(MainWindow, text, caption,
                           platform::kMessageBoxOk | platform::kMessageBoxIconInformation);

  // Let the windows repaint after the box, unless the launcher is on its way out.
  switch (platform::PeekPendingMessage()) {
    case platform::PendingMessage::Quit:
      return 0;
    case platform::PendingMessage::Other:
      platform::DispatchOneMessage();
      break;
    case platform::PendingMessage::None:
      break;
  }

  const platform::DisplayDevice device = PrimaryDisplayDevice();
  // A short id holds no device digits, and then matches no row.
  std::wstring deviceId;
  if (device.deviceId.size() > kDeviceIdStart)
    deviceId = device.deviceId.substr(kDeviceIdStart, kDeviceIdLength);
  const PresetTier tier = MatchGraphicsCard(device.deviceString, deviceId);
  if (tier != 50) return tier;
  std::vector<platform::GraphicsAdapter> adapters;
  platform::ListGraphicsAdapters(adapters);  // none without DXGI
  return TierByVideoMemory(adapters);
}

bool DetectHardwareDefaults() {
  const DisplaySettingsRecord before = DisplaySettings;
  const PresetTier tier = RecognizeGraphicsCard();
  const auto w = static_cast<std::uint32_t>(platform::PrimaryScreenWidth());
  const auto desktopHeight = static_cast<std::uint32_t>(platform::PrimaryScreenHeight());
  std::uint32_t h = desktopHeight;
  const AspectClass aspect = AspectClassOf(w, h);
  DisplaySettings.aspect = aspect;

  std::uint32_t width = w;
  if (aspect == AspectOther) {
    // Full screen needs a 16:9 or 16:10 desktop.
    DisplaySettings.fullScreen = false;
    h = (w * 9) / 16;
  }
  if (w >= 1920) {
    width = 1920;
    h = aspect == Aspect16x9 ? 1080 : 1200;
  }
  // A window larger than its desktop (1920x1200 on a 2560x1080 one) becomes the largest
  // 16:9 window no wider than the one chosen that the desktop holds whole.
  if (!DisplaySettings.fullScreen && (width > w || h > desktopHeight)) {
    width = std::min({width, w, desktopHeight * 16 / 9});
    h = width * 9 / 16;
  }
  DisplaySettings.width = static_cast<std::int32_t>(width);
  DisplaySettings.height = static_cast<std::int32_t>(h);
  if (ApplyPreset(tier)) return true;
  DisplaySettings = before;
  return false;
}
