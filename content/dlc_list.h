#pragma once
// DLCList.txt: the player's order of the plugin files, kept in step with the Data folder.

// Keeps the old lines that name a present plugin file, in their order (duplicates
// too), adds the other present files in listing order, then rewrites plugins.txt.
// Both files are replaced in one step or not at all; nothing is reported.
void SyncDlcList();
