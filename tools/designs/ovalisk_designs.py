#!/usr/bin/env python3
"""Turns the readable layout sources in tools/designs/src/*.design into the game's design
documents resources/UI/<name>.json and paints the images they use into resources/UI/<name>/.

    python3 ovalisk_designs.py              # regenerate every design
    python3 ovalisk_designs.py menu hud     # only these
    python3 ovalisk_designs.py --check      # exit 1 when a committed file differs from a fresh run

The source format is described in README.md next to this script. Only the standard library is
used, and the output is byte-for-byte the same on every machine.
"""

import json
import math
import os
import re
import struct
import sys
import zlib

import ovalisk_glyphs
import ovalisk_parts

DESIGN_W = 2400
DESIGN_H = 1080

HERE = os.path.dirname(os.path.abspath(__file__))
SRC_DIR = os.path.join(HERE, "src")
OUT_DIR = os.path.normpath(os.path.join(HERE, "..", "..", "resources", "UI"))
ICON_DIR = os.path.normpath(os.path.join(HERE, "..", "..", "resources", "Icons"))

KINDS = {"root": "box", "group": "", "box": "box", "text": "text", "img": "img"}
SHADOW_KINDS = ("box", "drop", "inset")
ALIGNS = ("left", "center", "right")


class SourceError(Exception):
    def __init__(self, file, line, message):
        super().__init__(f"{file}:{line}: {message}")


# ---------------------------------------------------------------- values

def num(text):
    value = float(text)
    if not math.isfinite(value):
        raise ValueError(f"not a finite number: {text}")
    return value


def clean(value):
    """Whole numbers are written without a fraction, the rest with at most four decimals."""
    value = round(value, 4)
    if value == int(value):
        return int(value)
    return value


def colour(text):
    """#RGB, #RRGGBB, #RRGGBBAA or a palette name @green; #RRGGBB/AA and @green/AA set the alpha."""
    base, slash, alpha = text.partition("/")
    if slash and not re.fullmatch(r"[0-9a-fA-F]{2}", alpha):
        raise ValueError(f"the alpha after / is two hex digits: {text}")
    if base.startswith("@"):
        if base[1:] not in ovalisk_parts.PALETTE:
            raise ValueError(f"unknown palette colour {base}; one of {', '.join(sorted(ovalisk_parts.PALETTE))}")
        base = ovalisk_parts.PALETTE[base[1:]]
    if slash and not re.fullmatch(r"#[0-9a-fA-F]{6}", base):
        raise ValueError(f"an alpha after / needs a #RRGGBB colour: {text}")
    text = base + alpha
    m = re.fullmatch(r"#([0-9a-fA-F]{3}|[0-9a-fA-F]{6}|[0-9a-fA-F]{8})", text)
    if not m:
        raise ValueError(f"colour must be #RGB, #RRGGBB or #RRGGBBAA: {text}")
    digits = m.group(1)
    if len(digits) == 3:
        digits = "".join(d * 2 for d in digits)
    parts = [int(digits[i:i + 2], 16) / 255 for i in range(0, len(digits), 2)]
    return [clean(p) for p in parts]


def stops(words):
    result = []
    for w in words:
        t, sep, c = w.partition(":")
        if not sep:
            raise ValueError(f"gradient stop must be T:#COLOUR: {w}")
        result.append({"t": clean(num(t)), "c": colour(c)})
    if not result:
        raise ValueError("a gradient needs at least one stop")
    ts = [s["t"] for s in result]
    if ts != sorted(ts) or ts[0] < 0 or ts[-1] > 1:
        raise ValueError("gradient stops must rise from 0 to 1")
    return result


def gradient(words):
    kind = words[0] if words else ""
    if kind == "linear":
        return {"type": 1, "angle": clean(num(words[1])), "cx": 50, "cy": 50, "rx": 50, "ry": 50,
                "stops": stops(words[2:])}
    if kind == "radial":
        cx, cy, rx, ry = (clean(num(w)) for w in words[1:5])
        return {"type": 2, "angle": 180, "cx": cx, "cy": cy, "rx": rx, "ry": ry, "stops": stops(words[5:])}
    if kind == "solid":
        return {"type": 0, "angle": 180, "cx": 50, "cy": 50, "rx": 50, "ry": 50, "stops": stops(words[1:])}
    raise ValueError("gradient must start with linear, radial or solid")


