#!/usr/bin/env python3
"""A soak run of the launcher under Wine, by real clicks: Options opened and cancelled
again and again, then, in one open Options dialog, the advanced sheet opened and closed
by its OK again and again, all in one launcher. After each open the launcher is sampled:
its private bytes and working set as Windows reports them, its data segment and resident
anonymous memory as Linux has them (Wine's heaps live there), its GDI and USER objects
where the platform counts them, and its windows. For each measure and each phase: the
value before the phase, the median and the last, and the growth per open (the least
squares slope over the phase's samples after its first open, which loads what stays).
Usage: soak.py BUILD_DIR [--options N] [--sheets N] [--direct3d double|wine]
               [--samples FILE]   (FILE: every sample, as tab-separated columns)"""
import argparse
import statistics
import subprocess
import sys
from pathlib import Path

sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "e2e"))
from harness import WINE, Failure, Wine, wait_for  # noqa: E402
from measure_startup import answer_first_start  # noqa: E402
from options_cases import CANCEL, close_with, open_options  # noqa: E402
from run_e2e import ADVANCED, SHEET_OK, placed_sheet, sheet_places  # noqa: E402

EXE = "Quorvex4Launcher.exe"
# Linux's view of the process, from /proc/PID/status, in kB.
LINUX = ("VmData", "RssAnon")


def linux_pid(wine):
    """The Linux process that is the launcher in this prefix."""
    for proc in Path("/proc").iterdir():
        try:
            environ = (proc / "environ").read_bytes().split(b"\0")
            command = (proc / "cmdline").read_bytes().split(b"\0")[0]
        except OSError:
            continue
        if (f"WINEPREFIX={wine.prefix}".encode() in environ and
                command.lower().endswith(EXE.lower().encode())):
            return int(proc.name)
    raise Failure("no launcher process in the prefix")


def sample(wine, pid):
    exe = wine.build / "tests" / "bench" / "soak_sample.exe"
    result = subprocess.run([WINE, str(exe), EXE], env=wine.env, capture_output=True,
                            timeout=60)
    if result.returncode != 0:
        raise Failure(f"soak_sample ended with {result.returncode}")
    values = {}
    for line in result.stdout.decode().splitlines():
        name, value = line.split()
        values[name] = None if value == "none" else int(value)
    status = Path(f"/proc/{pid}/status").read_text()
    for line in status.splitlines():
        name, _, rest = line.partition(":")
        if name in LINUX:
            values[name] = int(rest.split()[0]) * 1024
    return values


def slope(values):
    """Least squares growth per step."""
    n = len(values)
    mean_x, mean_y = (n - 1) / 2, statistics.fmean(values)
    spread = sum((x - mean_x) ** 2 for x in range(n))
    return sum((x - mean_x) * (y - mean_y) for x, y in enumerate(values)) / spread


def report(phase, before, samples):
    print(f"{phase}: {len(samples)} opens")
    for name in before:
        if before[name] is None:
            print(f"  {name:8} not reported by this platform")
            continue
        values = [s[name] for s in samples]
        line = (f"  {name:8} before {before[name]:>11}  median {statistics.median(values):>11.0f}"
                f"  last {values[-1]:>11}")
        if len(values) > 2:
            line += f"  per open {slope(values[1:]):>9.0f}"
        print(line, flush=True)


def start(wine, direct3d):
    wine.fresh_player()
    install = wine.install_demo(stored_device=None if direct3d == "wine" else
                                b"Quorvex Test Adapter")
    env = wine.d3d9_env(direct3d)
    if direct3d == "wine":
        # A first start records Wine's adapter, so that the soaked one shows no message.
        answer_first_start(wine, wine.start(install / EXE, env=env))
    launcher = wine.start(install / EXE, env=env)
    return launcher, wine.wait_panel()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--options", type=int, default=100)
    parser.add_argument("--sheets", type=int, default=50)
    parser.add_argument("--direct3d", choices=("double", "wine"), default="double")
    parser.add_argument("--samples", type=Path)
    args = parser.parse_args()
    rows = []
    with Wine(args.build) as wine:
        launcher, panel = start(wine, args.direct3d)
        pid = linux_pid(wine)
        print(f"Direct3D: {args.direct3d}", flush=True)

        before = sample(wine, pid)
        samples = []
        for _ in range(args.options):
            close_with(wine, open_options(wine, panel), CANCEL)
            samples.append(sample(wine, pid))
        rows += [("options", s) for s in samples]
        report("Options opened and cancelled", before, samples)

        dialog = open_options(wine, panel)
        owner = dialog["rect"]
        before = sample(wine, pid)
        samples = []
        for _ in range(args.sheets):
            wine.click_control(dialog, ADVANCED)
            places = placed_sheet(wine, EXE, (owner[2], owner[1]))
            wine.click(*places.centre("control", SHEET_OK))
            wait_for(lambda: sheet_places(wine, EXE) is None, 20, "the sheet to close")
            samples.append(sample(wine, pid))
        rows += [("sheet", s) for s in samples]
        report("Advanced sheet opened and closed by its OK", before, samples)
        close_with(wine, dialog, CANCEL)

        wait_for(wine.post_quit, 20, "the launcher to take the quit request")
        wine.expect_exit_zero(launcher)
    if args.samples:
        names = list(rows[0][1])
        lines = ["\t".join(["phase"] + names)]
        lines += ["\t".join([phase] + [str(s[n]) for n in names]) for phase, s in rows]
        args.samples.write_text("\n".join(lines) + "\n")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except Failure as failure:
        print(f"failed: {failure}", file=sys.stderr)
        sys.exit(1)
