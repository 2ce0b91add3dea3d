// A model of windows and controls. Dialogs come from the templates of the source
// tree's resource scripts; handlers get their messages as on Windows: a message the
// handler leaves (returns 0 for) goes on to the dialog's default processing.
#include "platform/windows_ui.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/host/rc_script.h"
#include "platform/host/state.h"

namespace fs = std::filesystem;

namespace {
using namespace host::detail;

// The base units Windows gives "MS Shell Dlg" 8 at 96 dots per inch: a character
// cell 13 pixels high with an average width of 6 (a 50 x 14 push button is 75 x 23
// pixels). Every coordinate and size is rounded to the nearest pixel on its own, half
// away from zero, as MulDiv rounds.
constexpr int kBaseUnitX = 6;
constexpr int kBaseUnitY = 13;
// Rounds the magnitude and then restores the sign, since integer division cuts toward zero. For -3
// horizontal units, scaled is -18 and the result is -((18 + 2) / 4) = -5, where -18 / 4 alone
// would give -4.
int Scale(int units, int base, int per) {
  const int scaled = units * base;
  return scaled >= 0 ? (scaled + per / 2) / per : -((-scaled + per / 2) / per);
}
// A horizontal dialog unit is a quarter of the base width and a vertical one an eighth of the base
// height, hence the divisors 4 and 8: 50 units across give (300 + 2) / 4 = 75, and 14 units down
// give (182 + 4) / 8 = 23.
int PixelsX(int units) { return Scale(units, kBaseUnitX, 4); }
int PixelsY(int units) { return Scale(units, kBaseUnitY, 8); }
platform::Rect BoxToPixels(int x, int y, int width, int height) {
  // The far edges add two rounded numbers instead of rounding the sum. With x = 1 and width = 1
  // the right edge is 2 + 2 = 4, while PixelsX(2) would be 3; a control's size therefore does not
  // change with its position.
  return {PixelsX(x), PixelsY(y), PixelsX(x) + PixelsX(width), PixelsY(y) + PixelsY(height)};
}

using script::kCentreImage;
using script::kChild;
using script::kDisabled;
using script::kRealSizeControl;
using script::kStaticBitmap;
using script::kStaticTypeMask;
using script::kTransparent;
using script::kVisible;
using script::ControlTemplate;
using script::DialogTemplate;

// --- resource scripts -------------------------------------------------------------

std::string FileText(const fs::path& file) {
  // A file that cannot be opened gives an empty string, not an error.
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The source tree's scripts, with the names of resources/resource_ids.h; a bitmap is
// looked for beside its script, then from the top of the tree.
struct Resources {
  std::map<int, DialogTemplate> dialogs;
  std::map<int, fs::path> bitmaps;
  std::map<int, fs::path> pngs;
};
const Resources& Scripts() {
  static const Resources resources = [] {
    const fs::path top = LAUNCHER_SOURCE_DIR;
    const script::IdNames names = script::ReadIdNames(FileText(top / "resources" / "resource_ids.h"));
    script::Scripts read;
    for (const char* folder : {"resources", "tests"})
      for (const auto& entry : fs::recursive_directory_iterator(top / folder))
        if (entry.is_regular_file() && entry.path().extension() == ".rc")
          script::ReadScript(FileText(entry.path()), entry.path().string(), names, read);
    Resources all;
    all.dialogs = std::move(read.dialogs);
    auto place = [&top](const script::BitmapScript& bitmap) {
      fs::path path = fs::path(bitmap.where).parent_path() / bitmap.file;
      return fs::exists(path) ? path : top / bitmap.file;
    };
    for (const auto& [id, bitmap] : read.bitmaps) all.bitmaps[id] = place(bitmap);
    for (const auto& [id, png] : read.pngs) all.pngs[id] = place(png);
    return all;
  }();
  return resources;
}

// --- the model --------------------------------------------------------------------

HostWindow* NewWindow() {
  // Each window is allocated on its own, so its address stays the same while the list grows. That
  // address is the handle callers hold, and the list's order is the order of creation, which
  // WindowAt relies on.
  S().windows.push_back(std::make_unique<HostWindow>());
  return S().windows.back().get();
}

int Width(const platform::Rect& r) { return r.right - r.left; }
int Height(const platform::Rect& r) { return r.bottom - r.top; }

// Compares addresses without dereferencing the handle, so null or an unknown handle simply gives
// null.
HostBitmap* FindBitmap(platform::BitmapHandle handle) {
  for (auto& bitmap : S().bitmaps)
    if (bitmap.get() == handle) return bitmap.get();
  return nullptr;
}

bool IsStatic(const HostWindow& window) { return Lower(window.className) == L"static"; }
bool IsList(const HostWindow& window) { return Lower(window.className) == L"combobox"; }

// What the dialog's default processing does with a message its handler left.
void DefaultDialogProcessing(HostWindow* window, unsigned message, std::uintptr_t wParam,
                             std::intptr_t lParam) {
  if (message == platform::kMessageNcLeftButtonDown && wParam == platform::kHitCaption) {
    // No window is moved here: a press on the caption is counted, and the hook stands in for what
    // happens during the drag.
    ++S().drags;
    if (S().dragHook) S().dragHook();
  } else if (message == platform::kMessageClose) {
    // Closing becomes a queued Cancel command, so the handler gets it on a later turn of the loop
    // and not inside the close message.
    S().queue.push_back({window, platform::kMessageCommand,
                         static_cast<std::uintptr_t>(platform::kCommandCancel), 0,
                         InputKind::Posted, {}});
  } else if (message == platform::kMessagePaint) {
    // Marks the window as painted; without this a dialog whose handler ignores painting would stay
    // invalid and be painted again at each update.
    platform::DefaultWindowHandling(window, message, wParam, lParam);
  } else if (IsKeyMessage(message) && window->parent) {
    ControlKeyProcessing(window, message, wParam);
  }
}

// A dialog handler's answer says whether it handled the message; only for colour
// requests (and the dialog's start) is it also what the sender gets back.
bool AnswerIsTheResult(unsigned message) {
  // The second test takes the colour requests as one block of message numbers, both ends included.
  return message == platform::kMessageInitDialog ||
         (message >= 0x0132 && message <= platform::kMessageColourStatic);
}

// The one path by which messages reach a handler, for sent, posted and internal ones alike. The
// window must be live on entry.
std::intptr_t Deliver(HostWindow* window, unsigned message, std::uintptr_t wParam,
                      std::intptr_t lParam) {
  // Logged before the handler runs, so messages that the handler sends in turn appear after the
  // one that caused them.
  S().delivered.push_back({window, message, wParam, lParam});
  std::intptr_t answer = 0;
  if (window->handler) answer = window->handler(window, message, wParam, lParam);
  // The handler may have destroyed its own window, so it is looked up again before window->sheet
  // is read. A sheet gets the first chance at a message left over, and the dialog default follows
  // only if the sheet declines it.
  if (!answer && FindWindow(window) &&
      !(window->sheet && SheetDefaultProcessing(window, message, wParam, lParam)))
    DefaultDialogProcessing(window, message, wParam, lParam);
  // A handler that answers 1 to a command stops the default processing, yet the sender still gets
  // 0; a brush returned for a colour request does reach the sender.
  return AnswerIsTheResult(message) ? answer : 0;
}

// Owned windows go first; the window hears of it before its children do.
void Destroy(HostWindow* window) {
  // Collected first, because each nested Destroy erases from S().windows and would invalidate a
  // loop running over it.
  std::vector<HostWindow*> owned;
  for (auto& held : S().windows)
    if (held->owner == window) owned.push_back(held.get());
  // Destroying one owned window can take others with it, so each pointer is checked against the
  // list before use.
  for (HostWindow* each : owned)
    if (FindWindow(each)) Destroy(each);
  if (window->sheet) window->sheet->live = false;
  // Done while the window is still in the model and linked to its parent.
  if (FindWindow(S().focus)) FocusLeaves(window);
  Deliver(window, platform::kMessageDestroy, 0, 0);
  // Walks a copy, since each child removes itself from window->children as it goes.
  for (HostWindow* child : std::vector<HostWindow*>(window->children)) Destroy(child);
  // The parent holds a plain pointer, which must be gone before the window is freed below.
  if (window->parent) {
    auto& siblings = window->parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), window), siblings.end());
  }
  auto& all = S().windows;
  // This frees the window, so the pointer must not be used after it.
  all.erase(std::remove_if(all.begin(), all.end(),
                           [window](const auto& held) { return held.get() == window; }),
            all.end());
}

