#pragma once
// The launcher's panel window: background, four image buttons, a status line.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/types.h"
#include "platform/ui.h"

// The maker's support web page, opened by the Support button.
extern const wchar_t SupportPageAddress[];


struct BitmapButton {
  platform::BitmapHandle normalImage;
  platform::BitmapHandle hoverImage;
  platform::BitmapHandle disabledImage;  // none is ever loaded
  platform::WindowHandle control;
  platform::WindowHandle hitWindow;
  std::int32_t state;  // 0 normal image shown, 1 hover image, 3 disabled
  bool enabled;
};
// Play, Options, Exit, Support, and a slot that stays empty.
constexpr int kButtonSlots = 5;
extern BitmapButton* ButtonTable[kButtonSlots];
// The keyboard's focus: its place in Play, Options, Support, Exit, and whether it shows.
extern int FocusedSlot;
extern bool FocusShown;
// The key whose press armed a button, pressed when that key comes back up; 0 for none.
extern int ArmedKey;

// Bitmap ids, normal then hover, of one language's buttons.
struct ButtonImageRow {
  const char* language;
  int play[2], options[2], support[2], exit[2];
};
// One for each row of resources/button_images.def.
#define BUTTON_IMAGES(...) 1,
constexpr char kButtonImageRowMarks[] = {
#include "resources/button_images.def"
};
#undef BUTTON_IMAGES
constexpr int kButtonImageRows = static_cast<int>(sizeof(kButtonImageRowMarks));
extern const ButtonImageRow ButtonImageRows[kButtonImageRows];
const ButtonImageRow& ButtonImagesFor(const std::string& steamLanguage);

// Creates and shows the panel, or posts the quit request when another instance runs.
void CreateMainPanel();
// Hover image on the button whose hit window is under the mouse (none: every one
// back to normal).
void UpdateButtonImages(platform::WindowHandle windowUnderMouse);
// A key of the panel, pressed, repeated or let go: Tab, Shift+Tab and the arrows move the
// focus through Play, Options, Support and Exit (and on while held); Enter and the space
// bar press the focused button, Esc Exit, each when the key that was pressed comes back
// up, and a hidden focus is shown first instead. False for any other key, and while the
// Options dialog is open, as for clicks.
bool PanelKeyStroke(int key, platform::KeyPhase phase, bool shift);
// The same for a fetched message: true when it is a key of the panel that it took.
bool PanelTakesKey(const platform::QueuedMessage& message);
std::intptr_t MainPanelProc(platform::WindowHandle window, unsigned message,
                            std::uintptr_t wParam, std::intptr_t lParam);
