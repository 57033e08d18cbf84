#!/usr/bin/env bash
# `-` as a filter that GNU parallel runs on chunks of one input: the answers
# of `parallel --pipe -k` are byte for byte those of one process, and it
# writes as many messages, each naming its own line's date. The blocks are
# small, so that many chunks run side by side.
#
#   parallel_test.sh PROGRAM PARALLEL
#
# The input is 10^6 lines: real dates in several forms, blank lines, and
# among them a refusal every 997th line whose message names the line's year.
program=$(realpath "$1") || exit 1
parallel=$2
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

fail() {
    echo "FAIL: $*"
    exit 1
}

# Line i (from 1): every 997th is Mehr 31 of a year that tells the lines
# apart (Mehr has 30 days), every 499th is blank, every 991st is no date at
# all; the others are days 1 to 28 of every month of the years 1300 to 1499,
# written YEAR/MONTH/DAY or YEAR-MONTH-DAY, some with blanks or a CR.
awk 'BEGIN {
    for (i = 1; i <= 1000000; ++i) {
        if (i % 997 == 0) { printf "%d/7/31\n", 1000 + i % 2000; continue }
        if (i % 499 == 0) { print ""; continue }
        if (i % 991 == 0) { print "x" i; continue }
        y = 1300 + i % 200; m = 1 + i % 12; d = 1 + i % 28
        if (i % 3 == 0) printf "%d-%02d-%02d\r\n", y, m, d
        else if (i % 5 == 0) printf "  %d/%d/%d\t\n", y, m, d
        else printf "%d/%d/%d\n", y, m, d
    }
}' >input || fail "awk"
[[ $(wc -l <input) -eq 1000000 ]] || fail "the input is not 10^6 lines"

"$program" - <input >one.out 2>one.err
one_status=$?
[[ $one_status -eq 1 ]] || fail "one process: status $one_status, not 1"

"$parallel" --will-cite --pipe -k --block 1M --joblog job.log \
    "$program" - <input >many.out 2>many.err
many_status=$?
((many_status != 0)) || fail "parallel: status 0 although dates were refused"

chunks=$(($(wc -l <job.log) - 1))  # the job log's first line is its heading
((chunks >= 5)) || fail "only $chunks chunks ran"

cmp -s one.out many.out || fail "the answers differ from one process's"
answers=$(wc -l <one.out)
# 10^6 lines less the 1003 refused by 997, 2004 blank by 499, 1009 not dates
# by 991, less the lines two of these claim (by 997*499, 997*991, 499*991).
expected_answers=$((1000000 - 1003 - 2004 - 1009 + 2 + 1 + 2))
[[ $answers -eq $expected_answers ]] || fail "$answers answers, not $expected_answers"

# A message without its line number: the number counts within a chunk.
reasons() {
    sed -E 's/^shamsi-weekday: line [0-9]+: //' "$1"
}
grep -Evq '^shamsi-weekday: line [1-9][0-9]*: ' many.err && fail "a message without its line"
[[ $(wc -l <many.err) -eq $(wc -l <one.err) ]] ||
    fail "$(wc -l <many.err) messages, not $(wc -l <one.err)"
# As a multiset, whatever order the chunks' messages come in.
cmp -s <(reasons one.err | sort) <(reasons many.err | sort) ||
    fail "the messages name other lines than one process's"
# Each refused Mehr 31 is named by its year, once: line 997k for k = 1 to
# 1003, of the year 1000 + 997k mod 2000, every one a different year.
awk 'BEGIN { for (k = 1; k <= 1003; ++k) print 1000 + 997 * k % 2000 }' | sort >years
sed -En 's/^shamsi-weekday: line [0-9]+: [0-9]+\/7\/31: no such date: Mehr ([0-9]+) has 30 days$/\1/p' \
    many.err | sort | cmp -s - years || fail "the Mehr 31 messages name other years"

# Line numbers count within a chunk: past the first chunk they start again,
# so the largest is below the line of the last refusal (999,991 not a date).
last=$(sed -E 's/^shamsi-weekday: line ([0-9]+):.*/\1/' many.err | sort -n | tail -n 1)
((last < 999991)) || fail "line $last: numbers do not count within a chunk"
echo "ok: $chunks chunks, $answers answers, $(wc -l <many.err) messages"
