"""Screenshots of the launcher's windows in the languages of resources/languages.def, by
the e2e harness: python3 tests/e2e/gallery.py BUILD OUT [--docs DOCS] [LANGUAGE...]
(tools/gallery.sh runs it). A language is a row's name (english, latam, schinese); none
means every row.

For a language Steam can report: the first start's detection message and the adapter's
message that follows, the panel, the Options dialog, the message of its Medium preset,
the message that the settings could not be saved (OK with a read-only preferences INI),
the message that there is no sound device (Play), and the message of a second start
while the launcher runs; for every language (a block no Steam language chooses shows only here): both
pages of the advanced sheet, through the sheet preview. Each picture is the window cut
out of the screen; OUT/index.md lists them. With --docs, reduced copies go to
DOCS/gallery/ and DOCS/gallery.md is written afresh from the copies there."""
import argparse
import subprocess
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from harness import IDS, PANEL_SIZE, Failure, Wine, scaled, wait_for  # noqa: E402
from options_cases import (LANGUAGE_ROWS, MEDIUM, OK, languages, open_options,  # noqa: E402
                           strings_of_block)
from run_e2e import centre, install_with_presets, quit_launcher, start_sheet  # noqa: E402


class Gallery:
    def __init__(self, wine, out):
        self.wine, self.out, self.shots = wine, Path(out), []
        # Pictures taken at another DPI than 96 carry it in their names.
        self.dpi, self.suffix = 96, ""
        self.out.mkdir(parents=True, exist_ok=True)

    def cut(self, name, left, top, right, bottom, what):
        """The screen now, cut to that rectangle (screen pixels, right and bottom out)."""
        name, what = name + self.suffix, what + (f" at {self.dpi} DPI" if self.suffix else "")
        time.sleep(0.5)  # the window's last paint
        shot = self.wine.screenshot(f"gallery_{name}")
        target = self.out / f"{name}.png"
        subprocess.run(["convert", str(shot), "-crop",
                        f"{right - left}x{bottom - top}+{left}+{top}", "+repage", str(target)],
                       check=True, timeout=30)
        self.shots.append((name, what))
        print(f"{len(self.shots):3} {name}: {what}", flush=True)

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
        wine.put_dsound(install)
        env = dict(wine.sound_env(device=False), Q4_STEAM_LANGUAGE=language)
        launcher = wine.start(install / "Quorvex4Launcher.exe", env=env)
        size = tuple(scaled(v, self.dpi) for v in PANEL_SIZE)
        panel = wine.wait_panel(size=size)
        self.box([texts[60]], f"{language}_detect", "detection message")
        # The d3d9 double's adapter is in no table: the warning follows, Low applied.
        self.box([texts[65], texts[23]], f"{language}_unrecognised", "adapter message")
        wine.move_mouse(5, 5)
        self.wait_repainted()
        x, y = panel[:2]
        self.cut(f"{language}_panel", x, y, x + size[0], y + size[1], "panel")
        dialog = open_options(wine, panel, self.dpi)
        self.cut(f"{language}_options", *dialog["rect"], "Options dialog")
        wine.click_control(dialog, MEDIUM)
        self.box([texts[23]], f"{language}_preset", "preset message (Medium)")
        (wine.my_games() / "Quorvex4Prefs.ini").chmod(0o444)  # Wine's read-only attribute
        wine.click_control(wine.wait_dialog(OK), OK)
        self.box([texts[IDS["TEXT_VIDEO_SETTINGS"]]], f"{language}_not_saved",
                 "not-saved message (OK, the preferences INI read-only)")
        wait_for(lambda: wine.dialog(OK) is None, 20, "the Options dialog to close")
        wine.click(*centre(panel, "play", self.dpi))
        self.box(["Error"], f"{language}_no_sound", "no-sound message (Play)")
        second = wine.start(install / "Quorvex4Launcher.exe", env=env)
        self.box([RUNNING_CAPTION], f"{language}_running", "already-running message")
        wine.expect_exit_zero(second, who="the second start")
        quit_launcher(wine, launcher)

    def sheet(self, block):
        for page, what in ((0, "sheet, Detail page"), (1, "sheet, View distance page")):
            process, _, places = start_sheet(self.wine, block, page)
            self.cut(f"{languages.name(LANGUAGE_ROWS[block])}_sheet_{page}",
                     *places.rects[("sheet", 0)], what)
            wait_for(lambda: self.wine.post_quit("sheet_preview.exe"), 20, "the preview to quit")
            self.wine.expect_exit_zero(process, 30, "the sheet preview")

    def at_dpi(self, dpi, row):
        """The language's windows again, at that DPI, beside the 96 DPI ones."""
        self.dpi, self.suffix = dpi, f"_{dpi}dpi"
        self.wine.set_dpi(dpi)
        try:
            self.launcher(row.steam, row.block)
            self.sheet(row.block)
        finally:
            self.wine.set_dpi(96)
            self.dpi, self.suffix = 96, ""

    def index(self):
        lines = ["# Gallery", ""]
        for name, what in self.shots:
            lines.append(f"- {what}, {name.split('_')[0]}: ![{name}]({name}.png)")
        (self.out / "index.md").write_text("\n".join(lines) + "\n", encoding="utf-8")


