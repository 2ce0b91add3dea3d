"""End-to-end cases of the Options dialog: opened from the panel by a click, driven by
clicks and key presses, checked through the preferences INI and the dialog's controls."""
import re
import subprocess
import sys
import time

from harness import (BUTTONS, DEFAULT_ADAPTER, IDS, PANEL_SIZE, ROOT, Failure, button_centre,
                     wait_for, with_stored_device)

sys.path.insert(0, str(ROOT / "tools"))
import languages  # noqa: E402

CASES = {}

OK, CANCEL, WINDOWED, BORDERLESS, RESOLUTION, MEDIUM, DEFAULT, ASPECT = (
    IDS["IDC_OPTIONS_" + name] for name in
    ("OK", "CANCEL", "WINDOWED", "BORDERLESS", "RESOLUTION", "MEDIUM", "DEFAULT", "ASPECT"))
# The languages' table; Steam's language names and the string block each chooses (no
# Steam language chooses block 5).
LANGUAGE_ROWS = languages.read()
LANGUAGES = {row.steam: row.block for row in LANGUAGE_ROWS if row.steam}


def case(function):
    CASES[function.__name__] = function
    return function


def strings_of_block(block):
    """Number -> text of one block of the launcher's string table."""
    path = ROOT / "resources" / "strings" / LANGUAGE_ROWS[block].file
    texts = {}
    for number, text in re.findall(r'^\s*(\d+),\s*"((?:[^"]|"")*)"', path.read_text("utf-8"), re.M):
        texts[int(number) - 10000 - 1000 * block] = text.replace('""', '"').replace("\\n", "\n")
    return texts


def options_button(panel, dpi=96):
    return button_centre(panel, "options", dpi)


def start_with_prefs(wine, prefs, env=None, stderr=subprocess.DEVNULL, panel_size=PANEL_SIZE):
    """The demo install, the player's preferences INI holding these bytes (and the
    adapter), the panel (of that size)."""
    wine.fresh_player()
    install = wine.install_demo()
    wine.put_steam(install)
    wine.my_games().mkdir(parents=True, exist_ok=True)
    # The adapter of the d3d9 double is the one recorded: no detection at the start.
    (wine.my_games() / "Quorvex4Prefs.ini").write_bytes(with_stored_device(prefs, DEFAULT_ADAPTER))
    launcher = wine.start(install / "Quorvex4Launcher.exe", env=env, stderr=stderr)
    return install, launcher, wine.wait_panel(size=panel_size)


def open_options(wine, panel, dpi=96):
    # A real move onto the button first: the panel may have appeared under a pointer
    # that has not moved since. A click the panel did not take yet is repeated; once the
    # dialog is open, the panel ignores further clicks.
    for attempt in range(3):
        wine.move_mouse(panel[0] + 5, panel[1] + 5)
        wine.click(*options_button(panel, dpi))
        try:
            return wine.wait_dialog(OK, timeout=15, what="the Options dialog")
        except Failure:
            if attempt == 2:
                raise


def chosen(dialog, list_id):
    """The selected entry's text of a list (the list's own text reads empty under Wine)."""
    if not dialog:
        return None
    index = dialog["controls"][list_id]["selected"]
    entries = dialog["entries"].get(list_id, [])
    return entries[index] if 0 <= index < len(entries) else None


def close_with(wine, dialog, button):
    # As for the opening, a click the dialog did not take is repeated; once it has
    # closed, the point lies on the panel's background, where a click only drags.
    for attempt in range(3):
        wine.move_mouse(dialog["rect"][0] + 5, dialog["rect"][1] + 5)
        wine.click_control(dialog, button)
        try:
            return wait_for(lambda: wine.dialog(OK) is None, 15, "the Options dialog to close")
        except Failure:
            if attempt == 2:
                raise


def quit_launcher(wine, launcher):
    wait_for(wine.post_quit, 20, "the launcher to take the quit request")
    wine.expect_exit_zero(launcher)


def crop(wine, shot, rect, name):
    target = shot.with_name(f"{name}.png")
    left, top, right, bottom = rect
    subprocess.run(["convert", str(shot), "-crop", f"{right - left}x{bottom - top}+{left}+{top}",
                    "+repage", str(target)], check=True, timeout=30)
    return target


def language_case(language, block):
    def run(wine):
        check_language(wine, language, block)
    run.__name__ = f"options_dialog_in_{language}"
    return run


