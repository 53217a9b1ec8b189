/*
 * Plays a series of short scripted matches in a hidden window and saves pictures of chosen moments
 * as numbered PNG files. Each match is a level plus a list of cues; Tour::Play takes the cues
 * strictly in order, at most one per frame, and passes a cue's picture name from the update to the
 * render of the same frame. World and view events raise counters in Script, which later cues wait
 * for. Time is simulated, so cues refer to match seconds and not to the speed of the machine. The
 * first failure ends the run.
 */
#include "app/dev/MatchShots.h"

#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <vector>

#include "app/shell/MatchStage.h"
#include "core/Fac.h"
#include "core/V2.h"
#include "game/draw/DrawErrors.h"
#include "game/match/GameView.h"
#include "platform/FrameLoop.h"
#include "platform/Node.h"
#include "platform/Screenshot.h"

namespace Ovalisk::Game {

namespace {

using Core::CellDef;
using Core::Fac;
using Core::V2;

constexpr double FrameSeconds = 1.0 / 60;

// The scripted side of one match: counts the world's events and plays touches as a finger would.
class Script {
public:
    // Set by Tour::Play once the view exists. Play starts each match with a fresh Script, so the
    // clock and the counters begin at zero and a cue cannot be set off by an event of the match
    // before.
    GameView* View = nullptr;
    float Clock = 0;  // seconds since the match began
    int Captures = 0;
    int BurstHits = 0;
    int EndNotices = 0;