# The already-running message's caption: the same English in every language, as its text.
RUNNING_CAPTION = "ERROR"


# The pictures of docs/gallery.md, in their order: name, words, the box's caption that
# the words name (a text number, or the caption itself), and whether it sits beside the
# one before.
DOC_PICTURES = (
    ("panel", "panel", None, False),
    ("options", "Options dialog", None, False),
    ("sheet_0", "advanced sheet, Detail page", None, False),
    ("sheet_1", "advanced sheet, View distance page", None, True),
    ("panel_144dpi", "panel at 144 DPI (150 %)", None, False),
    ("options_144dpi", "Options dialog at 144 DPI", None, False),
    ("sheet_0_144dpi", "advanced sheet at 144 DPI, Detail page", None, False),
    ("sheet_1_144dpi", "advanced sheet at 144 DPI, View distance page", None, True),
    ("detect", "First start, the detection message", 60, False),
    ("unrecognised", "Then the message for the test double's unknown card", 65, False),
    ("preset", "The Options dialog's Medium button", 23, False),
    ("not_saved", "Its OK when the preferences INI is read-only", 23, False),
    ("no_sound", "Play without a sound device", "Error", False),
    ("running", "A second start while the launcher runs (the same English text in "
     "every language)", RUNNING_CAPTION, False),
)
DOC_HEAD = """# Gallery

The launcher's windows in every language, under Wine on a virtual display, made by
`tools/gallery.sh` (all pictures and an index land in `build/gallery/`; the copies here
have fewer colours: `convert PICTURE -colors 256 PNG8:COPY`); this page is written by it
too, from the copies. The dialogs and messages are drawn in Tahoma, Wine's own, which
the test prefix carries (Chinese and Japanese glyphs from the prefix's WenQuanYi Micro
Hei). A block that no Steam language chooses (Latin American Spanish) shows only on the
sheet, through the sheet preview. The test desktop has a window manager, as Windows
always has, so the message boxes have their caption bars; each caption is also given in
words. The English windows are shown at 144 DPI (150 %) as well, where the panel grows
with the dialogs.
"""


def write_docs(out, docs):
    """Reduced copies of OUT's pictures in DOCS/gallery/, and DOCS/gallery.md from every
    copy there, row by row of the languages' table."""
    pictures = Path(docs) / "gallery"
    pictures.mkdir(parents=True, exist_ok=True)
    for shot in sorted(Path(out).glob("*.png")):
        copy, fresh = pictures / shot.name, pictures / f"new_{shot.name}"
        subprocess.run(["convert", str(shot), "-colors", "256", "-define",
                        "png:exclude-chunks=date,time", f"PNG8:{fresh}"], check=True, timeout=60)
        # A picture that shows the same keeps its file: the page's history shows changes.
        same = copy.exists() and subprocess.run(
            ["compare", "-metric", "AE", str(copy), str(fresh), "null:"],
            capture_output=True, text=True, timeout=60).stderr.strip() == "0"
        if same:
            fresh.unlink()
        else:
            fresh.replace(copy)
    lines = [DOC_HEAD]
    for row in LANGUAGE_ROWS:
        name = languages.name(row)
        shown = [(kind, what, caption, beside) for kind, what, caption, beside in DOC_PICTURES
                 if (pictures / f"{name}_{kind}.png").exists()]
        if not shown:
            continue
        texts = strings_of_block(row.block)
        lines.append(f"## {name}\n")
        for kind, what, caption, beside in shown:
            picture = f"![{what}, {name}](gallery/{name}_{kind}.png)"
            if caption is not None:
                said = caption if isinstance(caption, str) else texts[caption]
                lines.append(f'{what}, caption "{said}":\n')
            if beside and lines[-1].startswith("!["):
                lines[-1] = lines[-1].rstrip("\n") + " " + picture + "\n"
            else:
                lines.append(picture + "\n")
    (Path(docs) / "gallery.md").write_text("\n".join(lines), encoding="utf-8")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("out")
    parser.add_argument("--docs")
    parser.add_argument("language", nargs="*")
    args = parser.parse_args()
    rows = {languages.name(row): row for row in LANGUAGE_ROWS}
    unknown = [language for language in args.language if language not in rows]
    if unknown:
        print(f"no row of resources/languages.def is named {', '.join(unknown)}; "
              f"the names are {', '.join(rows)}")
        return 2
    chosen = [rows[language] for language in args.language] or LANGUAGE_ROWS
    with Wine(args.build) as wine:
        gallery = Gallery(wine, args.out)
        try:
            for row in chosen:
                if row.steam:
                    gallery.launcher(row.steam, row.block)
            install_with_presets(wine)
            for row in chosen:
                gallery.sheet(row.block)
            english = next(row for row in LANGUAGE_ROWS if row.steam == "english")
            if english in chosen:
                gallery.at_dpi(144, english)
        except Failure as failure:
            print(f"FAILED: {failure}")
            return 1
        finally:
            gallery.index()
    print(f"{len(gallery.shots)} pictures in {args.out}")
    if args.docs:
        write_docs(args.out, args.docs)
        print(f"{args.docs}/gallery.md written")
    return 0


if __name__ == "__main__":
    sys.exit(main())