// The right and bottom edges lie outside: a rectangle from 0 to 75 holds x from 0 to 74.
bool Contains(const platform::Rect& r, int x, int y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

}  // namespace

namespace host::detail {
// Turns a handle into a window by searching the live ones. Handles of destroyed windows are no
// longer in the list, which is why callers look a window up again after running a handler.
HostWindow* FindWindow(platform::WindowHandle handle) {
  if (!handle) return nullptr;
  for (auto& window : S().windows)
    if (window.get() == handle) return window.get();
  return nullptr;
}

// Gives the size in pixels without creating the dialog. For an unknown template, width and height
// are left as they were.
bool TemplateSize(int templateId, int& width, int& height) {
  auto found = Scripts().dialogs.find(templateId);
  if (found == Scripts().dialogs.end()) return false;
  width = PixelsX(found->second.width);
  height = PixelsY(found->second.height);
  return true;
}

// Adds a control that comes from no template. The rectangle is already in pixels, relative to the
// parent, and the control goes below its existing siblings. No message is delivered for it.
HostWindow* NewControl(HostWindow* parent, int id, const std::wstring& className,
                       const std::wstring& text, const platform::Rect& rect) {
  HostWindow* child = NewWindow();
  child->id = id;
  child->className = className;
  child->style = kChild | kVisible;
  child->parent = parent;
  child->text = text;
  child->visible = true;
  child->rect = rect;
  parent->children.push_back(child);
  return child;
}

// Builds the dialog and its controls first and tells the handler last. Returns null both for an
// unknown template and for a dialog that did not survive its own start.
HostWindow* CreateFromTemplate(int templateId, platform::ModuleHandle module, HostWindow* parent,
                               platform::DialogHandler handler, std::intptr_t initParam) {
  auto found = Scripts().dialogs.find(templateId);
  if (found == Scripts().dialogs.end()) return nullptr;
  const DialogTemplate& dialogTemplate = found->second;
  HostWindow* dialog = NewWindow();
  dialog->className = L"#32770";
  dialog->style = dialogTemplate.style;
  dialog->exStyle = dialogTemplate.exStyle;
  dialog->text = dialogTemplate.caption;
  dialog->parent = parent;
  // A page sits at its sheet's client origin until the sheet places it.
  dialog->rect = BoxToPixels(parent ? 0 : dialogTemplate.x, parent ? 0 : dialogTemplate.y,
                             dialogTemplate.width, dialogTemplate.height);
  if (parent) parent->children.push_back(dialog);
  // Each control goes below the ones before it.
  for (const ControlTemplate& control : dialogTemplate.controls) {
    HostWindow* child = NewWindow();
    child->id = control.id;
    child->className = control.className;
    child->style = control.style;
    child->exStyle = control.exStyle;
    child->parent = dialog;
    child->text = control.text;
    child->visible = (control.style & kVisible) != 0;
    child->enabled = (control.style & kDisabled) == 0;
    child->rect = BoxToPixels(control.x, control.y, control.width, control.height);
    dialog->children.push_back(child);
    // Comes after the style, class and rectangle are set: SetImage checks the first two and may
    // resize the third to fit the bitmap.
    if (control.imageId) platform::SetImage(child, platform::LoadBitmapSection(module, control.imageId));
  }
  dialog->handler = handler;
  // Sent once the controls all exist, so the handler can find them with DialogItem.
  Deliver(dialog, platform::kMessageInitDialog, 0, initParam);
  // The handler may destroy the dialog while it starts; the lookup then gives null instead of a
  // dangling pointer.
  return FindWindow(dialog);
}

// Does no lookup, unlike SendWindowMessage, so the caller must pass a live window.
std::intptr_t DeliverMessage(HostWindow* window, unsigned message, std::uintptr_t wParam,
                             std::intptr_t lParam) {
  return Deliver(window, message, wParam, lParam);
}
}  // namespace host::detail

