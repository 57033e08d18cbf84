#!/usr/bin/env bash
# The bash completion as bash runs it: COMP_WORDS, COMP_CWORD, COMP_LINE and
# COMP_POINT set as bash sets them for a command line with the cursor at its
# end, then the completion function, then COMPREPLY compared with what a
# user should be offered. Once with bash-completion's helpers loaded, once
# without them.
#
#   completion_test.sh SCRIPT [BASH_COMPLETION]
#
# SCRIPT is completion/shamsi-weekday.bash; BASH_COMPLETION is
# bash-completion's main file (/usr/share/bash-completion/bash_completion).
# Runs in a scratch directory holding files whose names a stray file name
# completion or glob would show.
script=$(realpath "$1") || exit 1
helpers=${2:+$(realpath "$2")}

failures=0

# Completes LINE (the text before the cursor) and checks the sorted offers
# against WANT, a blank-separated list.
check() {
    local line=$1 want=$2
    # Bash's words: split at blanks, and at the = of COMP_WORDBREAKS, which
    # stands as a word of its own (--year=14 is --year = 14).
    local -a words=()
    local word
    read -r -a words <<<"$line"
    [[ $line == *' ' ]] && words+=("")
    COMP_WORDS=()
    for word in "${words[@]}"; do
        if [[ $word == --*=* ]]; then
            COMP_WORDS+=("${word%%=*}" "=")
            [[ -n ${word#*=} ]] && COMP_WORDS+=("${word#*=}")
        else
            COMP_WORDS+=("$word")
        fi
    done
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE=$line
    COMP_POINT=${#line}
    COMPREPLY=()
    _shamsi_weekday shamsi-weekday "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    local got
    got=$(printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | paste -s -d ' ')
    if [[ $got != "$want" ]]; then
        printf '%s: "%s" offers "%s", not "%s"\n' "$pass" "$line" "$got" "$want"
        failures=$((failures + 1))
    fi
}

every_option='-- --between --color= --date= --file= --gregorian --help --hijri --holidays --month --placeholder --placeholder= --reference= --three --universal --utc --version --workdays --year= -3 -H -V -d -f -g -h -m -r -u -y'

table() {
    if [[ $(complete -p shamsi-weekday) != 'complete -F _shamsi_weekday shamsi-weekday' ]]; then
        # Without -o default or bashdefault, bash offers no file names when
        # the function offers nothing.
        echo "$pass: registered as: $(complete -p shamsi-weekday)"
        failures=$((failures + 1))
    fi
    # Long options from a prefix.
    check 'shamsi-weekday --gre' '--gregorian'
    check 'shamsi-weekday --mo' '--month'
    check 'shamsi-weekday --bet' '--between'
    check 'shamsi-weekday --ye' '--year='
    check 'shamsi-weekday --he' '--help'
    check 'shamsi-weekday --ve' '--version'
    check 'shamsi-weekday -g --mo' '--month'
    check 'shamsi-weekday --' '-- --between --color= --date= --file= --gregorian --help --hijri --holidays --month --placeholder --placeholder= --reference= --three --universal --utc --version --workdays --year='
    check 'shamsi-weekday --ut' '--utc'
    check 'shamsi-weekday --un' '--universal'
    check 'shamsi-weekday --ref' '--reference='
    check 'shamsi-weekday --th' '--three'
    check 'shamsi-weekday --col' '--color='
    # --color's WHEN after =; a word after --color alone is an operand.
    check 'shamsi-weekday --color=' 'always auto never'
    check 'shamsi-weekday -m --color=a' 'always auto'
    check 'shamsi-weekday --color=n' 'never'
    check 'shamsi-weekday --color=x' ''
    check 'shamsi-weekday --color to' 'today tomorrow'
    check 'shamsi-weekday -3 to' 'today tomorrow'
    # Every option from a lone -, also after operands (getopt permutes).
    check 'shamsi-weekday -' "$every_option"
    check 'shamsi-weekday 1405/10/01 -' "$every_option"
    check 'shamsi-weekday --between today -' "$every_option"
    # DATE words.
    check 'shamsi-weekday to' 'today tomorrow'
    check 'shamsi-weekday ye' 'yesterday'
    check 'shamsi-weekday ' 'now today tomorrow yesterday'
    check 'shamsi-weekday n' 'now'
    check 'shamsi-weekday -u no' 'now'
    # An instant ends no range.
    check 'shamsi-weekday today..n' ''
    # -r takes a file, whose name is completed: the one place for them.
    check 'shamsi-weekday -r tod' 'today.txt'
    check 'shamsi-weekday --reference tom' 'tomorrow'
    check 'shamsi-weekday --reference=tod' 'today.txt'
    check 'shamsi-weekday -g t' 'today tomorrow'
    check 'shamsi-weekday -m to' 'today tomorrow'
    check 'shamsi-weekday --between today to' 'today tomorrow'
    check 'shamsi-weekday 1405/10/01 y' 'yesterday'
    check 'shamsi-weekday 1405/10/01..to' '1405/10/01..today 1405/10/01..tomorrow'
    check 'shamsi-weekday today..y' 'today..yesterday'
    check 'shamsi-weekday tod' 'today'
    check 'shamsi-weekday 1405/1' ''
    check 'shamsi-weekday x' ''
    # After --, a word starting with - is an operand.
    check 'shamsi-weekday -- -' ''
    check 'shamsi-weekday -- --gre' ''
    check 'shamsi-weekday -- to' 'today tomorrow'
    # The year is the user's to type.
    check 'shamsi-weekday -y ' ''
    check 'shamsi-weekday -y 14' ''
    check 'shamsi-weekday --year ' ''
    check 'shamsi-weekday --year=' ''
    check 'shamsi-weekday --year=14' ''
    check 'shamsi-weekday -h ' ''
    # No other option takes a value.
    check 'shamsi-weekday --month=' ''
    check 'shamsi-weekday --gregorian=to' ''
    # A +FORMAT is the user's text: nothing, and never file names.
    check 'shamsi-weekday +' ''
    check 'shamsi-weekday +%' ''
    check 'shamsi-weekday +%A' ''
    check 'shamsi-weekday 1405/10/01 +%' ''
    check 'shamsi-weekday +%Y/%m/%d..to' ''
    # Nothing typed is run or globbed: the word is matched, not expanded.
    # shellcheck disable=SC2016
    check 'shamsi-weekday $(touch${IFS}ran)' ''
    # shellcheck disable=SC2016
    check 'shamsi-weekday `touch${IFS}ran`..to' '`touch${IFS}ran`..today `touch${IFS}ran`..tomorrow'
    check 'shamsi-weekday *..to' '*..today *..tomorrow'
    check 'shamsi-weekday a*' ''
    if [[ -e ran ]]; then
        echo "$pass: a command in the typed word was run"
        failures=$((failures + 1))
    fi
}

scratch=$(mktemp -d) || exit 1
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" || exit 1
touch a..today today.txt +%A tomorrow

if [[ -n $helpers ]]; then
    pass="with bash-completion" && (
        # shellcheck source=/dev/null
        source "$helpers" || exit 1
        # shellcheck source=/dev/null
        source "$script" || exit 1
        table
        exit $((failures > 0))
    ) || failures=$((failures + 1))
fi
pass="without bash-completion" && (
    # shellcheck source=/dev/null
    source "$script" || exit 1
    table
    exit $((failures > 0))
) || failures=$((failures + 1))

exit $((failures > 0))
