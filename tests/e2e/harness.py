"""The Wine side of the end-to-end tests: a scratch prefix, a virtual display, the demo
install registered in the prefix, the launcher started as a player would, and waits
that always time out. Every process started here is ended here, and so is every process
of the prefix. A case starts with the pointer in the screen's top-left corner, on no
button: the panel lights the button under the pointer when it appears there, and keeps
it lit when the pointer then leaves the panel without crossing it (a player's click on
Exit, say, leaves the pointer where the next panel's Exit appears). Its screenshots go
into a folder of its own, so that no case's picture replaces another's."""
import contextlib
import errno
import os
import re
import select
import shutil
import signal
import subprocess
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
WINE = "/usr/lib/wine/wine64"
WINESERVER = next(p for p in ("/usr/lib/wine/wineserver64", "/usr/lib/wine/wineserver")
                  if os.path.exists(p))
INSTALL_KEY = r"HKLM\Software\Wow6432Node\Veldmoor Softworks\Quorvex4"
INSTALL_WIN = "C:\\Games\\Quorvex4\\"
# The adapter the d3d9 double reports unless a case says otherwise; the demo install's
# preferences template records it, so that a start shows no detection messages.
DEFAULT_ADAPTER = b"Quorvex Test Adapter"
# The card Wine's DXGI reports, through Wine's Direct3D settings (vendor, device,
# megabytes), unless a case says otherwise: a virtual machine's adapter, of a vendor no
# rule of the launcher knows, so that a card no table knows still gets the unrecognised
# card's warning. Left alone, Wine reports a GeForce with the host's memory.
UNKNOWN_VENDOR_CARD = (0x15AD, 0x0405, 128)
DETECT_CAPTION = "Detecting Video Hardware"
UNRECOGNISED_CAPTION = "Unrecognised Video Card"
BITMAPS = ROOT / "resources" / "bitmaps"
PANEL_SIZE = (835, 400)
SCREEN = (1920, 1080)  # the test desktop, unless a case asks for another
# Where every case starts the pointer: off the centred panel and every dialog.
POINTER_AT_START = (5, 5)
# Button places in the panel (x, y, width, height), as the launcher puts them.
BUTTONS = {"play": (560, 25, 250, 44), "options": (560, 75, 250, 44),
           "support": (560, 125, 250, 44), "exit": (560, 175, 250, 44)}


def scaled(value, dpi):
    """MulDiv(value, dpi, 96), as the launcher scales its pixels."""
    return (value * dpi + 48) // 96


def button_centre(panel, button, dpi=96):
    """The screen point in the middle of the panel's button at that DPI."""
    x, y, width, height = (scaled(v, dpi) for v in BUTTONS[button])
    return panel[0] + x + width // 2, panel[1] + y + height // 2


class Failure(Exception):
    pass


class Skip(Exception):
    """The machine cannot give the case what it needs; the message says what."""


def resource_ids():
    """The control ids and text numbers by their names in resources/resource_ids.h."""
    text = (ROOT / "resources" / "resource_ids.h").read_text()
    return {name: int(value) for name, value in
            re.findall(r"^#define\s+(\w+)\s+(\d+)", text, re.M)}


IDS = resource_ids()


def wait_for(condition, timeout, what):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.2)
    raise Failure(f"timed out after {timeout}s waiting for {what}")


@contextlib.contextmanager
def small_disk(folder, size="256k"):
    """A small file system of its own mounted at the folder (made if missing) for the
    case's time, for a case that fills it; Skip where the machine lets this user mount
    none (mounting needs root)."""
    folder.mkdir(parents=True, exist_ok=True)
    mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", f"size={size},mode=0755", "q4small",
                              str(folder)], capture_output=True, text=True, timeout=30)
    if mounted.returncode != 0:
        raise Skip(f"mounting a small file system at {folder} failed: "
                   f"{mounted.stderr.strip() or 'not allowed'}")
    try:
        yield folder
    finally:
        # Wine may take a moment to let go of the folder after its programs ended.
        try:
            wait_for(lambda: subprocess.run(["umount", str(folder)], capture_output=True,
                                            timeout=30).returncode == 0, 10, "the unmount")
        except Failure:
            subprocess.run(["umount", "-l", str(folder)], capture_output=True, timeout=30)