    Core::Cell& C(size_t i) { return View->World()->Cells[i]; }
    Core::World& W() { return *View->World(); }
    // Touches go straight to the view in screen coordinates, without SDL's event queue. The id
    // ties a press, its moves and its release together, so it has to be the same in all three.
    void Down(int64_t id, V2 w) { View->Began(id, View->WorldToScreen(w.X, w.Y)); }
    void Move(int64_t id, V2 w) { View->Moved(id, View->WorldToScreen(w.X, w.Y)); }
    void Up(int64_t id, V2 w) { View->Ended_(id, View->WorldToScreen(w.X, w.Y), false); }
    // Direction counts: this asks for the tentacle from src to dst, not the one coming back. With
    // no such tentacle the answer is false, so a cue can wait on it before the link exists.
    bool Attached(size_t src, size_t dst) {
        const Core::Tentacle* t = W().Find(C(src), C(dst));
        return t != nullptr && t->State == Core::TState::Attached;
    }
    bool Clashing(size_t src, size_t dst) {
        const Core::Tentacle* t = W().Find(C(src), C(dst));
        return t != nullptr && t->State == Core::TState::Clash;
    }
};

// One step of a script: waits until At seconds into the match, After seconds after the previous
// step and until Ready holds, then does its action; when it names a picture, the frame after the
// action is written to it.
struct Cue {
    float At = 0;
    float After = 0;
    std::function<bool(Script&)> Ready;
    std::function<void(Script&)> Do;
    std::string Shot;
};

struct Match {
    const char* Name;
    Core::LevelDef Level;
    std::function<void(Script&)> Setup;
    std::vector<Cue> Cues;
    float Timeout;  // seconds; a step that has not come by then fails the run
};

// The position of a cell in the list is the index that Script::C takes, so inserting a cell shifts
// the numbers used in the cues.
Core::LevelDef LevelOf(std::vector<CellDef> cells, std::vector<Core::AIDef> ai = {},
                       std::vector<Core::ObstacleDef> obstacles = {}) {
    Core::LevelDef l;
    l.Name = "shots";
    l.Cells = std::move(cells);
    l.AI = std::move(ai);
    l.Obstacles = std::move(obstacles);
    return l;
}

// The four builders differ in what they wait for: At and ShotAt for a time since the match began,
// Later for a time since the previous cue, When for a condition. A limit of 0 or a null condition
// is met at once, so When(nullptr, ...) simply means the next frame.
Cue At(float t, std::function<void(Script&)> f, std::string shot = {}) {
    return {t, 0, nullptr, std::move(f), std::move(shot)};
}
Cue ShotAt(float t, std::string shot) {
    return {t, 0, nullptr, nullptr, std::move(shot)};
}
Cue Later(float after, std::function<void(Script&)> f, std::string shot = {}) {
    return {0, after, nullptr, std::move(f), std::move(shot)};
}
Cue When(std::function<bool(Script&)> ready, std::function<void(Script&)> f, std::string shot = {}) {
    return {0, 0, std::move(ready), std::move(f), std::move(shot)};
}

Match Links() {
    // 0, 1 own; 2, 3, 4 neutral; 5, 6 red.
    Match m{"links, drag preview, cut and burst",
            LevelOf({CellDef(-380, -120, Fac::Player, 70, 0), CellDef(-380, 150, Fac::Player, 45, 0),
                     CellDef(-90, -160, Fac::Neutral, 30, 0), CellDef(-60, 170, Fac::Neutral, 30, 0),
                     CellDef(160, -20, Fac::Neutral, 20, 0), CellDef(420, 60, Fac::Red, 60, 0),
                     CellDef(380, -220, Fac::Red, 30, 0)},
                    {}, {Core::ObstacleDef(150, 230, 70)}),
            nullptr,
            {},
            12};
    // Finger 1 links cell 0 to cell 2 and finger 2 links cell 1 to cell 3, both letting go some 50
    // to 60 units short of the target's centre. The swipe waits until both are attached. It runs
    // down near x = -225 and meets the upper link at about y = 160; the trail is pictured before
    // the finger lifts, the burst 0.12 s after that picture's release cue.
    m.Cues = {
        At(0.4f, [](Script& s) { s.Down(1, {-380, -120}); }),
        At(0.5f, [](Script& s) { s.Move(1, {-250, -140}); }),
        At(0.6f, [](Script& s) { s.Move(1, {-150, -150}); }, "01_drag_preview"),
        At(0.7f, [](Script& s) { s.Up(1, {-150, -150}); }),
        At(0.8f, [](Script& s) { s.Down(2, {-380, 150}); }),
        At(0.9f, [](Script& s) { s.Move(2, {-200, 160}); }),
        At(1.0f, [](Script& s) { s.Up(2, {-110, 168}); }),
        ShotAt(1.5f, "02_links_growing"),
        When([](Script& s) { return s.Attached(0, 2) && s.Attached(1, 3); }, nullptr, "03_links_attached"),
        // A swipe across the upper link, one movement per frame.
        Later(0.3f, [](Script& s) { s.Down(3, {-230, 260}); }),
        When(nullptr, [](Script& s) { s.Move(3, {-225, 160}); }),
        When(nullptr, [](Script& s) { s.Move(3, {-220, 60}); }, "04_swipe_trail"),
        When(nullptr, [](Script& s) { s.Up(3, {-218, 40}); }),
        Later(0.12f, nullptr, "05_cut_burst"),
        When([](Script& s) { return s.BurstHits > 0; }, nullptr, "06_burst_hit"),
    };
    return m;
}

Match Capture() {
    Match m{"capture",
            LevelOf({CellDef(-200, 0, Fac::Player, 100, 0), CellDef(0, 0, Fac::Neutral, 3, 0),
                     CellDef(400, 200, Fac::Red, 30, 0)}),
            nullptr,
            {},
            8};
    // The tentacle is created directly, as no touch needs to be seen here. The cue for picture 07
    // waits for the capture event instead of a fixed time, so it still catches the moment if the
    // growth speed changes.
    m.Cues = {
        At(0.3f, [](Script& s) { s.W().CreateTentacle(s.C(0), s.C(1), Fac::Player); }),
        When([](Script& s) { return s.Captures > 0; }, nullptr, "07_capture"),
        Later(0.15f, nullptr, "08_capture_rings"),
    };
    return m;
}

Match Clash() {
    Match m{"clash",
            LevelOf({CellDef(-260, 0, Fac::Player, 90, 0), CellDef(260, 0, Fac::Red, 90, 0),
                     CellDef(0, 220, Fac::Neutral, 12, 0), CellDef(0, -220, Fac::Neutral, 12, 0),
                     CellDef(450, 250, Fac::Orange, 40, 0)}),
            nullptr,
            {},
            8};
    // Both tentacles start in the same cue, from cells of equal strength placed evenly at x = -260
    // and x = 260, so they grow towards each other under equal conditions. Picture 10 shows the
    // fight one second after the meeting.
    m.Cues = {
        At(0.3f,
           [](Script& s) {
               s.W().CreateTentacle(s.C(0), s.C(1), Fac::Player);
               s.W().CreateTentacle(s.C(1), s.C(0), Fac::Red);
           }),
        When([](Script& s) { return s.Clashing(0, 1); }, nullptr, "09_clash_meeting"),
        Later(1.0f, nullptr, "10_clash_fight"),
    };
    return m;
}

Match Status() {
    Match m{"fog, intents, shield, frozen opponents",
            // Weak own cells reach little: the fog hides the far enemies' energies.
            LevelOf({CellDef(-350, 0, Fac::Player, 12, 0), CellDef(-150, -200, Fac::Player, 8, 0),
                     CellDef(0, 150, Fac::Neutral, 10, 0), CellDef(300, 100, Fac::Red, 70, 0),
                     CellDef(350, -150, Fac::Red, 40, 0), CellDef(100, -60, Fac::Neutral, 25, 0)},
                    {Core::AIDef(Fac::Red, 2)}),
            [](Script& s) {
                // The opponents are frozen before the first frame, and the intents shown in
                // picture 11 are added by hand in the cues: red cell 3 towards cell 2, red cell 4
                // towards cell 1.
                s.W().Mods.Fog = true;
                s.View->SetAIFrozen(true);
            },
            {},
            6};
    m.Cues = {
        At(0.5f,
           [](Script& s) {
               s.View->AddIntent(s.C(3), s.C(2));
               s.View->AddIntent(s.C(4), s.C(1));
           }),
        ShotAt(0.9f, "11_fog_intents"),
        At(1.2f, [](Script& s) { s.View->Shield(s.C(0), 8); }),
        ShotAt(1.6f, "12_shield"),
        At(1.8f,
           [](Script& s) {
               // Sets the timer on each opponent itself, apart from the view-wide freeze made in
               // the setup, and gives it half a second before picture 13.
               for (const auto& ai : s.View->AIs()) ai->FrozenFor = 5;
           }),
        ShotAt(2.3f, "13_frozen_opponents"),
    };
    return m;
}

Match Bubble() {
    Match m{"link bubble and a refused link",
            LevelOf({CellDef(-300, 0, Fac::Player, 30, 0), CellDef(-300, 200, Fac::Player, 30, 0),
                     CellDef(0, 0, Fac::Neutral, 10, 0), CellDef(450, 250, Fac::Red, 20, 0),
                     CellDef(-60, -220, Fac::Neutral, 10, 0)},
                    {}, {Core::ObstacleDef(-170, -60, 50)}),
            [](Script& s) { s.W().CreateTentacle(s.C(0), s.C(2), Fac::Player); },
            {},
            6};
    // The setup's link to cell 2 takes cell 0's slot, so pointing at cell 1 shows the full bubble
    // and pointing back at cell 2 the linked one. Finger 1 lets go over cell 1, and picture 16
    // follows 0.05 s later to catch the snap back. Finger 2 then aims from cell 1 at cell 4; that
    // straight line passes about 16 units from the centre of the obstacle at (-170, -60), so it is
    // blocked.
    m.Cues = {
        At(0.5f, [](Script& s) { s.Down(1, {-300, 0}); }),
        At(0.6f, [](Script& s) { s.Move(1, {-300, 100}); }),
        At(0.7f, [](Script& s) { s.Move(1, {-300, 150}); }),
        ShotAt(0.95f, "14_bubble_no_slot"),
        At(1.0f, [](Script& s) { s.Move(1, {-40, 0}); }),
        ShotAt(1.3f, "15_bubble_linked"),
        At(1.4f, [](Script& s) { s.Move(1, {-300, 150}); }),
        At(1.5f, [](Script& s) { s.Up(1, {-300, 150}); }),
        ShotAt(1.55f, "16_refused_snap_back"),
        At(1.8f, [](Script& s) { s.Down(2, {-300, 200}); }),
        At(1.9f, [](Script& s) { s.Move(2, {-150, -150}); }),
        At(2.0f, [](Script& s) { s.Move(2, {-90, -200}); }),
        ShotAt(2.2f, "17_bubble_blocked"),
        At(2.3f, [](Script& s) { s.Up(2, {-90, -200}); }),
    };
    return m;
}

Match Won() {
    Match m{"won",
            LevelOf({CellDef(-200, 0, Fac::Player, 120, 0), CellDef(150, 0, Fac::Red, 2, 0),
                     CellDef(0, 200, Fac::Neutral, 10, 0)}),
            nullptr,
            {},
            16};
    // Cell 1 is the only red cell, so its capture decides the match. The view reports the end
    // through Ended() and through the OnEnded event, and each gets its own cue and picture.
    m.Cues = {
        At(0.3f, [](Script& s) { s.W().CreateTentacle(s.C(0), s.C(1), Fac::Player); }),
        When([](Script& s) { return s.View->Ended(); }, nullptr, "18_won"),
        When([](Script& s) { return s.EndNotices > 0; }, nullptr, "19_won_notice"),
    };
    return m;
}

Match Lost() {
    Match m{"lost and revived",
            LevelOf({CellDef(-150, 0, Fac::Player, 2, 0), CellDef(200, 0, Fac::Red, 150, 0),
                     CellDef(0, 220, Fac::Neutral, 10, 0)}),
            nullptr,
            {},
            20};
    // The revival waits for the end notice, not just for Ended(), so it comes after the loss has
    // been announced. Picture 22 is taken 0.4 s after picture 21, about 0.45 s after the revival.
    m.Cues = {
        At(0.3f, [](Script& s) { s.W().CreateTentacle(s.C(1), s.C(0), Fac::Red); }),
        When([](Script& s) { return s.View->Ended(); }, nullptr, "20_lost"),
        When([](Script& s) { return s.EndNotices > 0; }, [](Script& s) { s.View->Revive(40, 5); }),
        Later(0.05f, nullptr, "21_revive_flash"),
        Later(0.4f, nullptr, "22_invulnerable"),
    };
    return m;
}

class Tour {
public:
    Tour(MatchStage& stage, std::filesystem::path dir) : _stage(stage), _dir(std::move(dir)) {}

