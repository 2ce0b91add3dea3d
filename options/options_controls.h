#pragma once
// What the Options dialog's lists, keys and presets need to know of the dialog: its
// window, its controls and its state, apart from the dialog's own handling.
#include "platform/types.h"

extern platform::WindowHandle OptionsDialog;  // keeps its last value after closing
extern platform::WindowHandle ResolutionList;
extern platform::WindowHandle AntiAliasingList;
extern platform::WindowHandle AnisotropyList;
// Set while the Default button's detection runs: the dialog then ignores its messages.
extern bool OptionsBusy;
// From the dialog's creation until its end begins. OptionsDialog may name a window that
// is gone (or, on Windows, a handle given to another window since), so nothing touches
// the dialog's controls unless this is set.
extern bool OptionsDialogLive;
// The dialog was destroyed while the detection ran; it is closed once that returns.
extern bool OptionsDestroyedWhileBusy;

// Control ids of template 109.
enum OptionsControlId : int {
  kAspectListId = 1128,
  kResolutionListId = 1008,
  kAntiAliasingListId = 1011,
  kAnisotropyListId = 1012,
  kWindowedBoxId = 1015,
  kBorderlessBoxId = 1153,
  kLowButtonId = 1033,
  kMediumButtonId = 1034,
  kHighButtonId = 1035,
  kUltraButtonId = 1036,
  kDefaultButtonId = 1037,
  kAdvancedButtonId = 1038,
  kOptionsOkId = 1022,
  kOptionsCancelId = 1023,
};

// A control of the dialog while it exists, else null.
platform::WindowHandle OptionsControl(int id);
