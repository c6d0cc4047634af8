#!/usr/bin/env bash
# `make install` into a scratch DESTDIR: every file where it belongs with its
# mode, nothing else; the installed programs run from there; the completion is
# found by bash-completion's own loader; the uninstall removes it all again.
#   install-tree.sh BUILD_DIR SOURCE_DIR VERSION WINDOW_BUILT(1|0)
build=$(realpath "$1") source=$(realpath "$2") version=$3 window=$4
. "$source/tests/package/common.sh"
need cmake cmake
need bash bash
[ -f /usr/share/bash-completion/bash_completion ] ||
  { echo "MISSING: /usr/share/bash-completion/bash_completion (Debian package bash-completion); run: scripts/install-deps package" >&2; exit 1; }

read -ra exes <<<"$(built_executables "$build" | tr '\n' ' ')"
stage=$scratch/stage
prefix=usr/local

# The install rewrites the tree's record of the last install; keep the
# user's own (the package test holds the same lock, so the two never
# interleave).
mkdir "$scratch/saved"
for record in install_manifest.txt install_folders.txt; do
  if [ -e "$build/$record" ]; then cp -p "$build/$record" "$scratch/saved/"; fi
done
restore_record() {
  for record in install_manifest.txt install_folders.txt; do
    if [ -e "$scratch/saved/$record" ]; then cp -p "$scratch/saved/$record" "$build/"; else rm -f "$build/$record"; fi
  done
}
trap 'restore_record || true; rm -rf "$scratch"' EXIT

# A folder and a file that were there before the install, and must stay.
mkdir -p "$stage/$prefix/share/man/man1" "$stage/$prefix/share/doc/other"
touch "$stage/$prefix/share/doc/other/keep"
# As `make install` runs it.
(umask 022 && DESTDIR=$stage cmake --install "$build" --prefix "/$prefix" >"$scratch/install.log") ||
  { cat "$scratch/install.log" >&2; fail "cmake --install failed"; finish; }
mkdir "$scratch/record"
cp "$build/install_manifest.txt" "$build/install_folders.txt" "$scratch/record/"

# The tree, modes included.
(cd "$stage" && find . \( -type f -o -type l \) ! -path '*/doc/other/*' -printf '%m %P %l\n' | sed 's/ $//' | sort -k2) >"$scratch/actual"
{
  expected_tree "$prefix" "$window" "${exes[@]}"
  if python_built; then python_tree "$prefix" "lib/$(python3_minor)/dist-packages"; fi
} | sort -k2 >"$scratch/expected"
diff -u "$scratch/expected" "$scratch/actual" >&2 || fail "the installed tree differs from the expected one (- expected, + installed)"
bad_dirs=$(cd "$stage" && find . -type d ! -perm 755 -printf '%m %P\n')
[ -z "$bad_dirs" ] || fail "folders not 755: $bad_dirs"

# The manifest lists exactly what was installed.
sed 's/^[0-9]* //; s/ .*//; s|^|/|' "$scratch/expected" | sort >"$scratch/listed-expected"
sort "$scratch/record/install_manifest.txt" >"$scratch/listed"
diff -u "$scratch/listed-expected" "$scratch/listed" >&2 || fail "the install manifest does not list exactly the installed files"

# The programs run from the installed tree, with nothing of the build tree.
bin=$stage/$prefix/bin
cd "$scratch"
for exe in "${exes[@]}"; do
  if options_of "$bin/$exe" | cut -f1 | grep -qx -- --version; then
    out=$("$bin/$exe" --version) || fail "$exe --version failed"
    case $out in
      "$exe $version"*) ;;
      *) fail "$exe --version says \"$out\", expected \"$exe $version\"" ;;
    esac
  else
    "$bin/$exe" --help >/dev/null || fail "$exe --help failed"
  fi
done
"$bin/boomerang" --frontend=headless --keys xx6 --dump "$scratch/plot.txt" || fail "the installed boomerang does not fly the default throw"
grep -q '^mode graphics' "$scratch/plot.txt" || fail "the installed boomerang's plot dump shows no graphics screen"
# Debian's python3 finds the module where it was installed, with no PYTHONPATH
# but the stage's root in front of the interpreter's own path.
if python_built; then
  folder=/$prefix/lib/$(python3_minor)/dist-packages
  python_imports "$folder" "$stage$folder" installed
  # Whatever the caller's environment says about bytecode: importing the
  # installed module, plain and optimised, leaves its bytecode beside it,
  # which the uninstall must take away with the module.
  for optimise in "" -O; do
    env -u PYTHONPATH -u PYTHONHOME -u PYTHONDONTWRITEBYTECODE -u PYTHONPYCACHEPREFIX \
      /usr/bin/python3 $optimise -c 'import sys; sys.path.insert(0, sys.argv[1]); import boomerang, boomerang._dask' \
      "$stage$folder" || fail "the installed Python module does not import${optimise:+ with $optimise}"
  done
  compiled=$(find "$stage$folder/boomerang/__pycache__" -name '*.pyc' 2>/dev/null | wc -l)
  [ "$compiled" -ge 4 ] || fail "importing the installed module left $compiled bytecode files, expected at least 4"
fi
draws_pictures "$bin" installed
rows=$("$bin/boomerang-trace" | wc -l)
[ "$rows" -eq 76 ] || fail "the installed boomerang-trace printed $rows lines for the default throw, expected 76"

# bash-completion's loader finds each program's completion in the installed
# tree by the program's name.
for exe in "${exes[@]}"; do
  loaded=$(env -i HOME="$HOME" PATH="$bin:/usr/bin:/bin" XDG_DATA_DIRS="$stage/$prefix/share" \
    bash --norc --noprofile -c '
      . /usr/share/bash-completion/bash_completion
      __load_completion "$1" && complete -p "$1"' _ "$exe" 2>&1) || true
  [[ $loaded == *"-F _boomerang $exe"* ]] || fail "bash-completion does not load the completion of $exe from the installed tree: $loaded"
done

# The uninstall removes every file, link and folder that the install put in
# place, and nothing that was there before.
DESTDIR=$stage cmake -DMANIFEST="$scratch/record/install_manifest.txt" -P "$source/packaging/Uninstall.cmake" \
  >"$scratch/uninstall.log" || { cat "$scratch/uninstall.log" >&2; fail "the uninstall failed"; }
left=$(cd "$stage" && find . -mindepth 1 -printf '%P\n' | sort | tr '\n' ' ')
before="usr usr/local usr/local/share usr/local/share/doc usr/local/share/doc/other usr/local/share/doc/other/keep"
before="$before usr/local/share/man usr/local/share/man/man1 "
[ "$left" = "$before" ] || fail "after the uninstall the stage holds \"$left\", expected what was there before: \"$before\""

finish