def stroke(words):
    if len(words) not in (2, 3):
        raise ValueError("stroke is WIDTH #COLOUR [OFFSET]")
    return {"w": clean(num(words[0])), "color": colour(words[1]),
            "offset": clean(num(words[2])) if len(words) == 3 else 0}


def shadow(words):
    if len(words) not in (5, 6) or words[0] not in SHADOW_KINDS:
        raise ValueError("shadow is box|drop|inset #COLOUR X Y BLUR [SPREAD]")
    return {"kind": words[0], "color": colour(words[1]), "x": clean(num(words[2])),
            "y": clean(num(words[3])), "blur": clean(num(words[4])),
            "spread": clean(num(words[5])) if len(words) == 6 else 0}


def quoted(text):
    text = text.strip()
    if text.startswith('"'):
        return json.loads(text)
    return text


# ---------------------------------------------------------------- images

def clamp01(v):
    return 0.0 if v < 0 else 1.0 if v > 1 else v


def rgba_of(text):
    c = colour(text)
    return (c[0], c[1], c[2], c[3] if len(c) == 4 else 1.0)


def paint_orb(w, h, args):
    base = rgba_of(args[0])
    cx, cy, r = w / 2, h / 2, min(w, h) / 2 - 1
    hx, hy = cx - 0.35 * r, cy - 0.35 * r

    def pixel(x, y):
        d = math.sqrt((x - cx) ** 2 + (y - cy) ** 2)
        cover = clamp01(r - d + 0.5)
        light = clamp01(1 - math.sqrt((x - hx) ** 2 + (y - hy) ** 2) / (1.3 * r))
        shine = light ** 4 * 0.6
        rgb = [clamp01(c * (0.45 + 0.55 * light) + shine) for c in base[:3]]
        return rgb + [cover * base[3]]
    return pixel


# Unit star outline (five points, one straight up), the numbers of cos/sin of 18 and 54 degrees
# written out so that every machine paints the same bytes.
STAR = [(0.0, -1.0), (0.2245, -0.309), (0.9511, -0.309), (0.3633, 0.118), (0.5878, 0.809),
        (0.0, 0.382), (-0.5878, 0.809), (-0.3633, 0.118), (-0.9511, -0.309), (-0.2245, -0.309)]


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = clamp01(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy))
    ex, ey = px - (ax + t * dx), py - (ay + t * dy)
    return math.sqrt(ex * ex + ey * ey)


