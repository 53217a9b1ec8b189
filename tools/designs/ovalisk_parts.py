"""The shared pieces of every screen: the palette, the type scale and the components that a design
source places with `use COMPONENT "Name"`. A component turns into an ordinary subtree of nodes, so
the documents never know about it; README.md lists the components and what they take.

A component is a function (name, params) -> node, where a node is the dictionary
{"kind", "name", "attrs": [(key, value), ...], "children": [...]}, the same form the parser makes of
a source. `params` holds the component's own keys; everything else written under the `use` line
(place, size, opacity, fills, ...) is laid over the component's root afterwards.
"""

import math

# The game's colours: the factions of the field (player green, its cyan skin, red, orange, the
# neutral grey) and the ink of the dark laboratory field with the text tones drawn on it.
PALETTE = {
    "green": "#5AFF82", "cyan": "#46D2FF", "red": "#FF4058", "orange": "#FFAA28", "neutral": "#96A2B4",
    "gold": "#FFD25C", "purple": "#BE6EFF",
    "ink": "#0B1220", "ink-deep": "#050A14", "ink-green": "#052016",
    "text": "#EEF5FF", "text-2": "#A9B8D0", "text-3": "#6F809C",
}

# Font families as the documents name them (the game maps them to its faces): the heavy Chinese
# title face, the number face, the Latin display face and the body face.
TITLE = "ZCOOL QingKe HuangYou"
NUMBER = "Chakra Petch"
DISPLAY = "Orbitron"
BODY = "Noto Sans SC"

# The type scale, in design units: name -> (family, weight, size, colour).
TYPE = {
    "display": (DISPLAY, 700, 150, "@text"),
    "title": (TITLE, 400, 64, "@text"),
    "heading": (BODY, 700, 40, "@text"),
    "body": (BODY, 400, 34, "@text-2"),
    "caption": (BODY, 500, 28, "@text-3"),
    "eyebrow": (DISPLAY, 700, 34, "@cyan"),
    "number": (NUMBER, 700, 44, "@text"),
}


def node(kind, name, attrs=(), children=()):
    return {"kind": kind, "name": name, "attrs": list(attrs), "children": list(children)}


def fmt(v):
    v = round(v, 2)
    return str(int(v)) if v == int(v) else str(v)


def glyph_image(glyph, colour, size):
    """The img and paint attributes of a drawn pictogram; the file is named by what it shows and
    its pixel size, so equal pictures are painted once."""
    return [("img", f"glyph_{glyph}_{colour.strip('@#')}_{round(size)}.png"), ("paint", f"glyph {glyph} {colour}")]


def place(dx, dy, w, h):
    return [("off", f"{fmt(dx)} {fmt(dy)}"), ("size", f"{fmt(w)} {fmt(h)}")]


def text_attrs(style, say, fs=None, align="center", color=None, weight=None):
    family, default_weight, size, colour = TYPE[style]
    return [("say", say), ("font", family), ("weight", str(weight or default_weight)),
            ("fs", fmt(fs or size)), ("align", align), ("color", color or colour)]


class Params:
    """The component's own keys from under a `use` line, with their line for messages."""

    def __init__(self, component, values):
        self.component, self.values, self.used = component, values, set()

    def text(self, key, default=None):
        self.used.add(key)
        if key in self.values:
            return self.values[key]
        if default is None:
            raise ValueError(f"{self.component} needs {key}:")
        return default

    def number(self, key, default=None):
        value = self.text(key, None if default is None else str(default))
        return float(value)

    def flag(self, key):
        self.used.add(key)
        return key in self.values and self.values[key] in ("", "yes", "true")

    def size(self):
        self.used.add("size")
        if "size" not in self.values:
            raise ValueError(f"{self.component} needs size: W H")
        w, h = self.values["size"].split()
        return float(w), float(h)


# ---------------------------------------------------------------- surfaces

