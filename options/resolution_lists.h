#pragma once
// The Options dialog's four lists, filled and selected from DisplaySettings. Without the
// dialog they touch no window.

void RefreshOptionsControls();
void FillAspectList();
void FillResolutionList();
void FillWindowedResolutionList();
void FillAntiAliasingList();
void FillAnisotropyList();
