// Listings, reads and replacements in the stand-in's store, with the Windows rules the
// launcher depends on.
#include "platform/file_io.h"

#include <algorithm>
#include <vector>

#include "platform/host/file_store.h"
#include "platform/host/state.h"

namespace {
using namespace host::detail;

// Lists folders, reads files and replaces their contents on the host's file system, reporting
// failures through lastError in the shared State. Windows paths are translated by HostPath before
// the host is touched. A listing is a snapshot taken by OpenListing, walked by NextListingEntry
// and released by CloseListing. Replacement writes a temporary file beside the target and renames
// it over the target, so a failure before the rename leaves the old contents in place.
constexpr std::uint32_t kErrorFileNotFound = 2;
constexpr std::uint32_t kErrorPathNotFound = 3;
constexpr std::uint32_t kErrorAccessDenied = 5;
constexpr std::uint32_t kErrorDiskFull = 112;

struct Listing {
  std::vector<platform::FolderEntry> entries;
  std::size_t next = 0;
};

wchar_t LowerAscii(wchar_t c) { return c >= L'A' && c <= L'Z' ? c - L'A' + L'a' : c; }

// "*" and "?", without regard to ASCII case, as Windows matches long names.
bool Matches(const std::wstring& pattern, const std::wstring& name) {
  // starP is the last star seen and starN the place in the name where the text it covers ends, for
  // use when a later character does not match.
  std::size_t p = 0, n = 0, starP = std::wstring::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == L'*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() &&
               (pattern[p] == L'?' || LowerAscii(pattern[p]) == LowerAscii(name[n]))) {
      ++p;
      ++n;
    } else if (starP != std::wstring::npos) {
      // Lets the last star take one more character and tries again: "*ab" against "aab" fails at
      // the second "a", then matches from there.
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == L'*') ++p;
  return p == pattern.size();
}

// Returns false so that a caller can record the error and leave in one statement.
bool Fail(std::uint32_t error) {
  S().lastError = error;
  return false;
}

}  // namespace

namespace platform {

ListingHandle OpenListing(const std::wstring& pattern, FolderEntry& first) {
  const std::wstring full = AbsoluteWindowsPath(pattern);
  const std::size_t separator = full.rfind(L'\\');
  const std::wstring folder = full.substr(0, separator + 1);
  const std::wstring namePattern = full.substr(separator + 1);
  const auto entries = Files().List(folder);
  if (!entries) {
    Fail(kErrorPathNotFound);
    return nullptr;
  }

  std::vector<FolderEntry> found;
  for (const StoreEntry& entry : *entries)
    if (Matches(namePattern, entry.name)) found.push_back({entry.name, entry.folder});
  // A fixed order, so that tests see the same listing every time.
  std::sort(found.begin(), found.end(),
            [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
  if (S().listingReversed) std::reverse(found.begin(), found.end());

  auto* listing = new Listing;
  if (folder.size() > 3) {  // a drive's root has no "." and ".."
    for (const wchar_t* dots : {L".", L".."})
      if (Matches(namePattern, dots)) listing->entries.push_back({dots, true});
  }
  listing->entries.insert(listing->entries.end(), found.begin(), found.end());
  if (listing->entries.empty()) {
    delete listing;
    Fail(kErrorFileNotFound);
    return nullptr;
  }
  first = listing->entries[0];
  listing->next = 1;
  return listing;
}

bool NextListingEntry(ListingHandle handle, FolderEntry& entry) {
  auto* listing = static_cast<Listing*>(handle);
  if (listing->next >= listing->entries.size()) return Fail(18);  // no more files
  entry = listing->entries[listing->next++];
  return true;
}

void CloseListing(ListingHandle handle) { delete static_cast<Listing*>(handle); }

bool ReadWholeFile(const std::wstring& path, std::string& bytes) {
  bytes.clear();
  if (Files().Kind(path) != EntryKind::File) return Fail(kErrorFileNotFound);
  if (!Files().Read(path, bytes)) return Fail(kErrorAccessDenied);
  return true;
}

bool ReplaceFileContents(const std::wstring& path, const std::string& bytes) {
  if (!WriteGoesThrough()) return Fail(kErrorDiskFull);
  const std::wstring full = AbsoluteWindowsPath(path);
  if (Files().Kind(full.substr(0, full.rfind(L'\\') + 1)) != EntryKind::Folder)
    return Fail(kErrorPathNotFound);
  const EntryKind target = Files().Kind(path);
  if (target == EntryKind::Folder) return Fail(kErrorAccessDenied);
  // Windows refuses to move a file over a read-only one; rename would not.
  if (target == EntryKind::File && (Files().Flags(path) & kReadOnlyFlag))
    return Fail(kErrorAccessDenied);
  // One a process ended half way left goes; a folder there, or a read-only file, stays
  // as Windows' delete leaves it, and the new file cannot be made.
  const std::wstring temporary = platform::ReplacementPath(path);
  const EntryKind left = Files().Kind(temporary);
  if (left == EntryKind::File && !(Files().Flags(temporary) & kReadOnlyFlag))
    Files().Remove(temporary);
  else if (left != EntryKind::Missing)
    return Fail(kErrorAccessDenied);
  switch (Files().Replace(path, bytes, S().writeFailureAfter)) {
    case ReplaceOutcome::Replaced: return true;
    case ReplaceOutcome::WriteFailed: return Fail(kErrorDiskFull);
    case ReplaceOutcome::MoveFailed: break;
  }
  return Fail(kErrorAccessDenied);
}

}  // namespace platform