def scrim(name, p):
    """Full-width dimming (2400 x 1440, so 4:3 screens are covered too). tone: modal (default),
    menu (dark at the left and right edges, clear in the middle), danger (a red tint)."""
    tone = p.text("tone", "modal")
    attrs = [("at", "1200 540"), ("size", "2400 1440")]
    if tone == "modal":
        attrs += [("grad", "radial 50 45 75 70 0:#050A1499 1:#02050BD9")]
    elif tone == "menu":
        attrs += [("grad", "linear 90 0:#050A14F2 0.22:#050A14B3 0.42:#050A1400 0.62:#050A1400 "
                           "0.8:#050A1499 1:#050A14E6"),
                  ("grad", "linear 180 0:#050A1499 0.2:#050A1400 0.75:#050A1400 1:#050A14CC")]
    elif tone == "danger":
        attrs += [("grad", "radial 50 45 75 70 0:#2A050CB3 1:#0B0205EB")]
    else:
        raise ValueError("tone is modal, menu or danger")
    return node("box", name, attrs)


def panel(name, p):
    """A frosted glass panel: the blurred field behind it, a deep blue body, a glow of the accent
    colour along its top edge, a thin light rim and a long soft shadow."""
    accent = p.text("accent", "@cyan")
    return node("box", name, [
        ("radius", "44"), ("backdrop", "28"),
        ("grad", "linear 180 0:#1B2A47EB 1:#0A1221F2"),
        ("grad", f"radial 50 0 70 38 0:{accent}/40 1:{accent}/00"),
        ("stroke", "2 #FFFFFF26"),
        ("shadow", "box #000000B8 0 30 80 0"),
    ])


def card(name, p):
    """A smaller frosted card (activity cards, the continue card): like a panel, with a tinted rim."""
    accent = p.text("accent", "@cyan")
    return node("box", name, [
        ("radius", "30"), ("backdrop", "20"),
        ("grad", "linear 180 0:#1A2946E0 1:#0C1527EB"),
        ("grad", f"radial 15 0 60 70 0:{accent}/33 1:{accent}/00"),
        ("stroke", f"2 {accent}/4D"),
        ("shadow", "box #00000099 0 16 40 0"),
    ])


# ---------------------------------------------------------------- buttons

PILL_LOOKS = {
    # fill layers, rim, shadows, text colour, text outline
    "primary": (["linear 90 0:#3DF28A 1:#2CCBFF", "linear 180 0:#FFFFFF59 0.5:#FFFFFF00 1:#00000026"],
                "3 #FFFFFF8C -3", ["box #46F0A873 0 0 44 2", "box #00000080 0 12 24 0"],
                "#04281B", None),
    "secondary": (["linear 180 0:#24365AF0 1:#131F36F0", "linear 180 0:#FFFFFF1A 0.5:#FFFFFF00 1:#FFFFFF00"],
                  "2 #8FE6FF47", ["box #00000073 0 10 22 0"], "@text", None),
    "danger": (["linear 90 0:#FF4A62 1:#FF8A3D", "linear 180 0:#FFFFFF4D 0.5:#FFFFFF00 1:#00000026"],
               "3 #FFFFFF80 -3", ["box #FF405866 0 0 36 0", "box #00000080 0 12 24 0"],
               "#FFFFFF", "3 #7A1020"),
}