def check_language(wine, language, block):
    _, launcher, panel = start_with_prefs(
        wine, b"[Display]\r\niSize W=1280\r\niSize H=720\r\nbFull Screen=0\r\n",
        env={"Q4_STEAM_LANGUAGE": language})
    dialog = open_options(wine, panel)
    texts = strings_of_block(block)
    if dialog["title"] != "Quorvex 4 " + texts[22]:
        raise Failure(f"the title is {dialog['title']!r}")
    for control, number in ((OK, IDS["TEXT_OK"]), (CANCEL, IDS["TEXT_CANCEL"]),
                            (WINDOWED, IDS["TEXT_WINDOWED"]), (BORDERLESS, IDS["TEXT_BORDERLESS"]),
                            (IDS["IDC_OPTIONS_ADVANCED"], IDS["TEXT_ADVANCED"]),
                            (DEFAULT, IDS["TEXT_DEFAULT"]),
                            (IDS["IDC_OPTIONS_ADAPTER_GROUP"], IDS["TEXT_ADAPTER_GROUP"]),
                            (IDS["IDC_OPTIONS_ASPECT_LABEL"], IDS["TEXT_ASPECT"])):
        if dialog["controls"][control]["text"] != texts[number]:
            raise Failure(f"control {control} says {dialog['controls'][control]['text']!r}")
    time.sleep(0.5)
    crop(wine, wine.screenshot(f"options_{language}_screen"), dialog["rect"],
         f"options_{language}")
    close_with(wine, dialog, CANCEL)
    quit_launcher(wine, launcher)


for _language, _block in LANGUAGES.items():
    CASES[f"options_dialog_in_{_language}"] = language_case(_language, _block)


def pick_by_keys(wine, dialog, list_id, text):
    """Drops the list down with a click and walks to the entry with the keys."""
    entries = dialog["entries"].get(list_id, [])
    if text not in entries:
        raise Failure(f"list {list_id} holds {entries}, not {text!r}")
    wine.click_control(dialog, list_id)
    time.sleep(0.5)
    wine.key("Home", *["Down"] * entries.index(text), "Return")
    return wait_for(lambda: (lambda d: d if chosen(d, list_id) == text else None)(
        wine.dialog(OK)), 20, f"{text!r} chosen")


def common_controls_loaded(log):
    return [line for line in log.read_text(errors="replace").splitlines()
            if "Loaded" in line and "comctl32.dll" in line.lower()]


@case
def only_the_options_dialog_loads_the_common_controls(wine):
    # The panel's pictures need no common controls library (it would cost every start);
    # the dialog's controls are the version 6 ones, with visual styles where there are any.
    log = wine.build / "tmp-loaddll.txt"
    with open(log, "wb") as sink:
        _, launcher, panel = start_with_prefs(wine, b"[Display]\r\n",
                                              env={"WINEDEBUG": "+loaddll"}, stderr=sink)
        time.sleep(1)
        if common_controls_loaded(log):
            raise Failure(f"the panel loaded {common_controls_loaded(log)}")
        dialog = open_options(wine, panel)
        loaded = common_controls_loaded(log)
        if len(loaded) != 1 or not re.search(r"common-controls_[0-9a-f]+_6\.0\.", loaded[0]):
            raise Failure(f"the Options dialog loaded {loaded or 'no common controls'}")
        close_with(wine, dialog, CANCEL)
        quit_launcher(wine, launcher)
    log.unlink()


