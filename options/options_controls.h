#pragma once
// What the Options dialog's lists, keys and presets need to know of the dialog: its
// window, its controls and its state, apart from the dialog's own handling.
#include "platform/types.h"
#include "resources/resource_ids.h"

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

// The controls of template 109 that the code acts on.
enum OptionsControlId : int {
  kAspectListId = IDC_OPTIONS_ASPECT,
  kResolutionListId = IDC_OPTIONS_RESOLUTION,
  kAntiAliasingListId = IDC_OPTIONS_ANTIALIASING,
  kAnisotropyListId = IDC_OPTIONS_ANISOTROPY,
  kWindowedBoxId = IDC_OPTIONS_WINDOWED,
  kBorderlessBoxId = IDC_OPTIONS_BORDERLESS,
  kLowButtonId = IDC_OPTIONS_LOW,
  kMediumButtonId = IDC_OPTIONS_MEDIUM,
  kHighButtonId = IDC_OPTIONS_HIGH,
  kUltraButtonId = IDC_OPTIONS_ULTRA,
  kDefaultButtonId = IDC_OPTIONS_DEFAULT,
  kAdvancedButtonId = IDC_OPTIONS_ADVANCED,
  kOptionsOkId = IDC_OPTIONS_OK,
  kOptionsCancelId = IDC_OPTIONS_CANCEL,
};

// A control of the dialog while it exists, else null.
platform::WindowHandle OptionsControl(int id);
