#!/usr/bin/env python3
"""Sanity checks for the launcher string tables in resources/strings/: one file for
each row of resources/languages.def, and no other.

Usage: check_strings.py [--windres] [--root DIR]

With --windres (or when x86_64-w64-mingw32-windres is on PATH and --no-windres
is not given) the tables are also compiled and the texts read back from the
.res file are compared with the sources.
"""
import argparse
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # nothing lands in the source tree
import languages  # noqa: E402

ROWS = []   # the table's rows, read by main()
TABLE_NAME = os.path.join("resources", "languages.def")
MAX_LEN = 259
GAME = "Quorvex 4"
IDS_HEADER = os.path.join("resources", "resource_ids.h")
# The text numbers this check knows by name; read from IDS_HEADER by load_numbers().
TEXTS = ANISO_SUFFIX = LETTERBOX = None
GAME_TEXTS = ()   # texts that mention the game by name
MNEMONIC_TEXTS = frozenset()  # texts whose control underlines a letter (MNEMONIC_TEXTS)
PRAGMA = languages.PRAGMA
WINDRES = "x86_64-w64-mingw32-windres"


def load_numbers(root):
    """The block's size and the text numbers checked here, as the code has them."""
    global TEXTS, ANISO_SUFFIX, LETTERBOX, GAME_TEXTS, MNEMONIC_TEXTS
    with open(os.path.join(root, IDS_HEADER), encoding="utf-8") as f:
        header = f.read()
    numbers = {name: int(value) for name, value in
               re.findall(r"^#define\s+(\w+)\s+(\d+)", header, re.M)}
    listed = re.search(r"^#define\s+MNEMONIC_TEXTS\s+((?:.*\\\n)*.*)$", header, re.M)
    if not listed:
        raise Fail("%s names no MNEMONIC_TEXTS" % IDS_HEADER)
    names = [n for n in re.split(r"[\s,\\]+", listed.group(1)) if n]
    unknown = [n for n in names if n not in numbers]
    if unknown:
        raise Fail("%s: MNEMONIC_TEXTS names %s, which it does not define"
                   % (IDS_HEADER, ", ".join(unknown)))
    MNEMONIC_TEXTS = frozenset(numbers[n] for n in names)
    try:
        TEXTS = numbers["TEXTS_PER_BLOCK"]
        ANISO_SUFFIX = numbers["TEXT_SAMPLES"]
        LETTERBOX = numbers["TEXT_LETTERBOX"]
        GAME_TEXTS = tuple(numbers[name] for name in
                           ("TEXT_NOT_INSTALLED", "TEXT_NO_SOUND_DEVICE", "TEXT_WILL_DETECT"))
    except KeyError as missing:
        raise Fail("%s names no %s" % (IDS_HEADER, missing))


def res_id(k, n):
    return 10000 + 1000 * k + n


def file_name(k):
    return ROWS[k].file


class Fail(Exception):
    pass


def parse_literal(src, pos, where):
    """src[pos] is the opening quote. Returns (text, new_pos)."""
    out = []
    i = pos + 1
    while True:
        if i >= len(src):
            raise Fail("%s: unterminated string" % where)
        c = src[i]
        if c == '"':
            if src.startswith('""', i):
                out.append('"')
                i += 2
                continue
            return "".join(out), i + 1
        if c == "\n":
            raise Fail("%s: line break inside a string literal" % where)
        if c == "\\":
            nxt = src[i + 1:i + 2]
            if nxt == "n":
                out.append("\n")
            elif nxt == "t":
                out.append("\t")
            elif nxt == "\\":
                out.append("\\")
            elif nxt == '"':
                out.append('"')
            else:
                raise Fail("%s: unsupported escape \\%s" % (where, nxt))
            i += 2
            continue
        out.append(c)
        i += 1


ENTRY = re.compile(r"\s*(\d+)\s*,?\s*")


