#!/usr/bin/env python3
"""Runs every example of the README and the manual page and compares what
the built program prints with what the page shows.

An example is a block that shows command lines and their output: in
Markdown a fenced block whose lines start with "$ ", in roff an .EX ... .EE
block (its escapes decoded) whose lines start with "$ ". Each line after a
command, up to the next "$ " line or the block's end, is that command's
output, standard output and standard error as one terminal shows them. A
command goes on over lines that end in a backslash and over the body of a
here-document. Blocks without a "$ " line show text, not a run, and are
left alone unless a marker names their command.

Markers, on the lines before a block (an HTML comment in Markdown, a roff
comment in the manual), up to the block they belong to:

  example-at: 2026-12-22 12:00:00 [+03:30]
      run the block's commands under faketime at that instant (UTC unless
      an offset is given), for output that depends on today or now;
  example-command: COMMAND
      the command whose output a block without "$ " lines shows;
  example-skip: REASON
      a block that shows a command and its output but cannot be run here
      (a terminal's echo of what the user typed, say); the reason is
      printed.

Every command runs through bash in a scratch directory, with only the
built program's directory first on PATH, LANG=C.UTF-8, TZ=Asia/Tehran and
HOME set (a command may set its own LANG or TZ), standard input empty.
A page in which no example is found fails, so that a change of format
cannot turn the check off unnoticed.

usage: examples_test.py BIN_DIR [--faketime FAKETIME] PAGE...
"""

import argparse
import dataclasses
import datetime
import difflib
import os
import re
import subprocess
import sys
import tempfile

COMMAND_TIMEOUT_SECONDS = 10


@dataclasses.dataclass
class Block:
    """A block of a page with the markers before it; lines are decoded."""

    page: str
    line: int  # 1-based line of the block's opening in the page
    lines: list
    markers: dict


@dataclasses.dataclass
class Command:
    text: str
    expected: str
    line: int


MARKER = re.compile(r"example-(at|command|skip):\s*(.*?)\s*$")


def take_marker(comment, markers, where):
    match = MARKER.match(comment.strip())
    if not match:
        return
    kind, value = match.groups()
    if kind in markers:
        sys.exit(f"{where}: a second example-{kind} marker for one block")
    if not value:
        sys.exit(f"{where}: example-{kind} without a value")
    markers[kind] = value


def markdown_blocks(page, text):
    """Fenced blocks of a Markdown page, with the markers before each."""
    blocks, markers, body, opening = [], {}, None, 0
    # A fence may be indented, as in a list item; its lines lose as much.
    fence = re.compile(r"^( *)(```+|~~~+)")
    comment = re.compile(r"^ *<!--(.*)-->\s*$")
    indent, marks = "", ""
    for number, line in enumerate(text.split("\n"), start=1):
        if body is None:
            if match := fence.match(line):
                body, opening = [], number
                indent, marks = match.groups()
            elif match := comment.match(line):
                take_marker(match.group(1), markers, f"{page}:{number}")
            continue
        closing = fence.match(line)
        if closing and closing.group(2).startswith(marks) and line.strip() == closing.group(2):
            blocks.append(Block(page, opening, body, markers))
            body, markers = None, {}
        else:
            body.append(line[len(indent) :] if line.startswith(indent) else line.lstrip(" "))
    if body is not None:
        sys.exit(f"{page}:{opening}: the block is never closed")
    if markers:
        sys.exit(f"{page}: markers after the last block: {markers}")
    return blocks


# roff escapes an example may hold, decoded to the characters the page shows.
ROFF_NAMED = {
    "aq": "'", "dq": '"', "rs": "\\", "ga": "`", "ti": "~", "ha": "^",
    "em": "\u2014", "en": "\u2013", "lq": "\u201c", "rq": "\u201d",
}
ROFF_ESCAPE = re.compile(
    r"\\(?:f(?:\[[^\]]*\]|\([A-Z]{2}|[BIRP])"  # a font change: dropped
    r"|\(([a-z]{2})|\[([a-z]{2})\]"  # a named character
    r"|\[u([0-9A-F]{4,6})\]"  # a Unicode character
    r"|([-e\\&%:~ 0|^]))"  # \- \e \\, the marks of no width, fixed blanks
    r"|\\(.)"  # anything else: refused below
)


