#include "settings/ini_batch.h"

#include "platform/file_io.h"
#include "platform/files.h"
#include "settings/current_ini.h"

IniBatchRecord IniBatch;

namespace {

// Attributes a fresh copy has anyway: nothing to set, nothing to give back.
bool PlainAttributes(std::uint32_t attributes) {
  return (attributes & ~(platform::kAttributeNormal | platform::kAttributeArchive)) == 0;
}

// A copy that is not the file's new text, or was never made whole. One a crash left
// between the copy of a read-only install file and its flag's removal keeps the flag.
void RemoveCopy(const std::wstring& copy) {
  const std::uint32_t attributes = platform::GetAttributes(copy);
  if (attributes == platform::kInvalidAttributes) return;
  if (attributes & platform::kAttributeReadOnly)
    platform::SetAttributes(copy, platform::kAttributeNormal);
  platform::RemoveFile(copy);
}

// Install files may be read-only, and a copy takes the flag with it: the player's file
// would then refuse every save, and a copy beside it could not be removed on failure.
bool MakeWritable(const std::wstring& path) {
  const std::uint32_t attributes = platform::GetAttributes(path);
  return attributes != platform::kInvalidAttributes &&
         (!(attributes & platform::kAttributeReadOnly) ||
          platform::SetAttributes(path, platform::kAttributeNormal));
}

// Another name of the file would keep the old text after a replacement.
bool SharesItsText(const std::wstring& file) { return platform::FileNameCount(file) > 1; }

// Where the batch's reads and writes go: the copy, or the file itself when it is written
// as it stands or the batch is spoiled (its reads then meet the file as it was).
std::wstring BatchPath() {
  const IniBatchRecord& b = IniBatch;
  return b.inPlace || b.spoiled ? b.file : IniCopyPath(b.file);
}

}  // namespace

// The name the platform's replacements write beside a file: the same length, never the
// file itself. An INI file and a list are never one file, so the two never meet.
std::wstring IniCopyPath(const std::wstring& file) { return platform::ReplacementPath(file); }

void BeginIniBatch(const std::wstring& path) {
  IniBatchRecord& b = IniBatch;
  if (b.depth++ > 0) {
    CurrentIniPath = BatchPath();
    return;
  }
  b.path = path;
  b.file = platform::LinkTarget(path);
  b.spoiled = false;
  b.attributes = platform::GetAttributes(b.file);
  const bool exists = b.attributes != platform::kInvalidAttributes;
  b.inPlace = exists && ((b.attributes & (platform::kAttributeReadOnly |
                                          platform::kAttributeDirectory)) ||
                         SharesItsText(b.file));
  const std::wstring copy = IniCopyPath(b.file);
  if (!b.inPlace) {
    RemoveCopy(copy);  // one a crash left
    // One that will not go (a folder of its name, a file held open) would otherwise stop
    // every save for good: the writes go into the file as they stand instead.
    b.inPlace = platform::PathExists(copy);
  }
  // Windows refuses to write a read-only file; Wine run as root would write it all the
  // same, and the batch would then claim a save the player's Windows never makes.
  if (b.inPlace && exists && (b.attributes & platform::kAttributeReadOnly)) b.spoiled = true;
  // Without a file the batch's first write makes the copy, as it would make the file.
  // The copy takes the file's hidden and system flags with it, so its writes meet what
  // writes into the file itself would.
  if (!b.inPlace && exists) b.spoiled = !platform::CopyFileOver(b.file, copy);
  CurrentIniPath = BatchPath();
}

bool EndIniBatch() {
  IniBatchRecord& b = IniBatch;
  if (b.depth == 0) return true;
  if (--b.depth > 0) {
    CurrentIniPath = BatchPath();
    return !b.spoiled;
  }
  CurrentIniPath = b.path;
  if (b.inPlace) return !b.spoiled;

  const std::wstring copy = IniCopyPath(b.file);
  const bool copied = platform::PathExists(copy);
  // No copy and nothing spoiled: the batch wrote nothing into a file that is not there.
  // A file that was there had its copy made at the start: one that went saved nothing.
  if (!b.spoiled && !copied) return b.attributes == platform::kInvalidAttributes;
  if (!b.spoiled) {
    const bool attributesBack = b.attributes == platform::kInvalidAttributes ||
                                PlainAttributes(b.attributes) ||
                                platform::SetAttributes(copy, b.attributes);
    if (attributesBack && platform::MoveFileOver(copy, b.file)) return true;
  }
  RemoveCopy(copy);
  return false;
}

bool IniBatchSpoiled() { return IniBatch.depth > 0 && IniBatch.spoiled; }

void NoteIniWrite(bool written) {
  if (IniBatch.depth == 0 || written) return;
  IniBatch.spoiled = true;
  CurrentIniPath = BatchPath();
}

bool CopyIniFileOver(const std::wstring& from, const std::wstring& to) {
  const std::wstring file = platform::LinkTarget(to);
  const std::wstring copy = IniCopyPath(file);
  RemoveCopy(copy);  // one a crash left, read-only when it came from the install
  // A copy's place that stays taken, or a file of several names, is copied over as it
  // stands, as the file would be without a copy.
  if (platform::PathExists(copy) || SharesItsText(file))
    return platform::CopyFileOver(from, file) && MakeWritable(file);
  if (platform::CopyFileOver(from, copy) && MakeWritable(copy) &&
      platform::MoveFileOver(copy, file))
    return true;
  RemoveCopy(copy);
  return false;
}
