#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/AIController.h"
#include "core/Event.h"
#include "core/LevelDef.h"
#include "core/Rng.h"
#include "core/V2.h"
#include "core/World.h"
#include "game/progress/Runner.h"
#include "platform/Component.h"
#include "platform/Node.h"
#include "platform/Vector.h"

namespace Ovalisk::Platform {
class Camera;
class Input;
class Node;
}  // namespace Ovalisk::Platform

namespace Ovalisk::Game {

class MatchRenderer;

// One match on screen: builds the World of a level and its computer opponents, turns touches into
// links and cuts, advances everything in sub-steps of at most 1/60 s, notices the end and tells the
// shell after a short pause. The same class runs the menu's background match in demo mode, where
// a computer plays the player's side, no input is taken, nothing sounds and a decided match
// starts over.
//
// Driving lives in GameView.cpp, touch handling in GameViewTouch.cpp; the drawing is the
// MatchRenderer, which reads the state below (it is a friend), subscribes to the world's events
// and to OnRevived / OnShielded for its effects, and is only made for views that draw. All timing
// is real time: only Paused stops a match.
class GameView : public Platform::Component {
public:
    // A link drag aims at the cell whose rim is nearest the finger, if closer than this.
    static constexpr float SnapGap = 70;
    // A swipe's cut line reaches this far beyond both ends of the finger's trail.
    static constexpr float CutSlack = 12;
    // Seconds between the decisive frame and the end notice, for a win and for a loss.
    static constexpr float WinDelay = 1.3f;
    static constexpr float LoseDelay = 0.9f;
    // Longest sub-step and the most simulated time per frame; longer frames slow the match down.
    static constexpr float MaxStep = 1.0f / 60.0f;
    static constexpr float MaxFrameSim = 0.1f;

    struct TrailPt {
        Core::V2 P;
        float T = 0;  // _t when recorded; set to the release time when the finger lifts
    };
    using Trail = std::vector<TrailPt>;

    // One finger in progress. The trail is shared with _trails, where it stays until the drawing
    // has faded it out after the finger lifted.
    struct TouchState {
        bool Link = false;            // counts as a link drag right now
        Core::Cell* Src = nullptr;    // the player cell the touch started at
        bool OnCell = false;          // started on that cell itself, not just beside it
        Core::V2 Pos;                 // last world position
        std::shared_ptr<Trail> Path;  // the finger's trail
    };

    // A link a telegraphing opponent announced; the drawing ages and drops it.
    struct Intent {
        Core::Cell* Src = nullptr;
        Core::Cell* Dst = nullptr;
        float Life = 0;
    };

    // What the link bubble shows, worked out by UpdateBubble; the drawing applies it to its nodes
    // (size: the label's preferred width + 48 by 56, outline in Accent offset by (2, -2)).
    struct BubbleLook {
        bool Shown = false;
        std::string Text;
        bool Error = false;
        uint32_t Background = 0;
        uint32_t Accent = 0;
        uint32_t LabelColor = 0;
        Core::V2 Pos;      // in the label canvas (world units), shake included
        int Revision = 0;  // changes whenever the text does
    };

    // Makes the node "GameView" ("DemoView" in demo mode) under `parent`, attaches a view to it
    // and sets the match up. With `draw` false no renderer is made (tests, tools without GL).
    static GameView* Create(Platform::Node& parent, const Core::LevelDef& level, Platform::Camera& cam,
                            bool demo, bool draw = true);
    // The half extent of the field the camera must show for `level`.
    static Platform::Vec2 ContentHalfSize(const Core::LevelDef& level);

    // Where HandleInput reads touches (and the mouse, as finger -1) from; set once by start-up.
    static inline const Platform::Input* InputSource = nullptr;
    // Whether a screen point lies over a UI element; touches that begin there never reach the field.
    static inline std::function<bool(Platform::Vec2 screen)> OverUI;

    GameView();
    ~GameView() override;

    void Setup(const Core::LevelDef& level, Platform::Camera& cam, bool demo);
    // One displayed frame of dt real seconds: input, simulation, end check, camera, drawing.
    void Frame(float dt);

    // Demo only: replaces this view by a fresh demo of the same level, camera and parent.
    void RestartDemo();
    // A delayed action of `seconds` real seconds, stepped by this view and dropped with it.
    void Delay(float seconds, std::function<void()> action);

    void HandleCapture(Core::Cell& c, int from, int to);
    // The revive offer: brings the last lost player cell back. Only after the match ended with a
    // lost cell; false (and nothing changes) otherwise. A pending end notice is dropped.
    bool Revive(float energy, float invuln);
    void Shield(Core::Cell& c, float seconds);
    void AddIntent(Core::Cell& src, Core::Cell& dst);
    float Power(int faction) const;
    Platform::Vec2 WorldToScreen(float x, float y) const;