@case
def options_windowed_16x10_by_clicks_and_keys(wine):
    _, launcher, panel = start_with_prefs(
        wine, b"[Display]\r\niSize W=1280\r\niSize H=720\r\nbFull Screen=0\r\n")
    dialog = open_options(wine, panel)
    if not dialog["controls"][WINDOWED]["checked"]:
        wine.click_control(dialog, WINDOWED)
        dialog = wait_for(lambda: (lambda d: d if d and d["controls"][WINDOWED]["checked"]
                                   else None)(wine.dialog(OK)), 20, "the Windowed tick")
    # The aspect list refills itself while it reports the choice.
    dialog = pick_by_keys(wine, dialog, ASPECT, dialog["entries"][ASPECT][1])
    sizes = ["800x500", "1024x640", "1280x800", "1440x900", "1680x1050"]
    if dialog["entries"].get(RESOLUTION) != sizes:
        raise Failure(f"the 16:10 sizes on a 1920x1080 screen are {dialog['entries'].get(RESOLUTION)}")
    dialog = pick_by_keys(wine, dialog, RESOLUTION, "1280x800")
    if not dialog["controls"][BORDERLESS]["enabled"]:
        raise Failure("Borderless is disabled in windowed mode")
    wine.screenshot("options_windowed_16x10")
    close_with(wine, dialog, CANCEL)
    x, y, width, height = BUTTONS["exit"]
    wine.click(panel[0] + x + width // 2, panel[1] + y + height // 2)
    wine.expect_exit_zero(launcher)


@case
def options_windowed_1280x720_is_written_on_ok(wine):
    _, launcher, panel = start_with_prefs(
        wine, b"[Display]\r\niSize W=1920\r\niSize H=1080\r\nbFull Screen=1\r\nbBorderless=0\r\n")
    dialog = open_options(wine, panel)
    wine.click_control(dialog, WINDOWED)
    dialog = wait_for(lambda: (lambda d: d if d and d["controls"][WINDOWED]["checked"] else None)(
        wine.dialog(OK)), 20, "the Windowed tick")
    pick_by_keys(wine, dialog, RESOLUTION, "1280x720")
    wine.screenshot("options_windowed_1280x720")
    close_with(wine, wine.dialog(OK), OK)
    prefs = (wine.my_games() / "Quorvex4Prefs.ini").read_text("latin-1")
    for line in ("bFull Screen=0", "iSize W=1280", "iSize H=720", "iAdapter=0",
                 "iPresentInterval=1", "uLastAspectRatio=1"):
        if not re.search(rf"^{re.escape(line)}\r?$", prefs, re.M):
            raise Failure(f"the preferences INI lacks {line!r}: {prefs!r}")
    # The panel is live again: Exit ends the launcher.
    x, y, width, height = BUTTONS["exit"]
    wine.click(panel[0] + x + width // 2, panel[1] + y + height // 2)
    wine.expect_exit_zero(launcher)


@case
def options_cancel_after_a_change_leaves_the_file(wine):
    prefs = b"[Display]\r\niSize W=1920\r\niSize H=1080\r\nbFull Screen=1\r\nbBorderless=0\r\n"
    _, launcher, panel = start_with_prefs(wine, prefs)
    # As the start left it: the stored adapter is written at every start.
    prefs = (wine.my_games() / "Quorvex4Prefs.ini").read_bytes()
    dialog = open_options(wine, panel)
    wine.click_control(dialog, WINDOWED)
    wait_for(lambda: (lambda d: d and d["controls"][WINDOWED]["checked"])(wine.dialog(OK)), 20,
             "the Windowed tick")
    close_with(wine, dialog, CANCEL)
    after = (wine.my_games() / "Quorvex4Prefs.ini").read_bytes()
    if after != prefs:
        raise Failure(f"the preferences INI changed: {after!r}")
    # Opened again, the dialog shows what is stored.
    dialog = open_options(wine, panel)
    if dialog["controls"][WINDOWED]["checked"]:
        raise Failure("the next opening shows windowed mode")
    close_with(wine, dialog, CANCEL)
    quit_launcher(wine, launcher)


def answer_box(wine, caption, text=None):
    box = wine.message_box(caption)
    if text is not None and not any(c["text"] == text for c in box["children"]):
        raise Failure(f"the message box {caption!r} says {box['children']}")
    wine.click_child(box, "OK")
    wait_for(lambda: not any(w["title"] == caption for w in wine.windows_of()), 20,
             f"the message box {caption!r} to close")


def answer_not_saved(wine, what, shot=None):
    """Waits for the box that says the video settings could not be saved, checks that it
    names the preferences INI and claims no preset, and answers it."""
    texts = strings_of_block(0)
    caption = texts[IDS["TEXT_VIDEO_SETTINGS"]]
    box = wine.message_box(caption)
    said = "\n".join(c["text"] for c in box["children"])
    if texts[IDS["TEXT_SAVE_FAILED"]] not in said or "Quorvex4Prefs.ini" not in said:
        raise Failure(f"after {what} the box says {said!r}")
    if any(texts[IDS[n]] in said for n in ("TEXT_SET_TO_LOW", "TEXT_SET_TO_MEDIUM")):
        raise Failure(f"after {what} the box claims a preset: {said!r}")
    if shot:
        wine.screenshot(shot)
    wine.click_child(box, "OK")
    wait_for(lambda: not any(w["title"] == caption for w in wine.windows_of()), 20,
             f"the box after {what} to close")


@case
def a_read_only_preferences_file_is_never_claimed_saved(wine):
    """A read-only preferences INI and a new card: no detection that could not be
    recorded; Medium and OK in the Options dialog say the settings were not saved, naming
    the file, and the file stays as it was."""
    wine.fresh_player()
    install = wine.install_demo()
    wine.put_steam(install)
    wine.my_games().mkdir(parents=True, exist_ok=True)
    prefs_path = wine.my_games() / "Quorvex4Prefs.ini"
    prefs_path.write_bytes(with_stored_device(
        (install / "Quorvex4" / "Quorvex4Prefs.ini").read_bytes(), b"An Older Card"))
    prefs_path.chmod(0o444)  # Wine's read-only attribute
    before = prefs_path.read_bytes()
    launcher = wine.start(install / "Quorvex4Launcher.exe")
    panel = wine.wait_panel()
    others = [w["title"] for w in wine.windows_of() if w["title"] != "Quorvex 4"]
    if others:
        raise Failure(f"the launcher shows {others}")
    for button in (MEDIUM, OK):
        dialog = open_options(wine, panel)
        wine.click_control(dialog, button)
        answer_not_saved(wine, f"control {button}", shot=f"read_only_not_saved_{button}")
        if button == MEDIUM:
            close_with(wine, wine.dialog(OK), CANCEL)
        else:
            wait_for(lambda: wine.dialog(OK) is None, 15, "the Options dialog to close")
    if prefs_path.read_bytes() != before:
        raise Failure("the read-only preferences INI changed")
    quit_launcher(wine, launcher)


@case
def options_medium_writes_at_once_and_cancel_keeps_it(wine):
    _, launcher, panel = start_with_prefs(
        wine, b"[Display]\r\niSize W=1280\r\niSize H=720\r\nbFull Screen=0\r\n")
    dialog = open_options(wine, panel)
    prefs = wine.my_games() / "Quorvex4Prefs.ini"
    before = prefs.read_bytes()
    wine.click_control(dialog, MEDIUM)
    texts = strings_of_block(0)
    answer_box(wine, texts[23], texts[19])
    after_medium = prefs.read_bytes()
    if after_medium == before or b"iSize W=1280" not in after_medium:
        raise Failure(f"Medium wrote {after_medium!r}")
    close_with(wine, wine.wait_dialog(OK), CANCEL)
    if prefs.read_bytes() != after_medium:
        raise Failure("Cancel undid what Medium wrote")
    quit_launcher(wine, launcher)


def press_default(wine, missing=None):
    """Windowed 1280x720 stored, Options, Default, its first message answered; missing:
    an install file taken away first. Returns the launcher, the preferences INI, its bytes
    before and the texts."""
    install, launcher, panel = start_with_prefs(
        wine, b"[Display]\r\niSize W=1280\r\niSize H=720\r\nbFull Screen=0\r\n")
    if missing:
        (install / missing).unlink()
    prefs = wine.my_games() / "Quorvex4Prefs.ini"
    before = prefs.read_bytes()
    dialog = open_options(wine, panel)
    wine.click_control(dialog, DEFAULT)
    texts = strings_of_block(0)
    answer_box(wine, texts[60], texts[61])
    return launcher, prefs, before, texts


@case
def options_default_runs_the_detection(wine):
    launcher, prefs, before, texts = press_default(wine)
    # Then the preset's message: the card recognised (a tier's message) or not.
    captions = (texts[23], texts[65])
    box = wait_for(lambda: next((w for w in wine.windows_of() if w["title"] in captions), None),
                   30, "the preset's message")
    answer_box(wine, box["title"])
    if prefs.read_bytes() == before:
        raise Failure("the detection's preset wrote nothing")
    close_with(wine, wine.wait_dialog(OK), CANCEL)
    quit_launcher(wine, launcher)


@case
def options_default_without_its_preset_keeps_what_the_dialog_shows(wine):
    """The preset the detection picks is missing: after its messages the dialog still
    shows windowed 1280x720, nothing was written, and OK writes just what it shows."""
    # The double's card is not recognised: Low.
    launcher, prefs, before, _ = press_default(wine, missing="Low.ini")
    answer_box(wine, "Error", "Unable to find an INI file.  Please reinstall Quorvex 4.")
    if prefs.read_bytes() != before:
        raise Failure(f"the detection without its preset wrote {prefs.read_bytes()!r}")
    dialog = wine.wait_dialog(OK)
    shown = (dialog["controls"][WINDOWED]["checked"], chosen(dialog, RESOLUTION))
    if shown != (True, "1280x720"):
        raise Failure(f"the dialog shows windowed={shown[0]} at {shown[1]}")
    close_with(wine, dialog, OK)
    written = prefs.read_text("latin-1")
    for line in ("bFull Screen=0", "iSize W=1280", "iSize H=720"):
        if not re.search(rf"^{re.escape(line)}\r?$", written, re.M):
            raise Failure(f"OK wrote {written!r}, without {line!r}")
    quit_launcher(wine, launcher)
