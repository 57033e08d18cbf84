# bash completion for shamsi-weekday                       -*- shell-script -*-
#
# Options, long and short, and the DATE words today, yesterday, tomorrow
# and now, the days also as the second end of a range (1405/10/01..tomorrow;
# an instant ends no range); always, never and auto after --color=. Nothing
# after -y/--year (a year is the user's to type) and nothing for a +FORMAT;
# file names only after -r/--reference: the operands are dates. Nothing the user typed is
# expanded or run; the completions are this file's own words.
#
# Uses bash-completion's _init_completion where it is loaded, else the bare
# COMP_WORDS.

_shamsi_weekday()
{
    local cur prev words cword split=false
    local -a found
    if declare -F _init_completion >/dev/null; then
        _init_completion -s || return
    else
        cur=${COMP_WORDS[COMP_CWORD]-}
        prev=${COMP_WORDS[COMP_CWORD - 1]-}
        words=("${COMP_WORDS[@]}")
        cword=$COMP_CWORD
        # Bash breaks --year=1402 into --year, = and 1402.
        if [[ $cur == = ]]; then
            prev=${COMP_WORDS[COMP_CWORD - 1]-}
            cur=
            split=true
        elif [[ $prev == = ]]; then
            prev=${COMP_WORDS[COMP_CWORD - 2]-}
            split=true
        fi
    fi

    case $prev in
        -y | --year | -d | --date | -h | --help | -V | --version)
            return
            ;;
        -r | --reference | -f | --file)
            # The file whose modification time is the instant, or whose
            # lines are the dates.
            mapfile -t found < <(compgen -f -- "$cur")
            COMPREPLY=("${found[@]}")
            return
            ;;
    esac
    if $split; then
        # --color's WHEN is taken only after =: a word after --color alone
        # is an operand.
        if [[ $prev == --color ]]; then
            local -a whens
            mapfile -t whens < <(compgen -W 'always never auto' -- "$cur")
            COMPREPLY=("${whens[@]}")
        elif [[ $prev == --reference || $prev == --file ]]; then
            mapfile -t found < <(compgen -f -- "$cur")
            COMPREPLY=("${found[@]}")
        fi
        return
    fi

    # -- ends the options: what follows is an operand even if it starts
    # with -.
    local i options=true
    for ((i = 1; i < cword; i++)); do
        if [[ ${words[i]} == -- ]]; then
            options=false
            break
        fi
    done

    case $cur in
        +*)
            # A +FORMAT is the user's own text.
            return
            ;;
        -*)
            if $options; then
                mapfile -t found < <(compgen -W '-y --year= -g --gregorian -u --utc
                    --universal -r --reference= -d --date= -f --file= --placeholder
                    --placeholder= -m --month -3 --three --color= --between
                    --workdays --holidays -H --hijri -h --help -V --version --' -- "$cur")
                COMPREPLY=("${found[@]}")
                if [[ ${#COMPREPLY[@]} -eq 1 && ${COMPREPLY[0]} == *= ]]; then
                    compopt -o nospace 2>/dev/null
                fi
            fi
            return
            ;;
        *..*)
            # The second end of a range A..B; A stays as typed.
            local word
            mapfile -t found < <(compgen -W 'today yesterday tomorrow' -- "${cur##*..}")
            for word in "${found[@]}"; do
                COMPREPLY+=("${cur%..*}..$word")
            done
            return
            ;;
    esac
    mapfile -t found < <(compgen -W 'today yesterday tomorrow now' -- "$cur")
    COMPREPLY=("${found[@]}")
} &&
    complete -F _shamsi_weekday shamsi-weekday

# ex: filetype=sh
