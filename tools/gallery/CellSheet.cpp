#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "Gallery.h"
#include "core/Cfg.h"
#include "game/draw/CellArt.h"
#include "game/draw/CellAtlas.h"
#include "game/draw/Theme.h"

namespace Ovalisk::Gallery {

namespace {

using Game::CellArt;
using Game::CellAtlas;
using Game::Theme;
using Game::VectorMesh;
using Vec2 = Platform::Vec2;

constexpr float Pi = std::numbers::pi_v<float>;
// The match view's drawing unit and cell scale.
constexpr float K = 0.53333336f;
constexpr float OrbScale = 1.2f;
constexpr float Time = 0.7f;
constexpr std::array<float, 3> TroopSize{34, 40, 48};

// A cell as the match view draws it, with a liquid simulated for `settle` seconds first.
struct CellLook {
    int Faction = 1;
    const Theme::Skin* Skin = &Theme::Skins[0];
    int Tier = 0;
    float Level = 0.5f;
    float Energy = 30;
    float Cap = 0;  // > 0: a capped cell with armour plates
    int Mini = 0;
    float Phase = 0.3f;
    float Growth = 3;
    float Settle = 1.4f;
    float Kick = 0;  // stirred this long before the picture
    float KickAgo = 0;
    int Attacker = 0;  // a neutral cell drained by this faction
    float Dim = 1;
    float Squash = 1;
    float Zoom = 1;  // close-ups draw everything this much larger
};

uint32_t ColorOf(int faction, const Theme::Skin* skin, float t) {
    if (faction == 1) return Theme::SkinColor(*skin, t);
    return Theme::FactionColor(faction, t);
}

void Settle(CellArt::Tide& tide, const CellLook& c) {
    const float dt = 1.0f / 60;
    int frames = static_cast<int>(c.Settle / dt);
    int kickFrame = c.Kick > 0 ? frames - static_cast<int>(c.KickAgo / dt) : -1;
    for (int i = 0; i < frames; ++i) {
        if (i == kickFrame) tide.Kick(c.Kick, 1);
        tide.Step(dt, c.Level, c.Growth);
    }
}

void DrawCell(VectorMesh& m, float x, float y, const CellLook& c) {
    bool neutral = c.Faction == 0;
    uint32_t col = ColorOf(c.Faction, c.Skin, Time);
    CellArt::Tide tide(c.Phase);
    Settle(tide, c);
    uint32_t tideCol = neutral && c.Attacker != 0 ? ColorOf(c.Attacker, c.Skin, Time) : col;
    int tier = c.Cap > 0 ? 0 : c.Tier;
    float radius = Core::Cfg::Tiers[static_cast<size_t>(c.Tier)].Radius * OrbScale * c.Zoom;
    float u = K * c.Zoom;
    float orb = CellArt::Orb(m, x, y, radius, tier, CellAtlas::Key(c.Faction, c.Skin), col, &tide, tideCol,
                             neutral, c.Mini, Time, c.Phase, c.Squash, u, c.Dim);
    if (c.Cap > 0) CellArt::Shell(m, x, y, orb, Theme::Mul(col, c.Dim, 1), Time, c.Phase, u, 1);
    if (neutral) return;
    float size = c.Mini != 0 ? 28 : TroopSize[static_cast<size_t>(tier)];
    float ratio = orb / (radius * (c.Mini != 0 ? CellArt::MiniK : 1)) * c.Zoom;
    CellArt::Pips(m, x, y - ratio * (0.86f * size + 3) * 0.5f * 0.64f, tier, c.Energy, 0.64f * ratio, c.Dim,
                  c.Cap);
}

struct FactionLook {
    int Faction;
    const Theme::Skin* Skin;
};

const FactionLook Looks[] = {{1, &Theme::Skins[0]}, {1, &Theme::Skins[1]}, {1, &Theme::Skins[2]},
                             {1, &Theme::Skins[3]}, {2, &Theme::Skins[0]}, {3, &Theme::Skins[0]},
                             {0, &Theme::Skins[0]}};

// A wiggling tentacle path from a to b as the match view samples it (every 6 units).
void TentaclePath(Vec2 a, Vec2 b, float len, int id, std::vector<Vec2>& path, std::vector<float>& pathS) {
    path.clear();
    pathS.clear();
    Vec2 d = b - a;
    float total = std::max(d.Length(), 1.0f);
    Vec2 dir = d * (1 / total);
    Vec2 n{-dir.Y, dir.X};
    for (float s = 0;; s += 6) {
        float mm = std::min(s, len);
        float w = 6.4f * std::sin(0.045f * mm - 3.4f * Time + static_cast<float>(id)) *
                  std::sin(Pi * std::clamp(mm / total, 0.0f, 1.0f));
        path.push_back(a + dir * mm + n * w);
        pathS.push_back(mm);
        if (mm >= len) break;
    }
}

}  // namespace

// Every faction look (columns: green, cyan, purple, galaxy, red, orange, neutral) at every tier
// (rows), the liquid fuller with each tier; pips lit one, two and none.
void DrawCells(VectorMesh& m) {
    const float levels[3] = {0.3f, 0.65f, 0.95f};
    const float energies[3] = {30, 99.6f, 110};
    for (int col = 0; col < 7; ++col) {
        for (int tier = 0; tier < 3; ++tier) {
            CellLook c;
            c.Faction = Looks[col].Faction;
            c.Skin = Looks[col].Skin;
            c.Tier = tier;
            c.Level = c.Faction == 0 ? 0 : levels[tier];
            c.Energy = energies[tier];
            c.Phase = 0.37f * static_cast<float>(col * 3 + tier);
            DrawCell(m, -548 + 182.6f * static_cast<float>(col), 230 - 230 * static_cast<float>(tier), c);
        }
    }
}

// Top row: one cell filled 0, 25, 50, 75 and 100 %, then a cell just stirred. Middle row: the same
// red cell 0.1, 0.4 and 1.2 s after a blow; capped cells with armour plates. Bottom row: the two
// small neutral looks, a neutral cell drained by the player and by red, a dimmed and a squashed cell.
void DrawCellDetails(VectorMesh& m) {
    const float top = 240, mid = 0, bottom = -240;
    for (int i = 0; i < 5; ++i) {
        CellLook c;
        c.Tier = 1;
        c.Level = 0.25f * static_cast<float>(i);
        c.Energy = 50 + 50 * c.Level;
        c.Phase = 0.9f * static_cast<float>(i);
        DrawCell(m, -520 + 180 * static_cast<float>(i), top, c);
    }
    const float ago[3] = {0.1f, 0.4f, 1.2f};
    for (int i = 0; i < 3; ++i) {
        CellLook c;
        c.Faction = 2;
        c.Tier = 1;
        c.Level = 0.55f;
        c.Energy = 70;
        c.Kick = 1.2f;
        c.KickAgo = ago[i];
        c.Phase = 1.1f;
        DrawCell(m, -520 + 180 * static_cast<float>(i), mid, c);
    }
    CellLook stirred;
    stirred.Skin = &Theme::Skins[1];
    stirred.Tier = 2;
    stirred.Level = 0.7f;
    stirred.Energy = 150;
    stirred.Kick = 0.55f;
    stirred.KickAgo = 0.25f;
    DrawCell(m, 380, top, stirred);
    CellLook cappedOrange;
    cappedOrange.Faction = 3;
    cappedOrange.Cap = 80;
    cappedOrange.Energy = 80;
    cappedOrange.Level = 1;
    DrawCell(m, 40, mid, cappedOrange);
    CellLook cappedPlayer;
    cappedPlayer.Skin = &Theme::Skins[2];
    cappedPlayer.Cap = 60;
    cappedPlayer.Energy = 35;
    cappedPlayer.Level = 35.0f / 60;
    cappedPlayer.Phase = 2.2f;
    DrawCell(m, 220, mid, cappedPlayer);
    CellLook galaxy;
    galaxy.Skin = &Theme::Skins[3];
    galaxy.Tier = 2;
    galaxy.Level = 0.8f;
    galaxy.Energy = 140;
    DrawCell(m, 400, mid, galaxy);

    for (int i = 0; i < 2; ++i) {
        CellLook mini;
        mini.Faction = 0;
        mini.Mini = i + 1;
        mini.Level = 0;
        mini.Growth = 0;
        DrawCell(m, -540 + 130 * static_cast<float>(i), bottom, mini);
    }
    for (int i = 0; i < 2; ++i) {
        CellLook drained;
        drained.Faction = 0;
        drained.Tier = 1;
        drained.Attacker = i == 0 ? 1 : 2;
        drained.Level = i == 0 ? 0.35f : 0.7f;
        drained.Growth = 0;
        DrawCell(m, -250 + 180 * static_cast<float>(i), bottom, drained);
    }
    CellLook dim;
    dim.Tier = 1;
    dim.Level = 0.6f;
    dim.Dim = 0.35f;
    DrawCell(m, 150, bottom, dim);
    CellLook squashed;
    squashed.Faction = 3;
    squashed.Tier = 2;
    squashed.Level = 0.5f;
    squashed.Squash = 0.85f;
    squashed.Energy = 120;
    DrawCell(m, 350, bottom, squashed);
}

// Tentacles between pairs of cells, one row per scale look (green, cyan, purple, galaxy with its
// rainbow tint, red, orange), shimmers running along the first three. On the right: a chain along
// a curve (FlowPath, top), a retracting red chain and a burst-like white chain with a strong pulse.
void DrawTentacles(VectorMesh& m) {
    std::vector<Vec2> path;
    std::vector<float> pathS;
    const Theme::Skin& galaxy = Theme::Skins[3];
    CellArt::TintAt rainbow = [&](float s) { return Theme::SkinColor(galaxy, Time + s * 0.04f); };
    for (int row = 0; row < 6; ++row) {
        const FactionLook& look = Looks[row];
        float y = 300 - 120 * static_cast<float>(row);
        Vec2 a{-540, y}, b{row < 4 ? 380.0f : 40.0f, y + (row % 2 == 0 ? 20.0f : -20.0f)};
        CellLook src;
        src.Faction = look.Faction;
        src.Skin = look.Skin;
        src.Tier = 1;
        src.Level = 0.6f;
        src.Energy = 70;
        src.Phase = 0.5f * static_cast<float>(row);
        CellLook dst = src;
        dst.Tier = 0;
        dst.Level = 0.4f;
        dst.Phase += 0.3f;
        float ra = Core::Cfg::Tiers[1].Radius * OrbScale, rb = Core::Cfg::Tiers[0].Radius * OrbScale;
        Vec2 d = b - a;
        float dist = d.Length();
        Vec2 dir = d * (1 / dist);
        Vec2 start = a + dir * (0.96f * ra);
        float len = dist - 0.96f * ra - rb * 0.9f;
        TentaclePath(start, b, len, row, path, pathS);
        CellArt::ScaleChain(m, path, pathS, len, 30 + 11.0f * static_cast<float>(row),
                            CellAtlas::Key(look.Faction, look.Skin), Theme::White, Time, K, false, len,
                            look.Skin->Rainbow && look.Faction == 1 ? rainbow : CellArt::TintAt(), 1);
        if (row < 3) {
            CellArt::Shimmer(m, path, pathS, len * (0.3f + 0.2f * static_cast<float>(row)),
                             ColorOf(look.Faction, look.Skin, Time), 1, K);
        }
        DrawCell(m, a.X, a.Y, src);
        DrawCell(m, b.X, b.Y, dst);
    }
    // Retracting: the scales point back to the source.
    Vec2 ra{180, -180}, rb{560, -160};
    TentaclePath(ra, rb, 260, 7, path, pathS);
    CellArt::ScaleChain(m, path, pathS, 260, 17, "R", Theme::White, Time, K, true, -1, CellArt::TintAt(),
                        0.45f);
    // A burst-like chain with the strong pulse, tinted white scales.
    Vec2 ba{180, -300}, bb{560, -300};
    TentaclePath(ba, bb, 380, 8, path, pathS);
    CellArt::ScaleChain(m, path, pathS, 380, 5, "N", Theme::FactionColors[0], Time, K, false, -1,
                        CellArt::TintAt(), 2.2f);
    // FlowPath along a curve (screens use it for decorative tentacles).
    std::vector<Vec2> curve;
    for (int i = 0; i <= 24; ++i) {
        float f = static_cast<float>(i) / 24;
        curve.push_back({530 - 40 * std::cos(Pi * f), 250 - 210 * f});
    }
    CellArt::FlowPath(m, curve, "O", Theme::White, 8, Time, K, false);
}

}  // namespace Ovalisk::Gallery

