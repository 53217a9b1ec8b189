#include "game/match/MatchRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/Fac.h"
#include "game/draw/CellAtlas.h"
#include "game/match/GameView.h"
#include "game/match/MatchRendererMath.h"
#include "game/draw/Theme.h"
#include "game/draw/VectorBatch.h"
#include "platform/Camera.h"
#include "platform/Node.h"

namespace Ovalisk::Game {

using Core::Fac;
using namespace MatchDraw;

namespace {

// A level always looks the same: its motes and cell phases come from its name (FNV-1a).
int32_t NameSeed(const std::string& name) {
    uint32_t h = 2166136261u;
    for (unsigned char ch : name) {
        h ^= ch;
        h *= 16777619u;
    }
    return static_cast<int32_t>(h);
}

// The shared look of number labels: a thin dark outline and a soft shadow underneath.
Platform::TextEffect NumberEffect() {
    Platform::TextEffect e;
    e.OutlineWidth = 0.14f;
    e.OutlineColor = {0.02f, 0.035f, 0.08f, 0.55f};
    e.UnderlayColor = {0, 0, 0, 0.6f};
    e.UnderlayOffset = {0, -0.55f};
    e.UnderlaySoftness = 0.45f;
    e.UnderlayDilate = 0.15f;
    return e;
}

// The number an event shows: rounded, never below 1.
int EventNumber(float energy) {
    const float n = std::nearbyint(energy);
    return n < 2 ? 1 : static_cast<int>(n);
}

// Walks a list newest first, dropping the entries `age` reports as finished; the rest keep
// their order.
template <class T, class Fn>
void AgeNewestFirst(std::vector<T>& list, Fn age) {
    for (size_t i = list.size(); i-- > 0;) {
        if (!age(list[i])) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

}  // namespace

MatchRenderer::MatchRenderer(GameView& view) : _view(view), _rng(Core::Rng::FromClock()) {
    _pts.reserve(64);
    _path.reserve(256);
    _pathS.reserve(256);
    _drag.reserve(128);
    _dragS.reserve(128);
    _bp.reserve(256);
    _bs.reserve(256);
    // The effects' lists at the sizes a busy match reaches, so that its peaks cost no allocation.
    _sparks.reserve(512);
    _flashes.reserve(64);
    _bits.reserve(128);
    _floaters.reserve(MaxFloaters);
    _floaterPool.reserve(MaxFloaters);
    _rainbowAt = [this](float d) { return Theme::SkinColor(Theme::CurrentSkin(), d * 0.004f + _view._t); };
    Platform::Node* parent = view.GetNode();
    if (parent == nullptr) return;
    _bg = VectorBatch::Create("BG", *parent, 0);
    _main = VectorBatch::Create("Main", *parent, 10);
    _labels = MatchLabels::Create("Labels", *parent);
    _fx = VectorBatch::Create("FX", *parent, 30);
    _bgNode = _bg->GetNode()->Ref();
    _mainNode = _main->GetNode()->Ref();
    _labelNode = _labels->GetNode()->Ref();
    _fxNode = _fx->GetNode()->Ref();
}

MatchRenderer::~MatchRenderer() {
    Unsubscribe();
    for (Platform::NodeRef* ref : {&_bgNode, &_mainNode, &_labelNode, &_fxNode}) {
        if (Platform::Node* node = ref->Get()) node->Destroy();
    }
}

void MatchRenderer::Setup() {
    Unsubscribe();
    _world = _view._world.get();
    _cfx.clear();
    _tfx.clear();
    _tfxLive = 0;
    _sparks.clear();
    _flashes.clear();
    _floaters.clear();
    _floaterPool.clear();
    _bits.clear();
    _failLines.clear();
    _motes.clear();
    _bubbleText = nullptr;
    _bubbleRevision = -1;
    if (_world == nullptr || _labels == nullptr) return;
    _labels->Clear();
    CellAtlas::Load();
    // Room for a few tentacles per cell, so the table is not regrown as the match fills up.
    _tfx.reserve(std::max<size_t>(64, 4 * _world->Cells.size()));

    Core::Rng gen(NameSeed(_view._level.Name));
    int nextMini = 1;
    _cfx.reserve(_world->Cells.size());
    for (const Core::Cell& c : _world->Cells) {
        CellFx& fx = _cfx.emplace_back(static_cast<float>(gen.NextDouble() * 10));
        fx.Label = &_labels->NewText("Num", 60, Theme::White, NumberEffect());
        fx.Label->Pos = {c.X, c.Y};
        if (c.Faction == Fac::Neutral && !c.Capped() && c.Energy <= 5.5f) {
            fx.Mini = nextMini;
            nextMini = 3 - nextMini;
        }
        fx.NeutralRef = std::max(c.Energy, 1.0f);
        fx.LastEnergy = c.Energy;
    }
    _motes.reserve(MoteCount);
    for (int i = 0; i < MoteCount; ++i) {
        const float r1 = static_cast<float>(gen.NextDouble());
        const float r2 = static_cast<float>(gen.NextDouble());
        const float r3 = static_cast<float>(gen.NextDouble());
        const float r4 = static_cast<float>(gen.NextDouble());
        const float r5 = static_cast<float>(gen.NextDouble());
        const int n = gen.Next(60);
        _motes.push_back({{(r1 - 0.5f) * 1800, (r2 - 0.5f) * 1000},
                          {(r3 - 0.5f) * 8, (r4 - 0.5f) * 8},
                          (2 * r5 + 1) * K,
                          static_cast<uint8_t>(30 + n)});
    }
    _bubbleText = &_labels->NewText("BodyBold", 24, Theme::White, {});
    _bubbleText->Visible = false;
    _bubbleText->OverBack = true;
    WarmLabels();
    Subscribe();
    DrawBackground();
}

// Everything a match frame would otherwise make on first use: the floating numbers' labels, the
// cells' label buffers, the digits' glyphs and the atlas rectangles of every faction's look.
void MatchRenderer::WarmLabels() {
    static constexpr std::string_view AllDigits = "+-0123456789?";
    static constexpr std::string_view CellSample = "8888";
    static constexpr std::string_view FloaterSample = "+8888";
    for (size_t i = 0; i < _cfx.size(); ++i) {
        const NumberText number('\0', static_cast<int>(_world->Cells[i].Energy));
        _labels->Warm(*_cfx[i].Label, CellSample, number.View());
    }
    for (int i = 0; i < MaxFloaters; ++i) {
        MatchLabels::Label& label = _labels->NewText("Num", 40, Theme::White, NumberEffect());
        label.Visible = false;
        _labels->Warm(label, i == 0 ? AllDigits : FloaterSample);
        _floaterPool.push_back(&label);
    }
    for (int faction = 0; faction < Fac::Count; ++faction) {
        const std::string_view key = CellAtlas::Key(faction);
        CellAtlas::Scale(key);
        for (int tier = 0; tier < 3; ++tier) CellAtlas::Shell(key, tier);
    }
}

void MatchRenderer::Subscribe() {
    _captureToken = _world->OnCapture.Subscribe([this](Core::Cell& c, int, int to) { CaptureFx(c, to); });
    _cutToken = _world->OnCut.Subscribe([this](Core::Tentacle& t) { OnCut(t); });
    _burstToken = _world->OnBurstHit.Subscribe([this](Core::Burst& b) { OnBurstHit(b); });
    _clashToken = _world->OnClashCut.Subscribe(
        [this](float x, float y, float e, int fa, int fb) { OnClashCut(x, y, e, fa, fb); });
    _retractToken = _world->OnRetracted.Subscribe([this](Core::Tentacle& t, float n) { OnRetracted(t, n); });
    _reviveToken = _view.OnRevived.Subscribe([this](Core::Cell& c) { OnRevived(c); });
    _shieldToken = _view.OnShielded.Subscribe([this](Core::Cell& c) { OnShielded(c); });
}

void MatchRenderer::Unsubscribe() {
    if (_world != nullptr) {
        _world->OnCapture.Unsubscribe(_captureToken);
        _world->OnCut.Unsubscribe(_cutToken);
        _world->OnBurstHit.Unsubscribe(_burstToken);
        _world->OnClashCut.Unsubscribe(_clashToken);
        _world->OnRetracted.Unsubscribe(_retractToken);
    }
    _view.OnRevived.Unsubscribe(_reviveToken);
    _view.OnShielded.Unsubscribe(_shieldToken);
    _captureToken = _cutToken = _burstToken = _clashToken = _retractToken = _reviveToken = _shieldToken = 0;
    _world = nullptr;
}

void MatchRenderer::Draw(float dt) {
    if (_world == nullptr || _main == nullptr || !_mainNode) return;
    if (const Platform::Camera* cam = _view._cam) {
        const float h = cam->OrthoHalfHeight;
        if (std::fabs(h - _halfH) > 0.5f || std::fabs(h * cam->Aspect() - _halfW) > 0.5f) DrawBackground();
    }
    VectorMesh& m = _main->V;
    m.Clear();
    DrawMotes(m, dt);
    UpdateAttackers();
    ++_frame;
    for (Core::Tentacle* t : _world->Tentacles) DrawTentacle(m, *t, dt);
    RetireTentFx();
    for (const Core::Burst* b : _world->Bursts) DrawBurst(m, *b);
    DrawFailLines(m, dt);
    DrawIntents(m, dt);
    DrawDragPreview(m, dt);
    for (size_t i = 0; i < _cfx.size(); ++i) DrawCell(m, _world->Cells[i], _cfx[i], dt);
    DrawFlashes(m, dt);
    DrawSparks(m, dt);
    DrawBits(m, dt);
    _main->Commit();

    _fx->V.Clear();
    DrawTrails(_fx->V);
    _fx->Commit();

    UpdateFloaters(dt);
    DrawBubble();
    _labels->Sync();
}

void MatchRenderer::DrawBackground() {
    if (_bg == nullptr) return;
    const Platform::Camera* cam = _view._cam;
    _halfH = cam != nullptr ? cam->OrthoHalfHeight : 360.0f;
    _halfW = cam != nullptr ? _halfH * cam->Aspect() : 640.0f;
    const float a = _halfW + 40;
    const float b = _halfH + 40;
    VectorMesh& m = _bg->V;
    m.Clear();
    m.Rect(-a, -b, 2 * a, 2 * b, Theme::Background);
    m.SoftCircle(0, 0, 1.1f * std::max(a, b), Hex(0x0E1E2C6E), Hex(0x0E1E2C00));
    const uint32_t grid = Theme::A(Theme::FactionColors[Fac::Neutral], 0.05f);
    for (float x = -std::ceil(a / 64) * 64; x <= a; x += 64) m.Line(x, -b, x, b, 1.1f, grid);
    for (float y = -std::ceil(b / 64) * 64; y <= b; y += 64) m.Line(-a, y, a, y, 1.1f, grid);
    for (const Core::ObstacleDef& o : _world->Obstacles) {
        Blob(_pts, o.X, o.Y, o.R + 6, 0, 0.1f * o.X, 1.6f);
        m.FillFan(o.X, o.Y, _pts, Hex(0x181E2CFF), Hex(0x181E2CFF));
        Blob(_pts, o.X, o.Y, o.R, 0, 0.1f * o.X, 1.6f);
        m.FillFan(o.X, o.Y, _pts, Hex(0x121722FF), Hex(0x0B0E16FF));
        m.Outline(_pts, 1.6f, Hex(0x96A2B45A));
    }
    _bg->Commit();
}

void MatchRenderer::Blob(std::vector<Platform::Vec2>& pts, float x, float y, float r, float time, float seed,
                         float amp) {
    pts.clear();
    for (int i = 0; i < 40; ++i) {
        const float th = 2 * Pi * static_cast<float>(i) / 40;
        const float rho = r * (1 + amp * (0.045f * std::sin(2.2f * time + 3 * th + seed) +
                                          0.03f * std::sin(1.7f * seed + 5 * th - 3.1f * time)));
        pts.push_back({x + rho * std::cos(th), y + rho * std::sin(th)});
    }
}

void MatchRenderer::DrawMotes(VectorMesh& m, float dt) {
    for (Mote& mote : _motes) {
        mote.P.X += mote.V.X * dt;
        mote.P.Y += mote.V.Y * dt;
        if (mote.P.X < -_halfW) mote.P.X += 2 * _halfW;
        if (mote.P.X > _halfW) mote.P.X -= 2 * _halfW;
        if (mote.P.Y < -_halfH) mote.P.Y += 2 * _halfH;
        if (mote.P.Y > _halfH) mote.P.Y -= 2 * _halfH;
        m.Circle(mote.P.X, mote.P.Y, mote.R, PackRgba(0xAA, 0xC8, 0xDC, mote.A), 0);
    }
}

// ---- Effects -------------------------------------------------------------------------------

uint32_t MatchRenderer::Color(int faction) const {
    return Theme::FactionColor(faction, _view._t);
}

float MatchRenderer::Random(float lo, float hi) {
    return static_cast<float>(_rng.Range(lo, hi));
}

MatchRenderer::CellFx* MatchRenderer::FxOf(const Core::Cell& c) {
    if (_world == nullptr || _world->Cells.empty()) return nullptr;
    const ptrdiff_t i = &c - _world->Cells.data();
    return i >= 0 && static_cast<size_t>(i) < _cfx.size() ? &_cfx[static_cast<size_t>(i)] : nullptr;
}

bool MatchRenderer::RainbowPlayer(int faction) const {
    return faction == Fac::Player && Theme::CurrentSkin().Rainbow;
}

uint32_t MatchRenderer::ScaleTint(int faction) const {
    return RainbowPlayer(faction) ? Color(Fac::Player) : Theme::White;
}

void MatchRenderer::AddFlash(Core::V2 p, float dur, float r0, float r1, float w, uint32_t c) {
    _flashes.push_back({p, 0, dur, r0, r1, w, c});
}

void MatchRenderer::AddSpark(Core::V2 p, uint32_t c, float vMin, float vMax) {
    const float a = Random(0, 2 * Pi);
    const float v = Random(vMin, vMax);
    Spark s;
    s.P = p;
    s.V = {std::cos(a) * v, std::sin(a) * v};
    s.Max = Random(0.25f, 0.6f);
    s.R = Random(1.2f, 2.6f);
    s.C = c;
    _sparks.push_back(s);
}

void MatchRenderer::Float(Core::V2 p, std::string_view s, uint32_t c) {
    if (_view._demo || _labels == nullptr) return;
    MatchLabels::Label* label = nullptr;
    if (!_floaterPool.empty()) {
        label = _floaterPool.back();
        _floaterPool.pop_back();
    } else if (!_floaters.empty()) {
        label = _floaters.front().Label;
        _floaters.erase(_floaters.begin());
    } else {
        return;
    }
    label->Text.SetText(s);
    label->SetColor(
        {Theme::R(c) / 255.0f, Theme::G(c) / 255.0f, Theme::B(c) / 255.0f, Theme::Alpha(c) / 255.0f});
    label->Scale = 0.32f;
    label->Pos = p;
    label->Visible = true;
    _floaters.push_back({label, p, 0});
}

void MatchRenderer::UpdateFloaters(float dt) {
    const bool ended = _view._ended;
    AgeNewestFirst(_floaters, [&](Floater& f) {
        f.Life += dt;
        if (f.Life >= FloaterLife || ended) {
            f.Label->Visible = false;
            _floaterPool.push_back(f.Label);
            return false;
        }
        const float k = f.Life / FloaterLife;
        f.Label->Pos = {f.P.X, f.P.Y + 26 * (1 - (1 - k) * (1 - k))};
        Platform::Vec4 c = f.Label->Color;
        c.W = k < 0.7f ? 1.0f : Clamp01((1 - k) / 0.3f);
        f.Label->SetColor(c);
        return true;
    });
}

void MatchRenderer::DrawFlashes(VectorMesh& m, float dt) {
    AgeNewestFirst(_flashes, [&](Flash& f) {
        if (f.Life + dt >= f.Max) return false;
        f.Life += dt;
        const float k = 1 - f.Life / f.Max;
        // Fast at first, then slowing.
        const float r = f.R0 + (f.R1 - f.R0) * Clamp01(1 - k * k);
        m.SoftRing(f.P.X, f.P.Y, r, 3 * f.W, Theme::A(f.C, 0.7f * k), 1.5f);
        m.Ring(f.P.X, f.P.Y, r, k * f.W + 0.5f, Theme::A(f.C, k), 2);
        return true;
    });
}

void MatchRenderer::DrawSparks(VectorMesh& m, float dt) {
    AgeNewestFirst(_sparks, [&](Spark& s) {
        if (s.Life + dt >= s.Max) return false;
        s.Life += dt;
        s.P.X += s.V.X * dt;
        s.P.Y += s.V.Y * dt;
        s.V.X *= 1 - 3 * dt;
        s.V.Y *= 1 - 3 * dt;
        const float k = 1 - s.Life / s.Max;
        m.Circle(s.P.X, s.P.Y, s.R * k, Theme::A(s.C, k), 2);
        return true;
    });
}

void MatchRenderer::DrawBits(VectorMesh& m, float dt) {
    AgeNewestFirst(_bits, [&](ScaleBit& b) {
        if (b.Life + dt >= b.Max) return false;
        b.Life += dt;
        b.P.X += b.V.X * dt;
        b.P.Y += b.V.Y * dt;
        b.Rot += b.Spin * dt;
        b.V.X *= 1 - 5 * dt;
        b.V.Y *= 1 - 5 * dt;
        const float f = b.Life / b.Max;
        const float alpha = (1 - f * f) * (Theme::Alpha(b.C) / 255.0f);
        m.Sprite(b.P.X, b.P.Y, CellAtlas::ScaleSpan() * 0.5f * K * b.Size * (1 - 0.35f * f), std::cos(b.Rot),
                 std::sin(b.Rot), CellAtlas::Scale(b.Key), Theme::A(b.C, alpha), 0.4f * (1 - f));
        return true;
    });
}

void MatchRenderer::DrawTrails(VectorMesh& fx) {
    auto& trails = _view._trails;
    const float now = _view._t;
    for (size_t i = trails.size(); i-- > 0;) {
        GameView::Trail& trail = *trails[i];
        const GameView::TouchState* owner = nullptr;
        for (const auto& [id, st] : _view._touches) {
            if (st.Path.get() == &trail) owner = &st;
        }
        // A link drag shows its preview instead.
        if (owner != nullptr && owner->Link) continue;
        if (owner == nullptr) {
            size_t old = 0;
            while (old < trail.size() && now - trail[old].T >= TrailFade) ++old;
            trail.erase(trail.begin(), trail.begin() + static_cast<std::ptrdiff_t>(old));
            if (trail.empty()) {
                trails.erase(trails.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
        }
        for (size_t k = 1; k < trail.size(); ++k) {
            const float a = owner != nullptr ? 0.75f : 1 - (now - trail[k].T) / TrailFade;
            const Core::V2 p0 = trail[k - 1].P;
            const Core::V2 p1 = trail[k].P;
            fx.GlowLine(p0.X, p0.Y, p1.X, p1.Y, 12 * a + 2, Theme::A(Theme::White, 0.5f * a), 1);
            fx.Line(p0.X, p0.Y, p1.X, p1.Y, 3 * a + 1.2f, Theme::A(Theme::White, 0.95f * a), 1.5f * a);
        }
    }
}

void MatchRenderer::FailRetract(const Core::Cell& src, Core::V2 end) {
    _failLines.push_back({&src, end, 0});
}

void MatchRenderer::CaptureFx(const Core::Cell& c, int to) {
    const float r = c.Radius();
    AddFlash({c.X, c.Y}, 0.16f, r, 2.2f * r, 5, Theme::White);
    AddFlash({c.X, c.Y}, 0.4f, 0.9f * r, 1.6f * r, 3, Color(to));
    const int sparks = _view._demo ? 6 : 18;
    for (int i = 0; i < sparks; ++i) AddSpark({c.X, c.Y}, Color(to), 70, 220);
    if (CellFx* fx = FxOf(c)) {
        fx->Attacker = 0;
        fx->TideAttacker = 0;
        fx->Shown = -1;
        fx->HitT = 0;
        fx->Tide.Kick(1.2f, 0);
    }
}

void MatchRenderer::OnCut(Core::Tentacle& t) {
    const Core::V2 tip = t.PointAt(t.Len);
    AddFlash(tip, 0.08f, 2, 14, 3, Theme::White);
    const Core::V2 dir = t.Dir();
    static constexpr float Offsets[6] = {-5.6f, -5.6f, 16.8f, 16.8f, -28, -28};
    for (int i = 0; i < 6; ++i) {
        const float h = i % 2 == 0 ? 1.0f : -1.0f;
        const float a = Random(40, 110);
        const float b = Random(-50, 50);
        ScaleBit bit;
        bit.P = {tip.X + dir.X * Offsets[i], tip.Y + dir.Y * Offsets[i]};
        bit.V = {h * a * -dir.Y + b * dir.X, h * a * dir.X + b * dir.Y};
        bit.Rot = std::atan2(dir.Y, dir.X);
        bit.Spin = Random(-9, 9);
        bit.Max = Random(0.3f, 0.45f);
        bit.Size = Random(0.75f, 0.95f);
        bit.Key = CellAtlas::Key(t.Faction);
        bit.C = ScaleTint(t.Faction);
        _bits.push_back(bit);
    }
}

void MatchRenderer::OnBurstHit(Core::Burst& b) {
    if (b.Dst == nullptr) return;
    Core::Cell& c = *b.Dst;
    const float r = c.Radius();
    AddFlash({c.X, c.Y}, 0.3f, r, 1.9f * r, 3, Theme::White);
    if (CellFx* fx = FxOf(c)) {
        fx->HitT = 0;
        fx->Tide.Kick(0.9f, c.X >= b.X0 ? 1.0f : -1.0f);
    }
    const int colourOf = b.Friendly || c.Faction == Fac::Neutral ? b.Faction : c.Faction;
    const NumberText text(b.Friendly ? '+' : '-', EventNumber(b.Energy));
    Float({c.X, c.Y + 1.2f * r + 10}, text.View(), Color(colourOf));
}

void MatchRenderer::OnClashCut(float x, float y, float e, int fa, int fb) {
    AddFlash({x, y}, 0.25f, 4, 26, 4, Theme::White);
    for (int i = 0; i < 18; ++i) AddSpark({x, y}, Color(i % 2 == 0 ? fa : fb), 60, 200);
    const NumberText text('-', EventNumber(e));
    Float({x - 14, y + 16}, text.View(), Color(fb));
    Float({x + 14, y + 16}, text.View(), Color(fa));
}

void MatchRenderer::OnRetracted(Core::Tentacle& t, float n) {
    if (n < 0.5f || t.Src == nullptr || t.Src->Faction != t.Faction) return;
    const NumberText text('+', EventNumber(n));
    Float({t.Src->X, t.Src->Y + 1.2f * t.Src->Radius() + 10}, text.View(), Color(t.Faction));
}

void MatchRenderer::OnRevived(Core::Cell& c) {
    CaptureFx(c, Fac::Player);
    const float r = c.Radius();
    AddFlash({c.X, c.Y}, 0.7f, r, 4 * r, 6, PackRgba(255, 170, 60, 255));
    for (int i = 0; i < 30; ++i)
        AddSpark({c.X, c.Y}, PackRgba(255, static_cast<uint8_t>(120 + _rng.Next(100)), 60, 255), 80, 320);
}

void MatchRenderer::OnShielded(Core::Cell& c) {
    const float r = c.Radius();
    AddFlash({c.X, c.Y}, 0.45f, r, 1.9f * r, 4, PackRgba(190, 140, 255, 255));
}

}  // namespace Ovalisk::Game
