// The two stores of the stand-in's files.
#include "platform/host/file_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include "platform/file_io.h"
#include "platform/host/state.h"

namespace fs = std::filesystem;

namespace host::detail {
namespace {

// Real files under a scratch root in the temporary folder; the last root goes when the
// program ends.
class DiskStore final : public FileStore {
 public:
  ~DiskStore() override { RemoveRoot(); }

  // The old scratch root goes before a new one is made, so repeated calls leave no folders behind.
  // The kept flags go too, because they are keyed by host paths under that root.
  bool Clear() override {
    RemoveRoot();
    flags_.clear();
    const char* tmp = std::getenv("TMPDIR");
    // mkdtemp writes its choice over the six X characters, so the pattern must be a mutable string
    // and holds the real folder name afterwards. An empty TMPDIR counts as unset.
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/q4host-XXXXXX";
    if (!mkdtemp(pattern.data())) return false;
    root_ = pattern;
    S().root = root_;
    return true;
  }

  EntryKind Kind(const std::wstring& path) override {
    std::error_code error;
    // The status follows symbolic links: a link to a folder is a Folder, and one that leads
    // nowhere is Missing.
    const auto status = fs::status(host::HostPath(path), error);
    if (fs::is_directory(status)) return EntryKind::Folder;
    return fs::exists(status) ? EntryKind::File : EntryKind::Missing;
  }

  // Read-only is the owner's write permission; hidden and system are kept beside.
  std::uint32_t Flags(const std::wstring& path) override {
    std::error_code error;
    const std::string file = host::HostPath(path);
    const auto status = fs::status(file, error);
    if (error || !fs::exists(status)) return 0;
    std::uint32_t flags = 0;
    if ((status.permissions() & fs::perms::owner_write) == fs::perms::none) flags |= kReadOnlyFlag;
    const auto found = flags_.find(file);
    // The two sources do not overlap, since Keep stores no read-only bit. A file without owner
    // write that is kept as hidden gives 0x01 | 0x02 = 0x03.
    return found == flags_.end() ? flags : flags | found->second;
  }

  bool SetFlags(const std::wstring& path, std::uint32_t flags) override {
    std::error_code error;
    const std::string file = host::HostPath(path);
    if (!fs::exists(file, error)) return false;
    // Add and remove touch the owner's write bit alone and leave the rest of the mode as it was.
    fs::permissions(file, fs::perms::owner_write,
                    (flags & kReadOnlyFlag) ? fs::perm_options::remove : fs::perm_options::add,
                    error);
    // The kept flags change only once the permission has, so a failure here leaves both as they
    // were.
    if (error) return false;
    Keep(file, flags);
    return true;
  }

  bool Read(const std::wstring& path, std::string& bytes) override {
    const std::string file = host::HostPath(path);
    std::error_code error;
    if (!fs::is_regular_file(file, error)) return false;
    // Opened at the end, the stream's first position is the file's size, which gives the buffer
    // its length before the seek back.
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return false;
    bytes.resize(static_cast<std::size_t>(in.tellg()));
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A read that comes up short sets the stream's fail bit, so a partly read file is reported as
    // a failure.
    return static_cast<bool>(in);
  }

  // In place, then cut to the new length: truncating to nothing first makes ext4 flush
  // the file at close, and every save would wait for the disk.
  bool Overwrite(const std::wstring& path, const std::string& bytes) override {
    const fs::path file = host::HostPath(path);
    std::error_code error;
    if (fs::is_directory(file, error)) return false;
    const bool existed = fs::exists(file, error);
    // Input together with output opens an existing file without truncating it, but that mode fails
    // on a missing one, so a new file needs the other mode.
    std::ofstream out(file, std::ios::binary | (existed ? std::ios::in | std::ios::out
                                                        : std::ios::out | std::ios::trunc));
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // The explicit close flushes the buffer while its outcome can still be checked; the destructor
    // would swallow a failure.
    out.close();
    if (!out) return false;
    // Drops the tail of a longer old file: 4 bytes written over 10 leave old bytes 4 to 9 behind
    // until this cut.
    fs::resize_file(file, bytes.size(), error);
    return !error;
  }

