#!/usr/bin/env python3
"""Writes the tutorial's hint pictures: a ring (the marker's pulse) and a pointing hand (the tap and
the drag). White shapes with a dark rim, so they read over sky, grass and sand alike; the images
tint them. Pure Python: shapes as signed distances, four samples per pixel, stored as RGBA PNG.

Run from the repository root: python3 tools/ui/make_tutorial_art.py
"""
import math
import os
import struct
import zlib

SIZE = 128
OUT = os.path.join("assets", "textures", "ui")


def capsule(px, py, ax, ay, bx, by, r):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy) - r


def rounded_box(px, py, cx, cy, hw, hh, r):
    qx, qy = abs(px - cx) - hw + r, abs(py - cy) - hh + r
    return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - r


def ring(x, y):
    return abs(math.hypot(x, y) - 0.78) - 0.11


def hand(x, y):
    # A hand pointing up (y grows upwards): the index finger, three folded fingers, palm, thumb.
    d = capsule(x, y, -0.12, 0.05, -0.12, 0.78, 0.13)
    for i, fx in enumerate((0.12, 0.33, 0.52)):
        d = min(d, capsule(x, y, fx, -0.02 - 0.04 * i, fx, 0.18 - 0.05 * i, 0.12))
    d = min(d, rounded_box(x, y, 0.18, -0.35, 0.42, 0.38, 0.2))
    d = min(d, capsule(x, y, -0.28, -0.35, -0.5, -0.05, 0.12))
    return d


def render(shape, rim):
    rows = []
    for j in range(SIZE):
        row = bytearray([0])  # no filter
        for i in range(SIZE):
            fill = edge = 0.0
            for sj in (0.25, 0.75):
                for si in (0.25, 0.75):
                    x = (i + si) / SIZE * 2.0 - 1.0
                    y = 1.0 - (j + sj) / SIZE * 2.0
                    d = shape(x, y)
                    if d < 0.0:
                        fill += 0.25
                    elif d < rim:
                        edge += 0.25
            alpha = fill + edge
            # White inside, a dark rim around it.
            shade = 255 if alpha == 0.0 else int(round(255 * fill / alpha + 40 * edge / alpha))
            row += bytes((shade, shade, shade, int(round(alpha * 255))))
        rows.append(bytes(row))
    return b"".join(rows)


def write_png(path, pixels):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(pixels, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def main():
    os.makedirs(OUT, exist_ok=True)
    write_png(os.path.join(OUT, "TutorialRing.png"), render(ring, 0.06))
    write_png(os.path.join(OUT, "TutorialHand.png"), render(hand, 0.07))


if __name__ == "__main__":
    main()
