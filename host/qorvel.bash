# Bash completion for qorvel: its commands and options, and the names of the
# connections in the store the command line names (--registry) or the default
# one, read with "qorvel list --terse".

_qorvel_connections() {
    local registry=() i
    for ((i = 1; i < ${#COMP_WORDS[@]} - 1; i++)); do
        case ${COMP_WORDS[i]} in
        --registry) registry=(--registry "${COMP_WORDS[i + 1]}") ;;
        --registry=*) registry=("${COMP_WORDS[i]}") ;;
        esac
    done
    # The first tab-separated field of each line is the name.
    "${COMP_WORDS[0]}" "${registry[@]}" list --terse 2>/dev/null | cut -f1
}

_qorvel() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
    local commands="new edit delete list show export import start help"
    if [[ $prev == --registry || $prev == -o || $prev == --output ]]; then
        mapfile -t COMPREPLY < <(compgen -f -- "$cur")
        return
    fi
    # The command: the first word that is no option (nor the path of --registry).
    local command="" i
    for ((i = 1; i < COMP_CWORD; i++)); do
        case ${COMP_WORDS[i]} in
        --registry | -o | --output | --emulator) ((i++)) ;;
        -*) ;;
        *) command=${COMP_WORDS[i]}; break ;;
        esac
    done
    if [[ -z $command ]]; then
        if [[ $cur == -* ]]; then
            mapfile -t COMPREPLY < <(compgen -W "--registry --help --version" -- "$cur")
        else
            mapfile -t COMPREPLY < <(compgen -W "$commands" -- "$cur")
        fi
        return
    fi
    case $command in
    edit | delete | show | export | start)
        if [[ $cur == -* ]]; then
            local options="--help"
            case $command in
            show) options+=" --json" ;;
            export) options+=" -o --utf8" ;;
            start) options+=" --dry-run --emulator" ;;
            esac
            mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
            return
        fi
        # Names may hold blanks: each one a word of its own, quoted for the line.
        local name
        COMPREPLY=()
        while IFS= read -r name; do
            if [[ ${name,,} == "${cur,,}"* ]]; then
                COMPREPLY+=("$(printf '%q' "$name")")
            fi
        done < <(_qorvel_connections)
        ;;
    list) mapfile -t COMPREPLY < <(compgen -W "--terse --json --help" -- "$cur") ;;
    import) mapfile -t COMPREPLY < <(compgen -f -- "$cur") ;;
    help) mapfile -t COMPREPLY < <(compgen -W "$commands" -- "$cur") ;;
    *) COMPREPLY=() ;;
    esac
}

complete -F _qorvel qorvel