def fill_disk(folder, room=0):
    """Takes the room left on the folder's file system but `room` bytes (whole 4 KB
    blocks), with a file named filler."""
    fd = os.open(folder / "filler", os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
    try:
        piece = 1 << 16
        while piece:
            try:
                while os.write(fd, b"\0" * piece) == piece:
                    pass
            except OSError as error:
                if error.errno != errno.ENOSPC:
                    raise
            piece //= 2
        size = os.fstat(fd).st_size
        if room > size:
            raise Failure(f"the file system had only {size} bytes left")
        os.ftruncate(fd, size - room)
    finally:
        os.close(fd)


def display_taken(n):
    """Whether an X server has display n: its lock file or socket here, or its socket in
    the abstract namespace, which servers under another /tmp (other worktrees' sandboxes)
    share with this one, and which clients try first."""
    if os.path.exists(f"/tmp/.X{n}-lock") or os.path.exists(f"/tmp/.X11-unix/X{n}"):
        return True
    with open("/proc/net/unix") as sockets:
        return any(fields[7:8] == [f"@/tmp/.X11-unix/X{n}"] for fields in map(str.split, sockets))


def end_process(process, end):
    """Ends a process the harness started (end: its kill or terminate) and waits for it."""
    if process.poll() is None:
        end()
    try:
        process.wait(timeout=10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait(timeout=10)


def wine_environment(prefix):
    """The environment tools/wine-env.sh gives Wine, for this prefix."""
    dump = subprocess.run(["bash", "-c", f'source "{ROOT}/tools/wine-env.sh" && env -0'],
                          env=dict(os.environ, WINEPREFIX_OVERRIDE=str(prefix)),
                          capture_output=True, check=True, timeout=30).stdout
    return dict(entry.split("=", 1) for entry in dump.decode().split("\0") if "=" in entry)


def with_stored_device(ini, description):
    """The INI bytes with sD3DDevice of [Display] recording this adapter, as the launcher
    writes it."""
    line = b'sD3DDevice="' + description + b'"\r\n'
    head = b"[Display]\r\n"
    if not ini.startswith(head):
        raise Failure("the preferences template no longer starts with [Display]")
    return head + line + ini[len(head):]


class Wine:
    def __init__(self, build, case=None, screen=None):
        """screen: (width, height) of a display of its own, whatever display there is."""
        self.build = Path(build).resolve()
        self.shots = self.build / "screenshots" / (case or "")
        self.case = case
        self.screen = screen
        # The prefix tools/wine-env.sh gives, the build's own unless told another.
        self.prefix = Path(os.environ.get("WINEPREFIX_OVERRIDE") or self.build.parent / "wineprefix")
        self.env = wine_environment(self.prefix)
        # d3d9=n: the double in system32 (put_d3d9); d3d9=b gives Wine's own, d3d9= none.
        self.env["WINEDLLOVERRIDES"] += ";d3d9=n"
        self.xvfb = self.window_manager = None
        self.processes = []
        self.drive_c = self.prefix / "drive_c"

    # --- set-up and tear-down -------------------------------------------------
    def __enter__(self):
        if self.screen or not self.env.get("DISPLAY"):
            self._start_display(*(self.screen or SCREEN))
        self.wine_script("wine_prepare")
        if self.case:
            shutil.rmtree(self.shots, ignore_errors=True)  # only this run's pictures
        self.move_mouse(*POINTER_AT_START)
        return self

    def __exit__(self, kind, *_):
        # The prefix ends first, its server by its own -k: a server killed outright
        # (one a benchmark keeps up) would leave its programs running for good. The rest
        # ends whatever wine_end says, and a case's own failure is the one reported.
        try:
            ended = self.wine_script("wine_end", check=False)
        except subprocess.TimeoutExpired:
            ended = False
        for process in self.processes:
            end_process(process, process.kill)
        for process in (self.window_manager, self.xvfb):
            if process:
                end_process(process, process.terminate)
        if not ended and kind is None:
            raise Failure(f"processes of {self.prefix} still ran after the case (wine_end)")

    def wine_script(self, function, timeout=400, check=True):
        """Runs a function of tools/wine-env.sh for this prefix and display; whether it
        ended with 0."""
        return subprocess.run(["bash", "-c", f'source "{ROOT}/tools/wine-env.sh" && {function}'],
                              env=self.env, check=check, timeout=timeout).returncode == 0

    def _start_display(self, width, height):
        for n in range(130, 200):
            if display_taken(n):
                continue
            # The server says on this pipe when it takes clients; one that finds the number
            # taken after all ends instead.
            read, write = os.pipe()
            self.xvfb = subprocess.Popen(["Xvfb", f":{n}", "-displayfd", str(write), "-screen",
                                          "0", f"{width}x{height}x24", "-nolisten", "tcp"],
                                         pass_fds=(write,), stdout=subprocess.DEVNULL,
                                         stderr=subprocess.DEVNULL)
            os.close(write)
            with os.fdopen(read) as said:
                ready = (bool(select.select([said], [], [], 60)[0])  # "" when it ended
                         and said.readline().strip() == str(n))
            if not ready:
                end_process(self.xvfb, self.xvfb.kill)
                self.xvfb = None
                continue
            self.env["DISPLAY"] = f":{n}"
            manager = ROOT / "tools" / "window-manager.sh"
            self.window_manager = subprocess.Popen([str(manager)], env=self.env,
                                                   stdout=subprocess.DEVNULL,
                                                   stderr=subprocess.DEVNULL)
            subprocess.run([str(manager), "--ready"], env=self.env, check=True, timeout=90)
            return
        raise Failure("no free X display")

    # --- paths ----------------------------------------------------------------
    def unix(self, windows_path):
        assert windows_path[:3].upper() == "C:\\"
        return self.drive_c / windows_path[3:].replace("\\", "/")

    def user_folder(self, *parts):
        users = self.drive_c / "users"
        profile = next(p for p in users.iterdir() if p.name != "Public")
        return profile.joinpath(*parts)

    def my_games(self):
        return self.user_folder("Documents", "My Games", "Quorvex4")

    def local_game_folder(self):
        return self.user_folder("AppData", "Local", "Quorvex4")

    # --- the install ----------------------------------------------------------
    def fresh_player(self):
        """Forgets everything a previous case left for the player."""
        shutil.rmtree(self.user_folder("Documents", "My Games"), ignore_errors=True)
        shutil.rmtree(self.local_game_folder(), ignore_errors=True)

    def install_demo(self, register=True, stored_device=DEFAULT_ADAPTER):
        """The demo install; its preferences template records stored_device (None: the
        shipped template, so a first start detects the hardware). The d3d9 double
        reports DEFAULT_ADAPTER until put_d3d9 says otherwise."""
        target = self.unix(INSTALL_WIN)
        shutil.rmtree(target, ignore_errors=True)
        shutil.copytree(ROOT / "demo", target, ignore=shutil.ignore_patterns("README.md"))
        shutil.copy2(self.build / "Quorvex4Launcher.exe", target)
        shutil.copy2(self.build / "tests" / "doubles" / "Quorvex4.exe", target)
        if stored_device is not None:
            template = target / "Quorvex4" / "Quorvex4Prefs.ini"
            template.write_bytes(with_stored_device(template.read_bytes(), stored_device))
        self.put_d3d9()
        self.unregister()
        if register:
            self.reg("add", INSTALL_KEY, "/v", "Installed Path", "/t", "REG_SZ",
                     "/d", INSTALL_WIN, "/f")
        return target

    def reg(self, *args, check=True):
        result = subprocess.run([WINE, "reg", *args], env=self.env, capture_output=True,
                                text=True, timeout=60)
        if check and result.returncode != 0:
            raise Failure(f"reg {args} failed: {result.stdout} {result.stderr}")
        return result

    def unregister(self):
        self.reg("delete", INSTALL_KEY, "/f", check=False)

    def installed_path(self):
        """The registered value, or None."""
        result = self.reg("query", INSTALL_KEY, "/v", "Installed Path", check=False)
        if result.returncode != 0:
            return None
        for line in result.stdout.splitlines():
            if "Installed Path" in line and "REG_SZ" in line:
                return line.split("REG_SZ", 1)[1].strip()
        return None

    # --- processes ------------------------------------------------------------
    def start(self, exe_unix_path, *args, cwd=None, env=None, stderr=subprocess.DEVNULL):
        process = subprocess.Popen([WINE, str(exe_unix_path), *args],
                                   cwd=str(cwd or Path(exe_unix_path).parent),
                                   env=dict(self.env, **(env or {})),
                                   stdout=subprocess.DEVNULL, stderr=stderr,
                                   start_new_session=True)
        self.processes.append(process)
        return process

    def put_steam(self, install, versioned=False):
        """The Steam double beside the launcher; Q4_STEAM_LANGUAGE picks the language."""
        folder = self.build / "tests" / "doubles" / ("versioned" if versioned else "")
        shutil.copy2(folder / "steam_api64.dll", install)

    def put_d3d9(self, description=DEFAULT_ADAPTER, extra=b"",
                 modes=(b"1280 720 60", b"1600 900 60", b"1920 1080 60"),
                 card=UNKNOWN_VENDOR_CARD, vendor=0x1234):
        """The d3d9 double in the prefix's system32, reporting this adapter (bytes);
        extra: further lines of its settings file (see tests/doubles/d3d9.cpp); Wine's
        DXGI reports the card (put_card)."""
        self.put_card(card)
        system32 = self.drive_c / "windows" / "system32"
        shutil.copy2(self.build / "tests" / "doubles" / "d3d9.dll", system32)
        lines = [b"description=" + description, b"vendor=%#x" % vendor, b"anisotropy=16"]
        lines += [b"mode=" + mode for mode in modes]
        (system32 / "d3d9_adapter.txt").write_bytes(b"\r\n".join(lines) + b"\r\n" + extra)

    def put_card(self, card):
        """Wine's DXGI reports this card (vendor, device, megabytes) from the next start
        on. The prefix remembers the card it was given last, so that a case that keeps it
        pays nothing."""
        wanted = "{:04x} {:04x} {}".format(*card)
        marker = self.prefix / ".launcher-card"
        if marker.is_file() and marker.read_text() == wanted:
            return
        vendor, device, megabytes = card
        for name, kind, value in (("VideoPciVendorID", "REG_DWORD", f"{vendor:#x}"),
                                  ("VideoPciDeviceID", "REG_DWORD", f"{device:#x}"),
                                  ("VideoMemorySize", "REG_SZ", str(megabytes))):
            self.reg("add", r"HKCU\Software\Wine\Direct3D", "/v", name, "/t", kind,
                     "/d", value, "/f")
        marker.write_text(wanted)

    def d3d9_env(self, which):
        """Start environment for "double", "wine" (Wine's own d3d9) or "none"."""
        order = {"double": "n", "wine": "b", "none": ""}[which]
        return {"WINEDLLOVERRIDES": self.env["WINEDLLOVERRIDES"].replace("d3d9=n", f"d3d9={order}")}

    def put_dsound(self, install):
        """The DirectSound double beside the launcher; start with sound_env()."""
        shutil.copy2(self.build / "tests" / "doubles" / "dsound.dll", install)

    def sound_env(self, device=True):
        return {"WINEDLLOVERRIDES": self.env["WINEDLLOVERRIDES"] + ";dsound=n,b",
                "Q4_SOUND_DEVICE": "present" if device else "none"}

    def run_tool(self, name, *args, timeout=60):
        exe = self.build / "tests" / "doubles" / name
        return subprocess.run([WINE, str(exe), *args], env=self.env, timeout=timeout,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode

    def post_quit(self, exe_name="Quorvex4Launcher.exe"):
        """Sends the quit request to every running copy; true when one was found."""
        return self.run_tool("post_quit.exe", exe_name) == 0

    def running(self, exe_name):
        """Whether a Windows process of that name runs in the prefix."""
        return self.run_tool("post_quit.exe", "--count", exe_name) == 0

    def windows_of(self, exe_name="Quorvex4Launcher.exe"):
        """Visible top-level windows of the program: dicts of rect, title and children
        (rect, text), from the Windows side, each rect where the screen shows it
        (on_screen)."""
        exe = self.build / "tests" / "doubles" / "window_texts.exe"
        result = subprocess.run([WINE, str(exe), exe_name], env=self.env, capture_output=True,
                                timeout=60)
        windows = []
        last = None
        for line in result.stdout.decode("utf-8", "replace").splitlines():
            kind, *fields = line.split(" ", 5)
            if kind not in ("window", "child"):
                # A text of several lines goes on past its line.
                if last is not None:
                    last["text" if "text" in last else "title"] += "\n" + line
                continue
            if len(fields) < 4:
                continue
            rect = tuple(int(v) for v in fields[:4])
            text = fields[4] if len(fields) > 4 else ""
            if kind == "window":
                windows.append({"rect": rect, "title": text, "children": []})
                last = windows[-1]
            elif kind == "child" and windows:
                windows[-1]["children"].append({"rect": rect, "text": text})
                last = windows[-1]["children"][-1]
        shown = self.x_windows(exe_name)
        for window in windows:
            self.on_screen(window, window["children"], shown)
        return windows

    def x_windows(self, exe_name):
        """(title, width, height, x, y) of the program's shown X windows, each read at
        once (xwininfo -id): a window's place while it is being shown is no place to
        click or look at."""
        tree = subprocess.run(["xwininfo", "-root", "-tree"], env=self.env, capture_output=True,
                              text=True, errors="replace", timeout=30).stdout
        found = []
        for window, title in re.findall(r'(0x[0-9a-f]+) "((?:[^"\\]|\\.)*)": \("'
                                        + re.escape(exe_name.lower()) + '"', tree):
            info = subprocess.run(["xwininfo", "-id", window], env=self.env,
                                  capture_output=True, text=True, errors="replace",
                                  timeout=30).stdout
            fields = dict(re.findall(r"^\s*([A-Z][\w -]*?):\s+(\S+)", info, re.M))
            if fields.get("Map State") == "IsViewable":
                found.append((title, *(int(fields[k]) for k in (
                    "Width", "Height", "Absolute upper-left X", "Absolute upper-left Y"))))
        return found

    @staticmethod
    def on_screen(window, parts, shown):
        """Moves the window's rect and its parts' (Windows' screen coordinates) to where
        the X server shows it; Windows' own rect stays as windows_rect. Wine can keep a
        newly shown window's place at (0, 0), where the window manager framed it, while
        the screen shows it where it was put: a click at Windows' place would miss it.
        The window is told from the program's others by its size, then its title."""
        left, top, right, bottom = window["windows_rect"] = window["rect"]
        places = [found for found in shown if found[1:3] == (right - left, bottom - top)]
        if len(places) > 1:
            places = [found for found in places if found[0] == window["title"]]
        if len(places) != 1:
            return
        dx, dy = places[0][3] - left, places[0][4] - top
        window["rect"] = (left + dx, top + dy, right + dx, bottom + dy)
        for part in parts:
            a, b, c, d = part["rect"]
            part["rect"] = (a + dx, b + dy, c + dx, d + dy)

    def dialog(self, control_id, exe_name="Quorvex4Launcher.exe"):
        """The shown window of the program that has that control, from the Windows side:
        a dict of rect, title, controls (id: rect, checked, enabled, selected, text) and
        entries (id: the list's texts); None when there is none. The rects are where the
        screen shows them (on_screen)."""
        exe = self.build / "tests" / "doubles" / "dialog_controls.exe"
        try:
            result = subprocess.run([WINE, str(exe), exe_name, str(control_id)], env=self.env,
                                    capture_output=True, timeout=20)
        except subprocess.TimeoutExpired:
            return None  # the program did not answer in time: asked again by the waits
        if result.returncode != 0:
            return None
        found = {"controls": {}, "entries": {}}
        for line in result.stdout.decode("utf-8", "replace").splitlines():
            kind, _, rest = line.partition(" ")
            if kind == "window":
                fields = rest.split(" ", 4)
                found["rect"] = tuple(int(v) for v in fields[:4])
                found["title"] = fields[4] if len(fields) > 4 else ""
            elif kind == "control":
                fields = rest.split(" ", 8)
                found["controls"][int(fields[0])] = {
                    "rect": tuple(int(v) for v in fields[1:5]), "checked": fields[5] == "1",
                    "enabled": fields[6] == "1", "selected": int(fields[7]),
                    "text": fields[8] if len(fields) > 8 else ""}
            elif kind == "entry":
                list_id, _, text = (rest.split(" ", 2) + ["", ""])[:3]
                found["entries"].setdefault(int(list_id), []).append(text)
        if "rect" not in found:
            return None
        self.on_screen(found, found["controls"].values(), self.x_windows(exe_name))
        return found

    def wait_dialog(self, control_id, timeout=30, what="the dialog"):
        return wait_for(lambda: self.dialog(control_id), timeout, what)

    def click_control(self, dialog, control_id):
        left, top, right, bottom = dialog["controls"][control_id]["rect"]
        self.click((left + right) // 2, (top + bottom) // 2)

    def key(self, *names):
        self.xdotool("key", "--delay", 50, *names)

    def message_box(self, caption, exe_name="Quorvex4Launcher.exe", timeout=30):
        try:
            return wait_for(lambda: next((w for w in self.windows_of(exe_name)
                                          if w["title"] == caption), None),
                            timeout, f"a message box {caption!r}")
        except Failure as failure:
            raise Failure(f"{failure}; {self.describe(None)}") from None

    def panels(self):
        """(width, height, x, y) of each launcher panel on the screen, as the X server has
        it (the window manager's frame holds it, so its place in the frame is left out).
        Only a shown one: before it shows, the panel's X window stands at the template's
        place (0, 0) and size, then where the launcher puts it, and for a moment at (0, 0)
        again while the window manager frames it."""
        return [found[1:] for found in self.x_windows("Quorvex4Launcher.exe")
                if found[0] == "Quorvex 4"]

    def set_dpi(self, dpi):
        """The dots per inch Wine draws at (LogPixels), read when a program starts."""
        for key in (r"HKCU\Control Panel\Desktop",
                    r"HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts"):
            self.reg("add", key, "/v", "LogPixels", "/t", "REG_DWORD", "/d", str(dpi), "/f")

    def wait_panel(self, timeout=60, size=PANEL_SIZE):
        launcher = self.processes[-1] if self.processes else None

        def shown():
            if launcher is not None and launcher.poll() is not None:
                raise Failure(f"the launcher ended with {launcher.returncode} before its panel")
            return self.panels()

        try:
            found = wait_for(shown, timeout, "the launcher's panel")
        except Failure as failure:
            raise Failure(f"{failure}; {self.describe(launcher)}") from None
        width, height, x, y = found[0]
        if (width, height) != size:
            raise Failure(f"the panel is {width}x{height}")
        return x, y

    def describe(self, launcher):
        """What the prefix shows instead: the launcher's state, the Windows programs
        that run and their windows, and a screenshot."""
        state = ("not started" if launcher is None else
                 "running" if launcher.poll() is None else f"ended with {launcher.returncode}")
        exes = sorted(self._programs())
        windows = {exe: shown for exe in exes if (shown := self.windows_of(exe))}
        shot = self.screenshot("what_the_screen_showed")
        return f"the launcher is {state}; programs {exes}; windows {windows}; screen {shot}"

    def _programs(self):
        """Names of the Windows programs that run in this prefix."""
        names = set()
        for proc in Path("/proc").iterdir():
            try:
                environ = (proc / "environ").read_bytes().split(b"\0")
                command = (proc / "cmdline").read_bytes().split(b"\0")[0].decode(errors="replace")
            except OSError:
                continue
            if f"WINEPREFIX={self.prefix}".encode() in environ:
                match = re.search(r"([^\\/]+\.exe)$", command, re.IGNORECASE)
                if match:
                    names.add(match.group(1))
        return names

    # --- the mouse and the screen -------------------------------------------------
    def xdotool(self, *args):
        subprocess.run(["xdotool", *[str(a) for a in args]], env=self.env, check=True,
                       timeout=30)

    def move_mouse(self, x, y):
        # --sync waits for the pointer to move, so it would stall when already there.
        where = subprocess.run(["xdotool", "getmouselocation", "--shell"], env=self.env,
                               capture_output=True, text=True, check=True, timeout=30).stdout
        place = dict(line.split("=", 1) for line in where.split())
        if (int(place["X"]), int(place["Y"])) != (x, y):
            self.xdotool("mousemove", "--sync", x, y)

    def click(self, x, y):
        self.move_mouse(x, y)
        self.xdotool("click", 1)

    def click_child(self, window, text):
        child = next((c for c in window["children"] if c["text"] == text), None)
        if not child:
            raise Failure(f"no {text!r} in {window}")
        left, top, right, bottom = child["rect"]
        self.click((left + right) // 2, (top + bottom) // 2)

    def screen_rgb(self, shot, x, y, width, height):
        return subprocess.run(["convert", str(shot), "-crop", f"{width}x{height}+{x}+{y}",
                               "+repage", "-depth", "8", "rgb:-"], capture_output=True,
                              check=True, timeout=30).stdout

    @staticmethod
    def bitmap_rgb(bitmap_id):
        return subprocess.run(["convert", str(BITMAPS / f"bmp{bitmap_id}.bmp"), "-depth", "8",
                               "rgb:-"], capture_output=True, check=True, timeout=30).stdout

    def button_shows(self, shot, panel, button, bitmap_id):
        """Whether the button's place on the screen holds that bitmap's pixels."""
        bx, by, width, height = BUTTONS[button]
        seen = self.screen_rgb(shot, panel[0] + bx, panel[1] + by, width, height)
        wanted = self.bitmap_rgb(bitmap_id)
        if len(seen) != len(wanted):
            return False
        return sum(abs(a - b) for a, b in zip(seen, wanted)) / len(wanted) < 1.0

    def wait_exit(self, process, timeout=30):
        try:
            return process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise Failure(f"process did not end within {timeout}s")

    def expect_exit_zero(self, process, timeout=30, who="the launcher"):
        code = self.wait_exit(process, timeout)
        if code != 0:
            raise Failure(f"{who} ended with exit code {code}")

    def start_record(self, folder, what, timeout=30):
        """The started.txt that a stand-in game or launcher double writes beside itself."""
        record = folder / "started.txt"
        return wait_for(lambda: record.exists() and
                        record.read_text(encoding="utf-16-le", errors="replace"),
                        timeout, what)

    def screenshot(self, name):
        self.shots.mkdir(parents=True, exist_ok=True)
        target = self.shots / f"{name}.png"
        subprocess.run(["import", "-window", "root", str(target)], env=self.env, timeout=30,
                       check=True)
        return target
