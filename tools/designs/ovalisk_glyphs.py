"""Flat drawn pictograms and the glossy cell of the designs, painted from signed distances.

Every glyph is drawn on a 100 x 100 unit square (y down) and scaled to the picture; a glyph is a
list of layers (distance function, colour), painted back to front. Distances are in units, negative
inside. Only the standard library is used and every number is written out, so each machine paints
the same bytes.
"""

import math


def clamp01(v):
    return 0.0 if v < 0 else 1.0 if v > 1 else v


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ring(cx, cy, r, half_width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - half_width


def rbox(cx, cy, hw, hh, r):
    def d(x, y):
        qx, qy = abs(x - cx) - hw + r, abs(y - cy) - hh + r
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    return d


def capsule(ax, ay, bx, by, r):
    def d(x, y):
        dx, dy = bx - ax, by - ay
        t = clamp01(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy))
        return math.hypot(x - (ax + t * dx), y - (ay + t * dy)) - r
    return d


def polyline(points, r):
    parts = [capsule(*points[i], *points[i + 1], r) for i in range(len(points) - 1)]
    return lambda x, y: min(p(x, y) for p in parts)


def polygon(points):
    def d(x, y):
        best = float("inf")
        inside = False
        j = len(points) - 1
        for i in range(len(points)):
            (xi, yi), (xj, yj) = points[i], points[j]
            ex, ey = xj - xi, yj - yi
            t = clamp01(((x - xi) * ex + (y - yi) * ey) / (ex * ex + ey * ey))
            best = min(best, math.hypot(x - (xi + t * ex), y - (yi + t * ey)))
            if (yi > y) != (yj > y) and x < ex * (y - yi) / (yj - yi) + xi:
                inside = not inside
            j = i
        return -best if inside else best
    return d


def union(*parts):
    return lambda x, y: min(p(x, y) for p in parts)


def subtract(a, *holes):
    return lambda x, y: max(a(x, y), *(-h(x, y) for h in holes))


def intersect(*parts):
    return lambda x, y: max(p(x, y) for p in parts)


# The padlock: its shackle over a rounded body with a keyhole. The body breaks along CRACK into a
# left and a right half, which is how the chapter celebration shows a lock bursting open.
LOCK_BODY = rbox(50, 66, 32, 26, 8)
LOCK_SHACKLE = subtract(ring(50, 40, 20, 6.5), rbox(50, 56, 30, 14, 0))
LOCK_KEYHOLE = union(circle(50, 62, 7), rbox(50, 72, 3.5, 9, 2))
CRACK = [(54, 36), (46, 54), (56, 66), (45, 80), (52, 96)]
LOCK_LEFT = intersect(LOCK_BODY, polygon([(0, 36)] + CRACK + [(0, 96)]))
LOCK_RIGHT = intersect(LOCK_BODY, polygon([(100, 36)] + CRACK + [(100, 96)]))