def inside_polygon(px, py, pts):
    inside = False
    j = len(pts) - 1
    for i in range(len(pts)):
        (xi, yi), (xj, yj) = pts[i], pts[j]
        if (yi > py) != (yj > py) and px < (xj - xi) * (py - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return inside


def paint_star(w, h, args):
    base = rgba_of(args[0])
    r = min(w, h) / 2 - 2
    pts = [(w / 2 + x * r, h / 2 + 0.06 * r + y * r) for x, y in STAR]

    def pixel(x, y):
        d = min(segment_distance(x, y, *pts[i], *pts[(i + 1) % len(pts)]) for i in range(len(pts)))
        signed = d if inside_polygon(x, y, pts) else -d
        cover = clamp01(signed + 0.5)
        lift = 1.15 - 0.3 * (y / h)
        rgb = [clamp01(c * lift) for c in base[:3]]
        return rgb + [cover * base[3]]
    return pixel


def paint_coin(w, h, args):
    base = rgba_of(args[0])
    cx, cy, r = w / 2, h / 2, min(w, h) / 2 - 1

    def pixel(x, y):
        d = math.sqrt((x - cx) ** 2 + (y - cy) ** 2)
        cover = clamp01(r - d + 0.5)
        rim = clamp01(d - 0.72 * r + 0.5) * clamp01(0.86 * r - d + 0.5)
        tone = 1.05 - 0.35 * ((y - cy + r) / (2 * r)) - 0.35 * rim
        rgb = [clamp01(c * tone) for c in base[:3]]
        return rgb + [cover * base[3]]
    return pixel


def paint_stripes(w, h, args):
    a, b = rgba_of(args[0]), rgba_of(args[1])
    width = num(args[2]) if len(args) > 2 else 16

    def pixel(x, y):
        phase = ((x + y) / width) % 2
        k = clamp01(min(abs(phase - 1) * width, 1.0))
        return [a[i] + (b[i] - a[i]) * k for i in range(4)]
    return pixel


# Soft blobs of the field picture: (x, y, radius) as fractions of the picture, and a colour index.
BLOBS = [(0.18, 0.32, 0.16, 0), (0.74, 0.24, 0.12, 1), (0.52, 0.72, 0.2, 0), (0.9, 0.8, 0.1, 1),
         (0.34, 0.86, 0.08, 1)]


def paint_field(w, h, args):
    ground, c0, c1 = rgba_of(args[0]), rgba_of(args[1]), rgba_of(args[2])
    tints = (c0, c1)

    def pixel(x, y):
        rgb = list(ground[:3])
        for bx, by, br, ci in BLOBS:
            d = math.sqrt((x / w - bx) ** 2 + ((y / h - by) * h / w) ** 2) / br
            k = clamp01(1 - d) ** 2 * 0.8
            rgb = [rgb[i] + (tints[ci][i] - rgb[i]) * k for i in range(3)]
        return rgb + [ground[3]]
    return pixel


def paint_glyph(w, h, args):
    return ovalisk_glyphs.paint_glyph(w, h, args, rgba_of)


def paint_cell(w, h, args):
    return ovalisk_glyphs.paint_cell(w, h, args, rgba_of)


def paint_rays(w, h, args):
    return ovalisk_glyphs.paint_rays(w, h, args, rgba_of)


PAINTERS = {"orb": paint_orb, "star": paint_star, "coin": paint_coin, "stripes": paint_stripes,
            "field": paint_field, "glyph": paint_glyph, "cell": paint_cell, "rays": paint_rays}


def png_rows(data):
    """The RGBA rows of an 8-bit RGBA, non-interlaced PNG (what the icon tool writes)."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG file")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, tag = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if tag == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif tag == b"IDAT":
            idat += body
        pos += 12 + length
    if not header or header[2:5] != (8, 6, 0) or header[6] != 0:
        raise ValueError("only 8-bit RGBA PNGs without interlacing are read")
    w, h = header[0], header[1]
    raw = zlib.decompress(idat)
    stride = w * 4
    rows, prev = [], bytearray(stride)
    for y in range(h):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 4] if i >= 4 else 0
            b = prev[i]
            c = prev[i - 4] if i >= 4 else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                pred = a if pa <= pb and pa <= pc else b if pb <= pc else c
                line[i] = (line[i] + pred) & 255
        rows.append(bytes(line))
        prev = line
    return w, h, rows


def game_icon(name):
    """A picture of the game's icon set (resources/Icons), unchanged, and its average colour."""
    path = os.path.join(ICON_DIR, name + ".png")
    if not os.path.isfile(path):
        known = sorted(f[:-4] for f in os.listdir(ICON_DIR) if f.endswith(".png"))
        raise ValueError(f"no icon {name}; one of {', '.join(known)}")
    with open(path, "rb") as f:
        data = f.read()
    _, _, rows = png_rows(data)
    return data, average(rows)


def average(rows):
    total = [0.0, 0.0, 0.0]
    weight = 0.0
    for row in rows:
        for i in range(0, len(row), 4):
            alpha = row[i + 3] / 255
            for k in range(3):
                total[k] += row[i + k] / 255 * alpha
            weight += alpha
    return [clean(t / weight) if weight > 0 else 0 for t in total]


def render(painter, w, h, args):
    pixel = PAINTERS[painter](w, h, args)
    rows = []
    for y in range(h):
        row = bytearray()
        for x in range(w):
            row.extend(int(round(clamp01(v) * 255)) for v in pixel(x + 0.5, y + 0.5))
        rows.append(bytes(row))
    return png(w, h, rows), average(rows)


def png(w, h, rows):
    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + r for r in rows)
    header = struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
            chunk(b"IEND", b""))


