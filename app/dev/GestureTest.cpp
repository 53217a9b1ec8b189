/*
 * Runs a table of gesture cases, each in a fresh match on the same small field. A case first
 * prepares the world, then queues SDL events frame by frame, and is judged twice: by the text the
 * view leaves in LastGesture and by a look at the world itself. The harness turns world points
 * into finger or mouse events and steps input and view together at a fixed 1/60 s, so no window or
 * real time is involved. The input source and the UI test are static members of GameView, so only
 * one harness may exist at a time.
 */
#include "app/dev/GestureTest.h"

#include <SDL.h>

#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>
#include <vector>

#include "core/Fac.h"
#include "core/V2.h"
#include "game/draw/DrawErrors.h"
#include "game/match/Feedback.h"
#include "game/match/GameView.h"
#include "game/progress/Save.h"
#include "platform/Audio.h"
#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "platform/Vibration.h"

namespace Ovalisk::Game {

namespace {

using Core::Fac;
using Core::V2;

constexpr int ScreenW = 1280;
constexpr int ScreenH = 720;
constexpr float FrameDt = 1.0f / 60;
// Cells of the test field: two own tier-0 cells, two neutrals to their right, red far away.
constexpr size_t A = 0, B = 1, N = 2, N2 = 4;
constexpr V2 Beside{-273, -46.8f};  // 30 units from A's rim, outside the cell itself

// The order of the cells fixes the indices A, B, N and N2. Index 3 is the red cell, which is why
// N2 is 4 and not 3.
Core::LevelDef TestField() {
    Core::LevelDef l;
    l.Name = "gesture test";
    l.Cells = {Core::CellDef(-300, 0, Fac::Player, 30, 0), Core::CellDef(-300, 200, Fac::Player, 30, 0),
               Core::CellDef(0, 0, Fac::Neutral, 10, 0), Core::CellDef(500, 300, Fac::Red, 10, 0),
               Core::CellDef(0, 200, Fac::Neutral, 10, 0)};
    return l;
}

// The camera shows one world unit per pixel, origin at the screen's centre.
Platform::Vec2 Screen(V2 w) {
    // World y points up and screen y down, hence the subtraction. A's centre (-300, 0) lands on
    // pixel (340, 360).
    return {w.X + ScreenW / 2.0f, ScreenH / 2.0f - w.Y};
}

// One headless match fed through SDL's event queue.
class Harness {
public:
    // The view is created last because it needs the camera set up and the input source in place.
    // OverUI is cleared too, so that a case starts with no UI region unless its own setup adds
    // one.
    Harness() {
        _cam.SetViewport(ScreenW, ScreenH);
        _cam.OrthoHalfHeight = ScreenH / 2.0f;
        _input.SetScreen(ScreenW, ScreenH, {1, 1});
        GameView::InputSource = &_input;
        GameView::OverUI = nullptr;
        View = GameView::Create(_scene.Root(), TestField(), _cam, false, false);
    }
    // The static InputSource would otherwise point at this harness's input after it is gone, and
    // the OverUI set by one case would reach into the next.
    ~Harness() {
        GameView::InputSource = nullptr;
        GameView::OverUI = nullptr;
    }

    Core::Cell& Cell(size_t i) { return View->World()->Cells[i]; }

    // One frame: queue the events, gather them, run the view; the bubble is worked out as the
    // drawing would.
    void Frame(std::vector<SDL_Event> events = {}) {
        // SDL copies the event into its queue, so the vector may die after the call. The order
        // matters: Poll must run after the push and before the view's frame, or the gesture would
        // arrive a frame late. BubbleSeen keeps the last text shown, so a case can still check a
        // bubble that has vanished by the time the gesture is over.
        for (SDL_Event& e : events) SDL_PushEvent(&e);
        _input.Poll();
        View->Frame(FrameDt);
        Core::CreateResult r{};
        const GameView::TouchState* st = View->AimedDrag(r);
        View->UpdateBubble(st, r, FrameDt);
        if (View->Bubble().Shown) BubbleSeen = View->Bubble().Text;
    }

