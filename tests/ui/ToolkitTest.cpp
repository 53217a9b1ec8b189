/*
 * Checks the UI building blocks against exact values: the generated rounded sprite, node
 * placement, font and icon lookup, and the pixels that reach the screen. The plain tests look at
 * return values and node fields alone. Those on ToolkitDrawTest build nodes under a canvas, render
 * it through GL and read pixels back. They must place their nodes, and step the scene when a
 * vector graphic changes, before calling Draw, and sample with At only afterwards.
 */
#include <gtest/gtest.h>

#include "platform/Scene.h"
#include "platform/UICanvas.h"
#include "platform/UICanvasGroup.h"
#include "platform/UIImage.h"
#include "tests/support/GlTest.h"
#include "ui/Fonts.h"
#include "ui/GraphicExt.h"
#include "ui/Icons.h"
#include "ui/UIFactory.h"
#include "ui/UIVector.h"

namespace Ovalisk::UI {
namespace {

using Platform::UIRect;
using Platform::Vec2;

TEST(UIFactoryTest, RoundSpriteIsAWhiteRoundedSquare) {
    std::vector<uint8_t> px = UIFactory::RoundPixels();
    ASSERT_EQ(px.size(), 64u * 64u * 4u);
    // Rows hold 64 pixels of four bytes with alpha last, so pixel (7, 6) has its alpha at byte (6
    // * 64 + 7) * 4 + 3 = 1567.
    auto alpha = [&](int i, int j) { return px[(static_cast<size_t>(j) * 64 + i) * 4 + 3]; };
    auto red = [&](int i, int j) { return px[(static_cast<size_t>(j) * 64 + i) * 4]; };
    EXPECT_EQ(alpha(32, 32), 255);
    EXPECT_EQ(alpha(0, 32), 255) << "the straight edge is solid to the border";
    EXPECT_EQ(alpha(0, 0), 0) << "the corner is cut";
    EXPECT_EQ(alpha(63, 63), 0);
    // The transparent corner still carries white, so filtering between it and a solid neighbour
    // brings in no darker colour.
    EXPECT_EQ(red(0, 0), 255) << "colour is white everywhere";
    // Pixel (7, 7): its centre lies 23.33 from the inner square's corner (24, 24), inside the arc;
    // (7, 6): 24.05, straddling it (alpha 0.45, truncated); (6, 6): 24.75, outside.
    EXPECT_EQ(alpha(7, 7), 255);
    EXPECT_EQ(alpha(7, 6), 114);
    EXPECT_EQ(alpha(6, 6), 0);
}

TEST(UIFactoryTest, RectAndStretchPlaceNodes) {
    Platform::Scene scene;
    Platform::Node* root = scene.CreateNode("Root")->AddComponent<UIRect>()->GetNode();
    UIRect* a = UIFactory::Rect(root, "A", {120, 40}, {5, 6});
    EXPECT_EQ(a->AnchorMin, (Vec2{0.5f, 0.5f}));
    EXPECT_EQ(a->AnchorMax, (Vec2{0.5f, 0.5f}));
    EXPECT_EQ(a->Pivot, (Vec2{0.5f, 0.5f}));
    EXPECT_EQ(a->SizeDelta, (Vec2{120, 40}));
    EXPECT_EQ(a->AnchoredPosition, (Vec2{5, 6}));
    UIRect* b = UIFactory::Rect(root, "B", {10, 10}, {0, 0}, Vec2{1, 0});
    EXPECT_EQ(b->AnchorMin, (Vec2{1, 0}));
    // Size() is checked rather than SizeDelta: the child must come out as large as its 120 x 40
    // parent.
    UIRect* s = UIFactory::Stretch(a->GetNode(), "S");
    EXPECT_EQ(s->Size(), (Vec2{120, 40}));
    EXPECT_EQ(s->GetNode()->Name(), "S");
    EXPECT_EQ(UIFactory::Rect(nullptr, "X", {1, 1}, {0, 0}), nullptr);
}

TEST(FontsTest, DesignFamiliesMapToFaces) {
    struct Case {
        const char* Family;
        int Weight;
        const char* Face;
    };
    // The body weights sit on both sides of each step: 599 stays BodyMedium while 600 is BodyBold,
    // and 499 drops to Body while 500 is BodyMedium.
    const Case cases[] = {
        {"ZCOOL QingKe HuangYou", 900, "UIFont"},
        {"Chakra Petch", 600, "NumSemi"},
        {"Chakra Petch", 700, "Num"},
        {"Orbitron", 400, "Display"},
        {"Noto Sans SC", 600, "BodyBold"},
        {"Noto Sans SC", 599, "BodyMedium"},
        {"Noto Sans SC", 500, "BodyMedium"},
        {"", 499, "Body"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Fonts::FaceName(c.Family, c.Weight), c.Face) << c.Family << c.Weight;
}

TEST(FontsTest, FacesLoadOnceAndUnknownNamesFailClearly) {
    Platform::Font* a = Fonts::TmpByName("Body");
    ASSERT_NE(a, nullptr) << Fonts::LastError();
    // An unlisted family at weight 400 falls back to Body, and the pointer must be the one already
    // loaded, not a second copy.
    EXPECT_EQ(Fonts::Tmp("Anything", 400), a);
    EXPECT_EQ(Fonts::TmpByName("NoSuchFace"), nullptr);
    EXPECT_FALSE(Fonts::LastError().empty());
}

TEST(IconsTest, EmptyAndMissingNamesGiveNothing) {
    EXPECT_EQ(Icons::Get(""), nullptr);
    EXPECT_EQ(Icons::Get("no-such-icon"), nullptr);
    EXPECT_NE(Icons::LastError().find("no-such-icon"), std::string::npos) << Icons::LastError();
    // There is no expectation here: the call only has to return when given a null graphic.
    GraphicExt::SetRaycastTargetSafe(nullptr, true);
}

class ToolkitDrawTest : public Platform::Testing::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        canvas = Platform::UICanvas::Create(scene);
        canvas->SetScreenSize(Width, Height);
    }
    Platform::Image::Pixel At(float dx, float dy) {
        // (960, 540) is the middle of the canvas, so offsets match the positions given to
        // centre-anchored nodes. The casts below drop the fraction to pick one pixel.
        Vec2 s = canvas->CanvasToScreen({960 + dx, 540 + dy});
        return PixelAt(static_cast<int>(s.X), static_cast<int>(s.Y));
    }
    void Draw() {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        canvas->Render();
    }
    Platform::Scene scene;
    Platform::UICanvas* canvas = nullptr;
};

TEST_F(ToolkitDrawTest, IconsLoadOnceByName) {
    std::shared_ptr<Platform::Texture> coin = Icons::Get("金币");
    ASSERT_NE(coin, nullptr) << Icons::LastError();
    EXPECT_EQ(coin->Width(), 128);
    // Comparing shared pointers compares addresses, so the second lookup must hand back the same
    // texture object.
    EXPECT_EQ(Icons::Get("金币"), coin);
    for (const char* name :
         {"培养液", "赏金令·铜", "赏金令·银", "赏金令", "每日挑战", "专属碎片", "增殖培养基", "冰封抑菌",
          "疾速鞭毛", "荧光显影", "壁膜加固", "最后火种", "rain", "single", "burst", "shell", "fog"}) {
        EXPECT_NE(Icons::Get(name), nullptr) << name;
    }
}

TEST_F(ToolkitDrawTest, RoundSpriteStretchesWithFixedCorners) {
    // The pill reaches 600 x 150 from its centre, so the samples at 590 and 145 lie 10 and 5 units
    // inside the border.
    UIRect* r = UIFactory::Rect(canvas->GetNode(), "Pill", {1200, 300}, {0, 0});
    auto* img = r->GetNode()->AddComponent<Platform::UIImage>();
    img->SetSprite(UIFactory::Round());
    img->SetColor({0, 1, 0, 1});
    Draw();
    EXPECT_EQ(At(0, 0).G, 255);
    EXPECT_EQ(At(590, 0).G, 255) << "the middle stretches to the ends";
    EXPECT_EQ(At(0, 145).G, 255);
    // The corner keeps its 24-unit radius however long the pill: its very tip is empty.
    EXPECT_EQ(At(597, 147).G, 0);
    // This point tells fixed corners from plain scaling. A stretched 64-pixel sprite would have
    // corner arcs of 450 x 112.5 units, which would leave (560, 110) outside the shape.
    EXPECT_EQ(At(560, 110).G, 255);
}

TEST_F(ToolkitDrawTest, VectorGraphicDrawsItsMeshAndRedrawsEachFrame) {
    UIRect* panel = UIFactory::Rect(canvas->GetNode(), "Panel", {600, 600}, {0, 0});
    UIVector* vec = UIVector::NewVector(panel->GetNode(), "Vec");
    ASSERT_NE(vec, nullptr);
    EXPECT_EQ(vec->GetNode()->SiblingIndex(), 0);
    EXPECT_EQ(UIRect::Of(vec->GetNode())->Size(), (Vec2{600, 600}));
    EXPECT_FALSE(vec->RaycastTarget);
    ASSERT_NE(UIVector::SharedMaterial(), nullptr);
    float x = -200;
    // x is captured by reference, so changing it below moves the circle without assigning Draw
    // again.
    vec->Draw = [&](Game::VectorMesh& m, float) { m.Circle(x, 0, 60, 0xFFFF00FFu); };
    scene.Update(1.0f / 60);
    Draw();
    EXPECT_EQ(At(-200, 0), (Platform::Image::Pixel{255, 0, 255, 255}));
    EXPECT_EQ(At(200, 0).R, 0);
    x = 200;
    scene.Update(1.0f / 60);
    Draw();
    EXPECT_EQ(At(200, 0).R, 255);
    // Draw clears the frame buffer, so red here could only come from the old circle still being in
    // the mesh.
    EXPECT_EQ(At(-200, 0).R, 0);
    EXPECT_EQ(UIVector::NewVector(nullptr, "X"), nullptr);
}

}  // namespace
}  // namespace Ovalisk::UI
