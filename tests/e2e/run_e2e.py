#!/usr/bin/env python3
"""End-to-end cases: the real launcher under Wine on the demo install.
Usage: run_e2e.py BUILD_DIR CASE   (or --list)"""
import os
import shutil
import sys
import time

sys.dont_write_bytecode = True  # nothing lands in the source tree
from harness import (BUTTONS, DEFAULT_ADAPTER, DETECT_CAPTION, INSTALL_KEY,  # noqa: E402
                     UNRECOGNISED_CAPTION, Failure, Wine, wait_for, with_stored_device)

# Normal and hover bitmaps of Play, Options, Support and Exit per image row.
ROWS = {
    "english": ((105, 114), (259, 119), (261, 265), (107, 116)),
    "spanish": ((316, 320), (315, 319), (317, 321), (314, 318)),
    "french": ((276, 280), (275, 279), (277, 281), (274, 278)),
    "german": ((284, 288), (283, 287), (285, 289), (282, 286)),
    "italian": ((348, 352), (347, 351), (349, 353), (346, 350)),
    "polish": ((292, 296), (291, 295), (293, 297), (290, 294)),
    "brazilian": ((300, 304), (299, 303), (301, 305), (298, 302)),
    "russian": ((308, 312), (307, 311), (309, 313), (306, 310)),
    "schinese": ((356, 360), (355, 359), (357, 361), (354, 358)),
}
ORDER = ("play", "options", "support", "exit")
NO_SOUND_TEXT = "No sound device was found. Quorvex 4 cannot run."

CASES = {}


def case(function):
    CASES[function.__name__] = function
    return function


def quit_launcher(wine, launcher):
    wait_for(wine.post_quit, 20, "the launcher to take the quit request")
    wine.expect_exit_zero(launcher)


@case
def startup_creates_folders_and_waits(wine):
    wine.fresh_player()
    install = wine.install_demo()
    launcher = wine.start(install / "Quorvex4Launcher.exe")
    wait_for(lambda: wine.my_games().is_dir() and wine.local_game_folder().is_dir(), 60,
             "both player folders")
    time.sleep(2)
    if launcher.poll() is not None:
        raise Failure(f"the launcher ended on its own with {launcher.returncode}")
    quit_launcher(wine, launcher)


@case
def uninstall_removes_the_key(wine):
    wine.fresh_player()
    install = wine.install_demo()
    launcher = wine.start(install / "Quorvex4Launcher.exe", "-uninstall")
    wine.expect_exit_zero(launcher, 60)
    if wine.installed_path() is not None:
        raise Failure("the install key is still there")
    if wine.my_games().exists():
        raise Failure("the uninstall mode touched the player's folders")


@case
def uninstall_without_registration_repairs_nothing(wine):
    wine.fresh_player()
    install = wine.install_demo(register=False)
    launcher = wine.start(install / "Quorvex4Launcher.exe", "-uninstall")
    wine.expect_exit_zero(launcher, 60)
    # A repair would have written the value and started a copy before this one ended.
    if wine.running("Quorvex4Launcher.exe") or wine.panels():
        raise Failure("a launcher still runs or shows its panel")
    if wine.reg("query", INSTALL_KEY, check=False).returncode == 0:
        raise Failure(f"the install key is there: Installed Path {wine.installed_path()!r}")
    if wine.my_games().exists():
        raise Failure("the uninstall mode touched the player's folders")


def start_older_launcher(wine, newer, *args):
    """The demo install with a launcher of a higher version (a folder of tests/doubles),
    and this build started from another folder."""
    wine.fresh_player()
    install = wine.install_demo()
    shutil.copy2(wine.build / "tests" / "doubles" / newer / "Quorvex4Launcher.exe", install)
    runner = wine.drive_c / "Launcher"
    shutil.rmtree(runner, ignore_errors=True)
    runner.mkdir()
    shutil.copy2(wine.build / "Quorvex4Launcher.exe", runner)
    launcher = wine.start(runner / "Quorvex4Launcher.exe", *args, env={"Q4_GAME_SECONDS": "1"})
    wine.expect_exit_zero(launcher, 60, who="the older launcher")
    if wine.my_games().exists() or wine.local_game_folder().exists():
        raise Failure("the older launcher touched the player's folders")
    return install