namespace {
host::DeviceContextState* FindDc(platform::DeviceContext dc) {
  for (auto& held : S().deviceContexts)
    if (held.get() == dc) return held.get();
  return nullptr;
}
}  // namespace

namespace {
// As the dialog manager centres a dialog: in the work area of its owner's monitor (the
// primary one without an owner).
void Centre(HostWindow* dialog) {
  platform::Rect area;
  platform::MonitorWorkArea(dialog->owner ? dialog->owner->rect : S().monitors.front().rect, area);
  const int width = Width(dialog->rect), height = Height(dialog->rect);
  const int x = area.left + (Width(area) - width) / 2, y = area.top + (Height(area) - height) / 2;
  dialog->rect = {x, y, x + width, y + height};
}
}  // namespace

namespace platform {

WindowHandle CreateModelessDialog(ModuleHandle module, int templateId, WindowHandle owner,
                                  DialogHandler handler, ControlLook /*look*/) {
  if (templateId == S().failingDialogTemplate) return nullptr;
  HostWindow* dialog = CreateFromTemplate(templateId, module, nullptr, handler, 0);
  if (!dialog) return nullptr;
  dialog->owner = FindWindow(owner);
  if (dialog->style & script::kCentre) Centre(dialog);
  if (dialog->style & kVisible) ShowWindowNormally(dialog);
  return dialog;
}

void DestroyWindowNow(WindowHandle window) {
  if (HostWindow* found = FindWindow(window)) Destroy(found);
}

// Looks at direct children only, front to back; if two share an id, the one nearer the top is
// found.
WindowHandle DialogItem(WindowHandle dialog, int id) {
  HostWindow* parent = FindWindow(dialog);
  if (!parent) return nullptr;
  for (HostWindow* child : parent->children)
    if (child->id == id) return child;
  return nullptr;
}

int ControlId(WindowHandle control) {
  HostWindow* window = FindWindow(control);
  return window ? window->id : 0;
}

// Changes the stored text alone: no message is delivered and the window is not marked for
// painting.
void SetText(WindowHandle window, const std::wstring& text) {
  if (HostWindow* found = FindWindow(window)) found->text = text;
}

std::wstring TextOf(WindowHandle window) {
  HostWindow* found = FindWindow(window);
  return found ? found->text : L"";
}

// Runs the handler before returning, whereas PostWindowMessage leaves the message to a later turn
// of the loop.
std::intptr_t SendWindowMessage(WindowHandle window, unsigned message, std::uintptr_t wParam,
                                std::intptr_t lParam) {
  HostWindow* found = FindWindow(window);
  return found ? Deliver(found, message, wParam, lParam) : 0;
}

bool PostWindowMessage(WindowHandle window, unsigned message, std::uintptr_t wParam,
                       std::intptr_t lParam) {
  // Checked at posting time only. If the window is gone by the time of dispatch, SendWindowMessage
  // finds nothing and the message has no effect.
  if (!FindWindow(window)) return false;
  S().queue.push_back({window, message, wParam, lParam, InputKind::Posted, {}});
  return true;
}

std::intptr_t DefaultWindowHandling(WindowHandle window, unsigned message, std::uintptr_t wParam,
                                    std::intptr_t lParam) {
  (void)wParam;
  (void)lParam;
  HostWindow* found = FindWindow(window);
  // The flag is cleared with the count, so a second call for the same paint adds nothing. A
  // handler that answers a paint message itself has to call this, or the window stays invalid.
  if (found && message == kMessagePaint && found->invalid) {
    found->invalid = false;
    ++found->counters.paints;
  }
  return 0;
}

bool WindowRect(WindowHandle window, Rect& rect) {
  HostWindow* found = FindWindow(window);
  if (!found) return false;
  // The rectangle as the model holds it: for a child it is relative to the parent, and
  // ClientPointToScreen does the conversion.
  rect = found->rect;
  return true;
}

bool DialogUnitsToPixels(WindowHandle dialog, int x, int y, int width, int height, Rect& pixels) {
  HostWindow* found = FindWindow(dialog);
  // Dialog units have a meaning only for the dialog class; for other windows pixels is left
  // untouched.
  if (!found || found->className != L"#32770") return false;
  pixels = BoxToPixels(x, y, width, height);
  return true;
}

bool DesktopRect(Rect& rect) {
  rect = AsProcessSees(S().monitors.front().rect);
  return true;
}

int PrimaryScreenWidth() { return Width(AsProcessSees(S().monitors.front().rect)); }
int PrimaryScreenHeight() { return Height(AsProcessSees(S().monitors.front().rect)); }

// Moves without resizing, and for a child can also change its place among its siblings. For a
// window without a parent the order is ignored.
void MoveWindowTo(WindowHandle window, int x, int y, ZOrder order) {
  HostWindow* found = FindWindow(window);
  if (!found) return;
  found->rect = {x, y, x + Width(found->rect), y + Height(found->rect)};
  if (order == ZOrder::Keep || !found->parent) return;
  auto& siblings = found->parent->children;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), found), siblings.end());
  // The front of the list is the top, which is where ChildUnderPoint starts looking.
  siblings.insert(order == ZOrder::Top ? siblings.begin() : siblings.end(), found);
}

