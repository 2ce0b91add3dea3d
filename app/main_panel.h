#pragma once
// The launcher's panel window.

// Creates and shows the panel, or posts the quit request when another instance runs.
void CreateMainPanel();