def command_tail(record):
    """The recorded command line after the program's name."""
    line = next((l[len("command="):] for l in record.splitlines() if l.startswith("command=")), "")
    if line.startswith('"'):
        return line[line.find('"', 1) + 1:].strip()
    return line.partition(" ")[2].strip()


@case
def newer_installed_launcher_takes_over(wine):
    # Of the command line only the uninstall switch goes on.
    for args, passed in (((), ""), (("-uninstall",), "-uninstall"), (("-x",), "")):
        install = start_older_launcher(wine, "newer_recorder", *args)
        record = wine.start_record(install, f"the newer launcher to start for {args}")
        if command_tail(record) != passed:
            raise Failure(f"started with {args}, the newer launcher got {record!r}")
        if wine.installed_path() is None:
            raise Failure("the uninstall mode ran in the older launcher")
        wait_for(lambda: not wine.running("Quorvex4Launcher.exe"), 30, "the newer one to end")


@case
def uninstall_given_to_an_older_launcher_runs_in_the_newer(wine):
    start_older_launcher(wine, "newer", "-uninstall")
    # The older one started the newer before it ended; in uninstall mode that one ends
    # by itself.
    wait_for(lambda: not wine.running("Quorvex4Launcher.exe"), 60, "the newer launcher to end")
    if wine.reg("query", INSTALL_KEY, check=False).returncode == 0:
        raise Failure(f"the install key is there: Installed Path {wine.installed_path()!r}")
    if wine.my_games().exists():
        raise Failure("the uninstall mode touched the player's folders")


@case
def missing_registration_is_repaired_with_rights(wine):
    wine.fresh_player()
    install = wine.install_demo(register=False)
    launcher = wine.start(install / "Quorvex4Launcher.exe")
    wine.expect_exit_zero(launcher, 60)
    value = wait_for(wine.installed_path, 20, "the repaired registration")
    if value != "C:\\Games\\Quorvex4\\":
        raise Failure(f"Installed Path is {value!r}")
    # The restarted copy finds the registration and starts normally.
    wait_for(lambda: wine.my_games().is_dir(), 60, "the restarted launcher's folders")
    wait_for(wine.post_quit, 20, "the restarted launcher to take the quit request")
    wait_for(lambda: not wine.running("Quorvex4Launcher.exe"), 30, "the restarted launcher to end")


def centre(panel, button):
    x, y, width, height = BUTTONS[button]
    return panel[0] + x + width // 2, panel[1] + y + height // 2


def shows_row(wine, shot, panel, row, hover=None):
    """Whether every button shows its normal image of the row (hover: that one's hover)."""
    return all(wine.button_shows(shot, panel, name, ROWS[row][i][1 if name == hover else 0])
               for i, name in enumerate(ORDER))


def wait_row(wine, name, panel, row, hover=None, timeout=20, launcher=None):
    """Waits until the screen shows the row, and returns the screenshot that did; fails
    at once when the launcher given has ended."""
    def shown():
        if launcher is not None and launcher.poll() is not None:
            raise Failure(f"the launcher ended with {launcher.returncode}")
        shot = wine.screenshot(name)
        return shot if shows_row(wine, shot, panel, row, hover) else None
    return wait_for(shown, timeout, f"the {row} buttons{' with ' + hover + ' lit' if hover else ''}")


def start_panel(wine, env=None, steam=None):
    wine.fresh_player()
    install = wine.install_demo()
    if steam:
        wine.put_steam(install, versioned=steam == "versioned")
    launcher = wine.start(install / "Quorvex4Launcher.exe", env=env)
    panel = wine.wait_panel()
    return install, launcher, panel


@case
def panel_is_centred_and_exit_ends_with_zero(wine):
    _, launcher, panel = start_panel(wine)
    if panel != (542, 340):
        raise Failure(f"the panel's top-left corner is at {panel}")
    panels = [w for w in wine.windows_of() if w["title"] == "Quorvex 4"]
    if len(panels) != 1 or panels[0]["rect"] != (542, 340, 542 + 835, 340 + 400):
        raise Failure(f"the launcher's windows: {wine.windows_of()}")
    wine.move_mouse(5, 5)
    wait_row(wine, "panel_english", panel, "english")
    wine.click(*centre(panel, "exit"))
    wine.expect_exit_zero(launcher)


