/*
 * Runs one match, or a self-playing demo, from level setup to the end notice. Setup builds the
 * world, its AI controllers and the optional renderer, and turns world events into sound and
 * camera shake. Frame then steps pending delays, input, simulation, the end check, the camera and
 * drawing, in that order. A decided match stops the simulation but keeps its frames running, so
 * that the delayed notice can go out and Revive can resume play; a decided demo replaces itself
 * with a new view.
 */
#include "game/match/GameView.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "core/Fac.h"
#include "game/draw/CameraFit.h"
#include "game/draw/FieldCamera.h"
#include "game/match/Feedback.h"
#include "game/match/MatchRenderer.h"
#include "platform/Camera.h"
#include "platform/Node.h"
#include "platform/Scene.h"

namespace Ovalisk::Game {

using Core::Fac;

GameView::GameView() : _shakeRng(Core::Rng::FromClock()) {}

GameView::~GameView() = default;

GameView* GameView::Create(Platform::Node& parent, const Core::LevelDef& level, Platform::Camera& cam,
                           bool demo, bool draw) {
    Platform::Node* node = parent.GetScene().CreateNode(demo ? "DemoView" : "GameView", &parent);
    GameView* view = node->AddComponent<GameView>();
    // Setup reads _draw to decide whether to create a renderer, so it must be set first.
    view->_draw = draw;
    view->Setup(level, cam, demo);
    return view;
}

// Half extents around the origin that hold the level, at least 420 by 260. A cell at x = 500 gives
// 500 + 88 = 588; an obstacle there with radius 60 gives 500 + 60 - 40 + 88 = 608, which is 48
// beyond its edge.
Platform::Vec2 GameView::ContentHalfSize(const Core::LevelDef& level) {
    float hx = 0;
    float hy = 0;
    for (const Core::CellDef& c : level.Cells) {
        hx = std::max(hx, std::fabs(c.X));
        hy = std::max(hy, std::fabs(c.Y));
    }
    for (const Core::ObstacleDef& o : level.Obstacles) {
        hx = std::max(hx, std::fabs(o.X) + o.R - 40);
        hy = std::max(hy, std::fabs(o.Y) + o.R - 40);
    }
    // The extra 50 in height leaves room for the HUD.
    return {std::max(hx + 88, 420.0f), std::max(hy + 88 + 50, 260.0f)};
}

void GameView::Setup(const Core::LevelDef& level, Platform::Camera& cam, bool demo) {
    _level = level;
    _cam = &cam;
    _camNode.reset();
    // Room for the end notice and the effects' delays, so the end of a match allocates nothing.
    _delays.reserve(8);
    _delayBatch.reserve(8);
    const Platform::Scene& scene = GetNode()->GetScene();
    // The node reference is taken just for the scene's main field camera; OnDestroy uses it to
    // tell whether that camera still exists.
    if (FieldCamera::Main(scene) == &cam) _camNode = scene.Find(FieldCamera::NodeName)->Ref();
    _camBase = {0, 0, -10};
    _demo = demo;
    // The controllers hold a reference to the old world, so they go before it is replaced.
    _ais.clear();
    _renderer.reset();
    _world = std::make_unique<Core::World>(std::span<const Core::CellDef>(_level.Cells),
                                           std::span<const Core::ObstacleDef>(_level.Obstacles));
    CameraFit::SetContent(ContentHalfSize(_level));
    // Seed 0: every controller draws its own numbers from the clock.
    if (demo) _ais.push_back(std::make_unique<Core::AIController>(*_world, Fac::Player, 2, 0));
    for (const Core::AIDef& ai : _level.AI)
        _ais.push_back(
            std::make_unique<Core::AIController>(*_world, ai.Faction, demo ? 2 : ai.Difficulty, 0));

    if (_draw) {
        _renderer = std::make_unique<MatchRenderer>(*this);
        _renderer->Setup();
    }

    _world->OnCapture.Subscribe([this](Core::Cell& c, int from, int to) { HandleCapture(c, from, to); });
    _world->OnCut.Subscribe([this](Core::Tentacle&) {
        if (!_demo && Feedback::I) Feedback::I->Slice();
    });
    _world->OnConnect.Subscribe([this](Core::Tentacle& t) {
        if (!_demo && t.Faction == Fac::Player && Feedback::I) Feedback::I->Connect();
    });
}

// Delays advance even while the game is paused or ended, since the end notice itself is one of
// them.
void GameView::Frame(float dt) {
    if (!_world) return;
    _t += dt;
    StepDelays(dt);
    // An end notice's listener may have replaced this view.
    if (GetNode() != nullptr && GetNode()->IsDestroyed()) return;
    if (!_demo && !Paused && !_ended) HandleInput();
    if (!Paused && !_ended) {
        Simulate(dt);
        // True means that a demo has destroyed this view's node, so nothing more may be moved or
        // drawn here.
        if (CheckEnd()) return;
    }
    MoveCamera(dt);
    if (_renderer) {
        _renderer->Draw(dt);
    } else {
        DropReleasedTrails();
    }
}

void GameView::DropReleasedTrails() {
    std::erase_if(_trails, [this](const std::shared_ptr<Trail>& trail) {
        // A trail still under a finger stays, however old its last point is.
        const bool held = std::any_of(_touches.begin(), _touches.end(),
                                      [&trail](const auto& touch) { return touch.second.Path == trail; });
        return !held && (trail->empty() || _t - trail->back().T >= MatchRenderer::TrailFade);
    });
}

void GameView::Simulate(float dt) {
    _subSteps = 0;
    // Time beyond MaxFrameSim is dropped, so a long hitch slows the match instead of causing a
    // burst of steps. The loop's small threshold avoids an extra step for a rounding remainder.
    float left = std::min(dt, MaxFrameSim);
    while (left > 0.00001f) {
        const float step = std::min(left, MaxStep);
        if (!_aiFrozen) {
            for (auto& ai : _ais) ai->Update(step);
        }
        _world->Update(step);
        left -= step;
        ++_subSteps;
    }
}

bool GameView::CheckEnd() {
    // Zero means undecided, a positive result a win and a negative one a loss.
    const int r = _world->Result();
    if (r == 0) return false;
    if (_demo) {
        RestartDemo();
        return true;
    }
    _ended = true;
    _endQueued = true;
    // A drag in progress must not carry on if the match is revived.
    _touches.clear();
    PickCell = nullptr;
    if (Feedback::I) {
        if (r >= 1)
            Feedback::I->Win();
        else
            Feedback::I->Lose();
    }
    // Nothing steps the world once it is decided, so its result and clock are read when the notice
    // goes out; the small capture keeps the notice inside std::function's own storage.
    const int serial = ++_endSerial;
    Delay(r > 0 ? WinDelay : LoseDelay, [this, serial] {
        // The serial matters when a revived match ends again before the first notice is due:
        // _endQueued is true once more, but the old notice carries serial 1 against the current 2
        // and is dropped.
        if (!_endQueued || serial != _endSerial) return;
        _endQueued = false;
        OnEnded.Raise(_world->Result(), _world->Time);
    });
    return false;
}

void GameView::Delay(float seconds, std::function<void()> action) {
    _delays.push_back(Runner::Co(seconds, std::move(action)));
}

// Actions may start new delays (they wait for the next frame) or revive the match.
void GameView::StepDelays(float dt) {
    if (_delays.empty()) return;
    _delayBatch.clear();
    // Actions may push into _delays, which could move its storage, so the loop walks a separate
    // batch. Swapping also keeps the reserved room of both lists.
    _delayBatch.swap(_delays);
    for (Runner::Routine& r : _delayBatch) {
        // Step returns false while time remains; such a routine goes back for the next frame.
        if (!r.Step(dt)) _delays.push_back(std::move(r));
    }
    _delayBatch.clear();
}

void GameView::MoveCamera(float dt) {
    if (_cam == nullptr) return;
    if (_shake > 0) {
        _shake = std::max(0.0f, _shake - 3 * dt);
        // Squaring makes the shake die away quickly: a strength of 0.6 starts just under 3.6 units
        // and is gone after 0.2 s. The offset is added to _camBase, so it does not build up over
        // frames.
        const float a = 10 * _shake * _shake;
        const float ox = static_cast<float>(_shakeRng.Range(-a, a));
        const float oy = static_cast<float>(_shakeRng.Range(-a, a));
        _cam->Position = _camBase + Platform::Vec3{ox, oy, 0};
    } else {
        _cam->Position = _camBase;
    }
}

void GameView::RestartDemo() {
    Platform::Node* node = GetNode();
    // The parent is looked up before the node is destroyed. The level, camera and draw flag are
    // still read from this object afterwards, so it has to outlive the Destroy call.
    Platform::Node* parent = node->Parent() ? node->Parent() : &node->GetScene().Root();
    node->Destroy();
    GameView* fresh = Create(*parent, _level, *_cam, true, _draw);
    OnRestarted.Raise(*fresh);
}

void GameView::HandleCapture(Core::Cell& c, int from, int to) {
    if (from == Fac::Player) {
        _playerLostCell = true;
        _lastLost = &c;
    }
    if (_demo) return;
    if (Feedback::I) Feedback::I->Capture(to == Fac::Player, from == Fac::Player);
    if (from == Fac::Player || to == Fac::Player)
        _shake = std::max(_shake, from == Fac::Player ? 0.6f : 0.35f);
}

// Needs an ended match and a cell the player has lost; otherwise it returns false and changes
// nothing. Clearing _endQueued cancels a notice that has not gone out yet. OnRevived listeners run
// while _ended is still true.
bool GameView::Revive(float energy, float invuln) {
    if (_lastLost == nullptr || !_ended) return false;
    _world->Revive(*_lastLost, Fac::Player, energy, invuln);
    OnRevived.Raise(*_lastLost);
    _shake = 0.5f;
    _ended = false;
    _endQueued = false;
    return true;
}

void GameView::Shield(Core::Cell& c, float seconds) {
    // The new time replaces what is left of an earlier shield; it is not added.
    c.Shield = seconds;
    OnShielded.Raise(c);
}

void GameView::AddIntent(Core::Cell& src, Core::Cell& dst) {
    // The intent keeps the addresses of both cells, so they must outlive it.
    _intents.push_back({&src, &dst, 0});
}

float GameView::Power(int faction) const {
    return _world ? _world->FactionPower(faction) : 0.0f;
}

Platform::Vec2 GameView::WorldToScreen(float x, float y) const {
    return _cam ? _cam->WorldToScreen({x, y}) : Platform::Vec2{x, y};
}

void GameView::SetAIFrozen(bool frozen) {
    _aiFrozen = frozen;
    // The flag stops the controllers in Simulate, while the world gets the one faction exempt from
    // its freeze, or -1 to lift it.
    if (_world) _world->FreezeExcept = frozen ? Fac::Player : -1;
}

void GameView::OnDestroy() {
    // When the whole scene is torn down at exit, the field camera may be gone before this view.
    const bool cameraGone = _camNode && !*_camNode;
    // Puts the camera back in case the view ends in the middle of a shake.
    if (_cam && !cameraGone) _cam->Position = _camBase;
}

}  // namespace Ovalisk::Game
