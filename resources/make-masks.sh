#!/bin/bash
# Remakes the frame masks in resources/masks/: 640 x 480 grey-scale JPEGs,
# white where the page background covers the photo, black where the photo
# shows. Each mask is drawn as SVG and rasterised with the vips command line
# (Debian package libvips-tools). Every mask keeps a white top-left corner:
# a pure black one would make the program invert the mask.
#
# Usage: resources/make-masks.sh [OUTPUT_FOLDER]
set -euo pipefail

out=${1:-"$(dirname "$0")/masks"}
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

W=640
H=480

# svg NAME BLUR BODY: white page, BODY in black, blurred by BLUR pixels
# (standard deviation; 0 keeps the edges sharp but antialiased).
svg() {
    local name=$1 blur=$2 body=$3 filter="" use=""
    if [ "$blur" != 0 ]; then
        filter="<filter id=\"soft\" x=\"-20%\" y=\"-20%\" width=\"140%\" height=\"140%\"><feGaussianBlur stdDeviation=\"$blur\"/></filter>"
        use=" filter=\"url(#soft)\""
    fi
    cat >"$work/$name.svg" <<SVG
<svg xmlns="http://www.w3.org/2000/svg" width="$W" height="$H" viewBox="0 0 $W $H">
<defs>$filter</defs>
<rect width="$W" height="$H" fill="#fff"/>
<g$use>$body</g>
</svg>
SVG
    vips flatten "$work/$name.svg" "$work/$name.v" --background 255
    vips colourspace "$work/$name.v" "$out/$name.jpg[Q=85,strip,optimize_coding]" b-w
    echo "$out/$name.jpg"
}

# A closed polygon through points jittered around a rectangle inset by
# $1 pixels; a fixed seed keeps the torn edge the same on every run.
torn_edge() {
    awk -v w=$W -v h=$H -v inset="$1" 'BEGIN {
        seed = 12345
        step = 4
        walk = 6
        printf "M"
        for (x = inset; x < w - inset; x += step) pt(x, inset, 0, 1)
        for (y = inset; y < h - inset; y += step) pt(w - inset, y, -1, 0)
        for (x = w - inset; x > inset; x -= step) pt(x, h - inset, 0, -1)
        for (y = h - inset; y > inset; y -= step) pt(inset, y, 1, 0)
        printf "Z"
    }
    function rnd() { seed = (seed * 1103515245 + 12345) % 2147483648; return seed / 2147483648 }
    function pt(x, y, nx, ny,   d) {
        # A slowly wandering edge, small tears, now and then a deeper bite.
        walk += (rnd() - 0.5) * 4
        walk = walk < 0 ? 0 : walk > 14 ? 14 : walk
        d = walk + rnd() * 5 + (rnd() < 0.06 ? rnd() * 12 : 0)
        printf " %.1f,%.1f", x + nx * d, y + ny * d
    }'
}

# Holes of a film strip: thirteen rounded rectangles centred in a row at
# height $1.
sprockets() {
    local y=$1 x
    for ((x = 31; x < W - 31; x += 46)); do
        printf '<rect x="%d" y="%d" width="26" height="20" rx="4" fill="#fff"/>' "$x" "$y"
    done
}

# Circles along the edges of a rectangle inset by $1, radius $2, step $3.
scallops() {
    local inset=$1 r=$2 step=$3 x y
    for ((x = inset; x <= W - inset; x += step)); do
        printf '<circle cx="%d" cy="%d" r="%d"/><circle cx="%d" cy="%d" r="%d"/>' \
            "$x" "$inset" "$r" "$x" "$((H - inset))" "$r"
    done
    for ((y = inset; y <= H - inset; y += step)); do
        printf '<circle cx="%d" cy="%d" r="%d"/><circle cx="%d" cy="%d" r="%d"/>' \
            "$inset" "$y" "$r" "$((W - inset))" "$y" "$r"
    done
}

# mask: soft oval
svg mask 18 '<ellipse cx="320" cy="240" rx="270" ry="195"/>'

# mask1: soft rectangle
svg mask1 14 '<rect x="44" y="44" width="552" height="392"/>'

# mask2: rounded corners
svg mask2 1 '<rect x="14" y="14" width="612" height="452" rx="56"/>'

# mask3: torn paper edge
svg mask3 0.7 "<path d=\"$(torn_edge 26)\"/>"

# mask4: film strip, a white margin, dark bands with holes, the frame
svg mask4 0 "<rect x=\"8\" y=\"8\" width=\"624\" height=\"464\"/>$(sprockets 22)$(sprockets 438)<rect x=\"8\" y=\"62\" width=\"624\" height=\"5\" fill=\"#fff\"/><rect x=\"8\" y=\"413\" width=\"624\" height=\"5\" fill=\"#fff\"/>"

# mask5: soft circle vignette (a radial gradient, so no blur)
svg mask5 0 '<radialGradient id="v" gradientUnits="userSpaceOnUse" cx="320" cy="240" r="330"><stop offset="0.45" stop-color="#000"/><stop offset="1" stop-color="#fff"/></radialGradient><rect width="640" height="480" fill="url(#v)"/>'

# mask6: scalloped edge
svg mask6 1 "<rect x=\"48\" y=\"48\" width=\"544\" height=\"384\"/>$(scallops 48 20 34)"

# mask7: heart
svg mask7 5 '<path d="M320,438 C190,350 70,265 72,160 C74,82 140,42 205,46 C262,50 300,88 320,128 C340,88 378,50 435,46 C500,42 566,82 568,160 C570,265 450,350 320,438 Z"/>'
