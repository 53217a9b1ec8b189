/*
 * Finds the two cells the lesson is played on and makes its gestures as drags on the screen: a
 * link from the player's cell to its nearest other cell, then a cut across that link. Each gesture
 * waits for a node of the next step, so the link has to come first.
 */
#include <cmath>

#include "app/dev/tour/TourState.h"
#include "core/Cell.h"
#include "core/Fac.h"
#include "core/World.h"
#include "game/match/GameView.h"

namespace Ovalisk::Game::Tour {

namespace {

using Platform::Vec2;

constexpr int DragFrames = 14;
constexpr int CutFrames = 8;
constexpr float CutHalfLength = 60;
// Frames the lesson may take to move on after a gesture.
constexpr int StepFrames = 600;

Vec2 ScreenOf(GameView& view, const Core::Cell& c) {
    return view.WorldToScreen(c.X, c.Y);
}

bool Visible(ShellHarness& h, const char* node) {
    Platform::Node* n = OnScreen(h, node);
    // A node that exists but is hidden, itself or through a parent, does not count.
    return n && n->ActiveInHierarchy();
}

}  // namespace

// Neutral and enemy cells both count; on equal distances the first in the list wins. Null when the
// player owns every cell.
const Core::Cell* NearestOther(const Core::World& w, const Core::Cell& from) {
    const Core::Cell* best = nullptr;
    float bestD = 0;
    for (const Core::Cell& c : w.Cells) {
        if (c.Faction == Core::Fac::Player) continue;
        const float d = std::hypot(c.X - from.X, c.Y - from.Y);
        if (!best || d < bestD) {
            best = &c;
            bestD = d;
        }
    }
    return best;
}

std::optional<LessonPair> FindLessonPair(ShellHarness& h) {
    GameView* view = h.Shell().View();
    if (!view || !view->World()) return std::nullopt;
    const Core::World& w = *view->World();
    // Only the first player cell is used.
    for (const Core::Cell& c : w.Cells) {
        if (c.Faction != Core::Fac::Player) continue;
        const Core::Cell* other = NearestOther(w, c);
        if (!other) return std::nullopt;
        return LessonPair{ScreenOf(*view, c), ScreenOf(*view, *other)};
    }
    return std::nullopt;
}

bool LessonLink(ShellHarness& h, const LessonPair& p) {
    h.Drag(p.Me, p.Target, DragFrames);
    return h.FramesUntil([&h] { return Visible(h, "Swipe Trail"); }, StepFrames);
}

void CutAcross(ShellHarness& h, Vec2 a, Vec2 b) {
    const Vec2 mid = (a + b) * 0.5f;
    const Vec2 dir = b - a;
    const float len = std::hypot(dir.X, dir.Y);
    // From (0,0) to (100,0) the drag runs from (50,60) to (50,-60). Two equal points have no
    // direction, so the cut is vertical instead of dividing by zero.
    const Vec2 side = len > 0 ? Vec2{-dir.Y / len, dir.X / len} * CutHalfLength : Vec2{0, CutHalfLength};
    h.Drag(mid + side, mid - side, CutFrames);
}

bool LessonCut(ShellHarness& h, const LessonPair& p) {
    CutAcross(h, p.Me, p.Target);
    return h.FramesUntil([&h] { return OnScreen(h, "Win Callout") != nullptr; }, StepFrames);
}

}  // namespace Ovalisk::Game::Tour
