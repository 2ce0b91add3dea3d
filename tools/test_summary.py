#!/usr/bin/env python3
"""The test command's last lines: each suite's count from the JUnit file CTest wrote for
it (FOLDER/SUITE.xml), then one line for all of them, "N passed, N failed". A suite
without its file (CTest did not finish) counts as failed. Exit code 1 when anything
failed.

Usage: test_summary.py FOLDER SUITE..."""
import sys
import xml.etree.ElementTree as ElementTree
from pathlib import Path


def counts(path):
    """(passed, failed, skipped, names of the failed) of one CTest JUnit file."""
    passed = failed = skipped = 0
    names = []
    for case in ElementTree.parse(path).getroot().iter("testcase"):
        if case.find("failure") is not None or case.get("status") == "fail":
            failed += 1
            names.append(case.get("name", "?"))
        elif case.find("skipped") is not None or case.get("status") in ("notrun", "disabled"):
            skipped += 1
        else:
            passed += 1
    return passed, failed, skipped, names


def line(passed, failed, skipped):
    return f"{passed} passed, {failed} failed" + (f", {skipped} skipped" if skipped else "")


def main(folder, suites):
    total = [0, 0, 0]
    missing = []
    for suite in suites:
        path = Path(folder) / f"{suite}.xml"
        try:
            passed, failed, skipped, names = counts(path)
        except (OSError, ElementTree.ParseError):
            print(f"{suite}: no results (its tests did not finish)")
            missing.append(suite)
            continue
        print(f"{suite}: {line(passed, failed, skipped)}"
              + (f" ({', '.join(names)})" if names else ""))
        total = [a + b for a, b in zip(total, (passed, failed, skipped))]
    print(f"all {len(suites)} suites: {line(*total)}"
          + (f"; no results from {', '.join(missing)}" if missing else ""))
    return 1 if total[1] or missing else 0


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2:]))
