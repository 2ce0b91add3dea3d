#pragma once
// The display devices as the system lists them (no device name given: the adapters).
#include <cstdint>
#include <string>

namespace platform {

constexpr std::uint32_t kDisplayDevicePrimary = 0x4;

struct DisplayDevice {
  std::wstring deviceString;  // the adapter's name
  std::uint32_t stateFlags = 0;
  std::wstring deviceId;      // a PCI hardware id such as PCI\VEN_10DE&DEV_13C0&...
};

// False once the index is past the last device.
bool EnumDisplayDevice(std::uint32_t index, DisplayDevice& device);

}  // namespace platform
