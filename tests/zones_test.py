#!/usr/bin/env python3
"""Compares the built program's zones with python's zoneinfo in every zone
of the system's tzdata.

For each zone, one run of `shamsi-weekday -g FORMAT -` answers many lines:
each transition of the zone, a second before it and a second after, random
instants from 1800 to 2200 (the later ones past the last transition, where
the file's POSIX TZ rules hold), and local times: random ones and those on
either side of each transition, in its gaps and folds. Python's zoneinfo
reads the same file with its own code (its pure-Python reader, whose
transitions are open to read) and holds the program's rule for a local
time: a fold's earlier instant (fold=0), a gap's time moved forward by the
gap. As GNU date does, a zero offset is written -0000 where the zone's
abbreviation is "-00" (an offset not known).

right/ zones count leap seconds, which zoneinfo does not: they are compared
with GNU date, as are POSIX TZ strings that name no file.

usage: zones_test.py SHAMSI_WEEKDAY [ZONEINFO_DIR]
"""

import concurrent.futures
import datetime
import os
import random
import subprocess
import sys
import zoneinfo._zoneinfo as pure_zoneinfo

FORMAT = "+%EF %T %z %Z %s"
UTC = datetime.timezone.utc
EPOCH = datetime.datetime(1970, 1, 1, tzinfo=UTC)
# Instants from 1800 to 2200, within the years both python and the
# program serve.
FIRST = -5364662400
LAST = 7258118400


def zone_names(root):
    names = []
    for directory, subdirectories, files in os.walk(root):
        relative = os.path.relpath(directory, root)
        if relative.split(os.sep)[0] in ("posix", "right"):
            subdirectories[:] = []
            continue
        for f in files:
            path = os.path.join(directory, f)
            with open(path, "rb") as stream:
                if stream.read(4) != b"TZif":
                    continue
            name = os.path.normpath(os.path.join(relative, f))
            if name not in ("localtime", "posixrules"):
                names.append(name)
    return sorted(names)


