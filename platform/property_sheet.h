#pragma once
// Modeless tabbed property sheets whose pages come from dialog templates, and the
// notifications their pages receive.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/types.h"
#include "platform/ui.h"
#include "platform/windows_ui.h"

namespace platform {

constexpr unsigned kMessageNotify = 0x004E;
// A page hears of its sheet through notifications (the common controls' codes).
constexpr unsigned kNotifySetActive = 0u - 200u;
constexpr unsigned kNotifyKillActive = 0u - 201u;
constexpr unsigned kNotifyApply = 0u - 202u;  // the sheet's OK
constexpr unsigned kNotifyReset = 0u - 203u;  // the sheet's cancel (its close box)
constexpr unsigned kNotifyQueryCancel = 0u - 209u;
constexpr int kSheetOk = 1;
constexpr int kSheetCancel = 2;

// The code of the notification a message's second parameter points to.
unsigned NotificationCode(std::intptr_t lParam);

struct SheetPage {
  int templateId;
  std::wstring title;  // the tab's text
};
// Runs once the sheet window exists, before it is first shown.
using SheetPrepared = void (*)(WindowHandle sheet);

// Modeless, owned by owner, without an Apply button, the first page selected, every
// page served by one handler. Null on failure.
WindowHandle CreatePropertySheet(ModuleHandle module, WindowHandle owner,
                                 const std::wstring& caption, const std::vector<SheetPage>& pages,
                                 DialogHandler pageHandler, SheetPrepared prepared);
// Creates the page's window the first time it is selected.
void SelectSheetPage(WindowHandle sheet, int index);
// Null while the page has not been created.
WindowHandle SheetPageWindow(WindowHandle sheet, int index);
// True only for a sheet of CreatePropertySheet that is neither ended nor being
// destroyed: a stale handle, even one that names some newer window, is false.
bool SheetLive(WindowHandle sheet);
// Hides the sheet at once; it is destroyed when the message loop next runs, so a sheet
// can be ended from inside its own notifications. Nothing for a sheet not live.
void EndPropertySheet(WindowHandle sheet);
// The sheet's own dialog step for the loop: the dialog keys across the sheet and its
// page, and Ctrl+Tab (Ctrl+Shift+Tab) to the next (previous) page. False for a message
// of any other window.
bool SheetTakesMessage(WindowHandle sheet, const QueuedMessage& message);

}  // namespace platform
