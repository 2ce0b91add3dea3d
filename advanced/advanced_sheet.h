#pragma once
// The two-page advanced options sheet (templates 218 and 221), owned by the Options dialog.
#include <cstdint>

#include "platform/types.h"

extern platform::WindowHandle AdvancedSheet;  // not cleared on closing
extern bool AdvancedSheetOpen;

void OpenAdvancedSheet();
void CloseAdvancedSheet();
// Every control of the sheet from AdvancedSettings; nothing for controls that do not exist.
void ShowAdvancedSettings();
