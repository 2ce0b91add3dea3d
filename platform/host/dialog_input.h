#pragma once
// A player's use of dialog controls in the stand-in's window model. Feature code never
// includes this.
#include "platform/types.h"

namespace host {

// A click on a button or check box: an automatic check box turns its check mark over
// first; the dialog then gets the command. A disabled or hidden control takes no click
// (false).
bool ClickControl(platform::WindowHandle control);
// Picks an entry of a drop-down list as a player does: the dialog hears the list drop
// down, the selection change, the list close up and the choice end.
bool PickListEntry(platform::WindowHandle list, int index);

}  // namespace host
