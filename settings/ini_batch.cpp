#include "settings/ini_batch.h"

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

}  // namespace

std::wstring IniCopyPath(const std::wstring& file) { return file + L".tmp"; }

namespace {
// Where the batch's reads and writes go: the copy, or the file itself when it is written
// as it stands or the batch is spoiled (its reads then meet the file as it was).
std::wstring BatchPath() {
  const IniBatchRecord& b = IniBatch;
  return b.inPlace || b.spoiled ? b.file : IniCopyPath(b.file);
}
}  // namespace

void BeginIniBatch(const std::wstring& file) {
  IniBatchRecord& b = IniBatch;
  if (b.depth++ > 0) {
    CurrentIniPath = BatchPath();
    return;
  }
  b.file = file;
  b.spoiled = false;
  b.attributes = platform::GetAttributes(file);
  b.inPlace = b.attributes != platform::kInvalidAttributes &&
              (b.attributes & (platform::kAttributeReadOnly | platform::kAttributeDirectory));
  const std::wstring copy = IniCopyPath(file);
  if (!b.inPlace) {
    RemoveCopy(copy);  // one a crash left
    // One that will not go (a folder of its name, a file held open) would otherwise stop
    // every save for good: the writes go into the file as they stand instead.
    b.inPlace = platform::PathExists(copy);
  }
  // Without a file the batch's first write makes the copy, as it would make the file.
  if (!b.inPlace && b.attributes != platform::kInvalidAttributes) {
    b.spoiled = !platform::CopyFileOver(file, copy);
    // A hidden or system copy would refuse the platform's rewrite.
    if (!b.spoiled && !PlainAttributes(b.attributes))
      b.spoiled = !platform::SetAttributes(copy, platform::kAttributeNormal);
  }
  CurrentIniPath = BatchPath();
}

void EndIniBatch() {
  IniBatchRecord& b = IniBatch;
  if (b.depth == 0) return;
  if (--b.depth > 0) {
    CurrentIniPath = BatchPath();
    return;
  }
  CurrentIniPath = b.file;
  if (b.inPlace) return;

  const std::wstring copy = IniCopyPath(b.file);
  if (!b.spoiled && platform::PathExists(copy)) {
    const bool attributesBack = b.attributes == platform::kInvalidAttributes ||
                                PlainAttributes(b.attributes) ||
                                platform::SetAttributes(copy, b.attributes);
    if (attributesBack && platform::MoveFileOver(copy, b.file)) return;
  }
  RemoveCopy(copy);
}

bool IniBatchSpoiled() { return IniBatch.depth > 0 && IniBatch.spoiled; }

void NoteIniWrite(bool written) {
  if (IniBatch.depth == 0 || written) return;
  IniBatch.spoiled = true;
  CurrentIniPath = BatchPath();
}

bool CopyIniFileOver(const std::wstring& from, const std::wstring& to) {
  const std::wstring copy = IniCopyPath(to);
  if (platform::CopyFileOver(from, copy)) {
    // Install files may be read-only; a read-only copy could not be removed on failure.
    const std::uint32_t attributes = platform::GetAttributes(copy);
    const bool writable = attributes != platform::kInvalidAttributes &&
                          (!(attributes & platform::kAttributeReadOnly) ||
                           platform::SetAttributes(copy, platform::kAttributeNormal));
    if (writable && platform::MoveFileOver(copy, to)) return true;
  }
  RemoveCopy(copy);
  return false;
}