def parse_rc(path):
    """Returns a list of (id, text, line) from the STRINGTABLE of one file."""
    name = os.path.basename(path)
    with open(path, "rb") as f:
        raw = f.read()
    if raw.startswith(b"\xef\xbb\xbf"):
        raise Fail("%s: has a UTF-8 BOM" % name)
    try:
        src = raw.decode("utf-8")
    except UnicodeDecodeError as e:
        raise Fail("%s: not valid UTF-8 (%s)" % (name, e))
    src = src.replace("\r\n", "\n")
    lines = src.split("\n")
    if lines[0].strip() != PRAGMA:
        raise Fail("%s: first line must be %s" % (name, PRAGMA))

    entries = []
    state = "outside"
    tables = 0
    for lineno, line in enumerate(lines, 1):
        where = "%s:%d" % (name, lineno)
        s = line.strip()
        if not s or s.startswith("//") or s.startswith("#"):
            continue
        if state == "outside":
            if s.upper() == "STRINGTABLE":
                state = "header"
                tables += 1
                continue
            raise Fail("%s: unexpected text outside STRINGTABLE: %r" % (where, s))
        if state == "header":
            if s.upper() in ("BEGIN", "{"):
                state = "body"
                continue
            raise Fail("%s: expected BEGIN" % where)
        # body
        if s.upper() in ("END", "}"):
            state = "outside"
            continue
        m = ENTRY.match(line)
        if not m:
            raise Fail("%s: cannot parse entry: %r" % (where, s))
        pos = m.end()
        if pos >= len(line) or line[pos] != '"':
            raise Fail("%s: expected a string after the id" % where)
        text, end = parse_literal(line, pos, where)
        rest = line[end:].strip()
        if rest and not rest.startswith("//"):
            raise Fail("%s: trailing text after string: %r" % (where, rest))
        entries.append((int(m.group(1)), text, lineno))
    if state != "outside":
        raise Fail("%s: STRINGTABLE not closed with END" % name)
    if tables != 1:
        raise Fail("%s: expected exactly one STRINGTABLE, found %d" % (name, tables))
    return entries


def ampersand_problems(where, n, text):
    """A text of MNEMONIC_TEXTS marks one letter or digit with an ampersand and writes an
    ampersand itself as "&&"; no other text holds one: a control would underline the next
    letter, a message or a list would show both."""
    singles = re.findall(r"&(.?)", text.replace("&&", ""))
    if n not in MNEMONIC_TEXTS:
        if "&" in text:
            return ["%s: an ampersand in a text that takes no mnemonic" % where]
        return []
    if len(singles) != 1:
        return ["%s: %d mnemonics; a text of MNEMONIC_TEXTS marks exactly one letter"
                % (where, len(singles))]
    if not singles[0].isalnum():
        return ["%s: the mnemonic marks %r, not a letter or digit" % (where, singles[0])]
    return []


def check_sources(sdir):
    problems = []
    table = {}
    seen = {}
    listed = {row.file for row in ROWS}
    for name in sorted(os.listdir(sdir)):
        if name == "strings.rc":
            # launcher.rc's include would find it before the one the build writes.
            problems.append("strings.rc: the build writes the string table from %s; "
                            "this one would be compiled instead" % TABLE_NAME)
        elif name.endswith(".rc") and name not in listed:
            problems.append("%s has no row in %s: it is never built" % (name, TABLE_NAME))
    for k in range(len(ROWS)):
        path = os.path.join(sdir, file_name(k))
        if not os.path.isfile(path):
            problems.append("block %d: missing file %s (%s)" % (k, file_name(k), TABLE_NAME))
            continue
        try:
            entries = parse_rc(path)
        except Fail as e:
            problems.append(str(e))
            continue
        for rid, text, lineno in entries:
            where = "%s:%d (id %d)" % (file_name(k), lineno, rid)
            if rid in seen:
                problems.append("%s: duplicate id, first seen in %s" % (where, seen[rid]))
                continue
            seen[rid] = where
            kk, n = divmod(rid - 10000, 1000)
            if rid >= 10000 and kk == k and n >= TEXTS:
                problems.append("%s: text %d is past the block's end: a block holds %d texts "
                                "(TEXTS_PER_BLOCK in %s)" % (where, n, TEXTS, IDS_HEADER))
                continue
            if rid < 10000 or kk != k:
                problems.append("%s: id does not belong in this file" % where)
                continue
            table[rid] = text
            if not text:
                problems.append("%s: empty text" % where)
            if len(text) > MAX_LEN:
                problems.append("%s: %d characters, limit is %d" % (where, len(text), MAX_LEN))
            # "16x" is how players read an anisotropy level in every language.
            if n == ANISO_SUFFIX and text != "x":
                problems.append('%s: must be exactly "x"' % where)
            problems += ampersand_problems(where, n, text)
            if n == LETTERBOX and (not text.startswith(" ") or not text.strip()):
                problems.append("%s: must start with a blank" % where)
            if n in GAME_TEXTS and GAME not in text:
                problems.append('%s: must contain "%s"' % (where, GAME))
            if "Quorvex" in text and text.count("Quorvex") != text.count(GAME):
                problems.append('%s: game name must be written "%s"' % (where, GAME))
        for n in range(TEXTS):
            if res_id(k, n) not in seen:
                problems.append("%s: id %d missing" % (file_name(k), res_id(k, n)))

    return table, problems


