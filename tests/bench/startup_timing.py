#!/usr/bin/env python3
"""Whole-process start-up timings of the real launcher under Wine: from starting it to
its panel on the screen, and, on a first start, to the hardware detection message.
Usage: startup_timing.py BUILD_DIR [RUNS]   (prints medians in milliseconds)"""
import statistics
import subprocess
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "e2e"))
from harness import DETECT_CAPTION, WINESERVER, Failure, Wine  # noqa: E402


def x_windows(wine):
    return subprocess.run(["xwininfo", "-root", "-tree"], env=wine.env, capture_output=True,
                          text=True, timeout=30).stdout


def one_start(wine, which, first_start):
    wine.fresh_player()
    install = wine.install_demo(stored_device=None if first_start else b"Quorvex Test Adapter")
    begin = time.monotonic()
    launcher = wine.start(install / "Quorvex4Launcher.exe", env=wine.d3d9_env(which))
    panel = box = None
    deadline = begin + 60
    while time.monotonic() < deadline and (panel is None or (first_start and box is None)):
        tree = x_windows(wine)
        now = time.monotonic()
        if panel is None and '"Quorvex 4": ("quorvex4launcher.exe"' in tree:
            panel = now - begin
        if box is None and f'"{DETECT_CAPTION}"' in tree:
            box = now - begin
        time.sleep(0.01)
    launcher.kill()
    launcher.wait(timeout=10)
    subprocess.run([WINESERVER, "-w"], env=wine.env, timeout=30)
    if panel is None or (first_start and box is None):
        raise Failure(f"{which}: panel {panel}, detection message {box}")
    return panel, box


def main():
    build = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 7
    plans = [("none", False, "no Direct3D"), ("double", False, "d3d9 double, same card"),
             ("double", True, "d3d9 double, first start"),
             ("wine", True, "Wine's d3d9, first start")]
    with Wine(build) as wine:
        one_start(wine, "double", False)  # warms the prefix
        for which, first, label in plans:
            times = [one_start(wine, which, first) for _ in range(runs)]
            panel = statistics.median(t[0] for t in times) * 1000
            line = f"{label}: start to panel {panel:.0f} ms"
            if first:
                box = statistics.median(t[1] for t in times) * 1000
                line += f", start to detection message {box:.0f} ms"
            print(f"{line} (median of {runs})", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
