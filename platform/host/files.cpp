// Files and folders of the stand-in's store.
#include "platform/files.h"

#include "platform/host/file_store.h"
#include "platform/host/state.h"

namespace {
using host::detail::EntryKind;
using host::detail::Files;
using host::detail::kReadOnlyFlag;

bool ReadOnlyFile(const std::wstring& path) {
  return Files().Kind(path) != EntryKind::Missing && (Files().Flags(path) & kReadOnlyFlag);
}
}  // namespace

namespace platform {

bool PathExists(const std::wstring& path) { return Files().Kind(path) != EntryKind::Missing; }

bool CreateFolder(const std::wstring& path) {
  if (!host::detail::WriteGoesThrough()) return false;
  return Files().MakeFolder(path);
}

bool CopyFileOver(const std::wstring& from, const std::wstring& to) {
  const bool failing = !host::detail::WriteGoesThrough();
  if (Files().Kind(from) != EntryKind::File) return false;
  // A read-only target refuses to be replaced, as on Windows.
  if (ReadOnlyFile(to)) return false;
  if (!failing) return Files().Copy(from, to);
  std::string bytes;
  Files().Read(from, bytes);
  host::detail::LeaveFailedWrite(to, bytes);
  return false;
}

// Nothing is flushed: the stand-in's files live for one test. The platform opens the
// file it moves for writing, to flush it, so a read-only one stays where it is.
bool MoveFileOver(const std::wstring& from, const std::wstring& to) {
  if (!host::detail::WriteGoesThrough()) return false;
  if (Files().Kind(from) != EntryKind::File || Files().Kind(to) == EntryKind::Folder) return false;
  if (ReadOnlyFile(from) || ReadOnlyFile(to)) return false;
  return Files().Move(from, to);
}

bool RemoveFile(const std::wstring& path) {
  if (!host::detail::WriteGoesThrough()) return false;
  if (Files().Kind(path) != EntryKind::File || ReadOnlyFile(path)) return false;
  Files().Remove(path);
  return true;
}

std::uint32_t GetAttributes(const std::wstring& path) {
  const EntryKind kind = Files().Kind(path);
  if (kind == EntryKind::Missing) return kInvalidAttributes;
  std::uint32_t attributes = Files().Flags(path);
  if (kind == EntryKind::Folder) attributes |= kAttributeDirectory;
  return attributes ? attributes : kAttributeNormal;
}

std::wstring LinkTarget(const std::wstring& path) { return Files().Target(path); }

std::uint32_t FileNameCount(const std::wstring& path) {
  return Files().Kind(path) == EntryKind::File ? Files().Names(path) : 0;
}

bool SetAttributes(const std::wstring& path, std::uint32_t attributes) {
  if (!host::detail::WriteGoesThrough()) return false;
  return Files().SetFlags(path, attributes & host::detail::kKeptFlags);
}

}  // namespace platform
