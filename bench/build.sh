#!/usr/bin/env bash
# Times a whole `lumafold build` (output images 800 x 600, thumbnails
# 140 x 140, style sheet and pages) of a corpus of 4000 x 3000 camera-like
# JPEGs against vipsthumbnail making the same two sizes of every picture,
# each as it is run: lumafold with its own number of workers (one more
# than the cores; JOBS=N sets another), vipsthumbnail as two processes
# (on two cores a third gains it nothing). Prints both times, the ratio and
# the peak memory; the best of ROUNDS rounds counts, since the machine may
# be shared.
# Usage: bench/build.sh [COUNT]      (default 100; ROUNDS=3 by default)
set -euo pipefail

count=${1:-100}
rounds=${ROUNDS:-3}
repo=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$repo/build}
work=${BENCH_DIR:-/tmp/lumafold-bench}

source "$repo/bench/common.sh"

project=$work/build-bench.lfp
run_ours() { # FILES...
  rm -rf "$work/gallery" "$project"
  "$lumafold" new "$project" --target "$work/gallery" "$@" >/dev/null
  "$lumafold" set "$project" ResizeImages=-1 ShowWhenReady=0 >/dev/null
  measure "$lumafold" build "$project" ${JOBS:+--jobs "$JOBS"} --yes --quiet
}

# Both sizes of every picture, two processes with one thread each, as a
# gallery generator built on vipsthumbnail would make them.
run_vips() { # FILES...
  rm -rf "$work/vips-build" && mkdir -p "$work/vips-build/img" "$work/vips-build/thumbs"
  measure bash -c '
    out=$1; n=$2; shift 2
    printf "%s\n" "$@" | VIPS_CONCURRENCY=1 xargs -P 2 -n "$n" sh -c "
      vipsthumbnail -s 800x600 -o \"$out/img/%s.jpg[Q=85,optimize_coding]\" \"\$@\" &&
      vipsthumbnail -s 140x140 -o \"$out/thumbs/tn_%s.jpg[Q=75,optimize_coding]\" \"\$@\"" _' \
    _ "$work/vips-build" "$half" "$@"
}

ours="" vips=""
for ((r = 0; r < rounds; r++)); do
  ours+="$(run_ours "${files[@]}")"$'\n'
  vips+="$(run_vips "${files[@]}")"$'\n'
done
read -r ow _ om <<<"$(printf '%s' "$ours" | best)"
read -r vw _ vm <<<"$(printf '%s' "$vips" | best)"
read -r _ _ fm <<<"$(run_ours "${files[@]:0:10}")"

echo "${#files[@]} pictures of 4000 x 3000 on $(nproc) cores, lumafold with ${JOBS:-its default} workers, best of $rounds rounds"
awk -v ow="$ow" -v om="$om" -v vw="$vw" -v vm="$vm" -v fm="$fm" -v n="${#files[@]}" 'BEGIN {
  printf "lumafold build  %6.2f s  peak %6.1f MB (%.1f MB for 10 files)\n", ow, om / 1024, fm / 1024
  printf "vipsthumbnail   %6.2f s  peak %6.1f MB per process\n", vw, vm / 1024
  printf "ratio           %6.2f\n", ow / vw }'
