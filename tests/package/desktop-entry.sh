#!/usr/bin/env bash
# The desktop entry passes desktop-file-validate without a word, starts the
# window front-end outside a terminal, and names an icon that is installed.
#   desktop-entry.sh SOURCE_DIR
source=$(realpath "$1")
. "$source/tests/package/common.sh"
need desktop-file-validate desktop-file-utils

entry=$source/packaging/boomerang.desktop
report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate rejects the entry: $report"
[ -z "$report" ] || fail "desktop-file-validate says: $report"

value() { sed -n "s/^$1=//p" "$entry"; }
[ "$(value Type)" = Application ] || fail "Type is \"$(value Type)\""
[ "$(value Exec)" = "boomerang --frontend=window" ] || fail "Exec is \"$(value Exec)\""
[ "$(value Terminal)" = false ] || fail "Terminal is \"$(value Terminal)\""
[ "$(value Icon)" = boomerang ] || fail "Icon is \"$(value Icon)\""
for size in 16 22 24 32 48 64 128 256; do
  png=$source/packaging/icons/boomerang-$size.png
  # A PNG's IHDR holds its width and height as 4-byte numbers at 16 and 20.
  dims=$(od -An -tu1 -j16 -N8 "$png" 2>/dev/null | awk '{ print $1*16777216 + $2*65536 + $3*256 + $4 "x" $5*16777216 + $6*65536 + $7*256 + $8 }')
  [ "$dims" = "${size}x$size" ] || fail "boomerang-$size.png is $dims, not ${size}x$size"
done
grep -q '<svg' "$source/packaging/icons/boomerang.svg" || fail "boomerang.svg is no SVG picture"

finish