void PlaceWindow(WindowHandle window, int x, int y, int width, int height) {
  if (HostWindow* found = FindWindow(window)) found->rect = {x, y, x + width, y + height};
}

void ShowWindowNormally(WindowHandle window) {
  if (HostWindow* found = FindWindow(window)) {
    found->visible = true;
    found->invalid = true;
    ActivateWindow(found);
    // A window shown while a box is up goes above the box.
    if (!found->parent)
      for (std::size_t box : S().boxesShown) S().messages[box].covered = true;
  }
}

void HideWindow(WindowHandle window) {
  HostWindow* found = FindWindow(window);
  if (!found) return;
  found->visible = false;
  if (FindWindow(S().focus)) FocusLeaves(found);
}

// A window counts as shown only if its parents are too, so a visible control in a hidden dialog
// gives false.
bool IsWindowShown(WindowHandle window) {
  for (HostWindow* found = FindWindow(window); found; found = found->parent)
    if (!found->visible) return false;
  // The loop also falls through when the handle matched nothing, so this tells that case from a
  // shown window.
  return FindWindow(window) != nullptr;
}

void FocusWindow(WindowHandle window) {
  HostWindow* found = FindWindow(window);
  if (!found) return;
  if (found == FindWindow(S().focus)) S().focusEvents.push_back(found);
  else SetFocusTo(found);
}

