#!/usr/bin/env bash
# The configure step's layer check over a small fake source tree: each case
# adds one file with one include and expects the check to pass or to stop
# with a message naming the file.
#   layer-check-test.sh PATH-TO-LayerCheck.cmake
set -uo pipefail
check=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/boomerang-layer-check-XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
cat >"$work/run.cmake" <<CMAKE
cmake_minimum_required(VERSION 3.25)
include("$check")
boomerang_check_layers()
CMAKE

failures=0
# case NAME LAYER/FILE 'INCLUDE LINE' pass|fail
case_() {
  local name=$1 file=$2 line=$3 expect=$4
  rm -rf "$work/src"
  mkdir -p "$work/src/console" "$work/src/flight" "$work/src/views" "$work/src/app" "$work/src/host"
  printf '#pragma once\n' >"$work/src/console/Single.h"
  printf '#pragma once\n' >"$work/src/flight/FlightStep.h"
  printf '#pragma once\n' >"$work/src/host/Window.h"
  mkdir -p "$work/src/lanes" "$work/src/study" "$work/src/formats"
  printf '#pragma once\n' >"$work/src/formats/Rows.h"
  printf '#pragma once\n' >"$work/src/study/Scene.h"
  mkdir -p "$work/src/app" && printf '#pragma once\n' >"$work/src/app/Readout.h"
  printf '#pragma once\n' >"$work/src/lanes/Lanes.h"
  mkdir -p "$(dirname "$work/src/$file")"
  printf '// a case\n#include <cstdint>\n%s\nint x;\n' "$line" >"$work/src/$file"
  local out status
  out=$(cmake -DPROJECT_SOURCE_DIR="$work" -P "$work/run.cmake" 2>&1 | head -c 600)
  status=$?
  if [ "$expect" = pass ] && [ $status -ne 0 ]; then
    echo "FAIL [$name]: the check refused it: $out"
    failures=$((failures + 1))
  elif [ "$expect" = fail ] && { [ $status -eq 0 ] || ! grep -qF "src/$file" <<<"$out"; }; then
    echo "FAIL [$name]: status $status, expected a refusal naming src/$file: $out"
    failures=$((failures + 1))
  fi
}

case_ standard-header        flight/A.cpp   '#include <vector>'              pass
case_ spaced-directive       views/A.cpp    '  #  include   <cmath>'         pass
case_ layer-below            flight/A.cpp   '#include "console/Single.h"'    pass
case_ same-folder            flight/B.cpp   '#include "FlightStep.h"'        pass
case_ commented-out          app/A.cpp      '// #include <png.h>'            pass
case_ host-platform-library  host/A.cpp     '#include <png.h>'               pass
case_ host-any-layer         host/B.cpp     '#include "app/X.h"'             pass
case_ png-in-core            console/A.cpp  '#include <png.h>'               fail
case_ curses-in-core         app/A.cpp      '#include <curses.h>'            fail
case_ sdl-in-core            views/A.h      '#include <SDL2/SDL.h>'          fail
case_ posix-in-core          flight/A.cpp   '#include <unistd.h>'            fail
case_ c-form-in-core         flight/A.cpp   '#include <math.h>'              fail
case_ quoted-library         app/A.cpp      '#include "png.h"'               fail
case_ layer-above            flight/A.cpp   '#include "views/View.h"'        fail
case_ host-from-core         app/A.cpp      '#include "host/Window.h"'       fail
case_ computed-include       console/A.cpp  '#include HEADER'                fail
case_ nested-folder          app/sub/A.cpp  '#include <zlib.h>'              fail
case_ lanes-simd-library     lanes/A.cpp    '#include <hwy/highway.h>'       pass
case_ lanes-on-flight        lanes/B.cpp    '#include "flight/FlightStep.h"' pass
case_ lanes-from-core        flight/A.cpp   '#include "lanes/Lanes.h"'       fail
case_ simd-library-in-core   flight/A.cpp   '#include <hwy/highway.h>'       fail
case_ lanes-reach-host       lanes/A.cpp    '#include "host/Window.h"'       fail
case_ study-on-app           study/A.cpp    '#include "app/Readout.h"'       pass
case_ host-on-study          host/C.cpp     '#include "study/Scene.h"'       pass
case_ study-from-app         app/A.cpp      '#include "study/Scene.h"'       fail
case_ study-reach-host       study/A.cpp    '#include "host/Window.h"'       fail
case_ cairo-in-study         study/A.cpp    '#include <cairo.h>'             fail
case_ formats-on-flight      formats/A.cpp  '#include "flight/FlightStep.h"' pass
case_ app-on-formats         app/B.cpp      '#include "formats/Rows.h"'      pass
case_ formats-from-flight    flight/A.cpp   '#include "formats/Rows.h"'      fail
case_ formats-reach-app      formats/A.cpp  '#include "app/Readout.h"'       fail
case_ lanes-on-formats       lanes/A.cpp    '#include "formats/Rows.h"'      fail
case_ stdio-in-formats       formats/A.cpp  '#include <stdio.h>'             fail

if [ $failures -ne 0 ]; then
  echo "$failures failures"
  exit 1
fi
echo "layer check: all cases pass"
