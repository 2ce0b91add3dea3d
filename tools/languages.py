#!/usr/bin/env python3
"""The rows of resources/languages.def, the one table of the launcher's text languages,
and of resources/button_images.def, the panel's button pictures, for the build, the
checks and the test scripts.

Both files are read by the C++ preprocessor too, and by nothing else: a row is a line
that begins with its macro, LANGUAGE(...) or BUTTON_IMAGES(...), with its fields in
C++'s literal syntax (whole numbers, "texts"), and may end in a // or /* */ comment;
every other line is blank or comment. Anything else is an error that names its line, so
that the build stops instead of one reader seeing a row another does not.

Usage (the configure step): languages.py [--strings-rc FILE] [--rows-header FILE]
  --strings-rc   writes the string table the Windows build compiles
  --rows-header  writes the rows as this reader found them, for the host test that
                 holds the C++ reading to this one
Each file is written only when its text changes. The strings files the table names are
printed, one a line."""
import ast
import re
import sys
from collections import namedtuple
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
TABLE = ROOT / "resources" / "languages.def"
IMAGES_TABLE = ROOT / "resources" / "button_images.def"
STRINGS = ROOT / "resources" / "strings"
FIELDS = ("block", "file", "word", "steam", "images", "face")
Language = namedtuple("Language", FIELDS)
IMAGE_FIELDS = ("language", "play", "play_hover", "options", "options_hover", "support",
                "support_hover", "exit", "exit_hover")
ButtonImages = namedtuple("ButtonImages", IMAGE_FIELDS)
BUTTONS = ("play", "options", "support", "exit")
PRAGMA = "#pragma code_page(65001)"
WHAT = {"file": "strings file", "word": "word", "steam": "Steam language"}


class TableError(Exception):
    pass


def code_lines(text):
    """Each line's text without its comments, as the preprocessor sees it (a comment
    marker inside a "text" is part of the text)."""
    lines, code, in_block, in_text, i = [], [], False, False, 0
    while i < len(text):
        c, pair = text[i], text[i:i + 2]
        if c == "\n":
            lines.append("".join(code))
            code, in_text = [], False
        elif in_block:
            if pair == "*/":
                in_block, i = False, i + 1
                code.append(" ")
        elif in_text:
            code.append(c)
            if pair in ('\\"', "\\\\"):
                code.append(text[i + 1])
                i += 1
            elif c == '"':
                in_text = False
        elif pair == "//":
            while i + 1 < len(text) and text[i + 1] != "\n":
                i += 1
        elif pair == "/*":
            in_block, i = True, i + 1
        else:
            code.append(c)
            in_text = c == '"'
        i += 1
    lines.append("".join(code))
    return lines, in_block


def rows_of(path, macro, fields, check):
    """The rows of a table file, each as a tuple of its fields; `check(fields)` says what
    is wrong with a row's fields, or nothing."""
    path = Path(path)
    lines, open_comment = code_lines(path.read_text(encoding="utf-8"))
    if open_comment:
        raise TableError("%s: a /* comment is never closed" % path.name)
    rows, pattern = [], re.compile(r"%s\((.*)\)$" % macro)
    for lineno, line in enumerate(lines, 1):
        code = line.strip()
        if not code:
            continue
        where = "%s:%d" % (path.name, lineno)
        match = pattern.match(code) if line.startswith(macro) else None
        try:
            values = ast.literal_eval("(" + match.group(1) + ",)") if match else None
        except (SyntaxError, ValueError):
            values = None
        problem = check(values) if values and len(values) == len(fields) else "not a row"
        if problem:
            raise TableError("%s: %s: %s(%s) and comments only, not: %s"
                             % (where, problem, macro, ", ".join(fields), code))
        rows.append((where, values))
    if not rows:
        raise TableError("%s holds no %s row" % (path.name, macro))
    return rows


def _language_fields(values):
    if not isinstance(values[0], int) or not all(isinstance(v, str) for v in values[1:]):
        return "a block number, then five texts"
    return None


def read(path=TABLE):
    """The language rows in block order. A row that cannot be read, one out of order, and
    a strings file, word or Steam language given to two rows are errors naming the line."""
    rows, seen = [], {}
    for where, values in rows_of(path, "LANGUAGE", FIELDS, _language_fields):
        row = Language(*values)
        if row.block != len(rows):
            raise TableError("%s: block %d where block %d is due (the rows go in block order)"
                             % (where, row.block, len(rows)))
        for field in ("file", "word", "steam"):
            value = getattr(row, field)
            if not value:
                continue
            if (field, value) in seen:
                raise TableError('%s: duplicate %s "%s": block %d has it already'
                                 % (where, WHAT[field], value, seen[(field, value)]))
            seen[(field, value)] = row.block
        rows.append(row)
    return rows


def _image_fields(values):
    if not isinstance(values[0], str) or not all(isinstance(v, int) for v in values[1:]):
        return "a language, then the normal and the hover bitmap of each button"
    return None


def button_images(path=IMAGES_TABLE):
    """The image rows in their order: each button's normal and hover bitmap ids."""
    rows, seen = [], {}
    for where, values in rows_of(path, "BUTTON_IMAGES", IMAGE_FIELDS, _image_fields):
        row = ButtonImages(*values)
        if row.language in seen:
            raise TableError('%s: duplicate language "%s": %s has it already'
                             % (where, row.language, seen[row.language]))
        seen[row.language] = where
        rows.append(row)
    return rows


def images_of(row):
    """(normal, hover) of Play, Options, Support and Exit."""
    return tuple((getattr(row, b), getattr(row, b + "_hover")) for b in BUTTONS)


def name(row):
    """The language's short name, from its strings file: latam, schinese."""
    return re.sub(r"^strings_\d+_", "", Path(row.file).stem)


def strings_rc(rows):
    """The string table the build compiles: every row's strings file, in block order."""
    return "\n".join([PRAGMA, ""] + ['#include "%s"' % row.file for row in rows]) + "\n"


def rows_header(rows):
    """The rows as this reader found them, in the C++ initializer syntax."""
    def text(value):
        return '"%s"' % value.replace("\\", "\\\\").replace('"', '\\"')
    lines = ["// Written by tools/languages.py from resources/languages.def: the rows as it reads them."]
    for row in rows:
        lines.append("{%d, %s}," % (row.block, ", ".join(text(v) for v in row[1:])))
    return "\n".join(lines) + "\n"


def write_if_changed(path, text):
    path = Path(path)
    if path.exists() and path.read_text(encoding="utf-8") == text:
        return
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(text, encoding="utf-8")


def main(argv):
    outputs = {"--strings-rc": None, "--rows-header": None}
    args = list(argv)
    while args:
        option = args.pop(0)
        if option not in outputs or not args:
            print(__doc__, file=sys.stderr)
            return 2
        outputs[option] = args.pop(0)
    try:
        rows = read()
        images = {row.language for row in button_images()}
        for row in rows:
            if row.images not in images:
                raise TableError('block %d: no row "%s" in %s'
                                 % (row.block, row.images, IMAGES_TABLE.name))
        missing = [row for row in rows if not (STRINGS / row.file).is_file()]
        if missing:
            raise TableError("; ".join("block %d: resources/strings/%s is not there"
                                       % (row.block, row.file) for row in missing))
    except (OSError, TableError) as error:
        print("error: %s" % error, file=sys.stderr)
        return 1
    if outputs["--strings-rc"]:
        write_if_changed(outputs["--strings-rc"], strings_rc(rows))
    if outputs["--rows-header"]:
        write_if_changed(outputs["--rows-header"], rows_header(rows))
    for row in rows:
        print(row.file)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
