#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/Event.h"
#include "core/Rng.h"
#include "core/V2.h"
#include "core/World.h"
#include "game/draw/CellArt.h"
#include "game/match/MatchLabels.h"
#include "platform/Node.h"

namespace Ovalisk::Game {

class GameView;
class VectorBatch;
class VectorMesh;

// The drawing half of a match: every frame it rebuilds the field from the World and the view's
// touches into three vector batches (background, field, finger trails) and a layer of labels, and
// it turns the world's events into short-lived effects (flashes, sparks, flying scales, floating
// numbers). Drawing is split by concern: set-up, frame order and effects here
// (MatchRenderer.cpp), cells (MatchRendererCells.cpp), tentacles, bursts and hint lines
// (MatchRendererTentacles.cpp).
class MatchRenderer {
public:
    // Drawing scale: the unit of detail handed to the cell art, sizes of motes, chains and labels.
    static constexpr float K = 0.53333336f;
    // A cell is drawn this much larger than its radius.
    static constexpr float OrbScale = 1.2f;
    static constexpr int TroopSize[3] = {34, 40, 48};
    static constexpr int MiniTroopSize = 28;
    static constexpr int MoteCount = 110;
    // How long effects and hints stay, in seconds.
    static constexpr float TrailFade = 0.22f;
    static constexpr float FailLineLife = 0.2f;
    static constexpr float IntentLife = 1.5f;
    static constexpr float FloaterLife = 0.9f;
    // Floating numbers shown at once; their labels are made and warmed at set-up, and a number
    // beyond them takes the label of the oldest one.
    static constexpr int MaxFloaters = 48;

    struct CellFx {
        float Phase = 0;   // desynchronises this cell's animations
        int Shown = -1;    // number on the label; -1 nothing yet, -2 "?"
        float Pop = 0;     // seconds left of the label's grow pulse
        int Attacker = 0;  // faction of the strongest hostile tentacle pumping in, 0 none
        MatchLabels::Label* Label = nullptr;
        CellArt::Tide Tide;
        int Mini = 0;    // 1 or 2: a small neutral cell in that shell variant
        float HitT = 9;  // seconds since the cell was last hit
        float NeutralRef = 1;
        int TideAttacker = 0;  // whose liquid fills a drained neutral core
        float LastEnergy = 0;
        explicit CellFx(float phase) : Phase(phase), Tide(phase) {}
    };

    // Shimmers running on one tentacle at once: each lives 1.6 s and one starts every 1.2 s, so
    // two at most; the room for four covers long frames.
    static constexpr int MaxSweeps = 4;

    struct TentFx {
        int Id = 0;  // of the tentacle
        Core::TState Prev = Core::TState::Extend;
        float Flow = 0;       // scroll of the scales, world units
        float MeetFlash = 0;  // seconds left of the flash when a clash begins
        float PrevLen = -1;
        float SweepTimer = 0;                   // seconds to the next shimmer
        std::array<float, MaxSweeps> Sweeps{};  // age of each running shimmer, oldest first
        int SweepCount = 0;
        uint32_t Frame = 0;  // the last Draw that met the tentacle
    };

    struct Spark {
        Core::V2 P, V;
        float Life = 0, Max = 0, R = 0;
        uint32_t C = 0;
    };

    struct Flash {
        Core::V2 P;
        float Life = 0, Max = 0, R0 = 0, R1 = 0, W = 0;
        uint32_t C = 0;
    };

    struct Mote {
        Core::V2 P, V;
        float R = 0;
        uint8_t A = 0;
    };

    struct Floater {
        MatchLabels::Label* Label = nullptr;
        Core::V2 P;
        float Life = 0;
    };

    struct ScaleBit {
        Core::V2 P, V;
        float Rot = 0, Spin = 0, Life = 0, Max = 0, Size = 1;
        std::string_view Key;
        uint32_t C = 0;
    };

    struct FailLine {
        const Core::Cell* Src = nullptr;
        Core::V2 End;
        float Life = 0;
    };

    explicit MatchRenderer(GameView& view);
    ~MatchRenderer();
    MatchRenderer(const MatchRenderer&) = delete;
    MatchRenderer& operator=(const MatchRenderer&) = delete;

    // Per-match set-up once the view has its World: cell states, labels, motes, the bubble, the
    // background and the world's event handlers.
    void Setup();
    // One frame: rebuilds the field and the trails, ages every effect by dt, moves the labels.
    void Draw(float dt);
    // A refused link drag: a dotted line from `end` snapping back into `src`.
    void FailRetract(const Core::Cell& src, Core::V2 end);

    void AddFlash(Core::V2 p, float dur, float r0, float r1, float w, uint32_t c);
    void AddSpark(Core::V2 p, uint32_t c, float vMin, float vMax);
    // A floating text at p (nothing in demo mode). Costs no allocation: texts up to the length of
    // a signed four-digit number fit the warmed labels.
    void Float(Core::V2 p, std::string_view s, uint32_t c);
    void CaptureFx(const Core::Cell& c, int to);
    // The tint of flying and previewed scales: the rainbow skin's colour for the player wearing it.
    uint32_t ScaleTint(int faction) const;

    // Fills pts with a wobbly closed outline of 40 points around (x, y).
    static void Blob(std::vector<Platform::Vec2>& pts, float x, float y, float r, float time, float seed,
                     float amp);