    bool Play(Match& match, std::string& error) {
        std::cout << "shots: " << match.Name << std::endl;
        // The stage is shared by the matches, so the previous view leaves its field before the
        // next one is created there.
        if (_view != nullptr) _view->GetNode()->Destroy();
        _script = Script();
        _view = GameView::Create(_stage.Field(), match.Level, _stage.Camera(), false);
        _script.View = _view;
        // The handlers count into _script through this, so the Tour must outlive the view. They
        // are attached before the setup runs, so an event raised there is counted too.
        _view->World()->OnCapture.Subscribe([this](Core::Cell&, int, int) { ++_script.Captures; });
        _view->World()->OnBurstHit.Subscribe([this](Core::Burst&) { ++_script.BurstHits; });
        _view->OnEnded.Subscribe([this](int, float) { ++_script.EndNotices; });
        if (match.Setup) match.Setup(_script);

        double clock = 0;
        // Every reading of this clock moves it on by 1/60 s, whatever the real time, so a slow
        // picture does not make the match jump ahead.
        Platform::FrameLoop loop(_stage.GetWindow(), _stage.GetScene(), [&clock] { return clock += FrameSeconds; });
        size_t next = 0;
        float since = 0;  // seconds since the previous cue
        std::string shot;
        loop.OnUpdate = [&](float dt) {
            _stage.BeginFrame();
            _script.Clock += dt;
            since += dt;
            // Cleared before the early returns below, or a frame that waits for its next cue would
            // write the last picture again.
            shot.clear();
            if (next >= match.Cues.size()) return;
            Cue& cue = match.Cues[next];
            // The time limits come before Ready, so a condition is not even asked until they have
            // passed. Taking a cue restarts since, which makes the next cue's After count from
            // this frame.
            if (_script.Clock < cue.At || since < cue.After) return;
            if (cue.Ready && !cue.Ready(_script)) return;
            if (cue.Do) cue.Do(_script);
            shot = cue.Shot;
            since = 0;
            ++next;
        };
        bool written = true;
        loop.OnLateUpdate = [&](float dt) { _stage.Advance(dt); };
        loop.OnRender = [&](float) {
            _stage.Render();
            // A picture without cells is no picture of the match: the tour stops and says why.
            if (std::string drawing = DrawErrors::First(_stage.GetScene()); !drawing.empty()) {
                error = "the match cannot be drawn: " + drawing;
                // Ends the loop below; the error text is already set. A failed screenshot takes
                // the same way out.
                written = false;
                return;
            }
            if (shot.empty()) return;
            const std::filesystem::path file = _dir / (shot + ".png");
            if (!Platform::Screenshot::Capture(file, error)) written = false;
            std::cout << "  " << file.string() << std::endl;
        };
        while (next < match.Cues.size() && written) {
            // Measured in match time, not real time. The step number in the message counts from 1,
            // so next = 0 is reported as step 1.
            if (_script.Clock > match.Timeout) {
                error = std::string("the scripted match '") + match.Name + "' never reached its step " +
                        std::to_string(next + 1);
                return false;
            }
            if (!loop.Step()) {
                error = "the window was closed";
                return false;
            }
        }
        // The frame that took the last picture still renders it in OnRender above.
        return written;
    }

private:
    MatchStage& _stage;
    std::filesystem::path _dir;
    GameView* _view = nullptr;
    Script _script;
};

}  // namespace

int MatchShots::Run(const std::string& dir, std::string& error) {
    std::error_code ec;
    // A folder that already exists is not an error here; the error code is set only when it could
    // not be made.
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        error = "cannot make the shots folder '" + dir + "': " + ec.message();
        return 1;
    }
    MatchStage::Options options;
    options.Hidden = true;
    // The clock is simulated, so waiting for the display would only slow the run down.
    options.VSync = false;
    options.Width = 1600;
    options.Height = 720;
    std::unique_ptr<MatchStage> stage = MatchStage::Open(options, error);
    if (!stage) return 1;
    Tour tour(*stage, dir);
    // The order follows the picture numbers, 01 in Links to 22 in Lost. When a match fails, the
    // ones after it are not played, but pictures already written stay in the folder.
    std::vector<Match> matches = {Links(), Capture(), Clash(), Status(), Bubble(), Won(), Lost()};
    for (Match& m : matches) {
        if (!tour.Play(m, error)) return 1;
    }
    return 0;
}

}  // namespace Ovalisk::Game