def pill(look):
    def make(name, p):
        w, h = p.size()
        fills, rim, shadows, colour, outline = PILL_LOOKS[look]
        attrs = [("radius", fmt(h / 2))] + [("grad", g) for g in fills] + [("stroke", rim)]
        attrs += [("shadow", s) for s in shadows]
        children = []
        left = -w / 2 + h * 0.38
        right = w / 2 - h * 0.38
        glyph = p.text("icon", "")
        if glyph:
            s = h * 0.44
            icon_colour = p.text("icon-color", "#FFFFFF" if look != "secondary" else "@cyan")
            children.append(node("img", f"Icon · {glyph}", place(left + s / 2, 0, s, s) +
                                 glyph_image(glyph, icon_colour, s)))
            left += s + h * 0.16
        if p.flag("cost"):
            unit = min(h, 112)
            cw, ch = unit * 1.1, unit * 0.5
            children.append(cost_chip("Cost ⚡1", right - cw / 2, 0, cw, ch))
            right -= cw + h * 0.1
        fs = p.number("fs", round(h * 0.4))
        label = text_attrs("title", p.text("say"), fs=fs, color=p.text("color", colour))
        if outline:
            label.append(("tstroke", outline))
        if look != "primary":
            label.append(("shadow", "drop #00000059 0 3 6"))
        children.append(node("text", p.text("label", "Label"), place((left + right) / 2, 0, right - left, h) + label))
        return node("box", name, attrs, children)
    return make


def cost_chip(name, dx, dy, w, h):
    """The stamina price of a start button: a bolt and the number "N" on a dark capsule."""
    s = h * 0.7
    return node("box", name, place(dx, dy, w, h) + [
        ("radius", fmt(h / 2)), ("bg", "#04130DB8"), ("stroke", "1.5 #FFFFFF40"),
    ], [
        node("img", "Icon · 体力", place(-w / 2 + h * 0.2 + s / 2, 0, s, s) + glyph_image("bolt", "@gold", s)),
        node("text", "N", place(h * 0.32, 0, w - h * 0.2 - s - h * 0.1, h) +
             text_attrs("number", "1", fs=round(h * 0.62), color="#FFF3C4")),
    ])


def cost(name, p):
    """A stamina cost chip on its own (`use cost "Cost ⚡1"`)."""
    w, h = p.size()
    return cost_chip(name, 0, 0, w, h)


def round_button(name, p):
    """A round glass button holding a pictogram (back, close, settings)."""
    w, h = p.size()
    glyph = p.text("icon")
    colour = p.text("icon-color", "@text")
    s = h * 0.42
    return node("box", name, [
        ("ellipse", ""), ("grad", "linear 180 0:#24365AE6 1:#131F36E6"), ("stroke", "2 #FFFFFF2E"),
        ("shadow", "box #00000073 0 8 18 0"),
    ], [node("img", f"Icon · {glyph}", place(0, 0, s, s) + glyph_image(glyph, colour, s))])


def tab(selected):
    """A tab of a switcher; the first tab is drawn selected and the second not, and the code takes
    both looks from them."""
    def make(name, p):
        w, h = p.size()
        # The code swaps only the fill and the text colour between the two tabs, so neither look
        # carries anything else (a glow or a rim would stay behind on the other tab).
        if selected:
            attrs = [("radius", fmt(h / 2)), ("bg", "@green")]
            colour = "@ink-green"
        else:
            attrs = [("radius", fmt(h / 2)), ("bg", "#FFFFFF17")]
            colour = "@text-2"
        return node("box", name, attrs, [
            node("text", p.text("label", "Label"), place(0, 0, w - h * 0.5, h) +
                 text_attrs("heading", p.text("say"), fs=p.number("fs", round(h * 0.42)), color=colour))])
    return make


def link(name, p):
    """Tappable link text with a thin underline."""
    w, h = p.size()
    fs = p.number("fs", 32)
    return node("group", name, [], [
        node("text", "Link Text · 链接", place(0, -4, w, h - 8) +
             text_attrs("heading", p.text("say"), fs=fs, color="#7FE3FF", weight=600)),
        node("box", "Underline · 下划线", place(0, h / 2 - 10, w * 0.86, 3) + [("radius", "1.5"), ("bg", "#7FE3FF80")]),
    ])


# ---------------------------------------------------------------- chips and badges