# ---------------------------------------------------------------- source parsing

NODE_LINE = re.compile(r'(root|group|box|text|img)\s+("(?:[^"\\]|\\.)*")\s*:?\s*$')
USE_LINE = re.compile(r'use\s+([a-z0-9-]+)\s+("(?:[^"\\]|\\.)*")\s*$')
ATTR_LINE = re.compile(r"([a-z-]+)\s*(?::\s*(.*))?$")


class SourceNode:
    def __init__(self, kind, name, line, parent):
        self.kind, self.name, self.line, self.parent = kind, name, line, parent
        self.attrs = []  # (key, value text, line) in source order
        self.children = []


def parse(path):
    file = os.path.basename(path)
    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    stack = []  # (indent, SourceNode)
    roots = []
    for number, raw in enumerate(lines, 1):
        text = strip_comment(raw)
        if not text.strip():
            continue
        if "\t" in raw[:len(raw) - len(raw.lstrip())]:
            raise SourceError(file, number, "indent with spaces, not tabs")
        indent = len(text) - len(text.lstrip())
        body = text.strip()
        while stack and stack[-1][0] >= indent:
            stack.pop()
        m = NODE_LINE.match(body) or USE_LINE.match(body)
        if m:
            kind, name = m.group(1), json.loads(m.group(2))
            if m.re is USE_LINE:
                if kind not in ovalisk_parts.COMPONENTS:
                    raise SourceError(file, number, f"unknown component {kind}; one of "
                                                    f"{', '.join(sorted(ovalisk_parts.COMPONENTS))}")
                kind = "use:" + kind
            parent = stack[-1][1] if stack else None
            if (kind == "root") != (parent is None):
                raise SourceError(file, number, "a design starts with one root and only root is unindented")
            node = SourceNode(kind, name, number, parent)
            (parent.children if parent else roots).append(node)
            stack.append((indent, node))
            continue
        m = ATTR_LINE.match(body)
        if not m or not stack:
            raise SourceError(file, number, f"expected a node or an attribute: {body}")
        stack[-1][1].attrs.append((m.group(1), (m.group(2) or "").strip(), number))
    if len(roots) != 1:
        raise SourceError(file, 1, "a design has exactly one root")
    expand(roots[0], file)
    return roots[0]


# Attributes that may be written more than once; laid over a component they replace all of its own.
REPEATABLE = ("grad", "shadow")


def expand(src, file):
    """Replaces every `use` node below `src` by the subtree its component makes."""
    for i, child in enumerate(src.children):
        if child.kind.startswith("use:"):
            src.children[i] = child = instantiate(child, file)
        expand(child, file)


def instantiate(use, file):
    component = use.kind[4:]
    make, own = ovalisk_parts.COMPONENTS[component]
    values = {}
    overrides = []
    for key, value, line in use.attrs:
        if key in own:
            values[key] = quoted(value)
        else:
            overrides.append((key, value, line))
        if key in ("size", "at", "off", "fill-parent"):
            values.setdefault(key, value)
    try:
        made = make(use.name, ovalisk_parts.Params(component, values))
    except (ValueError, IndexError, KeyError) as e:
        raise SourceError(file, use.line, f"{component}: {e}")
    root = to_source(made, use.line, use.parent)
    written = {key for key, _, _ in overrides}
    root.attrs = [a for a in root.attrs if a[0] not in written] + overrides
    for child in use.children:
        child.parent = root
        root.children.append(child)
    return root


def to_source(made, line, parent):
    node = SourceNode(made["kind"], made["name"], line, parent)
    for key, value in made["attrs"]:
        node.attrs.append((key, json.dumps(value, ensure_ascii=False) if key == "say" else value, line))
    node.children = [to_source(c, line, node) for c in made["children"]]
    return node


def strip_comment(raw):
    """A '#' that starts a word after whitespace and is not a colour begins a comment."""
    out = []
    in_string = False
    i = 0
    while i < len(raw):
        ch = raw[i]
        if ch == '"' and (i == 0 or raw[i - 1] != "\\"):
            in_string = not in_string
        if ch == "#" and not in_string and (i == 0 or raw[i - 1].isspace()):
            if not re.match(r"#[0-9a-fA-F]{3,8}\b", raw[i:]):
                break
        out.append(ch)
        i += 1
    return "".join(out).rstrip()


