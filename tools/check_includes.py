#!/usr/bin/env python3
"""Fails when the feature code's files reach each other in a circle.

A unit is a header and its source file (app/main_panel.h and .cpp). A unit depends on
another when either of its files includes the other's header. Every dependency must
point one way, so the units form no cycle; platform/ is below them all.
Usage: check_includes.py SOURCE_DIR"""
import os
import re
import sys

FEATURE_FOLDERS = ("app", "locale", "settings", "display", "options", "advanced", "content")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z_]+)/([A-Za-z0-9_]+)\.h"', re.M)


def units(root):
    graph = {}
    for folder in FEATURE_FOLDERS:
        path = os.path.join(root, folder)
        if not os.path.isdir(path):
            continue
        for name in sorted(os.listdir(path)):
            stem, ending = os.path.splitext(name)
            if ending not in (".h", ".cpp"):
                continue
            unit = f"{folder}/{stem}"
            needs = graph.setdefault(unit, set())
            with open(os.path.join(path, name), encoding="utf-8") as source:
                for other_folder, other in INCLUDE.findall(source.read()):
                    target = f"{other_folder}/{other}"
                    if other_folder in FEATURE_FOLDERS and target != unit:
                        needs.add(target)
    return graph


def cycle(graph):
    """One cycle as a list of units, or None."""
    state = {}  # 1 on the path, 2 done
    path = []

    def visit(unit):
        state[unit] = 1
        path.append(unit)
        for need in sorted(graph.get(unit, ())):
            if state.get(need) == 1:
                return path[path.index(need):] + [need]
            if need not in state:
                found = visit(need)
                if found:
                    return found
        path.pop()
        state[unit] = 2
        return None

    for unit in sorted(graph):
        if unit not in state:
            found = visit(unit)
            if found:
                return found
    return None


def main():
    graph = units(sys.argv[1] if len(sys.argv) > 1 else ".")
    if not graph:
        print("no feature files found", file=sys.stderr)
        return 2
    found = cycle(graph)
    if found:
        print("the feature code reaches itself in a circle: " + " -> ".join(found))
        return 1
    edges = sum(len(needs) for needs in graph.values())
    print(f"{len(graph)} units, {edges} dependencies, no circle")
    return 0


if __name__ == "__main__":
    sys.exit(main())
