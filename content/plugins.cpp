/*
 * Picks the plugin files out of the Data folder's listing by their ending, and holds plugins.txt
 * to one constant text. The two jobs share no state: what the listing finds never reaches
 * plugins.txt.
 */
#include "content/plugins.h"

#include "app/install.h"
#include "app/user_folders.h"
#include "platform/file_io.h"

namespace {

const char kPluginsTxt[] =
    "# This file is used by Quorvex4 to keep track of your downloaded content.\r\n"
    "# Please do not modify this file.\r\n"
    "Quorvex4.esm\r\n";

// Needs four characters or more, which the caller's length check ensures; "Mod.ESP" becomes
// "Mod.esp" and the rest keeps its case.
void LowerEnding(std::wstring& name) {
  for (std::size_t i = name.size() - 4; i < name.size(); ++i)
    if (name[i] >= L'A' && name[i] <= L'Z') name[i] = name[i] - L'A' + L'a';
}

}  // namespace

void FindDataPlugins(PluginList& plugins) {
  platform::FolderEntry entry;
  platform::ListingHandle listing = platform::OpenListing(GetInstallPath() + L"Data\\*", entry);
  plugins.clear();
  if (!listing) return;
  do {
    // Hidden and system files count; folders (".", ".." included) do not.
    if (entry.folder || entry.name.size() < 5) continue;
    PluginName name = entry.name;
    LowerEnding(name);
    const std::wstring ending = name.substr(name.size() - 4);
    if (ending != L".esm" && ending != L".esp") continue;
    // Only the ending was lower-cased: "quorvex4.esm" is a plugin of its own.
    if (name == L"Update.esm" || name == L"Quorvex4.esm") continue;
    plugins.push_back(std::move(name));
  } while (platform::NextListingEntry(listing, entry));
  platform::CloseListing(listing);
}

void WritePluginsTxt() {
  const std::wstring path = LocalAppDataGameFolder() + L"plugins.txt";
  // The array's size counts its closing null, which must stay out of the file and the comparison.
  const std::string text(kPluginsTxt, sizeof kPluginsTxt - 1);
  std::string old;
  if (platform::ReadWholeFile(path, old) && old == text) return;
  platform::ReplaceFileContents(path, text);
}