def offset_text(seconds, name):
    sign = "-" if seconds < 0 or (seconds == 0 and name.startswith("-")) else "+"
    seconds = abs(seconds)
    return "%s%02d%02d" % (sign, seconds // 3600, seconds // 60 % 60)


def expected_line(zone, seconds):
    local = (EPOCH + datetime.timedelta(seconds=seconds)).astimezone(zone)
    offset = int(local.utcoffset().total_seconds())
    name = local.tzname()
    return "%s %s %s %s" % (local.strftime("%Y-%m-%d %H:%M:%S"), offset_text(offset, name),
                            name, seconds)


def local_instant(zone, local):
    """The instant of a naive local time by the program's rule."""
    aware = local.replace(tzinfo=zone, fold=0)
    return int((aware - EPOCH).total_seconds())


def lines_for(name, rng):
    zone = pure_zoneinfo.ZoneInfo.no_cache(name)
    transitions = [t for t in getattr(zone, "_trans_utc", []) if FIRST < t < LAST]
    instants = set()
    for t in transitions:
        instants.update((t - 1, t, t + 1))
    instants.update(rng.randrange(FIRST, LAST) for _ in range(150))
    inputs, expected = [], []
    for seconds in sorted(instants):
        inputs.append("@%d" % seconds)
        expected.append(expected_line(zone, seconds))
    locals_ = set()
    for t in transitions:
        # The local times a minute before and after the transition, read
        # with the offsets on either side of it: in a gap, a fold, or not.
        for offset in {zone.utcoffset(datetime.datetime.fromtimestamp(t + d, UTC).replace(tzinfo=None))
                       for d in (-1, 0)}:
            for d in (-60, 0, 60):
                locals_.add(t + d + int(offset.total_seconds()))
    locals_.update(rng.randrange(FIRST, LAST) for _ in range(100))
    for local_seconds in sorted(locals_):
        local = datetime.datetime(1970, 1, 1) + datetime.timedelta(seconds=local_seconds)
        if not 1800 <= local.year < 2200:
            continue
        inputs.append(local.strftime("%Y-%m-%d %H:%M:%S"))
        expected.append(expected_line(zone, local_instant(zone, local)))
    return inputs, expected


def run(program, tz, inputs):
    env = {"PATH": "/usr/bin:/bin", "LANG": "C.UTF-8", "TZ": tz}
    done = subprocess.run([program, "-g", FORMAT, "-"], input="\n".join(inputs) + "\n",
                          capture_output=True, text=True, env=env, check=False)
    return done.stdout.splitlines(), done.stderr


def compare(program, tz, inputs, expected):
    got, errors = run(program, tz, inputs)
    faults = []
    if errors:
        faults.append("%s: standard error: %s" % (tz, errors.strip()[:300]))
    for text, want, have in zip(inputs, expected, got):
        if want != have:
            faults.append("%s: %s: expected %s, got %s" % (tz, text, want, have))
    if len(got) != len(expected):
        faults.append("%s: %d lines for %d" % (tz, len(got), len(expected)))
    return faults


def check_zone(program, name, seed):
    inputs, expected = lines_for(name, random.Random(seed))
    faults = compare(program, name, inputs, expected)
    if len(inputs) < 200:
        faults.append("%s: only %d lines" % (name, len(inputs)))
    # zoneinfo's own fault: within a fold shorter than a minute (Maputo's
    # LMT of +02:00:16 giving way to +02 in 1935) it names the earlier
    # type for the later instants. Where GNU date agrees with the program
    # on such an instant, the line is no fault.
    instants = [f.split(": ")[1] for f in faults if ": @" in f]
    if instants:
        settled = set()
        for text, want, have in zip(instants, gnu_date_lines(name, instants),
                                    run(program, name, instants)[0]):
            if want == have:
                settled.add(text)
        faults = [f for f in faults if ": @" not in f or f.split(": ")[1] not in settled]
    return faults


def gnu_date_lines(tz, inputs):
    env = {"PATH": "/usr/bin:/bin", "LANG": "C.UTF-8", "TZ": tz}
    done = subprocess.run(["date", "-f", "-", FORMAT.replace("%EF", "%F")],
                          input="\n".join(inputs) + "\n", capture_output=True, text=True, env=env,
                          check=True)
    return done.stdout.splitlines()


def check_with_gnu_date(program, tz, seed, first=FIRST):
    """Instants only: GNU date refuses local times in gaps, and its %s at a
    fold is its own."""
    rng = random.Random(seed)
    seconds = sorted({rng.randrange(first, LAST) for _ in range(300)} |
                     {rng.randrange(0, 2 ** 31) for _ in range(300)} |
                     {78796800 + d for d in (-2, -1, 0, 1)} |  # the leap second of 1972-06-30
                     {1483228800 + 26 + d for d in (-2, -1, 0, 1)})  # of 2016-12-31, right/
    if not tz.startswith("right/"):
        # Each change the rules make, by zoneinfo's reading of them, and
        # the seconds on either side.
        rules = pure_zoneinfo._parse_tz_str(tz)
        if hasattr(rules, "transitions"):
            for y in range(1970, 2101):
                start, end = rules.transitions(y)
                for change in (start - int(rules.std.utcoff.total_seconds()),
                               end - int(rules.dst.utcoff.total_seconds())):
                    seconds.extend(change + d for d in (-1, 0, 1))
    inputs = ["@%d" % s for s in sorted(set(seconds))]
    return compare(program, tz, inputs, gnu_date_lines(tz, inputs))


# TZ strings naming no file: southern and northern rules, summer time of a
# day or less, rule times negative and past 24 hours, quoted names.
POSIX_STRINGS = [
    "XXX0YYY,J60/0,J60/12",
    "XXX0YYY,J60/0,J61/0",
    "XXX0YYY,0/0,0/23",
    "EST5EDT,M3.2.0,M11.1.0",
    "<-03>3<-02>,M3.5.0/-2,M10.5.0/-1",
    "AEST-10AEDT,M10.1.0,M4.1.0/3",
    "IST-1GMT0,M10.5.0,M3.5.0/1",
    "<+0330>-3:30<+0430>,J79/24,J263/24",
    "XXX3YYY,M3.5.0/167,M10.5.0/-167",
    "<ABCDEFGHIJKLMNOPQRSTUVWXYZ>-1",
    "NZST-12NZDT,M9.5.0,M4.1.0/3",
    "<-0930>9:30",
]


def main():
    program = sys.argv[1]
    root = sys.argv[2] if len(sys.argv) > 2 else "/usr/share/zoneinfo"
    names = zone_names(root)
    faults = []
    with concurrent.futures.ProcessPoolExecutor(max_workers=min(8, os.cpu_count() or 1)) as pool:
        jobs = [pool.submit(check_zone, program, name, i) for i, name in enumerate(names)]
        right = [n for n in ("Asia/Tehran", "America/New_York", "Europe/London", "Australia/Lord_Howe")
                 if os.path.exists(os.path.join(root, "right", n))]
        jobs += [pool.submit(check_with_gnu_date, program, "right/" + n, i)
                 for i, n in enumerate(right)]
        # glibc works out the changes of a year before 1970 as 1970's: its
        # own fault, which the comparison leaves out.
        jobs += [pool.submit(check_with_gnu_date, program, s, i, 0)
                 for i, s in enumerate(POSIX_STRINGS)]
        for job in jobs:
            faults.extend(job.result())
    for fault in faults[:int(os.environ.get("ZONES_TEST_SHOWN", "60"))]:
        print(fault)
    print("%d zones, %d right/ zones, %d TZ strings: %d faults" %
          (len(names), len(right), len(POSIX_STRINGS), len(faults)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