  ReplaceOutcome Replace(const std::wstring& path, const std::string& bytes,
                         std::optional<std::size_t> cutAfter) override {
    const fs::path target = host::HostPath(path);
    const std::string temporary = host::HostPath(platform::ReplacementPath(path));
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return ReplaceOutcome::MoveFailed;
    bool written = WriteAll(fd, bytes, cutAfter) && ::fsync(fd) == 0;
    written = ::close(fd) == 0 && written;
    if (written && ::rename(temporary.c_str(), target.c_str()) == 0) {
      flags_.erase(target.string());  // the new file's own: none
      return ReplaceOutcome::Replaced;
    }
    ::unlink(temporary.c_str());
    return written ? ReplaceOutcome::MoveFailed : ReplaceOutcome::WriteFailed;
  }

  bool Copy(const std::wstring& from, const std::wstring& to) override {
    std::error_code error;
    const std::string source = host::HostPath(from), target = host::HostPath(to);
    // copy_file reports an error when both paths are the same file, so a copy onto itself returns
    // false.
    if (!fs::is_regular_file(source, error) ||
        !fs::copy_file(source, target, fs::copy_options::overwrite_existing, error))
      return false;
    // Also clears what the overwritten target had: if the source is neither hidden nor system,
    // Keep erases the target's entry.
    Keep(target, Flags(from));
    return true;
  }

  bool Move(const std::wstring& from, const std::wstring& to) override {
    std::error_code error;
    const std::string source = host::HostPath(from), target = host::HostPath(to);
    if (!fs::is_regular_file(source, error)) return false;
    // Read before the rename, because afterwards the source is missing and Flags would give 0.
    const std::uint32_t flags = Flags(from);
    fs::rename(source, target, error);
    if (error) return false;
    // The source's entry goes before the target's is set. In the other order, a file moved onto
    // itself would lose its hidden and system flags.
    flags_.erase(source);
    Keep(target, flags);
    return true;
  }

  bool MakeFolder(const std::wstring& path) override {
    std::error_code error;
    fs::path target = host::HostPath(path);
    // A path ending in a separator has an empty last part, and its parent_path is the folder
    // itself. Without this step the parent check below would test the new folder instead of its
    // parent.
    if (target.filename().empty()) target = target.parent_path();
    if (!fs::is_directory(target.parent_path(), error)) return false;
    // create_directory returns false without an error when the folder is already there, which
    // gives the refusal of an existing path.
    return fs::create_directory(target, error);
  }

  void MakeFolders(const std::wstring& path) override {
    std::error_code ignored;
    fs::create_directories(host::HostPath(path), ignored);
  }

  void Remove(const std::wstring& path) override {
    std::error_code ignored;
    const std::string file = host::HostPath(path);
    fs::remove_all(file, ignored);
    flags_.erase(file);
    // The map is sorted, so the entries below the folder stand together from this prefix on. The
    // slash keeps siblings out: removing "a" leaves the flags of "ab".
    const std::string inside = file + "/";
    for (auto it = flags_.lower_bound(inside);
         it != flags_.end() && it->first.compare(0, inside.size(), inside) == 0;)
      it = flags_.erase(it);
  }

  std::wstring Target(const std::wstring& path) override {
    std::error_code error;
    const fs::path file = host::HostPath(path);
    // symlink_status looks at the link itself, where status would follow it.
    if (!fs::is_symlink(fs::symlink_status(file, error))) return path;
    const std::string target = fs::canonical(file, error).string();
    // Both sides are made canonical, so a temporary folder that is itself reached through a link
    // still compares equal. A link that leads nowhere gives an empty target, which fails the
    // prefix test and returns the path unchanged.
    const std::string root = fs::canonical(root_, error).string() + "/";
    // Only what lies below the root has a Windows path: its first part is the drive.
    if (error || target.compare(0, root.size(), root) != 0) return path;
    std::string rest = target.substr(root.size());
    const std::size_t slash = rest.find('/');
    // With rest "c/dir/a.txt" this gives "c:" and "/dir/a.txt", then "c:\dir\a.txt" after the
    // loop. A bare "c" has no slash and becomes "c:\".
    std::string windows = rest.substr(0, slash) + ":" + (slash == std::string::npos ? "/" : rest.substr(slash));
    for (char& c : windows)
      if (c == '/') c = '\\';
    return Widen(windows);
  }

  std::uint32_t Names(const std::wstring& path) override {
    std::error_code error;
    const auto count = fs::hard_link_count(host::HostPath(path), error);
    // On failure the count is the largest value of its type, so the error is turned into 0 here.
    return error ? 0 : static_cast<std::uint32_t>(count);
  }

  bool Link(const std::wstring& link, const std::wstring& target, bool symbolic) override {
    const std::string from = host::HostPath(link), to = host::HostPath(target);
    // Both calls take the existing file first and the new name second. A symbolic link can be made
    // to a missing target; a hard link cannot.
    return (symbolic ? ::symlink(to.c_str(), from.c_str()) : ::link(to.c_str(), from.c_str())) == 0;
  }

