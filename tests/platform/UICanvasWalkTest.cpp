// The canvas walks the whole UI tree every frame and places each graphic on the canvas itself,
// without asking each node for its parts and its transform one by one. What it gathers must be
// what the nodes say: the transform the layout gives, and each node's parts as GetComponent
// finds them, destroyed ones skipped.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/Scene.h"
#include "platform/UICanvas.h"
#include "platform/UICanvasGroup.h"
#include "platform/UIClip.h"
#include "platform/UIImage.h"
#include "platform/UIRect.h"

namespace Ovalisk::Platform {
namespace {

class UICanvasWalkTest : public ::testing::Test {
protected:
    UICanvasWalkTest() : _canvas(UICanvas::Create(_scene)) { _canvas->SetScreenSize(2400, 1080); }

    UIRect* Add(Node* parent, const char* name, Vec2 at, Vec2 size) {
        UIRect* r = UIRect::Create(parent, name);
        r->AnchoredPosition = at;
        r->SizeDelta = size;
        r->GetNode()->AddComponent<UIImage>();
        return r;
    }

    const UICanvas::Item& ItemOf(const UIRect* rect) {
        _canvas->Refresh();
        for (const UICanvas::Item& item : _canvas->Items()) {
            if (item.Graphic->GetNode() == rect->GetNode()) return item;
        }
        ADD_FAILURE() << "no item for " << rect->GetNode()->Name();
        return _canvas->Items().front();
    }

    Scene _scene;
    UICanvas* _canvas;
};

TEST_F(UICanvasWalkTest, GraphicsArePlacedAsTheLayoutPlacesThem) {
    // Scaled, mirrored, turned and nested: each takes the full transform or the shortcut.
    UIRect* panel = Add(_canvas->GetNode(), "Panel", {-300, 120}, {600, 300});
    panel->GetNode()->LocalScale = {1.5f, 0.75f, 1};
    UIRect* badge = Add(panel->GetNode(), "Badge", {80, -40}, {120, 120});
    badge->GetNode()->LocalRotation = 33;
    UIRect* mark = Add(badge->GetNode(), "Mark", {25, 10}, {30, 20});
    mark->GetNode()->LocalScale = {-2, 1, 1};
    UIRect* tick = Add(mark->GetNode(), "Tick", {-7, 3}, {5, 5});
    tick->AnchorMin = {0, 0};
    tick->AnchorMax = {1, 0};

    for (UIRect* rect : {panel, badge, mark, tick}) {
        const Mat4 expected = rect->LocalToCanvas();
        const Mat4& placed = ItemOf(rect).ToCanvas;
        for (int k = 0; k < 16; ++k)
            EXPECT_NEAR(placed.M[k], expected.M[k], 1e-3f) << rect->GetNode()->Name() << " element " << k;
    }
}

TEST_F(UICanvasWalkTest, DestroyedPartsGiveWayToTheNextOfTheirKind) {
    UIRect* panel = Add(_canvas->GetNode(), "Panel", {0, 0}, {400, 200});
    Node* node = panel->GetNode();
    auto* faint = node->AddComponent<UICanvasGroup>();
    faint->Alpha = 0.2f;
    auto* half = node->AddComponent<UICanvasGroup>();
    half->Alpha = 0.5f;
    EXPECT_FLOAT_EQ(ItemOf(panel).Alpha, 0.2f);
    faint->Destroy();
    EXPECT_FLOAT_EQ(ItemOf(panel).Alpha, 0.5f);

    // A clip added later clips the children from then on; a destroyed one no longer does.
    UIRect* inner = Add(node, "Inner", {0, 0}, {100, 100});
    EXPECT_EQ(ItemOf(inner).ClipIndex, -1);
    auto* clip = node->AddComponent<UIClip>();
    EXPECT_EQ(ItemOf(inner).ClipIndex, 0);
    clip->Destroy();
    EXPECT_EQ(ItemOf(inner).ClipIndex, -1);

    // The node's first graphic destroyed, its second still draws.
    auto* second = node->AddComponent<UIImage>();
    node->GetComponent<UIImage>()->Destroy();
    _canvas->Refresh();
    int panelItems = 0;
    for (const UICanvas::Item& item : _canvas->Items()) {
        if (item.Graphic->GetNode() != node) continue;
        ++panelItems;
        EXPECT_EQ(item.Graphic, second);
    }
    EXPECT_EQ(panelItems, 1);
}

// The walk refills its lists in place: each look must still tell a still tree from any change,
// including one that only shortens the lists or touches a clip.
TEST_F(UICanvasWalkTest, EachLookTellsWhetherAnythingChanged) {
    UIRect* panel = Add(_canvas->GetNode(), "Panel", {0, 0}, {400, 200});
    UIRect* last = Add(panel->GetNode(), "Last", {10, 10}, {50, 50});
    auto* clip = panel->GetNode()->AddComponent<UIClip>();
    EXPECT_TRUE(_canvas->Refresh());
    EXPECT_FALSE(_canvas->Refresh());

    struct Change {
        const char* What;
        std::function<void()> Apply;
    } changes[] = {
        {"moved", [&] { panel->AnchoredPosition.X += 3; }},
        {"faded", [&] { panel->GetNode()->AddComponent<UICanvasGroup>()->Alpha = 0.5f; }},
        {"clip grown", [&] { panel->SizeDelta.Y += 20; }},
        {"clip removed", [&] { clip->Destroy(); }},
        {"last graphic hidden", [&] { last->GetNode()->SetActive(false); }},
        {"graphic added", [&] { Add(panel->GetNode(), "New", {0, 0}, {20, 20}); }},
    };
    for (const Change& c : changes) {
        c.Apply();
        EXPECT_TRUE(_canvas->Refresh()) << c.What;
        EXPECT_FALSE(_canvas->Refresh()) << "still after " << c.What;
    }
}

}  // namespace
}  // namespace Ovalisk::Platform