WindowHandle KeyboardFocus() { return FindWindow(S().focus); }

void SetEnabled(WindowHandle window, bool enabled) {
  HostWindow* found = FindWindow(window);
  if (!found) return;
  found->enabled = enabled;
  // A disabled control cannot keep the focus; it goes to its dialog.
  if (!enabled && found->parent && FindWindow(S().focus) && IsWithin(S().focus, found))
    FocusLeaves(found);
}

// Painting happens now when something is waiting to be painted.
void UpdateWindowNow(WindowHandle window) {
  HostWindow* found = FindWindow(window);
  if (!found) return;
  // Counts the requests, including those that find nothing to paint.
  ++found->counters.updates;
  // A hidden window keeps its invalid flag, so it is painted at the first update after it is
  // shown.
  if (found->invalid && found->visible) Deliver(found, kMessagePaint, 0, 0);
}

void InvalidateWithoutErase(WindowHandle window) {
  if (HostWindow* found = FindWindow(window)) {
    // Several calls before an update lead to one paint, though the counter records each of them.
    found->invalid = true;
    ++found->counters.invalidations;
  }
}

// Adds up the offsets of the window and its parents: (3, 4) in a control at (10, 20) of a dialog
// at (100, 50) becomes (113, 74). An unknown handle leaves the point unchanged.
void ClientPointToScreen(WindowHandle window, int& x, int& y) {
  for (HostWindow* found = FindWindow(window); found; found = found->parent) {
    x += found->rect.left;
    y += found->rect.top;
  }
}

WindowHandle ChildUnderPoint(WindowHandle parent, int x, int y) {
  HostWindow* found = FindWindow(parent);
  if (!found) return nullptr;
  // A point outside the parent gives null, while a point inside that hits no child gives the
  // parent itself.
  if (!Contains({0, 0, Width(found->rect), Height(found->rect)}, x, y)) return nullptr;
  for (HostWindow* child : found->children) {
    // Hidden, disabled and transparent children are looked through, so a sibling lying below one
    // can be found.
    if (!child->visible || !child->enabled || (child->exStyle & kTransparent)) continue;
    if (Contains(child->rect, x, y)) return child;
  }
  return found;
}

void SetImage(WindowHandle control, BitmapHandle bitmap) {
  HostWindow* found = FindWindow(control);
  // The static type is a value within the masked bits, not a flag of its own, so it is compared
  // whole.
  if (!found || !IsStatic(*found) || (found->style & kStaticTypeMask) != kStaticBitmap) return;
  // A null bitmap is stored as well, which clears the picture, and it counts as a set.
  found->image = bitmap;
  ++found->counters.imageSets;
  const HostBitmap* image = FindBitmap(bitmap);
  // Without either style the control takes the bitmap's size, keeping its top left corner where it
  // was.
  if (image && !(found->style & (kRealSizeControl | kCentreImage)))
    found->rect = {found->rect.left, found->rect.top, found->rect.left + image->width,
                   found->rect.top + image->height};
}

