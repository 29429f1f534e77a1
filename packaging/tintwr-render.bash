# Completion of tintwr-render's commands, options and file arguments, the
# "--option=value" forms included.
_tintwr_render()
{
    local cur prev words cword split
    _init_completion -s || return
    local options='--colors --background --format --merge --keep-blanks --blend --ansi-colors --controls --lang --markdown --font --font-size --font-height --font-weight --italic --dpi --encoding --best-fit --strict -o --output -h --help --version'

    case $prev in
        -o | --output)
            _filedir
            return
            ;;
        --encoding)
            COMPREPLY=($(compgen -W 'utf-8 cp932' -- "$cur"))
            return
            ;;
        --format)
            COMPREPLY=($(compgen -W 'font span bbcode ansi' -- "$cur"))
            return
            ;;
        --blend)
            COMPREPLY=($(compgen -W 'rgb oklab' -- "$cur"))
            return
            ;;
        --ansi-colors)
            COMPREPLY=($(compgen -W '24bit 256' -- "$cur"))
            return
            ;;
        --controls)
            COMPREPLY=($(compgen -W 'visible raw' -- "$cur"))
            return
            ;;
        --colors)
            COMPREPLY=($(compgen -W 'sunset ocean forest fire candy aurora' -- "$cur"))
            return
            ;;
        --background | --lang | --font | --font-size | --font-height | --font-weight | --dpi)
            return
            ;;
    esac
    # An option that takes no value, given one after "=".
    $split && return

    local i command=
    for ((i = 1; i < cword; i++)); do
        case ${words[i]} in
            tags | page | project | show)
                command=${words[i]}
                break
                ;;
        esac
    done

    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
    elif [[ -z $command ]]; then
        COMPREPLY=($(compgen -W 'tags page project show' -- "$cur"))
    elif [[ $command == show ]]; then
        _filedir twr
    else
        _filedir
    fi
}
complete -F _tintwr_render tintwr-render
