/*
 * Draws the moving lines of a match into vector meshes: tentacles, bursts, failed links, announced
 * attacks, the drag preview and the link bubble. A tentacle is drawn by bending its straight line
 * into a polyline held in _path and _pathS, which the scale chain, shimmers and tip then read, so
 * those steps must finish before the next tentacle's path is built. Animation state that must
 * outlast a frame sits in recycled records sorted by tentacle id; a record not met during a frame
 * is retired, so retiring belongs after the tentacles are drawn. Drawing also advances timers by
 * dt and drops expired entries, so a second draw in one frame would run the animations too fast.
 */
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "core/Fac.h"
#include "game/draw/CellAtlas.h"
#include "game/match/GameView.h"
#include "game/match/MatchRenderer.h"
#include "game/match/MatchRendererMath.h"
#include "game/draw/Theme.h"

namespace Ovalisk::Game {

using Core::CreateResult;
using Core::Fac;
using Core::TState;
using Platform::Vec2;
using namespace MatchDraw;

namespace {

// Hex takes red first and alpha last, so this is red 255, green 70, blue 90, fully opaque.
constexpr uint32_t IntentColor = Hex(0xFF465AFF);
// BuildPath spaces its points by this and PathAt divides by it to find a segment, so both must use
// the same value.
constexpr float PathStep = 6;
// Longer than the field's diagonal (1280 x 720) seen at any zoom the camera fit allows.
constexpr float MaxPreviewLength = 4000;

}  // namespace

// The tentacle wiggles sideways by up to 6.4 units, fading to nothing at its root and at `total`.
void MatchRenderer::BuildPath(const Core::Tentacle& t, float len, float total) {
    // Clearing keeps the vectors' capacity, so rebuilding the path for each tentacle soon stops
    // allocating.
    _path.clear();
    _pathS.clear();
    // Keeps the division by total below from dividing by zero.
    total = std::max(total, 1.0f);
    const float speed = t.FlowNow > 0 ? 3.4f : 1.8f;
    const Core::V2 start = t.StartPt();
    const Core::V2 dir = t.Dir();
    const float nx = -dir.Y;
    const float ny = dir.X;
    // Subtracting the id shifts each tentacle's wave, so neighbours do not sway in step.
    const float phase = speed * _view._t - static_cast<float>(t.Id);
    for (int i = 0;; ++i) {
        // The last point lands exactly on len, however short the final step: a len of 20 gives
        // distances 0, 6, 12, 18 and 20. Even a len of 0 yields one point, so the path is never
        // left empty.
        const float m = std::min(static_cast<float>(i) * PathStep, len);
        const float w = 6.4f * std::sin(0.045f * m - phase) * std::sin(Pi * Clamp01(m / total));
        _path.push_back({start.X + dir.X * m + nx * w, start.Y + dir.Y * m + ny * w});
        _pathS.push_back(m);
        if (m >= len) break;
    }
}

// Returns the point at distance s along the last built path and sets dir to the unit direction of
// its segment. Distances outside the path are clamped to its ends, and a path too short to have a
// segment reports the direction (1, 0).
Vec2 MatchRenderer::PathAt(float s, Vec2& dir) const {
    const size_t n = _path.size();
    if (n < 2) {
        dir = {1, 0};
        return n == 1 ? _path[0] : Vec2{};
    }
    // Even spacing gives the segment without a search. Stopping at n - 2 keeps i + 1 valid: with
    // distances 0, 6, 12, 18, 20 and s = 20 the guess is 3, the segment from 18 to 20, and f
    // becomes 1, the exact tip.
    size_t i = static_cast<size_t>(std::clamp(std::floor(s / PathStep), 0.0f, static_cast<float>(n - 2)));
    while (i < n - 2 && _pathS[i + 1] < s) ++i;
    const Vec2 d = _path[i + 1] - _path[i];
    const float l = d.Length();
    dir = l > 0 ? d * (1 / l) : Vec2{1, 0};
    const float f = Clamp01((s - _pathS[i]) / std::max(_pathS[i + 1] - _pathS[i], 0.0001f));
    return _path[i] + d * f;
}

// Tentacles come and go all match long under ever new ids; their records are recycled so that
// neither the table grows nor a new tentacle costs an allocation.
MatchRenderer::TentFx& MatchRenderer::TentFxOf(const Core::Tentacle& t) {
    // Only the first _tfxLive records are in use and sorted by id; those behind them are spares,
    // so the search must stop at this boundary.
    const auto live = _tfx.begin() + static_cast<std::ptrdiff_t>(_tfxLive);
    auto it = std::lower_bound(_tfx.begin(), live, t.Id, [](const TentFx& fx, int id) { return fx.Id < id; });
    if (it == live || it->Id != t.Id) {
        // The position is kept as an index because emplace_back may reallocate and invalidate both
        // iterators. For the same reason a reference returned earlier must not be used after
        // another call.
        const auto at = it - _tfx.begin();
        if (_tfxLive == _tfx.size()) _tfx.emplace_back();
        TentFx& fresh = _tfx[_tfxLive];
        // A spare still holds the state of the tentacle that last used it, so it is reset in full
        // before reuse.
        fresh = TentFx{};
        fresh.Id = t.Id;
        // Starting from the current state means a tentacle first met in a clash does not count as
        // having just entered it.
        fresh.Prev = t.State;
        fresh.SweepTimer = 0.15f;
        // Tentacles born in the same frame may come in any order; keep the ids rising.
        std::rotate(_tfx.begin() + at, _tfx.begin() + static_cast<std::ptrdiff_t>(_tfxLive),
                    _tfx.begin() + static_cast<std::ptrdiff_t>(_tfxLive) + 1);
        // The rotation has moved the record from the end of the live range to its sorted place:
        // ids 3, 7, 9 with a new 5 at index 1 become 3, 5, 7, 9.
        ++_tfxLive;
        it = _tfx.begin() + at;
    }
    // This stamp keeps the record alive through RetireTentFx for the current frame.
    it->Frame = _frame;
    return *it;
}

// Drops the records of tentacles this frame's drawing did not meet, keeping the rest in order.
void MatchRenderer::RetireTentFx() {
    size_t kept = 0;
    for (size_t i = 0; i < _tfxLive; ++i) {
        if (_tfx[i].Frame != _frame) continue;
        // Swapping instead of erasing moves retired records behind the live range, where TentFxOf
        // picks them up again as spares.
        if (kept != i) std::swap(_tfx[kept], _tfx[i]);
        ++kept;
    }
    _tfxLive = kept;
}

void MatchRenderer::DrawTentacle(VectorMesh& m, Core::Tentacle& t, float dt) {
    // Fetched before the early return for very short tentacles, so that even one too short to draw
    // keeps its record.
    TentFx& fx = TentFxOf(t);
    // Set only on the frame the state changes to a clash, so the flash plays once per clash and
    // not for as long as it lasts.
    if (t.State == TState::Clash && fx.Prev != TState::Clash) fx.MeetFlash = 0.12f;
    fx.Prev = t.State;
    if (t.Len < 1) return;

    const uint32_t col = Color(t.Faction);
    const bool pumping = t.State == TState::Attached || t.State == TState::Clash;
    const bool retracting = t.State == TState::Retract;
    // The sway fades out at this distance. A growing or retracting tentacle is still at its own
    // tip, while a pumping one is measured against the whole span between the cells, so a clash
    // tip halfway along gets the full sway.
    const float span = pumping ? t.Span() : t.Len;
    BuildPath(t, t.Len, span);

    // The scales follow the tip as it grows and march on faster the more energy flows.
    if (fx.PrevLen < 0) fx.PrevLen = t.Len;
    // A shrinking length makes this negative, so the scales run back with a retracting tip.
    fx.Flow += t.Len - fx.PrevLen;
    fx.PrevLen = t.Len;
    // The flow factor stops rising at FlowNow 9. A FlowNow of 3 gives 0.9 * 44.8, about 40 units
    // per second.
    if (t.FlowNow > 0 && !retracting) fx.Flow += std::min(0.6f + 0.1f * t.FlowNow, 1.5f) * 44.8f * dt;

    // An extend boost outranks energy flow in choosing the pulse. The clamp keeps a faction
    // outside the table from indexing past ExtendMul.
    const float pulse = _world->Mods.ExtendMul[std::clamp(t.Faction, 0, Fac::Count - 1)] > 1.01f ? 1.8f
                        : t.FlowNow > 0                                                          ? 1.0f
                                                                                                 : 0.45f;
    CellArt::ScaleChain(m, _path, _pathS, t.Len, fx.Flow, CellAtlas::Key(t.Faction), Theme::White, _view._t,
                        K, retracting, span, RainbowPlayer(t.Faction) ? _rainbowAt : _noTint, pulse);

    DrawSweeps(m, fx, col, t.FlowNow > 0 && pumping, retracting, dt);
    DrawTip(m, t, fx, col, dt);
}

void MatchRenderer::DrawSweeps(VectorMesh& m, TentFx& fx, uint32_t col, bool flowing, bool retracting,
                               float dt) {
    // Shimmers run from source to target while energy flows.
    if (flowing) {
        fx.SweepTimer -= dt;
        // A loop rather than a single test, so a long frame catches up on missed intervals. The
        // timer advances even when the array is full; that shimmer is simply dropped.
        while (fx.SweepTimer <= 0) {
            if (fx.SweepCount < MaxSweeps) fx.Sweeps[static_cast<size_t>(fx.SweepCount++)] = 0;
            fx.SweepTimer += 1.2f;
        }
    } else {
        // Each new spell of flow starts its first shimmer after 0.15 s, and later ones follow
        // every 1.2 s.
        fx.SweepTimer = 0.15f;
    }
    // Relies on BuildPath having just run for this tentacle.
    const float last = _pathS.back();
    // Runs backwards because removing an entry shifts the later ones down; those have already been
    // handled, so none is skipped or aged twice.
    for (auto i = static_cast<size_t>(fx.SweepCount); i-- > 0;) {
        float& age = fx.Sweeps[i];
        age += dt;
        if (age >= 1.6f || retracting) {
            std::copy(fx.Sweeps.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                      fx.Sweeps.begin() + fx.SweepCount, fx.Sweeps.begin() + static_cast<std::ptrdiff_t>(i));
            --fx.SweepCount;
            continue;
        }
        const float h = age / 1.6f;
        // The shimmer enters 16 units before the root and leaves 16 units past the tip. On a path
        // of 100 it runs from -16 to 116 and is at 50 at half its life.
        const float pos = (last + 32) * Clamp01(InOutSine(h)) - 16;
        // Fades in over the first 12 percent of its life and out over the last 22 percent.
        const float fade = Clamp01(h / 0.12f) * Clamp01((1 - h) / 0.22f);
        CellArt::Shimmer(m, _path, _pathS, pos, col, fade, K);
    }
}

void MatchRenderer::DrawTip(VectorMesh& m, const Core::Tentacle& t, TentFx& fx, uint32_t col, float dt) {
    Vec2 dir;
    const Vec2 tip = PathAt(t.Len, dir);
    if (t.State == TState::Clash) {
        // One meeting point per clash, drawn by the side with the smaller id.
        if (t.Opp == nullptr || t.Id >= t.Opp->Id) return;
        const uint32_t c2 = Color(t.Opp->Faction);
        const Vec2 p = tip + Vec2{Random(-4, 4), Random(-4, 4)} * K;
        m.SoftCircle(p.X - 5 * dir.X, p.Y - 5 * dir.Y, 13, Theme::A(col, 0.55f), Theme::A(col, 0), 1.2f);
        m.SoftCircle(p.X + 5 * dir.X, p.Y + 5 * dir.Y, 13, Theme::A(c2, 0.55f), Theme::A(c2, 0), 1.2f);
        m.Circle(p.X, p.Y, 2.6f, Theme::White, 2.5f);
        // Scaling the chance by dt keeps the rate near 14 sparks per second at different frame
        // rates: at 60 frames per second it is about 0.23 per frame.
        if (Random(0, 1) < 14 * dt) AddSpark({p.X, p.Y}, Random(0, 1) < 0.5f ? col : c2, 30, 90);
        if (fx.MeetFlash > 0) {
            fx.MeetFlash -= dt;
            // The flash grows as its time runs out: with 0.06 s left of 0.12 s the radius is 8 +
            // 13 = 21.
            m.SoftCircle(tip.X, tip.Y, 8 + 26 * (1 - fx.MeetFlash / 0.12f), Theme::A(Theme::White, 0.9f),
                         Theme::A(Theme::White, 0), 2);
        }
        return;
    }
    if (t.State != TState::Extend) return;
    if (t.Stall <= 0) {
        m.SoftCircle(tip.X, tip.Y, 11, Theme::A(col, 0.45f), Theme::A(col, 0), 1);
        return;
    }
    // A stalled tip blinks red: 0.08 s on, 0.08 s off.
    if (std::fmod(t.Stall, 0.16f) < 0.08f) {
        const uint32_t red = Color(Fac::Red);
        m.Circle(tip.X, tip.Y, 4.5f, red, 2);
        m.SoftCircle(tip.X, tip.Y, 12, Theme::A(red, 0.6f), Theme::A(red, 0), 0);
    }
}

// Draws the cut-off piece between its tail at Travelled and its head at Length, both measured from
// the origin towards the target. As Travelled grows the body is used up from behind while the head
// glow swells. With Length 200 and Travelled 50, the body is 150 long and q is 0.25.
void MatchRenderer::DrawBurst(VectorMesh& m, const Core::Burst& b) {
    if (b.Dst == nullptr) return;
    const uint32_t col = Color(b.Faction);
    const float dx = b.Dst->X - b.X0;
    const float dy = b.Dst->Y - b.Y0;
    // The lower bound avoids dividing by zero when the origin lies on the target.
    const float d = std::max(std::hypot(dx, dy), 0.001f);
    const Vec2 dir{dx / d, dy / d};
    const Vec2 origin{b.X0, b.Y0};
    const Vec2 tail = origin + dir * b.Travelled;
    const Vec2 head = origin + dir * b.Length;

    // The trail behind the tail is capped at 60 units and never reaches back past the origin.
    const float back = std::min(b.Travelled, 60.0f);
    if (back > 1) {
        const Vec2 from = tail - dir * back;
        m.GlowLine(from.X, from.Y, tail.X, tail.Y, 10, Theme::A(col, 0.35f), 0.6f);
    }
    const float rest = b.Length - b.Travelled;
    if (rest > 1) {
        _bp.clear();
        _bs.clear();
        for (float s = 0; s < rest; s += 8) {
            _bp.push_back(tail + dir * s);
            _bs.push_back(s);
        }
        // The loop stops short of the end, so the exact end is added here: a rest of 20 gives 0,
        // 8, 16 and 20.
        _bp.push_back(tail + dir * rest);
        _bs.push_back(rest);
        if (_bp.size() >= 2) {
            m.GlowLine(tail.X, tail.Y, head.X, head.Y, 14, Theme::A(col, 0.3f), 0.8f);
            CellArt::ScaleChain(m, _bp, _bs, rest, b.Travelled, CellAtlas::Key(b.Faction),
                                ScaleTint(b.Faction), _view._t, K, false, -1,
                                RainbowPlayer(b.Faction) ? _rainbowAt : _noTint, 2.2f);
        }
    }
    const float q = Clamp01(b.Travelled / std::max(b.Length, 1.0f));
    m.SoftCircle(head.X, head.Y, 14 + 8 * q, Theme::A(Theme::White, 0.55f + 0.35f * q), Theme::A(col, 0), 2);
    m.GlowCircle(head.X, head.Y, 4 + 3 * q, 6, Theme::A(col, 0.8f), 1.5f);
}

// Draws each refused link as a dotted red line that shrinks back into its source cell while fading
// out. An entry ends when its time is up or the player no longer holds the source.
void MatchRenderer::DrawFailLines(VectorMesh& m, float dt) {
    const uint32_t red = Color(Fac::Red);
    for (size_t i = _failLines.size(); i-- > 0;) {
        FailLine& f = _failLines[i];
        f.Life += dt;
        if (f.Life >= FailLineLife || f.Src->Faction != Fac::Player) {
            _failLines.erase(_failLines.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        const float q = Clamp01(f.Life / FailLineLife);
        const Core::V2 centre{f.Src->X, f.Src->Y};
        // Slides the far end towards the source: for an end 200 units away, q = 0.5 leaves it 100
        // away.
        const Core::V2 e{f.End.X + q * (centre.X - f.End.X), f.End.Y + q * (centre.Y - f.End.Y)};
        const float g = Dist(e, centre);
        const float rim = 1.2f * f.Src->Radius();
        // A line that has shrunk inside the rim shows no dots; for a cell with a positive radius
        // this also keeps g above zero for the divisions below.
        if (g < rim) continue;
        const float vx = (e.X - centre.X) / g;
        const float vy = (e.Y - centre.Y) / g;
        for (float h = rim + 6; h < g; h += 9)
            m.Circle(centre.X + vx * h, centre.Y + vy * h, 1.7f, Theme::A(red, (1 - q) * 0.8f), 1);
    }
}

// Ages the view's own list of announced attacks, removes finished ones and draws dashes plus a
// pulsing ring for the rest. An intent also ends once its source belongs to the player.
void MatchRenderer::DrawIntents(VectorMesh& m, float dt) {
    auto& intents = _view._intents;
    const float t = _view._t;
    for (size_t i = intents.size(); i-- > 0;) {
        GameView::Intent& in = intents[i];
        in.Life += dt;
        if (in.Life >= IntentLife || in.Src->Faction == Fac::Player) {
            intents.erase(intents.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        const Core::Cell& src = *in.Src;
        const Core::Cell& dst = *in.Dst;
        const float d = Core::World::Dist(src.X, src.Y, dst.X, dst.Y);
        // Cells at practically the same spot give no usable direction.
        if (d < 1) continue;
        const float fade = Clamp01(in.Life / 0.12f) * Clamp01((IntentLife - in.Life) / 0.3f);
        const float vx = (dst.X - src.X) / d;
        const float vy = (dst.Y - src.Y) / d;
        // Dashes marching from the announcing cell towards its target.
        float o = 1.2f * src.Radius() + 4 + std::fmod(40 * t, 16.0f);
        const float e = d - 1.2f * dst.Radius() - 6;
        if (e - 6 > o) {
            do {
                // Cut at the target's end; since the loop runs only while more than 6 units
                // remain, no tiny stub is drawn.
                const float o1 = std::min(o + 8, e);
                m.Line(src.X + vx * o, src.Y + vy * o, src.X + vx * o1, src.Y + vy * o1, 2.6f,
                       Theme::A(IntentColor, 0.9f * fade), 1.2f);
                o += 16;
            } while (o < e - 6);
        }
        const float r = 1.2f * dst.Radius() + 8 + 3 * std::sin(12 * t);
        m.Ring(dst.X, dst.Y, r, 2.4f, Theme::A(IntentColor, fade), 1.4f);
        m.SoftRing(dst.X, dst.Y, r, 10, Theme::A(IntentColor, 0.45f * fade), 1);
    }
}

void MatchRenderer::DrawDragPreview(VectorMesh& m, float dt) {
    const float t = _view._t;
    for (const auto& [id, st] : _view._touches) {
        // The source may have been captured in mid-drag, so its owner is checked on each draw.
        if (!st.Link || st.Src == nullptr || st.Src->Faction != Fac::Player) continue;
        const Core::Cell& src = *st.Src;
        const Core::Cell* target = _view.LinkTarget(st);
        bool ok = true;
        if (target != nullptr) {
            const CreateResult r = _world->CanCreate(src, *target, Fac::Player);
            // Only these two results turn the preview red; any other refusal still shows it in the
            // player's colour.
            ok = r != CreateResult::NoSlot && r != CreateResult::Blocked;
        }
        const uint32_t colour = Color(ok ? Fac::Player : Fac::Red);
        const Core::V2 end = target != nullptr ? Core::V2{target->X, target->Y} : st.Pos;
        const float dist = Dist(end, {src.X, src.Y});
        // The finite check keeps an endless or undefined distance out of the direction and the
        // point loop.
        if (std::isfinite(dist) && dist > 1.2f * src.Radius() + 4) {
            const float ux = (end.X - src.X) / dist;
            const float uy = (end.Y - src.Y) / dist;
            const float a = 0.96f * src.Radius();
            // A finger far off the field gets a preview that ends off screen, not one point every 8
            // units all the way to it.
            const float z =
                std::min(target != nullptr ? dist - (1.2f * target->Radius() + 2) : dist, MaxPreviewLength);
            _drag.clear();
            _dragS.clear();
            // Distances count from the first point of the chain, so _dragS starts at 0 even when z
            // lies inside a.
            const float first = std::min(a, z);
            for (int i = 0; a + 8.0f * static_cast<float>(i) < z; ++i) {
                const float o = a + 8.0f * static_cast<float>(i);
                _drag.push_back({src.X + ux * o, src.Y + uy * o});
                _dragS.push_back(o - first);
            }
            _drag.push_back({src.X + ux * z, src.Y + uy * z});
            _dragS.push_back(z - first);
            // When the end lies within the source's edge there is only one point, and the size
            // test below then skips the chain.
            if (z <= a) {
                _drag.resize(1);
                _dragS.assign(1, 0);
            }
            // A refused preview's scales stand still.
            if (ok) _dragFlow += 33.6f * dt;
            if (_drag.size() >= 2) {
                CellArt::ScaleChain(m, _drag, _dragS, _dragS.back(), _dragFlow,
                                    ok ? CellAtlas::Key(Fac::Player) : CellAtlas::Key(Fac::Red),
                                    Theme::A(ScaleTint(Fac::Player), ok ? 0.55f : 0.75f), t, K, false, -1,
                                    _noTint, 0.6f);
            }
        }
        if (target == nullptr) continue;
        const float ring = 1.2f * target->Radius() + 3;
        if (ok) {
            m.Ring(target->X, target->Y, ring, 2.6666667f, colour, 1.5f);
            // The fraction of the current 0.6 s cycle: at t = 0.15 it is 0.25, so the outer ring
            // has moved 3 units out and its alpha is 0.45.
            const float d = t / 0.6f - std::floor(t / 0.6f);
            m.SoftRing(target->X, target->Y, ring + 12 * d, 10, Theme::A(colour, 0.6f * (1 - d)), 1);
        } else {
            m.Ring(target->X, target->Y, ring, 2.6666667f, Theme::A(colour, 0.85f), 1);
        }
    }
    CreateResult r = CreateResult::Ok;
    const GameView::TouchState* aimed = _view.AimedDrag(r);
    // Reached even when every touch was skipped, so the bubble is updated without a drag too.
    _view.UpdateBubble(aimed, r, dt);
}

// The link bubble: a dark pill with an accent rim and its text, over the field in world units.
void MatchRenderer::DrawBubble() {
    VectorMesh& back = _labels->Back;
    // Cleared before the early returns, so a hidden bubble leaves no pill from the frame before.
    back.Clear();
    if (_bubbleText == nullptr) return;
    const GameView::BubbleLook& look = _view._bubbleLook;
    _bubbleText->Visible = look.Shown;
    if (!look.Shown) return;
    // Text, label colour and measured width are refreshed only with a new revision; a change to
    // those without one stays unseen. Position, accent and background are read on every draw.
    if (look.Revision != _bubbleRevision) {
        _bubbleRevision = look.Revision;
        _bubbleText->Text.SetText(look.Text);
        const uint32_t c = look.LabelColor;
        _bubbleText->SetColor(
            {Theme::R(c) / 255.0f, Theme::G(c) / 255.0f, Theme::B(c) / 255.0f, Theme::Alpha(c) / 255.0f});
        _bubbleWidth = _bubbleText->PreferredWidth() + 48;
    }
    const float w = _bubbleWidth * K;
    const float h = 56 * K;
    const float rim = 2 * K;
    // The larger accent pill goes first and the background covers all but its rim. Adding the rim
    // to the corner radius keeps the border equally wide around the ends.
    back.RoundRect(look.Pos.X, look.Pos.Y, w + 2 * rim, h + 2 * rim, h / 2 + rim, look.Accent);
    back.RoundRect(look.Pos.X, look.Pos.Y, w, h, h / 2, look.Background);
    _bubbleText->Pos = look.Pos;
    _bubbleText->Scale = K;
}

}  // namespace Ovalisk::Game
