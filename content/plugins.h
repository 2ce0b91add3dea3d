#pragma once
// The plugin files (".esm", ".esp") of the install's Data folder, and plugins.txt.
#include <string>
#include <vector>

// A bare file name as listed, its last four characters lower-cased (ASCII only).
using PluginName = std::wstring;
using PluginList = std::vector<PluginName>;

// Empties the list, then appends every plugin file of the Data folder in listing
// order, leaving out folders and the base files "Quorvex4.esm" and "Update.esm".
void FindDataPlugins(PluginList& plugins);
// Gives plugins.txt its three fixed lines; a failure leaves the old file whole.
void WritePluginsTxt();