void SetAccessibleButton(WindowHandle control, const std::wstring& name) {
  HostWindow* found = FindWindow(control);
  if (!found) return;
  // The name replaces the window's text, so TextOf returns it from then on.
  found->text = name;
  found->buttonRole = true;
}

BitmapHandle ShownImage(WindowHandle control) {
  HostWindow* found = FindWindow(control);
  return found ? found->image : nullptr;
}

// Reads just enough of the file to learn the bitmap's size; no pixels are loaded. Null means an
// unknown id, an unreadable or short file, or one without the BM mark.
BitmapHandle LoadBitmapSection(ModuleHandle module, int id) {
  (void)module;
  auto found = Scripts().bitmaps.find(id);
  if (found == Scripts().bitmaps.end()) return nullptr;
  std::ifstream in(found->second, std::ios::binary);
  // The 14-byte file header and the first 12 bytes of the info header, which end with the width at
  // offset 18 and the height at offset 22.
  unsigned char header[26] = {};
  if (!in.read(reinterpret_cast<char*>(header), sizeof(header)) || header[0] != 'B' ||
      header[1] != 'M')
    return nullptr;
  // Puts a little-endian number together byte by byte: 2C 01 00 00 gives 0x2C + 0x100 = 300. The
  // top byte is made unsigned before the shift, so a negative number does not overflow an int.
  auto word = [&header](int at) {
    return static_cast<std::int32_t>(header[at] | header[at + 1] << 8 | header[at + 2] << 16 |
                                     static_cast<std::uint32_t>(header[at + 3]) << 24);
  };
  // The height is negative in a bitmap stored from the top down, hence abs. Each load adds a new
  // entry, so loading the same id twice gives two different handles, both with that id in
  // BitmapId.
  S().bitmaps.push_back(std::make_unique<HostBitmap>(HostBitmap{id, word(18), std::abs(word(22))}));
  return S().bitmaps.back().get();
}

BitmapHandle LoadPngSection(ModuleHandle module, int id) {
  (void)module;
  auto found = Scripts().pngs.find(id);
  if (!S().pngDecoding || found == Scripts().pngs.end()) return nullptr;
  // The size is in the image header, the first chunk after the signature.
  std::ifstream in(found->second, std::ios::binary);
  unsigned char header[24] = {};
  if (!in.read(reinterpret_cast<char*>(header), sizeof(header)) || header[1] != 'P' ||
      header[12] != 'I' || header[15] != 'R')
    return nullptr;
  auto word = [&header](int at) {
    return static_cast<int>(static_cast<std::uint32_t>(header[at]) << 24 | header[at + 1] << 16 |
                            header[at + 2] << 8 | header[at + 3]);
  };
  S().bitmaps.push_back(std::make_unique<HostBitmap>(HostBitmap{id, word(16), word(20), true}));
  return S().bitmaps.back().get();
}

BitmapHandle ScaledBitmap(BitmapHandle source, int width, int height) {
  const HostBitmap* found = FindBitmap(source);
  if (!found || found->deleted || width <= 0 || height <= 0) return nullptr;
  HostBitmap scaled = *found;
  scaled.width = width;
  scaled.height = height;
  scaled.scaled = true;
  S().bitmaps.push_back(std::make_unique<HostBitmap>(scaled));
  return S().bitmaps.back().get();
}

void DeleteBitmap(BitmapHandle bitmap) {
  if (HostBitmap* found = FindBitmap(bitmap)) found->deleted = true;
}

bool BitmapSize(BitmapHandle bitmap, int& width, int& height) {
  const HostBitmap* found = FindBitmap(bitmap);
  if (!found) return false;
  width = found->width;
  height = found->height;
  return true;
}

std::uint32_t SystemColour(int index) {
  return index == kColourButtonFace ? 0xF0F0F0 : 0x000000;
}

BrushHandle HollowBrush() {
  // The variable's address serves as the handle: not null, and the same on each call, so it can be
  // compared.
  static int marker;
  return &marker;
}

