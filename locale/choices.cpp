#include "locale/choices.h"

#include "platform/windows_ui.h"

void AddChoiceItem(platform::WindowHandle list, const wchar_t* text, std::intptr_t number) {
  if (!list) return;
  if (text) {
    if (platform::DeviceContext dc = platform::WindowDeviceContext(list)) {
      // In the list's own font: the context's own is the system font, wider than a
      // dialog's at 96 DPI and narrower than a grown one at high DPI.
      const platform::FontHandle previous = platform::SelectControlFont(dc, list);
      int width = 0;
      if (platform::MeasureTextWidth(dc, text, width) && width > platform::ListDroppedWidth(list))
        platform::ListSetDroppedWidth(list, width);
      platform::SelectFontBack(dc, previous);
      platform::ReleaseWindowDeviceContext(list, dc);
    }
  }
  const int index = platform::ListAdd(list, text ? text : L"NONE");
  if (index >= 0) platform::ListSetItemData(list, index, number);
}

int FindChoiceByData(platform::WindowHandle list, std::intptr_t number) {
  if (!list) return -1;
  for (int index = platform::ListCount(list) - 1; index >= 0; --index)
    if (platform::ListItemData(list, index) == number) return index;
  return -1;
}

std::intptr_t GetSelectedChoiceData(platform::WindowHandle list) {
  if (!list) return 0;
  const int index = platform::ListSelectedIndex(list);
  // An entry may itself carry 0, so this result alone does not prove that nothing is selected.
  if (index == -1) return 0;
  return platform::ListItemData(list, index);
}
