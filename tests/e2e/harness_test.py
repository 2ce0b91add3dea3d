#!/usr/bin/env python3
"""The end-to-end harness's own rules. Its clean-up: whatever tools/wine-env.sh's
wine_end says, every process the harness started ends, a case's own failure is the one
reported, and a wine_end that fails after a passing case fails it (no Wine program runs:
a scratch prefix, and stand-ins for Xvfb and the window manager). And where it clicks:
where the X server shows a window, not where Wine says it is."""
import subprocess
import sys
import tempfile
from pathlib import Path

sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parent))
from harness import Failure, Wine  # noqa: E402


class EndFails(Wine):
    """wine_end as it ends when a process of the prefix will not go."""
    def wine_script(self, function, *args, **kwargs):
        return super().wine_script("wine_end() { return 1; }; "
                                   + function, *args, **kwargs)


def placed(rect, shown, title="Quorvex 4 Options"):
    """Where on_screen puts a window of that Windows rect and one child at its corner."""
    window = {"rect": rect, "title": title}
    child = {"rect": (rect[0], rect[1], rect[0] + 10, rect[1] + 10)}
    Wine.on_screen(window, [child], shown)
    return window["rect"], child["rect"][:2], window["windows_rect"]


def screen_places():
    """Rects for clicks come from the X server's place of the window: Wine can keep a
    shown window's place at (0, 0) while the screen shows it elsewhere."""
    options, box = ("Quorvex 4 Options", 462, 341, 729, 369), ("Error", 200, 120, 860, 480)
    cases = (
        # (Windows' rect, the shown X windows, the rect expected, the child's corner)
        ((0, 0, 462, 341), [options, box], (729, 369, 1191, 710), (729, 369)),
        ((729, 369, 1191, 710), [options], (729, 369, 1191, 710), (729, 369)),
        # Two of its size: the title tells them apart.
        ((0, 0, 462, 341), [("Other", 462, 341, 10, 10), options], (729, 369, 1191, 710),
         (729, 369)),
        # None of its size, or no telling: Windows' place stays.
        ((0, 0, 462, 341), [box], (0, 0, 462, 341), (0, 0)),
        ((0, 0, 462, 341), [options, options], (0, 0, 462, 341), (0, 0)),
    )
    failures = []
    for rect, shown, expected, corner in cases:
        got, child, own = placed(rect, shown)
        if (got, child, own) != (expected, corner, rect):
            failures.append(f"{rect} among {shown}: {got}, child at {child}, Windows' {own}")
    return failures


def main():
    failures = screen_places()
    with tempfile.TemporaryDirectory() as folder:
        build = Path(folder) / "build"  # the prefix beside it stays empty
        build.mkdir()
        for case_failed in (True, False):
            wine = EndFails(build)
            standins = [subprocess.Popen(["sleep", "600"]) for _ in range(3)]
            wine.processes, wine.window_manager, wine.xvfb = [standins[0]], *standins[1:]
            # As a with statement ends: after a case that raised, or after one that passed.
            given = (Failure, Failure("the case's own"), None) if case_failed else (None,) * 3
            try:
                wine.__exit__(*given)
                raised = None
            except BaseException as error:  # noqa: B902 - whatever the harness raises
                raised = error
            if case_failed and raised is not None:
                failures.append(f"the clean-up raised {raised!r} over the case's own failure")
            if not case_failed and not isinstance(raised, Failure):
                failures.append(f"after a passing case a failing wine_end gave {raised!r}")
            for process in standins:
                try:
                    process.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    failures.append(f"a process the harness started still runs "
                                    f"({'failed' if case_failed else 'passed'} case)")
                    process.kill()
                    process.wait()
    for failure in failures:
        print("FAILED:", failure)
    if not failures:
        print("harness: every check held")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
