/*
 * Draws a contact sheet of VectorMesh's drawing calls. Panels returns a list of closures, each
 * drawing one sample around a centre it is handed, and DrawPrimitives turns each list index into a
 * grid cell, lays a faint backing there and calls the closure. A sample's place in the list is
 * therefore its place in the picture. Blob and Zigzag supply the outlines and paths that several
 * samples share.
 */
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "Gallery.h"
#include "game/draw/CellAtlas.h"
#include "game/draw/Theme.h"

namespace Ovalisk::Gallery {

namespace {

using Game::PackRgba;
using Game::Theme;
using Game::VectorMesh;
using Vec2 = Platform::Vec2;

constexpr float Pi = std::numbers::pi_v<float>;
constexpr int Columns = 6;
// Five rows of six hold exactly the 30 panels. A 31st would land in row 5, centred at y = 360 -
// 144 * 5.5 = -432, below the field's edge at -360, so raise this when adding panels.
constexpr int Rows = 5;
constexpr float CellW = 1280.0f / Columns;
constexpr float CellH = 720.0f / Rows;

const uint32_t Cyan = PackRgba(0x46, 0xD2, 0xFF);
const uint32_t Green = PackRgba(0x5A, 0xFF, 0x82);
const uint32_t Red = PackRgba(0xFF, 0x40, 0x58);
const uint32_t Orange = PackRgba(0xFF, 0xAA, 0x28);
const uint32_t Purple = PackRgba(0xBE, 0x6E, 0xFF);

// Points of a wobbly closed outline around (x, y).
std::vector<Vec2> Blob(float x, float y, float r, int n) {
    std::vector<Vec2> pts;
    for (int i = 0; i < n; ++i) {
        // Dividing by n rather than n - 1 keeps the last point short of the first, so the closed
        // outline has no duplicate point.
        float a = 2 * Pi * static_cast<float>(i) / static_cast<float>(n);
        // Three lobes, with the radius between 0.82 r and 1.18 r. For r = 45 and n = 24, point 2
        // sits at 30 degrees, where the sine is 1 and the radius 53.1.
        float k = r * (1 + 0.18f * std::sin(3 * a));
        pts.push_back({x + k * std::cos(a), y + k * std::sin(a)});
    }
    return pts;
}

// An open path 160 units wide, which leaves about 27 units free on either side of a 213-unit cell.
std::vector<Vec2> Zigzag(float x, float y) {
    return {{x - 80, y - 25}, {x - 40, y + 25}, {x, y - 25}, {x + 40, y + 25}, {x + 80, y - 25}};
}

using Panel = std::function<void(VectorMesh&, float, float)>;

// Inserting a closure shifts all later samples by one cell, so the groups of six below each fill
// one row.
std::vector<Panel> Panels() {
    return {
        // Discs.
        [](VectorMesh& m, float x, float y) { m.Circle(x, y, 45, Cyan); },
        [](VectorMesh& m, float x, float y) { m.GlowCircle(x, y, 30, 8, Green, 0.6f); },
        [](VectorMesh& m, float x, float y) { m.SoftCircle(x, y, 50, Theme::White, Theme::A(Purple, 0)); },
        [](VectorMesh& m, float x, float y) { m.Halo(x, y, 60, Theme::A(Orange, 0.8f), 0.42f); },
        [](VectorMesh& m, float x, float y) {
            m.Disc(x, y, 50, Theme::White, Red, 0.5f, Theme::Mul(Red, 0.3f, 1));
        },
        [](VectorMesh& m, float x, float y) { m.Circle(x, y, 30, Cyan, 1.5f); },
        // Rings and arcs.
        [](VectorMesh& m, float x, float y) { m.Ring(x, y, 42, 8, Green); },
        [](VectorMesh& m, float x, float y) { m.GlowRing(x, y, 40, 3, 6, Cyan, 0.8f); },
        [](VectorMesh& m, float x, float y) { m.SoftRing(x, y, 40, 16, Purple); },
        [](VectorMesh& m, float x, float y) { m.Arc(x, y, 42, 10, 0.2f, 2.6f, Orange); },
        [](VectorMesh& m, float x, float y) { m.Arc(x, y, 42, 6, -2.4f, 0.4f, Red, 0.5f, 5); },
        [](VectorMesh& m, float x, float y) { m.Arc(x, y, 42, 6, 0, 2 * Pi, Theme::White); },
        // Segments and boxes.
        [](VectorMesh& m, float x, float y) { m.Capsule(x - 70, y - 20, x + 70, y + 20, 12, 0, Cyan); },
        [](VectorMesh& m, float x, float y) { m.Capsule(x - 70, y, x + 70, y, 6, 6, Green, 0.8f); },
        [](VectorMesh& m, float x, float y) { m.Line(x - 70, y + 30, x + 70, y - 30, 4, Theme::White); },
        [](VectorMesh& m, float x, float y) { m.GlowLine(x - 70, y - 30, x + 70, y + 30, 10, Orange, 1); },
        [](VectorMesh& m, float x, float y) { m.RoundRect(x, y, 150, 80, 18, Purple); },
        [](VectorMesh& m, float x, float y) { m.RoundRect(x, y, 130, 60, 30, Red, 0.6f, 6); },
        // Liquid and sprites.
        [](VectorMesh& m, float x, float y) {
            // The dark disc goes in before the liquid so that it lies beneath it; both use radius
            // 50.
            m.Circle(x, y, 50, Theme::Mul(Cyan, 0.2f, 1));
            m.Tide(x, y, 50, 5, 6, 0.8f, 3.8f / 50, 0.1f, Cyan, Cyan, 0, true);
        },
        [](VectorMesh& m, float x, float y) {
            m.Circle(x, y, 50, Theme::Mul(Green, 0.2f, 1));
            m.Tide(x, y, 50, -10, 6, 2.1f, 3.8f / 50, -0.15f, Green, Theme::Mul(Green, 0.5f, 1), 6, false);
        },
        [](VectorMesh& m, float x, float y) {
            // Rotation is passed as a cosine and sine pair: 1, 0 leaves this sprite unturned,
            // while the next panel turns its own by 0.6 radians.
            m.Sprite(x, y, Game::CellAtlas::ShellHalf(45), 1, 0, Game::CellAtlas::Shell("P", 2), Theme::White,
                     0.1f);
        },
        [](VectorMesh& m, float x, float y) {
            float a = 0.6f;
            m.Sprite(x, y, 50, std::cos(a), std::sin(a), Game::CellAtlas::Scale("O"), Theme::White, 0.1f);
        },
        [](VectorMesh& m, float x, float y) { m.Outline(Blob(x, y, 45, 24), 4, Cyan); },
        [](VectorMesh& m, float x, float y) { m.GlowOutline(Blob(x, y, 45, 24), 2, 5, Purple, 0.8f); },
        // Paths and flat fills.
        [](VectorMesh& m, float x, float y) { m.Polyline(Zigzag(x, y), 4, 18, Cyan, Theme::A(Red, 0.6f)); },
        [](VectorMesh& m, float x, float y) { m.GlowPolyline(Zigzag(x, y), 3, 5, Green, 0.8f); },
        [](VectorMesh& m, float x, float y) {
            std::vector<Vec2> pts;
            std::vector<float> widths;
            std::vector<uint32_t> cols;
            // The three lists need one entry per point, so they grow together: 13 points for 12
            // segments.
            for (int i = 0; i <= 12; ++i) {
                float f = static_cast<float>(i) / 12;
                pts.push_back({x - 80 + 160 * f, y + 25 * std::sin(f * 2 * Pi)});
                // Tapers from 4 at both ends to 4 + 24 = 28 in the middle, where f is 0.5.
                widths.push_back(4 + 24 * std::sin(f * Pi));
                // SkinColor's second argument is a time, so the ribbon shows the skin's colour
                // change from 0 to 12.5 laid out along its length.
                cols.push_back(Theme::SkinColor(Theme::Skins[3], 12.5f * f));
            }
            m.Ribbon(pts, widths, cols, 2, 0.3f);
        },
        [](VectorMesh& m, float x, float y) {
            // Both calls take a corner and a size, unlike RoundRect, which takes a centre. They
            // span x - 85 to x - 15 and x + 10 to x + 85.
            m.Rect(x - 85, y - 50, 70, 100, Orange);
            m.RectGradient(x + 10, y - 50, 75, 100, Theme::Background, Cyan);
        },
        [](VectorMesh& m, float x, float y) {
            // Blob has one radius per angle, so a fan from its centre covers the outline without
            // folding over.
            m.FillFan(x, y, Blob(x, y, 50, 7), Theme::White, Theme::A(Green, 0.3f));
        },
        [](VectorMesh& m, float x, float y) {
            // The inner point is moved about 14 units up and left, still well inside the outline's
            // smallest radius of 41.
            m.BlobFill(Blob(x, y, 50, 32), x - 10, y + 10, Theme::White, Purple, 0.5f,
                       Theme::Mul(Purple, 0.3f, 1));
        },
    };
}

}  // namespace

// One panel per primitive (and a variant with glow or hdr), six to a row.
void DrawPrimitives(VectorMesh& m) {
    std::vector<Panel> panels = Panels();
    for (size_t i = 0; i < panels.size(); ++i) {
        int col = static_cast<int>(i) % Columns;
        int row = static_cast<int>(i) / Columns;
        // Centres of the cells, with row 0 at the top because y points up. Index 8 gives column 2,
        // row 1, so x = -640 + 213.33 * 2.5 = -106.7 and y = 360 - 144 * 1.5 = 144.
        float x = -640 + CellW * (static_cast<float>(col) + 0.5f);
        float y = 360 - CellH * (static_cast<float>(row) + 0.5f);
        // Drawn before the sample so that it stays behind it; the 10 units taken off leave a gap
        // between neighbours.
        m.RoundRect(x, y, CellW - 10, CellH - 10, 10, Theme::A(Theme::White, 0.04f));
        panels[i](m, x, y);
    }
}

}  // namespace Ovalisk::Gallery
