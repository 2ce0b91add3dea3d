"""Screenshots of the launcher's windows in every language, by the e2e harness:
python3 tests/e2e/gallery.py BUILD OUT (tools/gallery.sh runs it).

For each language Steam can report: the first start's detection message and the
adapter's message that follows, the panel, the Options dialog and the message of its
Medium preset; for each of the eleven text
blocks (block 5 is never reported by Steam, so only the sheet shows it): both pages of
the advanced sheet, through the sheet preview. Each picture is the window cut out of
the screen; OUT/index.md lists them."""
import subprocess
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from harness import Failure, Wine, wait_for  # noqa: E402
from options_cases import LANGUAGES, MEDIUM, open_options, strings_of_block  # noqa: E402
from run_e2e import install_with_presets, quit_launcher, start_sheet  # noqa: E402

BLOCK_NAMES = ["english", "french", "italian", "german", "spanish", "latam", "polish",
               "brazilian", "russian", "schinese", "japanese"]


class Gallery:
    def __init__(self, wine, out):
        self.wine, self.out, self.shots = wine, Path(out), []
        self.out.mkdir(parents=True, exist_ok=True)

    def cut(self, name, left, top, right, bottom, what):
        """The screen now, cut to that rectangle (screen pixels, right and bottom out)."""
        time.sleep(0.5)  # the window's last paint
        shot = self.wine.screenshot(f"gallery_{name}")
        target = self.out / f"{name}.png"
        subprocess.run(["convert", str(shot), "-crop",
                        f"{right - left}x{bottom - top}+{left}+{top}", "+repage", str(target)],
                       check=True, timeout=30)
        self.shots.append((name, what))

    def centre_pixel(self):
        left, top, right, bottom = self.last_box
        shot = self.wine.screenshot("gallery_repaint")
        return subprocess.run(["convert", str(shot), "-crop",
                               f"1x1+{(left + right) // 2}+{(top + bottom) // 2}", "-format",
                               "%[pixel:p{0,0}]", "info:"], capture_output=True, text=True,
                              check=True, timeout=30).stdout

    def wait_repainted(self):
        """Until the place of the last message box shows something else than the box's
        face there: a closed box may stay on screen until the window below repaints."""
        wait_for(lambda: self.centre_pixel() != self.box_pixel, 20,
                 "the panel to repaint where the message box was")

    def box(self, captions, name, what):
        """The first message box with one of these captions; its caption goes into the
        index too."""
        box = wait_for(lambda: next((w for w in self.wine.windows_of()
                                     if w["title"] in captions), None), 30,
                       f"a message box {captions}")
        caption = box["title"]
        self.cut(name, *box["rect"], f"{what} (caption: {caption})")
        self.last_box = box["rect"]
        self.box_pixel = self.centre_pixel()
        self.wine.click_child(box, "OK")
        wait_for(lambda: not any(w["title"] == caption for w in self.wine.windows_of()), 20,
                 f"the {caption!r} box to close")

    def launcher(self, language, block):
        wine, texts = self.wine, strings_of_block(block)
        wine.fresh_player()
        # The shipped preferences template: the first start detects the adapter.
        install = wine.install_demo(stored_device=None)
        wine.put_steam(install)
        launcher = wine.start(install / "Quorvex4Launcher.exe",
                              env={"Q4_STEAM_LANGUAGE": language})
        panel = wine.wait_panel()
        self.box([texts[60]], f"{language}_detect", "detection message")
        # The d3d9 double's adapter is in no table: the warning follows, Low applied.
        self.box([texts[65], texts[23]], f"{language}_unrecognised", "adapter message")
        wine.move_mouse(5, 5)
        self.wait_repainted()
        x, y = panel[:2]
        self.cut(f"{language}_panel", x, y, x + 835, y + 400, "panel")
        dialog = open_options(wine, panel)
        self.cut(f"{language}_options", *dialog["rect"], "Options dialog")
        wine.click_control(dialog, MEDIUM)
        self.box([texts[23]], f"{language}_preset", "preset message (Medium)")
        quit_launcher(wine, launcher)

    def sheet(self, block):
        for page, what in ((0, "sheet, Detail page"), (1, "sheet, View distance page")):
            process, _, places = start_sheet(self.wine, block, page)
            self.cut(f"{BLOCK_NAMES[block]}_sheet_{page}", *places.rects[("sheet", 0)], what)
            wait_for(lambda: self.wine.post_quit("sheet_preview.exe"), 20, "the preview to quit")
            self.wine.expect_exit_zero(process, 30, "the sheet preview")

    def index(self):
        lines = ["# Gallery", ""]
        for name, what in self.shots:
            lines.append(f"- {what}, {name.split('_')[0]}: ![{name}]({name}.png)")
        (self.out / "index.md").write_text("\n".join(lines) + "\n", encoding="utf-8")


def main():
    build, out = sys.argv[1], sys.argv[2]
    with Wine(build) as wine:
        gallery = Gallery(wine, out)
        try:
            for language, block in LANGUAGES.items():
                gallery.launcher(language, block)
            install_with_presets(wine)
            for block in range(len(BLOCK_NAMES)):
                gallery.sheet(block)
        except Failure as failure:
            print(f"FAILED: {failure}")
            return 1
        finally:
            gallery.index()
    print(f"{len(gallery.shots)} pictures in {out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
