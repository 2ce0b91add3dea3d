// Monitors, their dots per inch and the process's awareness of them, as Windows gives
// them: the awareness is what the launcher's manifest declares unless a test says
// otherwise.
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "platform/host/state.h"
#include "platform/windows_ui.h"

namespace {
using namespace host::detail;
using host::DpiAwareness;

int Width(const platform::Rect& r) { return r.right - r.left; }
int Height(const platform::Rect& r) { return r.bottom - r.top; }

int MulDiv(int value, int by, int per) {
  const long long product = static_cast<long long>(value) * by;
  return static_cast<int>(product >= 0 ? (product + per / 2) / per : -((-product + per / 2) / per));
}

int Overlap(const platform::Rect& a, const platform::Rect& b) {
  const int w = std::min(a.right, b.right) - std::max(a.left, b.left);
  const int h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
  return w > 0 && h > 0 ? w * h : 0;
}

// How far the rectangle's centre lies outside the monitor, squared.
long long Distance(const platform::Rect& r, const platform::Rect& monitor) {
  const long long x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
  const long long dx = x < monitor.left ? monitor.left - x : x >= monitor.right ? x - monitor.right + 1 : 0;
  const long long dy = y < monitor.top ? monitor.top - y : y >= monitor.bottom ? y - monitor.bottom + 1 : 0;
  return dx * dx + dy * dy;
}

// The monitor that holds most of the rectangle, else the nearest, as MonitorFromRect.
const host::Monitor& MonitorOf(const platform::Rect& r) {
  const auto& monitors = S().monitors;
  const host::Monitor* best = &monitors.front();
  int most = 0;
  for (const auto& monitor : monitors)
    if (const int overlap = Overlap(r, monitor.rect); overlap > most) {
      most = overlap;
      best = &monitor;
    }
  if (most) return *best;
  for (const auto& monitor : monitors)
    if (Distance(r, monitor.rect) < Distance(r, best->rect)) best = &monitor;
  return *best;
}

HostWindow* TopLevel(HostWindow* window) {
  while (window && window->parent) window = window->parent;
  return window;
}

// The manifest's dpiAwareness list wins where Windows reads it (10, 1607 on), then its
// dpiAware value.
DpiAwareness ReadManifest() {
  std::ifstream in(std::filesystem::path(LAUNCHER_SOURCE_DIR) / "resources" / "launcher.manifest");
  std::ostringstream text;
  text << in.rdbuf();
  const std::string manifest = text.str();
  std::smatch found;
  if (std::regex_search(manifest, found, std::regex(R"(<dpiAwareness[^>]*>([^<]*)<)"))) {
    std::istringstream list(found[1].str());
    for (std::string word; std::getline(list, word, ',');) {
      word = std::regex_replace(word, std::regex(R"(^\s+|\s+$)"), "");
      for (auto& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (word == "permonitorv2") return DpiAwareness::PerMonitorV2;
      if (word == "permonitor") return DpiAwareness::PerMonitor;
      if (word == "system") return DpiAwareness::System;
      if (word == "unaware") return DpiAwareness::Unaware;
    }
  }
  if (std::regex_search(manifest, found, std::regex(R"(<dpiAware[^>]*>\s*([^<]*?)\s*<)"))) {
    const std::string value = found[1].str();
    if (value == "true/pm" || value == "per monitor") return DpiAwareness::PerMonitor;
    if (value == "true") return DpiAwareness::System;
  }
  return DpiAwareness::Unaware;
}

bool PerMonitor() {
  const DpiAwareness awareness = Awareness();
  return awareness == DpiAwareness::PerMonitor || awareness == DpiAwareness::PerMonitorV2;
}
}  // namespace

namespace host::detail {
DpiAwareness Awareness() { return S().awareness.value_or(host::ManifestDpiAwareness()); }

platform::Rect AsProcessSees(const platform::Rect& rect) {
  if (Awareness() != DpiAwareness::Unaware) return rect;
  const int dpi = S().monitors.front().dpi;
  return {MulDiv(rect.left, 96, dpi), MulDiv(rect.top, 96, dpi), MulDiv(rect.right, 96, dpi),
          MulDiv(rect.bottom, 96, dpi)};
}
}  // namespace host::detail

namespace platform {

int WindowDpi(WindowHandle window) {
  switch (Awareness()) {
    case DpiAwareness::Unaware:
      return kStandardDpi;
    case DpiAwareness::System:
      return S().monitors.front().dpi;
    default:
      break;
  }
  HostWindow* top = TopLevel(FindWindow(window));
  return top ? MonitorOf(top->rect).dpi : S().monitors.front().dpi;
}

bool MonitorWorkArea(const Rect& place, Rect& workArea) {
  workArea = AsProcessSees(MonitorOf(place).workArea);
  return true;
}

Rect SuggestedRect(std::intptr_t lParam) {
  const Rect* suggested = reinterpret_cast<const Rect*>(lParam);
  return suggested ? *suggested : Rect{};
}

}  // namespace platform

namespace host {

DpiAwareness ManifestDpiAwareness() {
  static const DpiAwareness declared = ReadManifest();
  return declared;
}

void SetDpiAwareness(DpiAwareness awareness) { S().awareness = awareness; }

void SetMonitors(const std::vector<Monitor>& monitors) {
  if (!monitors.empty()) S().monitors = monitors;
}

void SetDesktopSize(int width, int height) {
  Monitor& primary = S().monitors.front();
  primary.rect = primary.workArea = {0, 0, width, height};
}

void ChangeMonitorDpi(int monitor, int dpi) {
  Monitor& changed = S().monitors.at(static_cast<std::size_t>(monitor));
  const int old = changed.dpi;
  changed.dpi = dpi;
  if (!PerMonitor() || old == dpi) return;
  std::vector<HostWindow*> onIt;
  for (auto& window : S().windows)
    if (!window->parent && &MonitorOf(window->rect) == &changed) onIt.push_back(window.get());
  for (HostWindow* window : onIt) {
    if (!FindWindow(window)) continue;
    const platform::Rect r = window->rect;
    const platform::Rect suggested = {r.left, r.top, r.left + MulDiv(Width(r), dpi, old),
                                      r.top + MulDiv(Height(r), dpi, old)};
    const auto both = static_cast<std::uintptr_t>(dpi) | static_cast<std::uintptr_t>(dpi) << 16;
    DeliverMessage(window, platform::kMessageDpiChanged, both,
                   reinterpret_cast<std::intptr_t>(&suggested));
  }
}

}  // namespace host
