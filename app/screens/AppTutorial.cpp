/*
 * Runs a three-step lesson on top of a live match: link two cells, cut the link, then look at the
 * enemy's cells. StartTutorial creates one shared Lesson, and Step rebuilds the tip and the
 * spotlight for each stage. The world's link and cut events move the lesson on after a short
 * delay, while the last stage ends on its button through Finish. Meanwhile the battle tick calls
 * Animate, which advances the lesson's clock and lays the gesture markers over the cells' current
 * places on screen.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "app/shell/App.h"
#include "core/Cell.h"
#include "core/Fac.h"
#include "core/Tentacle.h"
#include "core/World.h"
#include "game/draw/CellArt.h"
#include "game/draw/CellAtlas.h"
#include "game/match/GameView.h"
#include "game/progress/Save.h"
#include "game/progress/SaveData.h"
#include "platform/UICanvas.h"
#include "platform/UICanvasGroup.h"
#include "platform/UIGraphic.h"
#include "platform/UIRect.h"
#include "ui/DesignButton.h"
#include "ui/Ease.h"
#include "ui/NodeCopy.h"
#include "ui/UIVector.h"

namespace Ovalisk::UI {

using Platform::Node;
using Platform::NodeRef;
using Platform::UIRect;
using Platform::Vec2;

namespace {

constexpr float LinkDelay = 0.6f;
constexpr float CutDelay = 0.5f;
constexpr float ThirdStepDim = 0.32f;
constexpr float TipRiseDelay = 0.2f;
constexpr float TipRiseSeconds = 0.32f;
constexpr float TipRiseEnd = TipRiseDelay + TipRiseSeconds;
constexpr float FingerShift = 24;
constexpr float FingerDrop = -30;
// Marker scale is the cell's rim on the overlay divided by this radius: a rim of 34 gives 34 / 68
// = 0.5. TargetRingRadius plays the same part for the neutral cell.
constexpr float PressRingRadius = 68;
constexpr float TargetRingRadius = 43.5f;
constexpr float RimFactor = 1.2f;
constexpr float SpotRim = 1.45f;
constexpr float ChevronFlowSpeed = 84;
const std::vector<std::string> TipParts = {"Tutorial Gesture Overlay", "Tutorial Tip Row"};

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

float Length(Vec2 v) {
    return std::hypot(v.X, v.Y);
}

// A zero vector yields {1, 0}, so two cells at the same spot still give a usable direction instead
// of a division by zero.
Vec2 Unit(Vec2 v) {
    const float l = Length(v);
    return l > 0 ? v * (1 / l) : Vec2{1, 0};
}

// Null nodes are ignored, so callers can pass a Find result straight in. The scale is written on
// each call: leaving it out resets the node to 1.
void Place(Node* n, Vec2 at, float scale = 1) {
    if (!n) return;
    if (UIRect* r = UIRect::Of(n)) r->AnchoredPosition = at;
    n->LocalScale = {scale, scale, 1};
}

// Lists a node before its descendants, so the result follows tree order; AnimateLink relies on
// that to tell the player's spotlight from the target's. The starting node itself is not tested.
void CollectNamed(Node* n, const std::string& name, std::vector<Node*>& out) {
    for (size_t i = 0; i < n->ChildCount(); ++i) {
        Node* c = n->Child(i);
        if (c->Name() == name) out.push_back(c);
        CollectNamed(c, name, out);
    }
}

void SetAlpha(Node* n, float a) {
    if (n) Anim::Group(n)->Alpha = a;
}

// One run of the lesson, shared by its world listeners, its delayed steps and the HUD's hook.
struct Lesson {
    // References rather than pointers, because a tip can be destroyed while a tick or a delayed
    // call still has to ask for its nodes.
    NodeRef hud;
    NodeRef tipRoot;
    NodeRef overlay;
    NodeRef tipRow;
    NodeRef chevronNode;
    // Indices into the world's Cells, with -1 for none. FindPair looks for a target only after it
    // has found the player's cell, so a valid target implies a valid me.
    int me = -1;
    int target = -1;
    // 0 before the first tip, 1 to 3 while a tip is up, 4 once finished; the delayed steps compare
    // against it to drop stale calls.
    int step = 0;
    float t = 0;
    // Eased drag progress from 0 to 1, written by AnimateLink and read by the chevrons' Draw, so
    // both follow the same stroke.
    float dragK = 0;
    float flow = 0;
    std::vector<Vec2> trail;
};

// The player's first cell, and the neutral cell nearest to it (the first of equals).
void FindPair(const Core::World& w, int& me, int& target) {
    me = -1;
    target = -1;
    for (size_t i = 0; i < w.Cells.size() && me < 0; ++i) {
        if (w.Cells[i].Faction == Core::Fac::Player) me = static_cast<int>(i);
    }
    if (me < 0) return;
    const Core::Cell& m = w.Cells[static_cast<size_t>(me)];
    float best = 0;
    for (size_t i = 0; i < w.Cells.size(); ++i) {
        const Core::Cell& c = w.Cells[i];
        if (c.Faction != Core::Fac::Neutral) continue;
        const float d = std::hypot(c.X - m.X, c.Y - m.Y);
        if (target < 0 || d < best) {
            best = d;
            target = static_cast<int>(i);
        }
    }
}

// Where a world point shows in the overlay's own space, and how large a cell's rim looks there.
struct OverlaySpace {
    Game::GameView* view;
    Platform::UICanvas* canvas;
    Platform::Mat4 fromCanvas;

    Vec2 Of(float x, float y) const {
        const Vec2 c = canvas->ScreenToCanvas(view->WorldToScreen(x, y));
        const Platform::Vec3 p = fromCanvas.TransformPoint({c.X, c.Y, 0});
        return {p.X, p.Y};
    }
    Vec2 Of(const Core::Cell& c) const { return Of(c.X, c.Y); }
    // Converts a second point 1.2 radii to the side and measures the gap, so camera zoom and
    // canvas scaling are already in the result.
    float R(const Core::Cell& c) const { return Length(Of(c.X + RimFactor * c.Radius(), c.Y) - Of(c)); }
};

OverlaySpace SpaceOf(App& app, Game::GameView& view, Node* overlay) {
    return {&view, app.Root()->GetComponent<Platform::UICanvas>(),
            UIRect::Of(overlay)->LocalToCanvas().InverseAffine()};
}

const Core::Cell& CellAt(Game::GameView& view, int i) {
    return view.World()->Cells[static_cast<size_t>(i)];
}

// Draw holds its own share of the lesson, so the state outlives StartTutorial. The atlas key is
// fixed here for the current skin, whereas positions are worked out again on each draw.
void BindChevrons(App& app, const std::shared_ptr<Lesson>& lesson, UIVector* chevrons) {
    const std::string key(Game::CellAtlas::Key(1, &Game::Theme::CurrentSkin()));
    chevrons->Draw = [&app, lesson, key](Game::VectorMesh& m, float dt) {
        lesson->flow += ChevronFlowSpeed * dt;
        Game::GameView* view = app.View();
        Node* overlay = lesson->overlay.Get();
        if (lesson->step != 1 || !view || !overlay || lesson->target < 0) return;
        const OverlaySpace space = SpaceOf(app, *view, overlay);
        const Core::Cell& me = CellAt(*view, lesson->me);
        const Core::Cell& to = CellAt(*view, lesson->target);
        const Vec2 a = space.Of(me);
        const Vec2 b = space.Of(to);
        const Vec2 d = Unit(b - a);
        const Vec2 from = a + d * space.R(me);
        const Vec2 end = b - d * space.R(to);
        const Vec2 tip = from + (end - from) * lesson->dragK;
        if (Length(tip - from) < 4) return;
        lesson->trail.assign({from, tip});
        Game::CellArt::FlowPath(m, lesson->trail, key, Game::Theme::White, lesson->flow, lesson->t, 1, false);
    };
}

// Step 1: the finger presses on the player's cell, drags to the neutral one and waits there.
void AnimateLink(Lesson& l, const OverlaySpace& space, Node* overlay, const Core::Cell& me, const Core::Cell& to) {
    const Vec2 a = space.Of(me);
    const Vec2 b = space.Of(to);
    const float rMe = space.R(me);
    const float rTo = space.R(to);
    const Vec2 d = Unit(b - a);
    const Vec2 rimA = a + d * rMe;
    const Vec2 rimB = b - d * rTo;
    std::vector<Node*> spots;
    CollectNamed(overlay, "Spotlight", spots);
    if (!spots.empty()) Place(spots[0], a, rMe / PressRingRadius);
    if (spots.size() > 1) Place(spots[1], b, rTo / TargetRingRadius);
    Place(overlay->Find("Press Ring"), a, rMe / PressRingRadius);
    Place(overlay->Find("Target Ring Glow"), b, rTo / TargetRingRadius);
    Place(overlay->Find("Target Ring (可连接高亮)"), b, rTo / TargetRingRadius);
    // The trail is centred between the two rims, stretched to the gap and turned by the link's
    // angle in degrees: a direction of {0, 1} gives 90.
    if (Node* trail = overlay->Find("Drag Trail")) {
        Place(trail, (rimA + rimB) * 0.5f);
        UIRect::Of(trail)->SizeDelta.X = Length(rimB - rimA);
        trail->LocalRotation = std::atan2(d.Y, d.X) * 180 / std::numbers::pi_v<float>;
    }
    Place(overlay->Find("Drag Callout"), (a + b) * 0.5f + Vec2{0, std::max(rMe, rTo) + 70});

    // One stroke lasts 2.4 s: press until 0.7, drag until 1.8, then hold. At l.t = 3.65, c is
    // 1.25, k is 0.5 and the cosine easing gives dragK = 0.5, so the finger is halfway between the
    // centres.
    const float c = std::fmod(l.t, 2.4f);
    const float k = Clamp01((c - 0.7f) / 1.1f);
    l.dragK = 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * k);
    Place(overlay->Find("Finger"), a + (b - a) * l.dragK + Vec2{FingerShift, FingerDrop});
    if (Node* ripple = overlay->Find("Press Ripple")) {
        // Two ripples of 0.35 s fit in the press. Each grows from 0.85 to 1.15 of the rim while
        // fading out; at c = 0.175 it is rim-sized at half alpha.
        if (c < 0.7f) {
            const float p = std::fmod(c, 0.35f) / 0.35f;
            Place(ripple, a, (0.85f + 0.3f * p) * rMe / PressRingRadius);
            SetAlpha(ripple, 1 - p);
        } else {
            SetAlpha(ripple, 0);
        }
    }
    SetAlpha(overlay->Find("Target Ring Glow"), k >= 1 ? 0.6f + 0.4f * std::sin(10 * l.t) : 0.25f);
}

// Step 2: the finger sweeps across the new link, where a cut would go.
void AnimateCut(Lesson& l, const OverlaySpace& space, Node* overlay, const Core::Cell& me, const Core::Cell& to) {
    const Vec2 a = space.Of(me);
    const Vec2 b = space.Of(to);
    const Vec2 d = Unit(b - a);
    const Vec2 rimA = a + d * space.R(me);
    const Vec2 rimB = b - d * space.R(to);
    const Vec2 at = rimA + (rimB - rimA) * 0.3f;
    const Vec2 side{-d.Y, d.X};
    Place(overlay->Find("Spotlight"), at);
    Place(overlay->Find("Cut Spark"), at, 0.8f + 0.3f * std::sin(12 * l.t));
    if (Node* swipe = overlay->Find("Swipe Trail")) {
        Place(swipe, at);
        swipe->LocalRotation = std::atan2(side.Y, side.X) * 180 / std::numbers::pi_v<float>;
    }
    Place(overlay->Find("Cut Callout"), at + Vec2{140, 150});
    // The factor 1.3 finishes the sweep after about 0.92 s of each 1.2 s and lets the finger rest
    // for the remainder. At 0.6 s, f is 0.65 and g about 0.73, which puts the finger near -50 on
    // its path from 110 to -110.
    const float f = 1.3f * std::fmod(l.t, 1.2f) / 1.2f;
    const float g = 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * Clamp01(f));
    Place(overlay->Find("Finger"), at + side * (110 - 220 * g) + Vec2{FingerShift, FingerDrop});
}

// Step 3: the enemy's markers breathe and the arrow points at the force bar.
void AnimateEnemy(Lesson& l, Node* overlay) {
    for (size_t i = 0; i < overlay->ChildCount(); ++i) {
        Node* c = overlay->Child(i);
        if (c->Name().starts_with("Target Ring")) {
            // PlaceEnemySpots fits the markers to their cells through SizeDelta, so writing the
            // scale here doesn't disturb that fit.
            const float s = 1 + 0.05f * std::sin(2 * std::numbers::pi_v<float> * l.t / 1.6f);
            c->LocalScale = {s, s, 1};
        }
    }
    if (Node* up = DesignUI::Screen::FindIn(overlay->Find("Force Bar Hint"), "Up")) {
        if (UIRect* r = UIRect::Of(up)) r->AnchoredPosition.Y = 4 * std::sin(6 * l.t);
    }
}

void Animate(App& app, Lesson& l, float dt) {
    // The clock advances before the checks because the Got It handler reads it too, even when
    // there is nothing to animate.
    l.t += dt;
    Game::GameView* view = app.View();
    Node* overlay = l.overlay.Get();
    if (!view || !overlay || l.me < 0 || l.target < 0) return;
    const OverlaySpace space = SpaceOf(app, *view, overlay);
    const Core::Cell& me = CellAt(*view, l.me);
    const Core::Cell& to = CellAt(*view, l.target);
    if (l.step == 1) AnimateLink(l, space, overlay, me, to);
    if (l.step == 2) AnimateCut(l, space, overlay, me, to);
    if (l.step == 3) AnimateEnemy(l, overlay);
}

// One marker group of four nodes per enemy cell, laid on the cell in the first group's proportions.
void PlaceEnemySpots(App& app, Lesson& l) {
    Game::GameView* view = app.View();
    Node* overlay = l.overlay.Get();
    if (!view || !overlay) return;
    std::vector<std::vector<Node*>> groups;
    for (size_t i = 0; i < overlay->ChildCount(); ++i) {
        // A group is an Enemy Spot and the three siblings after it. One too close to the end is
        // skipped: with 10 children, index 6 is the last that can start a group.
        if (overlay->Child(i)->Name() != "Enemy Spot" || i + 3 >= overlay->ChildCount()) continue;
        groups.push_back({overlay->Child(i), overlay->Child(i + 1), overlay->Child(i + 2), overlay->Child(i + 3)});
    }
    std::vector<const Core::Cell*> enemies;
    for (const Core::Cell& c : view->World()->Cells) {
        if (c.Faction == Core::Fac::Red || c.Faction == Core::Fac::Orange) enemies.push_back(&c);
    }
    if (groups.empty()) return;
    // Read before the loop below resizes the first group, because each group is scaled from these
    // original sizes.
    std::array<Vec2, 3> sizes{};
    for (size_t k = 0; k < 3; ++k) sizes[k] = UIRect::Of(groups[0][k])->SizeDelta;
    // Half the second marker's width stands for 1.45 cell rims. A width of 145 gives unitR = 50,
    // so a cell with r = 25 gets its markers at half size.
    const float unitR = sizes[1].X * 0.5f / SpotRim;
    while (groups.size() < enemies.size()) {
        std::vector<Node*> copy;
        for (Node* n : groups[0]) copy.push_back(NodeCopy::Copy(n, overlay));
        groups.push_back(copy);
    }
    const OverlaySpace space = SpaceOf(app, *view, overlay);
    for (size_t g = 0; g < groups.size(); ++g) {
        const bool used = g < enemies.size();
        for (Node* n : groups[g]) n->SetActive(used);
        if (!used) continue;
        const Vec2 at = space.Of(*enemies[g]);
        const float r = space.R(*enemies[g]);
        for (size_t k = 0; k < 3; ++k) {
            Place(groups[g][k], at);
            UIRect::Of(groups[g][k])->SizeDelta = sizes[k] * (r / unitR);
        }
        // Dividing by the square root of two puts the fourth marker on the diagonal at 1.45 r from
        // the centre: r = 100 moves it 102.5 along each axis. Its size is left as designed.
        Place(groups[g][3], at + Vec2{1, 1} * (SpotRim * r / std::numbers::sqrt2_v<float>));
        for (Node* n : groups[g]) Anim::FadeIn(n, 0.1f + 0.12f * static_cast<float>(g), 0.25f);
    }
    // With every enemy cell already taken there is nothing to point at.
    if (Node* callout = overlay->Find("Win Callout")) {
        callout->SetActive(!enemies.empty());
        if (!enemies.empty()) {
            const float r = space.R(*enemies[0]);
            Place(callout, space.Of(*enemies[0]) - Vec2{2.2f * r + 120, 0});
        }
    }
}

// Step 4 matches none of the step checks, so pending delays and later links or cuts do nothing.
// The tip stops blocking raycasts at once so that its fade doesn't hold up play, and it is
// destroyed only when the fade ends.
void Finish(App& app, Lesson& l) {
    l.step = 4;
    if (Game::GameView* view = app.View()) {
        view->SetAIFrozen(false);
        view->Spotlight.reset();
    }
    Game::Save::Data().tutorialDone = true;
    Game::Save::Write();
    if (Node* root = l.tipRoot.Get()) {
        Platform::UICanvasGroup* group = Anim::Group(root);
        group->BlocksRaycasts = false;
        Anim::To(root, 0.3f, [group](float k) { group->Alpha = 1 - k; }, Ease::OutQuad, 0, [root] { root->Destroy(); });
    }
}

// Accepts 1 to 3, since step - 1 indexes the design names. The guards come before any change, so
// without a view, a HUD or a player cell the lesson keeps its current step.
void Step(App& app, const std::shared_ptr<Lesson>& lesson, int step) {
    Game::GameView* view = app.View();
    Node* hudRoot = lesson->hud.Get();
    if (!view || !hudRoot || lesson->me < 0) return;
    lesson->step = step;
    const Core::World& w = *view->World();
    std::set<int> lit;
    if (step < 3) {
        lit = {lesson->me};
        if (lesson->target >= 0) lit.insert(lesson->target);
    } else {
        for (size_t i = 0; i < w.Cells.size(); ++i) {
            if (w.Cells[i].Faction == Core::Fac::Red || w.Cells[i].Faction == Core::Fac::Orange)
                lit.insert(static_cast<int>(i));
        }
        view->SpotDim = ThirdStepDim;
    }
    view->Spotlight = lit;

    if (Node* old = lesson->tipRoot.Get()) old->Destroy();
    static const char* const designs[] = {"tut1", "hud", "tut3"};
    DesignUI::Screen tip = DesignUI::Build(designs[step - 1], app.ScreenLayer(), true, TipParts);
    if (!tip.Root) return;
    tip.Root->SetParent(hudRoot);
    lesson->tipRoot = tip.Root->Ref();
    Node* overlay = tip.Find("Tutorial Gesture Overlay");
    Node* row = tip.Find("Tutorial Tip Row");
    lesson->overlay = overlay ? overlay->Ref() : NodeRef();
    lesson->tipRow = row ? row->Ref() : NodeRef();
    // The overlay only shows the gesture: the player makes it on the field beneath.
    if (overlay) {
        if (auto* g = overlay->GetComponent<Platform::UIGraphic>()) g->RaycastTarget = false;
    }
    if (row) Anim::RiseIn(row, TipRiseDelay, 120, TipRiseSeconds);
    // In steps 1 and 2 the button only puts the tip row away; the overlay goes on demonstrating
    // until the player makes the link or the cut.
    DesignButton::Make(tip.Find("Got It"), [&app, lesson, step] {
        if (step == 3) {
            Finish(app, *lesson);
            return;
        }
        if (Node* r = lesson->tipRow.Get()) {
            Platform::UICanvasGroup* group = Anim::Group(r);
            group->BlocksRaycasts = false;
            // The row's entrance writes the same alpha: a tap before it ends fades after it.
            const float wait = std::max(0.0f, TipRiseEnd - lesson->t);
            // Tapped at t = 0.3, the fade waits 0.22 s; from 0.52 on it starts at once.
            Anim::To(r, 0.2f, [group](float k) { group->Alpha = 1 - k; }, nullptr, wait);
        }
    });
    lesson->t = 0;
    if (step == 1 && overlay) {
        if (UIVector* chevrons = App::NewVector(overlay, "Drag Chevrons")) {
            UIRect::Of(chevrons->GetNode())->SizeDelta = {4000, 2000};
            chevrons->RaycastTarget = false;
            lesson->chevronNode = chevrons->GetNode()->Ref();
            BindChevrons(app, lesson, chevrons);
        }
    }
    // Comes after the overlay reference is stored, because the markers are looked up through it.
    if (step == 3) PlaceEnemySpots(app, *lesson);
}

}  // namespace

// The opponent stays frozen and the clock still until the lesson's last tip is confirmed. Steps
// run late (after the player's action has settled) and only from the step that scheduled them, so
// quick links and cuts never build a step twice or go back.
void App::StartTutorial(const Screen& hud) {
    Game::GameView* view = View();
    if (!view || !hud.Root) return;
    view->SetAIFrozen(true);
    auto lesson = std::make_shared<Lesson>();
    lesson->hud = hud.Root->Ref();
    Core::World& world = *view->World();
    FindPair(world, lesson->me, lesson->target);
    world.OnConnect.Subscribe([this, lesson](Core::Tentacle& tc) {
        if (lesson->step != 1 || tc.Faction != Core::Fac::Player) return;
        if (Node* root = lesson->hud.Get()) {
            Anim::Delay(root, LinkDelay, [this, lesson] {
                // Two links within the delay both schedule this call: the first moves to step 2,
                // and the second then finds the step changed and does nothing.
                if (lesson->step == 1) Step(*this, lesson, 2);
            });
        }
    });
    world.OnCut.Subscribe([this, lesson](Core::Tentacle& tc) {
        if (lesson->step != 2 || tc.Faction != Core::Fac::Player) return;
        if (Node* root = lesson->hud.Get()) {
            Anim::Delay(root, CutDelay, [this, lesson] {
                if (lesson->step == 2) Step(*this, lesson, 3);
            });
        }
    });
    _battleTick = [this, lesson](float dt) { Animate(*this, *lesson, dt); };
    Step(*this, lesson, 1);
}

}  // namespace Ovalisk::UI
