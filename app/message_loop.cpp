/*
 * Pumps messages until FetchMessage returns false. Each one is offered to the Options dialog, then
 * the advanced sheet, then the panel's keys, and is dispatched only if none takes it, so no key
 * acts twice.
 */
#include "app/message_loop.h"

#include "advanced/advanced_sheet.h"
#include "app/main_panel.h"
#include "options/options_controls.h"
#include "platform/property_sheet.h"

bool RouteDialogMessage(const platform::QueuedMessage& message) {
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
