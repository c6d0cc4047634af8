# Shared by the package tests: the tools they need, the tree that an install
# must give, and a private scratch folder.
set -euo pipefail

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
finish() {
  if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
  fi
  echo "all checks passed"
}

# need TOOL PACKAGE: stop at once, saying what to install, when TOOL is missing.
need() {
  if ! command -v "$1" >/dev/null 2>&1; then
    echo "MISSING: $1 is not installed (Debian package $2); run: scripts/install-deps package" >&2
    exit 1
  fi
}

# A scratch folder of the test's own, also as HOME so that no tool touches the
# user's files, and as TMPDIR for the temporary files the tools leave behind
# (lintian's mldbm-elf-* files); removed at the end.
scratch=$(mktemp -d "${TMPDIR:-/tmp}/boomerang-package-test.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
export HOME=$scratch/home XDG_CACHE_HOME=$scratch/home/.cache XDG_CONFIG_HOME=$scratch/home/.config
export TMPDIR=$scratch/tmp
mkdir -p "$HOME" "$TMPDIR"
unset HISTFILE
export LC_ALL=C.UTF-8

# expected_tree PREFIX WINDOW EXECUTABLES...: every file and link an install
# puts under PREFIX (without a leading slash), one "mode path [target]" a
# line, in the order of `sort`. WINDOW is 1 when the window front-end is built:
# the menu entry and its icon come with it. BOOMERANG_PICTURES_MODULE, when
# set, is the explorer's pictures module under the prefix.
expected_tree() {
  local prefix=$1 window=$2
  shift 2
  {
    for exe in "$@"; do
      echo "755 $prefix/bin/$exe"
      if [ "$exe" = boomerang ]; then
        echo "644 $prefix/share/bash-completion/completions/boomerang"
        echo "644 $prefix/share/man/man6/boomerang.6.gz"
      else
        echo "777 $prefix/share/bash-completion/completions/$exe boomerang"
        echo "644 $prefix/share/man/man1/$exe.1.gz"
      fi
    done
    if [ -n "${BOOMERANG_PICTURES_MODULE:-}" ]; then echo "644 $prefix/$BOOMERANG_PICTURES_MODULE"; fi
    echo "644 $prefix/share/doc/boomerang/README.md"
    echo "644 $prefix/share/doc/boomerang/changelog.gz"
    echo "644 $prefix/share/doc/boomerang/copyright"
    if [ "$window" = 1 ]; then
      echo "644 $prefix/share/applications/boomerang.desktop"
      echo "644 $prefix/share/icons/hicolor/scalable/apps/boomerang.svg"
      for size in 16 22 24 32 48 64 128 256; do
        echo "644 $prefix/share/icons/hicolor/${size}x$size/apps/boomerang.png"
      done
    fi
  } | sort -k2
}

# python_tree PREFIX DIR: the files of the Python module under PREFIX, in the
# package folder DIR (lib/python3/dist-packages under /usr), as expected_tree
# writes them.
python_tree() {
  local prefix=$1 dir=$2 so
  so=$(cd "$build/python/boomerang" && ls _core.*.so)
  {
    for name in __init__.py __init__.pyi _dask.py py.typed "$so"; do
      echo "644 $prefix/$dir/boomerang/$name"
    done
    echo "644 $prefix/share/doc/python3-boomerang/changelog.gz"
    echo "644 $prefix/share/doc/python3-boomerang/copyright"
  } | sort -k2
}

# python3.X of Debian's own interpreter.
python3_minor() { /usr/bin/python3 -c 'import sys; print("python%d.%d" % sys.version_info[:2])'; }

# python_imports FOLDER DIR WHAT: FOLDER is on the own path of Debian's
# python3, and the module in DIR (FOLDER as installed or unpacked) imports
# from there and flies the default throw. WHAT names it in a failure.
python_imports() {
  local folder=$1 dir=$2 what=$3 steps
  /usr/bin/python3 -c 'import sys; sys.exit(sys.argv[1] not in sys.path)' "$folder" ||
    fail "$folder is not on the path of /usr/bin/python3"
  steps=$(env -u PYTHONPATH /usr/bin/python3 -c '
import sys; sys.path.insert(0, sys.argv[1]); import boomerang
assert boomerang.__file__.startswith(sys.argv[1]), boomerang.__file__
print(boomerang.fly().summary["steps"])' "$dir") || fail "the $what Python module does not import"
  [ "$steps" = 74 ] || fail "the $what Python module flies the default throw in $steps steps, expected 74"
}

# Whether this build has the Python module.
python_built() { [ -f "$build/python/boomerang/__init__.py" ]; }

# The executables this build has: the explorer only once it is built.
built_executables() {
  local bin=$1/bin
  echo boomerang boomerang-trace
  [ -x "$bin/boomerang-explore" ] && echo boomerang-explore
  return 0
}

# draws_pictures BIN WHAT: the explorer in BIN draws a map and a plot through
# the pictures module that the same tree holds (WHAT names the tree).
draws_pictures() {
  local bin=$1 what=$2 out
  [ -n "${BOOMERANG_PICTURES_MODULE:-}" ] || return 0
  out=$("$bin/boomerang-explore" --velocity 30:31 --aim 10:11 --best 1 --map "$scratch/map.png" --plot "$scratch/plot.svg" 2>&1) ||
    fail "the $what explorer does not draw a map and a plot: $out"
  [ "$(head -c 4 "$scratch/map.png" | tail -c 3)" = PNG ] || fail "the $what explorer's map is no PNG"
  grep -q '<svg' "$scratch/plot.svg" || fail "the $what explorer's plot is no SVG"
  rm -f "$scratch/map.png" "$scratch/plot.svg"
}

# options_of EXECUTABLE: every spelling of every option, from the table that
# its parser and its --help are made from (the hidden --list-options), one a
# line: NAME, KIND, FRONT-END and VALUES between tabs (OptionReader.h).
options_of() {
  local list
  list=$("$1" --list-options) && [ -n "$list" ] || { echo "FAIL: $1 --list-options gives nothing" >&2; exit 1; }
  printf '%s\n' "$list"
}
