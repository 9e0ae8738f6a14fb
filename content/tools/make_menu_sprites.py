#!/usr/bin/env python3
"""Generates the menu's icons (content/sprites/menu/*.png): white shapes on a clear
background, 128 x 128, tinted by the Image that shows them. Each icon is a signed
distance (negative inside, in pixels) so its edge is anti-aliased by one pixel.

Python 3 standard library only; deterministic: the same files every run."""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "sprites", "menu")
SIZE = 128

# ---- distance shapes ------------------------------------------------------------


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ring(cx, cy, r, half_width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - half_width


def box(cx, cy, hx, hy, r=0.0):
    def d(x, y):
        qx, qy = abs(x - cx) - hx + r, abs(y - cy) - hy + r
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    return d


def capsule(ax, ay, bx, by, r):
    def d(x, y):
        px, py, vx, vy = x - ax, y - ay, bx - ax, by - ay
        h = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy)))
        return math.hypot(px - vx * h, py - vy * h) - r
    return d


def polygon(points):
    """A convex polygon given clockwise on screen (y down)."""
    edges = []
    for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]):
        nx, ny = y1 - y0, -(x1 - x0)
        length = math.hypot(nx, ny)
        edges.append((x0, y0, nx / length, ny / length))
    return lambda x, y: max((x - x0) * nx + (y - y0) * ny for x0, y0, nx, ny in edges)


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def cut(shape, *holes):
    return lambda x, y: max(shape(x, y), *(-h(x, y) for h in holes))


def clip(shape, keep):
    return lambda x, y: max(shape(x, y), keep(x, y))


def half_plane_below(y0):
    return lambda x, y: y0 - y  # inside where y > y0


def half_plane_above(y0):
    return lambda x, y: y - y0  # inside where y < y0


# ---- icons -------------------------------------------------------------------------


def lock():
    arc = clip(ring(64, 50, 23, 7), half_plane_above(50))
    legs = union(capsule(41, 50, 41, 66, 7), capsule(87, 50, 87, 66, 7))
    body = box(64, 86, 36, 28, 9)
    keyhole = union(circle(64, 80, 8), box(64, 93, 4, 10))
    return union(arc, legs, cut(body, keyhole))


def trophy():
    bowl = union(box(64, 28, 32, 10), clip(circle(64, 36, 32), half_plane_below(28)))
    handles = union(clip(ring(30, 40, 13, 5), lambda x, y: x - 36), clip(ring(98, 40, 13, 5), lambda x, y: 92 - x))
    stem = box(64, 80, 7, 14)
    base = union(box(64, 102, 28, 8, 4), box(64, 92, 18, 4))
    return union(bowl, handles, stem, base)


def star(cx, cy, outer, inner):
    """Five kites (tip, inner corner, centre, inner corner): each convex, together a star."""
    def at(radius, angle):
        return (cx + radius * math.cos(angle), cy + radius * math.sin(angle))
    kites = []
    for k in range(5):
        a = -math.pi / 2 + k * 2 * math.pi / 5
        step = math.pi / 5
        kites.append(polygon([at(outer, a), at(inner, a + step), (cx, cy), at(inner, a - step)]))
    return union(*kites)


def coin():
    return cut(circle(64, 64, 56), ring(64, 64, 45, 3), star(64, 66, 30, 12))


def arrow_left():
    return union(capsule(82, 24, 42, 64, 10), capsule(42, 64, 82, 104, 10))


def arrow_right():
    return union(capsule(46, 24, 86, 64, 10), capsule(86, 64, 46, 104, 10))


def wheel():
    spokes = union(capsule(64, 64, 20, 60, 7), capsule(64, 64, 108, 60, 7), capsule(64, 64, 64, 106, 7))
    return union(ring(64, 64, 48, 9), circle(64, 64, 13), spokes)


def pad():
    left = cut(box(36, 64, 28, 28, 8), polygon([(46, 46), (46, 82), (22, 64)]))
    right = cut(box(92, 64, 28, 28, 8), polygon([(82, 46), (106, 64), (82, 82)]))
    return union(left, right)


def speaker():
    return union(box(32, 64, 12, 16, 2), polygon([(40, 48), (70, 22), (70, 106), (40, 80)]))


def sound_on():
    waves = clip(union(ring(64, 64, 26, 5), ring(64, 64, 42, 5)), lambda x, y: 80 - x)
    return union(speaker(), waves)


def sound_off():
    cross = union(capsule(84, 46, 114, 82, 6), capsule(84, 82, 114, 46, 6))
    return union(speaker(), cross)


def phone():
    return cut(box(64, 64, 22, 38, 7), box(64, 60, 14, 26, 2))


def vibrate_on():
    shakes = union(capsule(28, 46, 28, 82, 5), capsule(14, 54, 14, 74, 5),
                   capsule(100, 46, 100, 82, 5), capsule(114, 54, 114, 74, 5))
    return union(phone(), shakes)


def vibrate_off():
    return union(phone(), capsule(22, 110, 106, 18, 6))


ICONS = {
    "lock": lock, "trophy": trophy, "coin": coin, "arrow_left": arrow_left, "arrow_right": arrow_right,
    "wheel": wheel, "pad": pad, "sound_on": sound_on, "sound_off": sound_off,
    "vibrate_on": vibrate_on, "vibrate_off": vibrate_off,
}

# ---- PNG out ---------------------------------------------------------------------


def png(path, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    data = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(data)


def render(shape):
    rows = []
    for j in range(SIZE):
        row = []
        for i in range(SIZE):
            d = shape(i + 0.5, j + 0.5)
            a = max(0.0, min(1.0, 0.5 - d))
            row += [255, 255, 255, int(a * 255 + 0.5)]
        rows.append(row)
    return rows


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    for name, make in ICONS.items():
        png(os.path.join(OUT, name + ".png"), render(make()))