def decode_roff(line, where):
    def decode(match):
        named = match.group(1) or match.group(2)
        if named:
            if named not in ROFF_NAMED:
                sys.exit(f"{where}: unknown roff character \\({named}")
            return ROFF_NAMED[named]
        if match.group(3):
            return chr(int(match.group(3), 16))
        simple = match.group(4)
        if simple:
            return {"-": "-", "e": "\\", "\\": "\\", "~": " ", " ": " ", "0": " "}.get(simple, "")
        if match.group(5) is not None:
            sys.exit(f"{where}: unknown roff escape \\{match.group(5)}")
        return ""  # a font change

    return ROFF_ESCAPE.sub(decode, line)


def roff_blocks(page, text):
    """The .EX ... .EE blocks of a manual page, with the markers before each."""
    blocks, markers, body, opening = [], {}, None, 0
    for number, line in enumerate(text.split("\n"), start=1):
        where = f"{page}:{number}"
        if line.startswith('.\\"'):
            if body is not None and MARKER.match(line[3:].strip()):
                sys.exit(f"{where}: a marker within a block")
            take_marker(line[3:], markers, where)
        elif line.rstrip() == ".EX":
            if body is not None:
                sys.exit(f"{where}: .EX within .EX")
            body, opening = [], number
        elif line.rstrip() == ".EE":
            if body is None:
                sys.exit(f"{where}: .EE without .EX")
            blocks.append(Block(page, opening, body, markers))
            body, markers = None, {}
        elif body is not None:
            if line.startswith((".", "'")):
                sys.exit(f"{where}: a request within an example: {line}")
            body.append(decode_roff(line, where))
    if body is not None:
        sys.exit(f"{page}:{opening}: .EX is never closed")
    if markers:
        sys.exit(f"{page}: markers after the last block: {markers}")
    return blocks


HERE_DOCUMENT = re.compile(r"<<(-?)\s*(['\"]?)([A-Za-z_][A-Za-z0-9_]*)\2")


def is_prompt(line):
    return line == "$" or line.startswith("$ ")


def commands_of(block):
    """The commands of a block and the output shown for each."""
    where = f"{block.page}:{block.line}"
    if "command" in block.markers:
        if any(is_prompt(line) for line in block.lines):
            sys.exit(f"{where}: example-command on a block that shows its commands")
        return [Command(block.markers["command"], "\n".join(block.lines) + "\n", block.line)]
    lines, commands, index = block.lines, [], 0
    if lines and not is_prompt(lines[0]):
        sys.exit(f"{where}: output before the block's first command")
    while index < len(lines):
        line_number = block.line + 1 + index
        command = [lines[index][2:]]
        index += 1
        while command[-1].endswith("\\") and index < len(lines):
            command.append(lines[index])
            index += 1
        for strip_tabs, _, word in HERE_DOCUMENT.findall("\n".join(command)):
            while index < len(lines):
                body = lines[index]
                command.append(body)
                index += 1
                if (body.lstrip("\t") if strip_tabs else body) == word:
                    break
            else:
                sys.exit(f"{where}: the here-document {word} is never ended")
        output = []
        while index < len(lines) and not is_prompt(lines[index]):
            output.append(lines[index])
            index += 1
        expected = "".join(line + "\n" for line in output)
        commands.append(Command("\n".join(command), expected, line_number))
    return commands


def instant_of(text, where):
    """Seconds since the epoch of an example-at marker's value."""
    try:
        moment = datetime.datetime.fromisoformat(text)
    except ValueError:
        sys.exit(f"{where}: example-at {text!r} is no date and time")
    if moment.tzinfo is None:
        moment = moment.replace(tzinfo=datetime.timezone.utc)
    return int(moment.timestamp())


def environment(bin_dir, home):
    env = {
        "PATH": f"{bin_dir}:/usr/local/bin:/usr/bin:/bin",
        "LANG": "C.UTF-8",
        "TZ": "Asia/Tehran",
        "HOME": home,
    }
    # The sanitizer builds' settings reach the program as the test runner
    # gives them.
    for name in ("ASAN_OPTIONS", "UBSAN_OPTIONS"):
        if name in os.environ:
            env[name] = os.environ[name]
    return env


