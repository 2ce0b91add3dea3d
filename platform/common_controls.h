#pragma once
// Common controls beyond the drop-down lists and check boxes: sliders, the window
// style bits the launcher changes, and a child's parent.
#include <cstdint>

#include "platform/types.h"

namespace platform {

constexpr unsigned kMessageHorizontalScroll = 0x0114;  // a slider moved
constexpr std::uint32_t kExStyleToolWindow = 0x00000080;
// Set and cleared by the platform itself as the frame asks.
constexpr std::uint32_t kExStyleWindowEdge = 0x00000100;

// The classes of the property sheet, its tabs and the sliders; once is enough.
bool InitControlClasses();

std::uint32_t ExtendedStyle(WindowHandle window);
// Replaces the whole extended style and redraws the frame.
void SetExtendedStyle(WindowHandle window, std::uint32_t exStyle);

// The range travels as two 16-bit halves; a position is kept within the range, also
// when the range changes.
void SetSliderRange(WindowHandle slider, std::uint16_t low, std::uint16_t high, bool redraw);
int SliderMinimum(WindowHandle slider);
int SliderMaximum(WindowHandle slider);
int SliderPosition(WindowHandle slider);
void SetSliderPosition(WindowHandle slider, int position, bool redraw);
// 0: no ticks between the ends.
void SetSliderTickFrequency(WindowHandle slider, int frequency);

// The window a child sits in; null for a top-level window without owner.
WindowHandle ParentWindow(WindowHandle window);

}  // namespace platform
