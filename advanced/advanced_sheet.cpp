#include "advanced/advanced_sheet.h"

// The sheet itself comes with its own change; until then it never opens.
platform::WindowHandle AdvancedSheet = nullptr;
bool AdvancedSheetOpen = false;

void OpenAdvancedSheet() {}
void CloseAdvancedSheet() { AdvancedSheetOpen = false; }
void ShowAdvancedSettings() {}
