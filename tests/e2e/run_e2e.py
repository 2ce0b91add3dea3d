#!/usr/bin/env python3
"""End-to-end cases: the real launcher under Wine on the demo install.
Usage: run_e2e.py BUILD_DIR CASE   (or --list)"""
import os
import shutil
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # nothing lands in the source tree
from harness import (BUTTONS, DEFAULT_ADAPTER, IDS, ROOT, DETECT_CAPTION, INSTALL_KEY,  # noqa: E402
                     INSTALL_WIN, UNRECOGNISED_CAPTION, WINE, Failure, Skip, Wine,
                     button_centre, fill_disk, small_disk, wait_for, with_stored_device)

sys.path.insert(0, str(ROOT / "tools"))
import languages  # noqa: E402

# Normal and hover bitmaps of Play, Options, Support and Exit per image row, as the
# panel's table (resources/button_images.def) has them; the languages' table names them.
ROWS = {row.language: languages.images_of(row) for row in languages.button_images()}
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
    # It waits for the player: its panel shows, and it still runs after that.
    wine.wait_panel()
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


def centre(panel, button, dpi=96):
    return button_centre(panel, button, dpi)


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


def start_playable(wine):
    """The demo install with a sound device, the launcher started and its panel shown;
    the stand-in game then runs for three seconds."""
    wine.fresh_player()
    install = wine.install_demo()
    wine.put_dsound(install)
    launcher = wine.start(install / "Quorvex4Launcher.exe",
                          env=dict(wine.sound_env(), Q4_GAME_SECONDS="3"))
    return install, launcher, wine.wait_panel()


@case
def play_starts_the_game_in_the_install_folder(wine):
    install, launcher, panel = start_playable(wine)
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
    for row in LANGUAGE_ROWS:
        if not row.steam:
            continue
        launcher = wine.start(install / "Quorvex4Launcher.exe",
                              env={"Q4_STEAM_LANGUAGE": row.steam})
        panel = wine.wait_panel()
        wine.move_mouse(5, 5)
        wait_row(wine, f"panel_{row.steam}", panel, row.images)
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


# --- the advanced sheet, shown by tests/doubles/sheet_preview.exe over a stand-in for the
# Options dialog until that dialog exists ------------------------------------------------

SHEET_PRESETS = {
    "Low.ini": "[LOD]\r\nfLODFadeOutMultActors=1.5\r\nfLODFadeOutMultItems=2\r\n"
               "fLODFadeOutMultObjects=3\r\n[Grass]\r\nfGrassStartFadeDistance=3000\r\n",
    "Ultra.ini": "[LOD]\r\nfLODFadeOutMultActors=15.5\r\nfLODFadeOutMultItems=10\r\n"
                 "fLODFadeOutMultObjects=12\r\n[Grass]\r\nfGrassStartFadeDistance=7000\r\n",
}
SHADOW_QUALITY, ACTOR_FADE = IDS["IDC_SHEET_SHADOW_QUALITY"], IDS["IDC_SHEET_ACTOR_FADE"]
from sheet_places import SHEET_OK, sheet_places  # noqa: E402


def placed_sheet(wine, exe_name, corner, timeout=30):
    """The sheet's places once it stands at the corner (x, y): it shows before it is
    moved there, so a look too early sees it elsewhere."""
    seen = []

    def at_corner():
        places = sheet_places(wine, exe_name)
        if places:
            seen.append(places.rects[("sheet", 0)][:2])
            if seen[-1] == corner:
                return places
        return None

    try:
        return wait_for(at_corner, timeout, f"the advanced sheet at {corner}")
    except Failure:
        raise Failure(f"the sheet stands at {seen[-1] if seen else 'nowhere'}, not at the "
                      f"dialog's top-right corner {corner}") from None


def start_sheet(wine, language=0, page=0):
    folder = wine.unix("C:\\SheetPreview\\")
    shutil.rmtree(folder, ignore_errors=True)
    folder.mkdir(parents=True)
    shutil.copy2(wine.build / "tests" / "doubles" / "sheet_preview.exe", folder)
    process = wine.start(folder / "sheet_preview.exe", str(language), str(page))

    def shown():
        if process.poll() is not None:
            raise Failure(f"the sheet preview ended with {process.returncode}")
        return sheet_places(wine, "sheet_preview.exe")

    owner = wait_for(shown, 60, "the advanced sheet").rects[("owner", 0)]
    return process, folder, placed_sheet(wine, "sheet_preview.exe", (owner[2], owner[1]))


def drag_actor_fade_three_quarters(wine, places):
    """Drags the actor fade thumb of the shown View distance page by real mouse moves."""
    thumb = places.centre("thumb", ACTOR_FADE)
    channel = places.rects[("channel", ACTOR_FADE)]
    target = channel[0] + (channel[2] - channel[0]) * 3 // 4
    wine.move_mouse(*thumb)
    wine.xdotool("mousedown", 1)
    for x in range(thumb[0], target + 1, 8):
        wine.move_mouse(x, thumb[1])
    wine.move_mouse(target, thumb[1])
    wine.xdotool("mouseup", 1)
    time.sleep(0.5)


def sheet_result(wine, process, folder):
    wine.expect_exit_zero(process, 30, "the sheet preview")
    lines = (folder / "sheet_result.txt").read_text().split("\n")
    return {name: float(value) for name, value in (line.split() for line in lines if line)}


def install_with_presets(wine):
    wine.fresh_player()
    install = wine.install_demo()
    for name, text in SHEET_PRESETS.items():
        (install / name).write_bytes(text.encode())
    prefs = wine.my_games() / "Quorvex4Prefs.ini"
    prefs.parent.mkdir(parents=True, exist_ok=True)
    prefs.write_bytes(b"[Display]\r\nuiShadowFilter=1\r\n")
    return install, prefs


