#pragma once
// The Options dialog's four lists, filled and selected from DisplaySettings. Without the
// dialog they touch no window (and RefreshOptionsControls leaves DisplaySettings alone).
#include "display/direct3d.h"
#include "platform/types.h"

void RefreshOptionsControls();
void FillAspectList();
void FillResolutionList();
void FillWindowedResolutionList();
void FillAntiAliasingList();
void FillAnisotropyList();
// The full-screen entries of a mode list, which ends before the first width of 0 or less:
// sorted by width, leaving out sizes below 800x600, repeats and those at least twice as
// wide as high; a letterboxed size carries string 26. The records are sorted in place.
void AddDisplayModeEntries(platform::WindowHandle list, DisplayModeRecord records[kDisplayModeRecords]);