@case
def alt_f4_leaves_the_panel_open(wine):
    _, launcher, panel = start_panel(wine)
    wine.move_mouse(panel[0] + 100, panel[1] + 100)
    wait_row(wine, "alt_f4_before", panel, "english")
    wine.xdotool("key", "alt+F4")
    # Input is handled in order: once the hover that follows shows, the keys are done
    # with, and a close would have ended the launcher before it.
    wine.move_mouse(*centre(panel, "play"))
    wait_row(wine, "alt_f4_after", panel, "english", hover="play", launcher=launcher)
    if len(wine.panels()) != 1:
        raise Failure(f"after Alt+F4 the panels are {wine.panels()}")
    quit_launcher(wine, launcher)


@case
def dragging_from_exit_moves_the_panel_then_exits(wine):
    _, launcher, panel = start_panel(wine)
    x, y = centre(panel, "exit")
    wine.move_mouse(x, y)
    wine.xdotool("mousedown", 1)
    for step in range(1, 11):
        wine.move_mouse(x - 20 * step, y - 10 * step)
        time.sleep(0.05)
    time.sleep(0.5)
    moved = wine.panels()
    wine.xdotool("mouseup", 1)
    code = wine.wait_exit(launcher)
    if not moved or moved[0][2:] != (panel[0] - 200, panel[1] - 100):
        raise Failure(f"the panel went from {panel} to {moved}")
    if code != 0:
        raise Failure(f"exit code {code}")


@case
def hover_lights_the_button_under_the_mouse(wine):
    _, launcher, panel = start_panel(wine)
    wine.move_mouse(5, 5)
    wait_row(wine, "hover_none", panel, "english")
    wine.move_mouse(*centre(panel, "play"))
    wait_row(wine, "hover_play", panel, "english", hover="play")
    wine.move_mouse(*centre(panel, "support"))
    wait_row(wine, "hover_support", panel, "english", hover="support")
    # Off a button but still over the panel: the panel hears of it and every button
    # goes back to normal.
    wine.move_mouse(panel[0] + 300, panel[1] + 350)
    wait_row(wine, "hover_gone", panel, "english")
    quit_launcher(wine, launcher)


@case
def play_starts_the_game_in_the_install_folder(wine):
    wine.fresh_player()
    install = wine.install_demo()
    wine.put_dsound(install)
    launcher = wine.start(install / "Quorvex4Launcher.exe",
                          env=dict(wine.sound_env(), Q4_GAME_SECONDS="3"))
    panel = wine.wait_panel()
    wine.click(*centre(panel, "play"))
    wine.expect_exit_zero(launcher, 60)
    record = wine.start_record(install, "the game to start")
    folder = next((line[len("folder="):] for line in record.splitlines()
                   if line.startswith("folder=")), "")
    if folder.rstrip("\\").lower() != "c:\\games\\quorvex4":
        raise Failure(f"the game's current folder is {folder!r}")
    if "quorvex4.exe" not in record.lower():
        raise Failure(f"the game was started as {record!r}")
    wait_for(lambda: not wine.running("Quorvex4.exe"), 30, "the stand-in game to end")


@case
def play_without_a_sound_device_shows_the_message(wine):
    wine.fresh_player()
    install = wine.install_demo()
    env = None
    # Wine's own DirectSound finds no device on a machine without sound hardware;
    # elsewhere the double plays that part.
    if os.path.exists("/dev/snd"):
        wine.put_dsound(install)
        env = wine.sound_env(device=False)
    launcher = wine.start(install / "Quorvex4Launcher.exe", env=env)
    panel = wine.wait_panel()
    wine.click(*centre(panel, "play"))
    box = wine.message_box("Error")
    if not any(c["text"] == NO_SOUND_TEXT for c in box["children"]):
        raise Failure(f"the message box says {box['children']}")
    wine.screenshot("play_without_sound")
    wine.click_child(box, "OK")
    wait_for(lambda: not any(w["title"] == "Error" for w in wine.windows_of()), 20,
             "the message box to close")
    time.sleep(1)
    if launcher.poll() is not None or not wine.panels():
        raise Failure("the panel did not stay")
    if (install / "started.txt").exists():
        raise Failure("the game was started")
    quit_launcher(wine, launcher)


@case
def second_instance_says_already_running(wine):
    install, first, panel = start_panel(wine)
    second = wine.start(install / "Quorvex4Launcher.exe")
    box = wine.message_box("ERROR")
    if not any(c["text"] == "ERROR, already running!" for c in box["children"]):
        raise Failure(f"the message box says {box['children']}")
    wine.screenshot("second_instance")
    wine.click_child(box, "OK")
    wine.expect_exit_zero(second, who="the second instance")
    time.sleep(1)
    if first.poll() is not None or len(wine.panels()) != 1:
        raise Failure("the first instance did not stay")
    quit_launcher(wine, first)


