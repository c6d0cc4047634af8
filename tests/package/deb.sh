#!/usr/bin/env bash
# The Debian package, built as `make deb` builds it: its files and their
# owners and modes, its control fields (Depends covering every shared library
# the programs load), no maintainer scripts, stripped programs, and lintian
# with no error (its warnings are printed).
#   deb.sh BUILD_DIR SOURCE_DIR VERSION WINDOW_BUILT(1|0)
build=$(realpath "$1") source=$(realpath "$2") version=$3 window=$4
. "$source/tests/package/common.sh"
need cpack cmake
need dpkg-deb dpkg
need dpkg-shlibdeps dpkg-dev
need lintian lintian
need readelf binutils
need file file
# ldconfig is in sbin, which is not on an ordinary user's PATH.
ldconfig=$(PATH=$PATH:/usr/sbin:/sbin command -v ldconfig) ||
  { echo "MISSING: ldconfig is not installed (Debian package libc-bin)" >&2; exit 1; }

read -ra exes <<<"$(built_executables "$build" | tr '\n' ' ')"
# A restrictive umask of the caller must not reach the package.
deb=$(umask 077 && "$source/packaging/build-deb" "$build" "$scratch/out") || { fail "packaging/build-deb failed"; finish; }
[ "$deb" = "$scratch/out/boomerang_${version}_$(dpkg --print-architecture).deb" ] || fail "unexpected package name $deb"

# Contents: the installed tree under /usr, owned by root.
dpkg-deb -c "$deb" >"$scratch/listing" || fail "dpkg-deb -c failed"
awk '{ print $2 }' "$scratch/listing" | sort -u >"$scratch/owners"
[ "$(cat "$scratch/owners")" = root/root ] || fail "files not owned by root/root: $(tr '\n' ' ' <"$scratch/owners")"
# Mode letters to octal, as find prints them for the installed tree.
awk '$1 !~ /^d/ {
    m = $1; mode = 0
    for (i = 2; i <= 10; i++) mode = mode * 2 + (substr(m, i, 1) != "-")
    path = $6; sub(/^\.\//, "", path)
    line = sprintf("%o %s", mode, path)
    if (m ~ /^l/) line = line " " $8
    print line
  }' "$scratch/listing" | sort -k2 >"$scratch/actual"
expected_tree usr "$window" "${exes[@]}" >"$scratch/expected"
diff -u "$scratch/expected" "$scratch/actual" >&2 || fail "the package's files differ from the expected ones (- expected, + packaged)"
bad_dirs=$(awk '$1 ~ /^d/ && $1 != "drwxr-xr-x" { print $1, $6 }' "$scratch/listing")
[ -z "$bad_dirs" ] || fail "package folders not 755: $bad_dirs"

# Control fields.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = boomerang ] || fail "Package is \"$(field Package)\""
[ "$(field Version)" = "$version" ] || fail "Version is \"$(field Version)\", expected $version"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture is \"$(field Architecture)\""
[ "$(field Section)" = science ] || fail "Section is \"$(field Section)\""
[ "$(field Priority)" = optional ] || fail "Priority is \"$(field Priority)\""
[[ $(field Maintainer) == *"<"*"@"*">" ]] || fail "Maintainer is \"$(field Maintainer)\""
[ -n "$(field Installed-Size)" ] || fail "no Installed-Size"
description=$(field Description)
[ "$(head -1 <<<"$description")" = "interactive boomerang flight simulator" ] || fail "the short description is \"$(head -1 <<<"$description")\""
[ "$(wc -l <<<"$description")" -ge 5 ] || fail "the long description is missing or short"

# Depends names the package of every library that a program needs.
depends=$(field Depends)
mkdir -p "$scratch/root"
dpkg-deb -x "$deb" "$scratch/root"
programs=()
for exe in "${exes[@]}"; do programs+=("usr/bin/$exe"); done
if [ -n "${BOOMERANG_PICTURES_MODULE:-}" ]; then programs+=("usr/$BOOMERANG_PICTURES_MODULE"); fi
for exe in "${programs[@]}"; do
  program=$scratch/root/$exe
  file -b "$program" | grep -q ', stripped' || fail "$exe is not stripped"
  for library in $(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    path=$("$ldconfig" -p | awk -v lib="$library" '$1 == lib && !found { print $NF; found = 1 }')
    [ -n "$path" ] || { fail "$exe needs $library, which ldconfig does not know"; continue; }
    # dpkg knows the library by the path it was installed as, which may be
    # the link or its target (usr-merge).
    owner=$( (dpkg -S "$path" || dpkg -S "$(realpath "$path")") 2>/dev/null | sed -n '1s/:.*//p')
    [ -n "$owner" ] || { fail "no Debian package owns $path ($library)"; continue; }
    [[ ", $depends," == *", $owner "* || ", $depends," == *", $owner,"* ]] ||
      fail "$exe needs $library from $owner, which Depends does not name: $depends"
  done
done

draws_pictures "$scratch/root/usr/bin" packaged

# The readout's font, which no library brings along, is recommended.
if readelf -d "$scratch/root/usr/bin/boomerang" | grep -q 'libSDL2_ttf'; then
  [ "$(field Recommends)" = fonts-dejavu-core ] || fail "Recommends is \"$(field Recommends)\", not fonts-dejavu-core"
fi

# No maintainer scripts: the icon cache and the menu follow the triggers of
# their own packages.
control=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | sed 's|^\./||' | grep -v '^$' | sort | tr '\n' ' ')
[ "$control" = "control md5sums " ] || fail "the control archive holds \"$control\", expected only control and md5sums"

# The copyright file is in the machine-readable format.
copyright=$scratch/root/usr/share/doc/boomerang/copyright
head -1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not in the machine-readable format"

# python3-boomerang: the module in the folder of Debian's python3, for the
# interpreter that Depends names.
packages=("$deb")
if python_built; then
  pydeb=$scratch/out/python3-boomerang_${version}_$(dpkg --print-architecture).deb
  [ -f "$pydeb" ] || fail "no python3-boomerang package beside $deb"
  packages+=("$pydeb")
  dpkg-deb -c "$pydeb" | awk '$1 !~ /^d/ { path = $6; sub(/^\.\//, "", path); print path }' | sort >"$scratch/py-actual"
  python_tree usr lib/python3/dist-packages | sed 's/^[0-9]* //' | sort >"$scratch/py-expected"
  diff -u "$scratch/py-expected" "$scratch/py-actual" >&2 || fail "python3-boomerang's files differ from the expected ones"
  pydepends=$(dpkg-deb -f "$pydeb" Depends)
  for needed in "python3 (>= $(python3_minor | sed 's/^python//')~)" python3-numpy; do
    [[ ", $pydepends," == *", $needed,"* ]] || fail "python3-boomerang's Depends does not name $needed: $pydepends"
  done
  mkdir -p "$scratch/pyroot"
  dpkg-deb -x "$pydeb" "$scratch/pyroot"
  python_imports /usr/lib/python3/dist-packages "$scratch/pyroot/usr/lib/python3/dist-packages" packaged
fi

# lintian: no error; everything else is shown.
lintian --no-tag-display-limit --display-info "${packages[@]}" >"$scratch/lintian" 2>&1 || true
sed -n '/^[EWIP]:/p' "$scratch/lintian"
if grep -q '^E:' "$scratch/lintian"; then fail "lintian reports errors"; fi

finish
