#!/usr/bin/env bash
# The desktop entry and the AppStream metadata validate. Exits 77 (skipped)
# where neither validator is installed.
set -euo pipefail
dir=${1:?usage: validate-metadata.sh RESOURCES/linux}
ran=0
if command -v desktop-file-validate > /dev/null; then
  desktop-file-validate "$dir/com.orvanta.Lumafold.desktop"
  ran=1
fi
if command -v appstreamcli > /dev/null; then
  appstreamcli validate --no-net --pedantic "$dir/com.orvanta.Lumafold.metainfo.xml"
  ran=1
fi
[ "$ran" -eq 1 ] || { echo "no validator installed; skipped"; exit 77; }
