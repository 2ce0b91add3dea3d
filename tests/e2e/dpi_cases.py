"""End-to-end cases of the launcher at other display scalings. Wine draws a program at
the prefix's LogPixels, which it reads when the program starts, and under Wine every
program is per-monitor aware with GetDpiForWindow giving that value, as the launcher's
manifest makes it on Windows; so each scale is a start of its own. Driven by real
clicks and moves; the prefix goes back to 96 DPI after each case."""
import subprocess
import time

from harness import BITMAPS, BUTTONS, IDS, PANEL_SIZE, SCREEN, Failure, scaled, wait_for
from options_cases import CANCEL, OK, start_with_prefs
from sheet_places import SHEET_OK, sheet_places

CASES = {}

PANEL_IDS = {name: IDS[f"IDC_PANEL_{name.upper()}"] for name in BUTTONS}
STATUS_LINE = IDS["IDC_PANEL_STATUS"]
# Where the launcher puts the status line at 96 DPI (app/main_panel.cpp).
STATUS_LINE_PLACE = (74, 335, 668, 26)
ADVANCED = IDS["IDC_OPTIONS_ADVANCED"]
# English normal and hover bitmaps of the buttons.
ENGLISH = {"play": (105, 114), "options": (259, 119), "support": (261, 265), "exit": (107, 116)}
PREFS = b"[Display]\r\niSize W=1280\r\niSize H=720\r\nbFull Screen=0\r\n"


def case(screen=None):
    def register(function):
        function.screen = screen
        CASES[function.__name__] = function
        return function
    return register


def rect_of(x, y, width, height):
    return (x, y, x + width, y + height)


def inside(rect, screen):
    left, top, right, bottom = rect
    return left >= 0 and top >= 0 and right <= screen[0] and bottom <= screen[1]


def picture(bitmap_id, dpi, size):
    """The pixels a button of that bitmap should show at the DPI: the bitmap itself at
    96, else the 2x picture made the button's size (ImageMagick's filter, not Windows'
    halftoning: compared with a margin)."""
    source = BITMAPS / (f"bmp{bitmap_id}.bmp" if dpi <= 96 else f"2x/png{bitmap_id}.png")
    return subprocess.run(["convert", str(source), "-filter", "Triangle", "-resize",
                           f"{size[0]}x{size[1]}!", "-depth", "8", "rgb:-"],
                          capture_output=True, check=True, timeout=30).stdout


def difference(a, b):
    if len(a) != len(b):
        return 255.0
    return sum(abs(x - y) for x, y in zip(a, b)) / len(a)


def check_button_images(wine, shot, buttons, dpi, lit):
    """Every button's place on the screen holds its picture, the hover one for lit:
    nearer to it than to the other picture, and near it."""
    for name, rect in buttons.items():
        left, top, right, bottom = rect
        seen = wine.screen_rgb(shot, left, top, right - left, bottom - top)
        normal, hover = (picture(i, dpi, (right - left, bottom - top)) for i in ENGLISH[name])
        want, other = (hover, normal) if name == lit else (normal, hover)
        near, far = difference(seen, want), difference(seen, other)
        if not (near < far and near < 12):
            raise Failure(f"at {dpi} DPI the {name} button shows no {'hover' if name == lit else 'normal'}"
                          f" picture (off by {near:.1f}, the other one by {far:.1f}); {shot}")


def wait_lit(wine, buttons, dpi, lit, name):
    def shown():
        shot = wine.screenshot(name)
        try:
            check_button_images(wine, shot, buttons, dpi, lit)
        except Failure:
            return None
        return shot
    try:
        return wait_for(shown, 20, f"the {lit or 'unlit'} buttons at {dpi} DPI")
    except Failure:
        check_button_images(wine, wine.screenshot(name), buttons, dpi, lit)
        raise


