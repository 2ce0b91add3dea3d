#!/usr/bin/env python3
"""The launcher's everyday start against a program that only shows one 835 x 400 window,
under Wine on a virtual display of its own with a warm Wine server: alternating starts,
the time from starting each to its window on the screen, medians and their ratio.

"On the screen" is read from the X server's frame buffer, not from the program: from the
moment a start begins, a few pixel rows across the centred 835 x 400 box (through the
four buttons and the background below them) are read again every millisecond. A start
is on the screen at the first reading from which those rows stay as they finally are
(unchanged for a settling time afterwards), so a window that is mapped but not yet
painted, or painted in stages, counts only once it looks as it stays.

The everyday start: install registered, both INI files and both list files made by a
first start that is not counted, and the preferences INI recording the adapter of the
Direct3D the starts use (the d3d9 double, or with --direct3d wine Wine's own). Every
counted start must leave those files and the registration byte for byte as they were.

Wine's desktop process ends shortly after the last program of the prefix, so each start
would pay for starting it again; a hidden window of the yardstick program keeps it up,
as a running Steam client or any other program of the prefix does (--cold-desktop: not).

Usage: measure_startup.py BUILD_DIR [--runs N] [--direct3d double|wine] [--cold-desktop]
                          [--launcher EXE]"""
import argparse
import shutil
import ctypes
import statistics
import subprocess
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "e2e"))
from harness import (DETECT_CAPTION, INSTALL_KEY, PANEL_SIZE, WINE,  # noqa: E402
                     WINESERVER, Failure, Wine, wait_for)

SCREEN = (1920, 1080)  # the harness's Xvfb
BOX_X = (SCREEN[0] - PANEL_SIZE[0]) // 2
BOX_Y = (SCREEN[1] - PANEL_SIZE[1]) // 2
ROWS = (47, 97, 147, 197, 300)  # through Play, Options, Support, Exit; the background
SETTLE = 0.6  # seconds a start's rows must stay unchanged
# After a program is ended the server and the desktop still tidy up its windows for a
# while; a start within that time pays for it, so each start waits this long.
GAP = 0.5
TIMEOUT = 30


class Screen:
    """Pixel rows of the X server's root window, through libX11."""

    def __init__(self, display):
        self.x = ctypes.CDLL("libX11.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x.XGetImage.restype = ctypes.c_void_p
        self.x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int,
                                     ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                                     ctypes.c_ulong, ctypes.c_int]
        self.x.XFree.argtypes = [ctypes.c_void_p]
        self.x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.display = self.x.XOpenDisplay(display.encode())
        if not self.display:
            raise Failure(f"cannot open the X display {display}")
        self.root = self.x.XDefaultRootWindow(self.display)

    def row(self, y):
        image = self.x.XGetImage(self.display, self.root, BOX_X, BOX_Y + y, PANEL_SIZE[0], 1,
                                 0xFFFFFFFF, 2)  # all planes, ZPixmap
        if not image:
            raise Failure("the X server gave no image")
        # XImage: width, height, xoffset, format (ints), then the data pointer; the
        # bytes per line come after five more ints.
        data = ctypes.c_void_p.from_address(image + 16).value
        per_line = ctypes.c_int.from_address(image + 44).value
        pixels = ctypes.string_at(data, per_line)
        self.x.XFree(data)
        self.x.XFree(image)
        return pixels

    def rows(self):
        return b"".join(self.row(y) for y in ROWS)

    def close(self):
        self.x.XCloseDisplay(self.display)


def clock():
    # The clock of Wine's own trace timestamps, so that startup_breakdown.py can put
    # screen readings and traced calls on one time line.
    return time.clock_gettime(time.CLOCK_MONOTONIC_RAW)


def start_and_settle(wine, screen, blank, exe, env=None, args=(), stderr=None):
    """Starts exe and reads the screen until its box stays as it is; ends the process and
    waits for the screen to be blank again. Returns (start, on the screen) by clock()."""
    begin = clock()
    process = subprocess.Popen([WINE, str(exe), *args], cwd=str(exe.parent),
                               env=dict(wine.env, **(env or {})), stdout=subprocess.DEVNULL,
                               stderr=stderr or subprocess.DEVNULL, start_new_session=True)
    wine.processes.append(process)
    samples = [(begin, blank)]
    deadline = begin + TIMEOUT
    while True:
        rows = screen.rows()
        now = clock()
        if rows != samples[-1][1]:
            samples.append((now, rows))
        elif rows != blank and now - samples[-1][0] >= SETTLE:
            break
        if now > deadline:
            process.kill()
            raise Failure(f"{exe.name} did not settle on the screen within {TIMEOUT} s")
        if process.poll() is not None:
            raise Failure(f"{exe.name} ended with {process.returncode} before it settled")
        time.sleep(0.001)
    process.kill()
    process.wait(timeout=10)
    wait_for(lambda: screen.rows() == blank, 10, f"the screen to clear after {exe.name}")
    time.sleep(GAP)
    return begin, samples[-1][0]


def time_to_screen(wine, screen, blank, exe, env=None):
    """Seconds from starting exe to its box on the screen as it stays. A start that ends
    by itself before that (Wine's loader now and then gives up on a start that follows
    an ended one closely) is tried once more and reported."""
    try:
        begin, shown = start_and_settle(wine, screen, blank, exe, env)
    except Failure as failure:
        print(f"again after: {failure}", file=sys.stderr)
        time.sleep(GAP)
        begin, shown = start_and_settle(wine, screen, blank, exe, env)
    return shown - begin


