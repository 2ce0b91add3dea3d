"""The rows of resources/languages.def, the one table of the launcher's text languages,
for the checks and the test scripts."""
import ast
import re
from collections import namedtuple
from pathlib import Path

TABLE = Path(__file__).resolve().parent.parent / "resources" / "languages.def"
FIELDS = ("block", "file", "word", "steam", "images", "face")
Language = namedtuple("Language", FIELDS)
ROW = re.compile(r"LANGUAGE\((.*)\)\s*$")
PRAGMA = "#pragma code_page(65001)"


class TableError(Exception):
    pass


def read(path=TABLE):
    """The rows in block order; a row that cannot be read, or one out of order, is an
    error that names its line."""
    rows = []
    for lineno, line in enumerate(Path(path).read_text(encoding="utf-8").splitlines(), 1):
        if not line.startswith("LANGUAGE"):
            continue
        where = "%s:%d" % (Path(path).name, lineno)
        match = ROW.match(line)
        try:
            fields = ast.literal_eval("(" + match.group(1) + ",)") if match else None
        except (SyntaxError, ValueError):
            fields = None
        if not fields or len(fields) != len(FIELDS) or not isinstance(fields[0], int) or \
                not all(isinstance(f, str) for f in fields[1:]):
            raise TableError("%s: not a row LANGUAGE(block, %s): %s"
                             % (where, ", ".join('"%s"' % f for f in FIELDS[1:]), line))
        row = Language(*fields)
        if row.block != len(rows):
            raise TableError("%s: block %d where block %d is due (the rows go in block order)"
                             % (where, row.block, len(rows)))
        rows.append(row)
    if not rows:
        raise TableError("%s holds no LANGUAGE row" % Path(path).name)
    return rows


def name(row):
    """The language's short name, from its strings file: latam, schinese."""
    return re.sub(r"^strings_\d+_", "", Path(row.file).stem)


def strings_rc(rows):
    """The string table the build compiles: every row's strings file, in block order
    (CMakeLists.txt writes the same)."""
    return "\n".join([PRAGMA, ""] + ['#include "%s"' % row.file for row in rows]) + "\n"
