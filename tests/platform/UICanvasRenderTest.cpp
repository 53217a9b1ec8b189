/*
 * Renders small canvas trees into the test window and checks single pixels, together with the
 * canvas's counts of rebuilt meshes and batches. Image adds a coloured or textured rectangle, Draw
 * clears to black and renders, and At reads the pixel under a point measured from the canvas
 * centre. Several tests draw, change one thing and draw again, because what matters there is how
 * little work the second frame does while still showing the change.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/FontLibrary.h"
#include "platform/Scene.h"
#include "platform/UICanvas.h"
#include "platform/UICanvasGroup.h"
#include "platform/UIClip.h"
#include "platform/UIImage.h"
#include "platform/UIText.h"
#include "tests/support/GlTest.h"

namespace Ovalisk::Platform {
namespace {

// The 320 x 180 test window is 16:9: the canvas is 1920 x 1080 units, 6 units to a pixel.
class UICanvasRenderTest : public Testing::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        canvas = UICanvas::Create(scene);
        canvas->SetScreenSize(Width, Height);
    }

    // Despite the same name, Image::Pixel still means the picture type in this class: a name
    // before :: is looked up among types and namespaces, not functions.
    UIImage* Image(Node* parent, Vec2 pos, Vec2 size, Vec4 color, std::shared_ptr<Texture> tex = nullptr) {
        UIRect* r = UIRect::Create(parent, "Img");
        r->AnchoredPosition = pos;
        r->SizeDelta = size;
        auto* img = r->GetNode()->AddComponent<UIImage>();
        img->SetColor(color);
        if (tex) img->SetTexture(tex);
        return img;
    }

    void Draw() {
        // Over opaque black a translucent colour is simply scaled, so white at half alpha reads
        // about 128.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        canvas->Render();
        ASSERT_TRUE(canvas->LastError().empty()) << canvas->LastError();
    }

    // The pixel under a canvas point given relative to the canvas centre.
    Image::Pixel At(float dx, float dy) {
        // Canvas y points up and screen y down. At(300, 120) is canvas point (1260, 660), which is
        // pixel (210, 70): 1260 / 6 and (1080 - 660) / 6.
        Vec2 s = canvas->CanvasToScreen({960 + dx, 540 + dy});
        return PixelAt(static_cast<int>(s.X), static_cast<int>(s.Y));
    }

    Node* Root() { return canvas->GetNode(); }

    Scene scene;
    UICanvas* canvas = nullptr;
};

TEST_F(UICanvasRenderTest, ImageFillsItsRectangleInItsColour) {
    Image(Root(), {300, 120}, {300, 180}, {1, 0, 0, 1});
    Draw();
    EXPECT_EQ(At(300, 120), (Image::Pixel{255, 0, 0, 255}));
    // The rectangle reaches 150 units sideways and 90 up, so this point is just inside its corner,
    // and the next, 170 to the side, is just outside.
    EXPECT_EQ(At(300 + 140, 120 + 80), (Image::Pixel{255, 0, 0, 255}));
    EXPECT_EQ(At(300 + 170, 120), (Image::Pixel{0, 0, 0, 255}));
    EXPECT_EQ(At(-300, -120), (Image::Pixel{0, 0, 0, 255}));
}

TEST_F(UICanvasRenderTest, TextureTopRowShowsAtTheTop) {
    // 1 x 2 texture: red top row, blue bottom row, drawn large without filtering across rows.
    const std::vector<uint8_t> pixels = {255, 0, 0, 255, 0, 0, 255, 255};
    auto tex = Texture::FromPixels(1, 2, pixels, {TextureFilter::Nearest, TextureWrap::Clamp});
    Image(Root(), {0, 0}, {600, 600}, {1, 1, 1, 1}, tex);
    Draw();
    EXPECT_EQ(At(0, 200), (Image::Pixel{255, 0, 0, 255}));
    EXPECT_EQ(At(0, -200), (Image::Pixel{0, 0, 255, 255}));
}

TEST_F(UICanvasRenderTest, CanvasGroupAlphaMultipliesDownTheTree) {
    UIRect* outer = UIRect::Create(Root(), "Outer");
    outer->Stretch();
    outer->GetNode()->AddComponent<UICanvasGroup>()->Alpha = 0.5f;
    UIRect* inner = UIRect::Create(outer->GetNode(), "Inner");
    inner->Stretch();
    inner->GetNode()->AddComponent<UICanvasGroup>()->Alpha = 0.5f;
    Image(outer->GetNode(), {-400, 0}, {300, 300}, {1, 1, 1, 1});
    Image(inner->GetNode(), {400, 0}, {300, 300}, {1, 1, 1, 1});
    Draw();
    // One group halves 255 to about 128; the inner image is under both groups and gets a quarter,
    // about 64.
    EXPECT_NEAR(At(-400, 0).R, 128, 2);
    EXPECT_NEAR(At(400, 0).R, 64, 2);
}

TEST_F(UICanvasRenderTest, ClipsCutChildrenAndNestedClipsIntersect) {
    UIRect* outer = UIRect::Create(Root(), "Outer");
    outer->SizeDelta = {600, 600};
    outer->GetNode()->AddComponent<UIClip>();
    UIRect* inner = UIRect::Create(outer->GetNode(), "Inner");
    inner->SizeDelta = {1200, 300};
    inner->GetNode()->AddComponent<UIClip>();
    // The image is larger than both clips, so the visible part is their intersection: 300 units to
    // each side from the outer one, 150 up and down from the inner one.
    Image(inner->GetNode(), {0, 0}, {1800, 1800}, {0, 1, 0, 1});
    Draw();
    EXPECT_EQ(At(0, 0).G, 255);
    EXPECT_EQ(At(250, 100).G, 255);
    EXPECT_EQ(At(400, 0).G, 0) << "outside the outer clip";
    EXPECT_EQ(At(0, 200).G, 0) << "outside the inner clip";
}

TEST_F(UICanvasRenderTest, UnchangedFrameRebuildsNothingAndStillDraws) {
    // Images are 60 wide and 80 apart, from -800 to 720, so none overlaps another.
    for (int i = 0; i < 20; ++i) Image(Root(), {-800.0f + 80 * i, 0}, {60, 60}, {1, 1, 1, 1});
    Draw();
    EXPECT_TRUE(canvas->LastFrame().Recomposed);
    EXPECT_EQ(canvas->LastFrame().MeshesRebuilt, 20);

    Draw();
    EXPECT_FALSE(canvas->LastFrame().Recomposed);
    EXPECT_EQ(canvas->LastFrame().MeshesRebuilt, 0);
    EXPECT_EQ(At(-800, 0).R, 255);
    // One texture and material: one batch for all twenty.
    EXPECT_EQ(canvas->LastFrame().Batches, 1);
}

TEST_F(UICanvasRenderTest, MovingOrFadingRecomposesWithoutRebuildingAndRecolouringRebuildsOne) {
    UIImage* a = Image(Root(), {-300, 0}, {120, 120}, {1, 1, 1, 1});
    Image(Root(), {300, 0}, {120, 120}, {1, 1, 1, 1});
    Draw();

    UIRect::Of(a->GetNode())->AnchoredPosition = {-500, 0};
    Draw();
    EXPECT_TRUE(canvas->LastFrame().Recomposed);
    // A move is applied when the canvas is composed, so the graphic's own mesh stays as it was.
    EXPECT_EQ(canvas->LastFrame().MeshesRebuilt, 0);
    EXPECT_EQ(At(-500, 0).R, 255);
    EXPECT_EQ(At(-300, 0).R, 0);

    // The group sits on the image's own node and fades that graphic too, not just children.
    a->GetNode()->AddComponent<UICanvasGroup>()->Alpha = 0.5f;
    Draw();
    EXPECT_EQ(canvas->LastFrame().MeshesRebuilt, 0);
    EXPECT_NEAR(At(-500, 0).R, 128, 2);

    a->SetColor({0, 0, 1, 1});
    Draw();
    // Colour is part of the mesh, so the recoloured image is rebuilt and the other one is not.
    EXPECT_EQ(canvas->LastFrame().MeshesRebuilt, 1);
    EXPECT_NEAR(At(-500, 0).B, 128, 2);
}

TEST_F(UICanvasRenderTest, ChangeSeenByATouchTestIsStillDrawn) {
    UIImage* img = Image(Root(), {-300, 0}, {120, 120}, {1, 1, 1, 1});
    Draw();
    // Between two frames something moves and the touch handling looks at the tree first.
    UIRect::Of(img->GetNode())->AnchoredPosition = {300, 0};
    // The ray test must already see the new place, yet must not use up the change: the next Draw
    // still needs it to recompose.
    EXPECT_EQ(canvas->Raycast({960 + 300, 540}), img);
    Draw();
    EXPECT_EQ(At(300, 0).R, 255);
    EXPECT_EQ(At(-300, 0).R, 0);
}

TEST_F(UICanvasRenderTest, PlainGraphicDrawsItsColourOverAnyBoundTexture) {
    const std::vector<uint8_t> red = {255, 0, 0, 255};
    auto tex = Texture::FromPixels(1, 1, red);
    // Drawn first, so the red texture may still be bound when the plain graphic's turn comes.
    // Green multiplied by that red would come out black.
    Image(Root(), {-300, 0}, {120, 120}, {1, 1, 1, 1}, tex);
    UIRect* r = UIRect::Create(Root(), "Plain");
    r->SizeDelta = {120, 120};
    r->AnchoredPosition = {300, 0};
    r->GetNode()->AddComponent<UIGraphic>()->SetColor({0, 1, 0, 1});
    Draw();
    EXPECT_EQ(At(300, 0), (Image::Pixel{0, 255, 0, 255}));
}

TEST_F(UICanvasRenderTest, DifferentTexturesSplitBatchesInDrawingOrder) {
    const std::vector<uint8_t> red = {255, 0, 0, 255};
    auto tex = Texture::FromPixels(1, 1, red);
    Image(Root(), {-400, 0}, {200, 200}, {1, 1, 1, 1});
    Image(Root(), {-300, 0}, {200, 200}, {1, 1, 1, 1}, tex);
    Image(Root(), {-200, 0}, {200, 200}, {1, 1, 1, 1});
    Draw();
    // The first and third images could share a batch by their state, but joining them would draw
    // the third beneath the red one.
    EXPECT_EQ(canvas->LastFrame().Batches, 3);
    // The last drawn (white) lies over the red one where they overlap.
    EXPECT_EQ(At(-250, 0), (Image::Pixel{255, 255, 255, 255}));
    // Here the red image covers the first white one, since -350 is within both and left of the
    // third.
    EXPECT_EQ(At(-350, 0), (Image::Pixel{255, 0, 0, 255}));
}

TEST_F(UICanvasRenderTest, PreserveAspectCentresThePicture) {
    const std::vector<uint8_t> pixels(2 * 1 * 4, 255);
    auto wide = Texture::FromPixels(2, 1, pixels);
    UIImage* img = Image(Root(), {0, 0}, {600, 600}, {1, 1, 1, 1}, wide);
    img->SetPreserveAspect(true);
    Draw();
    EXPECT_EQ(At(0, 0).R, 255);
    // The picture becomes 600 x 300, reaching 150 units above the centre: 120 is inside, 200 is in
    // the band.
    EXPECT_EQ(At(0, 120).R, 255);
    EXPECT_EQ(At(0, 200).R, 0) << "a 2:1 picture in a square leaves bands above and below";
    EXPECT_EQ(At(280, 0).R, 255);
}

TEST_F(UICanvasRenderTest, TextLabelDrawsInsideItsRectangleAndFades) {
    std::string error;
    Font* font = FontLibrary::Shared().Get("Body", error);
    ASSERT_NE(font, nullptr) << error;
    UIRect* r = UIRect::Create(Root(), "Label");
    r->SizeDelta = {1200, 300};
    auto* text = r->GetNode()->AddComponent<UIText>();
    text->SetFont(font);
    text->SetFontSize(240);
    text->SetAlignment(TextAlignH::Center, TextAlignV::Middle);
    // With three solid squares the centre of the label falls in the middle of the second, where
    // the text colour is undiluted by glyph edges.
    text->SetText("■■■");
    text->SetColor({1, 1, 0, 1});
    Draw();
    ASSERT_TRUE(text->Error().empty()) << text->Error();
    EXPECT_EQ(At(0, 0), (Image::Pixel{255, 255, 0, 255}));
    // The rectangle ends 150 units above the centre, so this point is far outside the label.
    EXPECT_EQ(At(0, 400).R, 0);
    r->GetNode()->AddComponent<UICanvasGroup>()->Alpha = 0.5f;
    Draw();
    EXPECT_NEAR(At(0, 0).R, 128, 3);
}

}  // namespace
}  // namespace Ovalisk::Platform
