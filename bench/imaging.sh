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

source "$repo/bench/common.sh"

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