@case
def panel_in_every_language(wine):
    wine.fresh_player()
    install = wine.install_demo()
    wine.put_steam(install)
    for language in ROWS:
        launcher = wine.start(install / "Quorvex4Launcher.exe",
                              env={"Q4_STEAM_LANGUAGE": language})
        panel = wine.wait_panel()
        wine.move_mouse(5, 5)
        wait_row(wine, f"panel_{language}", panel, language)
        quit_launcher(wine, launcher)


@case
def steam_library_variants(wine):
    # A library that names its apps interface by version still gives the language.
    _, launcher, panel = start_panel(wine, env={"Q4_STEAM_LANGUAGE": "german"},
                                     steam="versioned")
    wine.move_mouse(5, 5)
    wait_row(wine, "steam_versioned_german", panel, "german")
    quit_launcher(wine, launcher)
    # A library whose client does not run: English.
    _, launcher, panel = start_panel(wine, steam="plain")
    wine.move_mouse(5, 5)
    wait_row(wine, "steam_not_running", panel, "english")
    quit_launcher(wine, launcher)


PLUGINS_TXT = (b"# This file is used by Quorvex4 to keep track of your downloaded content.\r\n"
               b"# Please do not modify this file.\r\nQuorvex4.esm\r\n")


def start_until_lists_written(wine, install):
    """Starts the launcher, waits for plugins.txt (written last), quits it."""
    plugins = wine.local_game_folder() / "plugins.txt"
    launcher = wine.start(install / "Quorvex4Launcher.exe")
    wait_for(lambda: plugins.is_file() and plugins.read_bytes() == PLUGINS_TXT, 60,
             "the fixed plugins.txt")
    quit_launcher(wine, launcher)
    names = sorted(p.name for p in wine.local_game_folder().iterdir())
    if names != ["DLCList.txt", "plugins.txt"]:
        raise Failure(f"the player's local folder holds {names}")
    return (wine.local_game_folder() / "DLCList.txt").read_bytes()


@case
def startup_keeps_the_content_lists(wine):
    wine.fresh_player()
    install = wine.install_demo()
    # The folder lists in no promised order.
    listed = start_until_lists_written(wine, install)
    lines = listed.split(b"\r\n")
    if lines[-1] != b"" or sorted(lines[:-1]) != [b"Frontier.esm", b"Harbor.esp", b"LostCaves.esp"]:
        raise Failure(f"first DLCList.txt is {listed!r}")

    # The player's order stays; a name the 8-bit file cannot hold is left out.
    (install / "Data" / "Caf\u00e9.ESP").write_bytes(b"")
    (install / "Data" / "\u03a9mega.esp").write_bytes(b"")
    (install / "Data" / "Frontier.esm").unlink()
    local = wine.local_game_folder()
    (local / "DLCList.txt").write_bytes(b"LostCaves.esp\r\nFrontier.esm\r\nGone.esp\r\nHarbor.esp\n")
    (local / "plugins.txt").write_bytes(b"Harbor.esp\r\n")
    listed = start_until_lists_written(wine, install)
    if listed != b"LostCaves.esp\r\nHarbor.esp\r\nCaf\xe9.esp\r\n":
        raise Failure(f"second DLCList.txt is {listed!r}")


def same_bytes(path, expected):
    return path.exists() and path.read_bytes() == expected


@case
def first_start_copies_both_ini_files(wine):
    wine.fresh_player()
    install = wine.install_demo()
    shipped_game = (install / "Quorvex4_default.ini").read_bytes()
    shipped_prefs = (install / "Quorvex4" / "Quorvex4Prefs.ini").read_bytes()
    launcher = wine.start(install / "Quorvex4Launcher.exe")
    game_ini = wine.my_games() / "Quorvex4.ini"
    prefs_ini = wine.my_games() / "Quorvex4Prefs.ini"
    wait_for(lambda: same_bytes(game_ini, shipped_game) and same_bytes(prefs_ini, shipped_prefs),
             60, "byte-for-byte copies of both INI files")
    quit_launcher(wine, launcher)


