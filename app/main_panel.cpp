#include "app/main_panel.h"

#include "app/startup.h"
#include "platform/ui.h"

void CreateMainPanel() {
  if (CheckSingleInstance()) {
    platform::PostQuit(0);
    return;
  }
}
