#!/usr/bin/env bash
# The bash completion, driven as bash drives it: COMP_WORDS and COMP_CWORD set,
# the completion function called, COMPREPLY read. Every option that a
# program's --help names is offered, the choices of an option are offered
# after it (also after "--option="), and file options offer files.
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

read -ra exes <<<"$(built_executables "$build" | tr '\n' ' ')"
for exe in "${exes[@]}"; do
  offered=$(complete_line "$exe --")
  while read -r option; do
    grep -qx -- "$option" <<<"$offered" || fail "\"$exe --<Tab>\" does not offer $option, which $exe --help names"
  done < <(options_of "$build/bin/$exe")
done

offers "boomerang --fr" --frontend
offers "boomerang --frontend " window terminal headless
offers "boomerang --frontend=" window terminal headless
offers "boomerang --frontend=te" terminal
offers "boomerang --speed " paced instant
offers "boomerang --colour " auto truecolor 16
offers "boomerang --color=t" truecolor
offers "boomerang --scale " sharp integer
offers "boomerang --pixels " auto blocks quadrants sextants braille
offers "boomerang --png-size " source display
offers "boomerang --gif-size=" source display
offers "boomerang-explore --metric " returnDistance maxHeight flightTime steps landingDistance
# An option without a value is followed by more options, not by values.
offers "boomerang --fullscreen --sp" --speed
# Numbers and key scripts get no guesses.
offers "boomerang --velocity "
offers "boomerang-trace --aim "
# The simulator's options are not the trace tool's.
offers "boomerang-trace --fr"

# File and folder options, in a folder of known content.
mkdir -p "$scratch/files/shots" && touch "$scratch/files/plot.png" "$scratch/files/map.svg" "$scratch/files/keys.txt"
cd "$scratch/files"
offers "boomerang --png " plot.png shots
offers "boomerang --dump " keys.txt map.svg plot.png shots
offers "boomerang --keys-file " keys.txt map.svg plot.png shots -
offers "boomerang --screenshot-dir " shots
offers "boomerang-explore --map " map.svg plot.png shots
offers "boomerang-explore --plot=" map.svg plot.png shots

finish
