#!/usr/bin/env python3
"""Draws the "build in progress" animation: three meshing cogs, 48 x 48,
transparent background, looping.  Writes cogs.gif beside this script (or to
the path given).  Standard library only; the output is the same on every run.

The big cog turns one tooth per loop and the others follow at their tooth
ratio, so every cog has also moved by exactly one tooth when the loop starts
again: the loop has no visible seam.
"""

import math
import struct
import sys
from pathlib import Path

SIZE = 48          # picture size in pixels
SCALE = 4          # supersampling per axis
FRAMES = 10        # frames per loop (one tooth of the big cog)
DELAY = 5          # frame time in hundredths of a second
MODULE = 2.4       # tooth size: pitch radius = MODULE * teeth / 2
EDGE = 0.9         # outline width in pixels

# Palette: index 0 is the transparent background.
PALETTE = [
    (0, 0, 0),        # 0 transparent
    (0xF2, 0x8C, 0x28),  # 1 orange cog
    (0xA4, 0x53, 0x0F),  # 2 orange outline
    (0x85, 0x92, 0xA3),  # 3 slate cog
    (0x3F, 0x4B, 0x5B),  # 4 slate outline
    (0x3D, 0x8B, 0xE0),  # 5 blue cog
    (0x1F, 0x5C, 0x9E),  # 6 blue outline
    (0xFF, 0xFF, 0xFF),  # 7 white (unused, keeps the table a power of two)
]


class Cog:
    def __init__(self, cx, cy, teeth, fill, edge, hole):
        self.cx, self.cy, self.teeth = cx, cy, teeth
        self.fill, self.edge, self.hole = fill, edge, hole
        self.pitch = MODULE * teeth / 2
        self.outer = self.pitch + MODULE * 0.7
        self.root = self.pitch - MODULE * 0.75
        self.angle = 0.0

    def outline(self, inset):
        """The cog's polygon (angles measured clockwise from straight up),
        shrunk by `inset` pixels all round."""
        step = 2 * math.pi / self.teeth
        ro, ri = self.outer - inset, self.root - inset
        top = 0.46 * step / 2 - inset / self.outer
        base = 0.68 * step / 2 - inset / self.root
        pts = []
        for k in range(self.teeth):
            a = self.angle + k * step
            for ang, r in ((a - base, ri), (a - top, ro), (a + top, ro), (a + base, ri)):
                pts.append((self.cx + r * math.sin(ang), self.cy - r * math.cos(ang)))
        return pts


def mesh(driver, cog, direction_deg):
    """Places `cog` against `driver` in the given direction (degrees,
    clockwise from up) so that a tooth of one meets a gap of the other."""
    alpha = math.radians(direction_deg)
    dist = driver.pitch + cog.pitch
    cog.cx = driver.cx + dist * math.sin(alpha)
    cog.cy = driver.cy - dist * math.cos(alpha)
    cog.driver, cog.alpha = driver, alpha


def turn(cogs, big_angle):
    big = cogs[0]
    big.angle = big_angle
    for cog in cogs[1:]:
        d = cog.driver
        p1 = (cog.alpha - d.angle) * d.teeth / (2 * math.pi)
        cog.angle = cog.alpha + math.pi - (2 * math.pi / cog.teeth) * (0.5 - p1)


def fill_polygon(canvas, pts, value):
    w = SIZE * SCALE
    s = [(x * SCALE, y * SCALE) for x, y in pts]
    ys = [p[1] for p in s]
    for row in range(max(0, int(min(ys))), min(w, int(max(ys)) + 1)):
        y = row + 0.5
        xs = []
        for (x0, y0), (x1, y1) in zip(s, s[1:] + s[:1]):
            if (y0 <= y < y1) or (y1 <= y < y0):
                xs.append(x0 + (y - y0) * (x1 - x0) / (y1 - y0))
        xs.sort()
        line = canvas[row]
        for a, b in zip(xs[0::2], xs[1::2]):
            for col in range(max(0, int(math.ceil(a - 0.5))), min(w, int(math.ceil(b - 0.5)))):
                line[col] = value