def chip(name, p):
    """A resource chip of the header: the resource's icon overlapping the left end of a dark
    capsule, its "Value" and, for stamina, a "Timer" under it; `plus` adds a small green button."""
    w, h = p.size()
    icon = p.text("icon")
    s = h * 1.14
    children = [node("img", f"Icon · {icon}", place(-w / 2 + s * 0.42, 0, s, s) +
                     [("icon", icon), ("img", f"icon_{icon}.png"), ("paint", f"icon {icon}")])]
    left = -w / 2 + s * 0.92
    right = w / 2 - h * 0.3
    if p.flag("plus"):
        ps = h * 0.62
        children.append(node("box", "Plus · 加", place(right - ps / 2 + h * 0.1, 0, ps, ps) + [
            ("ellipse", ""), ("grad", "linear 180 0:#7DFFA6 1:#1FC46A"), ("stroke", "2 #FFFFFF66 -2")],
            [node("img", "Icon · plus", place(0, 0, ps * 0.56, ps * 0.56) + glyph_image("plus", "@ink-green", ps * 0.56))]))
        right -= ps + h * 0.12
    timer = p.text("timer", "")
    if timer:
        children.append(node("text", "Value", place((left + right) / 2, -h * 0.15, right - left, h * 0.58) +
                             text_attrs("number", p.text("value"), fs=round(h * 0.44), align="left")))
        children.append(node("text", "Timer", place((left + right) / 2, h * 0.24, right - left, h * 0.36) +
                             text_attrs("number", timer, fs=round(h * 0.27), align="left", color="@text-2",
                                        weight=500)))
    else:
        children.append(node("text", "Value", place((left + right) / 2, 0, right - left, h) +
                             text_attrs("number", p.text("value"), fs=round(h * 0.48), align="left")))
    return node("box", name, [("radius", fmt(h / 2)), ("bg", "#08111FD9"), ("stroke", "2 #FFFFFF1F"),
                              ("shadow", "box #00000066 0 8 18 0")], children)


BADGE_LOOKS = {"red": "linear 180 0:#FF6A7C 1:#E8243F", "gold": "linear 180 0:#FFE27A 1:#F2A516",
               "green": "linear 180 0:#7DFFA6 1:#1FC46A"}


def badge(name, p):
    """A small notice capsule with its text "T" (NEW, a count)."""
    w, h = p.size()
    look = p.text("tone", "red")
    colour = "#FFFFFF" if look == "red" else "@ink-green"
    return node("box", name, [("radius", fmt(h / 2)), ("grad", BADGE_LOOKS[look]), ("stroke", "2.5 #FFFFFFD9 -2.5"),
                              ("shadow", "box #00000080 0 4 10 0")], [
        node("text", "T", place(0, 0, w - h * 0.3, h) +
             text_attrs("number", p.text("say"), fs=p.number("fs", round(h * 0.56)), color=colour))])


# ---------------------------------------------------------------- the level map

ROUTE_R = 74.6  # radius of a route node; links start and end this far from a node's centre


def star_image(lit, size):
    """A star picture: gold when earned; an empty socket of pale blue-grey otherwise. The code tells
    them apart by the picture's average colour (blue below 0.6 for a lit star)."""
    if lit:
        return [("img", f"star_gold_{round(size)}.png"), ("paint", "star @gold")]
    return [("img", f"star_empty_{round(size)}.png"), ("paint", "star #A4B8DC/73")]