    // Touch handling (GameViewTouch.cpp). Screen positions are pixels, y down.
    void HandleInput();
    void Began(int64_t id, Platform::Vec2 screen);
    void Moved(int64_t id, Platform::Vec2 screen);
    void Ended_(int64_t id, Platform::Vec2 screen, bool cancel);
    Core::V2 ToWorld(Platform::Vec2 screen) const;
    Core::Cell* LinkTarget(const TouchState& st) const;
    int CutAlong(const Trail& trail);
    bool InReach(const Core::Cell& c) const;
    // The first link drag (in touch order) that aims at a target, with what creating its link
    // would give; nullptr when no drag aims anywhere. The bubble follows this drag.
    const TouchState* AimedDrag(Core::CreateResult& result) const;
    // Once per frame from the drag preview: `st` is AimedDrag's touch (or none) and `r` its result.
    void UpdateBubble(const TouchState* st, Core::CreateResult r, float dt);

    Core::World* World() const { return _world.get(); }
    bool Demo() const { return _demo; }
    bool Ended() const { return _ended; }
    bool AIFrozen() const { return _aiFrozen; }
    void SetAIFrozen(bool frozen);
    bool PlayerLostCell() const { return _playerLostCell; }
    Core::Cell* LastLost() const { return _lastLost; }
    const std::vector<std::unique_ptr<Core::AIController>>& AIs() const { return _ais; }
    const Core::LevelDef& Level() const { return _level; }
    float Clock() const { return _t; }
    float Shake() const { return _shake; }
    const BubbleLook& Bubble() const { return _bubbleLook; }
    const std::vector<std::pair<int64_t, TouchState>>& Touches() const { return _touches; }
    const std::vector<std::shared_ptr<Trail>>& Trails() const { return _trails; }
    const std::vector<Intent>& Intents() const { return _intents; }
    // Sub-steps the last simulated frame took.
    int SubSteps() const { return _subSteps; }
    // The drawing of this view; nullptr for a view made without it.
    MatchRenderer* Renderer() const { return _renderer.get(); }

    bool Paused = false;
    std::optional<std::set<int>> Spotlight;
    float SpotDim = 0.4f;
    // When set, the next touch picks a player cell for it instead of making a gesture. The
    // callback gets none when the pick is cancelled; returning false keeps the mode on.
    std::function<bool(Core::Cell*)> PickCell;
    // "none", "cut N" or "link <CreateResult>": how the last finished gesture came out.
    std::string LastGesture = "none";

    Core::Event<int, float> OnEnded;  // result (1 won, -1 lost), match seconds
    Core::Event<> OnPlayerAction;     // the player made a link or a cut
    // For the drawing's effects: a cell came back by a revive, a cell got a shield.
    Core::Event<Core::Cell&> OnRevived;
    Core::Event<Core::Cell&> OnShielded;
    // Demo only: raised with the fresh view that replaces this one.
    Core::Event<GameView&> OnRestarted;

protected:
    void Update(float dt) override { Frame(dt); }
    void OnDestroy() override;

private:
    friend class MatchRenderer;

    static const char* ResultName(Core::CreateResult r);
    void Simulate(float dt);
    // True when the decided match was a demo and this view has just been replaced.
    bool CheckEnd();
    void StepDelays(float dt);
    void MoveCamera(float dt);
    // Without drawing nothing fades a lifted finger's trail, so it goes once it would have faded.
    void DropReleasedTrails();
    TouchState* FindTouch(int64_t id);

    std::unique_ptr<Core::World> _world;
    bool _aiFrozen = false;
    bool _playerLostCell = false;
    Core::Cell* _lastLost = nullptr;
    bool _demo = false;
    bool _ended = false;
    bool _endQueued = false;
    int _endSerial = 0;  // a revive makes any end notice still waiting stale
    std::vector<std::unique_ptr<Core::AIController>> _ais;
    Platform::Camera* _cam = nullptr;
    // Set when _cam is the scene's field camera, whose node the scene may free before this view.
    std::optional<Platform::NodeRef> _camNode;
    Platform::Vec3 _camBase{0, 0, -10};
    float _shake = 0;
    float _t = 0;
    Core::LevelDef _level;
    std::vector<std::pair<int64_t, TouchState>> _touches;
    std::vector<std::shared_ptr<Trail>> _trails;
    std::vector<Intent> _intents;
    std::string _bubbleKey;
    float _bubbleShake = 0;
    Core::V2 _bubblePos;
    BubbleLook _bubbleLook;
    std::vector<Runner::Routine> _delays;
    std::vector<Runner::Routine> _delayBatch;
    Core::Rng _shakeRng;
    bool _draw = true;
    int _subSteps = 0;
    std::string _bubbleText;  // scratch for the bubble's text, reused every frame
    std::unique_ptr<MatchRenderer> _renderer;  // last: it reads the rest while it goes
};

}  // namespace Ovalisk::Game