  std::optional<std::vector<StoreEntry>> List(const std::wstring& folder) override {
    std::error_code error;
    const fs::path hostFolder = host::HostPath(folder);
    if (!fs::is_directory(hostFolder, error)) return std::nullopt;
    std::vector<StoreEntry> entries;
    for (fs::directory_iterator it(hostFolder, error), end; !error && it != end;
         it.increment(error)) {
      std::error_code ignored;
      entries.push_back({Widen(it->path().filename().string()), it->is_directory(ignored)});
    }
    return entries;
  }

 private:
  // Returns true only when all bytes were written. For 10 bytes, a cut after 4 writes 4 and
  // returns false, while a cut after 10 is no cut at all.
  static bool WriteAll(int fd, const std::string& bytes, std::optional<std::size_t> cutAfter) {
    std::size_t limit = bytes.size();
    const bool cut = cutAfter && *cutAfter < limit;
    if (cut) limit = *cutAfter;
    for (std::size_t done = 0; done < limit;) {
      const ssize_t written = ::write(fd, bytes.data() + done, limit - done);
      // A signal may interrupt the call before anything is written, so it is tried again. A short
      // write is no failure either: `done` advances and the loop writes the rest.
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) return false;
      done += static_cast<std::size_t>(written);
    }
    return !cut;
  }

  // The hidden and system flags, by host path.
  void Keep(const std::string& file, std::uint32_t flags) {
    // The read-only bit is masked out because the file's mode holds it. A file with neither flag
    // has no entry rather than a zero one.
    if (flags & (kHiddenFlag | kSystemFlag)) flags_[file] = flags & (kHiddenFlag | kSystemFlag);
    else flags_.erase(file);
  }

  void RemoveRoot() {
    std::error_code ignored;
    // An empty root means no scratch folder exists. Clearing the name afterwards makes a second
    // call do nothing.
    if (!root_.empty()) fs::remove_all(root_, ignored);
    root_.clear();
  }

  std::string root_;
  std::map<std::string, std::uint32_t> flags_;
};

// Files and folders in a map from their absolute paths, as the disk store would hold
// them: names keep their case and are compared with it, a path with a trailing
// separator names only a folder. A file's bytes and flags are shared by its names (hard
// links); a symbolic link is a name that leads to another path. The calls follow a link
// where the disk's do (reads, writes in place, copies onto it, flags) and act on the
// name itself where they do not (a replacement or a move over it, a removal).
class MemoryStore final : public FileStore {
 public:
  // Leaves not even a drive's root, so MakeFolders has to build the folders before a file can be
  // written.
  bool Clear() override {
    nodes_.clear();
    lastAsked_.clear();
    lastFolder_.clear();
    lastPath_ = {L"", false};
    S().root.clear();
    return true;
  }

  EntryKind Kind(const std::wstring& path) override {
    const Node* node = Find(path);
    if (!node) return EntryKind::Missing;
    return node->folder ? EntryKind::Folder : EntryKind::File;
  }

  std::uint32_t Flags(const std::wstring& path) override {
    const Node* node = Find(path);
    return node ? node->Flags() : 0;
  }

  bool SetFlags(const std::wstring& path, std::uint32_t flags) override {
    Node* node = Find(path);
    if (!node) return false;
    node->Flags() = flags & kKeptFlags;
    return true;
  }

  bool Read(const std::wstring& path, std::string& bytes) override {
    const Node* node = Find(path);
    if (!node || node->folder) return false;
    bytes = node->file->bytes;
    return true;
  }

  bool Overwrite(const std::wstring& path, const std::string& bytes) override {
    Node* node = NewOrFile(path, true);
    if (!node) return false;
    node->file->bytes = bytes;
    return true;
  }

  ReplaceOutcome Replace(const std::wstring& path, const std::string& bytes,
                         std::optional<std::size_t> cutAfter) override {
    if (cutAfter && *cutAfter < bytes.size()) return ReplaceOutcome::WriteFailed;
    Node* node = NewOrFile(path, false);
    if (!node) return ReplaceOutcome::MoveFailed;
    *node = NewFile(bytes);  // a new file under the name, with no flags
    return ReplaceOutcome::Replaced;
  }

