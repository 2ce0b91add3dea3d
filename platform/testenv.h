#pragma once
// What a platform test needs of its surroundings; host/testenv and win32/testenv give it.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/types.h"

namespace testenv {

// A fresh platform state where the build has one (the stand-in), else nothing.
void Fresh();
// A new empty folder for one case, as a Windows path without a trailing separator.
std::wstring ScratchFolder();
// The built launcher and the file version it must carry.
std::wstring LauncherPath();
std::uint64_t ExpectedLauncherVersion();
// Creates a file with these bytes (Windows path); false when it cannot.
bool PutFile(const std::wstring& path, const std::string& bytes);
void RemoveFile(const std::wstring& path);
// The Windows folder, without a trailing separator.
std::wstring WindowsFolder();
// The file's bytes; nothing when it cannot be read.
std::optional<std::string> FileBytes(const std::wstring& path);
// A second name for a file: a symbolic link or a hard link. False, with the reason in
// whyNot, where the platform lets the test make none (Windows needs a right or developer
// mode for a symbolic link; Wine's call says it made one and makes nothing).
bool MakeLink(const std::wstring& link, const std::wstring& target, bool symbolic,
              std::string& whyNot);
// Whether a read-only file refuses to be opened for writing, as on Windows. Wine run as
// root lets it be written.
bool ReadOnlyFilesRefuseWrites();
bool IsHost();
// Wine rather than Windows: where the two answer differently, a case says what each
// gives. The stand-in follows Windows.
bool UnderWine();
// The ANSI code page 8-bit INI text is read in (the stand-in's is 1252).
unsigned AnsiCodePage();
// A new folder on a small file system of its own, for a case that fills it; empty, with
// the reason in whyNot, where the machine has none (see tools/with-small-disk.sh).
std::wstring SmallDiskFolder(std::string& whyNot);
// Takes all the room left on that file system, so that the next write needing more
// fails as on a full disk; on the stand-in the next platform write fails so, cutting.
void FillDisk(const std::wstring& folder);
void EmptyDisk(const std::wstring& folder);
// The module holding the test resources (tests/platform/test_dialog.rc).
platform::ModuleHandle TestModule();
// The Steam client beside the program: running with this language, or not running.
void SetSteamLanguage(const std::optional<std::string>& language);
// Runs `whileUp` once the next message box is up, then answers it with OK.
void WhileNextMessageBoxIsUp(std::function<void()> whileUp);
// Whether the window takes input from the player.
bool WindowEnabled(platform::WindowHandle window);
// A click on a button or check box, as the mouse gives one.
void ClickButton(platform::WindowHandle button);
// A key pressed and let go for the window with the keyboard focus, with Shift (1), Ctrl (2)
// or Alt (4) held, as a player's keys reach the message loop: its key-down and key-up are
// queued (the loop's translation makes the character; with Alt, the system character a
// dialog takes for a mnemonic).
void QueueKey(int key, unsigned modifiers = 0);
// A letter as a keyboard layout makes it (a Russian one's Cyrillic), with Alt (4) or not:
// the character message the loop's translation would give (win32: posted alone).
void QueueLetter(wchar_t letter, unsigned modifiers = 0);
// The key held until the keyboard repeated it this many times, then let go: its
// key-down, the repeats' key-downs with the previous-state bit, its key-up.
void QueueHeldKey(int key, int repeats);
// The focus as a screen reader reads it (win32: the thread's, GetGUIThreadInfo).
platform::WindowHandle FocusedWindow();
// The windows the focus event was raised for since the last call, in order (win32: an
// event hook, which the first call sets).
std::vector<platform::WindowHandle> TakeFocusEvents();
// What assistive technology reads of a window through the platform's accessibility
// interface: its name, and its role as the accessibility layer numbers roles (0x2B a
// push button, 0x28 a picture, 0x29 a text, 0x2E a drop-down list); 0 when unreadable.
std::wstring AccessibleName(platform::WindowHandle window);
int AccessibleRole(platform::WindowHandle window);
// Its state (the layer's flags: 0x10 checked, 0x100 the default button, 0x4 focused),
// its value (a slider's position, a list's chosen entry) and its keyboard shortcut
// ("Alt+W" for a mnemonic W).
unsigned AccessibleState(platform::WindowHandle window);
std::wstring AccessibleValue(platform::WindowHandle window);
std::wstring AccessibleShortcut(platform::WindowHandle window);

// The machine's Direct3D runtime and display devices: on Windows the system's own, on the
// stand-in a working adapter and one primary device.
void UseMachineGraphics();
// The graphics card the system's own settings describe, where a program can set them:
// Wine's Direct3D settings (as they were again when the program ends), and on the
// stand-in DXGI's list of that card alone; false on Windows, whose card is the machine's.
bool DescribeCard(std::uint32_t vendorId, std::uint32_t deviceId, std::uint32_t megabytes);

}  // namespace testenv
