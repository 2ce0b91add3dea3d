#!/usr/bin/env python3
"""Times the Options dialog under Wine, by hand (README): from the click on the panel's
Options button to the dialog on the screen, and from the click on a closing button to
the dialog gone (the X server reports a destroyed window about 2 s late, on both
sides), against a bare dialog of the same template (tests/doubles/bare_options).
Usage: options_timing.py BUILD_DIR [REPETITIONS] [CLOSE_BUTTON_ID]"""
import statistics
import subprocess
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "e2e"))
from harness import Wine, wait_for  # noqa: E402
import options_cases  # noqa: E402

TITLE = "^Quorvex 4 Options$"


def visible(wine):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", TITLE],
                           env=wine.env, capture_output=True, text=True, timeout=30)
    return found.returncode == 0 and found.stdout.strip() != ""


def until(wine, shown, timeout=20):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if visible(wine) == shown:
            return time.monotonic()
    raise RuntimeError("timed out")


def measure(wine, open_point, exe_name, repetitions, close_id):
    opens, closes = [], []
    close_point = None
    for _ in range(repetitions):
        wine.move_mouse(open_point[0] - 3, open_point[1] - 3)
        wine.move_mouse(*open_point)
        start = time.monotonic()
        wine.xdotool("click", 1)
        opens.append(until(wine, True) - start)
        if close_point is None:
            dialog = wait_for(lambda: wine.dialog(options_cases.OK, exe_name), 20, "the dialog")
            left, top, right, bottom = dialog["controls"][close_id]["rect"]
            close_point = ((left + right) // 2, (top + bottom) // 2)
        time.sleep(0.3)
        wine.move_mouse(*close_point)
        start = time.monotonic()
        wine.xdotool("click", 1)
        closes.append(until(wine, False) - start)
        time.sleep(0.3)
    return opens, closes


def report(name, opens, closes):
    print(f"{name}: open median {statistics.median(opens) * 1000:.0f} ms "
          f"(min {min(opens) * 1000:.0f}, max {max(opens) * 1000:.0f}); "
          f"close median {statistics.median(closes) * 1000:.0f} ms "
          f"(min {min(closes) * 1000:.0f}, max {max(closes) * 1000:.0f})")
    return statistics.median(opens), statistics.median(closes)


def main():
    build = Path(sys.argv[1])
    repetitions = int(sys.argv[2]) if len(sys.argv) > 2 else 9
    close_id = int(sys.argv[3]) if len(sys.argv) > 3 else options_cases.CANCEL
    with Wine(build) as wine:
        install, launcher, panel = options_cases.start_with_prefs(
            wine, b"[Display]\r\niSize W=1280\r\niSize H=720\r\nbFull Screen=0\r\n")
        real = report("launcher", *measure(wine, options_cases.options_button(panel),
                                           "Quorvex4Launcher.exe", repetitions, close_id))
        wine.post_quit()
        wine.expect_exit_zero(launcher)
        bare_exe = wine.drive_c / "bare_options.exe"
        bare_exe.write_bytes((build / "tests" / "doubles" / "bare_options.exe").read_bytes())
        bare = wine.start(bare_exe, "C:\\Games\\Quorvex4\\Quorvex4Launcher.exe")
        time.sleep(3)
        floor = report("bare dialog", *measure(wine, (150, 100), "bare_options.exe",
                                               repetitions, close_id))
        bare.kill()
        print(f"ratio open {real[0] / floor[0]:.2f}, close {real[1] / floor[1]:.2f}")


if __name__ == "__main__":
    main()
