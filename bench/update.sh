#!/usr/bin/env bash
# Update builds (--existing update) against the full build of the same run,
# on the corpus of build.sh: a rebuild with nothing changed, after a page
# colour change and after a thumbnail width change, each printed as a ratio
# to the full build with what it made; then the overhead per file of a full
# build of TINY distinct 8 x 8 pictures (with the default thumbnails, and
# with thumbnails of 20 x 20 and no shadow), and a no-op update of a gallery of
# ENTRIES entries (time and peak memory). Builds run with the default
# number of workers (one more than the cores), or JOBS=N.
# Usage: bench/update.sh [COUNT]   (default 100; TINY=4000, ENTRIES=100000;
#                                   ENTRIES=0 leaves the last case out)
set -euo pipefail

count=${1:-100}
tiny=${TINY:-4000}
entries=${ENTRIES:-100000}
repo=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$repo/build}
work=${BENCH_DIR:-/tmp/lumafold-bench}

source "$repo/bench/common.sh"

project=$work/update-bench.lfp
gallery=$work/update-gallery
summary=$work/update-summary.txt

new_project() { # RESIZE FILES...
  local resize=$1
  shift
  rm -rf "$gallery" "$project"
  "$lumafold" new "$project" --target "$gallery" "$@" >/dev/null
  "$lumafold" set "$project" ResizeImages="$resize" ShowWhenReady=0 >/dev/null
}

# "WALL CPU PEAK_KB" of one build, its summary line kept in $summary.
timed_build() { # OPTIONS...
  local log
  log=$(mktemp)
  /usr/bin/time -v -o "$log" "$lumafold" build "$project" ${JOBS:+--jobs "$JOBS"} --yes "$@" >"$summary" 2>/dev/null
  awk -F': ' '
    /Elapsed \(wall clock\)/ { n = split($2, p, ":"); w = 0; for (i = 1; i <= n; i++) w = w * 60 + p[i] }
    /User time/ { c += $2 }
    /System time/ { c += $2 }
    /Maximum resident set size/ { m = $2 }
    END { print w, c, m }' "$log"
  rm -f "$log"
}

made() { head -n 1 "$summary" | sed 's/ in [0-9.]* s\.$//'; }

report() { # NAME WALL FULL_WALL
  awk -v name="$1" -v w="$2" -v f="$3" -v made="$(made)" 'BEGIN {
    printf "%-26s %8.2f s  %6.3f x full   %s\n", name, w, w / f, made }'
}

new_project -1 "${files[@]}"
read -r fw _ _ <<<"$(timed_build --existing overwrite)"
echo "${#files[@]} pictures of 4000 x 3000 on $(nproc) cores, ${JOBS:-the default} workers"
report "full build" "$fw" "$fw"
read -r w _ _ <<<"$(timed_build --existing update)"
report "no-op update" "$w" "$fw"
"$lumafold" set "$project" LinkColor=#123456 >/dev/null
read -r w _ _ <<<"$(timed_build --existing update)"
report "page colour changed" "$w" "$fw"
"$lumafold" set "$project" ThumbWidth=150 >/dev/null
read -r w _ _ <<<"$(timed_build --existing update)"
report "thumbnail width changed" "$w" "$fw"

# Distinct tiny pictures: one 8 x 8 JPEG, each copy with its own bytes after
# the end of the picture (which readers ignore). Their images keep their
# size, so what is timed is what every file costs besides its pixels.
tiny_dir=$work/tiny-$tiny
if [ ! -d "$tiny_dir" ] || [ "$(ls "$tiny_dir" | wc -l)" -ne "$tiny" ]; then
  rm -rf "$tiny_dir" && mkdir -p "$tiny_dir"
  vips black "$work/tiny.jpg" 8 8 --bands 3
  for ((i = 0; i < tiny; i++)); do
    { cat "$work/tiny.jpg"; printf '%08d' "$i"; } >"$tiny_dir/t$i.jpg"
  done
fi
new_project 0 "$tiny_dir"
read -r tw _ _ <<<"$(timed_build --existing overwrite)"
awk -v w="$tw" -v n="$tiny" 'BEGIN { printf "%d tiny pictures, full build %.2f s: %.2f ms per file\n", n, w, w * 1000 / n }'
read -r w _ _ <<<"$(timed_build --existing update)"
report "tiny: no-op update" "$w" "$tw"
# The thumbnails' own pixels (150 x 150 with a shadow, from 8 x 8) taken
# out: thumbnails of 20 x 20 without a shadow.
"$lumafold" set "$project" ThumbWidth=20 ThumbHeight=20 DropShadow=0 >/dev/null
read -r w _ _ <<<"$(timed_build --existing overwrite)"
awk -v w="$w" -v f="$tw" -v n="$tiny" 'BEGIN {
  printf "tiny, thumbnails of 20 x 20 without a shadow: %.2f ms per file (%.2f x)\n", w * 1000 / n, w / f }'

if [ "$entries" -gt 0 ]; then
  # The tiny pictures again and again, as entries of one list.
  new_project 0
  for ((i = 0; i < entries; i++)); do echo "$tiny_dir/t$((i % tiny)).jpg"; done |
    xargs -n 5000 "$lumafold" add "$project" >/dev/null
  read -r ew _ _ <<<"$(timed_build --existing overwrite)"
  read -r w _ m <<<"$(timed_build --existing update)"
  awk -v n="$entries" -v f="$ew" -v w="$w" -v m="$m" 'BEGIN {
    printf "%d entries: full build %.1f s, no-op update %.1f s (%.3f x full), peak %.0f MB\n", n, f, w, w / f, m / 1024 }'
fi
