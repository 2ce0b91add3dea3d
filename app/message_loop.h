#pragma once
// The launcher's message loop, with the dialog step that gives its windows the keyboard.
#include "platform/ui.h"

// True when the message went to the open Options dialog or advanced sheet through the
// dialog manager, or was a key that the panel acted on; the loop dispatches the rest.
bool RouteDialogMessage(const platform::QueuedMessage& message);
// Fetches, routes and dispatches until the quit request comes.
void RunMessageLoop();
