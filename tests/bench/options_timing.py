#!/usr/bin/env python3
"""Times the Options dialog under Wine, by hand (README), against a bare dialog of the
same template (tests/doubles/bare_options): from the click on the panel's Options button
to the dialog on the screen, and from the click on OK to the preferences INI written.
Each figure is the median of repeated clicks in one running program.
Usage: options_timing.py BUILD_DIR [REPETITIONS]"""
import statistics
import subprocess
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "e2e"))
from harness import Wine, wait_for  # noqa: E402
import options_cases  # noqa: E402

TITLE = "^Quorvex 4 Options$"
PREFS = b"[Display]\r\niSize W=1920\r\niSize H=1080\r\nbFull Screen=0\r\n"


def shown(wine):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", TITLE],
                           env=wine.env, capture_output=True, text=True, timeout=30)
    return found.returncode == 0 and found.stdout.strip() != ""


def click_now(wine):
    """Starts the click without waiting for xdotool, which itself takes about 0.1 s to
    return: the polling starts with the click."""
    return subprocess.Popen(["xdotool", "click", "1"], env=wine.env)


def poll(condition, timeout=20):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if condition():
            return time.monotonic()
    raise RuntimeError("timed out")


def measure(wine, open_point, exe_name, ini, start_bytes, repetitions):
    """Open and OK-to-written times; the file is put back before each visit, so that
    each OK changes it the same way."""
    opens, writes = [], []
    ok_point = None
    final = None
    for repetition in range(repetitions + 1):  # the first visit learns the final bytes
        ini.write_bytes(start_bytes)
        wine.move_mouse(open_point[0] - 3, open_point[1] - 3)
        wine.move_mouse(*open_point)
        start = time.monotonic()
        clicking = click_now(wine)
        opened = poll(lambda: shown(wine)) - start
        clicking.wait(timeout=10)
        if ok_point is None:
            dialog = wait_for(lambda: wine.dialog(options_cases.OK, exe_name), 20, "the dialog")
            left, top, right, bottom = dialog["controls"][options_cases.OK]["rect"]
            ok_point = ((left + right) // 2, (top + bottom) // 2)
        time.sleep(0.3)
        wine.move_mouse(*ok_point)
        start = time.monotonic()
        clicking = click_now(wine)
        if final is None:
            poll(lambda: ini.read_bytes() != start_bytes)
            time.sleep(1)
            final = ini.read_bytes()
        else:
            writes.append(poll(lambda: ini.read_bytes() == final) - start)
            opens.append(opened)
        clicking.wait(timeout=10)
        poll(lambda: not shown(wine))
    return opens, writes


def report(name, opens, writes):
    ms = lambda values: f"{statistics.median(values) * 1000:.0f} ms (min {min(values) * 1000:.0f}, max {max(values) * 1000:.0f})"
    print(f"{name}: click to dialog shown {ms(opens)}; OK to file written {ms(writes)}")
    return statistics.median(opens), statistics.median(writes)


def main():
    build = Path(sys.argv[1])
    repetitions = int(sys.argv[2]) if len(sys.argv) > 2 else 9
    with Wine(build) as wine:
        _, launcher, panel = options_cases.start_with_prefs(wine, PREFS)
        prefs = wine.my_games() / "Quorvex4Prefs.ini"
        real = report("launcher", *measure(wine, options_cases.options_button(panel),
                                           "Quorvex4Launcher.exe", prefs, prefs.read_bytes(),
                                           repetitions))
        wine.post_quit()
        wine.expect_exit_zero(launcher)
        bare_exe = wine.drive_c / "bare_options.exe"
        bare_exe.write_bytes((build / "tests" / "doubles" / "bare_options.exe").read_bytes())
        bare_ini = wine.drive_c / "bare.ini"
        bare = wine.start(bare_exe, "C:\\Games\\Quorvex4\\Quorvex4Launcher.exe",
                          env={"Q4_BARE_INI": "C:\\bare.ini"})
        time.sleep(3)
        floor = report("bare dialog", *measure(wine, (150, 100), "bare_options.exe", bare_ini,
                                               PREFS, repetitions))
        bare.kill()
        print(f"launcher / bare: open {real[0] / floor[0]:.2f}, OK to written {real[1] / floor[1]:.2f}")


if __name__ == "__main__":
    main()
