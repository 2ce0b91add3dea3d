#!/usr/bin/env python3
"""End-to-end cases: the real launcher under Wine on the demo install.
Usage: run_e2e.py BUILD_DIR CASE   (or --list)"""
import shutil
import sys
import time

from harness import Failure, Wine, wait_for

CASES = {}


def case(function):
    CASES[function.__name__] = function
    return function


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
    wait_for(wine.post_quit, 20, "the launcher to take the quit request")
    code = wine.wait_exit(launcher)
    if code != 0:
        raise Failure(f"exit code {code}")


@case
def uninstall_removes_the_key(wine):
    wine.fresh_player()
    install = wine.install_demo()
    launcher = wine.start(install / "Quorvex4Launcher.exe", "-uninstall")
    code = wine.wait_exit(launcher, 60)
    if code != 0:
        raise Failure(f"exit code {code}")
    if wine.installed_path() is not None:
        raise Failure("the install key is still there")
    if wine.my_games().exists():
        raise Failure("the uninstall mode touched the player's folders")


@case
def newer_installed_launcher_takes_over(wine):
    wine.fresh_player()
    install = wine.install_demo()
    shutil.copy2(wine.build / "tests" / "doubles" / "newer" / "Quorvex4Launcher.exe", install)
    runner = wine.drive_c / "Launcher"
    shutil.rmtree(runner, ignore_errors=True)
    runner.mkdir()
    shutil.copy2(wine.build / "Quorvex4Launcher.exe", runner)
    launcher = wine.start(runner / "Quorvex4Launcher.exe", "-uninstall",
                          env={"Q4_GAME_SECONDS": "3"})
    code = wine.wait_exit(launcher, 60)
    if code != 0:
        raise Failure(f"exit code {code}")
    record = wait_for(lambda: (install / "started.txt").exists() and
                      (install / "started.txt").read_text(encoding="utf-16-le", errors="replace"),
                      30, "the newer launcher to start")
    if "-uninstall" in record:
        raise Failure(f"the newer launcher got parameters: {record!r}")
    if wine.my_games().exists() or wine.local_game_folder().exists():
        raise Failure("the older launcher touched the player's folders")
    if wine.installed_path() is None:
        raise Failure("the uninstall mode ran in the older launcher")


@case
def missing_registration_is_repaired_with_rights(wine):
    wine.fresh_player()
    install = wine.install_demo(register=False)
    launcher = wine.start(install / "Quorvex4Launcher.exe")
    code = wine.wait_exit(launcher, 60)
    if code != 0:
        raise Failure(f"exit code {code}")
    value = wait_for(wine.installed_path, 20, "the repaired registration")
    if value != "C:\\Games\\Quorvex4\\":
        raise Failure(f"Installed Path is {value!r}")
    # The restarted copy finds the registration and starts normally.
    wait_for(lambda: wine.my_games().is_dir(), 60, "the restarted launcher's folders")
    wait_for(wine.post_quit, 20, "the restarted launcher to take the quit request")
    wait_for(lambda: not wine.running("Quorvex4Launcher.exe"), 30, "the restarted launcher to end")


def quit_launcher(wine, launcher):
    wait_for(wine.post_quit, 20, "the launcher to take the quit request")
    code = wine.wait_exit(launcher)
    if code != 0:
        raise Failure(f"exit code {code}")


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
    mine = b"[Display]\r\niSize W=2560\r\n"
    prefs_ini.write_bytes(mine)
    launcher = wine.start(install / "Quorvex4Launcher.exe")
    wait_for(lambda: same_bytes(game_ini, shipped), 60, "the default INI over the game INI")
    quit_launcher(wine, launcher)
    if prefs_ini.read_bytes() != mine:
        raise Failure(f"the player's preferences changed: {prefs_ini.read_bytes()!r}")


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