namespace Ovalisk::Gallery {

// Close-ups at three times the match size: a green, a galaxy, a red and a neutral cell of the top
// tier, a capped orange cell, a small neutral cell, and a green tentacle between two cells.
void DrawCloseUp(VectorMesh& m) {
    struct Spot {
        float X, Y;
        int Faction;
        int Skin;
        int Tier;
        float Level;
        float Cap;
        int Mini;
    };
    const Spot spots[] = {{-470, 190, 1, 0, 2, 0.6f, 0, 0},   {-170, 190, 1, 3, 2, 0.8f, 0, 0},
                          {130, 190, 2, 0, 2, 0.45f, 0, 0},   {430, 190, 0, 0, 2, 0, 0, 0},
                          {-470, -190, 3, 0, 0, 0.9f, 70, 0}, {-250, -190, 0, 0, 0, 0, 0, 2}};
    for (const Spot& s : spots) {
        CellLook c;
        c.Faction = s.Faction;
        c.Skin = &Theme::Skins[static_cast<size_t>(s.Skin)];
        c.Tier = s.Tier;
        c.Level = s.Level;
        c.Cap = s.Cap;
        c.Energy = s.Cap > 0 ? s.Cap : 140;
        c.Mini = s.Mini;
        c.Growth = s.Faction == 0 ? 0 : 3;
        c.Zoom = 3;
        DrawCell(m, s.X, s.Y, c);
    }
    std::vector<Vec2> path;
    std::vector<float> pathS;
    Vec2 a{-60, -190}, b{560, -190};
    TentaclePath(a, b, 620, 3, path, pathS);
    CellArt::ScaleChain(m, path, pathS, 620, 12, "P", Theme::White, Time, 3 * K, false, 620,
                        CellArt::TintAt(), 1);
    CellArt::Shimmer(m, path, pathS, 250, Theme::Skins[0].Color, 1, 3 * K);
}

}  // namespace Ovalisk::Gallery
