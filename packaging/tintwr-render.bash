# Completion of tintwr-render's commands, options and file arguments.
_tintwr_render()
{
    local cur prev words cword
    _init_completion || return
    local options='--colors --background --format --merge --font --font-size --font-height --font-weight --italic --dpi --encoding --best-fit --strict -o --help --version'

    case $prev in
        -o)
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
        --colors | --background | --font | --font-size | --font-height | --font-weight | --dpi)
            return
            ;;
    esac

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
