#include "app/message_loop.h"

#include "advanced/advanced_sheet.h"
#include "app/main_panel.h"
#include "options/options_controls.h"
#include "platform/property_sheet.h"

namespace {
// The top-level window each key's press went to, by its virtual-key code, while it is held.
platform::WindowHandle PressedIn[256] = {};

// A key acts once per press, on the window its press went to: the repeats and the release
// of a key whose press went elsewhere (to a window it closed, or before the launcher had a
// window) are not for the window that has the focus now.
bool KeyOfAnotherWindow(const platform::QueuedMessage& message) {
  const platform::KeyStroke stroke = platform::KeyStrokeOf(message);
  if (stroke.phase == platform::KeyPhase::None || stroke.key < 0 || stroke.key > 255) return false;
  platform::WindowHandle& pressedIn = PressedIn[stroke.key];
  if (stroke.phase == platform::KeyPhase::Press) {
    pressedIn = stroke.window;
    return false;
  }
  const bool elsewhere = !pressedIn || pressedIn != stroke.window;
  if (stroke.phase == platform::KeyPhase::Release) pressedIn = nullptr;
  return elsewhere;
}
}  // namespace

bool RouteDialogMessage(const platform::QueuedMessage& message) {
  if (KeyOfAnotherWindow(message)) return true;
  if (OptionsDialogLive && platform::DialogTakesMessage(OptionsDialog, kOptionsCancelId, message))
    return true;
  if (AdvancedSheetOpen && platform::SheetLive(AdvancedSheet) &&
      platform::SheetTakesMessage(AdvancedSheet, message))
    return true;
  return PanelTakesKey(message);
}

void RunMessageLoop() {
  platform::QueuedMessage message;
  while (platform::FetchMessage(message))
    if (!RouteDialogMessage(message)) platform::TranslateAndDispatch(message);
}
