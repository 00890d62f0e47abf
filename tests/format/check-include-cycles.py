#!/usr/bin/env python3
"""No circle of includes among the program's files.

A header and the sources of the same name beside it are one unit, so a
source that includes a header whose own source includes the first header back
closes a circle. The five windows use each other by design and count as one
unit. Fails, naming each circle found."""

import os
import re
import sys

WINDOWS = ("editor", "save", "runner", "colour", "about")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)


def unit_of(path, src):
    name = os.path.splitext(os.path.relpath(path, src))[0].replace(os.sep, "/")
    return "the windows" if name.split("/")[0] in WINDOWS else name


def includes(src):
    """Each unit with the units its files include."""
    edges = {}
    for folder, _, files in os.walk(src):
        for file in sorted(files):
            if not file.endswith((".h", ".cpp")):
                continue
            path = os.path.join(folder, file)
            unit = unit_of(path, src)
            edges.setdefault(unit, set())
            with open(path, encoding="utf-8") as text:
                for name in INCLUDE.findall(text.read()):
                    for base in (folder, src):
                        target = os.path.normpath(os.path.join(base, name))
                        if os.path.isfile(target):
                            if unit_of(target, src) != unit:
                                edges[unit].add(unit_of(target, src))
                            break
    return edges


def circles(edges):
    """One circle through each group of units that reach each other."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []

    def visit(unit):
        index[unit] = low[unit] = len(index)
        stack.append(unit)
        on_stack.add(unit)
        for next_unit in sorted(edges.get(unit, ())):
            if next_unit not in index:
                visit(next_unit)
                low[unit] = min(low[unit], low[next_unit])
            elif next_unit in on_stack:
                low[unit] = min(low[unit], index[next_unit])
        if low[unit] == index[unit]:
            group = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                group.append(member)
                if member == unit:
                    break
            if len(group) > 1:
                found.append((path_around(sorted(group), edges), sorted(group)))

    for unit in sorted(edges):
        if unit not in index:
            visit(unit)
    return found


def path_around(group, edges):
    """A circle from the group's first unit back to it, within the group."""
    start, members = group[0], set(group)
    paths = {start: [start]}
    queue = [start]
    while queue:
        unit = queue.pop(0)
        for next_unit in sorted(edges.get(unit, ())):
            if next_unit == start:
                return paths[unit] + [start]
            if next_unit in members and next_unit not in paths:
                paths[next_unit] = paths[unit] + [next_unit]
                queue.append(next_unit)
    return group


def main():
    src = os.path.join(sys.argv[1], "src")
    edges = includes(src)
    found = circles(edges)
    if found:
        print("FAIL: files that include each other, round a circle:", file=sys.stderr)
        for circle, group in found:
            print("  " + " -> ".join(circle), file=sys.stderr)
            if len(group) > len(circle) - 1:
                print("    (all of these reach each other: " + ", ".join(group) + ")",
                      file=sys.stderr)
        return 1
    print(f"PASS: {len(edges)} units, no circle of includes")
    return 0


if __name__ == "__main__":
    sys.exit(main())