def level_node(name, p):
    """A node of the level map's route, centred on its cell "Cell" (as wide as the route's node):
    `state: passed|current|locked`, `number`, and for passed and current nodes `stars` (earned
    ones, the rest drawn empty) in the star pictures "Star 1".."Star 3" under the cell (the code
    finds them as the images whose parent is named "Star…")."""
    state = p.text("state")
    if state not in ("passed", "current", "locked"):
        raise ValueError("state is passed, current or locked")
    number = p.text("number")
    d = ROUTE_R * 2
    look = {"passed": ("@green", 0.78, 190), "current": ("#7DFFB0", 0.74, 210), "locked": ("#6A768C", 0.78, 190)}
    tint, fraction, px = look[state]
    children = []
    if state == "current":
        children.append(node("box", "Halo · 光环", place(0, 0, d + 44, d + 44) + [
            ("ellipse", ""), ("grad", "radial 50 50 50 50 0:#5AFF8259 0.62:#5AFF8226 1:#5AFF8200")]))
    cell = [("img", f"route_cell_{state}_{px}.png"), ("paint", f"cell {tint} {fraction}")]
    if state == "locked":
        cell.append(("op", "0.8"))
    children.append(node("img", "Cell", place(0, 0, px, px) + cell))
    if state == "current":
        children.append(node("box", "Ring · 当前", place(0, 0, d + 14, d + 14) + [
            ("ellipse", ""), ("stroke", "4 #CFFFE0D9"), ("shadow", "box #5AFF8280 0 0 22 0")]))
    if state == "locked":
        s = 54
        children.append(node("img", "Icon · 锁", place(0, -16, s, s) + glyph_image("lock", "#C4CEDD", s)))
        children.append(node("text", "Number", place(0, 34, 110, 46) +
                             text_attrs("number", number, fs=30, color="#C4CEDD") + [("ls", "1")]))
        return node("group", name, place(0, 0, d + 40, d + 40), children)
    fs = 64 if state == "current" else 58
    children.append(node("text", "Number", place(0, 2, 140, 88) +
                         text_attrs("number", number, fs=fs, color="#FFFFFF") +
                         [("tstroke", "4 #0A4A2C"), ("shadow", "drop #00000080 0 4 10")]))
    earned = int(p.number("stars", 0))
    children.append(node("box", "Stars · 底", place(0, 104, 156, 50) + [("radius", "25"), ("bg", "#050A14B3"),
                                                                       ("stroke", "1.5 #FFFFFF1A")]))
    for k, (dx, dy) in enumerate(((-46, 100), (0, 108), (46, 100))):
        size = 40 if k != 1 else 44
        children.append(node("img", f"Star {k + 1}", place(dx, dy, size, size) + star_image(k < earned, size)))
    return node("group", name, place(0, 0, d + 60, d + 100), children)


def route_link(name, p):
    """A straight preview of the link between two route nodes (`from: X Y`, `to: X Y`, design
    points), trimmed by the node radius at both ends; `lit` draws it in the player's glow."""
    ax, ay = (float(v) for v in p.text("from").split())
    bx, by = (float(v) for v in p.text("to").split())
    dx, dy = bx - ax, by - ay
    d = (dx * dx + dy * dy) ** 0.5
    length = d - 2 * ROUTE_R
    angle = math.degrees(math.atan2(dy, dx))
    attrs = [("at", f"{fmt((ax + bx) / 2)} {fmt((ay + by) / 2)}"), ("rot", fmt(angle))]
    children = []
    if p.flag("lit"):
        attrs += [("size", f"{fmt(length)} 10"), ("radius", "5"), ("bg", "@green/CC"),
                  ("shadow", "box #5AFF8288 0 0 16 2")]
        # The dots that stream along a lit link towards the next node.
        for k, t in enumerate((-0.28, 0.06, 0.38)):
            children.append(node("box", f"Dot · {k + 1}", place(t * length, 0, 11, 11) + [
                ("ellipse", ""), ("bg", "#FFFFFF"), ("shadow", "box #5AFF82E6 0 0 10 1")]))
    else:
        attrs += [("size", f"{fmt(length)} 6"), ("radius", "3"), ("bg", "@neutral/33")]
    return node("box", name, attrs, children)