def faked(faketime, seconds, env):
    """The prefix that runs a command at the given instant, and its env."""
    env = dict(env)
    # libfaketime comes before the sanitizer's runtime in the list of
    # libraries; the sanitizer would refuse to start over that.
    asan = env.get("ASAN_OPTIONS", "")
    env["ASAN_OPTIONS"] = (asan + ":" if asan else "") + "verify_asan_link_order=0"
    return [faketime, f"@{seconds}"], env


def run(prefix, command, env, cwd):
    try:
        done = subprocess.run(
            prefix + ["bash", "-c", command],
            stdin=subprocess.DEVNULL,
            stdout=subprocess.PIPE,
            stderr=subprocess.STDOUT,
            env=env,
            cwd=cwd,
            timeout=COMMAND_TIMEOUT_SECONDS,
            check=False,
        )
    except subprocess.TimeoutExpired:
        return f"<no end within {COMMAND_TIMEOUT_SECONDS} s>\n"
    return done.stdout.decode("utf-8", "backslashreplace")


def faketime_reaches(faketime, bin_dir):
    """Whether the built program sees the clock faketime sets: a static one
    does not, as it never loads the preloaded library. 86,400 s after the
    epoch is 1970-01-02 in UTC."""
    if not faketime:
        return False
    env = dict(environment(bin_dir, "/"), TZ="UTC")
    prefix, env = faked(faketime, 86400, env)
    return run(prefix, "shamsi-weekday +%Ex", env, "/") == "1970-01-02\n"


def check_page(page, bin_dir, faketime, faking):
    with open(page, encoding="utf-8") as file:
        text = file.read()
    name = os.path.basename(page)
    blocks = roff_blocks(name, text) if re.search(r"\.\d$", page) else markdown_blocks(name, text)
    checked = skipped = failed = examples = 0
    for block in blocks:
        where = f"{name}:{block.line}"
        if not any(is_prompt(line) for line in block.lines) and "command" not in block.markers:
            if block.markers:
                sys.exit(f"{where}: markers on a block without a command: {block.markers}")
            continue  # text, not a run
        commands = commands_of(block)
        reason = block.markers.get("skip")
        if reason is None and "at" in block.markers and not faking:
            reason = "faketime " + (
                "does not reach the program" if faketime else "is not installed"
            )
        if reason is not None:
            first = (commands[0].text.splitlines() or [""])[0]
            print(f"{where}: skipped ({reason}): {first}")
            skipped += 1
            continue
        examples += 1
        prefix, env = [], environment(bin_dir, "")
        with tempfile.TemporaryDirectory() as scratch:
            env["HOME"] = scratch
            if "at" in block.markers:
                prefix, env = faked(faketime, instant_of(block.markers["at"], where), env)
            for command in commands:
                actual = run(prefix, command.text, env, scratch)
                checked += 1
                if actual != command.expected:
                    failed += 1
                    print(f"{name}:{command.line}: $ {command.text}")
                    sys.stdout.writelines(
                        difflib.unified_diff(
                            command.expected.splitlines(keepends=True),
                            actual.splitlines(keepends=True),
                            "shown",
                            "printed",
                        )
                    )
                    if "at" not in block.markers:
                        print("(if this output is of today or now, name its instant with an"
                              " example-at marker before the block)")
    print(
        f"{name}: {examples} examples checked ({checked} commands, {failed} differing),"
        f" {skipped} skipped"
    )
    if examples + skipped == 0:
        print(f"{name}: no example found")
        failed += 1
    return failed


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("bin_dir")
    parser.add_argument("--faketime", default="")
    parser.add_argument("pages", nargs="+")
    arguments = parser.parse_args()
    bin_dir = os.path.abspath(arguments.bin_dir)
    if not os.access(os.path.join(bin_dir, "shamsi-weekday"), os.X_OK):
        sys.exit(f"no shamsi-weekday in {bin_dir}")
    faking = faketime_reaches(arguments.faketime, bin_dir)
    failed = sum(check_page(page, bin_dir, arguments.faketime, faking) for page in arguments.pages)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
