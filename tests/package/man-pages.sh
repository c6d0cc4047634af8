#!/usr/bin/env bash
# Every man page renders without a single warning, through groff and through
# man from the compressed file that is installed, has the sections a reader
# looks for, and names every option of its program, with every choice of
# the options that have choices.
#   man-pages.sh BUILD_DIR SOURCE_DIR
build=$(realpath "$1") source=$(realpath "$2")
. "$source/tests/package/common.sh"
need groff groff
need man man-db

read -ra exes <<<"$(built_executables "$build" | tr '\n' ' ')"
for exe in "${exes[@]}"; do
  page=$source/packaging/man/$exe.1
  [ "$exe" = boomerang ] && page=$source/packaging/man/boomerang.6
  name=${page##*/}

  warnings=$(groff -ww -man -z -Tutf8 "$page" 2>&1) || fail "$name: groff failed"
  [ -z "$warnings" ] || fail "$name: groff warns: $warnings"
  text=$(MANWIDTH=80 man --warnings -E UTF-8 -l "$build/packaging/$name.gz" 2>"$scratch/man.err") ||
    fail "$name.gz: man -l failed"
  [ ! -s "$scratch/man.err" ] || fail "$name.gz: man warns: $(cat "$scratch/man.err")"

  sections="NAME SYNOPSIS DESCRIPTION OPTIONS EXIT.STATUS EXAMPLES SEE.ALSO"
  [ "$exe" = boomerang ] && sections="$sections KEYS ENVIRONMENT"
  for section in $sections; do
    grep -qx "$section" <<<"$text" || fail "$name: no section ${section/./ }"
  done

  # The rendered page shows each option whole: --view alone would not do for
  # --view-angle.
  while IFS=$'\t' read -r option kind _ values; do
    grep -qE -e "(^|[^a-z-])$option([^a-z-]|\$)" <<<"$text" || fail "$name does not document $option, an option of $exe"
    [ "$kind" = choice ] || continue
    for choice in $values; do
      grep -qw -e "$choice" <<<"$text" || fail "$name does not name $choice, a choice of $option"
    done
  done < <(options_of "$build/bin/$exe")
done

finish
