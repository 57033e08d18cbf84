#!/usr/bin/env python3
"""The rooms of app/ and the way their includes point.

A folder of app/ is a room, and so is each file at its top (foo.hpp and
foo.cpp together). A room may include the rooms below it, never one above:
RULES names, for each folder, the rooms it may include. Among the files at
the top, and among the files of one room, includes form no loop. Prints
each include that breaks the order and fails, so a misplaced include shows
where it is."""
import pathlib
import re
import sys

# Each folder and the folders it may include. The calendar library and the
# standard library are below them all.
RULES = {
    "text": set(),
    "language": {"text"},
    "time": set(),
    "values": {"time", "text"},
    "output": {"text"},
    "reading": {"text", "language", "time", "values"},
    "writing": {"text", "language", "time", "values", "output"},
    "messages": {"text", "language", "time", "values", "output"},
}
INCLUDE = re.compile(r'^#include "([^"]+)"', re.MULTILINE)


def unit(path):
    """The unit of a file: its path without the suffix, from app/."""
    return str(path.with_suffix(""))


def main(app):
    units = {}
    for path in sorted(app.rglob("*")):
        if path.suffix not in (".cpp", ".hpp"):
            continue
        relative = path.relative_to(app)
        targets = units.setdefault(unit(relative), set())
        for include in INCLUDE.findall(path.read_text(encoding="utf-8")):
            targets.add(unit(pathlib.Path(include)))
    faults = []
    for source, targets in units.items():
        room = source.split("/")[0] if "/" in source else None
        for target in targets - {source}:
            if target not in units:
                faults.append(f"{source} includes {target}, which is not in app/")
                continue
            target_room = target.split("/")[0] if "/" in target else None
            if room is None or room == target_room:
                continue  # the top may include any folder; loops are checked below
            if room not in RULES:
                faults.append(f"{source}: folder {room} has no place in the order")
            elif target_room is None or target_room not in RULES[room]:
                faults.append(f"{source} includes {target}: {room} may not include "
                              f"{target_room or 'the top'}")
    # No loop among units: a depth-first walk finds any.
    state = {}

    def walk(u, trail):
        state[u] = "open"
        for t in sorted(units[u] - {u}):
            if t not in units:
                continue
            if state.get(t) == "open":
                faults.append("a loop of includes: " + " -> ".join(trail[trail.index(t):] + [t]))
            elif t not in state:
                walk(t, trail + [t])
        state[u] = "done"

    for u in sorted(units):
        if u not in state:
            walk(u, [u])
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(pathlib.Path(sys.argv[1])))
