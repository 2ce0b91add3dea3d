#include "platform/display_devices.h"

#include <windows.h>

#include <cwchar>

namespace platform {

bool EnumDisplayDevice(std::uint32_t index, DisplayDevice& device) {
  device = {};
  DISPLAY_DEVICEW found{};
  found.cb = sizeof found;
  if (!EnumDisplayDevicesW(nullptr, index, &found, 0)) return false;
  // The fixed arrays need not hold a terminator: stop at their end.
  device.deviceString.assign(found.DeviceString,
                             wcsnlen(found.DeviceString, sizeof found.DeviceString / sizeof(WCHAR)));
  device.deviceId.assign(found.DeviceID,
                         wcsnlen(found.DeviceID, sizeof found.DeviceID / sizeof(WCHAR)));
  device.stateFlags = found.StateFlags;
  return true;
}

}  // namespace platform