def chapter_dish(name, p):
    """A chapter button of the level map's dish row: the chapter number "N" in a round dish, its
    "Name" and "Req" (stars won, or stars needed), and for a locked chapter a padlock "Lock"."""
    w, h = p.size()
    locked = p.flag("locked")
    e = h * 0.7
    ex = -w / 2 + 16 + e / 2
    if locked:
        attrs = [("radius", "28"), ("bg", "#0A1220C7"), ("stroke", "2 #FFFFFF1A")]
        dish = [("ellipse", ""), ("grad", "linear 180 0:#2A3650 1:#161E30"), ("stroke", "2 #FFFFFF26")]
        n_colour, name_colour, req_colour = "@text-3", "@text-2", "@text-3"
    else:
        attrs = [("radius", "28"), ("bg", "#14223CD9"), ("stroke", "2 #5AFF8259"), ("shadow", "box #00000080 0 10 22 0")]
        dish = [("ellipse", ""), ("grad", "linear 180 0:#3DF28A 1:#1A9E78"), ("stroke", "3 #FFFFFF66 -3"),
                ("shadow", "box #5AFF824D 0 0 18 0")]
        n_colour, name_colour, req_colour = "@ink-green", "@text", "@gold"
    left = ex + e / 2 + 14
    tw = w / 2 - 14 - left
    children = [
        node("box", "Dish · 培养皿", place(ex, 0, e, e) + dish, [
            node("text", "N", place(0, 1, e, e * 0.7) + text_attrs("number", p.text("number"), fs=round(e * 0.42),
                                                                      color=n_colour))]),
        node("text", "Name", place(left + tw / 2, -h * 0.17, tw, h * 0.4) +
             text_attrs("title", p.text("title"), fs=36, align="left", color=name_colour)),
        node("text", "Req", place(left + tw / 2, h * 0.2, tw, h * 0.32) +
             text_attrs("number", p.text("req"), fs=26, align="left", color=req_colour, weight=600)),
    ]
    if locked:
        s = e * 0.46
        children.append(node("box", "Lock", place(ex + e * 0.4, e * 0.36, s, s) + [
            ("ellipse", ""), ("bg", "#0B1220"), ("stroke", "2 #FFFFFF33")], [
            node("img", "Icon · 锁", place(0, -1, s * 0.66, s * 0.66) + glyph_image("lock", "@text-2", s * 0.66))]))
    return node("box", name, attrs, children)


# ---------------------------------------------------------------- match preparation

ITEM_LOOKS = {
    # card fill, rim, status colour
    "equipped": ("linear 90 0:#173F35F5 1:#10243CF2", "3 #5AFF82B3", "@green"),
    "owned": ("linear 180 0:#1A2946F0 1:#0C1527F2", "2 #8FE6FF33", "@cyan"),
    "locked": ("linear 180 0:#121B2DF0 1:#0A1120F2", "2 #FFFFFF1A", "@gold"),
}


