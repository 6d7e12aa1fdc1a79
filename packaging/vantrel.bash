# bash completion for vantrel: its commands, the verbs of theme, options, and the drive roots that
# `vantrel drives` lists for unlock.

_vantrel()
{
    local cur prev words cword
    # ':' stays inside words: drive roots (E:) and pictures (8,8:normal.bmp) hold one.
    _init_completion -n : || return

    local command=${words[1]}
    if [[ $cword -eq 1 ]]; then
        if [[ $cur == -* ]]; then
            COMPREPLY=($(compgen -W '--help --version --screenshot' -- "$cur"))
        else
            COMPREPLY=($(compgen -W 'drives unlock inspect repair undo quarantine watch theme design' -- "$cur"))
        fi
        return
    fi

    case $command in
        --screenshot)
            [[ $cword -eq 2 ]] && _filedir png
            ;;
        drives)
            COMPREPLY=($(compgen -W '--help' -- "$cur"))
            ;;
        unlock | inspect | repair | undo | quarantine)
            if [[ $prev == --clamav-db ]]; then
                _filedir -d
            elif [[ $cur == -* ]]; then
                local options='--help'
                [[ $command == inspect ]] && options='--json --clamav-db --help'
                [[ $command == repair ]] && options='--dry-run --all --clamav-db --help'
                [[ $command == undo ]] && options='--yes --set-aside --help'
                [[ $command == quarantine ]] && options='--yes --help'
                COMPREPLY=($(compgen -W "$options" -- "$cur"))
            elif [[ $cword -eq 2 ]]; then
                # The roots as "E:" (no backslash to quote); unlock takes that form too.
                local roots
                roots=$("${words[0]}" drives 2>/dev/null | cut -f1 | tr -d '\\')
                COMPREPLY=($(compgen -W "$roots" -- "$cur"))
                __ltrim_colon_completions "$cur"
            elif [[ $command == quarantine && $cword -eq 3 ]]; then
                COMPREPLY=($(compgen -W 'list restore empty' -- "$cur"))
            fi
            ;;
        watch)
            COMPREPLY=($(compgen -W '--notify-clean --english --enable --disable --autostart --help' -- "$cur"))
            ;;
        design)
            if [[ $cur == -* ]]; then
                COMPREPLY=($(compgen -W '--help' -- "$cur"))
            else
                _filedir vfm
            fi
            ;;
        theme)
            if [[ $cword -eq 2 ]]; then
                COMPREPLY=($(compgen -W 'info render pack --help' -- "$cur"))
                return
            fi
            case ${words[2]} in
                info)
                    if [[ $cur == -* ]]; then
                        COMPREPLY=($(compgen -W '--help' -- "$cur"))
                    else
                        _filedir vqs
                    fi
                    ;;
                render)
                    case $prev in
                        -o) _filedir png; return ;;
                        --picture | --size | --back | --target) return ;;
                    esac
                    if [[ $cur == -* ]]; then
                        COMPREPLY=($(compgen -W '--picture --size --smooth --back --target -o --help' -- "$cur"))
                    else
                        _filedir vqs
                    fi
                    ;;
                pack)
                    if [[ $cword -eq 3 ]]; then
                        [[ $cur == -* ]] && COMPREPLY=($(compgen -W '--help' -- "$cur")) || _filedir vqs
                    else
                        # Y,X:picture.bmp: complete the file after the margins.
                        local word=$cur margins=${cur%%:*}
                        if [[ $word == *:* ]]; then
                            cur=${word#*:}
                            _filedir bmp
                            COMPREPLY=("${COMPREPLY[@]/#/$margins:}")
                            __ltrim_colon_completions "$word"
                        fi
                    fi
                    ;;
            esac
            ;;
    esac
} &&
    complete -F _vantrel vantrel