    // SDL finger positions are fractions of the window, not pixels: the world point (-300, 0)
    // becomes x = 340 / 1280 = 0.265625 and y = 360 / 720 = 0.5. The finger id is what keeps
    // simultaneous touches apart.
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, V2 w) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        const Platform::Vec2 s = Screen(w);
        e.tfinger.x = s.X / ScreenW;
        e.tfinger.y = s.Y / ScreenH;
        return e;
    }
    static SDL_Event Mouse(Uint32 type, V2 w) {
        SDL_Event e{};
        e.type = type;
        const Platform::Vec2 s = Screen(w);
        // SDL_Event is a union, so the member filled in has to match the type. Mouse positions are
        // whole pixels; a fraction is cut off by the cast.
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = static_cast<Sint32>(s.X);
            e.motion.y = static_cast<Sint32>(s.Y);
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<Sint32>(s.X);
            e.button.y = static_cast<Sint32>(s.Y);
        }
        return e;
    }

    // Down at the first point, one frame per further point, up at the last; then one frame more.
    void Drag(const std::vector<V2>& path, bool mouse, SDL_FingerID id = 11) {
        // The path must hold at least one point, since front and back are read unchecked. The
        // release repeats the last point, so a path of three points takes five frames: down, two
        // moves, up and the closing one.
        Frame({mouse ? Mouse(SDL_MOUSEBUTTONDOWN, path.front()) : Finger(SDL_FINGERDOWN, id, path.front())});
        for (size_t i = 1; i < path.size(); ++i)
            Frame({mouse ? Mouse(SDL_MOUSEMOTION, path[i]) : Finger(SDL_FINGERMOTION, id, path[i])});
        Frame({mouse ? Mouse(SDL_MOUSEBUTTONUP, path.back()) : Finger(SDL_FINGERUP, id, path.back())});
        Frame();
    }

    // Grows src -> dst until it is attached.
    bool Attach(size_t src, size_t dst) {
        // Creates the tentacle directly in the world, so a setup leaves no gesture behind. It is
        // looked up afresh every frame and may be absent; after 600 frames, 10 seconds of match
        // time, the setup counts as failed.
        View->World()->CreateTentacle(Cell(src), Cell(dst), Fac::Player);
        for (int i = 0; i < 600; ++i) {
            const Core::Tentacle* t = View->World()->Find(Cell(src), Cell(dst));
            if (t != nullptr && t->State == Core::TState::Attached) return true;
            Frame();
        }
        return false;
    }

    // Asks for less than Attach does: an active tentacle is enough, so a link just made by a
    // gesture counts without waiting for it to reach its target.
    bool Linked(size_t src, size_t dst) {
        const Core::Tentacle* t = View->World()->Find(Cell(src), Cell(dst));
        return t != nullptr && t->Active();
    }

    int ActiveTentacles() {
        int n = 0;
        for (const Core::Tentacle* t : View->World()->Tentacles)
            n += t->Faction == Fac::Player && t->Active();
        return n;
    }

    GameView* View = nullptr;
    std::string BubbleSeen;

private:
    Platform::Scene _scene;
    Platform::Camera _cam;
    Platform::Input _input;
};

// What a case expects of the world afterwards: empty when it holds, else what is wrong.
using Check = std::function<std::string(Harness&)>;

// Gesture must equal the view's LastGesture exactly, with "none" for a touch that leaves no
// gesture. World is checked as well, so a right label with a wrong effect still fails.
struct Case {
    const char* Name;
    std::function<bool(Harness&)> Setup;  // false when the setting could not be made
    std::function<void(Harness&)> Act;
    const char* Gesture;
    Check World;
};

