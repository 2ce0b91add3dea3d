// Files and folders of the stand-in's store.
#include "platform/files.h"

#include "platform/host/file_store.h"
#include "platform/host/state.h"

namespace {
using host::detail::EntryKind;
using host::detail::Files;
}  // namespace

namespace platform {

bool PathExists(const std::wstring& path) { return Files().Kind(path) != EntryKind::Missing; }

bool CreateFolder(const std::wstring& path) {
  if (!host::detail::WriteGoesThrough()) return false;
  return Files().MakeFolder(path);
}

bool CopyFileOver(const std::wstring& from, const std::wstring& to) {
  if (!host::detail::WriteGoesThrough()) return false;
  if (Files().Kind(from) != EntryKind::File) return false;
  // A read-only target refuses to be replaced, as on Windows.
  if (Files().Kind(to) != EntryKind::Missing && Files().IsReadOnly(to)) return false;
  return Files().Copy(from, to);
}

std::uint32_t GetAttributes(const std::wstring& path) {
  const EntryKind kind = Files().Kind(path);
  if (kind == EntryKind::Missing) return kInvalidAttributes;
  std::uint32_t attributes = 0;
  if (kind == EntryKind::Folder) attributes |= kAttributeDirectory;
  if (Files().IsReadOnly(path)) attributes |= kAttributeReadOnly;
  return attributes ? attributes : kAttributeNormal;
}

bool SetAttributes(const std::wstring& path, std::uint32_t attributes) {
  if (!host::detail::WriteGoesThrough()) return false;
  return Files().SetReadOnly(path, (attributes & kAttributeReadOnly) != 0);
}

}  // namespace platform
