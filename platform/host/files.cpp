// Real files under the scratch root.
#include "platform/files.h"

#include <sys/stat.h>

#include <filesystem>

#include "platform/host/state.h"

namespace fs = std::filesystem;

namespace platform {

bool PathExists(const std::wstring& path) {
  std::error_code error;
  return fs::exists(host::HostPath(path), error);
}

bool CreateFolder(const std::wstring& path) {
  if (!host::detail::WriteGoesThrough()) return false;
  std::error_code error;
  fs::path target = host::HostPath(path);
  if (target.filename().empty()) target = target.parent_path();
  if (!fs::is_directory(target.parent_path(), error)) return false;
  return fs::create_directory(target, error);
}

bool CopyFileOver(const std::wstring& from, const std::wstring& to) {
  if (!host::detail::WriteGoesThrough()) return false;
  std::error_code error;
  const fs::path target = host::HostPath(to);
  if (!fs::is_regular_file(host::HostPath(from), error)) return false;
  // A read-only target refuses to be replaced, as on Windows.
  if (fs::exists(target, error) && (GetAttributes(to) & kAttributeReadOnly)) return false;
  return fs::copy_file(host::HostPath(from), target, fs::copy_options::overwrite_existing, error);
}

// The read-only attribute is the owner's write permission.
std::uint32_t GetAttributes(const std::wstring& path) {
  std::error_code error;
  const fs::path target = host::HostPath(path);
  auto status = fs::status(target, error);
  if (error || !fs::exists(status)) return kInvalidAttributes;
  std::uint32_t attributes = 0;
  if (fs::is_directory(status)) attributes |= kAttributeDirectory;
  if ((status.permissions() & fs::perms::owner_write) == fs::perms::none)
    attributes |= kAttributeReadOnly;
  return attributes ? attributes : kAttributeNormal;
}

bool SetAttributes(const std::wstring& path, std::uint32_t attributes) {
  if (!host::detail::WriteGoesThrough()) return false;
  std::error_code error;
  const fs::path target = host::HostPath(path);
  if (!fs::exists(target, error)) return false;
  fs::permissions(target, fs::perms::owner_write,
                  (attributes & kAttributeReadOnly) ? fs::perm_options::remove
                                                    : fs::perm_options::add,
                  error);
  return !error;
}

}  // namespace platform
