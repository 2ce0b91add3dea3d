// Real files under the scratch root.
#include "platform/files.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/host/state.h"

namespace fs = std::filesystem;

namespace {
constexpr std::uint32_t kKeptFlags = 0x02 | 0x04;  // hidden, system

// A file's flags go with its bytes: copied by a copy, moved by a move.
void CarryFlags(const fs::path& from, const fs::path& to, bool keepSource) {
  auto& flags = host::detail::S().fileFlags;
  const auto found = flags.find(from.string());
  const std::uint32_t carried = found == flags.end() ? 0 : found->second;
  if (!keepSource && found != flags.end()) flags.erase(found);
  if (carried) flags[to.string()] = carried;
  else flags.erase(to.string());
}
}  // namespace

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
  const bool failing = !host::detail::WriteGoesThrough();
  std::error_code error;
  const fs::path source = host::HostPath(from), target = host::HostPath(to);
  if (!fs::is_regular_file(source, error)) return false;
  // A read-only target refuses to be replaced, as on Windows.
  if (fs::exists(target, error) && (GetAttributes(to) & kAttributeReadOnly)) return false;
  if (!failing) {
    if (!fs::copy_file(source, target, fs::copy_options::overwrite_existing, error)) return false;
    CarryFlags(source, target, true);
    return true;
  }
  // A copy that runs out of room has cut the target to what fitted.
  if (host::detail::S().failedWrite == host::FailedWrite::CutsFile) {
    std::ifstream in(source, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    std::ofstream(target, std::ios::binary | std::ios::trunc) << bytes.substr(0, bytes.size() / 2);
  }
  return false;
}

// Nothing is flushed: the stand-in's files live for one test.
bool MoveFileOver(const std::wstring& from, const std::wstring& to) {
  if (!host::detail::WriteGoesThrough()) return false;
  std::error_code error;
  const fs::path source = host::HostPath(from), target = host::HostPath(to);
  if (!fs::is_regular_file(source, error) || fs::is_directory(target, error)) return false;
  if (fs::exists(target, error) && (GetAttributes(to) & kAttributeReadOnly)) return false;
  fs::rename(source, target, error);
  if (error) return false;
  CarryFlags(source, target, false);
  return true;
}

bool RemoveFile(const std::wstring& path) {
  if (!host::detail::WriteGoesThrough()) return false;
  std::error_code error;
  const fs::path target = host::HostPath(path);
  if (!fs::is_regular_file(target, error) || (GetAttributes(path) & kAttributeReadOnly))
    return false;
  host::detail::S().fileFlags.erase(target.string());
  return fs::remove(target, error);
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
  const auto& flags = host::detail::S().fileFlags;
  const auto found = flags.find(target.string());
  if (found != flags.end()) attributes |= found->second;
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
  if (error) return false;
  auto& flags = host::detail::S().fileFlags;
  if (attributes & kKeptFlags) flags[target.string()] = attributes & kKeptFlags;
  else flags.erase(target.string());
  return true;
}

}  // namespace platform