def item_card(name, p):
    """A booster item card of the preparation screen: its icon "Art · <item>", "Label · 道具名",
    "Value · 拥有数量", the one-line "Desc", the status "Label · 状态" and the ad button
    "Btn · 看广告 +1" with its label "T". `state: equipped|owned|locked` gives the look."""
    w, h = p.size()
    state = p.text("state")
    if state not in ITEM_LOOKS:
        raise ValueError("state is equipped, owned or locked")
    fill, rim, status_colour = ITEM_LOOKS[state]
    item = p.text("item")
    # No frosted backdrop: the code hides these cards and shows copies in their place, and a
    # backdrop is a sibling of its node that neither the hiding nor the copying would take along.
    attrs = [("radius", "26"), ("grad", fill), ("stroke", rim), ("shadow", "box #00000080 0 10 24 0")]
    if state == "equipped":
        attrs.append(("shadow", "box #5AFF8240 0 0 26 0"))
    a = h * 0.7
    ax = -w / 2 + 18 + a / 2
    art = [("icon", item), ("img", f"icon_{item}.png"), ("paint", f"icon {item}")]
    if state == "locked":
        art.append(("op", "0.55"))
    children = [node("box", "Art Dish · 底", place(ax, 0, a + 8, a + 8) + [
        ("ellipse", ""), ("grad", "radial 50 40 60 60 0:#FFFFFF1F 1:#FFFFFF05"), ("stroke", "1.5 #FFFFFF1F")]),
        node("img", f"Art · {item}", place(ax, 0, a, a) + art)]
    if state == "equipped":
        c = 36
        children.append(node("box", "Check · 已装备", place(ax + a * 0.36, a * 0.34, c, c) + [
            ("ellipse", ""), ("grad", "linear 180 0:#7DFFA6 1:#1FC46A"), ("stroke", "2.5 #FFFFFFD9 -2.5")],
            [node("img", "Icon · check", place(0, 0, c * 0.62, c * 0.62) + glyph_image("check", "@ink-green", c * 0.62))]))
    right_w = 200
    rx = w / 2 - 16 - right_w / 2
    left = ax + a / 2 + 18
    mid_right = rx - right_w / 2 - 12
    name_w = 206
    children += [
        node("text", "Label · 道具名", place(left + name_w / 2, -h * 0.2, name_w, 52) +
             text_attrs("title", item, fs=38, align="left", color="@text" if state != "locked" else "@text-2")),
        node("text", "Value · 拥有数量", place(left + name_w + 8 + 80, -h * 0.19, 160, 40) +
             text_attrs("caption", p.text("count"), fs=26, align="left",
                        color="@text-2" if state != "locked" else "@text-3")),
        node("text", "Desc", place((left + mid_right) / 2, h * 0.22, mid_right - left, 40) +
             text_attrs("body", p.text("desc"), fs=25, align="left")),
    ]
    status = text_attrs("heading", p.text("status"), fs=28, align="center", color=status_colour)
    children.append(node("text", "Label · 状态", place(rx, -h * 0.2, right_w, 44) + status))
    ad = pill("secondary")
    ad_params = Params("pill-secondary", {"size": f"{right_w} 50", "say": p.text("ad", "看广告 +1"), "fs": "26",
                                          "icon": "play", "label": "T"})
    button = ad("Btn · 看广告 +1", ad_params)
    button["attrs"] = place(rx, h * 0.22, right_w, 50) + button["attrs"]
    # At this size the upright body face reads better than the slanted title face ("+1").
    for child in button["children"]:
        if child["name"] == "T":
            child["attrs"] = [a for a in child["attrs"] if a[0] not in ("font", "weight")] + [
                ("font", BODY), ("weight", "700")]
    children.append(button)
    return node("box", name, attrs, children)


def text_style(style):
    """A text of the type scale: `use text-title "Title"` with say:, place and size; any text
    attribute written under it (fs, color, align, ...) overrides the style."""
    def make(name, p):
        return node("text", name, text_attrs(style, "", align="center"))
    return make


# name -> (function, the keys it reads itself). Every other key under the `use` line is laid
# over the component's root: a written attribute replaces all of the component's own values for
# that attribute (so one `shadow:` replaces its shadows, one `grad:` its gradient layers).
COMPONENTS = {
    "scrim": (scrim, {"tone"}),
    "panel": (panel, {"accent"}),
    "card": (card, {"accent"}),
    "pill-primary": (pill("primary"), {"say", "fs", "icon", "icon-color", "cost", "label", "color"}),
    "pill-secondary": (pill("secondary"), {"say", "fs", "icon", "icon-color", "cost", "label", "color"}),
    "pill-danger": (pill("danger"), {"say", "fs", "icon", "icon-color", "cost", "label", "color"}),
    "cost": (cost, set()),
    "round-button": (round_button, {"icon", "icon-color"}),
    "tab-on": (tab(True), {"say", "fs", "label"}),
    "tab-off": (tab(False), {"say", "fs", "label"}),
    "link": (link, {"say", "fs"}),
    "chip": (chip, {"icon", "value", "timer", "plus"}),
    "badge": (badge, {"say", "fs", "tone"}),
    "level-node": (level_node, {"state", "number", "stars"}),
    "route-link": (route_link, {"from", "to", "lit"}),
    "chapter-dish": (chapter_dish, {"number", "title", "req", "locked"}),
    "item-card": (item_card, {"state", "item", "count", "desc", "status", "ad"}),
}
COMPONENTS.update({f"text-{s}": (text_style(s), set()) for s in TYPE})