// Takes a plain function pointer, so the lambdas passed here cannot capture. The message is kept
// as a pointer and must outlive the check, which string literals do.
Check Expect(bool (*holds)(Harness&), const char* what) {
    return [holds, what](Harness& h) { return holds(h) ? std::string() : std::string(what); };
}

bool AttachAN(Harness& h) {
    return h.Attach(A, N);
}

bool Nothing(Harness&) {
    return true;
}

std::vector<Case> Cases() {
    std::vector<Case> cases;
    // Both events are gathered by the same Poll, so the press and the release reach the view in
    // one frame. The two empty frames give a late effect the chance to show up.
    cases.push_back({"tap, finger down and up within one frame", Nothing,
                     [](Harness& h) {
                         h.Frame({Harness::Finger(SDL_FINGERDOWN, 3, {-300, 0}),
                                  Harness::Finger(SDL_FINGERUP, 3, {-300, 0})});
                         h.Frame();
                         h.Frame();
                     },
                     "none",
                     Expect([](Harness& h) { return h.ActiveTentacles() == 0; }, "a tap made a tentacle")});
    cases.push_back({"tap, mouse", Nothing,
                     [](Harness& h) {
                         h.Frame({Harness::Mouse(SDL_MOUSEBUTTONDOWN, {-300, 0})});
                         h.Frame({Harness::Mouse(SDL_MOUSEBUTTONUP, {-300, 0})});
                         h.Frame();
                     },
                     "none",
                     Expect([](Harness& h) { return h.ActiveTentacles() == 0; }, "a tap made a tentacle")});
    // N's rim is 24 from its centre at x = 0, so letting go at x = -84 leaves a gap of 60. With
    // the next case, which stops at x = -99 and a gap of 75, this brackets the snap distance.
    cases.push_back({"link 60 from the target's rim (mouse)", Nothing,
                     [](Harness& h) {
                         h.Drag({{-300, 0}, {-150, 0}, {-84, 0}}, true);
                     },
                     "link Ok", Expect([](Harness& h) { return h.Linked(A, N); }, "no tentacle A -> N")});
    cases.push_back(
        {"link 75 from the target's rim", Nothing,
         [](Harness& h) {
             h.Drag({{-300, 0}, {-150, 0}, {-99, 0}}, false);
         },
         "none",
         Expect([](Harness& h) { return h.ActiveTentacles() == 0; }, "a tentacle beyond the snap gap")});
    // The tentacle from A to N lies along y = 0, and the swipe crosses it at x = -150, going from
    // y = 60 to y = -60.
    cases.push_back({"swipe across an own tentacle", AttachAN,
                     [](Harness& h) {
                         h.Drag({{-150, 60}, {-150, 0}, {-150, -60}}, false);
                     },
                     "cut 1",
                     Expect([](Harness& h) { return !h.Linked(A, N); }, "the tentacle was not cut")});
    // This swipe stops at y = 10 without touching the line y = 0 and must still cut; the next one
    // stops at y = 14 and must not. The slack therefore has to lie between 10 and 14 units.
    cases.push_back({"swipe ending 10 short of the tentacle (slack)", AttachAN,
                     [](Harness& h) {
                         h.Drag({{-150, 60}, {-150, 35}, {-150, 10}}, true);
                     },
                     "cut 1", Expect([](Harness& h) { return !h.Linked(A, N); }, "the slack did not reach")});
    // "cut 0" differs from "none": the swipe is still taken as a cut, but one that hit nothing.
    cases.push_back({"swipe ending 14 short of the tentacle", AttachAN,
                     [](Harness& h) {
                         h.Drag({{-150, 60}, {-150, 35}, {-150, 14}}, false);
                     },
                     "cut 0", Expect([](Harness& h) { return h.Linked(A, N); }, "cut beyond the slack")});
    // Starts about 54 units from A's centre, outside its rim of 24, so the drag has to be read as
    // a swipe and not as a link from A. It crosses y = 0 at x = -200.
    cases.push_back({"swipe starting beside an own cell", AttachAN,
                     [](Harness& h) {
                         h.Drag({Beside, {-200, -40}, {-200, 40}, {-200, 100}}, false);
                     },
                     "cut 1",
                     Expect([](Harness& h) { return !h.Linked(A, N); }, "the tentacle was not cut")});
    cases.push_back(
        {"two fingers linking at once", Nothing,
         [](Harness& h) {
             using H = Harness;
             h.Frame({H::Finger(SDL_FINGERDOWN, 1, {-300, 0}), H::Finger(SDL_FINGERDOWN, 2, {-300, 200})});
             h.Frame(
                 {H::Finger(SDL_FINGERMOTION, 1, {-150, 0}), H::Finger(SDL_FINGERMOTION, 2, {-150, 200})});
             h.Frame({H::Finger(SDL_FINGERMOTION, 1, {-60, 0}), H::Finger(SDL_FINGERMOTION, 2, {-60, 200})});
             // The fingers lift in the opposite order to their ids and a frame apart. LastGesture
             // holds just one result, so the world check has to confirm both links.
             h.Frame({H::Finger(SDL_FINGERUP, 2, {-60, 200})});
             h.Frame({H::Finger(SDL_FINGERUP, 1, {-60, 0})});
             h.Frame();
         },
         "link Ok",
         Expect([](Harness& h) { return h.Linked(A, N) && h.Linked(B, N2); }, "not both tentacles made")});
    // The setup already uses A's one slot for N, hence the 1/1 in the bubble. The drag ends 50
    // units from B's centre, 26 from its rim, near enough to be a link attempt.
    cases.push_back({"refused link: no free slot", AttachAN,
                     [](Harness& h) {
                         // Requests are kept in a static list, so one left by an earlier case
                         // could otherwise satisfy the check below.
                         Platform::Vibration::ClearRequests();
                         h.Drag({{-300, 0}, {-300, 100}, {-300, 150}}, false);
                     },
                     "link NoSlot",
                     [](Harness& h) {
                         std::string wrong;
                         if (h.BubbleSeen != "触手已满 1/1") wrong += "bubble said '" + h.BubbleSeen + "'; ";
                         const auto& v = Platform::Vibration::Requests();
                         if (v.empty() || v.back() != Platform::Vibration::Request{40, 60})
                             wrong += "no 40 ms vibration; ";
                         if (h.Linked(A, B)) wrong += "a refused link was made; ";
                         return wrong;
                     }});
    // BubbleSeen doubles as the record of what the callback received. The callback refers to h,
    // which lives until the case has been judged. Afterwards PickCell must be empty again, and the
    // touch that made the pick must not have gone on to become a gesture.
    cases.push_back({"cell picking: a player cell",
                     [](Harness& h) {
                         h.View->PickCell = [&h](Core::Cell* c) {
                             h.BubbleSeen = c == &h.Cell(A) ? "picked A" : "picked other";
                             return true;
                         };
                         return true;
                     },
                     [](Harness& h) {
                         h.Drag({{-300, 30}, {-200, 30}}, false);
                     },
                     "none",
                     [](Harness& h) {
                         if (h.BubbleSeen != "picked A") return "pick gave '" + h.BubbleSeen + "'";
                         if (h.View->PickCell) return std::string("picking mode still on");
                         if (h.ActiveTentacles() != 0) return std::string("the pick made a gesture");
                         return std::string();
                     }});
    // A touch on empty ground calls the callback with a null cell, and that too has to end picking
    // mode.
    cases.push_back({"cell picking: empty field cancels",
                     [](Harness& h) {
                         h.View->PickCell = [&h](Core::Cell* c) {
                             h.BubbleSeen = c == nullptr ? "cancelled" : "picked";
                             return true;
                         };
                         return true;
                     },
                     [](Harness& h) {
                         h.Drag({{-150, -200}, {-150, -150}}, true);
                     },
                     "none",
                     [](Harness& h) {
                         if (h.BubbleSeen != "cancelled") return "pick gave '" + h.BubbleSeen + "'";
                         return h.View->PickCell ? std::string("picking mode still on") : std::string();
                     }});
    // Repeats the mouse drag that links in an earlier case, but with a UI region of 50 pixels
    // around A. Only the start lies inside it, so the place where a touch begins decides for the
    // whole drag.
    cases.push_back(
        {"touch beginning over the UI",
         [](Harness&) {
             const Platform::Vec2 a = Screen({-300, 0});
             GameView::OverUI = [a](Platform::Vec2 s) { return (s - a).Length() < 50; };
             return true;
         },
         [](Harness& h) {
             h.Drag({{-300, 0}, {-150, 0}, {-84, 0}}, true);
         },
         "none",
         Expect([](Harness& h) { return h.ActiveTentacles() == 0; }, "a touch over the UI made a link")});
    return cases;
}

}  // namespace

