#pragma once
// "-uninstall": removes the install registration, elevating when needed.

void RunUninstallMode();