# ---------------------------------------------------------------- documents

NODE_KEYS = ("id", "name", "tag", "k", "icon", "img", "p", "x", "y", "w", "h", "rot", "op", "pad", "blur",
             "backdrop", "bg", "avg", "grad", "radius", "ellipse", "clip", "stroke", "shadow", "text")
TEXT_KEYS = ("s", "font", "align", "size", "ls", "lh", "weight", "color", "wrap", "grad", "stroke")


class Builder:
    def __init__(self, design, file):
        self.design, self.file = design, file
        self.nodes = []
        self.images = {}  # file name -> png bytes
        self.ids = set()

    def fail(self, line, message):
        raise SourceError(self.file, line, message)

    def add(self, src, parent_index, parent_box):
        index = len(self.nodes)
        if not src.name.strip():
            self.fail(src.line, "a node needs a name")
        node = {"id": f"{self.design}:{index}", "name": src.name, "tag": src.kind, "k": KINDS[src.kind],
                "p": parent_index}
        box = dict(x=DESIGN_W / 2, y=DESIGN_H / 2, w=DESIGN_W, h=DESIGN_H) if src.kind == "root" else None
        text = {}
        paint = None
        placed = sized = False
        for key, value, line in src.attrs:
            words = value.split()
            try:
                if key == "at":
                    box = box or {}
                    box["x"], box["y"] = num(words[0]), num(words[1])
                    placed = True
                elif key == "off":
                    box = box or {}
                    box["x"], box["y"] = parent_box["x"] + num(words[0]), parent_box["y"] + num(words[1])
                    placed = True
                elif key == "size":
                    box = box or {}
                    box["w"], box["h"] = num(words[0]), num(words[1])
                    sized = True
                elif key == "fill-parent":
                    box = dict(parent_box)
                    placed = sized = True
                elif key in ("rot", "op", "pad", "blur", "backdrop"):
                    node[key] = clean(num(words[0]))
                elif key == "id":
                    node["id"] = quoted(value)
                elif key == "tag":
                    node["tag"] = quoted(value)
                elif key == "icon":
                    node["icon"] = quoted(value)
                elif key == "img":
                    node["img"] = quoted(value)
                elif key == "paint":
                    paint = (words, line)
                elif key == "bg":
                    node["bg"] = colour(words[0])
                elif key == "radius":
                    rs = [clean(num(w)) for w in words]
                    node["radius"] = rs * 4 if len(rs) == 1 else rs
                elif key in ("ellipse", "clip", "wrap"):
                    flag = value in ("", "yes", "true")
                    if key == "wrap":
                        text["wrap"] = flag
                    else:
                        node[key] = flag
                elif key == "grad":
                    node.setdefault("grad", []).append(gradient(words))
                elif key == "stroke":
                    node["stroke"] = stroke(words)
                elif key == "shadow":
                    node.setdefault("shadow", []).append(shadow(words))
                elif key == "say":
                    text["s"] = quoted(value)
                elif key == "font":
                    text["font"] = quoted(value)
                elif key == "align":
                    if value not in ALIGNS:
                        raise ValueError(f"align is one of {', '.join(ALIGNS)}")
                    text["align"] = value
                elif key in ("fs", "ls", "lh"):
                    text["size" if key == "fs" else key] = clean(num(words[0]))
                elif key == "weight":
                    text["weight"] = int(words[0])
                elif key == "color":
                    text["color"] = colour(words[0])
                elif key == "tgrad":
                    text["grad"] = [gradient(words)]
                elif key == "tstroke":
                    text["stroke"] = stroke(words)
                else:
                    raise ValueError(f"unknown attribute {key}")
            except (ValueError, IndexError) as e:
                self.fail(line, f"{key}: {e}")
        if src.kind != "root" and not (placed and sized):
            self.fail(src.line, "every node needs a place (at/off/fill-parent) and a size")
        if node["id"] in self.ids:
            self.fail(src.line, f"id {node['id']} is used twice")
        self.ids.add(node["id"])
        node.update({k: clean(box[k]) for k in ("x", "y", "w", "h")})
        node.setdefault("rot", 0)
        node.setdefault("op", 1)
        if src.kind == "text":
            if "s" not in text:
                self.fail(src.line, "a text node needs say:")
            text.setdefault("font", "Noto Sans SC")
            text.setdefault("align", "left")
            text.setdefault("size", 40)
            text.setdefault("weight", 400)
            text.setdefault("color", [1, 1, 1])
            node["text"] = {k: text[k] for k in TEXT_KEYS if k in text}
        elif text:
            self.fail(src.line, "text attributes belong to text nodes")
        if src.kind == "img":
            self.image(node, paint, src.line)
        elif paint:
            self.fail(paint[1], "paint belongs to img nodes")
        self.nodes.append({k: node[k] for k in NODE_KEYS if k in node})
        for child in src.children:
            self.add(child, index, box)

    def image(self, node, paint, line):
        if "img" not in node:
            self.fail(line, "an img node needs img: FILE.png")
        if not paint:
            self.fail(line, "an img node needs paint: PAINTER ...")
        words, paint_line = paint
        painter, args = words[0], words[1:]
        size = re.fullmatch(r"(\d+)x(\d+)", args[-1]) if args else None
        pad = node.get("pad", 0)
        if size:
            args = args[:-1]
            pw, ph = int(size.group(1)), int(size.group(2))
        else:
            pw, ph = int(round(node["w"] + 2 * pad)), int(round(node["h"] + 2 * pad))
        if painter not in PAINTERS and painter != "icon":
            self.fail(paint_line, f"unknown painter {painter}; one of icon, {', '.join(sorted(PAINTERS))}")
        try:
            data, avg = game_icon(args[0]) if painter == "icon" else render(painter, pw, ph, args)
        except (ValueError, IndexError) as e:
            self.fail(paint_line, f"paint: {e}")
        name = node["img"]
        if name in self.images and self.images[name] != data:
            self.fail(line, f"image {name} is painted twice in different ways")
        self.images[name] = data
        node["avg"] = avg


