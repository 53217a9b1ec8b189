/*
 * Plays fingers and a mouse on the match view and checks what comes out: links, cuts, picked
 * cells, the warning bubble or nothing. Most tests call Began, Moved and Ended_ directly with
 * world points mapped to the screen; the others send SDL events through an Input and let Frame
 * pick them up. Results are read back from LastGesture, the world's tentacles, the OnPlayerAction
 * event and the recorded vibrations. InputSource and OverUI belong to the view class and not to
 * one view, so a test sets them before the frames that need them.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "GameViewTestFixture.h"
#include "game/draw/Theme.h"
#include "platform/Input.h"

namespace Ovalisk::Game::Testing {
namespace {

using Core::CellDef;
using Core::CreateResult;
using Core::TState;
using Core::V2;
using Platform::Vibration;

// Two own tier-0 cells A and B on the left, neutrals N and N2 to their right, red far away.
constexpr int A = 0, B = 1, N = 2, R = 3, N2 = 4;

class GameViewTouchTest : public GameViewFixture {
protected:
    // The order of the cells must match the index constants above. These cells have a radius of
    // 24, so N's rim facing A lies at x = -24, and a finger at x = -84 is 60 units short of it.
    static Core::LevelDef Field(std::vector<Core::ObstacleDef> obstacles = {}) {
        return Level({CellDef(-300, 0, Fac::Player, 30, 0), CellDef(-300, 200, Fac::Player, 30, 0),
                      CellDef(0, 0, Fac::Neutral, 10, 0), CellDef(500, 300, Fac::Red, 10, 0),
                      CellDef(0, 200, Fac::Neutral, 10, 0)},
                     {}, std::move(obstacles));
    }

    // One finger along world points: down at the first, moves, up at the last.
    static void Gesture(GameView& v, const std::vector<V2>& path, int64_t id = 3) {
        // The path needs at least one point. Its last point is sent twice, as a move and as the
        // release, so two equal points make a tap. The final false marks a lifted touch, not a
        // cancelled one.
        v.Began(id, Screen(path.front().X, path.front().Y));
        for (size_t i = 1; i < path.size(); ++i) v.Moved(id, Screen(path[i].X, path[i].Y));
        v.Ended_(id, Screen(path.back().X, path.back().Y), false);
    }

    // Goes by Active() and not by the length of the list, so a link counts as soon as it is made
    // and no longer once it is cut, without a frame in between.
    static int ActivePlayerTentacles(const GameView& v) {
        int n = 0;
        for (const Core::Tentacle* t : v.World()->Tentacles) n += t->Faction == Fac::Player && t->Active();
        return n;
    }

    static Core::Cell& Cell(GameView& v, int i) { return v.World()->Cells[static_cast<size_t>(i)]; }

    // A finger event over world point w, as SDL reports it (normalised screen coordinates).
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, V2 w) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        // SDL gives finger positions as fractions of the window. The 1280 x 720 used here must
        // match the size that UseInput hands to the Input, or events land elsewhere on the field.
        const Platform::Vec2 s = Screen(w.X, w.Y);
        e.tfinger.x = s.X / 1280;
        e.tfinger.y = s.Y / 720;
        return e;
    }

    // Makes `_input` the view's touch source.
    void UseInput() {
        _input.SetScreen(1280, 720, {1, 1});
        GameView::InputSource = &_input;
    }
    // One frame through the real input path: the events are gathered, then the view runs.
    void InputFrame(GameView& v, const std::vector<SDL_Event>& events) {
        // BeginFrame has to come before the events and Frame after them, as the view reads what
        // was gathered for this frame.
        _input.BeginFrame();
        for (const SDL_Event& e : events) _input.HandleEvent(e);
        v.Frame(1.0f / 60);
    }

    Platform::Input _input;
};

// One gesture and its expected outcome. Gesture is the text LastGesture must show: a link with its
// result, a cut with the number of tentacles cut, or none. Refused links and cuts of 0 raise no
// action.
struct GestureCase {
    const char* Name;
    bool Attached;  // A -> N is attached before the gesture
    std::vector<V2> Path;
    const char* Gesture;
    int ActiveAfter;  // active player tentacles afterwards
    int Actions;      // OnPlayerAction raised
};

// The cases fix the limits of the gesture rules. A release 60 units from a cell's rim still aims
// at it and 75 does not; a swipe ending 10 units short of a tentacle cuts it and 14 does not. A
// press 30 units beside an own cell is a swipe, unless it is released near a cell and becomes a
// link. With A's only slot taken by N, aiming at N again gives Exists and not NoSlot.
TEST_F(GameViewTouchTest, GesturesComeOutAsLinksCutsOrNothing) {
    // The offset from A is (27, -46.8), about 54 units long; less the radius of 24, that leaves
    // 30.
    const V2 beside{-273, -46.8f};  // 30 units from A's rim, outside the cell itself
    const GestureCase cases[] = {
        {"tap on own cell", false, {{-300, 0}, {-300, 0}}, "none", 0, 0},
        {"link 60 from the rim", false, {{-300, 0}, {-150, 0}, {-84, 0}}, "link Ok", 1, 1},
        {"link 75 from the rim", false, {{-300, 0}, {-150, 0}, {-99, 0}}, "none", 0, 0},
        {"drag into empty space", false, {{-300, 0}, {-300, -150}}, "none", 0, 0},
        {"swipe across", true, {{-150, 60}, {-150, 0}, {-150, -60}}, "cut 1", 0, 1},
        {"swipe 10 short", true, {{-150, 60}, {-150, 10}}, "cut 1", 0, 1},
        {"swipe 14 short", true, {{-150, 60}, {-150, 14}}, "cut 0", 1, 0},
        {"swipe from beside a cell", true, {beside, {-200, -40}, {-200, 40}, {-200, 100}}, "cut 1", 0, 1},
        {"beside, released near a cell", true, {beside, {-200, -40}, {-200, 40}, {-300, 126}}, "link NoSlot",
         1, 0},
        {"link without a free slot", true, {{-300, 0}, {-300, 100}, {-300, 150}}, "link NoSlot", 1, 0},
        {"link that exists", true, {{-300, 0}, {-150, 0}, {-40, 0}}, "link Exists", 1, 0},
        {"tap on empty field", false, {{-150, -200}, {-150, -200}}, "cut 0", 0, 0},
    };
    for (const GestureCase& c : cases) {
        GameView* v = Make(Field());
        if (c.Attached) {
            ASSERT_NE(Attach(*v, Cell(*v, A), Cell(*v, N), Fac::Player), nullptr) << c.Name;
        }
        int actions = 0;
        v->OnPlayerAction.Subscribe([&actions] { ++actions; });
        // A marker that no gesture writes, so an expected "none" proves that this gesture was
        // judged and is not left from before.
        v->LastGesture = "?";
        Gesture(*v, c.Path);
        EXPECT_EQ(v->LastGesture, c.Gesture) << c.Name;
        EXPECT_EQ(ActivePlayerTentacles(*v), c.ActiveAfter) << c.Name;
        EXPECT_EQ(actions, c.Actions) << c.Name;
        EXPECT_TRUE(v->Touches().empty()) << c.Name;
        v->GetNode()->Destroy();
    }
}

// The first link takes A's only slot, so the drag to B is refused. The slot counts as taken from
// the moment the link is made, although no frame has run and the tentacle has not arrived.
TEST_F(GameViewTouchTest, LinksVibrateShortlyAndRefusalsLonger) {
    GameView* v = Make(Field());
    Vibration::ClearRequests();
    Gesture(*v, {{-300, 0}, {-84, 0}});
    ASSERT_FALSE(Vibrations().empty());
    EXPECT_EQ(Vibrations().back(), (Vibration::Request{12, 90}));
    Gesture(*v, {{-300, 0}, {-300, 150}});
    EXPECT_EQ(v->LastGesture, "link NoSlot");
    EXPECT_EQ(Vibrations().back(), (Vibration::Request{40, 60}));
}

// The distance counts from the last stored point, not from the last report. The move to -150.4 is
// 0.4 from the start and is dropped; the one to -150.6 is only 0.2 further on but 0.6 from the
// start, so it is kept.
TEST_F(GameViewTouchTest, MovementsUnderHalfAUnitAreIgnored) {
    GameView* v = Make(Field());
    v->Began(1, Screen(-150, -100));
    const auto& trail = *v->Touches().front().second.Path;
    v->Moved(1, Screen(-150.4f, -100));
    EXPECT_EQ(trail.size(), 1u);
    v->Moved(1, Screen(-150.6f, -100));
    EXPECT_EQ(trail.size(), 2u);
    EXPECT_NEAR(v->Touches().front().second.Pos.X, -150.6f, 1e-3f);
}

TEST_F(GameViewTouchTest, ReleaseStartsTheWholeTrailFading) {
    GameView* v = Make(Field());
    v->Began(1, Screen(-150, -100));
    // Shares ownership of the path, because the touch is gone after Ended_ while its points are
    // still checked.
    std::shared_ptr<GameView::Trail> trail = v->Touches().front().second.Path;
    // The frames between the points move the clock on, so equal times at the end can only come
    // from the release setting them anew.
    v->Frame(0.05f);
    v->Moved(1, Screen(-100, -100));
    v->Frame(0.05f);
    v->Ended_(1, Screen(-50, -100), false);
    ASSERT_EQ(trail->size(), 3u);
    for (const GameView::TrailPt& p : *trail) EXPECT_FLOAT_EQ(p.T, v->Clock());
    ASSERT_FALSE(v->Trails().empty());
    EXPECT_EQ(v->Trails().back(), trail) << "the trail outlives the touch until the drawing fades it";

    v->Began(2, Screen(-300, 0));
    v->Moved(2, Screen(-200, -100));
    std::shared_ptr<GameView::Trail> cancelled = v->Touches().front().second.Path;
    v->Ended_(2, Screen(-100, -100), true);
    EXPECT_TRUE(cancelled->empty()) << "a cancelled touch leaves nothing to draw";
    EXPECT_EQ(ActivePlayerTentacles(*v), 0);

    // With no drawing to fade them, lifted trails go once they would have faded; held ones stay.
    v->Began(3, Screen(-300, 0));
    // The released trail is 0.1 s old after this frame and 0.25 s after the next, when it has to
    // be gone. The cancelled one has no points left and goes at once. Touch 3 is still down, so
    // its trail stays.
    v->Frame(0.1f);
    EXPECT_EQ(v->Trails().size(), 2u) << "the cancelled trail is gone, the released one still fading";
    v->Frame(0.15f);
    ASSERT_EQ(v->Trails().size(), 1u);
    EXPECT_EQ(v->Trails().front(), v->Touches().front().second.Path);
}

// The left tentacle at x = -200 is crossed by all three segments but counts once; the middle one
// at x = 0 is crossed by the last segment, which makes 2. That segment also crosses the red one at
// x = 200, which must stay active. Both cuts together raise a single action.
TEST_F(GameViewTouchTest, SwipeCutsOnlyOwnTentaclesOnceEachAndReportsOnce) {
    // Three vertical tentacles side by side, the right one red; one swipe across all of them.
    const Core::LevelDef level =
        Level({CellDef(-200, 150, Fac::Player, 40, 0), CellDef(-200, -150, Fac::Neutral, 5, 0),
               CellDef(0, 150, Fac::Player, 40, 0), CellDef(0, -150, Fac::Neutral, 5, 0),
               CellDef(200, 150, Fac::Red, 40, 0), CellDef(200, -150, Fac::Neutral, 5, 0)});
    GameView* v = Make(level);
    ASSERT_NE(Attach(*v, Cell(*v, 0), Cell(*v, 1), Fac::Player), nullptr);
    ASSERT_NE(Attach(*v, Cell(*v, 2), Cell(*v, 3), Fac::Player), nullptr);
    Core::Tentacle* red = Attach(*v, Cell(*v, 4), Cell(*v, 5), Fac::Red);
    ASSERT_NE(red, nullptr);
    int actions = 0;
    v->OnPlayerAction.Subscribe([&actions] { ++actions; });
    // Zig-zag: later segments cross the left tentacle again.
    const GameView::Trail trail{{{-300, 0}, 0}, {{-100, 10}, 0}, {{-250, -10}, 0}, {{300, 0}, 0}};
    EXPECT_EQ(v->CutAlong(trail), 2);
    EXPECT_EQ(actions, 1);
    EXPECT_TRUE(red->Active());
    EXPECT_EQ(v->CutAlong(GameView::Trail{{{-150, 0}, 0}}), 0) << "a single point cuts nothing";
}

// Two fingers go down in one frame and drag side by side, A to N and B to N2. Finger 2 lifts
// first, which must make its own link and leave finger 1's drag going.
TEST_F(GameViewTouchTest, FingersWorkIndependentlyThroughTheInput) {
    GameView* v = Make(Field());
    UseInput();
    InputFrame(*v, {Finger(SDL_FINGERDOWN, 1, {-300, 0}), Finger(SDL_FINGERDOWN, 2, {-300, 200})});
    EXPECT_EQ(v->Touches().size(), 2u);
    InputFrame(*v, {Finger(SDL_FINGERMOTION, 1, {-150, 0}), Finger(SDL_FINGERMOTION, 2, {-150, 200})});
    InputFrame(*v, {Finger(SDL_FINGERMOTION, 1, {-60, 0}), Finger(SDL_FINGERMOTION, 2, {-60, 200})});
    CreateResult r{};
    const GameView::TouchState* aimed = v->AimedDrag(r);
    // Both fingers are now 60 units from their targets' centres, 36 from the rims, so both aim at
    // a cell. AimedDrag returns one touch and puts the result its link would have into r.
    ASSERT_NE(aimed, nullptr);
    EXPECT_EQ(aimed->Src, &Cell(*v, A)) << "the bubble follows the first finger down";
    EXPECT_EQ(r, CreateResult::Ok);
    InputFrame(*v, {Finger(SDL_FINGERUP, 2, {-60, 200})});
    EXPECT_NE(v->World()->Find(Cell(*v, B), Cell(*v, N2)), nullptr);
    EXPECT_EQ(v->World()->Find(Cell(*v, A), Cell(*v, N)), nullptr) << "finger 1 is still down";
    InputFrame(*v, {Finger(SDL_FINGERUP, 1, {-60, 0})});
    EXPECT_NE(v->World()->Find(Cell(*v, A), Cell(*v, N)), nullptr);
    EXPECT_EQ(v->LastGesture, "link Ok");
    EXPECT_TRUE(v->Touches().empty());
}

// What counts is where a finger goes down. Finger 1 lands on the UI element and then moves off it
// to N, yet it stays ignored until it lifts.
TEST_F(GameViewTouchTest, AFingerThatBeganOverTheUIIsIgnoredWhileOthersPlay) {
    GameView* v = Make(Field());
    UseInput();
    const Platform::Vec2 hud = Screen(-300, 0);  // a UI element lies over cell A
    GameView::OverUI = [hud](Platform::Vec2 s) { return (s - hud).Length() < 20; };
    InputFrame(*v, {Finger(SDL_FINGERDOWN, 1, {-300, 0}), Finger(SDL_FINGERDOWN, 2, {-300, 200})});
    ASSERT_EQ(v->Touches().size(), 1u);
    EXPECT_EQ(v->Touches().front().first, 2);
    InputFrame(*v, {Finger(SDL_FINGERMOTION, 1, {-60, 0}), Finger(SDL_FINGERMOTION, 2, {-60, 200})});
    InputFrame(*v, {Finger(SDL_FINGERUP, 1, {-60, 0}), Finger(SDL_FINGERUP, 2, {-60, 200})});
    EXPECT_EQ(v->World()->Find(Cell(*v, A), Cell(*v, N)), nullptr) << "the finger over the UI never links";
    EXPECT_NE(v->World()->Find(Cell(*v, B), Cell(*v, N2)), nullptr);
    EXPECT_EQ(ActivePlayerTentacles(*v), 1);
    EXPECT_TRUE(v->Touches().empty());
}

TEST_F(GameViewTouchTest, MouseIsFingerMinusOneAndTouchesOverUIAreIgnored) {
    GameView* v = Make(Field());
    UseInput();
    // Motion and button events keep their position in different members of the union. SDL counts
    // mouse positions in whole pixels, unlike the fractions used for fingers, hence the casts.
    auto mouse = [](Uint32 type, V2 w) {
        SDL_Event e{};
        e.type = type;
        const Platform::Vec2 s = Screen(w.X, w.Y);
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = static_cast<Sint32>(s.X);
            e.motion.y = static_cast<Sint32>(s.Y);
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<Sint32>(s.X);
            e.button.y = static_cast<Sint32>(s.Y);
        }
        return e;
    };
    auto drag = [&](V2 from, V2 to) {
        InputFrame(*v, {mouse(SDL_MOUSEBUTTONDOWN, from)});
        InputFrame(*v, {mouse(SDL_MOUSEMOTION, to)});
        InputFrame(*v, {mouse(SDL_MOUSEBUTTONUP, to)});
    };
    GameView::OverUI = [](Platform::Vec2) { return true; };
    drag({-300, 0}, {-60, 0});
    EXPECT_EQ(ActivePlayerTentacles(*v), 0) << "began over the UI: never reaches the field";
    EXPECT_EQ(v->LastGesture, "none");

    // Now only a strip of 40 pixels counts as UI and the same drag lies outside it. That it links
    // shows that OverUI stopped the first drag, not the mouse events.
    GameView::OverUI = [](Platform::Vec2 s) { return s.Y < 40; };
    drag({-300, 0}, {-60, 0});
    EXPECT_EQ(v->LastGesture, "link Ok");
    EXPECT_NE(v->World()->Find(Cell(*v, A), Cell(*v, N)), nullptr);
}

struct SilentCase {
    const char* Name;
    bool Demo;
    bool Paused;
    bool Ended;
};

TEST_F(GameViewTouchTest, NoInputWhilePausedEndedOrInDemo) {
    const SilentCase cases[] = {
        {"paused", false, true, false},
        {"ended", false, false, true},
        {"demo", true, false, false},
    };
    for (const SilentCase& c : cases) {
        GameView* v = Make(Field(), c.Demo);
        UseInput();
        v->Paused = c.Paused;
        if (c.Ended) {
            // R is the only hostile cell, so the match ends once the player holds it. The owner is
            // changed by plain assignment, so the capture has to be announced by hand before the
            // next frame.
            Core::Cell& red = Cell(*v, R);
            red.Faction = Fac::Player;
            v->World()->OnCapture.Raise(red, Fac::Red, Fac::Player);
            v->Frame(1.0f / 60);
            ASSERT_TRUE(v->Ended()) << c.Name;
        }
        v->LastGesture = "?";
        InputFrame(*v, {Finger(SDL_FINGERDOWN, 1, {-300, 0})});
        EXPECT_TRUE(v->Touches().empty()) << c.Name;
        InputFrame(*v, {Finger(SDL_FINGERMOTION, 1, {-60, 0})});
        InputFrame(*v, {Finger(SDL_FINGERUP, 1, {-60, 0})});
        EXPECT_EQ(v->LastGesture, "?") << c.Name;
        // (In the demo a computer plays the player's cells and may link them itself.)
        if (!c.Demo) {
            EXPECT_EQ(v->World()->Find(Cell(*v, A), Cell(*v, N)), nullptr) << c.Name;
        }
        v->GetNode()->Destroy();
    }
}

struct PickCase {
    const char* Name;
    V2 At;
    bool Accept;
    int Picked;      // cell index handed over, or -1 for none
    bool ModeAfter;  // PickCell still set
};

// The callback gets the player's cell, or null for a press on anything else, and its return value
// decides whether picking ends. The press at y = -60 is 36 units outside A's rim and still picks
// A.
TEST_F(GameViewTouchTest, PickingHandsOverAPlayerCellOrCancels) {
    const PickCase cases[] = {
        {"player cell, accepted", {-300, 30}, true, A, false},
        {"player cell, refused", {-300, 200}, false, B, true},
        {"near the rim", {-300, -60}, true, A, false},
        {"empty field", {-150, -200}, true, -1, false},
        {"hostile cell", {500, 300}, true, -1, false},
        {"neutral cell", {0, 0}, true, -1, false},
    };
    for (const PickCase& c : cases) {
        GameView* v = Make(Field());
        int calls = 0;
        Core::Cell* got = nullptr;
        const bool accept = c.Accept;
        v->PickCell = [&, accept](Core::Cell* cell) {
            ++calls;
            got = cell;
            return accept;
        };
        // The place of the press decides the pick. The move and release 100 units to the right
        // belong to the same finger and must cause neither a second call nor a gesture.
        v->Began(5, Screen(c.At.X, c.At.Y));
        v->Moved(5, Screen(c.At.X + 100, c.At.Y));
        v->Ended_(5, Screen(c.At.X + 100, c.At.Y), false);
        EXPECT_EQ(calls, 1) << c.Name;
        EXPECT_EQ(got, c.Picked < 0 ? nullptr : &Cell(*v, c.Picked)) << c.Name;
        EXPECT_EQ(static_cast<bool>(v->PickCell), c.ModeAfter) << c.Name;
        EXPECT_TRUE(v->Touches().empty()) << "a pick makes no gesture: " << c.Name;
        EXPECT_EQ(v->LastGesture, "none") << c.Name;
        v->GetNode()->Destroy();
    }
}

struct BubbleCase {
    const char* Name;
    bool Attached;
    bool Obstacle;
    V2 To;
    const char* Text;  // empty: hidden
    bool Error;
};

TEST_F(GameViewTouchTest, LinkBubbleSaysWhyALinkCannotBeMade) {
    const BubbleCase cases[] = {
        {"no free slot", true, false, {-300, 150}, "触手已满 1/1", true},
        {"already linked", true, false, {-40, 0}, "已连接", false},
        {"blocked", false, true, {-40, 0}, "被阻挡", true},
        {"possible link", false, false, {-40, 0}, "", false},
        {"no target", false, false, {-150, -150}, "", false},
    };
    for (const BubbleCase& c : cases) {
        // The obstacle of radius 40 sits on the straight line from A to N, halfway between them.
        GameView* v = Make(Field(c.Obstacle ? std::vector<Core::ObstacleDef>{Core::ObstacleDef(-150, 0, 40)}
                                            : std::vector<Core::ObstacleDef>{}));
        if (c.Attached) {
            ASSERT_NE(Attach(*v, Cell(*v, A), Cell(*v, N), Fac::Player), nullptr) << c.Name;
        }
        Vibration::ClearRequests();
        v->Began(1, Screen(-300, 0));
        v->Moved(1, Screen(c.To.X, c.To.Y));
        CreateResult r{};
        const GameView::TouchState* st = v->AimedDrag(r);
        v->UpdateBubble(st, r, 1.0f / 60);
        const GameView::BubbleLook& b = v->Bubble();
        EXPECT_EQ(b.Shown, *c.Text != '\0') << c.Name;
        if (!b.Shown) {
            EXPECT_TRUE(Vibrations().empty()) << c.Name;
            v->GetNode()->Destroy();
            continue;
        }
        EXPECT_EQ(b.Text, c.Text) << c.Name;
        EXPECT_EQ(b.Error, c.Error) << c.Name;
        EXPECT_EQ(b.Background, PackRgba(14, 10, 20, 235)) << c.Name;
        EXPECT_EQ(b.LabelColor, c.Error ? PackRgba(255, 150, 160, 255) : b.Accent) << c.Name;
        EXPECT_EQ(b.Accent, Theme::FactionColor(c.Error ? Fac::Red : Fac::Player, v->Clock())) << c.Name;
        EXPECT_EQ(Vibrations().size(), c.Error ? 1u : 0u) << c.Name;
        if (c.Error) {
            EXPECT_EQ(Vibrations().back(), (Vibration::Request{15, 60})) << c.Name;
        }
        // The first showing sits above the finger at once; an error wobbles sideways only.
        EXPECT_NEAR(b.Pos.Y, c.To.Y + 58.67f, 1e-3f) << c.Name;
        const int revision = b.Revision;
        // Twelve steps of 1/60 s make 0.2 s, longer than the wobble. Finger and result stay the
        // same, so neither a new text nor a second vibration may follow.
        for (int i = 0; i < 12; ++i) v->UpdateBubble(st, r, 1.0f / 60);
        EXPECT_EQ(b.Revision, revision) << "same text, no rebuild: " << c.Name;
        EXPECT_NEAR(b.Pos.X, c.To.X, 1e-3f) << "the wobble is over after 0.16 s: " << c.Name;
        EXPECT_EQ(Vibrations().size(), c.Error ? 1u : 0u) << "one vibration per new text: " << c.Name;

        v->UpdateBubble(nullptr, CreateResult::Ok, 1.0f / 60);
        EXPECT_FALSE(b.Shown) << c.Name;
        v->GetNode()->Destroy();
    }
}

TEST_F(GameViewTouchTest, BubbleEasesTowardsAMovingFinger) {
    GameView* v = Make(Field());
    ASSERT_NE(Attach(*v, Cell(*v, A), Cell(*v, N), Fac::Player), nullptr);
    v->Began(1, Screen(-300, 0));
    v->Moved(1, Screen(-40, 0));
    CreateResult r{};
    const GameView::TouchState* first = v->AimedDrag(r);
    v->UpdateBubble(first, r, 1.0f / 60);
    ASSERT_TRUE(v->Bubble().Shown);
    v->Moved(1, Screen(-40, 30));
    const GameView::TouchState* st = v->AimedDrag(r);
    ASSERT_NE(st, nullptr);
    v->UpdateBubble(st, r, 0.02f);
    // The bubble closes 1 - exp(-37.5 * 0.02) of the gap in this step, about 0.53. The finger rose
    // by 30, so the bubble climbs about 15.8 units, from 58.67 to 74.5.
    const float k = 1 - std::exp(-37.5f * 0.02f);
    EXPECT_NEAR(v->Bubble().Pos.Y, 58.67f + 30 * k, 1e-3f);
}

TEST_F(GameViewTouchTest, ReachCountsEnergyAsTentacleLength) {
    // A player cell of 10 energy pays for 100 units of tentacle, with 40 to spare: rim gap 140.
    for (const auto& [distance, reach] : std::vector<std::pair<float, bool>>{{187, true}, {189, false}}) {
        // Both radii together are 48, so the rim gap is 187 - 48 = 139, just within 140, or 189 -
        // 48 = 141, just beyond. The strong red cell on the other side could pay for the way
        // easily, so the second case also shows that only the player's energy counts.
        GameView* v = Make(Level({CellDef(0, 0, Fac::Player, 10, 0), CellDef(distance, 0, Fac::Red, 10, 0),
                                  CellDef(-distance, 0, Fac::Red, 150, 0)}));
        EXPECT_EQ(v->InReach(Cell(*v, 1)), reach) << distance;
        v->GetNode()->Destroy();
    }
}

TEST_F(GameViewTouchTest, ShakeNeverMovesTheFingerOnTheField) {
    GameView* v = Make(Field());
    const Platform::Vec2 screen = Screen(100, 50);
    // Displaces the camera as a shake does. Mapped through the displaced camera, the same pixel
    // would give (105, 47) instead of (100, 50).
    _cam.Position = {5, -3, -10};
    const V2 p = v->ToWorld(screen);
    EXPECT_NEAR(p.X, 100, 1e-3f);
    EXPECT_NEAR(p.Y, 50, 1e-3f);
}

}  // namespace
}  // namespace Ovalisk::Game::Testing
