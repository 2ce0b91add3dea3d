// Sliders, extended styles and parents of the model, as the common controls keep
// them: a slider's position never leaves its range.
#include "platform/common_controls.h"

#include <algorithm>

#include "platform/host/state.h"

namespace {
using namespace host::detail;

// Compared in lower case, so the spelling of the class in a template does not matter.
bool IsSlider(const HostWindow& window) { return Lower(window.className) == L"msctls_trackbar32"; }

// Null for a handle that names no window or another kind of control; the callers turn that into 0,
// false or no change.
HostWindow* Slider(platform::WindowHandle handle) {
  HostWindow* found = FindWindow(handle);
  return found && IsSlider(*found) ? found : nullptr;
}

void Clamp(HostWindow& slider) {
  // In a range of 0 to 10, 15 becomes 10 and -3 becomes 0. The minimum is applied last, so it wins
  // if the range is reversed.
  slider.sliderPos = std::max(slider.sliderMin, std::min(slider.sliderPos, slider.sliderMax));
}
}  // namespace

namespace platform {

bool InitControlClasses() { return true; }

std::uint32_t ExtendedStyle(WindowHandle window) {
  HostWindow* found = FindWindow(window);
  return found ? found->exStyle : 0;
}

// A window with a dialog frame or caption keeps the raised edge, as Windows adds it.
void SetExtendedStyle(WindowHandle window, std::uint32_t exStyle) {
  HostWindow* found = FindWindow(window);
  if (!found) return;
  constexpr std::uint32_t kDialogFrame = 0x00400000;
  // The caller's own edge bit does not count: the frame adds it and a window without one loses it.
  found->exStyle = (found->style & kDialogFrame) ? exStyle | kExStyleWindowEdge
                                                 : exStyle & ~kExStyleWindowEdge;
}

// The halves are signed 16-bit numbers to the slider.
void SetSliderRange(WindowHandle slider, std::uint16_t low, std::uint16_t high, bool redraw) {
  (void)redraw;
  if (HostWindow* found = Slider(slider)) {
    // A low half of 0xFFF6 is stored as -10, so a range can start below zero.
    found->sliderMin = static_cast<std::int16_t>(low);
    found->sliderMax = static_cast<std::int16_t>(high);
    // A position of 80 moves to 50 at once when the range shrinks to 0 to 50.
    Clamp(*found);
  }
}

int SliderMinimum(WindowHandle slider) {
  HostWindow* found = Slider(slider);
  return found ? found->sliderMin : 0;
}

int SliderMaximum(WindowHandle slider) {
  HostWindow* found = Slider(slider);
  return found ? found->sliderMax : 0;
}

int SliderPosition(WindowHandle slider) {
  HostWindow* found = Slider(slider);
  return found ? found->sliderPos : 0;
}

void SetSliderPosition(WindowHandle slider, int position, bool redraw) {
  (void)redraw;
  if (HostWindow* found = Slider(slider)) {
    found->sliderPos = position;
    Clamp(*found);
  }
}

void SetSliderTickFrequency(WindowHandle slider, int frequency) {
  if (HostWindow* found = Slider(slider)) found->tickFrequency = frequency;
}

WindowHandle ParentWindow(WindowHandle window) {
  HostWindow* found = FindWindow(window);
  if (!found) return nullptr;
  // A window without a parent answers with its owner, which may be null.
  return found->parent ? found->parent : found->owner;
}


}  // namespace platform

namespace host {

bool DragSlider(platform::WindowHandle slider, int position) {
  HostWindow* found = Slider(slider);
  if (!found || !found->parent) return false;
  // One hidden or disabled window anywhere up the chain stops the drag, as a player could not
  // reach the slider there.
  for (HostWindow* at = found; at; at = at->parent)
    if (!at->visible || !at->enabled) return false;
  // Stored before the message goes out, so a handler that asks for SliderPosition gets the new
  // value.
  found->sliderPos = position;
  Clamp(*found);
  constexpr std::uint32_t kThumbTrack = 5;
  // The clamped position travels in the high half and the scroll code in the low half: position 10
  // gives 0x000A0005. The last parameter tells the parent which slider moved.
  DeliverMessage(found->parent, platform::kMessageHorizontalScroll,
                 kThumbTrack | static_cast<std::uint32_t>(found->sliderPos & 0xFFFF) << 16,
                 reinterpret_cast<std::intptr_t>(slider));
  return true;
}

bool WindowExists(platform::WindowHandle window) { return FindWindow(window) != nullptr; }

int SliderTickFrequency(platform::WindowHandle slider) {
  HostWindow* found = Slider(slider);
  return found ? found->tickFrequency : 0;
}

}  // namespace host
