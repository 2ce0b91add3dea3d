"""Where a running program's advanced sheet has its parts, from the Windows side."""
import subprocess

from harness import WINE

SHEET_OK = 1  # the property sheet's own OK


class SheetPlaces:
    """Where a running program's advanced sheet has its parts (tests/doubles/
    sheet_controls.exe): rectangles by kind and id, list item heights and entry counts,
    the close box, the page shown."""

    def __init__(self, text):
        self.rects, self.items, self.entries, self.close, self.page = {}, {}, {}, None, None
        for line in text.splitlines():
            kind, *numbers = line.split()
            values = [int(v) for v in numbers]
            if kind == "item":
                self.items[values[0]] = values[1]
                self.entries[values[0]] = values[2]
            elif kind == "close":
                self.close = tuple(values)
            elif kind == "page":
                self.page = values[0]
            else:
                self.rects[(kind, values[0])] = tuple(values[1:])

    def centre(self, kind, key):
        left, top, right, bottom = self.rects[(kind, key)]
        return (left + right) // 2, (top + bottom) // 2


def sheet_places(wine, exe_name):
    """The places of the program's advanced sheet; None while it shows none."""
    exe = wine.build / "tests" / "doubles" / "sheet_controls.exe"
    try:
        result = subprocess.run([WINE, str(exe), exe_name], env=wine.env,
                                capture_output=True, timeout=10)
    except subprocess.TimeoutExpired:
        # Under Wine a helper started while the program starts may not end; ask again.
        return None
    if result.returncode != 0:
        return None
    return SheetPlaces(result.stdout.decode("utf-8", "replace"))
