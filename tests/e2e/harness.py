"""The Wine side of the end-to-end tests: a scratch prefix, a virtual display, the demo
install registered in the prefix, the launcher started as a player would, and waits
that always time out. Every process started here is ended here."""
import os
import shutil
import signal
import subprocess
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
WINE = "/usr/lib/wine/wine64"
WINESERVER = next(p for p in ("/usr/lib/wine/wineserver64", "/usr/lib/wine/wineserver")
                  if os.path.exists(p))
INSTALL_KEY = r"HKLM\Software\Wow6432Node\Veldmoor Softworks\Quorvex4"
INSTALL_WIN = "C:\\Games\\Quorvex4\\"


class Failure(Exception):
    pass


def wait_for(condition, timeout, what):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.2)
    raise Failure(f"timed out after {timeout}s waiting for {what}")


class Wine:
    def __init__(self, build):
        self.build = Path(build).resolve()
        self.prefix = self.build.parent / "wineprefix"
        self.env = dict(os.environ, WINEPREFIX=str(self.prefix), WINEDEBUG="-all",
                        WINEARCH="win64", WINEDLLOVERRIDES="mscoree,mshtml=")
        self.xvfb = None
        self.processes = []
        self.drive_c = self.prefix / "drive_c"

    # --- set-up and tear-down -------------------------------------------------
    def __enter__(self):
        if not self.env.get("DISPLAY"):
            self._start_display()
        subprocess.run(["bash", "-c", f'source "{ROOT}/tools/wine-env.sh" && wine_prepare'],
                       env=self.env, check=True, timeout=400)
        return self

    def __exit__(self, *exc):
        for process in self.processes:
            if process.poll() is None:
                process.kill()
                process.wait(timeout=10)
        subprocess.run([WINESERVER, "-k"], env=self.env, timeout=30,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if self.xvfb:
            self.xvfb.terminate()
            self.xvfb.wait(timeout=10)

    def _start_display(self):
        for n in range(130, 200):
            if os.path.exists(f"/tmp/.X11-unix/X{n}") or os.path.exists(f"/tmp/.X{n}-lock"):
                continue
            self.xvfb = subprocess.Popen(["Xvfb", f":{n}", "-screen", "0", "1920x1080x24",
                                          "-nolisten", "tcp"],
                                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            self.env["DISPLAY"] = f":{n}"
            wait_for(lambda: os.path.exists(f"/tmp/.X11-unix/X{n}"), 10, "Xvfb")
            return
        raise Failure("no free X display")

    # --- paths ----------------------------------------------------------------
    def unix(self, windows_path):
        assert windows_path[:3].upper() == "C:\\"
        return self.drive_c / windows_path[3:].replace("\\", "/")

    def user_folder(self, *parts):
        users = self.drive_c / "users"
        profile = next(p for p in users.iterdir() if p.name != "Public")
        return profile.joinpath(*parts)

    def my_games(self):
        return self.user_folder("Documents", "My Games", "Quorvex4")

    def local_game_folder(self):
        return self.user_folder("AppData", "Local", "Quorvex4")

    # --- the install ----------------------------------------------------------
    def fresh_player(self):
        """Forgets everything a previous case left for the player."""
        shutil.rmtree(self.user_folder("Documents", "My Games"), ignore_errors=True)
        shutil.rmtree(self.local_game_folder(), ignore_errors=True)

    def install_demo(self, register=True):
        target = self.unix(INSTALL_WIN)
        shutil.rmtree(target, ignore_errors=True)
        shutil.copytree(ROOT / "demo", target, ignore=shutil.ignore_patterns("README.md"))
        shutil.copy2(self.build / "Quorvex4Launcher.exe", target)
        shutil.copy2(self.build / "tests" / "doubles" / "Quorvex4.exe", target)
        self.unregister()
        if register:
            self.reg("add", INSTALL_KEY, "/v", "Installed Path", "/t", "REG_SZ",
                     "/d", INSTALL_WIN, "/f")
        return target

    def reg(self, *args, check=True):
        result = subprocess.run([WINE, "reg", *args], env=self.env, capture_output=True,
                                text=True, timeout=60)
        if check and result.returncode != 0:
            raise Failure(f"reg {args} failed: {result.stdout} {result.stderr}")
        return result

    def unregister(self):
        self.reg("delete", INSTALL_KEY, "/f", check=False)

    def installed_path(self):
        """The registered value, or None."""
        result = self.reg("query", INSTALL_KEY, "/v", "Installed Path", check=False)
        if result.returncode != 0:
            return None
        for line in result.stdout.splitlines():
            if "Installed Path" in line and "REG_SZ" in line:
                return line.split("REG_SZ", 1)[1].strip()
        return None

    # --- processes ------------------------------------------------------------
    def start(self, exe_unix_path, *args, cwd=None, env=None):
        process = subprocess.Popen([WINE, str(exe_unix_path), *args],
                                   cwd=str(cwd or Path(exe_unix_path).parent),
                                   env=dict(self.env, **(env or {})),
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                   start_new_session=True)
        self.processes.append(process)
        return process

    def run_tool(self, name, *args, timeout=60):
        exe = self.build / "tests" / "doubles" / name
        return subprocess.run([WINE, str(exe), *args], env=self.env, timeout=timeout,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode

    def post_quit(self, exe_name="Quorvex4Launcher.exe"):
        """Sends the quit request to every running copy; true when one was found."""
        return self.run_tool("post_quit.exe", exe_name) == 0

    def running(self, exe_name):
        """Whether a Windows process of that name runs in the prefix."""
        return self.run_tool("post_quit.exe", "--count", exe_name) == 0

    def wait_exit(self, process, timeout=30):
        try:
            return process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise Failure(f"process did not end within {timeout}s")

    def screenshot(self, name):
        folder = self.build / "screenshots"
        folder.mkdir(exist_ok=True)
        target = folder / f"{name}.png"
        subprocess.run(["import", "-window", "root", str(target)], env=self.env, timeout=30,
                       check=True)
        return target