def panel_at(wine, dpi, screen):
    """One start at the DPI: the panel's size and centre, the places of its buttons and
    status line, the hover picture, a click in the far corner of the grown Options
    button, the Options dialog centred and the sheet on the screen."""
    wine.set_dpi(dpi)
    size = (scaled(PANEL_SIZE[0], dpi), scaled(PANEL_SIZE[1], dpi))
    wine.move_mouse(0, 0)
    _, launcher, (x, y) = start_with_prefs(wine, PREFS, panel_size=size)
    want = ((screen[0] - size[0]) // 2, (screen[1] - size[1]) // 2)
    if (x, y) != want:
        raise Failure(f"at {dpi} DPI the {size[0]}x{size[1]} panel stands at {(x, y)}, not {want}")

    found = wine.wait_dialog(PANEL_IDS["play"], what="the panel's controls")["controls"]
    buttons = {}
    for name, (bx, by, width, height) in BUTTONS.items():
        buttons[name] = rect_of(x + scaled(bx, dpi), y + scaled(by, dpi), scaled(width, dpi),
                                scaled(height, dpi))
        if found[PANEL_IDS[name]]["rect"] != buttons[name]:
            raise Failure(f"at {dpi} DPI {name} is at {found[PANEL_IDS[name]]['rect']}, "
                          f"not {buttons[name]}")
    sx, sy, sw, sh = STATUS_LINE_PLACE
    status = rect_of(x + scaled(sx, dpi), y + scaled(sy, dpi), scaled(sw, dpi), scaled(sh, dpi))
    if found[STATUS_LINE]["rect"] != status:
        raise Failure(f"at {dpi} DPI the status line is at {found[STATUS_LINE]['rect']}, "
                      f"not {status}")

    wine.move_mouse(x + 5, y + 5)
    wait_lit(wine, buttons, dpi, None, f"dpi_{dpi}_panel")
    left, top, right, bottom = buttons["support"]
    wine.move_mouse(right - 2, bottom - 2)
    wait_lit(wine, buttons, dpi, "support", f"dpi_{dpi}_hover")

    # The far corner of the grown button, outside where it stood at 96 DPI.
    left, top, right, bottom = buttons["options"]
    wine.click(right - 2, bottom - 2)
    dialog = wine.wait_dialog(OK, what=f"the Options dialog from the corner of Options at {dpi} DPI")
    check_dialog_and_sheet(wine, dialog, dpi, screen)
    wine.click_control(wine.wait_dialog(OK), CANCEL)
    wait_for(lambda: wine.dialog(OK) is None, 20, "the Options dialog to close")
    wait_for(wine.post_quit, 20, "the launcher to take the quit request")
    wine.expect_exit_zero(launcher)


def check_dialog_and_sheet(wine, dialog, dpi, screen):
    rect = dialog["rect"]
    if not inside(rect, screen):
        raise Failure(f"at {dpi} DPI the Options dialog {rect} leaves the {screen} screen")
    centre = ((rect[0] + rect[2]) // 2, (rect[1] + rect[3]) // 2)
    if abs(centre[0] - screen[0] // 2) > 1 or abs(centre[1] - screen[1] // 2) > 1:
        raise Failure(f"at {dpi} DPI the Options dialog {rect} is not centred on the screen")
    wine.click_control(dialog, ADVANCED)

    def placed():
        places = sheet_places(wine, "Quorvex4Launcher.exe")
        if not places:
            return None
        sheet = places.rects[("sheet", 0)]
        corner = (rect[2], rect[1])
        width, height = sheet[2] - sheet[0], sheet[3] - sheet[1]
        fits = rect[2] + width <= screen[0] and rect[1] + height <= screen[1]
        at = sheet[:2] == corner if fits else inside(sheet, screen)
        return places if at else None
    try:
        places = wait_for(placed, 30, f"the advanced sheet placed at {dpi} DPI")
    except Failure:
        found = sheet_places(wine, "Quorvex4Launcher.exe")
        raise Failure(f"at {dpi} DPI the sheet stands at "
                      f"{found.rects[('sheet', 0)] if found else 'nowhere'} beside the dialog "
                      f"{rect} on the {screen} screen") from None
    ok = places.rects[("control", SHEET_OK)]
    if not inside(ok, screen):
        raise Failure(f"at {dpi} DPI the sheet's OK {ok} leaves the screen")
    wine.screenshot(f"dpi_{dpi}_sheet")
    wine.click(*places.centre("control", SHEET_OK))
    wait_for(lambda: sheet_places(wine, "Quorvex4Launcher.exe") is None, 20, "the sheet to close")


@case()
def panel_dialog_and_sheet_follow_the_dpi(wine):
    try:
        for dpi in (96, 144, 168, 192):
            panel_at(wine, dpi, SCREEN)
            time.sleep(0.5)
    finally:
        wine.set_dpi(96)


@case(screen=(3840, 2160))
def panel_at_192_dpi_on_a_4k_screen(wine):
    try:
        panel_at(wine, 192, (3840, 2160))
    finally:
        wine.set_dpi(96)