    // What the frame holds, for the match's tests and tools.
    const VectorBatch* Background() const { return _bg; }
    const VectorBatch* Field() const { return _main; }
    const VectorBatch* Trails() const { return _fx; }
    const MatchLabels* Labels() const { return _labels; }
    const std::vector<CellFx>& Cells() const { return _cfx; }
    const std::vector<Spark>& Sparks() const { return _sparks; }
    const std::vector<Flash>& Flashes() const { return _flashes; }
    const std::vector<Floater>& Floaters() const { return _floaters; }
    size_t FloaterPoolSize() const { return _floaterPool.size(); }
    const std::vector<ScaleBit>& Bits() const { return _bits; }
    const std::vector<FailLine>& FailLines() const { return _failLines; }
    const std::vector<Mote>& Motes() const { return _motes; }
    const MatchLabels::Label* BubbleLabel() const { return _bubbleText; }

private:
    void WarmLabels();
    void Subscribe();
    void Unsubscribe();
    void DrawBackground();
    void DrawMotes(VectorMesh& m, float dt);
    void UpdateAttackers();
    void DrawTentacle(VectorMesh& m, Core::Tentacle& t, float dt);
    void DrawSweeps(VectorMesh& m, TentFx& fx, uint32_t col, bool flowing, bool retracting, float dt);
    void DrawTip(VectorMesh& m, const Core::Tentacle& t, TentFx& fx, uint32_t col, float dt);
    TentFx& TentFxOf(const Core::Tentacle& t);
    void RetireTentFx();
    void BuildPath(const Core::Tentacle& t, float len, float total);
    Platform::Vec2 PathAt(float s, Platform::Vec2& dir) const;
    void DrawBurst(VectorMesh& m, const Core::Burst& b);
    void DrawFailLines(VectorMesh& m, float dt);
    void DrawIntents(VectorMesh& m, float dt);
    void DrawDragPreview(VectorMesh& m, float dt);
    void DrawBubble();
    void DrawCell(VectorMesh& m, Core::Cell& c, CellFx& fx, float dt);
    void UpdateLabel(const Core::Cell& c, CellFx& fx, int tier, float orb, float dim, float dt);
    void DrawStatus(VectorMesh& m, const Core::Cell& c, float r);
    void DrawFlashes(VectorMesh& m, float dt);
    void DrawSparks(VectorMesh& m, float dt);
    void DrawBits(VectorMesh& m, float dt);
    void DrawTrails(VectorMesh& fx);
    void UpdateFloaters(float dt);

    void OnCut(Core::Tentacle& t);
    void OnBurstHit(Core::Burst& b);
    void OnClashCut(float x, float y, float e, int fa, int fb);
    void OnRetracted(Core::Tentacle& t, float n);
    void OnRevived(Core::Cell& c);
    void OnShielded(Core::Cell& c);

    uint32_t Color(int faction) const;
    float Random(float lo, float hi);
    CellFx* FxOf(const Core::Cell& c);
    bool RainbowPlayer(int faction) const;

    GameView& _view;
    Core::World* _world = nullptr;  // the world the handlers are installed on
    Platform::NodeRef _bgNode, _mainNode, _labelNode, _fxNode;
    VectorBatch* _bg = nullptr;
    VectorBatch* _main = nullptr;
    MatchLabels* _labels = nullptr;
    VectorBatch* _fx = nullptr;

    std::vector<CellFx> _cfx;  // one per cell, in World::Cells order
    // Records of the tentacles alive now, by rising id, in the first _tfxLive places; those after
    // them are free for new tentacles.
    std::vector<TentFx> _tfx;
    size_t _tfxLive = 0;
    uint32_t _frame = 0;  // Draw calls so far
    std::vector<Spark> _sparks;
    std::vector<Flash> _flashes;
    std::vector<Mote> _motes;
    std::vector<Floater> _floaters;
    std::vector<MatchLabels::Label*> _floaterPool;
    std::vector<ScaleBit> _bits;
    std::vector<FailLine> _failLines;
    std::vector<Platform::Vec2> _pts;
    std::vector<Platform::Vec2> _path;
    std::vector<float> _pathS;
    std::vector<Platform::Vec2> _drag;
    std::vector<float> _dragS;
    float _dragFlow = 0;
    std::vector<Platform::Vec2> _bp;
    std::vector<float> _bs;
    MatchLabels::Label* _bubbleText = nullptr;
    int _bubbleRevision = -1;
    float _bubbleWidth = 0;  // the bubble's width in its own units
    CellArt::TintAt _rainbowAt;
    CellArt::TintAt _noTint;
    float _halfW = 0;
    float _halfH = 0;
    Core::Rng _rng;

    // Subscription tokens, so the handlers leave with the renderer.
    Core::Event<Core::Cell&, int, int>::Token _captureToken = 0;
    Core::Event<Core::Tentacle&>::Token _cutToken = 0;
    Core::Event<Core::Burst&>::Token _burstToken = 0;
    Core::Event<float, float, float, int, int>::Token _clashToken = 0;
    Core::Event<Core::Tentacle&, float>::Token _retractToken = 0;
    Core::Event<Core::Cell&>::Token _reviveToken = 0;
    Core::Event<Core::Cell&>::Token _shieldToken = 0;
};

}  // namespace Ovalisk::Game
