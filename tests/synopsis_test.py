#!/usr/bin/env python3
"""The one synopsis of the command line, as --help, the manual page and the
README each show it: the same lines in the same order.

usage: synopsis_test.py PROGRAM GROFF MANUAL README"""
import re
import subprocess
import sys


def from_help(program):
    text = subprocess.run([program, "--help"], capture_output=True, text=True, check=True).stdout
    return [line[7:] for line in text.splitlines() if line.startswith(("Usage: ", "  or:  "))]


def from_manual(groff, page):
    text = subprocess.run([groff, "-man", "-Tascii", "-P-c", "-P-b", "-P-u", page],
                          capture_output=True, text=True, check=True).stdout
    lines = text.splitlines()
    start = lines.index("SYNOPSIS") + 1
    end = next(i for i in range(start, len(lines)) if re.match(r"^[A-Z]", lines[i]))
    return [line.strip() for line in lines[start:end] if line.strip()]


def from_readme(readme):
    with open(readme, encoding="utf-8") as f:
        text = f.read()
    section = text[text.index("## Command line\n"):]
    block = re.search(r"```\n(.*?)```\n", section, re.S).group(1)
    return block.splitlines()


def main(program, groff, manual, readme):
    shown = {"--help": from_help(program), "the manual page": from_manual(groff, manual),
             "the README": from_readme(readme)}
    first = shown["--help"]
    if not first:
        print("--help shows no synopsis")
        return 1
    faults = 0
    for where, lines in shown.items():
        if lines != first:
            faults += 1
            print(f"{where} shows another synopsis than --help:")
            print("\n".join(f"  {line}" for line in lines))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:5]))
