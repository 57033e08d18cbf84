#!/usr/bin/env bash
# How a message shows a refused operand, checked against the tools it is
# meant to agree with rather than against written-down strings: bash reads
# every shown word back as the operand, and for printable text the word is
# what `ls --quoting-style=shell-escape` lists for a file of that name. For a
# text with a control character ls writes its own form; the tool's is one
# $'...' word, and only that it reads back is checked.
#
#   quoting_test.sh PROGRAM
program=$(realpath "$1") || exit 1
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# The word the program shows for TEXT, from "shamsi-weekday: WORD: not a
# date: ...".
shown() {
    local message
    message=$("$program" -- "$1" 2>&1 >/dev/null)
    message=${message#shamsi-weekday: }
    printf '%s' "${message%%: not a date: *}"
}

# WORD pasted into a bash command line: the one argument bash makes of it,
# with a dot after it so that a trailing line feed survives $(...). A word
# that is wrongly quoted may run a command: bash gets no PATH to find one,
# and runs in the scratch directory.
# shellcheck disable=SC2016
read_back() {
    PATH=/nonexistent "$BASH" -c "set -- $1"'; (($# == 1)) && printf %s "$1."' 2>/dev/null
}

# The texts are literal: nothing in them is to expand.
# shellcheck disable=SC2016
printable=("a b" "it's" "a'b\"c" "'" "'#" "#'a" "a'b c" 'a\b' 'a$b' 'a`b' 'a;b'
    'a&b' 'a|b' 'a*b' 'a?b' 'a<b' 'a>b' 'a(b)' 'a[b]' 'a{b}' 'a=b' 'a!b' 'a^b'
    '#ab' '~ab' 'a#b' 'a~b' 'a:b' 'a%b,c+d@e' 'x: not a date' 'ab"' '"'
    $'\u0633\u0644\u0627\u0645 \u062f\u0646\u06cc\u0627' $'\u06f1\u06f4\u06f0\u06f5')
control=($'x\ny' $'a b\nc' $'it\'s\x01' $'\033[31mred' $'a\\\x01' $'x\x7f' $'\r'
    $'\u06f1\n' $'\xc2\x9b2J' $'\xff' $'a\x80b' $'\xe2\x80' $'a\tb' $'\a\b\v\f')

for text in "${printable[@]}" "${control[@]}"; do
    word=$(shown "$text")
    back=$(read_back "$word")
    [[ $back == "$text." ]] || fail "$(printf %q "$text") is shown as $word, which bash reads otherwise"
done
for text in "${printable[@]}"; do
    touch -- "$text" || { fail "no file $(printf %q "$text")"; continue; }
    listed=$(ls --quoting-style=shell-escape -d -- "$text")
    word=$(shown "$text")
    [[ $word == "$listed" ]] || fail "$(printf %q "$text") is shown as $word, ls lists $listed"
    rm -- "$text"
done
for text in "${control[@]}"; do
    word=$(shown "$text")
    [[ $word == \$\'*\' ]] || fail "$(printf %q "$text") is shown as $word, not one \$'...' word"
done
((failures == 0)) || exit 1
echo "ok: ${#printable[@]} printable texts as ls lists them, ${#control[@]} others as one word"
