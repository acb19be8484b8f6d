#!/usr/bin/env bash
# Times a batch of image jobs against vipsthumbnail on the same corpus of
# 4000 x 3000 camera-like JPEGs, with two workers each, and reports wall time,
# the ratio and the peak memory. Usage: bench/imaging.sh [COUNT]   (default 100)
set -euo pipefail

count=${1:-100}
repo=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$repo/build}
work=${BENCH_DIR:-/tmp/lumafold-bench}
corpus=$work/corpus-$count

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

# Prints "SECONDS PEAK_KB" of the command given.
measure() {
  local log
  log=$(mktemp)
  /usr/bin/time -v -o "$log" "$@" >/dev/null
  local elapsed peak
  elapsed=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$log" |
    awk -F: '{ s = 0; for (i = 1; i <= NF; i++) s = s * 60 + $i; print s }')
  peak=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$log")
  rm -f "$log"
  echo "$elapsed $peak"
}

# vipsthumbnail in two processes, each with one thread, half the files each.
vips_run() {
  local size=$1 quality=$2 out=$3
  rm -rf "$out" && mkdir -p "$out"
  printf '%s\n' "${files[@]}" |
    VIPS_CONCURRENCY=1 xargs -P 2 -n $(((${#files[@]} + 1) / 2)) \
      vipsthumbnail -s "$size" -o "$out/%s.jpg[Q=$quality]"
}

ours_run() {
  local kind=$1 out=$2
  shift 2
  rm -rf "$out"
  "$bench" run "$kind" 2 "$out" "$@"
}

export -f vips_run ours_run
export files_list="${files[*]}"

report() {
  local label=$1 ours=$2 theirs=$3
  read -r ot om <<<"$ours"
  read -r vt vm <<<"$theirs"
  awk -v l="$label" -v ot="$ot" -v om="$om" -v vt="$vt" -v vm="$vm" 'BEGIN {
    printf "%-22s lumafold %6.2f s  %6.1f MB   vipsthumbnail %6.2f s  %6.1f MB   ratio %.2f\n",
      l, ot, om / 1024, vt, vm / 1024, ot / vt }'
}

echo "${#files[@]} pictures of 4000 x 3000, 2 workers"
ours_img=$(measure "$bench" run image 2 "$work/ours-images" "${files[@]}")
vips_img=$(measure bash -c 'files=($files_list); vips_run 800x600 85 '"$work/vips-images")
report "images 800 x 600" "$ours_img" "$vips_img"

ours_thumb=$(measure "$bench" run thumb 2 "$work/ours-thumbs" "${files[@]}")
vips_thumb=$(measure bash -c 'files=($files_list); vips_run 140x140 75 '"$work/vips-thumbs")
report "thumbnails 140 x 140" "$ours_thumb" "$vips_thumb"

# Memory stays flat in the number of files.
few=("${files[@]:0:10}")
ours_few=$(measure "$bench" run image 2 "$work/ours-few" "${few[@]}")
read -r _ few_peak <<<"$ours_few"
read -r _ all_peak <<<"$ours_img"
awk -v a="$few_peak" -v b="$all_peak" -v n="${#files[@]}" 'BEGIN {
  printf "peak memory: %.1f MB for 10 files, %.1f MB for %d files\n", a / 1024, b / 1024, n }'
