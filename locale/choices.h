#pragma once
// Drop-down list entries that carry a number.
#include <cstdint>

#include "platform/types.h"

// Adds text ("NONE" when null) with its number, widening the dropped list to fit.
void AddChoiceItem(platform::WindowHandle list, const wchar_t* text, std::intptr_t number);
// The last entry carrying the number, or -1.
int FindChoiceByData(platform::WindowHandle list, std::intptr_t number);
// The selected entry's number, or 0 when nothing is selected.
std::intptr_t GetSelectedChoiceData(platform::WindowHandle list);
