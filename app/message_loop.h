#pragma once
// The launcher's message loop, with the dialog step that gives its windows the keyboard.
#include "platform/ui.h"

// True when the message went to the open Options dialog or advanced sheet through the
// dialog manager, was a key that the panel took, or was the repeat or release of a key
// whose press went to another window, which nothing gets; the loop dispatches the rest.
// Message boxes' own loops run it too.
bool RouteDialogMessage(const platform::QueuedMessage& message);
// Fetches, routes and dispatches until the quit request comes.
void RunMessageLoop();
