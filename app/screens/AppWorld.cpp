/*
 * Looks after the match view behind the app's screens and supplies their moving decorations.
 * SetWorld swaps the view, and EnsureDemo and FollowDemo keep a demo match in it and the app's
 * pointer on the current one. The remaining methods attach their motion to nodes and return at
 * once: a live orb redraws itself through its Draw callback, while spinning rays and flying icons
 * run as tweens.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "app/shell/App.h"
#include "core/LevelDef.h"
#include "core/Levels.h"
#include "core/Rng.h"
#include "game/draw/CellArt.h"
#include "game/draw/CellAtlas.h"
#include "game/match/GameView.h"
#include "platform/Mat4.h"
#include "platform/UIImage.h"
#include "platform/UIRect.h"
#include "ui/Ease.h"
#include "ui/Icons.h"
#include "ui/UIFactory.h"
#include "ui/UIVector.h"

namespace Ovalisk::UI {

using Platform::Node;
using Platform::UIRect;
using Platform::Vec2;

namespace {

constexpr float OrbScale = 2.4f;
constexpr float FlowSpeed = 84;
constexpr float RaysDegreesPerSecond = 12;
// One long tween covers 600 * 12 = 7200 degrees, which is 20 whole turns, so it ends at the angle
// it began with.
constexpr float RaysSeconds = 600;
constexpr float FlySeconds = 0.55f;

// A node's centre in the space of `space` (both on the canvas).
Vec2 CentreIn(Node* node, Node* space) {
    UIRect* rect = UIRect::Of(node);
    UIRect* target = UIRect::Of(space);
    if (!rect || !target) return {};
    const Vec2 c = rect->CanvasCenter();
    const Platform::Vec3 p = target->LocalToCanvas().InverseAffine().TransformPoint({c.X, c.Y, 0});
    return {p.X, p.Y};
}

}  // namespace

// The old view is destroyed and both handles are cleared before anything new is created, so a null
// level simply leaves the app without a view.
void App::SetWorld(const Core::LevelDef* level, bool demo) {
    if (Node* old = _viewNode.Get()) old->Destroy();
    _view = nullptr;
    _viewNode = {};
    if (!level) return;
    _view = Game::GameView::Create(*_worldRoot, *level, *_cam, demo);
    _viewNode = _view->GetNode()->Ref();
    if (demo) FollowDemo(*_view);
}

// A decided demo replaces itself by a fresh one; the shell moves on to the new view, so there is
// only ever one demo and never a pointer to a view that is gone.
void App::FollowDemo(Game::GameView& view) {
    view.OnRestarted.Subscribe([this](Game::GameView& fresh) {
        _view = &fresh;
        _viewNode = fresh.GetNode()->Ref();
        // The subscription belongs to one view's event, so each replacement has to be subscribed
        // to in turn.
        FollowDemo(fresh);
    });
}

// A running demo is left alone, but a normal match is replaced. The index is capped at the last
// level: with 12 levels, a DemoLevel of 20 would pick index 11. The level list must not be empty.
void App::EnsureDemo() {
    if (Game::GameView* view = View(); view && view->Demo()) return;
    const auto& levels = Core::Levels::All();
    const size_t index = std::min<size_t>(DemoLevel, levels.size() - 1);
    SetWorld(&levels[index], true);
}

UIVector* App::NewVector(Node* parent, const std::string& name) {
    return UIVector::NewVector(parent, name);
}

// Puts a self-drawing orb in the placeholder's position and sibling slot, then hides the
// placeholder. Without a rect or a parent it returns null and changes nothing. Draw keeps a
// reference to the skin, so the skin must outlive the orb.
UIVector* App::LiveOrb(Node* at, const Game::Theme::Skin& skin, float radius, int tier, float fill, bool tentacle,
                       Vec2 tentDir) {
    UIRect* atRect = UIRect::Of(at);
    if (!atRect || !at->Parent()) return nullptr;
    const int place = at->SiblingIndex();
    UIVector* orb = NewVector(at->Parent(), "Live Orb");
    if (!orb) return nullptr;
    UIRect* rect = UIRect::Of(orb->GetNode());
    rect->SetAnchor({0.5f, 0.5f});
    rect->AnchorMin = atRect->AnchorMin;
    rect->AnchorMax = atRect->AnchorMax;
    rect->AnchoredPosition = atRect->AnchoredPosition;
    rect->SizeDelta = atRect->Size() * OrbScale;
    orb->GetNode()->SetSiblingIndex(place);
    at->SetActive(false);

    Core::Rng rng = Core::Rng::FromClock();
    // Animation state sits behind shared pointers so that copies of the Draw callback advance the
    // same values. The random starts keep orbs from all moving in step.
    auto tide = std::make_shared<Game::CellArt::Tide>(static_cast<float>(rng.NextDouble() * 5));
    auto t = std::make_shared<float>(static_cast<float>(rng.NextDouble() * 3));
    auto flow = std::make_shared<float>(0);
    const float len = std::hypot(tentDir.X, tentDir.Y);
    const Vec2 d = len > 0 ? tentDir * (1 / len) : Vec2{0.86f, -0.5f};
    const std::string key(Game::CellAtlas::Key(1, &skin));
    auto path = std::make_shared<std::vector<Vec2>>(25);
    orb->Draw = [=, &skin](Game::VectorMesh& m, float dt) {
        *t += dt;
        *flow += FlowSpeed * dt;
        const uint32_t col = Game::Theme::SkinColor(skin, *t);
        if (tentacle) {
            const Vec2 n{-d.Y, d.X};
            // Points run from 1.05 to 3.65 radii out, so a radius of 100 spans 105 to 365. The
            // sideways sway is scaled by e, which pins the root and frees the tip.
            for (int j = 0; j < 25; ++j) {
                const float e = j / 24.0f;
                (*path)[static_cast<size_t>(j)] =
                    d * ((1.05f + 2.6f * e) * radius) + n * (14 * e * std::sin(4 * e - 2.4f * *t));
            }
            Game::CellArt::FlowPath(m, *path, key, skin.Rainbow ? col : Game::Theme::White, *flow, *t, 1, false);
        }
        tide->Step(dt, fill, 1.2f);
        Game::CellArt::Orb(m, 0, 0, radius, tier, key, col, tide.get(), col, false, 0, *t, 0.7f, 1, 1, 1);
    };
    return orb;
}

void App::SpinRays(Node* rays) {
    if (!rays) return;
    // Depth-first search; a std::function is used because the lambda has to call itself by name.
    std::function<Node*(Node*)> firstImage = [&](Node* n) -> Node* {
        for (size_t i = 0; i < n->ChildCount(); ++i) {
            Node* child = n->Child(i);
            if (child->GetComponent<Platform::UIImage>()) return child;
            if (Node* found = firstImage(child)) return found;
        }
        return nullptr;
    };
    Node* turn = firstImage(rays);
    if (!turn) turn = rays;
    Platform::NodeRef ref = turn->Ref();
    const float start = turn->LocalRotation;
    // Clockwise on screen is negative on the canvas.
    Anim::To(
        rays, RaysSeconds,
        [ref, start](float k) {
            // The angle is computed from the start angle, not added up frame by frame, so rounding
            // errors don't accumulate.
            if (Node* n = ref.Get()) n->LocalRotation = start - RaysDegreesPerSecond * RaysSeconds * k;
        },
        Ease::Linear);
}

void App::SpinRaysAll(const Screen& s) {
    for (const auto& [name, nodes] : s.ByName) {
        if (!name.starts_with("Deco · 光芒")) continue;
        for (Node* n : nodes) SpinRays(n);
    }
}

// The arrive action runs once: immediately when nothing can fly, otherwise when the last icon
// lands. Icon k starts 0.08 * k s late, so three icons take 0.16 + 0.55 = 0.71 s.
void App::FlyParticles(Node* from, Node* to, const std::string& icon, int n, Action arrive) {
    std::shared_ptr<Platform::Texture> texture = Icons::Get(icon);
    if (!texture || !from || !to || n <= 0) {
        if (arrive) arrive();
        return;
    }
    const Vec2 a = CentreIn(from, _modalLayer);
    const Vec2 b = CentreIn(to, _modalLayer);
    const float layerScale = _modalLayer->LocalScale.Y;
    auto left = std::make_shared<int>(n);
    for (int k = 0; k < n; ++k) {
        const float size = 64.0f - 8 * k;
        UIRect* fly = UIFactory::Rect(_modalLayer, "Fly", {size, size}, a);
        auto* image = fly->GetNode()->AddComponent<Platform::UIImage>();
        image->SetTexture(texture);
        image->RaycastTarget = false;
        const Vec2 mid = (a + b) * 0.5f;
        // Each later icon gets a higher control point. A quadratic curve reaches half of that lift
        // at its middle, so at layer scale 1 the first icon passes 110 above the midpoint.
        const Vec2 control{mid.X, mid.Y + (220 + 40.0f * k) * layerScale};
        Node* node = fly->GetNode();
        // Hidden until the tween's first update, so a delayed icon doesn't sit waiting at the
        // start point.
        node->SetActive(false);
        Anim::To(
            node, FlySeconds,
            [fly, node, a, b, control, size](float e) {
                node->SetActive(true);
                const float u = 1 - e;
                fly->AnchoredPosition = a * (u * u) + control * (2 * u * e) + b * (e * e);
                const float s = size * (1 - 0.5f * e);
                fly->SizeDelta = {s, s};
            },
            Ease::InOutSine, 0.08f * k,
            [node, left, arrive] {
                node->Destroy();
                if (--*left == 0 && arrive) arrive();
            });
    }
}

}  // namespace Ovalisk::UI
