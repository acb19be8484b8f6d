#!/usr/bin/env bash
# Times the window: the first preview of a full-size photo, and how long
# input waits while Build Gallery runs over COUNT full-size photos
# (bench/WindowBench.cpp). The photos are made once in WORK and kept.
# Usage: bench/window.sh [COUNT [WIDTH HEIGHT]]      (default 100 4000 3000)
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$repo/build}
work=${WORK:-$build/bench-window}
cmake --build "$build" --target lumafold_window_bench >/dev/null
mkdir -p "$work"
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$build/bench/lumafold_window_bench" "$work" "$@"
