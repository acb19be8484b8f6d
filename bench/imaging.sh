#!/usr/bin/env bash
# Times a batch of image jobs against vipsthumbnail on the same corpus of
# 4000 x 3000 camera-like JPEGs, two workers each (two vipsthumbnail
# processes with one thread each), and reports wall time, CPU time, the
# ratios and the peak memory. Each side runs ROUNDS times, alternating; the
# best round counts, since the machine may be shared.
# Usage: bench/imaging.sh [COUNT]      (default 100; ROUNDS=3 by default)
set -euo pipefail

count=${1:-100}
rounds=${ROUNDS:-3}
repo=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$repo/build}
work=${BENCH_DIR:-/tmp/lumafold-bench}
corpus=$work/corpus-$count

# The yardstick, the timer and a real picture to start from.
if ! command -v vipsthumbnail >/dev/null || [ ! -x /usr/bin/time ] || [ ! -d /usr/share/desktop-base ]; then
  if [ "$(id -u)" -eq 0 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends libvips-tools time desktop-base >/dev/null ||
      true
  fi
fi
for tool in vipsthumbnail /usr/bin/time; do
  if ! command -v "$tool" >/dev/null; then
    echo "missing $tool: apt-get install libvips-tools time" >&2
    exit 1
  fi
done

cmake -S "$repo" -B "$build" -G Ninja >/dev/null
ninja -C "$build" lumafold_bench >/dev/null
bench=$build/bench/lumafold_bench

# A real picture to start from when desktop-base is installed, otherwise
# our own scene; noise and crops make every file different.
base=$(find /usr/share/desktop-base -name 'grub-16x9.png' 2>/dev/null | head -n 1 || true)
if [ ! -d "$corpus" ] || [ "$(ls "$corpus" | wc -l)" -ne "$count" ]; then
  rm -rf "$corpus"
  echo "making $count pictures in $corpus ${base:+from $base}"
  "$bench" corpus "$corpus" "$count" ${base:+"$base"}
fi
files=("$corpus"/*.jpg)
half=$(((${#files[@]} + 1) / 2))

# Prints "WALL_SECONDS CPU_SECONDS PEAK_KB" of the command given.
measure() {
  local log
  log=$(mktemp)
  /usr/bin/time -v -o "$log" "$@" >/dev/null
  awk -F': ' '
    /Elapsed \(wall clock\)/ { n = split($2, p, ":"); w = 0; for (i = 1; i <= n; i++) w = w * 60 + p[i] }
    /User time/ { c += $2 }
    /System time/ { c += $2 }
    /Maximum resident set size/ { m = $2 }
    END { print w, c, m }' "$log"
  rm -f "$log"
}

# Best of the rounds, field by field.
best() {
  awk 'NR == 1 || $1 < w { w = $1 } NR == 1 || $2 < c { c = $2 } $3 > m { m = $3 } END { print w, c, m }'
}

run_vips() { # SIZE SAVE_OPTIONS OUT
  rm -rf "$3" && mkdir -p "$3"
  measure bash -c 'printf "%s\n" "${@:4}" | VIPS_CONCURRENCY=1 xargs -P 2 -n "$3" vipsthumbnail -s "$1" -o "$2"' \
    _ "$1" "$3/%s.jpg[$2]" "$half" "${files[@]}"
}

run_ours() { # KIND OUT FILES...
  local kind=$1 out=$2
  shift 2
  rm -rf "$out"
  measure "$bench" run "$kind" 2 "$out" "$@"
}

line() { # LABEL OURS THEIRS
  read -r ow oc om <<<"$2"
  read -r vw vc vm <<<"$3"
  awk -v l="$1" -v ow="$ow" -v oc="$oc" -v om="$om" -v vw="$vw" -v vc="$vc" -v vm="$vm" 'BEGIN {
    printf "%-34s lumafold %5.2f s wall %5.2f s cpu %5.1f MB | vipsthumbnail %5.2f s wall %5.2f s cpu %5.1f MB | ratio wall %.2f cpu %.2f\n",
      l, ow, oc, om / 1024, vw, vc, vm / 1024, ow / vw, oc / vc }'
}

# Our files always carry optimal Huffman tables, which vipsthumbnail leaves
# out unless asked; both comparisons are shown.
compare() { # LABEL KIND SIZE QUALITY
  local ours="" plain="" optimized=""
  for ((r = 0; r < rounds; r++)); do
    ours+="$(run_ours "$2" "$work/ours-$2" "${files[@]}")"$'\n'
    plain+="$(run_vips "$3" "Q=$4" "$work/vips-$2")"$'\n'
    optimized+="$(run_vips "$3" "Q=$4,optimize_coding" "$work/vips-$2")"$'\n'
  done
  ours=$(printf '%s' "$ours" | best)
  line "$1" "$ours" "$(printf '%s' "$plain" | best)"
  line "$1, both optimize_coding" "$ours" "$(printf '%s' "$optimized" | best)"
}

echo "${#files[@]} pictures of 4000 x 3000, 2 workers, best of $rounds rounds"
compare "images 800 x 600" image 800x600 85
compare "thumbnails 140 x 140" thumb 140x140 75

# Memory stays flat in the number of files.
read -r _ _ few_peak <<<"$(run_ours image "$work/ours-few" "${files[@]:0:10}")"
read -r _ _ all_peak <<<"$(run_ours image "$work/ours-image" "${files[@]}")"
awk -v a="$few_peak" -v b="$all_peak" -v n="${#files[@]}" 'BEGIN {
  printf "peak memory of output images: %.1f MB for 10 files, %.1f MB for %d files\n", a / 1024, b / 1024, n }'