@case
def game_ini_of_another_language_is_replaced(wine):
    wine.fresh_player()
    install = wine.install_demo()
    shipped = (install / "Quorvex4_default.ini").read_bytes()
    if b"sLanguage=EN\r\n" not in shipped:
        raise Failure("the demo's default INI no longer has sLanguage=EN")
    wine.my_games().mkdir(parents=True)
    game_ini = wine.my_games() / "Quorvex4.ini"
    game_ini.write_bytes(shipped.replace(b"sLanguage=EN", b"sLanguage=en") +
                         b"[Mine]\r\niKeep=1\r\n")
    # The player's preferences are never replaced.
    prefs_ini = wine.my_games() / "Quorvex4Prefs.ini"
    mine = with_stored_device(b"[Display]\r\niSize W=2560\r\n", DEFAULT_ADAPTER)
    prefs_ini.write_bytes(mine)
    launcher = wine.start(install / "Quorvex4Launcher.exe")
    wait_for(lambda: same_bytes(game_ini, shipped), 60, "the default INI over the game INI")
    quit_launcher(wine, launcher)
    if prefs_ini.read_bytes() != mine:
        raise Failure(f"the player's preferences changed: {prefs_ini.read_bytes()!r}")


DETECT_TEXT = "Quorvex 4 will now detect your video hardware and set the video options."
UNRECOGNISED_TEXT = ("Your video hardware was not recognised. Video settings have been set to "
                     "Low quality.")


def ini_values(data):
    """{(section, key): value} of INI bytes, sections and keys in lower case."""
    values, section = {}, ""
    for raw in data.decode("latin-1").splitlines():
        line = raw.strip()
        if line.startswith("[") and line.endswith("]"):
            section = line[1:-1].lower()
        elif "=" in line:
            key, value = line.split("=", 1)
            values[(section, key.strip().lower())] = value.strip()
    return values


def answer(wine, caption, text, shot):
    """Waits for the launcher's message box, checks its text, clicks its OK button and
    waits for it to close."""
    box = wine.message_box(caption)
    texts = [c["text"] for c in box["children"]]
    if text not in texts:
        raise Failure(f"the {caption!r} box says {texts}")
    wine.screenshot(shot)
    wine.click_child(box, "OK")
    wait_for(lambda: not any(w["title"] == caption for w in wine.windows_of()), 20,
             f"the {caption!r} box to close")


def no_box_for(wine, seconds):
    """The launcher shows no window but its panel for this long."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        others = [w["title"] for w in wine.windows_of() if w["title"] != "Quorvex 4"]
        if others:
            raise Failure(f"the launcher shows {others}")
        time.sleep(0.5)


def first_start_with(wine, description, extra=b""):
    """A first start on the demo install with the double reporting this adapter: both
    detection messages answered by clicks. Returns the preferences INI's bytes."""
    wine.fresh_player()
    install = wine.install_demo(stored_device=None)
    wine.put_d3d9(description, extra)
    launcher = wine.start(install / "Quorvex4Launcher.exe")
    wine.wait_panel()
    answer(wine, DETECT_CAPTION, DETECT_TEXT, "detect_hardware")
    answer(wine, UNRECOGNISED_CAPTION, UNRECOGNISED_TEXT, "unrecognised_card")
    quit_launcher(wine, launcher)
    return install, (wine.my_games() / "Quorvex4Prefs.ini").read_bytes()


def second_start_changes_nothing(wine, install, before):
    launcher = wine.start(install / "Quorvex4Launcher.exe")
    wine.wait_panel()
    no_box_for(wine, 4)
    quit_launcher(wine, launcher)
    after = (wine.my_games() / "Quorvex4Prefs.ini").read_bytes()
    if after != before:
        raise Failure(f"the second start changed the preferences:\n{before!r}\n{after!r}")


# Display keys a first start writes on the 1920x1080 screen besides what Low.ini gives.
FIRST_START_DISPLAY = {("display", "iadapter"): "0", ("display", "isize w"): "1920",
                       ("display", "isize h"): "1080", ("display", "ipresentinterval"): "1",
                       ("display", "bfull screen"): "1", ("display", "bborderless"): "1",
                       ("launcher", "ulastaspectratio"): "1"}


def same_number(a, b):
    try:
        return float(a) == float(b)
    except ValueError:
        return a == b


