# bash completion for vandrel. The commands and each command's options are read from the program's own
# help as they are completed, so they are always those of the program installed.

_vandrel_commands()
{
    "$1" --help 2>/dev/null | sed -n '/^Commands:/,/^$/s/^  \([a-z][a-z-]*\) .*/\1/p'
}

_vandrel_options()
{
    "$1" help "$2" 2>/dev/null | sed -n 's/^  \(-[a-zA-Z], \)\{0,1\}\(--[a-z][a-z-]*\).*/\2/p'
}

_vandrel()
{
    local program=${COMP_WORDS[0]}
    local current=${COMP_WORDS[COMP_CWORD]}
    local previous=${COMP_WORDS[COMP_CWORD - 1]}
    COMPREPLY=()
    if [[ $COMP_CWORD -eq 1 ]]; then
        COMPREPLY=($(compgen -W "$(_vandrel_commands "$program") help --help --version" -- "$current"))
        return
    fi
    local command=${COMP_WORDS[1]}
    if [[ $command == help ]]; then
        [[ $COMP_CWORD -eq 2 ]] && COMPREPLY=($(compgen -W "$(_vandrel_commands "$program")" -- "$current"))
        return
    fi
    if [[ $current == -* ]]; then
        COMPREPLY=($(compgen -W "$(_vandrel_options "$program" "$command")" -- "$current"))
        return
    fi
    # The values of options that take one of a few words; anything else is a file.
    case $previous in
        --pdf-writer) COMPREPLY=($(compgen -W "qt own" -- "$current")); return ;;
        --traversal) COMPREPLY=($(compgen -W "column row list" -- "$current")); return ;;
        --source) COMPREPLY=($(compgen -W "dataset pipeline" -- "$current")); return ;;
        --first-day)
            COMPREPLY=($(compgen -W "Sunday Monday Tuesday Wednesday Thursday Friday Saturday" -- "$current"))
            return ;;
    esac
    compopt -o filenames 2>/dev/null
    COMPREPLY=($(compgen -f -- "$current"))
}

complete -F _vandrel vandrel
