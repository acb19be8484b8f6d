#!/usr/bin/env bash
# Installs the Debian package into a fresh Debian 12 root made by
# debootstrap, runs "lumafold --version", makes a project and builds a small
# gallery with the installed program, then removes the package and checks
# that none of its files is left. Exits 77 (skipped) where there is no
# package, no debootstrap or no root to run it as.
#   install-test.sh lumafold_VERSION_amd64.deb | BUILD_FOLDER
set -euo pipefail

arg=${1:?usage: install-test.sh DEB|BUILD_FOLDER}
if [ -d "$arg" ]; then
  deb=$(ls -t "$arg"/lumafold_*_amd64.deb 2>/dev/null | head -n 1 || true)
else
  deb=$arg
fi
if [ -z "$deb" ] || [ ! -f "$deb" ]; then
  echo "no package built here (scripts/package or the package target makes one); skipped"
  exit 77
fi
if ! command -v debootstrap > /dev/null; then
  echo "debootstrap is not installed (scripts/package --install-test installs it); skipped"
  exit 77
fi
if [ "$(id -u)" -ne 0 ]; then
  echo "a Debian root is made and entered as root only; skipped"
  exit 77
fi
source_dir=$(cd "$(dirname "$0")/../.." && pwd)

work=$(mktemp -d /tmp/lumafold-debian-XXXXXX)
root=$work/root
cleanup() {
  mountpoint -q "$root/proc" && umount "$root/proc"
  rm -rf --one-file-system "$work"
}
trap cleanup EXIT

# A fresh minimal Debian 12; LUMAFOLD_DEBOOTSTRAP_CACHE keeps the downloaded
# packages between runs.
cache=()
if [ -n "${LUMAFOLD_DEBOOTSTRAP_CACHE:-}" ]; then
  mkdir -p "$LUMAFOLD_DEBOOTSTRAP_CACHE"
  cache=(--cache-dir="$LUMAFOLD_DEBOOTSTRAP_CACHE")
fi
debootstrap --variant=minbase "${cache[@]}" bookworm "$root" http://deb.debian.org/debian > "$work/debootstrap.log" 2>&1 ||
  { tail -n 20 "$work/debootstrap.log"; exit 1; }
mount -t proc proc "$root/proc"

cp "$deb" "$root/tmp/lumafold.deb"
mkdir -p "$root/tmp/pictures"
cp "$source_dir"/sample/*.jpg "$root/tmp/pictures/" 2>/dev/null || true
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 "$@"; }

in_root apt-get update -qq
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq /tmp/lumafold.deb > "$work/install.log" 2>&1 ||
  { tail -n 30 "$work/install.log"; exit 1; }

in_root lumafold --version
test -f "$root/usr/share/man/man1/lumafold.1.gz"
test -f "$root/usr/share/bash-completion/completions/lumafold"
test -f "$root/usr/share/applications/com.orvanta.Lumafold.desktop"
test -f "$root/usr/share/lumafold/templates.dat"
in_root lumafold templates | grep -qx Default

ls "$root"/tmp/pictures/*.jpg > /dev/null
in_root lumafold new /tmp/g.lfp --target /tmp/gallery /tmp/pictures
in_root lumafold describe /tmp/g.lfp 1 "Installed"
in_root lumafold set /tmp/g.lfp "ThumbDescription=Short description"
in_root lumafold build /tmp/g.lfp --yes
test -f "$root/tmp/gallery/index.html"
grep -q "Installed" "$root"/tmp/gallery/*.html

# The window opens (on the offscreen platform, the only one a root without
# a display has) and runs until it is stopped.
status=0
in_root env QT_QPA_PLATFORM=offscreen timeout 10 lumafold /tmp/g.lfp || status=$?
[ "$status" -eq 124 ] || { echo "the window did not keep running (status $status)"; exit 1; }

# Removing leaves none of the package's files behind.
in_root dpkg -L lumafold > "$work/files"
in_root env DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq lumafold > "$work/remove.log" 2>&1
left=0
while read -r f; do
  if [ -f "$root$f" ] || [ -L "$root$f" ]; then
    echo "left behind: $f"
    left=1
  fi
done < "$work/files"
[ "$left" -eq 0 ]
echo "the package installs, runs and is removed whole on Debian 12"
