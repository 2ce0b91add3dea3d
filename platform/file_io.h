#pragma once
// Folder listings, whole-file reads, and writes that replace a file in one step.
#include <string>

namespace platform {

struct FolderEntry {
  std::wstring name;  // bare name, at most 259 characters
  bool folder = false;
};
using ListingHandle = void*;

// Starts a listing for a wildcard pattern such as C:\Games\Q4\Data\* and gives its
// first entry. Null when the folder cannot be listed or nothing matches. Entries come in
// the order the file system gives them; "." and ".." are folders like any other.
ListingHandle OpenListing(const std::wstring& pattern, FolderEntry& first);
bool NextListingEntry(ListingHandle listing, FolderEntry& entry);
void CloseListing(ListingHandle listing);

// The file's bytes, unchanged. False when it cannot be opened; a read error keeps
// what came before it.
bool ReadWholeFile(const std::wstring& path, std::string& bytes);

// Writes a temporary file beside the target, flushes it, then moves it over the
// target in one step. On any failure the target keeps its old bytes and the temporary
// file is gone; a read-only target is never replaced. The temporary file has one name
// (ReplacementPath), and one a killed process left there goes first.
bool ReplaceFileContents(const std::wstring& path, const std::string& bytes);

// Beside the file, as long as its name (its last character made a tilde), never the
// file itself: the same each time, so that one left by a process ended half way is found.
inline std::wstring ReplacementPath(const std::wstring& path) {
  if (path.empty()) return L"~";
  std::wstring replacement = path;
  replacement.back() = replacement.back() == L'~' ? L'_' : L'~';
  return replacement;
}

}  // namespace platform