@case
def first_start_detects_an_unknown_card_and_sets_low(wine):
    install, prefs = first_start_with(wine, b"Quorvex Unknown Adapter 1")
    got = ini_values(prefs)
    if got.get(("display", "sd3ddevice")) != '"Quorvex Unknown Adapter 1"':
        raise Failure(f"sD3DDevice is {got.get(('display', 'sd3ddevice'))!r}")
    for key, value in FIRST_START_DISPLAY.items():
        if got.get(key) != value:
            raise Failure(f"{key} is {got.get(key)!r}, not {value!r}")
    # Every key of Low.ini that the launcher carries reads back as Low gives it.
    low = ini_values((install / "Low.ini").read_bytes())
    wrong = {key: (value, got.get(key)) for key, value in low.items()
             if key in got and not same_number(got[key], value)}
    if wrong:
        raise Failure(f"keys not as Low.ini has them (Low, preferences): {wrong}")
    for key in (("display", "imaxanisotropy"), ("display", "santialiasing"),
                ("blurshader", "buseblurshader"),
                ("blurshaderhdr", "bdohighdynamicrange")):
        if key in low and key not in got:
            raise Failure(f"{key} of Low.ini did not reach the preferences")
    second_start_changes_nothing(wine, install, prefs)


@case
def an_unusual_description_is_detected_once(wine):
    # 8-bit bytes, blanks at both ends and more than the 259 characters a read gives back.
    description = b"  Carte graphique \xe9\xe8 \x80\x99 " + b"x" * 300 + b"  "
    install, prefs = first_start_with(wine, description)
    if b'sD3DDevice="  Carte graphique \xe9\xe8 \x80\x99 xxx' not in prefs:
        raise Failure(f"the stored device: {prefs!r}")
    second_start_changes_nothing(wine, install, prefs)
    # All 512 bytes of the runtime's record, no terminator among them.
    install, prefs = first_start_with(wine, b"Filled", extra=b"fill=512\r\n")
    if b'sD3DDevice="Filled' + b"F" * 506 + b'"\r\n' not in prefs:
        raise Failure(f"the stored device: {prefs!r}")
    second_start_changes_nothing(wine, install, prefs)


@case
def without_direct3d_the_panel_comes_and_nothing_is_detected(wine):
    wine.fresh_player()
    install = wine.install_demo(stored_device=None)
    launcher = wine.start(install / "Quorvex4Launcher.exe", env=wine.d3d9_env("none"))
    wine.wait_panel()
    no_box_for(wine, 4)
    wine.screenshot("without_direct3d")
    quit_launcher(wine, launcher)
    prefs = (wine.my_games() / "Quorvex4Prefs.ini").read_bytes()
    if prefs != (install / "Quorvex4" / "Quorvex4Prefs.ini").read_bytes():
        raise Failure(f"the preferences changed without Direct3D: {prefs!r}")


@case
def first_start_with_wines_own_direct3d(wine):
    wine.fresh_player()
    install = wine.install_demo(stored_device=None)
    launcher = wine.start(install / "Quorvex4Launcher.exe", env=wine.d3d9_env("wine"))
    wine.wait_panel()
    answer(wine, DETECT_CAPTION, DETECT_TEXT, "detect_wine_d3d9")
    # Whatever card Wine names, one message follows: a preset or the warning.
    wait_for(lambda: any(w["title"] in (UNRECOGNISED_CAPTION, "Video settings")
                         for w in wine.windows_of()), 30, "the preset message")
    box = next(w for w in wine.windows_of() if w["title"] in (UNRECOGNISED_CAPTION,
                                                              "Video settings"))
    wine.click_child(box, "OK")
    quit_launcher(wine, launcher)
    got = ini_values((wine.my_games() / "Quorvex4Prefs.ini").read_bytes())
    stored = got.get(("display", "sd3ddevice"), "")
    if len(stored) < 3 or not (stored.startswith('"') and stored.endswith('"')):
        raise Failure(f"sD3DDevice is {stored!r}")

# The Options dialog's cases live beside these.
from options_cases import CASES as OPTIONS_CASES  # noqa: E402
CASES.update(OPTIONS_CASES)


def main():
    if sys.argv[1:] == ["--list"]:
        print("\n".join(CASES))
        return 0
    build, name = sys.argv[1], sys.argv[2]
    try:
        with Wine(build) as wine:
            CASES[name](wine)
    except Failure as failure:
        print(f"FAILED {name}: {failure}")
        return 1
    print(f"passed {name}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