def fill_circle(canvas, cx, cy, r, value):
    n = max(24, int(r * 8))
    pts = [(cx + r * math.cos(2 * math.pi * i / n), cy + r * math.sin(2 * math.pi * i / n)) for i in range(n)]
    fill_polygon(canvas, pts, value)


def render(cogs):
    w = SIZE * SCALE
    canvas = [[0] * w for _ in range(w)]
    for cog in cogs:
        fill_polygon(canvas, cog.outline(0), cog.edge)
        fill_polygon(canvas, cog.outline(EDGE), cog.fill)
        fill_circle(canvas, cog.cx, cog.cy, cog.hole + EDGE, cog.edge)
        fill_circle(canvas, cog.cx, cog.cy, cog.hole, 0)
    # Each pixel takes the colour most of its samples have; a pixel less
    # than half covered stays transparent (GIF has no partial transparency).
    pixels = bytearray()
    for py in range(SIZE):
        for px in range(SIZE):
            counts = {}
            for sy in range(py * SCALE, py * SCALE + SCALE):
                for v in canvas[sy][px * SCALE:px * SCALE + SCALE]:
                    counts[v] = counts.get(v, 0) + 1
            if counts.get(0, 0) * 2 >= SCALE * SCALE:
                pixels.append(0)
            else:
                counts.pop(0, None)
                pixels.append(max(sorted(counts), key=lambda v: counts[v]))
    return bytes(pixels)


def lzw(pixels, min_size):
    """GIF's variable-length LZW, returned as data sub-blocks."""
    clear, end = 1 << min_size, (1 << min_size) + 1
    out = bytearray()
    acc = nbits = 0

    def emit(code, width):
        nonlocal acc, nbits
        acc |= code << nbits
        nbits += width
        while nbits >= 8:
            out.append(acc & 0xFF)
            acc >>= 8
            nbits -= 8

    def reset():
        return {bytes([i]): i for i in range(clear)}, end + 1, min_size + 1

    table, next_code, width = reset()
    emit(clear, width)
    prefix = b""
    for p in pixels:
        candidate = prefix + bytes([p])
        if candidate in table:
            prefix = candidate
            continue
        emit(table[prefix], width)
        if next_code < 4096:
            table[candidate] = next_code
            next_code += 1
            if next_code > (1 << width) and width < 12:
                width += 1
        else:
            emit(clear, width)
            table, next_code, width = reset()
        prefix = bytes([p])
    if prefix:
        emit(table[prefix], width)
    emit(end, width)
    if nbits:
        out.append(acc & 0xFF)
    blocks = bytearray()
    for i in range(0, len(out), 255):
        chunk = out[i:i + 255]
        blocks += bytes([len(chunk)]) + chunk
    return bytes(blocks) + b"\x00"


def gif(frames):
    bits = (len(PALETTE) - 1).bit_length()
    data = bytearray(b"GIF89a")
    data += struct.pack("<HHBBB", SIZE, SIZE, 0x80 | ((bits - 1) << 4) | (bits - 1), 0, 0)
    for r, g, b in PALETTE:
        data += bytes((r, g, b))
    data += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"  # loop for ever
    for pixels in frames:
        # Graphic control: restore to background, transparent index 0.
        data += b"\x21\xF9\x04" + struct.pack("<BHB", 0x09, DELAY, 0) + b"\x00"
        data += b"\x2C" + struct.pack("<HHHHB", 0, 0, SIZE, SIZE, 0)
        min_size = max(2, bits)
        data += bytes([min_size]) + lzw(pixels, min_size)
    data += b"\x3B"
    return bytes(data)


def main():
    target = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).with_name("cogs.gif")
    big = Cog(19, 21, 10, fill=1, edge=2, hole=2.8)
    small = Cog(0, 0, 7, fill=3, edge=4, hole=1.7)
    tiny = Cog(0, 0, 6, fill=5, edge=6, hole=1.4)
    mesh(big, small, 135)
    mesh(big, tiny, 60)
    cogs = [big, small, tiny]
    frames = []
    for f in range(FRAMES):
        turn(cogs, f * (2 * math.pi / big.teeth) / FRAMES)
        frames.append(render(cogs))
    target.write_bytes(gif(frames))


if __name__ == "__main__":
    main()