def player_files(wine):
    return {path: path.read_bytes() for path in (
        wine.my_games() / "Quorvex4.ini", wine.my_games() / "Quorvex4Prefs.ini",
        wine.local_game_folder() / "DLCList.txt", wine.local_game_folder() / "plugins.txt")}


def registration(wine):
    return wine.reg("query", INSTALL_KEY, check=False).stdout


def answer_first_start(wine, launcher):
    """Clicks OK on each message the first start shows until only the panel is left."""
    wine.wait_panel()
    wine.message_box(DETECT_CAPTION)
    deadline = time.monotonic() + TIMEOUT
    while time.monotonic() < deadline:
        boxes = [w for w in wine.windows_of() if w["title"] != "Quorvex 4"]
        if not boxes:
            time.sleep(1)  # a next message may still come
            if not any(w["title"] != "Quorvex 4" for w in wine.windows_of()):
                break
            continue
        ok = next((c for c in boxes[0]["children"] if c["text"] == "OK"), None)
        if not ok:
            raise Failure(f"a message without OK: {boxes[0]}")
        wine.click_child(boxes[0], "OK")
        time.sleep(0.3)
    wine.post_quit()
    wine.expect_exit_zero(launcher)


def everyday_install(wine, direct3d, cold_desktop=False):
    """The demo install after a first start that is not counted, a warm server and, unless
    cold_desktop, the desktop kept up. Returns the launcher, the yardstick program and the
    launcher's environment for that Direct3D."""
    reference = wine.build / "tests" / "bench" / "one_window.exe"
    env = wine.d3d9_env(direct3d)
    wine.fresh_player()
    install = wine.install_demo(stored_device=None if direct3d == "wine" else
                                b"Quorvex Test Adapter")
    launcher = install / "Quorvex4Launcher.exe"
    # The server stays up between the starts, as on a desktop.
    subprocess.run([WINESERVER, "-w"], env=wine.env, timeout=30)
    wine.processes.append(subprocess.Popen([WINESERVER, "-f", "-p"], env=wine.env,
                                           stdout=subprocess.DEVNULL,
                                           stderr=subprocess.DEVNULL))
    if not cold_desktop:
        wine.start(reference, "--hidden")
    first = wine.start(launcher, env=env)
    if direct3d == "wine":
        answer_first_start(wine, first)  # records Wine's adapter
    else:
        wine.wait_panel()
        wine.post_quit()
        wine.expect_exit_zero(first)
    return launcher, reference, env


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--runs", type=int, default=9)
    parser.add_argument("--direct3d", choices=("double", "wine"), default="double")
    parser.add_argument("--launcher", type=Path,
                        help="time this launcher exe instead of the build's (same install)")
    parser.add_argument("--also", type=Path,
                        help="another launcher exe, timed in the same alternation in the "
                        "install's place, e.g. an older build to compare with")
    parser.add_argument("--cold-desktop", action="store_true",
                        help="no program keeps Wine's desktop up between the starts")
    args = parser.parse_args()

    wine = Wine(args.build)
    wine.env.pop("DISPLAY", None)  # a screen of its own, with nothing else on it
    with wine:
        launcher, reference, env = everyday_install(wine, args.direct3d, args.cold_desktop)
        if args.launcher:
            shutil.copy2(args.launcher, launcher)
        # (name, program, its environment, the exe to put in place first)
        programs = [("launcher", launcher, env, None), ("one window", reference, None, None)]
        if args.also:
            # The install's own name and place: a launcher reads its own version and the
            # installed one at each start, which costs more for a file it is not.
            mine = launcher.with_name("Quorvex4Launcher.measured")
            other = launcher.with_name("Quorvex4Launcher.also")
            shutil.copy2(launcher, mine)
            shutil.copy2(args.also, other)
            programs[0] = ("launcher", launcher, env, mine)
            programs.append((f"launcher {args.also}", launcher, env, other))
        files, registered = player_files(wine), registration(wine)
        screen = Screen(wine.env["DISPLAY"])
        try:
            wine.move_mouse(0, 0)
            blank = screen.rows()
            def timed(exe, exe_env, source):
                if source:
                    shutil.copy2(source, exe)
                return time_to_screen(wine, screen, blank, exe, exe_env)

            for _ in range(2):  # warm the server's caches for each
                for _, exe, exe_env, source in programs:
                    timed(exe, exe_env, source)
            times = {name: [] for name, _, _, _ in programs}
            for _ in range(args.runs):
                for name, exe, exe_env, source in programs:
                    times[name].append(timed(exe, exe_env, source))
                    if player_files(wine) != files:
                        raise Failure(f"a start of {name} changed a player file")
        finally:
            screen.close()
        if registration(wine) != registered:
            raise Failure("the starts changed the install registration")

    medians = {name: statistics.median(values) * 1000 for name, values in times.items()}
    for name, values in times.items():
        print(f"{name}: " + " ".join(f"{v * 1000:.0f}" for v in values) + " ms")
    desktop = "started by each start" if args.cold_desktop else "kept up"
    print(f"Direct3D: {args.direct3d}, desktop {desktop}; medians of {args.runs} "
          "alternating starts:")
    for name, median in medians.items():
        ratio = median / medians["one window"]
        print(f"  {name}: {median:.0f} ms, ratio to one window {ratio:.2f}")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except Failure as failure:
        print(f"failed: {failure}", file=sys.stderr)
        sys.exit(1)
