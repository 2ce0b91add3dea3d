// DXGI's adapter list as the test scripts it.
#include "platform/graphics_adapters.h"

#include <algorithm>

#include "platform/host/state.h"

namespace platform {

bool ListGraphicsAdapters(std::vector<GraphicsAdapter>& adapters) {
  using host::detail::S;
  adapters.clear();
  ++S().graphicsAdapterListings;
  if (S().dxgi == host::Dxgi::Missing) return false;
  for (const GraphicsAdapter& scripted : S().graphicsAdapters) {
    GraphicsAdapter adapter;
    if (scripted.readable) {
      adapter = scripted;
      // As the system's record holds it: 128 characters, up to a NUL.
      adapter.description.resize(std::min({adapter.description.find(L'\0'),
                                           adapter.description.size(), std::size_t{128}}));
    } else {
      adapter.readable = false;
    }
    adapters.push_back(adapter);
  }
  return true;
}

}  // namespace platform

namespace host {
void SetGraphicsAdapters(Dxgi dxgi, const std::vector<platform::GraphicsAdapter>& adapters) {
  detail::S().dxgi = dxgi;
  detail::S().graphicsAdapters = adapters;
}
int GraphicsAdapterListings() { return detail::S().graphicsAdapterListings; }
}  // namespace host
