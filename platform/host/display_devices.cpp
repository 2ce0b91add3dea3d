// Display devices as the test lists them.
#include "platform/display_devices.h"

#include <algorithm>

#include "platform/host/state.h"

namespace platform {

bool EnumDisplayDevice(std::uint32_t index, DisplayDevice& device) {
  using host::detail::S;
  device = {};
  ++S().displayDeviceQueries;
  if (index >= S().displayDevices.size()) return false;
  device = S().displayDevices[index];
  // As the system's record holds them: 128 characters, up to a NUL.
  for (std::wstring* text : {&device.deviceString, &device.deviceId})
    text->resize(std::min({text->find(L'\0'), text->size(), std::size_t{128}}));
  return true;
}

}  // namespace platform

namespace host {
void SetDisplayDevices(const std::vector<platform::DisplayDevice>& devices) {
  detail::S().displayDevices = devices;
}
int DisplayDeviceQueries() { return detail::S().displayDeviceQueries; }
}  // namespace host
