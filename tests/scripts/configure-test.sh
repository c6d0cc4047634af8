#!/usr/bin/env bash
# The configure step without the test libraries, as on a machine where only
# `make run` has installed anything: GoogleTest and Google Benchmark hidden
# from find_package. Left to itself the step leaves the tests and benchmarks
# out, says so and still sets up the program; asked for the tests it stops
# with a message that names scripts/install-deps. And no build file fetches
# anything from the network.
#   configure-test.sh SOURCE-DIR
set -uo pipefail
source_dir=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/boomerang-configure-XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL [$name]: $*"
  failures=$((failures + 1))
}
hidden=(-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON)
configure() {
  rm -rf "$work/build"
  cmake -S "$source_dir" -B "$work/build" -G Ninja "${hidden[@]}" "$@" >"$work/out" 2>&1
  status=$?
}

name=downloads
if hits=$(find "$source_dir" \( -name 'build*' -o -name node_modules -o -name .git \) -prune -o \
            \( -name CMakeLists.txt -o -name '*.cmake' \) -print0 |
          xargs -0 grep -nE 'FetchContent|ExternalProject|file[[:space:]]*\([[:space:]]*DOWNLOAD'); then
  fail "a build file downloads: $hits"
fi

name=auto-without-libraries
configure
if [ $status -ne 0 ]; then
  fail "status $status: $(tail -n 5 "$work/out")"
else
  grep -qF "the test suite left out" "$work/out" || fail "no word of the test suite left out"
  grep -qF "the benchmarks left out" "$work/out" || fail "no word of the benchmarks left out"
  grep -qF "scripts/install-deps test" "$work/out" || fail "the summary does not say how to install them"
  grep -qE '^build bin/boomerang[: ]' "$work/build/build.ninja" || fail "the program is not set up"
  ! grep -qE '^build bin/(test|bench)-' "$work/build/build.ninja" || fail "a test or benchmark program is set up"
fi

for option in BOOMERANG_TESTS BOOMERANG_BENCH; do
  name="$option=ON-without-libraries"
  configure -D$option=ON
  [ $status -ne 0 ] || fail "the configure step passed"
  grep -qF "run scripts/install-deps test" "$work/out" || fail "the error does not name scripts/install-deps: $(head -n 8 "$work/out")"
done

if [ $failures -ne 0 ]; then
  echo "$failures failures"
  exit 1
fi
echo "configure: all cases pass"
