// Listings, reads and replacements on real files under the scratch root, with the
// Windows rules the launcher depends on.
#include "platform/file_io.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/files.h"
#include "platform/host/state.h"

namespace fs = std::filesystem;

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

bool WriteAll(int fd, const std::string& bytes) {
  std::size_t limit = bytes.size();
  // Fails only when the limit is below the size: a limit of 4 writes 4 of 10 bytes and reports
  // failure, while a limit of 10 succeeds.
  const bool failing = S().writeFailureAfter && *S().writeFailureAfter < limit;
  if (failing) limit = *S().writeFailureAfter;
  for (std::size_t done = 0; done < limit;) {
    const ssize_t written = ::write(fd, bytes.data() + done, limit - done);
    // An interrupted write is repeated, and a short one continues from the bytes already done.
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += static_cast<std::size_t>(written);
  }
  return !failing;
}

}  // namespace

namespace platform {

ListingHandle OpenListing(const std::wstring& pattern, FolderEntry& first) {
  const std::wstring full = AbsoluteWindowsPath(pattern);
  // "C:\a\*.cfg" splits into "C:\a\" and "*.cfg". A path ending in a separator leaves an empty
  // pattern, which matches no name.
  const std::size_t separator = full.rfind(L'\\');
  const std::wstring folder = full.substr(0, separator + 1);
  const std::wstring namePattern = full.substr(separator + 1);
  std::error_code error;
  const fs::path hostFolder = host::HostPath(folder);
  if (!fs::is_directory(hostFolder, error)) {
    Fail(kErrorPathNotFound);
    return nullptr;
  }

  std::vector<FolderEntry> found;
  for (fs::directory_iterator it(hostFolder, error), end; !error && it != end;
       it.increment(error)) {
    // Kept apart from the loop's own error, so an entry whose type cannot be read counts as no
    // folder and the listing goes on.
    std::error_code ignored;
    FolderEntry entry{Widen(it->path().filename().string()), it->is_directory(ignored)};
    if (Matches(namePattern, entry.name)) found.push_back(std::move(entry));
  }
  // A fixed order, so that tests see the same listing every time.
  std::sort(found.begin(), found.end(),
            [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
  if (S().listingReversed) std::reverse(found.begin(), found.end());

  auto* listing = new Listing;
  if (folder.size() > 3) {  // a drive's root has no "." and ".."
    for (const wchar_t* dots : {L".", L".."})
      if (Matches(namePattern, dots)) listing->entries.push_back({dots, true});
  }
  // The dot entries stay in front, even when the found names are reversed.
  listing->entries.insert(listing->entries.end(), found.begin(), found.end());
  if (listing->entries.empty()) {
    delete listing;
    Fail(kErrorFileNotFound);
    return nullptr;
  }
  first = listing->entries[0];
  // The first entry has already been handed out. The caller owns the listing until it passes it to
  // CloseListing.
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
  const std::string hostPath = host::HostPath(path);
  std::error_code error;
  if (!fs::is_regular_file(hostPath, error)) return Fail(kErrorFileNotFound);
  std::ifstream in(hostPath, std::ios::binary);
  if (!in) return Fail(kErrorAccessDenied);
  char buffer[1 << 16];
  // The last read usually falls short and fails, yet gcount still holds its bytes: a file of 70000
  // bytes arrives as 65536 and then 4464.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
    bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
  return true;
}

bool ReplaceFileContents(const std::wstring& path, const std::string& bytes) {
  if (!WriteGoesThrough()) return Fail(kErrorDiskFull);
  const fs::path target = host::HostPath(path);
  std::error_code error;
  if (!fs::is_directory(target.parent_path(), error)) return Fail(kErrorPathNotFound);
  if (fs::is_directory(target, error)) return Fail(kErrorAccessDenied);
  // Windows refuses to move a file over a read-only one; rename would not.
  if (fs::exists(target, error) && (GetAttributes(path) & kAttributeReadOnly))
    return Fail(kErrorAccessDenied);

  std::string temporary;
  int fd = -1;
  for (int n = 0; fd < 0 && n < 1000; ++n) {
    temporary = (target.parent_path() / ("q4" + std::to_string(n) + ".tmp")).string();
    // O_EXCL refuses a name that already exists, and the loop then tries the next number; another
    // error ends the search at once.
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return Fail(kErrorAccessDenied);
  // The data is flushed before the rename, so the target's name is not given to contents still
  // waiting to be written.
  bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  // close stands first so that it runs even after a failed write; otherwise the descriptor would
  // leak.
  written = ::close(fd) == 0 && written;
  if (written && ::rename(temporary.c_str(), target.c_str()) == 0) {
    S().fileFlags.erase(target.string());  // the new file's own, none
    return true;
  }
  ::unlink(temporary.c_str());
  // If the data was written, the rename was what failed, so access is denied; otherwise the disk
  // counts as full.
  return Fail(written ? kErrorAccessDenied : kErrorDiskFull);
}

}  // namespace platform
