#!/usr/bin/env bash
# Times output naming for galleries whose files all share one name against
# galleries of distinct names (bench/NamesBench.cpp).
# Usage: bench/names.sh [COUNT...]      (default 1000 4000 100000)
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$repo/build}
cmake --build "$build" --target lumafold_names_bench >/dev/null
[ $# -gt 0 ] || set -- 1000 4000 100000
"$build/bench/lumafold_names_bench" "$@"
