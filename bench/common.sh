# Shared by the benchmarks: the tools, the corpus and the timer.
# Expects count, repo, build and work to be set; sets corpus, files, half,
# bench and lumafold.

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
ninja -C "$build" lumafold lumafold_bench >/dev/null
bench=$build/bench/lumafold_bench
lumafold=$build/src/lumafold

# A real picture to start from when desktop-base is installed, otherwise
# our own scene; noise and crops make every file different.
corpus=$work/corpus-$count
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
  /usr/bin/time -v -o "$log" "$@" >/dev/null 2>&1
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