  bool Copy(const std::wstring& from, const std::wstring& to) override {
    const Node* source = Find(from);
    if (!source || source->folder) return false;
    const std::shared_ptr<FileData> data = source->file;
    Node* target = NewOrFile(to, true);
    // A file copied onto itself, or onto another of its names, is refused, as on disk.
    if (!target || target->file == data) return false;
    *target->file = *data;
    return true;
  }

  bool Move(const std::wstring& from, const std::wstring& to) override {
    const Node* source = Find(from);
    if (!source || source->folder) return false;
    const std::wstring key = PathOf(from).key;
    const Node moved = nodes_.at(key);  // the name itself, a link as a link
    Node* target = NewOrFile(to, false);
    if (!target) return false;
    // Two names of one file: the move leaves both, as a rename does.
    if (target->file && target->file == moved.file && target->link.empty() == moved.link.empty())
      return true;
    *target = moved;
    if (PathOf(to).key != key) nodes_.erase(key);
    return true;
  }

  bool MakeFolder(const std::wstring& path) override {
    const Path& at = PathOf(path);
    if (nodes_.count(at.key)) return false;
    const Node* parent = Parent(at.key);
    if (!parent || !parent->folder) return false;
    nodes_[at.key] = NewFolder();
    return true;
  }

  void MakeFolders(const std::wstring& path) override {
    const std::wstring key = PathOf(path).key;
    // Every level from the drive's root down; a file in the way stops it.
    for (std::size_t end = 3;;) {
      const auto level = nodes_.try_emplace(key.substr(0, end), NewFolder()).first;
      if (!level->second.folder || end >= key.size()) return;
      end = std::min(key.find(L'\\', end + 1), key.size());
    }
  }

  void Remove(const std::wstring& path) override {
    const std::wstring key = PathOf(path).key;
    auto it = nodes_.find(key);
    if (it == nodes_.end()) return;
    const bool folder = it->second.folder && it->second.link.empty();
    nodes_.erase(it);
    if (!folder) return;
    const std::wstring prefix = Prefix(key);
    for (auto child = nodes_.lower_bound(prefix);
         child != nodes_.end() && child->first.compare(0, prefix.size(), prefix) == 0;)
      child = nodes_.erase(child);
  }

  std::wstring Target(const std::wstring& path) override {
    const Path& at = PathOf(path);
    std::wstring key = at.key;
    for (int hops = 0; hops < kMostHops; ++hops) {
      auto it = nodes_.find(key);
      if (it == nodes_.end() || it->second.link.empty()) return hops == 0 ? path : key;
      key = it->second.link;
    }
    return path;
  }

  std::uint32_t Names(const std::wstring& path) override {
    const Node* node = Find(path);
    if (!node) return 0;
    if (node->folder) return 1;
    std::uint32_t names = 0;
    for (const auto& [key, other] : nodes_)
      if (other.link.empty() && other.file == node->file) ++names;
    return names;
  }

  bool Link(const std::wstring& link, const std::wstring& target, bool symbolic) override {
    const std::wstring to = PathOf(target).key;
    const Path& at = PathOf(link);
    if (at.folderOnly || nodes_.count(at.key)) return false;
    const Node* parent = Parent(at.key);
    if (!parent || !parent->folder) return false;
    if (symbolic) {
      nodes_[at.key] = Node{false, nullptr, to};  // the target need not be there
      return true;
    }
    const Node* file = Find(target);
    if (!file || file->folder) return false;
    const Node shared = *file;
    nodes_[PathOf(link).key] = shared;
    return true;
  }

  std::optional<std::vector<StoreEntry>> List(const std::wstring& folder) override {
    const Node* node = Find(folder);
    if (!node || !node->folder) return std::nullopt;
    const std::wstring prefix = Prefix(PathOf(folder).key);
    std::vector<std::pair<std::wstring, std::wstring>> names;  // name, key
    for (auto it = nodes_.lower_bound(prefix);
         it != nodes_.end() && it->first.compare(0, prefix.size(), prefix) == 0; ++it) {
      const std::wstring name = it->first.substr(prefix.size());
      // A drive's root is its own prefix, and no entry of itself.
      if (!name.empty() && name.find(L'\\') == std::wstring::npos) names.emplace_back(name, it->first);
    }
    std::vector<StoreEntry> entries;
    for (const auto& [name, key] : names) {
      const Node* entry = Resolve(key);
      entries.push_back({name, entry && entry->folder});
    }
    return entries;
  }

