#pragma once
// Where the stand-in keeps its files: real files under a scratch root, or a store in
// memory for the fuzz targets, whose runs would otherwise wait on the disk at every INI
// call. Both keep the same rules (tests/platform runs its file cases on each), and the
// stand-in's file, INI, process and shell code reach files only through here. Paths are
// Windows paths, made absolute by the stand-in's own rules; names keep their case.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace host::detail {

enum class EntryKind { Missing, File, Folder };

constexpr std::uint32_t kReadOnlyFlag = 0x01, kHiddenFlag = 0x02, kSystemFlag = 0x04;
constexpr std::uint32_t kKeptFlags = kReadOnlyFlag | kHiddenFlag | kSystemFlag;

struct StoreEntry {
  std::wstring name;
  bool folder = false;
};

enum class ReplaceOutcome { Replaced, WriteFailed, MoveFailed };

class FileStore {
 public:
  virtual ~FileStore() = default;
  // A new empty store; false when none can be made.
  virtual bool Clear() = 0;
  virtual EntryKind Kind(const std::wstring& path) = 0;
  // The attributes a file or folder keeps of those the launcher meets (kKeptFlags):
  // read-only, hidden, system. 0 for a missing path; setting them fails there.
  virtual std::uint32_t Flags(const std::wstring& path) = 0;
  virtual bool SetFlags(const std::wstring& path, std::uint32_t flags) = 0;
  // A file's bytes into the caller's string; false for a folder or a missing path.
  virtual bool Read(const std::wstring& path, std::string& bytes) = 0;
  // Writes the file where it is (a new one when missing; its folder must exist).
  virtual bool Overwrite(const std::wstring& path, const std::string& bytes) = 0;
  // A new file beside the target (at platform::ReplacementPath, which the caller has
  // cleared), moved over it in one step; on failure the target is as it was and nothing
  // is left beside it. With `cutAfter` below the size the write stops there and fails,
  // as on a full disk. The caller has checked the target.
  virtual ReplaceOutcome Replace(const std::wstring& path, const std::string& bytes,
                                 std::optional<std::size_t> cutAfter) = 0;
  // A file over another file or over nothing, its flags with it.
  virtual bool Copy(const std::wstring& from, const std::wstring& to) = 0;
  // A file renamed over another file or over nothing, its flags with it.
  virtual bool Move(const std::wstring& from, const std::wstring& to) = 0;
  // One level: false when the parent is no folder or the path exists.
  virtual bool MakeFolder(const std::wstring& path) = 0;
  // Every missing level.
  virtual void MakeFolders(const std::wstring& path) = 0;
  // A file, or a folder with everything in it.
  virtual void Remove(const std::wstring& path) = 0;
  // Where a path's symbolic link leads, as a Windows path; the path itself otherwise.
  virtual std::wstring Target(const std::wstring& path) = 0;
  // A file's number of names (hard links).
  virtual std::uint32_t Names(const std::wstring& path) = 0;
  // A link at `link` to the file `target`; false where the store makes none.
  virtual bool Link(const std::wstring& link, const std::wstring& target, bool symbolic) = 0;
  // A folder's entries in no particular order, without "." and ".."; nothing when the
  // path is no folder.
  virtual std::optional<std::vector<StoreEntry>> List(const std::wstring& folder) = 0;
};

// The store in use.
FileStore& Files();

}  // namespace host::detail
