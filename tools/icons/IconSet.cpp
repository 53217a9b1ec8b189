/*
 * Describes each icon as a function that paints layers onto a canvas, and pairs those functions
 * with names in one table. Coordinates are absolute pixels around the centre (64, 64), so they
 * suit a 128-pixel canvas and do not scale. Later layers cover earlier ones, which makes the order
 * of Paint calls part of each picture. Distances are combined by arithmetic: min joins shapes, max
 * intersects them, negating one cuts it out, fabs(d) - w makes a ring, and subtracting or adding a
 * constant grows or shrinks an outline.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "IconPainter.h"

namespace {

using Vec = IconPainter::Vec;
using Color = IconPainter::Color;
using P = IconPainter;

constexpr Vec Mid{64, 64};

// Splits 0xRRGGBB into channels from 0 to 1, with alpha passed separately. For example 0xB7791F
// gives about 0.72, 0.47 and 0.12.
Color Hex(uint32_t rgb, float a = 1) {
    return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, a};
}

// A round badge lit from above: the backing of every icon, so they read alike on any panel.
void Badge(P& p, uint32_t top, uint32_t bottom, uint32_t rim) {
    // The full disc is painted in the rim colour; the disc of radius 55 laid over it leaves a band
    // 5 pixels wide.
    p.Paint([](Vec q) { return P::Circle(q, Mid, 60); }, Hex(rim));
    // The gradient runs over the height of this disc, from y = 9 (64 - 55) to y = 119 (64 + 55). A
    // new radius needs both numbers changed.
    p.Paint([](Vec q) { return P::Circle(q, Mid, 55); },
            [=](Vec q) { return P::Mix(Hex(top), Hex(bottom), std::clamp((q.Y - 9) / 110, 0.0f, 1.0f)); });
    p.Paint(
        [](Vec q) {
            return std::max(P::Circle(q, Mid, 55), P::Circle(q, {64, 100}, 70));
        },
        Hex(0xFFFFFF, 0.14f));
}

// Outline of a star for Polygon, which joins the last point to the first itself. Corners alternate
// between the two radii, so 5 points give 10 corners 36 degrees apart. Since y grows downwards,
// the quarter turn subtracted puts the first tip at the top, and a positive turn, in radians,
// rotates clockwise.
std::vector<Vec> Star(Vec c, float outer, float inner, int points, float turn = 0) {
    std::vector<Vec> v;
    for (int i = 0; i < points * 2; ++i) {
        float a =
            turn + std::numbers::pi_v<float> * static_cast<float>(i) / points - std::numbers::pi_v<float> / 2;
        float r = i % 2 == 0 ? outer : inner;
        v.push_back({c.X + r * std::cos(a), c.Y + r * std::sin(a)});
    }
    return v;
}

void Coin(P& p) {
    p.Paint([](Vec q) { return P::Circle(q, Mid, 58); }, Hex(0xB7791F));
    // The gradient spans this disc from y = 12 to y = 116, which is 64 plus or minus the radius of
    // 52.
    p.Paint(
        [](Vec q) { return P::Circle(q, Mid, 52); },
        [](Vec q) { return P::Mix(Hex(0xFFE27A), Hex(0xF2A516), std::clamp((q.Y - 12) / 104, 0.0f, 1.0f)); });
    // The absolute distance to the circle minus 3 leaves a ring from radius 37 to 43.
    p.Paint([](Vec q) { return std::fabs(P::Circle(q, Mid, 40)) - 3; }, Hex(0xC98A1B));
    // The outline is built once and captured, because the distance function runs again for each
    // pixel.
    auto star = Star(Mid, 26, 11, 5);
    p.Paint([star](Vec q) { return P::Polygon(q, star); }, Hex(0xFFF4C2));
}

void Flask(P& p) {
    Badge(p, 0x3FD3FF, 0x1261A8, 0x0B3D6B);
    // The bulb begins at y = 52 and the neck reaches down to y = 60, so the overlap joins them
    // without a gap. As one shape they are blended once, and the translucent glass does not double
    // where they meet.
    auto glass = [](Vec q) { return std::min(P::Circle(q, {64, 78}, 26), P::Box(q, {64, 42}, {10, 18}, 3)); };
    p.Paint(glass, Hex(0xE8F8FF, 0.9f));
    // 70 - q.Y is positive above y = 70, so max cuts the liquid off at a level surface there. Its
    // radius of 21 inside the bulb's 26 leaves a glass wall of 5 pixels.
    p.Paint([](Vec q) { return std::max(P::Circle(q, {64, 78}, 21), 70 - q.Y); }, Hex(0x5CD8FF));
    p.Paint([](Vec q) { return P::Box(q, {64, 25}, {14, 4}, 2); }, Hex(0xE8F8FF));
    p.Paint([](Vec q) { return P::Circle(q, {56, 84}, 4); }, Hex(0xFFFFFF, 0.8f));
}

void Plus(P& p) {
    Badge(p, 0x7BE07B, 0x1F8A3A, 0x0F5223);
    // Ring from radius 30 to 38, clear of the plus, whose arms end 22 pixels from the centre.
    p.Paint([](Vec q) { return std::fabs(P::Circle(q, Mid, 34)) - 4; }, Hex(0xDFFFE0, 0.8f));
    p.Paint(
        [](Vec q) {
            return std::min(P::Box(q, Mid, {22, 7}, 3), P::Box(q, Mid, {7, 22}, 3));
        },
        Hex(0xFFFFFF));
}

void Snowflake(P& p) {
    Badge(p, 0x9BE7FF, 0x2C6FD1, 0x173F80);
    // Each line passes through the centre and makes two arms, so three lines over half a turn give
    // six. For i = 1 the angle is 60 degrees and d is about (18, 31), so the line runs from (46,
    // 33) to (82, 95).
    for (int i = 0; i < 3; ++i) {
        float a = std::numbers::pi_v<float> * static_cast<float>(i) / 3;
        Vec d{std::cos(a) * 36, std::sin(a) * 36};
        p.Paint(
            [d](Vec q) {
                return P::Segment(q, {64 - d.X, 64 - d.Y}, {64 + d.X, 64 + d.Y}, 8);
            },
            Hex(0xFFFFFF));
    }
    p.Paint([](Vec q) { return P::Circle(q, Mid, 9); }, Hex(0xD8F6FF));
}

void Bolt(P& p) {
    Badge(p, 0xFFC24A, 0xE0561B, 0x8A2C0A);
    // The corners are joined in this order, so reordering them changes the shape. The outline may
    // be concave, as it is here, because Polygon counts edge crossings.
    std::vector<Vec> bolt = {{72, 18}, {40, 70}, {60, 70}, {52, 110}, {88, 54}, {67, 54}, {80, 18}};
    p.Paint([bolt](Vec q) { return P::Polygon(q, bolt); }, Hex(0xFFF6C8));
}

void Eye(P& p) {
    Badge(p, 0xC58BFF, 0x5B2BB8, 0x341670);
    // Only points inside both circles remain, which gives an almond from y = 42 (100 - 58) to y =
    // 86 (28 + 58). The iris of radius 15 fits within its half height of 22.
    auto lens = [](Vec q) { return std::max(P::Circle(q, {64, 100}, 58), P::Circle(q, {64, 28}, 58)); };
    p.Paint(lens, Hex(0xF4EAFF));
    p.Paint([](Vec q) { return P::Circle(q, Mid, 15); }, Hex(0x3AF2C0));
    p.Paint([](Vec q) { return P::Circle(q, Mid, 7); }, Hex(0x1A0B3A));
}

void Shield(P& p) {
    Badge(p, 0x8FE3C8, 0x1D8F7A, 0x0E5246);
    std::vector<Vec> outline = {{64, 20}, {100, 34}, {96, 74}, {64, 108}, {32, 74}, {28, 34}};
    p.Paint([outline](Vec q) { return P::Polygon(q, outline); }, Hex(0xEFFFF8));
    // Painted over the larger outline, which stays visible around it as a pale border.
    std::vector<Vec> inner = {{64, 32}, {88, 42}, {85, 71}, {64, 94}, {43, 71}, {40, 42}};
    p.Paint([inner](Vec q) { return P::Polygon(q, inner); }, Hex(0x2FB597));
}

void Flame(P& p) {
    Badge(p, 0xFF9A5A, 0xC7243A, 0x701020);
    std::vector<Vec> tip = {{64, 16}, {88, 66}, {40, 66}};
    // At y = 66, where the triangle ends, it reaches 24 pixels to each side and the circle about
    // 23, so the sides run together almost without a step.
    auto outer = [tip](Vec q) { return std::min(P::Circle(q, {64, 78}, 26), P::Polygon(q, tip)); };
    p.Paint(outer, Hex(0xFFD36B));
    std::vector<Vec> innerTip = {{64, 46}, {78, 80}, {50, 80}};
    p.Paint(
        [innerTip](Vec q) {
            return std::min(P::Circle(q, {64, 86}, 14), P::Polygon(q, innerTip));
        },
        Hex(0xFFF8E0));
}

void Bounty(P& p, uint32_t light, uint32_t dark, uint32_t rim) {
    // Six corners 60 degrees apart, the first at the top.
    std::vector<Vec> hex;
    for (int i = 0; i < 6; ++i) {
        float a = std::numbers::pi_v<float> * static_cast<float>(i) / 3 - std::numbers::pi_v<float> / 2;
        hex.push_back({64 + 58 * std::cos(a), 64 + 58 * std::sin(a)});
    }
    // Subtracting 2 grows the hexagon and rounds its corners; adding 5 below shrinks it, so the
    // rim shows 7 pixels wide along the edges.
    p.Paint([hex](Vec q) { return P::Polygon(q, hex) - 2; }, Hex(rim));
    p.Paint([hex](Vec q) { return P::Polygon(q, hex) + 5; },
            [=](Vec q) { return P::Mix(Hex(light), Hex(dark), std::clamp((q.Y - 10) / 108, 0.0f, 1.0f)); });
    auto star = Star(Mid, 30, 13, 5);
    p.Paint([star](Vec q) { return P::Polygon(q, star); }, Hex(0xFFFFFF, 0.92f));
}

void Calendar(P& p) {
    Badge(p, 0xFF8FB8, 0xC2326E, 0x6E143C);
    p.Paint([](Vec q) { return P::Box(q, {64, 68}, {34, 32}, 8); }, Hex(0xFFF3F7));
    // The same box as the page, cut off below y = 50, so the coloured header shares its rounded
    // upper corners. The page starts at y = 36, which makes the header 14 pixels high.
    p.Paint([](Vec q) { return std::max(P::Box(q, {64, 68}, {34, 32}, 8), q.Y - 50); }, Hex(0xFF5A8C));
    for (float x : {48.0f, 80.0f})
        p.Paint([x](Vec q) { return P::Segment(q, {x, 28}, {x, 44}, 7); }, Hex(0x6E143C));
    // The two strokes of the tick share the point (59, 85), where their round ends form a smooth
    // corner.
    p.Paint(
        [](Vec q) {
            return std::min(P::Segment(q, {48, 74}, {59, 85}, 7), P::Segment(q, {59, 85}, {81, 62}, 7));
        },
        Hex(0x2FB57A));
}

void Shard(P& p) {
    Badge(p, 0xFFB3E6, 0xA040D0, 0x5A1C78);
    std::vector<Vec> gem = {{64, 18}, {92, 56}, {64, 110}, {36, 56}};
    p.Paint([gem](Vec q) { return P::Polygon(q, gem); }, Hex(0xFDE8FF));
    // Both facets reuse corners of the gem and meet at (64, 62), so they line up with its outline.
    // Moving a gem corner means moving it here too.
    std::vector<Vec> facet = {{64, 18}, {92, 56}, {64, 62}};
    p.Paint([facet](Vec q) { return P::Polygon(q, facet); }, Hex(0xE7A6FF));
    std::vector<Vec> low = {{36, 56}, {64, 62}, {64, 110}};
    p.Paint([low](Vec q) { return P::Polygon(q, low); }, Hex(0xC57BEB));
}

void Rain(P& p) {
    Badge(p, 0x9ED1E8, 0x3B6F8F, 0x1E3D52);
    // The box ends at y = 74, just below both circles (73 and 69), which gives the cloud a flat
    // base. Its corner radius equals its half height, so its ends are semicircles.
    auto cloud = [](Vec q) {
        return std::min(
            {P::Circle(q, {50, 56}, 17), P::Circle(q, {72, 48}, 21), P::Box(q, {62, 64}, {30, 10}, 10)});
    };
    p.Paint(cloud, Hex(0xF4FBFF));
    for (float x : {46.0f, 64.0f, 82.0f}) {
        p.Paint([x](Vec q) { return P::Segment(q, {x, 84}, {x - 6, 102}, 6); }, Hex(0xB6FF5A));
    }
}

void Single(P& p) {
    Badge(p, 0x8FA8FF, 0x2B3FA8, 0x161F5E);
    // The bar goes first so that the discs cover its ends.
    p.Paint([](Vec q) { return P::Segment(q, {38, 82}, {90, 46}, 7); }, Hex(0xFFFFFF));
    p.Paint(
        [](Vec q) {
            return std::min(P::Circle(q, {36, 84}, 14), P::Circle(q, {92, 44}, 14));
        },
        Hex(0xFFE27A));
}

void Burst(P& p) {
    Badge(p, 0xFF7A7A, 0xB3202E, 0x5E0E16);
    // The turn of 0.2 radians tilts the star by about 11 degrees.
    auto star = Star(Mid, 42, 17, 8, 0.2f);
    p.Paint([star](Vec q) { return P::Polygon(q, star); }, Hex(0xFFE0A8));
    p.Paint([](Vec q) { return P::Circle(q, Mid, 12); }, Hex(0xFFFFFF));
}

void Shell(P& p) {
    Badge(p, 0xD9C28A, 0x7A5A2A, 0x3E2C12);
    // Ring from radius 21 to 39. The disc of radius 14 below leaves a 7-pixel gap in which the
    // badge shows.
    p.Paint([](Vec q) { return std::fabs(P::Circle(q, Mid, 30)) - 9; }, Hex(0xFFF1C8));
    p.Paint([](Vec q) { return P::Circle(q, Mid, 14); }, Hex(0x9BE37B));
}

void Fog(P& p) {
    Badge(p, 0xB8C2D6, 0x4F5B73, 0x262D3B);
    const Vec centres[3] = {{58, 44}, {68, 64}, {60, 84}};
    const float halves[3] = {30, 38, 26};
    // The bars are 12 pixels high at centres 20 apart, so they never overlap and their 0.9 alpha
    // does not build up. The radius of 6 equals the half height and rounds the ends fully.
    for (int i = 0; i < 3; ++i) {
        Vec c = centres[i];
        float h = halves[i];
        p.Paint([c, h](Vec q) { return P::Box(q, c, {h, 6}, 6); }, Hex(0xF2F5FA, 0.9f));
    }
}

void Gift(P& p) {
    Badge(p, 0xFF9A6B, 0xD1304A, 0x6E1020);
    p.Paint([](Vec q) { return P::Box(q, {64, 80}, {32, 26}, 5); }, Hex(0xFFF1E0));
    p.Paint([](Vec q) { return P::Box(q, {64, 50}, {37, 9}, 4); }, Hex(0xFFE0C2));
    p.Paint([](Vec q) { return P::Box(q, {64, 78}, {7, 32}, 1); }, Hex(0xFFC93D));
    // The sign mirrors the loop about x = 64. Both loops start at (64, 40), where the knot painted
    // last hides the join.
    for (float side : {-1.0f, 1.0f}) {
        std::vector<Vec> loop = {{64, 40}, {64 + side * 26, 22}, {64 + side * 30, 38}};
        p.Paint([loop](Vec q) { return P::Polygon(q, loop) - 2; }, Hex(0xFFC93D));
    }
    p.Paint([](Vec q) { return P::Circle(q, {64, 40}, 7); }, Hex(0xFFE27A));
}

// A big star with a spark beside it: the reward of the first top-up.
void Sparkle(P& p) {
    Badge(p, 0xFFB0D8, 0xC2407A, 0x681436);
    // The star's centre and outer radius set the gradient below: it runs from y = 30 to y = 106,
    // which is 68 plus or minus 38.
    auto star = Star({60, 68}, 38, 16, 5);
    p.Paint(
        [star](Vec q) { return P::Polygon(q, star); },
        [](Vec q) { return P::Mix(Hex(0xFFF6C8), Hex(0xFFC93D), std::clamp((q.Y - 30) / 76, 0.0f, 1.0f)); });
    auto spark = Star({94, 34}, 13, 3.5f, 4);
    p.Paint([spark](Vec q) { return P::Polygon(q, spark); }, Hex(0xFFFFFF));
}

void MoonCard(P& p) {
    Badge(p, 0x7FA2FF, 0x3A2FA8, 0x1C1460);
    p.Paint([](Vec q) { return P::Box(q, Mid, {38, 27}, 7); }, Hex(0xF2F0FF));
    p.Paint([](Vec q) { return P::Box(q, {64, 45}, {38, 8}, 0); }, Hex(0x5A4FD8, 0.35f));
    p.Paint(
        [](Vec q) {
            // Negating the second circle cuts it out of the first and leaves a crescent. The
            // centre (56, 68) is 14 inside the first but about 3.4 inside the second, so it counts
            // as outside.
            return std::max(P::Circle(q, {56, 68}, 14), -P::Circle(q, {63, 63}, 12));
        },
        Hex(0xFFC93D));
    p.Paint([](Vec q) { return P::Box(q, {86, 74}, {10, 3}, 1.5f); }, Hex(0x8C86C8));
    p.Paint([](Vec q) { return P::Box(q, {82, 84}, {14, 3}, 1.5f); }, Hex(0x8C86C8));
}

// An ad's screen with its play mark, struck through.
void NoAds(P& p) {
    Badge(p, 0x8FE39B, 0x1E8A52, 0x0E4A2A);
    p.Paint([](Vec q) { return P::Box(q, {64, 62}, {36, 26}, 7); }, Hex(0xF2FFF6));
    p.Paint([](Vec q) { return P::Box(q, {64, 96}, {16, 4}, 2); }, Hex(0xF2FFF6));
    std::vector<Vec> play = {{56, 48}, {78, 62}, {56, 76}};
    p.Paint([play](Vec q) { return P::Polygon(q, play); }, Hex(0x2FB57A));
    // The dark stroke is 13 wide and the red one over it 7, which leaves a dark edge of 3 pixels
    // on either side.
    p.Paint([](Vec q) { return P::Segment(q, {32, 98}, {96, 28}, 13); }, Hex(0x0E4A2A));
    p.Paint([](Vec q) { return P::Segment(q, {34, 96}, {94, 30}, 7); }, Hex(0xFF5A6E));
}

}  // namespace

const std::vector<IconDef>& GameIcons() {
    // Built on the first call and shared by later ones, so the reference stays valid between
    // calls. The names also serve as file names when icons are written or checked, so renaming an
    // entry renames its PNG. Bounty takes colours besides the canvas, so lambdas bind them to fit
    // the common signature.
    static const std::vector<IconDef> icons = {
        {"金币", Coin},
        {"培养液", Flask},
        {"增殖培养基", Plus},
        {"冰封抑菌", Snowflake},
        {"疾速鞭毛", Bolt},
        {"荧光显影", Eye},
        {"壁膜加固", Shield},
        {"最后火种", Flame},
        {"赏金令·铜", [](P& p) { Bounty(p, 0xF0B07A, 0x9A5524, 0x4E2810); }},
        {"赏金令·银", [](P& p) { Bounty(p, 0xF2F5F8, 0x8D99A8, 0x48505C); }},
        {"赏金令", [](P& p) { Bounty(p, 0xFFE27A, 0xD98A10, 0x6E4204); }},
        {"每日挑战", Calendar},
        {"专属碎片", Shard},
        {"礼包", Gift},
        {"星星", Sparkle},
        {"月卡", MoonCard},
        {"去广告", NoAds},
        {"rain", Rain},
        {"single", Single},
        {"burst", Burst},
        {"shell", Shell},
        {"fog", Fog},
    };
    return icons;
}