void SetTextColour(DeviceContext dc, std::uint32_t colour) {
  if (auto* found = FindDc(dc)) found->textColour = colour;
}

void SetBackgroundColour(DeviceContext dc, std::uint32_t colour) {
  if (auto* found = FindDc(dc)) found->backgroundColour = colour;
}

void SetTransparentBackground(DeviceContext dc) {
  if (auto* found = FindDc(dc)) found->transparent = true;
}

DeviceContext WindowDeviceContext(WindowHandle window) {
  // The second condition lets a test play the case where no device context is to be had.
  if (!FindWindow(window) || S().measuring == host::TextMeasuring::NoDeviceContext)
    return nullptr;
  S().deviceContexts.push_back(std::make_unique<host::DeviceContextState>());
  S().deviceContexts.back()->window = window;
  ++S().openDeviceContexts;
  return S().deviceContexts.back().get();
}

void ReleaseWindowDeviceContext(WindowHandle window, DeviceContext dc) {
  (void)window;
  // Lowers the open count but keeps the state, so DeviceContextOf can still report the colours set
  // before the release.
  if (FindDc(dc)) --S().openDeviceContexts;
}

bool MeasureTextWidth(DeviceContext dc, const std::wstring& text, int& width) {
  const host::DeviceContextState* found = FindDc(dc);
  if (!found || S().measuring == host::TextMeasuring::Fails) return false;
  width = (found->controlFont ? 6 : 7) * static_cast<int>(text.size());
  return true;
}

namespace {
int SystemFont;  // the handle of the font a device context starts with
}  // namespace

FontHandle SelectControlFont(DeviceContext dc, WindowHandle control) {
  host::DeviceContextState* found = FindDc(dc);
  if (!found || !FindWindow(control)) return nullptr;
  const FontHandle previous = found->controlFont ? found->controlFont : &SystemFont;
  found->controlFont = control;
  return previous;
}

void SelectFontBack(DeviceContext dc, FontHandle previous) {
  host::DeviceContextState* found = FindDc(dc);
  if (found && previous) found->controlFont = previous == &SystemFont ? nullptr : previous;
}

int ListCount(WindowHandle list) {
  HostWindow* found = FindWindow(list);
  // An empty list gives 0; -1 means the handle is not a list.
  return found && IsList(*found) ? static_cast<int>(found->items.size()) : -1;
}

int ListAdd(WindowHandle list, const std::wstring& text) {
  HostWindow* found = FindWindow(list);
  if (!found || !IsList(*found)) return -1;
  found->items.push_back({text, 0});
  // Entries stay in the order they were added, so the new one's index is the last.
  return static_cast<int>(found->items.size()) - 1;
}

namespace {
// The bounds check shared by the functions below. The pointer goes stale once ListAdd makes the
// items move, so it should not be kept.
ListEntry* Entry(WindowHandle list, int index) {
  HostWindow* found = FindWindow(list);
  if (!found || !IsList(*found) || index < 0 || index >= static_cast<int>(found->items.size()))
    return nullptr;
  return &found->items[static_cast<std::size_t>(index)];
}
}  // namespace

bool ListSetItemData(WindowHandle list, int index, std::intptr_t data) {
  ListEntry* entry = Entry(list, index);
  if (entry) entry->data = data;
  return entry != nullptr;
}

std::intptr_t ListItemData(WindowHandle list, int index) {
  ListEntry* entry = Entry(list, index);
  // A stored value of -1 looks the same as a missing entry.
  return entry ? entry->data : -1;
}

std::wstring ListItemText(WindowHandle list, int index) {
  ListEntry* entry = Entry(list, index);
  return entry ? entry->text : L"";
}

int ListSelectedIndex(WindowHandle list) {
  HostWindow* found = FindWindow(list);
  return found && IsList(*found) ? found->selected : -1;
}

void ListSelect(WindowHandle list, int index) {
  HostWindow* found = FindWindow(list);
  if (!found || !IsList(*found)) return;
  // An index out of range clears the selection. No message is delivered, so the dialog's handler
  // does not hear of the change.
  found->selected = Entry(list, index) ? index : -1;
}

// As the list itself does: never narrower than the control.
int ListDroppedWidth(WindowHandle list) {
  HostWindow* found = FindWindow(list);
  if (!found || !IsList(*found)) return -1;
  // Zero stands for no width set, and the control's own width applies.
  return found->droppedWidth ? found->droppedWidth : Width(found->rect);
}