def document_text(nodes):
    lines = [json.dumps(n, ensure_ascii=False, separators=(", ", ": ")) for n in nodes]
    return ('{"w": %d, "h": %d, "nodes": [\n  ' % (DESIGN_W, DESIGN_H)) + ",\n  ".join(lines) + "\n]}\n"


def generate(name):
    path = os.path.join(SRC_DIR, name + ".design")
    builder = Builder(name, os.path.basename(path))
    builder.add(parse(path), -1, None)
    files = {name + ".json": document_text(builder.nodes).encode("utf-8")}
    for image, data in builder.images.items():
        files[os.path.join(name, image)] = data
    return files


def sources():
    return sorted(f[:-len(".design")] for f in os.listdir(SRC_DIR) if f.endswith(".design"))


def main(argv):
    check = "--check" in argv
    names = [a for a in argv if not a.startswith("--")] or sources()
    problems = []
    for name in names:
        try:
            files = generate(name)
        except (SourceError, OSError) as e:
            print(f"error: {e}", file=sys.stderr)
            return 2
        image_dir = os.path.join(OUT_DIR, name)
        if check:
            for rel, data in files.items():
                target = os.path.join(OUT_DIR, rel)
                if not os.path.exists(target):
                    problems.append(f"missing {target}")
                else:
                    with open(target, "rb") as f:
                        if f.read() != data:
                            problems.append(f"differs {target}")
            if os.path.isdir(image_dir):
                for extra in sorted(os.listdir(image_dir)):
                    if os.path.join(name, extra) not in files:
                        problems.append(f"stale {os.path.join(image_dir, extra)}")
            continue
        for rel, data in files.items():
            target = os.path.join(OUT_DIR, rel)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            with open(target, "wb") as f:
                f.write(data)
        print(f"{name}: {len(files)} files")
    for p in problems:
        print(p, file=sys.stderr)
    if check and not problems:
        print(f"{len(names)} designs match their sources")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
