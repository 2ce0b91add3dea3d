#pragma once
// The graphics adapters as DXGI lists them. DXGI is looked up at the call: a system
// without it (or whose factory refuses) has no list, and the launcher runs on.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct GraphicsAdapter {
  std::wstring description;
  std::uint32_t vendorId = 0;
  std::uint32_t deviceId = 0;
  std::uint64_t dedicatedVideoMemory = 0;  // bytes
  bool software = false;                   // a renderer without hardware behind it
  bool readable = true;  // false: the adapter is listed but its description fails
};

// Every adapter the factory enumerates, in its order; false, with the list empty, where
// there is no factory.
bool ListGraphicsAdapters(std::vector<GraphicsAdapter>& adapters);

}  // namespace platform
