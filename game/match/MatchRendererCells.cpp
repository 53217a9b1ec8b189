#include <algorithm>
#include <cmath>
#include <string_view>

#include "core/Fac.h"
#include "game/draw/CellAtlas.h"
#include "game/match/GameView.h"
#include "game/match/MatchRenderer.h"
#include "game/match/MatchRendererMath.h"
#include "game/draw/Theme.h"

namespace Ovalisk::Game {

using Core::Fac;
using Core::TState;
using namespace MatchDraw;

namespace {

constexpr uint32_t ShieldColor = Hex(0xBE8CFFFF);
constexpr uint32_t InvulnColor = Hex(0xFFAA3CFF);
constexpr uint32_t IceColor = Hex(0x8CE1FFFF);

bool Pumping(const Core::Tentacle& t) {
    return t.State == TState::Attached || t.State == TState::Clash;
}

// How full a cell's liquid is drawn: against its own capacity, else its tier's.
float FillCap(const Core::Cell& c) {
    static constexpr float TierCap[3] = {50, 100, 150};
    return c.Capped() ? c.Cap : TierCap[std::clamp(c.Tier(), 0, 2)];
}

}  // namespace

// The strongest hostile tentacle pumping into each cell decides whose attack it shows.
void MatchRenderer::UpdateAttackers() {
    for (size_t i = 0; i < _cfx.size(); ++i) {
        const Core::Cell& c = _world->Cells[i];
        float best = 0;
        int attacker = 0;
        for (const Core::Tentacle* t : _world->Tentacles) {
            if (t->Dst != &c || t->Faction == c.Faction || !Pumping(*t)) continue;
            if (t->FlowNow > best) {
                best = t->FlowNow;
                attacker = t->Faction;
            }
        }
        _cfx[i].Attacker = attacker;
    }
}

void MatchRenderer::DrawCell(VectorMesh& m, Core::Cell& c, CellFx& fx, float dt) {
    const uint32_t col = Color(c.Faction);
    const float dim = _view.Spotlight && !_view.Spotlight->contains(c.Id) ? _view.SpotDim : 1.0f;
    const bool neutral = c.Faction == Fac::Neutral;
    if (!neutral) fx.Mini = 0;

    // A short dent when hit, springing back with an overshoot.
    fx.HitT += dt;
    float squash = 1;
    if (fx.HitT < 0.08f)
        squash = 1 - 0.08f * (fx.HitT / 0.08f);
    else if (fx.HitT < 0.38f)
        squash = 0.92f + 0.08f * OutBack((fx.HitT - 0.08f) / 0.3f);

    float side = 0;
    for (const Core::Tentacle* t : _world->Tentacles) {
        if (t->Dst != &c || t->Faction == c.Faction || !Pumping(*t) || t->Src == nullptr) continue;
        side = c.X >= t->Src->X ? 1.0f : -1.0f;
        break;
    }
    if (fx.Attacker != 0 && static_cast<int>(c.Energy) < static_cast<int>(fx.LastEnergy)) {
        fx.HitT = 0;
        fx.Tide.Kick(0.55f, side);
    }
    fx.LastEnergy = c.Energy;

    // A drained neutral cell fills with its attacker's liquid.
    if (neutral && fx.Attacker != 0) fx.TideAttacker = fx.Attacker;
    fx.NeutralRef = std::max(fx.NeutralRef, 1.0f);
    const float drain = neutral ? Clamp01(1 - c.Energy / fx.NeutralRef) : 0.0f;
    const bool filling = neutral && fx.TideAttacker != 0 && drain > 0.002f;
    if (neutral) {
        if (fx.Tide.Level < 0) fx.Tide.Level = 0;
        fx.Tide.Step(dt, filling ? drain : 0.0f, 0);
    } else {
        const bool still = fx.Attacker != 0 || c.Energy >= c.Max() - 0.5f;
        fx.Tide.Step(dt, Clamp01(c.Energy / FillCap(c)), still ? 0.0f : Core::World::GrowthNow(c));
    }
    const uint32_t tideCol = filling ? Color(fx.TideAttacker) : col;
    const int tier = c.Capped() ? 0 : c.Tier();

    const float orb = CellArt::Orb(m, c.X, c.Y, c.Radius() * OrbScale, tier, CellAtlas::Key(c.Faction), col,
                                   &fx.Tide, tideCol, neutral, fx.Mini, _view._t, fx.Phase, squash, K, dim);
    if (c.Capped()) CellArt::Shell(m, c.X, c.Y, orb, Theme::Mul(col, dim, 1), _view._t, fx.Phase, K, 1);
    DrawStatus(m, c, orb);
    UpdateLabel(c, fx, tier, orb, dim, dt);

    const float size = fx.Mini != 0 ? MiniTroopSize : TroopSize[tier];
    const float ratio = orb / (c.Radius() * OrbScale * (fx.Mini != 0 ? CellArt::MiniK : 1.0f));
    if (!neutral) {
        CellArt::Pips(m, c.X, c.Y - ratio * (0.86f * size + 3) * 0.5f * 0.64f, tier, c.Energy, 0.64f * ratio,
                      dim, c.Capped() ? c.Cap : 0);
    }
    for (const auto& [id, st] : _view._touches) {
        if (st.Link && st.Src == &c)
            m.SoftRing(c.X, c.Y, orb + 6, 10, Theme::A(Theme::White, 0.45f + 0.2f * std::sin(9 * _view._t)),
                       1);
    }
}

void MatchRenderer::UpdateLabel(const Core::Cell& c, CellFx& fx, int tier, float orb, float dim, float dt) {
    MatchLabels::Label& label = *fx.Label;
    const bool neutral = c.Faction == Fac::Neutral;
    const float size = fx.Mini != 0 ? MiniTroopSize : TroopSize[tier];
    int value = static_cast<int>(c.Energy);
    // Under fog an enemy's strength is only known where the player could reach it.
    if (_world->Mods.Fog && c.Faction != Fac::Player && !_view.InReach(c)) value = -2;
    if (fx.Shown >= 0 && value > fx.Shown) fx.Pop = 0.12f;
    if (value != fx.Shown) {
        fx.Shown = value;
        const NumberText number('\0', value);
        label.Text.SetText(value == -2 ? std::string_view("?") : number.View());
    }
    float pulse = 1;
    if (fx.Pop > 0) {
        fx.Pop -= dt;
        const float p = Clamp01(1 - fx.Pop / 0.12f);
        pulse = 1 + 0.12f * std::sin(Pi * p);
    }
    const float ratio = orb / (c.Radius() * OrbScale * (fx.Mini != 0 ? CellArt::MiniK : 1.0f));
    const float lift = neutral ? 0.0f : (static_cast<float>(tier) + 8) * 0.5f * 0.64f * ratio;
    label.Pos = {c.X, c.Y + lift};
    label.Scale = (neutral ? 0.9f : 1.0f) * ratio * size * 0.64f / 60 * pulse;
    label.SetColor(neutral ? Platform::Vec4{0.86f, 0.9f, 0.95f, 0.82f * dim} : Platform::Vec4{1, 1, 1, dim});
}

void MatchRenderer::DrawStatus(VectorMesh& m, const Core::Cell& c, float r) {
    const float t = _view._t;
    if (c.Shield > 0) {
        // The shield blinks through its last two seconds.
        float a = 1;
        if (c.Shield < 2 && std::fmod(c.Shield, 0.3f) < 0.15f) a = 0.35f;
        for (int i = 0; i < 6; ++i) {
            const float a0 = 0.6f * t + static_cast<float>(i) * Pi / 3 + 0.12f;
            const float a1 = 0.6f * t + static_cast<float>(i + 1) * Pi / 3 - 0.12f;
            m.Arc(c.X, c.Y, r + 7, 3.2f, a0, a1, Theme::A(ShieldColor, 0.5f * a), 0, 3.5f);
            m.Arc(c.X, c.Y, r + 7, 2.2f, a0, a1, Theme::A(ShieldColor, 0.95f * a), 0.6f, 0);
        }
        m.SoftRing(c.X, c.Y, r + 4, 12, Theme::A(ShieldColor, 0.25f * a), 0.5f);
    }
    if (c.Invuln > 0) {
        const uint32_t col = Theme::A(InvulnColor, 0.8f * Clamp01(c.Invuln / 0.6f));
        m.GlowRing(c.X, c.Y, r + 6, 2.5f, 6, col, 1.4f);
        for (int i = 0; i < 10; ++i) {
            const float fi = static_cast<float>(i);
            const float ang = 0.2f * Pi * fi + 1.8f * t;
            const float len = 6 + 5 * std::sin(1.7f * fi + 9 * t);
            const float ux = std::cos(ang);
            const float uy = std::sin(ang);
            m.Line(c.X + ux * (r + 4), c.Y + uy * (r + 4), c.X + ux * (r + 4 + len), c.Y + uy * (r + 4 + len),
                   2.4f, col, 1.6f);
        }
    }
    if (c.Faction != Fac::Red && c.Faction != Fac::Orange) return;
    float frozen = 0;
    for (const auto& ai : _view._ais) {
        if (ai->Faction == c.Faction) frozen = std::max(frozen, ai->FrozenFor);
    }
    if (frozen <= 0) return;
    const float a = Clamp01(2 * frozen);
    m.Disc(c.X, c.Y, 0.98f * r, Theme::A(IceColor, 0.05f * a), Theme::A(IceColor, 0.1f * a), 0.6f,
           Theme::A(IceColor, 0.32f * a), 0);
    m.Ring(c.X, c.Y, r + 2, 2, Theme::A(IceColor, 0.85f * a), 0.8f);
    for (int i = 0; i < 6; ++i) {
        const float ang = static_cast<float>(i) * Pi / 3 + 0.3f;
        const float ux = std::cos(ang);
        const float uy = std::sin(ang);
        const float ex = c.X + ux * (r + 9);
        const float ey = c.Y + uy * (r + 9);
        m.Line(c.X + ux * (r - 2), c.Y + uy * (r - 2), ex, ey, 2.2f, Theme::A(IceColor, 0.9f * a), 0.8f);
        m.Circle(ex, ey, 2.4f, Theme::A(Theme::White, 0.9f * a), 1);
    }
}

}  // namespace Ovalisk::Game