void ListSetDroppedWidth(WindowHandle list, int width) {
  HostWindow* found = FindWindow(list);
  if (!found || !IsList(*found)) return;
  // For a control 100 wide, 150 is kept, 60 goes back to following the control's width, and 0
  // leaves the setting as it was.
  if (width >= Width(found->rect)) found->droppedWidth = width;
  else if (width) found->droppedWidth = 0;
}

}  // namespace platform

namespace host {

// A reference to the running log, which grows with further deliveries; copy it to compare before
// and after.
const std::vector<DeliveredMessage>& DeliveredMessages() { return S().delivered; }

WindowCounters Counters(platform::WindowHandle window) {
  HostWindow* found = FindWindow(window);
  return found ? found->counters : WindowCounters{};
}

std::vector<int> ChildrenInZOrder(platform::WindowHandle window) {
  std::vector<int> ids;
  if (HostWindow* found = FindWindow(window))
    for (HostWindow* child : found->children) ids.push_back(child->id);
  return ids;
}

// Reports the window's own flag and ignores disabled parents, which do block the player's input.
bool IsEnabled(platform::WindowHandle window) {
  const HostWindow* found = FindWindow(window);
  return found && found->enabled;
}

BitmapOrigin OriginOf(platform::BitmapHandle bitmap) {
  const HostBitmap* found = FindBitmap(bitmap);
  if (!found) return {};
  return {found->id, found->png, found->scaled, found->deleted};
}

void SetPngDecoding(bool works) { S().pngDecoding = works; }

int BitmapId(platform::BitmapHandle bitmap) {
  const HostBitmap* found = FindBitmap(bitmap);
  return found ? found->id : 0;
}

// Stays in force until another template id is set.
void SetDialogCreationFails(int templateId) { S().failingDialogTemplate = templateId; }

std::vector<platform::WindowHandle> TopLevelWindows() {
  std::vector<platform::WindowHandle> windows;
  // In order of creation, so the newest window comes last.
  for (auto& window : S().windows)
    if (!window->parent) windows.push_back(window.get());
  return windows;
}

void SetDragHook(std::function<void()> hook) { S().dragHook = std::move(hook); }
int Drags() { return S().drags; }

void QueueMouseMove(int screenX, int screenY) {
  // Queued with no window: the target is chosen, and the point made relative to it, when the
  // message is fetched, so windows moved in between are taken into account.
  S().queue.push_back({nullptr, platform::kMessageMouseMove, 0,
                       platform::PackPoint(screenX, screenY), InputKind::Mouse, {}});
}

void QueueLeftButtonDown(int screenX, int screenY) {
  S().queue.push_back({nullptr, platform::kMessageLeftButtonDown, 1,
                       platform::PackPoint(screenX, screenY), InputKind::Mouse, {}});
}

void QueueClick(platform::WindowHandle control) {
  // The control is checked at fetch time, and the click is dropped if it is gone or disabled by
  // then.
  S().queue.push_back({control, 0, 0, 0, InputKind::Click, {}});
}

// Input queued ahead of the answer is handled while the box is up; what follows it waits until the
// box has closed.
void QueueBoxAnswer() { S().queue.push_back({nullptr, 0, 0, 0, InputKind::BoxAnswer, {}}); }

// Takes effect at its turn in the queue, when dispatching it throws ProcessExit.
void QueueProcessEnd() { S().queue.push_back({nullptr, 0, 0, 0, InputKind::EndProcess, {}}); }

void QueueAction(std::function<void()> act) {
  S().queue.push_back({nullptr, 0, 0, 0, InputKind::Action, std::move(act)});
}

// Runs once, after the box is recorded and its owner disabled but before the box's loop starts, so
// input it queues can be handled by that loop.
void OnNextMessageBox(std::function<void()> whileUp) { S().boxHook = std::move(whileUp); }

// Returns a copy, or a default state for an unknown handle.
DeviceContextState DeviceContextOf(platform::DeviceContext dc) {
  const DeviceContextState* found = FindDc(dc);
  return found ? *found : DeviceContextState{};
}

int OpenDeviceContexts() { return S().openDeviceContexts; }
void SetTextMeasuring(TextMeasuring measuring) { S().measuring = measuring; }

}  // namespace host