@case
def advanced_sheet_takes_clicks_and_ok_closes_it(wine):
    _, prefs = install_with_presets(wine)
    before = prefs.read_bytes()
    # At the stand-in dialog's top-right corner, or start_sheet fails.
    process, folder, places = start_sheet(wine)
    if ("control", SHEET_OK) not in places.rects:
        raise Failure("the sheet has no OK button")
    wine.screenshot("advanced_sheet_opened")

    # Shadow quality: open the list, take its fourth entry (Ultra, 5).
    wine.click(*places.centre("control", SHADOW_QUALITY))
    time.sleep(1)
    left, top, right, bottom = places.rects[("control", SHADOW_QUALITY)]
    item = places.items[SHADOW_QUALITY]
    wine.click((left + right) // 2, bottom + 1 + 3 * item + item // 2)
    time.sleep(0.5)

    # View distance: drag the actor fade thumb three quarters along its channel.
    wine.click(*places.centre("tab", 1))
    time.sleep(1)
    drag_actor_fade_three_quarters(wine, places)
    wine.screenshot("advanced_sheet_changed")

    wine.click(*places.centre("control", SHEET_OK))
    result = sheet_result(wine, process, folder)
    if result["open"] != 0 or result["gone"] != 1:
        raise Failure(f"the sheet is still open or there: {result}")
    if result["shadowQuality"] != 5:
        raise Failure(f"shadow quality is {result['shadowQuality']}, not 5")
    position = round(result["actorFade"] * 10)
    if abs(result["actorFade"] * 10 - position) > 1e-3 or not 15 <= position <= 155:
        raise Failure(f"actor fade {result['actorFade']} is no slider position of 15..155")
    # Three quarters of 15..155 is 120; the thumb's own width blurs it a little.
    if abs(position - 120) > 15:
        raise Failure(f"actor fade {result['actorFade']} after a drag to three quarters")
    if prefs.read_bytes() != before:
        raise Failure(f"the sheet wrote the preferences INI: {prefs.read_bytes()!r}")


@case
def advanced_sheet_close_box_closes_it(wine):
    install_with_presets(wine)
    process, folder, places = start_sheet(wine)
    if not places.close:
        raise Failure("no close box on the sheet")
    wine.click(*places.close)
    result = sheet_result(wine, process, folder)
    if result["open"] != 0 or result["gone"] != 1:
        raise Failure(f"the sheet is still open or there: {result}")


# The shadow quality group as the level tables write it (Display section).
SHADOW_GROUPS = {
    1: {"ishadowmapresolution": "1024", "uishadowfilter": "1"},
    2: {"ishadowmapresolution": "2048", "uishadowfilter": "2"},
    5: {"ishadowmapresolution": "4096", "uishadowfilter": "3"},
}
OPTIONS_OK, ADVANCED = IDS["IDC_OPTIONS_OK"], IDS["IDC_OPTIONS_ADVANCED"]


@case
def advanced_sheet_from_the_options_dialog_by_clicks(wine):
    """Options, Advanced: the sheet at the dialog's top-right corner; a shadow quality
    and the actor fade chosen by clicks, the sheet's OK, the dialog's OK: the INI holds
    them and every other key as it was."""
    from options_cases import close_with, open_options, start_with_prefs
    install, launcher, panel = start_with_prefs(
        wine, (ROOT / "demo" / "Quorvex4" / "Quorvex4Prefs.ini").read_bytes())
    for name, text in SHEET_PRESETS.items():
        (install / name).write_bytes(text.encode())
    prefs = wine.my_games() / "Quorvex4Prefs.ini"
    # A first OK writes every advanced key as the tables have it: the reference.
    close_with(wine, open_options(wine, panel), OPTIONS_OK)
    before = ini_values(prefs.read_bytes())

    dialog = open_options(wine, panel)
    wine.click_control(dialog, ADVANCED)
    owner = dialog["windows_rect"]  # where Windows has it, as the sheet's places
    places = placed_sheet(wine, "Quorvex4Launcher.exe", (owner[2], owner[1]))
    wine.screenshot("advanced_from_options")

    current = 5 if before.get(("display", "ishadowmapresolution")) == "4096" else None
    level, index = (2, 1) if current == 5 else (5, 3)
    left, top, right, bottom = places.rects[("control", SHADOW_QUALITY)]
    item = places.items[SHADOW_QUALITY]
    wine.click((left + right) // 2, (top + bottom) // 2)
    time.sleep(1)
    wine.click((left + right) // 2, bottom + 1 + index * item + item // 2)
    time.sleep(0.5)

    wine.click(*places.centre("tab", 1))
    time.sleep(1)
    drag_actor_fade_three_quarters(wine, places)

    wine.click(*places.centre("control", SHEET_OK))
    wait_for(lambda: sheet_places(wine, "Quorvex4Launcher.exe") is None, 20, "the sheet to close")
    if ini_values(prefs.read_bytes()) != before:
        raise Failure("the sheet's OK wrote the preferences INI")
    close_with(wine, dialog, OPTIONS_OK)
    after = ini_values(prefs.read_bytes())
    quit_launcher(wine, launcher)

    for key, value in SHADOW_GROUPS[level].items():
        if after.get(("display", key)) != value:
            raise Failure(f"{key} is {after.get(('display', key))}, not {value} (level {level})")
    actor = float(after[("lod", "flodfadeoutmultactors")])
    if abs(actor * 10 - round(actor * 10)) > 1e-3 or abs(round(actor * 10) - 120) > 15:
        raise Failure(f"fLODFadeOutMultActors is {actor} after a drag to three quarters "
                      f"of 1.5..15.5")
    shadow_keys = {("display", k) for k in ("ishadowmapresolution", "uishadowfilter",
                                            "uiorthoshadowfilter", "fblendsplitdirshadow",
                                            "imaxfocusshadows", "imaxfocusshadowsdialogue")}
    for key, value in before.items():
        if key in shadow_keys or key == ("lod", "flodfadeoutmultactors"):
            continue
        if after.get(key) != value:
            raise Failure(f"{key} changed from {value} to {after.get(key)}")
        if not key[1].startswith("s"):
            try:
                float(after[key])
            except ValueError:
                raise Failure(f"{key} holds {after[key]!r}, not a number") from None


@case
def advanced_sheet_follows_the_vendor(wine):
    """Through the d3d9 double: HBAO+ on AMD and NVIDIA adapters, weapon debris only on
    NVIDIA ones."""
    install_with_presets(wine)
    for vendor, occlusion_entries, debris in ((0x8086, 2, False), (0x1022, 3, False),
                                              (0x10DE, 3, True)):
        wine.put_d3d9(extra=b"vendor=%#x\r\n" % vendor)
        process, _, places = start_sheet(wine)
        occlusion, debris_list = IDS["IDC_SHEET_OCCLUSION"], IDS["IDC_SHEET_DEBRIS"]
        list_shown = ("control", debris_list) in places.rects
        label_shown = ("control", IDS["IDC_SHEET_DEBRIS_LABEL"]) in places.rects
        if places.entries.get(occlusion) != occlusion_entries:
            raise Failure(f"vendor {vendor:#x}: {places.entries.get(occlusion)} ambient occlusion "
                          f"entries, not {occlusion_entries}")
        if list_shown != debris or label_shown != debris:
            raise Failure(f"vendor {vendor:#x}: weapon debris list shown {list_shown}, "
                          f"label shown {label_shown}")
        if places.entries.get(debris_list) != 4:
            raise Failure(f"vendor {vendor:#x}: {places.entries.get(debris_list)} weapon debris entries")
        wine.screenshot(f"advanced_vendor_{vendor:04x}")
        wait_for(lambda: wine.post_quit("sheet_preview.exe"), 20, "the preview to quit")
        wine.expect_exit_zero(process, 30, "the sheet preview")


@case
def advanced_sheet_in_every_language(wine):
    """Both pages of every text block but the Chinese and Japanese ones, cut out of the
    screen for a look by eye."""
    install_with_presets(wine)
    for row in LANGUAGE_ROWS:
        if row.face != EAST_ASIAN_FACE:
            shoot_both_pages(wine, row.block)


@case
def advanced_sheet_in_chinese_and_japanese(wine):
    """As the other blocks; the prefix's font replacements give the dialog font their
    letters."""
    install_with_presets(wine)
    for row in LANGUAGE_ROWS:
        if row.face == EAST_ASIAN_FACE:
            shoot_both_pages(wine, row.block)


# The face the prefix gives the Chinese and Japanese glyphs (tools/wine-env.sh).
EAST_ASIAN_FACE = "WenQuanYi Micro Hei"


def shoot_both_pages(wine, language):
    for page in (0, 1):
        process, _, places = start_sheet(wine, language, page)
        time.sleep(0.5)
        shot = wine.screenshot(f"advanced_{language:02d}_{page}")
        left, top, right, bottom = places.rects[("sheet", 0)]
        subprocess.run(["convert", str(shot), "-crop",
                        f"{right - left}x{bottom - top}+{left}+{top}", "+repage", str(shot)],
                       check=True, timeout=30)
        wait_for(lambda: wine.post_quit("sheet_preview.exe"), 20, "the preview to quit")
        wine.expect_exit_zero(process, 30, "the sheet preview")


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


def answer(wine, caption, text, shot=None):
    """Waits for the launcher's message box, checks its text, clicks its OK button and
    waits for it to close."""
    box = wine.message_box(caption)
    texts = [c["text"] for c in box["children"]]
    if text not in texts:
        raise Failure(f"the {caption!r} box says {texts}")
    if shot:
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


def first_start_with(wine, description, extra=b"", installed_path=None, shot="unrecognised_card"):
    """A first start on the demo install with the double reporting this adapter, of a
    vendor no rule knows: both detection messages answered by clicks. Returns the
    preferences INI's bytes."""
    wine.fresh_player()
    install = wine.install_demo(stored_device=None)
    if installed_path is not None:
        wine.reg("add", INSTALL_KEY, "/v", "Installed Path", "/t", "REG_SZ",
                 "/d", installed_path, "/f")
    wine.put_d3d9(description, extra)
    launcher = wine.start(install / "Quorvex4Launcher.exe")
    wine.wait_panel()
    answer(wine, DETECT_CAPTION, DETECT_TEXT, "detect_hardware")
    answer(wine, UNRECOGNISED_CAPTION, UNRECOGNISED_TEXT, shot)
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
    except (TypeError, ValueError):
        return a == b


def check_first_start_of_unknown_card(install, got, preset="Low.ini",
                                      display=FIRST_START_DISPLAY, vendor_keys=True):
    """What a first start on the unknown card leaves: the card recorded, the display keys
    of the screen, the preset's values (Low.ini's for a card no rule knows). Without
    vendor_keys, the keys of NVIDIA's effects, which the launcher writes by the adapter's
    vendor, are left out."""
    if got.get(("display", "sd3ddevice")) != '"Quorvex Unknown Adapter 1"':
        raise Failure(f"sD3DDevice is {got.get(('display', 'sd3ddevice'))!r}")
    for key, value in display.items():
        if got.get(key) != value:
            raise Failure(f"{key} is {got.get(key)!r}, not {value!r}")
    # Every key of the preset that the launcher carries reads back as the preset gives it.
    values = ini_values((install / preset).read_bytes())
    if not vendor_keys:
        values = {key: value for key, value in values.items()
                  if key[0] not in ("nvhbao", "nvflex")}
    wrong = {key: (value, got.get(key)) for key, value in values.items()
             if key in got and not same_number(got[key], value)}
    if wrong:
        raise Failure(f"keys not as {preset} has them ({preset}, preferences): {wrong}")
    for key in (("display", "imaxanisotropy"), ("display", "santialiasing"),
                ("blurshader", "buseblurshader"),
                ("blurshaderhdr", "bdohighdynamicrange")):
        if key in values and key not in got:
            raise Failure(f"{key} of {preset} did not reach the preferences")


@case
def first_start_detects_an_unknown_card_and_sets_low(wine):
    install, prefs = first_start_with(wine, b"Quorvex Unknown Adapter 1")
    check_first_start_of_unknown_card(install, ini_values(prefs))
    second_start_changes_nothing(wine, install, prefs)


# Cards no table knows, as Wine's Direct3D settings describe them (vendor, device,
# megabytes): the preset their memory gives and the text of its message.
TODAYS_CARDS = (((0x1002, 0x73BF, 16384), "Ultra.ini", "TEXT_SET_TO_ULTRA"),
                ((0x10DE, 0x1C82, 2048), "High.ini", "TEXT_SET_TO_HIGH"),
                ((0x10DE, 0x1C82, 1024), "Medium.ini", "TEXT_SET_TO_MEDIUM"),
                ((0x8086, 0x5912, 128), "Low.ini", "TEXT_SET_TO_LOW"))


@case
def first_start_judges_todays_cards_by_their_memory(wine):
    """AMD with 16 GB, NVIDIA with 2 GB and 1 GB, Intel with 128 MB: each gets the preset
    of its memory and that preset's own message, never the unrecognised card's warning
    (the unknown vendor's warning is the case above)."""
    texts = strings_of_block(0)
    caption = texts[IDS["TEXT_VIDEO_SETTINGS"]]
    for card, preset, text in TODAYS_CARDS:
        wine.fresh_player()
        install = wine.install_demo(stored_device=None)
        wine.put_d3d9(UNKNOWN_CARD, card=card, vendor=card[0])
        launcher = wine.start(install / "Quorvex4Launcher.exe")
        wine.wait_panel()
        answer(wine, DETECT_CAPTION, DETECT_TEXT)
        wait_for(lambda: any(w["title"] in (caption, UNRECOGNISED_CAPTION)
                             for w in wine.windows_of()), 30, f"the message for {preset}")
        if any(w["title"] == UNRECOGNISED_CAPTION for w in wine.windows_of()):
            raise Failure(f"the card {card} got the unrecognised card's warning")
        answer(wine, caption, texts[IDS[text]], f"todays_card_{preset[:-4].lower()}")
        quit_launcher(wine, launcher)
        got = ini_values((wine.my_games() / "Quorvex4Prefs.ini").read_bytes())
        try:
            check_first_start_of_unknown_card(install, got, preset, vendor_keys=False)
        except Failure as failure:
            raise Failure(f"with the card {card}: {failure}") from None


@case
def first_start_on_a_wide_desktop_chooses_a_window_that_fits(wine):
    """On a 2560x1080 desktop (21:9) the detection chooses a window, 1920x1080, that the
    desktop holds whole."""
    install, prefs = first_start_with(wine, UNKNOWN_CARD, shot="wide_desktop_detection")
    wide = dict(FIRST_START_DISPLAY)
    # Windowed, so not borderless either (a full screen counts as borderless).
    wide.update({("display", "bfull screen"): "0", ("display", "bborderless"): "0",
                 ("launcher", "ulastaspectratio"): "0"})
    check_first_start_of_unknown_card(install, ini_values(prefs), display=wide)


first_start_on_a_wide_desktop_chooses_a_window_that_fits.screen = (2560, 1080)


def stored_device_of(prefs):
    return ini_values(prefs).get(("display", "sd3ddevice"))


@case
def a_start_ended_at_either_detection_box_leaves_the_card_stored(wine):
    """Ended from outside (killed, as a crash or a log-off ends it) while either box of a
    first start's detection is up: the card is recorded, at the second box with Low.ini's
    values, and the next start detects nothing."""
    for box in (DETECT_CAPTION, UNRECOGNISED_CAPTION):
        wine.fresh_player()
        install = wine.install_demo(stored_device=None)
        wine.put_d3d9(b"Quorvex Unknown Adapter 1")
        launcher = wine.start(install / "Quorvex4Launcher.exe")
        wine.wait_panel()
        if box == UNRECOGNISED_CAPTION:
            answer(wine, DETECT_CAPTION, DETECT_TEXT)
        wine.message_box(box)
        launcher.kill()
        launcher.wait(timeout=30)
        prefs_path = wine.my_games() / "Quorvex4Prefs.ini"
        wait_for(lambda: not any(p.name.endswith("~") for p in wine.my_games().iterdir()), 20,
                 "the ended launcher's files to settle")
        prefs = prefs_path.read_bytes()
        if stored_device_of(prefs) != '"Quorvex Unknown Adapter 1"':
            raise Failure(f"ended at {box!r}: the stored device is {stored_device_of(prefs)!r}")
        if box == UNRECOGNISED_CAPTION:
            check_first_start_of_unknown_card(install, ini_values(prefs))
        second_start_changes_nothing(wine, install, prefs)


@case
def a_linked_preferences_file_stays_linked(wine):
    """A preferences INI linked into another folder (as players link theirs into a synced
    one): a first start's detection writes the file the link leads to, and the link stays."""
    wine.fresh_player()
    install = wine.install_demo(stored_device=None)
    wine.put_d3d9(b"Quorvex Unknown Adapter 1")
    synced = wine.unix("C:\\Synced folder")
    synced.mkdir(parents=True, exist_ok=True)
    target = synced / "Quorvex4Prefs.ini"
    target.write_bytes((install / "Quorvex4" / "Quorvex4Prefs.ini").read_bytes())
    wine.my_games().mkdir(parents=True, exist_ok=True)
    link = wine.my_games() / "Quorvex4Prefs.ini"
    if link.exists() or link.is_symlink():
        link.unlink()
    link.symlink_to(target)
    launcher = wine.start(install / "Quorvex4Launcher.exe")
    wine.wait_panel()
    answer(wine, DETECT_CAPTION, DETECT_TEXT)
    answer(wine, UNRECOGNISED_CAPTION, UNRECOGNISED_TEXT)
    quit_launcher(wine, launcher)
    if not link.is_symlink() or link.resolve() != target.resolve():
        raise Failure("the preferences INI is no longer the link")
    check_first_start_of_unknown_card(install, ini_values(target.read_bytes()))
    strays = [p.name for p in list(synced.iterdir()) + list(wine.my_games().iterdir())
              if p.name.endswith("~")]
    if strays:
        raise Failure(f"copies left: {strays}")


@case
def install_path_as_other_installers_leave_it(wine):
    """Without its trailing backslash, or empty with the launcher started in the install
    folder (an empty value is the current folder): the same first start, Low.ini's values
    and not the defaults of a file that is not there, and the value left as it was."""
    for stored in (INSTALL_WIN.rstrip("\\"), ""):
        install, prefs = first_start_with(wine, b"Quorvex Unknown Adapter 1",
                                          installed_path=stored)
        try:
            check_first_start_of_unknown_card(install, ini_values(prefs))
        except Failure as failure:
            raise Failure(f"with {stored!r} registered: {failure}") from None
        if wine.installed_path() != stored:
            raise Failure(f"the value became {wine.installed_path()!r}, not {stored!r}")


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
    wait_for(lambda: any(w["title"] in (UNRECOGNISED_CAPTION, "Video Settings")
                         for w in wine.windows_of()), 30, "the preset message")
    box = next(w for w in wine.windows_of() if w["title"] in (UNRECOGNISED_CAPTION,
                                                              "Video Settings"))
    wine.click_child(box, "OK")
    quit_launcher(wine, launcher)
    got = ini_values((wine.my_games() / "Quorvex4Prefs.ini").read_bytes())
    stored = got.get(("display", "sd3ddevice"), "")
    if len(stored) < 3 or not (stored.startswith('"') and stored.endswith('"')):
        raise Failure(f"sD3DDevice is {stored!r}")

# The Options dialog's cases live beside these.
from options_cases import CASES as OPTIONS_CASES  # noqa: E402
CASES.update(OPTIONS_CASES)
# And those at other display scalings.
from dpi_cases import CASES as DPI_CASES  # noqa: E402
CASES.update(DPI_CASES)


# --- a player's whole journey in each text block ------------------------------------
from options_cases import (LANGUAGE_ROWS, LANGUAGES, RESOLUTION, WINDOWED,  # noqa: E402
                           answer_not_saved, chosen, close_with, open_options, pick_by_keys,
                           start_with_prefs, strings_of_block)
from options_cases import OK as OPTIONS_DIALOG  # noqa: E402

# No Steam name selects block 5; the Steam double hands the launcher the word it looks
# for, so that the block is seen on the screen like the others.
JOURNEY_LANGUAGES = dict(LANGUAGES, **{row.word: row.block for row in LANGUAGE_ROWS
                                       if not row.steam})
UNKNOWN_CARD = b"Quorvex Unknown Adapter 1"
SHADOW_KEYS = {("display", k) for k in ("ishadowmapresolution", "uishadowfilter",
                                        "uiorthoshadowfilter", "fblendsplitdirshadow",
                                        "imaxfocusshadows", "imaxfocusshadowsdialogue")}


@case
def journey_in_every_language(wine):
    """In every text block: a first start with both detection messages answered, Options,
    Windowed at 1280x720, Advanced, Ultra shadows on the first page and the actor fade at
    its end on the second, the sheet's OK, the dialog's OK, Play. The stand-in game's copy
    of the preferences INI holds these choices and every other key as the first start
    left it."""
    install = wine.install_demo(stored_device=None)
    wine.put_steam(install)
    wine.put_dsound(install)
    failures = []
    for language, block in JOURNEY_LANGUAGES.items():
        try:
            journey(wine, install, language, block)
        except Failure as failure:
            failures.append(f"{language} (block {block}): {failure}")
            for process in wine.processes:
                if process.poll() is None:
                    process.kill()
                    process.wait(timeout=10)
    if failures:
        raise Failure("; ".join(failures))


def journey(wine, install, language, block):
    texts = strings_of_block(block)
    wine.fresh_player()
    for record in ("started.txt", "found_prefs.ini"):
        (install / record).unlink(missing_ok=True)
    wine.put_d3d9(UNKNOWN_CARD)
    env = dict(wine.sound_env(), Q4_STEAM_LANGUAGE=language, Q4_GAME_SECONDS="1")
    launcher = wine.start(install / "Quorvex4Launcher.exe", env=env)
    panel = wine.wait_panel()
    answer(wine, texts[60], texts[61])
    answer(wine, texts[65], texts[66])
    prefs = wine.my_games() / "Quorvex4Prefs.ini"
    before = wait_for(lambda: (lambda got: got if ("display", "sd3ddevice") in got else None)(
        ini_values(prefs.read_bytes()) if prefs.exists() else {}), 20, "the first start's INI")
    check_first_start_of_unknown_card(install, before)

    dialog = open_options(wine, panel)
    if dialog["title"] != "Quorvex 4 " + texts[22]:
        raise Failure(f"the Options dialog's title is {dialog['title']!r}")
    wine.click_control(dialog, WINDOWED)
    dialog = wait_for(lambda: (lambda d: d if d and d["controls"][WINDOWED]["checked"] else None)(
        wine.dialog(OPTIONS_DIALOG)), 20, "the Windowed tick")
    dialog = pick_by_keys(wine, dialog, RESOLUTION, "1280x720")

    wine.click_control(dialog, ADVANCED)
    owner = dialog["windows_rect"]  # where Windows has it, as the sheet's places
    places = placed_sheet(wine, "Quorvex4Launcher.exe", (owner[2], owner[1]))
    # Shadow quality: the list dropped down, its fourth entry (Ultra) clicked.
    left, top, right, bottom = places.rects[("control", SHADOW_QUALITY)]
    item = places.items[SHADOW_QUALITY]
    wine.click((left + right) // 2, (top + bottom) // 2)
    time.sleep(1)
    wine.click((left + right) // 2, bottom + 1 + 3 * item + item // 2)
    time.sleep(0.5)
    # The second page; the actor fade's thumb takes the focus, End sends it to the top.
    wine.click(*places.centre("tab", 1))
    places = wait_for(lambda: (lambda p: p if p and ("thumb", ACTOR_FADE) in p.rects else None)(
        sheet_places(wine, "Quorvex4Launcher.exe")), 20, "the second page's actor fade")
    start = places.centre("thumb", ACTOR_FADE)
    wine.click(*start)
    wine.key("End")
    wait_for(lambda: (lambda p: p and p.centre("thumb", ACTOR_FADE)[0] > start[0])(
        sheet_places(wine, "Quorvex4Launcher.exe")), 20, "the actor fade at its end")
    wine.screenshot(f"journey_{block:02d}_sheet")
    wine.click(*places.centre("control", SHEET_OK))
    wait_for(lambda: sheet_places(wine, "Quorvex4Launcher.exe") is None, 20, "the sheet to close")
    close_with(wine, wine.wait_dialog(OPTIONS_DIALOG), OPTIONS_DIALOG)

    wine.click(*centre(panel, "play"))
    wine.expect_exit_zero(launcher, 60)
    wine.start_record(install, "the game to start")
    found = install / "found_prefs.ini"
    if not found.exists():
        raise Failure("the game found no preferences INI in the player's documents")
    if found.read_bytes() != prefs.read_bytes():
        raise Failure("the game's copy differs from the player's preferences INI")
    check_journey_choices(install, before, ini_values(found.read_bytes()))
    # Not waited for: the stand-in game ends by itself a second after its start.


def check_journey_choices(install, before, after):
    ultra = ini_values((install / "Ultra.ini").read_bytes())
    chosen = {("display", "bfull screen"): "0", ("display", "isize w"): "1280",
              ("display", "isize h"): "720",
              ("lod", "flodfadeoutmultactors"): ultra[("lod", "flodfadeoutmultactors")]}
    chosen.update({("display", k): v for k, v in SHADOW_GROUPS[5].items()})
    wrong = {key: (value, after.get(key)) for key, value in chosen.items()
             if key not in after or not same_number(after[key], value)}
    if wrong:
        raise Failure(f"the choices did not reach the INI (wanted, found): {wrong}")
    # The shadow quality writes a group of keys; the rest stays as the first start left it.
    changed = {key: (value, after.get(key)) for key, value in before.items()
               if key not in chosen and key not in SHADOW_KEYS
               and not same_number(after.get(key), value)}
    if changed:
        raise Failure(f"keys changed (first start, now): {changed}")
    # Keys that the dialog's OK adds are what the Low preset gives, and numbers.
    low = ini_values((install / "Low.ini").read_bytes())
    added = {key: value for key, value in after.items() if key not in before}
    wrong = {key: (low[key], value) for key, value in added.items()
             if key in low and key not in SHADOW_KEYS and not same_number(value, low[key])}
    wrong.update({key: value for key, value in added.items()
                  if not key[1].startswith("s") and not is_number(value)})
    if wrong:
        raise Failure(f"keys added by the dialog's OK are wrong: {wrong}")


def is_number(text):
    try:
        float(text)
        return True
    except ValueError:
        return False


def players_prefs(install):
    """A preferences INI of about 3.9 KB as a player's game leaves it: the shipped
    template recording the double's adapter, the game's own sections, the player's own
    keys last."""
    text = with_stored_device((install / "Quorvex4" / "Quorvex4Prefs.ini").read_bytes(),
                              DEFAULT_ADAPTER)
    for block, section in enumerate(("Interface", "Controls", "Audio", "Water", "Weather")):
        text += f"\r\n[{section}]\r\n".encode()
        text += b"".join(f"f{section}Setting{k}={k * 37 % 1000}.5000\r\n".encode()
                         for k in range(26))
    return text + b"\r\n[Player]\r\nsCharacterName=Ysolde of the Marches\r\nbMyOwnKey=1\r\n"


def player_files(**folders):
    """{folder/name: bytes} of every file in the named folders but the filler."""
    return {f"{label}/{path.name}": path.read_bytes() for label, folder in folders.items()
            for path in sorted(folder.iterdir()) if path.name != "filler"}


@case
def a_full_disk_loses_no_key(wine):
    """The player's documents game folder and local data folder each on a small file
    system of its own: with no room left, then with room in the documents one for a copy
    of the preferences INI but not for its grown text. A start with a new card, which
    cannot record it and so detects nothing, and then Options OK, which says the settings
    could not be saved, leave every file of the player's as it was."""
    install = wine.install_demo()
    prefs = players_prefs(install)
    if not 3800 < len(prefs) < 4096:
        raise Failure(f"the preferences INI is {len(prefs)} bytes, not within one 4 KB block")
    for room in (0, 4096):
        wine.fresh_player()
        with small_disk(wine.my_games()) as documents, \
                small_disk(wine.local_game_folder()) as local:
            (documents / "Quorvex4.ini").write_bytes((install / "Quorvex4_default.ini").read_bytes())
            (documents / "Quorvex4Prefs.ini").write_bytes(prefs)
            # Out of step with the Data folder: the start tries to write both lists.
            (local / "DLCList.txt").write_bytes(b"Gone.esp\r\n")
            (local / "plugins.txt").write_bytes(b"Gone.esp\r\n")
            fill_disk(documents, room)
            fill_disk(local)
            before = player_files(documents=documents, local=local)
            wine.put_d3d9(UNKNOWN_CARD)
            launcher = wine.start(install / "Quorvex4Launcher.exe")
            try:
                panel = wine.wait_panel()
                # With no room the card cannot be recorded, so nothing is detected. With
                # room for the copy the card's line fits in its 4 KB block, but the
                # preset's text does not: the detection says it could not save.
                detected = room > 0
                if detected:
                    answer(wine, DETECT_CAPTION, DETECT_TEXT)
                    answer_not_saved(wine, "the detection")
                no_box_for(wine, 2)
                wine.click_control(open_options(wine, panel), OPTIONS_DIALOG)
                answer_not_saved(wine, "Options OK")
                wait_for(lambda: wine.dialog(OPTIONS_DIALOG) is None, 15,
                         "the Options dialog to close")
                quit_launcher(wine, launcher)
            except Failure as failure:
                raise Failure(f"with {room} bytes of room: {failure}") from None
            after = player_files(documents=documents, local=local)
        if detected:
            # The one thing a save could make: the new card's record.
            name = "documents/Quorvex4Prefs.ini"
            card = b'sD3DDevice="' + UNKNOWN_CARD + b'"'
            if card not in after.get(name, b""):
                raise Failure(f"with {room} bytes of room the detection ran, but the card "
                              "is not recorded")
            # The platform rewrites the whole file for it, in its own layout: the keys
            # then count, each as it was but the card.
            keys_after, keys_before = ini_values(after.pop(name)), ini_values(before.pop(name))
            keys_after.pop(("display", "sd3ddevice"))
            keys_before.pop(("display", "sd3ddevice"), None)
            if keys_after != keys_before:
                raise Failure(f"with {room} bytes of room the preferences' keys changed: "
                              f"{sorted(set(keys_after.items()) ^ set(keys_before.items()))}")
        if after != before:
            lost = {key for key in ini_values(before["documents/Quorvex4Prefs.ini"])
                    if key not in ini_values(after.get("documents/Quorvex4Prefs.ini", b""))}
            changed = sorted(name for name in before.keys() | after.keys()
                             if before.get(name) != after.get(name))
            differ = {name: sorted(set(after.get(name, b"").splitlines()) ^
                                   set(before.get(name, b"").splitlines()))[:6]
                      for name in changed}
            raise Failure(f"with {room} bytes of room these files changed: {changed}; "
                          f"keys lost: {sorted(lost)}; lines: {differ}")


# --- the keyboard -----------------------------------------------------------------
# Real keys through the X server. Each case gives the keyboard to the launcher's window
# as a player would, by a click (on the panel's background, which only drags), and waits
# for what the keys make show, so that it holds with or without a window manager.
from options_cases import ASPECT  # noqa: E402

ANTI_ALIASING = IDS["IDC_OPTIONS_ANTIALIASING"]
OBJECT_FADE = IDS["IDC_SHEET_OBJECT_FADE"]


def focus_panel(wine, panel):
    """The panel takes the keyboard; the mouse then leaves it, so the images follow the
    keys alone. Without a window manager the X server gives the keys to the window under
    the pointer, so the panel's X window is also given the input focus outright; Wine then
    hands each key to whichever of the launcher's windows has the focus."""
    wine.click(panel[0] + 100, panel[1] + 100)
    wine.move_mouse(5, 5)
    found = subprocess.run(["xdotool", "search", "--name", "^Quorvex 4$"], env=wine.env,
                           capture_output=True, text=True, timeout=30).stdout.split()
    if not found:
        raise Failure("no X window is named Quorvex 4")
    for window in found:
        wine.xdotool("windowfocus", window)


def options_by_keys(wine, panel, launcher, row="english", press="Return", again=False):
    """Tab to Options on the panel (its image row lit), pressed with the key given; the
    dialog. again: the panel has the keyboard and its focus stayed on Options since the
    dialog last closed (a click would hide it)."""
    if not again:
        focus_panel(wine, panel)
        wine.key("Tab")
    wait_row(wine, f"keys_{row}_options_focused", panel, row, hover="options", launcher=launcher)
    wine.key(press)
    return wine.wait_dialog(OPTIONS_DIALOG, what="the Options dialog opened by keys")


def wait_chosen(wine, list_id, text):
    return wait_for(lambda: (lambda d: d if chosen(d, list_id) == text else None)(
        wine.dialog(OPTIONS_DIALOG)), 20, f"{text!r} chosen in list {list_id}")


def next_entry(dialog, list_id, step):
    entries = dialog["entries"][list_id]
    return entries[dialog["controls"][list_id]["selected"] + step]


def panel_by_keys(wine, language, press):
    """Tab and the arrows move the lit button round the four; Enter (or space) on Options
    opens the dialog, Esc closes it writing nothing; the focus stays on Options, and two
    steps on, Enter on Exit ends the launcher."""
    _, launcher, panel = start_panel(wine, env={"Q4_STEAM_LANGUAGE": language}, steam="plain")
    focus_panel(wine, panel)
    wait_row(wine, f"keys_{language}_start", panel, language, launcher=launcher)
    for key, lit in (("Tab", "options"), ("Down", "support"), ("shift+Tab", "options"),
                     ("Up", "play"), ("Left", "exit"), ("Right", "play"), ("Tab", "options")):
        wine.key(key)
        wait_row(wine, f"keys_{language}_{lit}", panel, language, hover=lit, launcher=launcher)
    prefs = wine.my_games() / "Quorvex4Prefs.ini"
    before = prefs.read_bytes()
    wine.key(press)
    wine.wait_dialog(OPTIONS_DIALOG, what=f"the Options dialog opened by {press}")
    wine.key("Escape")
    wait_for(lambda: wine.dialog(OPTIONS_DIALOG) is None, 20, "Esc to close the Options dialog")
    if prefs.read_bytes() != before:
        raise Failure("Esc in the Options dialog wrote the preferences INI")
    wait_row(wine, f"keys_{language}_back", panel, language, hover="options", launcher=launcher)
    wine.key("Tab", "Tab")
    wait_row(wine, f"keys_{language}_exit", panel, language, hover="exit", launcher=launcher)
    wine.key("Return")
    wine.expect_exit_zero(launcher)


@case
def panel_by_keys_in_english(wine):
    panel_by_keys(wine, "english", "Return")


@case
def panel_by_keys_in_russian(wine):
    panel_by_keys(wine, "russian", "space")


@case
def panel_esc_exits_and_enter_plays(wine):
    """Esc is Exit wherever the focus is; at the start Enter shows the focus on Play,
    where it starts hidden, and the next Enter presses it."""
    _, launcher, panel = start_panel(wine)
    focus_panel(wine, panel)
    wine.key("Tab")
    wait_row(wine, "keys_esc_before", panel, "english", hover="options", launcher=launcher)
    wine.key("Escape")
    wine.expect_exit_zero(launcher)

    install, launcher, panel = start_playable(wine)
    focus_panel(wine, panel)
    wine.key("Return")
    wait_row(wine, "keys_enter_shows_play", panel, "english", hover="play", launcher=launcher)
    wine.key("Return")
    wine.expect_exit_zero(launcher, 60)
    record = wine.start_record(install, "the game to start by Enter")
    if "quorvex4.exe" not in record.lower():
        raise Failure(f"Enter started {record!r}")
    wait_for(lambda: not wine.running("Quorvex4.exe"), 30, "the stand-in game to end")


def esc_closes_the_dialog_writing_nothing(wine, prefs, before):
    wine.key("Escape")
    wait_for(lambda: wine.dialog(OPTIONS_DIALOG) is None, 20, "Esc to close the dialog")
    if prefs.read_bytes() != before:
        raise Failure("Esc wrote the preferences INI")


def options_journey_by_keys(wine, language, block):
    """Without the mouse after the first click: Options from the panel, Medium by the
    arrows and the space bar, its message answered by Enter, anti-aliasing and the size
    one step each, Enter for OK; then the same changes again and Esc, which writes
    nothing."""
    texts = strings_of_block(block)
    install, launcher, panel = start_with_prefs(
        wine, b"[Display]\r\niSize W=1920\r\niSize H=1080\r\nbFull Screen=1\r\n",
        env={"Q4_STEAM_LANGUAGE": language})
    prefs = wine.my_games() / "Quorvex4Prefs.ini"
    dialog = options_by_keys(wine, panel, launcher, language)
    if dialog["title"] != "Quorvex 4 " + texts[22]:
        raise Failure(f"the Options dialog's title is {dialog['title']!r}")
    if dialog["controls"][ASPECT]["enabled"]:
        raise Failure("the aspect list is enabled in full screen")
    # The focus starts on the size list, the first list enabled; Low is three stops on.
    wine.key("Tab", "Tab", "Tab", "Right", "space")
    box = wine.message_box(texts[23])
    if not any(c["text"] == texts[19] for c in box["children"]):
        raise Failure(f"the preset's message says {box['children']}")
    wine.key("Return")
    wait_for(lambda: not any(w["title"] == texts[23] for w in wine.windows_of()), 20,
             "Enter to close the preset's message")
    if ini_values(prefs.read_bytes()).get(("display", "uishadowfilter")) != "2":
        raise Failure("Medium did not write its keys")
    dialog = wine.wait_dialog(OPTIONS_DIALOG)
    anti_aliasing = next_entry(dialog, ANTI_ALIASING, 1)
    size = next_entry(dialog, RESOLUTION, -1)
    # Back from Medium: Low (the group's stop), anisotropy, anti-aliasing (one down), the
    # size (one up), OK.
    wine.key("shift+Tab", "shift+Tab", "shift+Tab", "Down")
    wait_chosen(wine, ANTI_ALIASING, anti_aliasing)
    wine.key("shift+Tab", "Up")
    wait_chosen(wine, RESOLUTION, size)
    wine.screenshot(f"options_by_keys_{language}")
    wine.key("Return")
    wait_for(lambda: wine.dialog(OPTIONS_DIALOG) is None, 20, "Enter to close the dialog")
    written = ini_values(prefs.read_bytes())
    width, height = size.split()[0].split("x")
    if (written.get(("display", "isize w")), written.get(("display", "isize h"))) != (width, height):
        raise Failure(f"OK wrote the size {written.get(('display', 'isize w'))}x"
                      f"{written.get(('display', 'isize h'))}, not {size}")
    if written.get(("display", "santialiasing")) != "TAA":
        raise Failure(f"OK wrote sAntiAliasing={written.get(('display', 'santialiasing'))}")

    before = prefs.read_bytes()
    dialog = options_by_keys(wine, panel, launcher, language, press="space", again=True)
    wine.key("Up")
    wait_chosen(wine, RESOLUTION, next_entry(dialog, RESOLUTION, -1))
    wine.key("Tab", "Up")
    wait_chosen(wine, ANTI_ALIASING, next_entry(dialog, ANTI_ALIASING, -1))
    esc_closes_the_dialog_writing_nothing(wine, prefs, before)
    quit_launcher(wine, launcher)


@case
def options_journey_by_keys_in_english(wine):
    options_journey_by_keys(wine, "english", 0)


@case
def options_journey_by_keys_in_russian(wine):
    options_journey_by_keys(wine, "russian", 8)


@case
def advanced_sheet_by_keys(wine):
    """Options by keys, Advanced reached by the arrows and pressed by the space bar; in
    the sheet Ctrl+Tab turns to the second page, Tab reaches the object fade and End sends
    it to its top (the first control End moves: the page's others are lists after it); Esc closes the sheet alone, writing nothing; back on Advanced, Tab and
    Enter are the dialog's OK, which writes the fade."""
    install, launcher, panel = start_with_prefs(
        wine, (ROOT / "demo" / "Quorvex4" / "Quorvex4Prefs.ini").read_bytes())
    for name, text in SHEET_PRESETS.items():
        (install / name).write_bytes(text.encode())
    prefs = wine.my_games() / "Quorvex4Prefs.ini"
    dialog = options_by_keys(wine, panel, launcher)
    owner = dialog["windows_rect"]  # where Windows has it, as the sheet's places
    wine.key("Tab", "Tab", "Tab", "Left", "space")
    places = placed_sheet(wine, "Quorvex4Launcher.exe", (owner[2], owner[1]))
    wine.key("ctrl+Tab")
    places = wait_for(lambda: (lambda p: p if p and p.page == 1 else None)(
        sheet_places(wine, "Quorvex4Launcher.exe")), 20, "Ctrl+Tab to show the second page")
    start = places.centre("thumb", OBJECT_FADE)
    # The page that went leaves the focus on the tabs, which show. Tab then goes on until
    # End moves the fade.
    focus = wait_for(lambda: (lambda f: f if f and f["class"] == "SysTabControl32" else None)(
        keyboard_focus(wine)), 20, "the tabs to take the focus from the page that went")
    if not focus["shown"]:
        raise Failure(f"after Ctrl+Tab the focus is on a hidden control: {focus}")
    for attempt in range(4):
        wine.key("Tab", "End")
        try:
            wait_for(lambda: (lambda p: p and p.centre("thumb", OBJECT_FADE)[0] > start[0])(
                sheet_places(wine, "Quorvex4Launcher.exe")), 8, "the object fade at its end")
            break
        except Failure:
            wine.screenshot(f"advanced_sheet_by_keys_tab_{attempt}")
    else:
        raise Failure("no Tab reached the object fade")
    wine.screenshot("advanced_sheet_by_keys")
    before = prefs.read_bytes()
    wine.key("Escape")
    wait_for(lambda: sheet_places(wine, "Quorvex4Launcher.exe") is None, 20, "Esc to close the sheet")
    if wine.dialog(OPTIONS_DIALOG) is None:
        raise Failure("Esc in the sheet closed the Options dialog too")
    if prefs.read_bytes() != before:
        raise Failure("Esc in the sheet wrote the preferences INI")
    wine.key("Tab", "Return")
    wait_for(lambda: wine.dialog(OPTIONS_DIALOG) is None, 20, "Enter to close the dialog")
    fade = float(ini_values(prefs.read_bytes())[("lod", "flodfadeoutmultobjects")])
    if abs(fade - 12) > 1e-3:
        raise Failure(f"fLODFadeOutMultObjects is {fade}, not the top of 3..12")
    quit_launcher(wine, launcher)


def keyboard_focus(wine, exe_name="Quorvex4Launcher.exe"):
    """Where the program's keyboard focus is as a screen reader finds it: a dict of id,
    class, shown and the top-level window's title; None for none."""
    exe = wine.build / "tests" / "doubles" / "keyboard_focus.exe"
    try:
        result = subprocess.run([WINE, str(exe), exe_name], env=wine.env, capture_output=True,
                                timeout=20)
    except subprocess.TimeoutExpired:
        return None
    if result.returncode != 0:
        return None
    found = {}
    for line in result.stdout.decode("utf-8", "replace").splitlines():
        kind, _, rest = line.partition(" ")
        if kind == "focus":
            fields = rest.split(" ", 3) + [""]
            found.update(id=int(fields[0]), **{"class": fields[1]}, shown=fields[2] == "1",
                         window=fields[3])
    return found if "id" in found else None


def wait_focus(wine, control_id, what):
    return wait_for(lambda: (lambda f: f if f and f["id"] == control_id else None)(
        keyboard_focus(wine)), 20, what)


def hold(wine, key, seconds=1.5):
    """A key held down as a player holds it: the X server repeats it after its delay
    (660 ms on Xvfb, its own clock whatever the load), and Wine gives each repeat the
    previous-state bit; then its release. The cases wait for a state afterwards."""
    wine.xdotool("keydown", key)
    time.sleep(seconds)
    wine.xdotool("keyup", key)


def options_windows(wine):
    return [w for w in wine.windows_of() if w["title"] == "Quorvex 4 " + strings_of_block(0)[22]]


PUSH_BUTTONS = [IDS[f"IDC_OPTIONS_{name}"] for name in
                ("LOW", "MEDIUM", "HIGH", "ULTRA", "DEFAULT", "ADVANCED")]


@case
def keys_act_once_on_the_lit_button(wine):
    """By real keys: the system's focus is the lit button's, as a screen reader reads it;
    Enter with the mouse lighting Exit shows the focus on Play instead of playing; Enter
    held on Options opens the dialog once and writes nothing; Tab reaches every push
    button of the dialog; Alt and a letter reach their controls; Esc held in the dialog
    closes it and leaves the launcher running."""
    install, launcher, panel = start_playable(wine)
    prefs = wine.my_games() / "Quorvex4Prefs.ini"
    focus_panel(wine, panel)
    wait_focus(wine, IDS["IDC_PANEL_PLAY"], "the focus on Play at the start")
    wine.move_mouse(*centre(panel, "exit"))
    wait_row(wine, "keys_mouse_on_exit", panel, "english", hover="exit", launcher=launcher)
    wine.key("Return")
    wait_row(wine, "keys_enter_shows_play", panel, "english", hover="play", launcher=launcher)
    if (install / "started.txt").exists():
        raise Failure("Enter with the mouse on Exit started the game")
    wine.move_mouse(5, 5)
    wine.key("Tab")
    wait_row(wine, "keys_options_lit", panel, "english", hover="options", launcher=launcher)
    wait_focus(wine, IDS["IDC_PANEL_OPTIONS"], "the focus on Options")

    before = prefs.read_bytes()
    hold(wine, "Return")
    wine.wait_dialog(OPTIONS_DIALOG, what="the Options dialog opened by a held Enter")
    wait_focus(wine, RESOLUTION, "the focus on the size list")
    if len(options_windows(wine)) != 1 or prefs.read_bytes() != before:
        raise Failure(f"a held Enter opened {len(options_windows(wine))} dialogs or wrote the INI")
    walk = [IDS["IDC_OPTIONS_ANTIALIASING"], IDS["IDC_OPTIONS_ANISOTROPY"], *PUSH_BUTTONS,
            WINDOWED, OPTIONS_DIALOG, IDS["IDC_OPTIONS_CANCEL"], RESOLUTION]
    for control in walk:
        wine.key("Tab")
        wait_focus(wine, control, f"Tab to reach control {control}")
    wine.key("alt+w")
    wait_for(lambda: (lambda d: d if d and d["controls"][WINDOWED]["checked"] else None)(
        wine.dialog(OPTIONS_DIALOG)), 20, "Alt+W to tick Windowed")
    wait_focus(wine, WINDOWED, "the focus on Windowed")
    wine.key("alt+r")
    wait_focus(wine, RESOLUTION, "Alt+R to reach the size list")
    wine.screenshot("keys_mnemonics_english")

    hold(wine, "Escape")
    wait_for(lambda: wine.dialog(OPTIONS_DIALOG) is None, 20, "a held Esc to close the dialog")
    # A key after the held one finds the launcher still there, the repeats taken before it.
    wine.key("Tab")
    wait_row(wine, "keys_after_held_esc", panel, "english", hover="support", launcher=launcher)
    if prefs.read_bytes() != before:
        raise Failure("Esc wrote the preferences INI")
    wine.key("Escape")
    wine.expect_exit_zero(launcher)


@case
def mnemonics_and_the_sheet_by_keys_in_russian(wine):
    """In Russian by real keys: Alt and a Cyrillic letter reach the dialog's and the
    sheet's controls; after Ctrl+Tab and Ctrl+Page Down the focus is on the tabs, which
    show; Esc held closes the sheet alone, then Esc the dialog, writing nothing."""
    texts = strings_of_block(8)
    install, launcher, panel = start_with_prefs(
        wine, b"[Display]\r\niSize W=1920\r\niSize H=1080\r\nbFull Screen=1\r\n",
        env={"Q4_STEAM_LANGUAGE": "russian"})
    prefs = wine.my_games() / "Quorvex4Prefs.ini"
    before = prefs.read_bytes()
    dialog = options_by_keys(wine, panel, launcher, "russian")
    wine.key("alt+Cyrillic_o")
    wait_for(lambda: (lambda d: d if d and d["controls"][WINDOWED]["checked"] else None)(
        wine.dialog(OPTIONS_DIALOG)), 20, "Alt+О to tick Windowed")
    wine.key("alt+Cyrillic_er")
    wait_focus(wine, RESOLUTION, "Alt+Р to reach the size list")
    wine.key("alt+Cyrillic_de")
    places = placed_sheet(wine, "Quorvex4Launcher.exe", (dialog["rect"][2], dialog["rect"][1]))
    wait_focus(wine, IDS["IDC_SHEET_TEXTURE"], "the focus on the sheet's first list")
    wine.key("alt+Cyrillic_ie")
    wait_focus(wine, IDS["IDC_SHEET_SHADOW_QUALITY"], "Alt+Е to reach the shadow quality list")
    wine.screenshot("keys_mnemonics_russian_sheet")
    for turn, page in (("ctrl+Tab", 1), ("ctrl+Next", 0)):
        wine.key(turn)
        focus = wait_for(lambda: (lambda f: f if f and f["class"] == "SysTabControl32" else None)(
            keyboard_focus(wine)), 20, f"{turn} to leave the focus on the tabs")
        if not focus["shown"]:
            raise Failure(f"after {turn} the focus is on a hidden control: {focus}")
        wait_for(lambda: (lambda p: p if p and p.page == page else None)(
            sheet_places(wine, "Quorvex4Launcher.exe")), 20, f"{turn} to show page {page}")
    hold(wine, "Escape")
    wait_for(lambda: sheet_places(wine, "Quorvex4Launcher.exe") is None, 20, "Esc to close the sheet")
    # The held Esc's repeats closed nothing below: the dialog takes the next key.
    wine.key("Tab")
    wait_focus(wine, IDS["IDC_OPTIONS_WINDOWED"], "the dialog, still open, to take Tab")
    esc_closes_the_dialog_writing_nothing(wine, prefs, before)
    quit_launcher(wine, launcher)


@case
def options_takes_esc_below_the_start_up_box(wine):
    """A first start's unowned preset message up, Options opened from the panel takes its
    keys (Tab, Esc) while the box stays above it; the box then takes its click."""
    wine.fresh_player()
    install = wine.install_demo(stored_device=None)
    wine.put_d3d9(UNKNOWN_CARD)
    launcher = wine.start(install / "Quorvex4Launcher.exe")
    panel = wine.wait_panel()
    answer(wine, DETECT_CAPTION, DETECT_TEXT)
    wine.message_box(UNRECOGNISED_CAPTION)
    open_options(wine, panel)
    wait_focus(wine, RESOLUTION, "the focus on the dialog's size list")
    order = [w["title"] for w in wine.windows_of()]
    dialog_title = "Quorvex 4 " + strings_of_block(0)[22]
    if UNRECOGNISED_CAPTION not in order or dialog_title not in order or \
            order.index(UNRECOGNISED_CAPTION) > order.index(dialog_title):
        raise Failure(f"the box is not above the dialog: top to bottom {order}")
    wine.screenshot("options_below_the_start_up_box")
    wine.key("Tab")
    wait_focus(wine, IDS["IDC_OPTIONS_ANTIALIASING"], "Tab in the dialog while the box is up")
    wine.key("Escape")
    wait_for(lambda: wine.dialog(OPTIONS_DIALOG) is None, 20, "Esc to close the dialog below the box")
    answer(wine, UNRECOGNISED_CAPTION, UNRECOGNISED_TEXT)
    quit_launcher(wine, launcher)


def main():
    if sys.argv[1:] == ["--list"]:
        print("\n".join(CASES))
        return 0
    build, name = sys.argv[1], sys.argv[2]
    try:
        # A case may need a screen of another size, on a display of its own.
        with Wine(build, case=name, screen=getattr(CASES[name], "screen", None)) as wine:
            CASES[name](wine)
    except Failure as failure:
        print(f"FAILED {name}: {failure}")
        return 1
    except Skip as reason:
        print(f"skipped {name}: {reason}")
        return 77
    print(f"passed {name}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
