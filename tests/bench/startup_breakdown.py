#!/usr/bin/env python3
"""Where the everyday start's time goes under Wine: the same starts as
measure_startup.py, traced by Wine itself (timestamps, DLL loads, and calls of a few
marker functions), so the launcher's own output stays as it is. Prints the median of
each step for the launcher and for the one-window program; the tracing slows both a
little, so the steps are for comparing, measure_startup.py gives the figures.

Usage: startup_breakdown.py BUILD_DIR [--runs N] [--direct3d double|wine]"""
import argparse
import re
import statistics
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "e2e"))
from harness import Wine  # noqa: E402
from measure_startup import Screen, everyday_install, start_and_settle  # noqa: E402

MARKERS = ("RegOpenKeyExW", "CreateMutexW", "CreateDialogParamW", "CreateWindowExW",
           "LoadImageW", "ShowWindow", "LoadLibraryW", "GetMessageW")
DEBUG_KEY = r"HKCU\Software\Wine\Debug"
LINE = re.compile(r"^(\d+\.\d+):([0-9a-f]+):[0-9a-f]+:(.*)$")


def events(trace, exe_name):
    """(seconds, what) of the program's own process, in order."""
    found, pid = [], None
    for line in trace.splitlines():
        match = LINE.match(line)
        if not match:
            continue
        stamp, process, rest = float(match.group(1)), match.group(2), match.group(3)
        if pid is None and "loaddll" in rest and exe_name in rest.lower():
            pid = process
            found.append((stamp, "program loaded"))
        if process != pid:
            continue
        if "loaddll" in rest and "Loaded" in rest:
            dll = re.search(r'\\([^\\"]+)"', rest)
            found.append((stamp, f"load {dll.group(1).lower() if dll else '?'}"))
        for marker in MARKERS:
            # Only the program's own calls: their return address lies in its image.
            if re.search(rf"(Call|Ret)\s+\w+\.{marker}\(.*ret=14[0-9a-f]{{7}}$", rest):
                found.append((stamp, f"{rest.split()[0].lower()} {marker}"))
    return found


def steps(found, screen_at, plan):
    """Durations between the first occurrence of each pair of named events."""
    first = {}
    for stamp, what in found:
        first.setdefault(what, stamp)
    first["on the screen"] = screen_at
    out = {}
    for name, start, end in plan:
        if start in first and end in first:
            out[name] = (first[end] - first[start]) * 1000
    return out


LAUNCHER_PLAN = [
    ("loader, DLLs and their start", "program loaded", "call RegOpenKeyExW"),
    ("start-up steps (registry, folders, INI files, lists)", "call RegOpenKeyExW",
     "call CreateMutexW"),
    ("panel from its template (display driver, theme, controls)", "call CreateDialogParamW",
     "ret CreateDialogParamW"),
    ("  of it: the display driver's start", "load winex11.drv", "load uxtheme.dll"),
    ("panel set-up until shown (images, Steam, language)", "ret CreateDialogParamW",
     "call ShowWindow"),
    ("show until on the screen (activation, first paint)", "call ShowWindow", "on the screen"),
    ("whole start (traced)", "program loaded", "on the screen"),
]
# The yardstick's display driver starts before its first window (the launcher's inside
# its panel's creation), so its first step holds that start too.
REFERENCE_PLAN = [
    ("loader, DLLs and their start (and the display driver's)", "program loaded",
     "call CreateWindowExW"),
    ("  of it: the display driver's start", "load winex11.drv", "load uxtheme.dll"),
    ("window", "call CreateWindowExW", "ret CreateWindowExW"),
    ("window until shown", "ret CreateWindowExW", "call ShowWindow"),
    ("show until on the screen (activation, first paint)", "call ShowWindow", "on the screen"),
    ("whole start (traced)", "program loaded", "on the screen"),
]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--direct3d", choices=("double", "wine"), default="double")
    args = parser.parse_args()
    wine = Wine(args.build)
    wine.env.pop("DISPLAY", None)
    results = {"launcher": [], "reference": []}
    with wine:
        launcher, reference, env = everyday_install(wine, args.direct3d)
        wine.reg("add", DEBUG_KEY, "/v", "RelayInclude", "/t", "REG_SZ", "/d",
                 ";".join(MARKERS), "/f")
        screen = Screen(wine.env["DISPLAY"])
        traced = {"WINEDEBUG": "+timestamp,+pid,+loaddll,+relay"}
        trace_file = wine.build / "tmp-startup-trace.txt"
        try:
            wine.move_mouse(0, 0)
            blank = screen.rows()
            for run in range(args.runs + 1):  # the first pair warms the traced path
                for name, exe, extra, plan in (
                        ("launcher", launcher, env, LAUNCHER_PLAN),
                        ("reference", reference, {}, REFERENCE_PLAN)):
                    with open(trace_file, "wb") as sink:
                        _, shown = start_and_settle(wine, screen, blank, exe,
                                                    dict(extra, **traced), stderr=sink)
                    found = events(trace_file.read_text(errors="replace"), exe.name.lower())
                    if run and found:
                        results[name].append(steps(found, shown, plan))
        finally:
            screen.close()
            trace_file.unlink(missing_ok=True)
            wine.reg("delete", DEBUG_KEY, "/v", "RelayInclude", "/f", check=False)
    for name, plan in (("launcher", LAUNCHER_PLAN), ("reference", REFERENCE_PLAN)):
        print(f"{name} (Direct3D {args.direct3d}; medians of {len(results[name])} traced "
              "starts, ms):")
        for step, _, _ in plan:
            values = [r[step] for r in results[name] if step in r]
            if values:
                print(f"  {step}: {statistics.median(values):.1f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
