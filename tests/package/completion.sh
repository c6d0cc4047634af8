#!/usr/bin/env bash
# The bash completion, driven as bash drives it: COMP_WORDS and COMP_CWORD set,
# the completion function called, COMPREPLY read, against the options of each
# program as its own table lists them (--list-options).
#   completion.sh BUILD_DIR SOURCE_DIR
build=$(realpath "$1") source=$(realpath "$2")
. "$source/tests/package/common.sh"
need bash bash
[ -f /usr/share/bash-completion/bash_completion ] ||
  { echo "MISSING: /usr/share/bash-completion/bash_completion (Debian package bash-completion); run: scripts/install-deps package" >&2; exit 1; }

# complete LINE: what the completion offers at the end of LINE, sorted, one a
# line. The words are split as bash splits them, "=" a word of its own.
complete_line() {
  env -i HOME="$HOME" PATH=/usr/bin:/bin LC_ALL=C.UTF-8 bash --norc --noprofile -c '
    . /usr/share/bash-completion/bash_completion
    . "$1"
    COMP_LINE=$2
    COMP_POINT=${#COMP_LINE}
    read -ra COMP_WORDS <<<"${COMP_LINE//=/ = }"
    [[ $COMP_LINE == *" " ]] && COMP_WORDS+=("")
    [[ $COMP_LINE == *"=" ]] && COMP_WORDS+=("")
    COMP_CWORD=$(( ${#COMP_WORDS[@]} - 1 ))
    [[ ${COMP_WORDS[COMP_CWORD]} == "" && ${COMP_WORDS[COMP_CWORD-1]} == "=" ]] && unset "COMP_WORDS[COMP_CWORD]" && COMP_CWORD=$((COMP_CWORD - 1))
    COMPREPLY=()
    _boomerang "${COMP_WORDS[0]}" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
    printf "%s\n" "${COMPREPLY[@]}" | sort' _ "$source/packaging/boomerang.bash-completion" "$1"
}

# offers LINE EXPECTED...: the completion of LINE is exactly EXPECTED.
offers() {
  local line=$1
  shift
  local got want
  got=$(complete_line "$line" | tr '\n' ' ')
  want=$(printf '%s\n' "$@" | sort | tr '\n' ' ')
  [ "$got" = "$want" ] || fail "completing \"$line\" offers \"$got\", expected \"$want\""
}

# The completion of every option of every program, as its table says
# (options_of): each one is offered after "--"; a flag is followed by more
# options; a choice offers its choices, after a space as after "="; a whole
# number of at most 10 values offers them all, other numbers and texts
# nothing; a file offers the files with its endings (any file without) and
# folders, and "-" where it may be standard input or output; a folder
# offers folders. The files are those of a folder of known content.
mkdir -p "$scratch/files/shots" && touch "$scratch/files/plot.png" "$scratch/files/map.svg" "$scratch/files/keys.txt" \
  "$scratch/files/anim.gif"
cd "$scratch/files"
all_files="anim.gif keys.txt map.svg plot.png shots"
read -ra exes <<<"$(built_executables "$build" | tr '\n' ' ')"
for exe in "${exes[@]}"; do
  offered=$(complete_line "$exe --")
  after_flag=$(complete_line "$exe --version --" | tr '\n' ' ')
  while IFS=$'\t' read -r option kind _ values; do
    [[ $option == --* ]] || continue  # -h: a short spelling is not completed
    grep -qx -- "$option" <<<"$offered" || fail "\"$exe --<Tab>\" does not offer $option"
    read -ra words <<<"$values"
    expected=()
    case $kind in
      flag)
        got=$(complete_line "$exe $option --" | tr '\n' ' ')
        [ "$got" = "$after_flag" ] || fail "\"$exe $option --<Tab>\" offers \"$got\", not the options"
        continue
        ;;
      choice) expected=("${words[@]}") ;;
      number)
        low=${values%..*} high=${values#*..}
        ((high - low < 10)) && expected=($(seq "$low" "$high"))
        ;;
      file)
        endings=() stream=
        for word in "${words[@]}"; do
          if [ "$word" = - ]; then stream=-; else endings+=("$word"); fi
        done
        for file in $all_files; do
          matched=$(( ${#endings[@]} == 0 ))
          for ending in "${endings[@]}"; do [[ $file == *."$ending" ]] && matched=1; done
          [[ $file == shots || $matched == 1 ]] && expected+=("$file")
        done
        [ -n "$stream" ] && expected+=(-)
        ;;
      folder) expected=(shots) ;;
    esac
    offers "$exe $option " "${expected[@]}"
    [ "$kind" = choice ] && offers "$exe $option=" "${expected[@]}"
  done < <(options_of "$build/bin/$exe")
done

# What the table does not show: a choice from what is typed of it, a second
# spelling, an option after an option without a value, and options kept to
# their own program.
offers "boomerang --fr" --frontend
offers "boomerang --frontend=te" terminal
offers "boomerang --color=t" truecolor
offers "boomerang --fullscreen --sp" --speed
offers "boomerang-trace --fr"

finish