def gear(teeth=8):
    body = circle(50, 50, 30)
    cogs = [rbox(50, 50, 9, 44, 3)]
    rotated = []
    for k in range(teeth // 2):
        a = math.pi * k / (teeth // 2)
        c, s = math.cos(a), math.sin(a)
        rotated.append((c, s))

    def teeth_d(x, y):
        best = float("inf")
        for c, s in rotated:
            rx = (x - 50) * c + (y - 50) * s + 50
            ry = -(x - 50) * s + (y - 50) * c + 50
            best = min(best, cogs[0](rx, ry))
        return best
    return subtract(union(body, teeth_d), circle(50, 50, 13))


def glyph_layers(name, colour):
    """The layers of one pictogram in the given colour."""
    shade = (colour[0] * 0.55, colour[1] * 0.55, colour[2] * 0.55, colour[3])
    if name == "bolt":
        return [(polygon([(58, 6), (20, 56), (46, 56), (38, 94), (80, 40), (54, 40), (66, 6)]), colour)]
    if name == "play":
        return [(polygon([(30, 16), (84, 50), (30, 84)]), colour)]
    if name == "back":
        return [(polyline([(62, 18), (30, 50), (62, 82)], 8), colour)]
    if name == "plus":
        return [(union(rbox(50, 50, 36, 9, 4), rbox(50, 50, 9, 36, 4)), colour)]
    if name == "close":
        return [(union(capsule(24, 24, 76, 76, 7), capsule(76, 24, 24, 76, 7)), colour)]
    if name == "gear":
        return [(gear(), colour)]
    if name == "bag":
        handle = subtract(ring(50, 36, 16, 5), rbox(50, 56, 30, 16, 0))
        bag = rbox(50, 62, 34, 28, 9)
        return [(handle, colour), (bag, colour), (circle(50, 60, 7), shade)]
    if name == "route":
        path = polyline([(18, 76), (40, 36), (62, 66), (84, 24)], 4.5)
        return [(path, shade), (circle(18, 76, 11), colour), (circle(40, 36, 9), colour),
                (circle(62, 66, 9), colour), (circle(84, 24, 12), colour)]
    if name == "shield":
        outline = polygon([(50, 6), (88, 20), (84, 58), (50, 94), (16, 58), (12, 20)])
        tick = polyline([(32, 50), (45, 63), (70, 36)], 6)
        return [(outline, colour), (tick, (0.04, 0.09, 0.16, 1.0))]
    if name == "door":
        frame = subtract(rbox(42, 50, 26, 40, 6), rbox(42, 54, 17, 33, 3))
        arrow = union(capsule(54, 50, 90, 50, 6), polygon([(78, 30), (98, 50), (78, 70)]))
        return [(frame, colour), (arrow, colour)]
    if name == "star":
        pts = []
        for i in range(10):
            a = math.pi * i / 5 - math.pi / 2
            r = 46 if i % 2 == 0 else 19
            pts.append((50 + r * math.cos(a), 53 + r * math.sin(a)))
        return [(polygon(pts), colour)]
    if name == "doc":
        page = rbox(50, 50, 32, 42, 8)
        lines = union(capsule(33, 34, 67, 34, 4), capsule(33, 50, 67, 50, 4), capsule(33, 66, 56, 66, 4))
        return [(subtract(page, lines), colour)]
    if name == "lock":
        return [(LOCK_SHACKLE, shade), (subtract(LOCK_BODY, LOCK_KEYHOLE), colour)]
    if name == "shackle":
        return [(LOCK_SHACKLE, colour)]
    if name == "lock-left":
        return [(subtract(LOCK_LEFT, LOCK_KEYHOLE), colour)]
    if name == "lock-right":
        return [(subtract(LOCK_RIGHT, LOCK_KEYHOLE), colour)]
    if name == "check":
        return [(polyline([(22, 52), (42, 72), (80, 30)], 9), colour)]
    if name == "pause":
        return [(union(rbox(34, 50, 10, 34, 4), rbox(66, 50, 10, 34, 4)), colour)]
    if name == "bulb":
        glass = union(circle(50, 40, 28), polygon([(32, 56), (68, 56), (60, 74), (40, 74)]))
        base = union(rbox(50, 80, 12, 4, 3), rbox(50, 90, 8, 4, 3))
        filament = polyline([(42, 46), (50, 56), (58, 46)], 3)
        return [(glass, colour), (filament, shade), (base, shade)]
    if name == "replay":
        arc = subtract(ring(50, 52, 30, 7), polygon([(50, 52), (100, 0), (100, 40)]))
        head = polygon([(66, 8), (90, 30), (60, 38)])
        return [(arc, colour), (head, colour)]
    if name == "home":
        roof = polygon([(50, 10), (92, 48), (80, 48), (80, 88), (20, 88), (20, 48), (8, 48)])
        door = rbox(50, 72, 9, 16, 3)
        return [(subtract(roof, door), colour)]
    if name == "next":
        return [(polygon([(14, 18), (54, 50), (14, 82)]), colour), (polygon([(46, 18), (86, 50), (46, 82)]), colour)]
    if name == "clock":
        hands = union(capsule(50, 50, 50, 26, 5), capsule(50, 50, 68, 60, 5))
        return [(ring(50, 52, 36, 7), colour), (hands, colour)]
    if name == "sound":
        speaker = polygon([(8, 38), (26, 38), (48, 18), (48, 82), (26, 62), (8, 62)])
        waves = union(subtract(ring(46, 50, 20, 4.5), rbox(30, 50, 28, 50, 0)),
                      subtract(ring(46, 50, 36, 4.5), rbox(30, 50, 28, 50, 0)))
        return [(speaker, colour), (waves, colour)]
    if name == "music":
        stems = union(rbox(40, 44, 4.5, 30, 2), rbox(78, 38, 4.5, 30, 2), polygon([(36, 14), (82, 6), (82, 20), (36, 28)]))
        return [(stems, colour), (circle(30, 76, 13), colour), (circle(68, 70, 13), colour)]
    if name == "vibrate":
        phone = subtract(rbox(50, 50, 18, 34, 6), rbox(50, 48, 11, 24, 2))
        buzz = union(capsule(16, 34, 16, 66, 4), capsule(84, 34, 84, 66, 4), capsule(5, 42, 5, 58, 3.5),
                     capsule(95, 42, 95, 58, 3.5))
        return [(phone, colour), (buzz, colour)]
    if name == "hand":
        finger = capsule(40, 14, 40, 52, 9)
        knuckles = union(capsule(54, 46, 54, 58, 8), capsule(67, 50, 67, 61, 7.5), capsule(79, 55, 79, 64, 7))
        thumb = capsule(20, 58, 33, 72, 8)
        palm = union(rbox(58, 72, 28, 18, 12), polygon([(31, 50), (49, 50), (49, 80), (36, 90), (26, 66)]))
        hand = union(finger, knuckles, thumb, palm)
        cuff = rbox(62, 94, 20, 5, 3)
        return [(hand, colour), (cuff, shade)]
    raise ValueError(f"unknown glyph {name}")


GLYPHS = ("bolt", "plus", "play", "back", "close", "gear", "bag", "route", "shield", "door", "star", "doc",
          "lock", "shackle", "lock-left", "lock-right", "check", "pause", "bulb", "replay", "home", "next", "clock",
          "sound", "music", "vibrate", "hand")


def paint_glyph(w, h, args, rgba_of):
    """`glyph NAME #COLOUR`: one pictogram, centred and as large as the picture allows."""
    if not args:
        raise ValueError(f"glyph needs a name: one of {', '.join(GLYPHS)}")
    layers = glyph_layers(args[0], rgba_of(args[1]) if len(args) > 1 else (1.0, 1.0, 1.0, 1.0))
    scale = min(w, h) / 100
    ox, oy = (w - 100 * scale) / 2, (h - 100 * scale) / 2

    def pixel(x, y):
        ux, uy = (x - ox) / scale, (y - oy) / scale
        out = [0.0, 0.0, 0.0, 0.0]
        for d, c in layers:
            cover = clamp01(0.5 - d(ux, uy) * scale) * c[3]
            if cover <= 0:
                continue
            a = cover + out[3] * (1 - cover)
            for i in range(3):
                out[i] = (c[i] * cover + out[i] * out[3] * (1 - cover)) / a
            out[3] = a
        return out
    return pixel


def paint_cell(w, h, args, rgba_of):
    """`cell #COLOUR [FRACTION]`: a glossy cell seen from above (membrane rim, cytoplasm lit from
    the top left, nucleus, a specular spot); FRACTION is its diameter over the picture's width."""
    base = rgba_of(args[0])
    fraction = float(args[1]) if len(args) > 1 else 0.96
    cx, cy = w / 2, h / 2
    r = min(w, h) * fraction / 2

    def mix(a, b, k):
        return [a[i] + (b[i] - a[i]) * k for i in range(3)]

    def pixel(x, y):
        d = math.hypot(x - cx, y - cy)
        glow = clamp01(1 - (d - r) / (0.18 * r)) ** 2 * 0.45 if d > r else 0.0
        body = clamp01(r - d + 0.5)
        if body <= 0:
            return list(base[:3]) + [glow * base[3]]
        u = d / r
        lit = clamp01(1 - math.hypot(x - (cx - 0.38 * r), y - (cy - 0.42 * r)) / (1.5 * r))
        deep = mix([c * 0.22 for c in base[:3]], base[:3], 0.35 + 0.65 * lit)
        rim = clamp01((u - 0.8) / 0.2) ** 1.5
        rgb = mix(deep, [min(1.0, c * 1.15 + 0.12) for c in base[:3]], rim * 0.9)
        nd = math.hypot(x - (cx + 0.12 * r), y - (cy + 0.1 * r)) / (0.34 * r)
        if nd < 1:
            rgb = mix(rgb, [min(1.0, c * 0.9 + 0.08) for c in base[:3]], clamp01((1 - nd) * 2.5) * 0.35)
        spot = clamp01(1 - math.hypot((x - (cx - 0.36 * r)) / 1.4, y - (cy - 0.46 * r)) / (0.2 * r))
        rgb = mix(rgb, [1.0, 1.0, 1.0], spot ** 1.6 * 0.85)
        a = body + glow * (1 - body)
        return [clamp01(v) for v in rgb] + [a * base[3]]
    return pixel


def paint_rays(w, h, args, rgba_of):
    """`rays #COLOUR [COUNT]`: soft light beams turning about the centre, fading outwards, for the
    slowly spinning glow behind rewards and celebrations (COUNT beams, 12 by default)."""
    base = rgba_of(args[0])
    count = int(args[1]) if len(args) > 1 else 12
    cx, cy = w / 2, h / 2
    r = min(w, h) / 2

    def pixel(x, y):
        dx, dy = x - cx, y - cy
        u = math.hypot(dx, dy) / r
        if u >= 1:
            return list(base[:3]) + [0.0]
        beam = (0.5 + 0.5 * math.cos(count * math.atan2(dy, dx))) ** 3
        core = clamp01(1 - u / 0.35) ** 2 * 0.5
        fade = (1 - u) ** 1.6
        return list(base[:3]) + [clamp01(beam * fade * 0.85 + core) * base[3]]
    return pixel