def read_res_strings(path):
    """Returns {id: text} for all RT_STRING entries in a .res file."""
    with open(path, "rb") as f:
        data = f.read()
    out = {}
    pos = 0

    def name_or_id(p):
        if data[p:p + 2] == b"\xff\xff":
            return struct.unpack_from("<H", data, p + 2)[0], p + 4
        end = p
        while data[end:end + 2] != b"\0\0":
            end += 2
        return data[p:end].decode("utf-16-le"), end + 2

    while pos + 8 <= len(data):
        size, hsize = struct.unpack_from("<II", data, pos)
        rtype, p = name_or_id(pos + 8)
        rname, p = name_or_id(p)
        body = data[pos + hsize:pos + hsize + size]
        if rtype == 6 and isinstance(rname, int):
            base = (rname - 1) * 16
            q = 0
            for i in range(16):
                (ln,) = struct.unpack_from("<H", body, q)
                q += 2
                if ln:
                    out[base + i] = body[q:q + 2 * ln].decode("utf-16-le")
                q += 2 * ln
        pos += hsize + size
        pos = (pos + 3) & ~3
    return out


def check_windres(sdir, table):
    problems = []
    with tempfile.TemporaryDirectory() as tmp:
        res = os.path.join(tmp, "strings.res")
        # The string table as the build writes it from the languages' table.
        master = os.path.join(tmp, "strings.rc")
        with open(master, "w", encoding="utf-8") as f:
            f.write(languages.strings_rc(ROWS))
        cmd = [WINDRES, "-c", "65001", "--include-dir", sdir,
               master, "-O", "coff", "-o",
               os.path.join(tmp, "strings.o")]
        r = subprocess.run(cmd, capture_output=True, text=True)
        if r.returncode != 0:
            return ["windres (coff) failed:\n" + r.stderr.strip()]
        cmd[-4:] = ["-O", "res", "-o", res]
        r = subprocess.run(cmd, capture_output=True, text=True)
        if r.returncode != 0:
            return ["windres (res) failed:\n" + r.stderr.strip()]
        got = read_res_strings(res)
    for rid, text in sorted(table.items()):
        if got.get(rid) != text:
            problems.append("id %d compiles to %r, source says %r" % (rid, got.get(rid), text))
    extra = sorted(set(got) - set(table))
    if extra:
        problems.append("compiled table has unexpected ids: %s" % extra[:10])
    return problems


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser()
    ap.add_argument("--root", default=os.path.dirname(here))
    g = ap.add_mutually_exclusive_group()
    g.add_argument("--windres", action="store_true", help="require the windres check")
    g.add_argument("--no-windres", action="store_true", help="skip the windres check")
    args = ap.parse_args()

    sdir = os.path.join(args.root, "resources", "strings")
    try:
        load_numbers(args.root)
        ROWS[:] = languages.read(os.path.join(args.root, TABLE_NAME))
    except (OSError, Fail, languages.TableError) as e:
        print("error: %s" % e, file=sys.stderr)
        return 1
    table, problems = check_sources(sdir)
    compiled = False
    if not problems and not args.no_windres:
        if shutil.which(WINDRES):
            problems += check_windres(sdir, table)
            compiled = True
        elif args.windres:
            problems.append("%s not found" % WINDRES)

    if problems:
        for p in problems:
            print("error: " + p, file=sys.stderr)
        print("%d problem(s) in string tables" % len(problems), file=sys.stderr)
        return 1
    print("string tables OK: %d texts in %d files%s"
          % (len(table), len(ROWS), ", compiled with windres" if compiled else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main())