int GestureTest::Run(const std::string& logPath, std::string& error) {
    std::ofstream log(logPath);
    if (!log) {
        error = "cannot write the gesture log '" + logPath + "'";
        return 2;
    }
    if (SDL_Init(SDL_INIT_EVENTS) != 0) {
        error = std::string("SDL events: ") + SDL_GetError();
        return 2;
    }
    // Vibrations are recorded on the desktop, which lets refused links be checked.
    Save::Data().haptics = true;
    // Holds what the cases share. It is separate from each harness's own scene, so it lasts
    // through the whole run.
    Platform::Scene services;
    Platform::Audio mixer;
    Feedback::Create(*services.CreateNode("Feedback"), mixer);

    int failed = 0;
    const std::vector<Case> cases = Cases();
    for (const Case& c : cases) {
        Harness h;
        std::string wrong;
        // A failed setup is noted and the case still runs, so its log line shows the gesture and
        // the tentacle counts as well.
        if (!c.Setup(h)) wrong = "the setting could not be made; ";
        const int before = h.ActiveTentacles();
        // Reset after the setup and right before the act, so the label compared below comes from
        // this case's own touches.
        h.View->LastGesture = "none";
        c.Act(h);
        const int after = h.ActiveTentacles();
        if (h.View->LastGesture != c.Gesture) wrong += "gesture mismatch; ";
        wrong += c.World(h);
        const bool ok = wrong.empty();
        failed += ok ? 0 : 1;
        std::ostringstream line;
        line << (ok ? "[PASS] " : "[FAIL] ") << c.Name << ": gesture \"" << h.View->LastGesture
             << "\" (expected \"" << c.Gesture << "\"); own tentacles " << before << " -> " << after;
        if (!ok) line << "; " << wrong;
        log << line.str() << "\n";
        std::cout << line.str() << "\n";
    }
    log << (failed == 0 ? "all " : "") << cases.size() - static_cast<size_t>(failed) << " of " << cases.size()
        << " cases as expected\n";
    std::cout << cases.size() - static_cast<size_t>(failed) << " of " << cases.size()
              << " gesture cases as expected\n";

    // The cases run the views without drawing; a shape material that was asked for and failed
    // would still be a broken build, not a passed test.
    const std::string drawing = DrawErrors::First(services);
    if (!drawing.empty()) std::cout << "the match cannot be drawn: " << drawing << "\n";

    // mixer is declared after services and so is destroyed before it. The Feedback node was built
    // with that mixer, so it is destroyed and flushed out here, while the mixer still exists.
    services.Root().Find("Feedback")->Destroy();
    services.FlushDestroyed();
    SDL_Quit();
    // A drawing error gives 1 even when the cases themselves all came out as expected.
    return failed == 0 && drawing.empty() ? 0 : 1;
}

}  // namespace Ovalisk::Game