 private:
  struct FileData {
    std::string bytes;
    std::uint32_t flags = 0;
  };
  struct Node {
    bool folder = false;
    std::shared_ptr<FileData> file;  // a file's, or a folder's flags
    std::wstring link;               // a symbolic link: the key it leads to
    std::uint32_t& Flags() const { return file->flags; }
  };
  struct Path {
    std::wstring key;  // "C:\" for a drive's root, else without a trailing separator
    // Set when the path was asked for with a trailing separator; Find and NewOrFile then refuse to
    // treat it as a file.
    bool folderOnly;
  };
  static constexpr int kMostHops = 40;  // as the system gives up on a loop of links

  static Node NewFile(const std::string& bytes) {
    return Node{false, std::make_shared<FileData>(FileData{bytes, 0}), {}};
  }
  static Node NewFolder() { return Node{true, std::make_shared<FileData>(), {}}; }

  // One call of the platform asks about the same path several times.
  const Path& PathOf(const std::wstring& path) {
    // The current folder is part of the test because the same relative path means another file
    // once that folder changes.
    if (path == lastAsked_ && S().currentFolder == lastFolder_) return lastPath_;
    std::wstring key = AbsoluteWindowsPath(path);
    // The length test spares "C:\", whose separator belongs to its key. "C:\a\" is stored as
    // "C:\a" with folderOnly set.
    const bool trailing = key.size() > 3 && key.back() == L'\\';
    if (trailing) key.pop_back();
    lastAsked_ = path;
    lastFolder_ = S().currentFolder;
    lastPath_ = {std::move(key), trailing};
    return lastPath_;
  }

  static std::wstring Prefix(const std::wstring& key) {
    return key.back() == L'\\' ? key : key + L'\\';
  }

  // The node a key names, through its links; null when missing or a link leads nowhere.
  Node* Resolve(std::wstring key) {
    for (int hops = 0; hops < kMostHops; ++hops) {
      auto it = nodes_.find(key);
      if (it == nodes_.end()) return nullptr;
      if (it->second.link.empty()) return &it->second;
      key = it->second.link;
    }
    return nullptr;
  }

  Node* Find(const std::wstring& path) {
    const Path& at = PathOf(path);
    Node* node = Resolve(at.key);
    if (!node || (at.folderOnly && !node->folder)) return nullptr;
    return node;
  }

  const Node* Parent(const std::wstring& key) const {
    if (key.size() <= 3) return nullptr;  // a drive's root has none
    const std::size_t separator = key.rfind(L'\\');
    // Directly below a drive the separator is at index 2 and must stay: the parent of "C:\a" is
    // "C:\", while that of "C:\a\b" is "C:\a".
    auto it = nodes_.find(key.substr(0, separator == 2 ? 3 : separator));
    return it == nodes_.end() ? nullptr : &it->second;
  }

  // The file at the path, made empty when missing; null when the path names a folder
  // or its folder is missing. `follow`: through a symbolic link, as a write in place
  // goes; else the name itself, as a replacement or a move takes it.
  Node* NewOrFile(const std::wstring& path, bool follow) {
    const Path& at = PathOf(path);
    if (at.folderOnly) return nullptr;
    std::wstring key = at.key;
    for (int hops = 0; follow && hops < kMostHops; ++hops) {
      auto it = nodes_.find(key);
      if (it == nodes_.end() || it->second.link.empty()) break;
      key = it->second.link;
    }
    auto it = nodes_.find(key);
    if (it != nodes_.end()) {
      if (it->second.folder) return nullptr;
      if (!it->second.link.empty() && !follow) return &it->second;
      return it->second.link.empty() ? &it->second : nullptr;
    }
    const Node* parent = Parent(key);
    if (!parent || !parent->folder) return nullptr;
    return &(nodes_[key] = NewFile(""));
  }

  // The order of the keys keeps a folder's contents in one run for List and Remove. Pointers to
  // nodes survive insertions, which Move relies on when it holds the source while making the
  // target.
  std::map<std::wstring, Node> nodes_;
  std::wstring lastAsked_, lastFolder_;
  Path lastPath_{L"", false};
};

bool& InMemory() {
  static bool inMemory = false;
  return inMemory;
}

}  // namespace

// Both stores are built at the first call and last until the program ends, when the disk store's
// destructor removes its scratch root.
FileStore& Files() {
  static DiskStore disk;
  static MemoryStore memory;
  return InMemory() ? static_cast<FileStore&>(memory) : disk;
}

}  // namespace host::detail

namespace host {
// Switching neither copies nor empties anything: each store keeps what it holds, and Clear on the
// chosen one starts it afresh and sets S().root to suit.
void UseFilesInMemory(bool inMemory) { detail::InMemory() = inMemory; }
}  // namespace host
