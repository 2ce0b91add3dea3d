// State, paths and the controls of the stand-in.
#include <cwctype>
#include <stdexcept>
#include <string_view>

#include "platform/host/file_store.h"
#include "platform/host/rc_script.h"
#include "platform/host/state.h"

namespace host::detail {

// Keeps one State for the whole program behind S() and turns Windows paths into a single absolute
// spelling and then into host paths. The setters below store scripted outcomes in that State, the
// getters read records and counters back, and Reset and NewProcess return all or part of it to a
// fresh start. Each call of WriteGoesThrough counts as one write and refuses the one whose number
// equals failingWrite, so a caller must ask exactly once per write.
bool WriteGoesThrough() { return ++S().platformWrites != S().failingWrite; }

// With CutsFile the first half of the bytes reaches the file, rounded down, so 5 bytes leave 2;
// with another setting nothing is written here.
void LeaveFailedWrite(const std::wstring& path, const std::string& bytes) {
  if (S().failedWrite == host::FailedWrite::CutsFile) Files().Overwrite(path, bytes.substr(0, bytes.size() / 2));
}

// The static is built on the first call, so code running during static initialization can use it
// too. Reset assigns into this same object, so a reference to the State itself stays valid.
State& S() {
  static State state;
  return state;
}

// Folds ASCII letters only, so the result does not depend on the locale; SetFileVersion uses it to
// build its keys.
std::wstring Lower(const std::wstring& text) {
  std::wstring out = text;
  for (auto& c : out)
    if (c >= L'A' && c <= L'Z') c = c - L'A' + L'a';
  return out;
}

// The value's range picks one to four bytes, the first carrying the top bits and the others six
// bits each: 0xE9 gives 0xC3 0xA9, and 0x20AC gives 0xE2 0x82 0xAC.
void AppendUtf8(std::string& out, std::uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Takes each wchar_t as a whole code point, which fits hosts where it is 32 bits wide, such as
// Linux.
std::string Narrow(const std::wstring& text) {
  std::string out;
  for (wchar_t c : text) AppendUtf8(out, static_cast<std::uint32_t>(c));
  return out;
}

std::wstring Widen(const std::string& text) { return script::Widen(text); }

namespace {
// Absolute already, with an upper-case drive and nothing to drop: every call of the
// stand-in's files asks, most with such a path.
bool IsNormalPath(const std::wstring& p) {
  if (p.size() < 3 || p[0] < L'A' || p[0] > L'Z' || p[1] != L':' || p[2] != L'\\') return false;
  // Runs one step past the end so that the last piece is checked as well.
  for (std::size_t start = 3, i = 3; i <= p.size(); ++i) {
    if (i < p.size() && p[i] == L'/') return false;
    if (i < p.size() && p[i] != L'\\') continue;
    const std::wstring_view piece(p.data() + start, i - start);
    // An empty piece inside the path means a doubled separator; at the very end it is only a
    // trailing one, which is allowed, so "C:\" passes.
    if ((piece.empty() && i < p.size()) || piece == L"." || piece == L"..") return false;
    start = i + 1;
  }
  return true;
}
}  // namespace

// With the current folder "C:\Games", "..\x/./a.txt" becomes "C:\Games\..\x\.\a.txt" and then
// "C:\x\a.txt". Letter case is kept except for the drive.
std::wstring AbsoluteWindowsPath(const std::wstring& path) {
  if (IsNormalPath(path)) return path;
  std::wstring p = path;
  for (auto& c : p)
    if (c == L'/') c = L'\\';
  std::wstring full;
  if (p.size() >= 2 && p[1] == L':') {
    full = p;
  } else if (!p.empty() && p[0] == L'\\') {
    full = S().currentFolder.substr(0, 2) + p;
  } else {
    // An empty path also lands here and yields the current folder with a trailing separator.
    full = S().currentFolder + L"\\" + p;
  }
  // Split into drive and components, dropping "." and resolving "..".
  std::wstring drive = full.substr(0, 2);
  drive[0] = static_cast<wchar_t>(std::towupper(drive[0]));
  std::vector<std::wstring> parts;
  std::wstring part;
  // Remembered now because the split drops empty pieces, and with them the final separator.
  bool trailing = !full.empty() && full.back() == L'\\';
  for (std::size_t i = 2; i <= full.size(); ++i) {
    if (i == full.size() || full[i] == L'\\') {
      if (part == L"..") {
        // At the root there is nothing to pop, so "C:\..\a" stays on the drive as "C:\a".
        if (!parts.empty()) parts.pop_back();
      } else if (!part.empty() && part != L".") {
        parts.push_back(part);
      }
      part.clear();
    } else {
      part += full[i];
    }
  }
  std::wstring out = drive;
  for (const auto& piece : parts) out += L"\\" + piece;
  // A drive without components still needs its separator, so "C:" becomes "C:\".
  if (parts.empty() || trailing) out += L"\\";
  return out;
}

}  // namespace host::detail

namespace host {
using namespace detail;

// The State is replaced first because the folder names come from its defaults, and the store is
// cleared before the folders are made, or they would be lost again.
void Reset() {
  S() = State{};
  ForgetIniParse();
  if (!Files().Clear()) throw std::runtime_error("cannot make a scratch root");
  MakeFolders(S().currentFolder);
  MakeFolders(S().documents);
  MakeFolders(S().localAppData);
  MakeFolders(L"C:\\Windows");
}

void NewProcess() {
  State& s = S();
  s.windows.clear();
  s.deviceContexts.clear();
  s.openDeviceContexts = 0;
  s.queue.clear();
  s.delivered.clear();
  s.boxesUp = 0;
  s.boxesShown.clear();
  s.boxHook = nullptr;
  s.boxStep = nullptr;
  s.focus = nullptr;
  s.focusEvents.clear();
  s.messages.clear();
  s.started.clear();
  s.quitPosted = s.loopIdled = false;
  s.mutexCreated = s.mutexOpen = false;
  s.mutexExists = false;  // the system releases it with the process
  s.direct3dLibraries = s.direct3dObjects = 0;
  s.comBalance = 0;
  s.steamInitCalls = s.steamShutdownCalls = 0;
  ForgetIniParse();
}

std::string Root() { return S().root; }

// Drops the colon and makes the drive a folder: with the root "/r", "C:\a\b.txt" becomes
// "/r/C/a/b.txt".
std::string HostPath(const std::wstring& windowsPath) {
  std::wstring full = AbsoluteWindowsPath(windowsPath);
  std::string out = S().root + "/" + Narrow(full.substr(0, 1));
  std::string rest = Narrow(full.substr(2));
  for (auto& c : rest)
    if (c == '\\') c = '/';
  return out + rest;
}

void WriteFile(const std::wstring& windowsPath, const std::string& bytes) {
  const std::wstring path = AbsoluteWindowsPath(windowsPath);
  // The + 1 keeps the separator, so a file at the root asks for "C:\" and not "C:".
  Files().MakeFolders(path.substr(0, path.rfind(L'\\') + 1));
  Files().Overwrite(path, bytes);
}

// An empty optional means the read failed; an empty file gives an empty string.
std::optional<std::string> ReadFile(const std::wstring& windowsPath) {
  std::string bytes;
  if (!Files().Read(windowsPath, bytes)) return std::nullopt;
  return bytes;
}

void MakeFolders(const std::wstring& windowsPath) { Files().MakeFolders(windowsPath); }
void RemovePath(const std::wstring& windowsPath) { Files().Remove(windowsPath); }

bool MakeLink(const std::wstring& link, const std::wstring& target, bool symbolic) {
  return Files().Link(link, target, symbolic);
}

void SetAdministrator(bool administrator) { S().administrator = administrator; }
void SetElevation(Elevation outcome, std::uint32_t failureCode) {
  S().elevation = outcome;
  S().elevationFailure = failureCode;
}
void SetShellExFailure(std::uint32_t code) { S().shellExFailure = code; }
void SetShellResults(const std::vector<std::intptr_t>& results) {
  S().shellResults.assign(results.begin(), results.end());
}
void SetKnownFolder(platform::KnownFolder folder, const std::wstring& path) {
  (folder == platform::KnownFolder::Documents ? S().documents : S().localAppData) = path;
}
void SetExecutablePath(const std::wstring& path) { S().executable = path; }
void SetCurrentFolderPath(const std::wstring& path) { S().currentFolder = path; }
std::wstring CurrentFolderPath() { return S().currentFolder; }
void SetFileVersion(const std::wstring& path, std::uint64_t version) {
  // The key is absolute and lower-case, so spellings that differ in case or slashes share one
  // entry.
  S().versions[Lower(AbsoluteWindowsPath(path))] = version;
}
void SetMutexExists(bool exists) { S().mutexExists = exists; }
void SetSoundDevice(bool present) { S().soundDevice = present; }

const std::vector<StartedProgram>& StartedPrograms() { return S().started; }
int ElevationPrompts() { return S().elevationPrompts; }
const std::vector<ShownMessage>& ShownMessages() { return S().messages; }
std::vector<std::wstring> DebugOutputPieces() {
  std::vector<std::wstring> pieces;
  std::size_t start = 0;
  for (const std::size_t end : S().debugPieceEnds) {
    pieces.push_back(S().debug.substr(start, end - start));
    start = end;
  }
  return pieces;
}
std::wstring DebugOutputText() { return S().debug; }
void ClearDebugOutput() {
  S().debug.clear();
  S().debugPieceEnds.clear();
}
bool MutexCreated() { return S().mutexCreated; }
bool MutexOpen() { return S().mutexOpen; }
int ComBalance() { return S().comBalance; }
bool QuitPosted() { return S().quitPosted; }
bool LoopIdled() { return S().loopIdled; }
void SetListingReversed(bool reversed) { S().listingReversed = reversed; }
void FailPlatformWrite(int number) {
  S().platformWrites = 0;
  S().failingWrite = number;
}
int PlatformWrites() { return S().platformWrites; }
void RecordIniReads() {
  S().recordingIniReads = true;
  S().iniReads.clear();
}
std::vector<std::pair<std::wstring, std::wstring>> IniReads() { return S().iniReads; }
void SetFailedWrite(FailedWrite effect) { S().failedWrite = effect; }

void SetWriteFailure(std::optional<std::size_t> afterBytes) { S().writeFailureAfter = afterBytes; }

}  // namespace host
