/*
 * Checks DesignBox on two levels. The quad tests rebuild a box without a canvas or GL and read its
 * vertices, which carry the geometry, the kind of quad and the shape and gradient numbers for the
 * shader. The ramp tests look at gradient pixels, and the draw tests render boxes through a canvas
 * and sample the result. Sizes follow one path throughout: design values such as blur, spread,
 * percentages and y-down offsets become canvas units with y up before they reach a vertex.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/Scene.h"
#include "platform/UICanvas.h"
#include "platform/UIRect.h"
#include "tests/support/GlTest.h"
#include "ui/DesignBox.h"

namespace Ovalisk::UI {
namespace {

using Platform::UIVertex;
using Platform::Vec2;
using Platform::Vec4;

// The boxes here need no GL context: Rebuild is called directly and the vertex list is read back.
class DesignBoxQuadTest : public ::testing::Test {
protected:
    DesignBox* MakeBox(Vec2 size) {
        Platform::UIRect* r = Platform::UIRect::Create(root, "Box");
        r->SizeDelta = size;
        return r->GetNode()->AddComponent<DesignBox>();
    }
    // A quad has four vertices with the same U2, so the first of each four is enough. U2.X tells
    // the kind: 0 fill, 1 stroke, 2 and 3 the two shadow types.
    static std::vector<float> Kinds(const DesignBox& box) {
        std::vector<float> kinds;
        for (size_t i = 0; i < box.Vertices().VertexCount(); i += 4)
            kinds.push_back(box.Vertices().Vertex(i).U2.X);
        return kinds;
    }

    Platform::Scene scene;
    // Initialised from scene, so it must stay declared after it.
    Platform::Node* root = scene.CreateNode("Root")->AddComponent<Platform::UIRect>()->GetNode();
};

TEST_F(DesignBoxQuadTest, QuadFollowsTheVertexContract) {
    DesignBox* box = MakeBox({100, 50});
    box->SetColor({1, 0.5f, 1, 1});
    Platform::UIVertexList vh;
    // The arguments are the centre, the half size of the quad, the half size of the box, U1 to U4,
    // the colour and a shift. The quad may be larger than the box to leave room for soft edges,
    // which is why both sizes are passed.
    box->Quad(vh, {10, 20}, {30, 40}, {25, 35}, {1, 2, 3, 4}, {0, 5, 6, 1}, {7, 8, 9, 10}, {11, 12, 13, 14},
              {0.5f, 0.5f, 0.2f, 1}, {3, -2});
    ASSERT_EQ(vh.VertexCount(), 4u);
    // Corner order: bottom left, bottom right, top left, top right.
    const Vec2 signs[4] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    for (size_t i = 0; i < 4; ++i) {
        UIVertex v = vh.Vertex(i);
        EXPECT_EQ(v.Position, (Platform::Vec3{10 + signs[i].X * 30, 20 + signs[i].Y * 40, 0})) << i;
        // The shift is taken off the corner's place relative to the quad's centre: -30 - 3 = -33
        // and -40 + 2 = -38 for the first corner. The box's half size travels along in the last
        // two parts.
        EXPECT_EQ(v.U0, (Vec4{signs[i].X * 30 - 3, signs[i].Y * 40 + 2, 25, 35})) << i;
        EXPECT_EQ(v.U1, (Vec4{1, 2, 3, 4}));
        EXPECT_EQ(v.U2, (Vec4{0, 5, 6, 1}));
        EXPECT_EQ(v.U3, (Vec4{7, 8, 9, 10}));
        EXPECT_EQ(v.U4, (Vec4{11, 12, 13, 14}));
        // (0.5, 0.25, 0.2, 1) * 255 = 127.5 (to even: 128), 63.75, 51, 255.
        EXPECT_EQ(v.Color, 128u | (64u << 8) | (51u << 16) | (255u << 24));
    }
    // Two triangles sharing the diagonal from vertex 1 to vertex 2, both wound clockwise with y
    // up.
    EXPECT_EQ(vh.Indices(), (std::vector<uint32_t>{0, 2, 1, 1, 2, 3}));
}

TEST_F(DesignBoxQuadTest, RadiiAreClampedToHalfTheShorterSide) {
    DesignBox* box = MakeBox({100, 40});
    box->Radius = {30, 30, 5, 30};
    box->HasFill = true;
    box->Rebuild();
    ASSERT_EQ(box->Vertices().VertexCount(), 4u);
    // Half the shorter side is 40 / 2 = 20. Radii of 30 come down to it one by one, and the 5
    // stays as it is rather than being scaled with them.
    EXPECT_EQ(box->Vertices().Vertex(0).U1, (Vec4{20, 20, 5, 20}));
}

TEST_F(DesignBoxQuadTest, ShadowsFillAndStrokeComeInDrawingOrder) {
    DesignBox* box = MakeBox({200, 100});
    box->HasFill = true;
    box->StrokeWidth = 4;
    // The fields are type, colour, offset, blur and spread.
    box->Shadows.push_back({0, {0, 0, 0, 1}, {5, 8}, 10, 2});
    box->Shadows.push_back({1, {0, 0, 0, 1}, {0, 0}, 0, -3});
    box->Rebuild();
    // Shadows come first so that the fill covers them, and the stroke comes last, on top of the
    // fill.
    EXPECT_EQ(Kinds(*box), (std::vector<float>{2, 3, 0, 1}));

    // First shadow: sigma 5, margin 2 + 16 + 2, centre moved right and down (y up: minus).
    UIVertex v0 = box->Vertices().Vertex(0);
    EXPECT_NEAR(v0.Position.X, 5 - 100 - 20, 1e-4);
    EXPECT_NEAR(v0.Position.Y, -8 - 50 - 20, 1e-4);
    // U2 holds the kind, a sigma of half the blur (10 / 2 = 5) and the spread; U4 holds the offset
    // with y turned upwards. The margin's 16 is 3.2 sigma.
    EXPECT_EQ(v0.U2, (Vec4{2, 5, 2, 0}));
    EXPECT_EQ(v0.U4, (Vec4{0, 0, 5, -8}));
    // uv0 is relative to the unshifted box: the shift cancels the offset.
    EXPECT_NEAR(v0.U0.X, -120 + 5, 1e-4);
    EXPECT_NEAR(v0.U0.Y, -70 - 8, 1e-4);

    // A shadow without blur keeps a tiny deviation and a margin of |spread| + 2.032.
    UIVertex v1 = box->Vertices().Vertex(4);
    // The margin follows the same rule as above: 3.2 * 0.01 + 2 = 2.032, and a negative spread
    // counts by its size, so the quad never shrinks below the box.
    EXPECT_FLOAT_EQ(v1.U2.Y, 0.01f);
    EXPECT_NEAR(v1.Position.X, -100 - (3 + 2.032f), 1e-4);

    // The stroke lies outside the edge: centre line 2 units out, half width 2, margin 6.
    UIVertex s = box->Vertices().Vertex(12);
    EXPECT_EQ(s.U2, (Vec4{1, 2, 2, 0}));
    EXPECT_NEAR(s.Position.X, -106, 1e-4);
}

TEST_F(DesignBoxQuadTest, StrokeOffsetMovesTheOutlineInwards) {
    DesignBox* box = MakeBox({200, 100});
    box->StrokeWidth = 6;
    box->StrokeOffset = -6;
    box->Rebuild();
    UIVertex s = box->Vertices().Vertex(0);
    // The centre line lies at offset plus half the width: -6 + 3 = -3. The outer side of the
    // stroke then falls on the box's edge, so the margin is just the 2 units of slack.
    EXPECT_EQ(s.U2, (Vec4{1, -3, 3, 0}));
    EXPECT_NEAR(s.Position.X, -100 - 2, 1e-4);
}

// A backdrop box with no picture yet must not show a shadow or a fill around an empty panel, so
// the rebuild yields no vertices.
TEST_F(DesignBoxQuadTest, BackdropWithoutSnapshotDrawsNothingNotEvenShadows) {
    DesignBox* box = MakeBox({200, 100});
    box->Backdrop = true;
    box->HasFill = true;
    box->Shadows.push_back({0, {0, 0, 0, 1}, {0, 4}, 8, 0});
    box->Rebuild();
    EXPECT_EQ(box->Vertices().VertexCount(), 0u);
}

TEST_F(DesignBoxQuadTest, LinearGradientLineLength) {
    struct Case {
        Vec2 Size;
        float Angle, Length;
    };
    const Case cases[] = {
        {{200, 100}, 90, 200}, {{200, 100}, 45, 212.132f}, {{200, 100}, 180, 100}, {{200, 100}, 0, 100}};
    for (const Case& c : cases) {
        DesignBox* box = MakeBox(c.Size);
        box->HasFill = true;
        box->GradType = 1;
        box->GradAngle = c.Angle;
        box->Rebuild();
        Vec4 g = box->Vertices().Vertex(0).U3;
        EXPECT_EQ(g.X, 1);
        // The length is width * |sin a| + height * |cos a|, which makes the end stops touch the
        // corners: at 45 degrees (200 + 100) * 0.7071 = 212.132.
        EXPECT_NEAR(g.W, c.Length, 1e-3) << c.Angle;
        const float a = c.Angle * 3.14159265f / 180;
        // The direction is (sin a, cos a) with y up, so 0 points upwards, 90 to the right and 180
        // down.
        EXPECT_NEAR(g.Y, std::sin(a), 1e-5);
        EXPECT_NEAR(g.Z, std::cos(a), 1e-5);
    }
}

TEST_F(DesignBoxQuadTest, RadialGradientCentreAndRadiiInUnits) {
    DesignBox* box = MakeBox({200, 100});
    box->HasFill = true;
    box->GradType = 2;
    // Centre x, centre y, radius x and radius y in percent of the box, the centre measured from
    // the top left.
    box->GradEllipse = {25, 10, 50, 80};
    box->Blur = 4;
    box->Rebuild();
    UIVertex v = box->Vertices().Vertex(0);
    // The centre is 25 % of 200 = 50 from the left and 10 % of 100 = 10 from the top. From the
    // middle of the box with y up that is (-50, 40).
    EXPECT_EQ(v.U3, (Vec4{2, 50 - 100, 50 - 10, 0}));
    // The radii take their own side each: 50 % of 200 = 100 and 80 % of 100 = 80.
    EXPECT_EQ(v.U4, (Vec4{100, 80, 0, 0}));
    EXPECT_EQ(v.U2, (Vec4{0, 2, 0, 0}));
    // A blur of 4 gives a sigma of 2 and widens the fill's quad by 3.2 * 2 + 2 = 8.4 units.
    EXPECT_NEAR(v.Position.X, -100 - (3.2f * 2 + 2), 1e-4);
}

TEST_F(DesignBoxQuadTest, AChangedFieldRedrawsOnlyAfterMarkingDirty) {
    DesignBox* box = MakeBox({200, 100});
    box->HasFill = true;
    box->Rebuild();
    // Rebuild reports whether it did any work. The fields are plain members that signal nothing
    // when written, so a caller must mark the box dirty afterwards.
    EXPECT_FALSE(box->Rebuild());
    box->Ellipse = true;
    box->SetVerticesDirty();
    EXPECT_TRUE(box->Rebuild());
    EXPECT_EQ(box->Vertices().Vertex(0).U2.W, 1);
    // A new size of the rectangle rebuilds by itself.
    Platform::UIRect::Of(box->GetNode())->SizeDelta = {300, 100};
    EXPECT_TRUE(box->Rebuild());
    EXPECT_FALSE(box->RaycastTarget);
}

// Pixel is an index from 0 to 255 into the ramp. Checking red and alpha is enough, as the colours
// used are greys.
struct RampCase {
    const char* Name;
    std::vector<float> T;
    std::vector<Vec4> C;
    int Pixel;
    uint8_t R, A;
};

// Pixels 127 and 128 lie on either side of 0.5, so two stops at the same place must give a clean
// step between them. Before the first stop its colour is held, and a single stop fills the ramp.
TEST(DesignBoxRampTest, RampPixels) {
    const Vec4 black{0, 0, 0, 1}, white{1, 1, 1, 1}, clear{1, 1, 1, 0};
    const RampCase cases[] = {
        {"two stops, first", {0, 1}, {black, white}, 0, 0, 255},
        {"two stops, last", {0, 1}, {black, white}, 255, 255, 255},
        {"two stops, middle", {0, 1}, {black, white}, 128, 128, 255},
        {"hard step below", {0.5f, 0.5f}, {black, white}, 127, 0, 255},
        {"hard step above", {0.5f, 0.5f}, {black, white}, 128, 255, 255},
        {"before the first stop", {0.25f, 1}, {black, white}, 10, 0, 255},
        {"single stop", {0.5f}, {white}, 0, 255, 255},
        {"alpha ramps too", {0, 1}, {white, clear}, 255, 255, 0},
    };
    for (const RampCase& c : cases) {
        std::vector<uint8_t> px = DesignBox::RampPixels(c.T, c.C);
        ASSERT_EQ(px.size(), 1024u);
        EXPECT_EQ(px[c.Pixel * 4], c.R) << c.Name;
        EXPECT_EQ(px[c.Pixel * 4 + 3], c.A) << c.Name;
    }
}

class DesignBoxDrawTest : public Platform::Testing::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        canvas = Platform::UICanvas::Create(scene);
        canvas->SetScreenSize(Width, Height);
    }
    DesignBox* MakeBox(Vec2 size) {
        Platform::UIRect* r = Platform::UIRect::Create(canvas->GetNode(), "Box");
        r->SizeDelta = size;
        return r->GetNode()->AddComponent<DesignBox>();
    }
    void Draw() {
        // The assertion leaves Draw only, and the calling test runs on; the message carries the
        // material's error.
        ASSERT_NE(DesignBox::SharedMaterial(), nullptr) << DesignBox::MaterialError();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        canvas->Render();
    }
    // Canvas units from the centre (1920 x 1080 canvas, 6 units a pixel).
    Platform::Image::Pixel At(float dx, float dy) {
        // The canvas centre is (960, 540) and y runs up, so a positive dy samples above the
        // centre.
        Vec2 s = canvas->CanvasToScreen({960 + dx, 540 + dy});
        return PixelAt(static_cast<int>(s.X), static_cast<int>(s.Y));
    }

    Platform::Scene scene;
    Platform::UICanvas* canvas = nullptr;
};

TEST_F(DesignBoxDrawTest, RoundedFillLeavesTheCornersOpen) {
    DesignBox* box = MakeBox({600, 300});
    box->HasFill = true;
    box->Fill = {1, 0, 0, 1};
    box->Radius = {120, 120, 120, 120};
    Draw();
    EXPECT_EQ(At(0, 0), (Platform::Image::Pixel{255, 0, 0, 255}));
    EXPECT_EQ(At(280, 0).R, 255) << "the straight edge reaches the side";
    // The corner's circle is centred at (180, 30). The sample is 110 away on both axes, about 156
    // units in all and beyond the radius of 120.
    EXPECT_EQ(At(290, 140).R, 0) << "the rounded corner is cut away";
    EXPECT_EQ(At(400, 0).R, 0);
}

TEST_F(DesignBoxDrawTest, EllipseAndStrokeOutside) {
    DesignBox* box = MakeBox({600, 300});
    box->Ellipse = true;
    box->HasFill = true;
    box->Fill = {0, 0, 1, 1};
    box->StrokeWidth = 60;
    box->StrokeColor = {0, 1, 0, 1};
    Draw();
    EXPECT_EQ(At(0, 0).B, 255);
    // (270 / 300)^2 + (130 / 150)^2 is about 1.56, above 1 and so off the ellipse. The blue
    // channel is read because the stroke is green and cannot disturb it.
    EXPECT_EQ(At(270, 130).B, 0) << "outside the inscribed ellipse";
    // The outline spans 300 to 360 units sideways and 150 to 210 upwards, and the samples at 330
    // and 180 lie midway in it.
    EXPECT_EQ(At(330, 0).G, 255) << "the outline lies beyond the edge";
    EXPECT_EQ(At(0, 180).G, 255);
    EXPECT_EQ(At(400, 0).G, 0);
}

TEST_F(DesignBoxDrawTest, LinearGradientRunsTopToBottomAt180) {
    DesignBox* box = MakeBox({600, 600});
    box->HasFill = true;
    box->GradType = 1;
    box->GradAngle = 180;
    box->Ramp = DesignBox::RampFor({0, 1}, {{1, 0, 0, 1}, {0, 0, 1, 1}});
    // The ramp is a texture and belongs to the material, not to the vertices, so it has its own
    // dirty mark.
    box->SetMaterialDirty();
    Draw();
    // The samples at 270 are 30 units from an edge, 5 % into the gradient: red is then about 242
    // and blue about 13.
    Platform::Image::Pixel top = At(0, 270), mid = At(0, 0), bottom = At(0, -270);
    EXPECT_GT(top.R, 230);
    EXPECT_LT(top.B, 25);
    EXPECT_GT(bottom.B, 230);
    EXPECT_NEAR(mid.R, 128, 12);
    EXPECT_NEAR(mid.B, 128, 12);
}

TEST_F(DesignBoxDrawTest, ShadowShowsBesideTheBoxInItsColour) {
    DesignBox* box = MakeBox({300, 300});
    box->HasFill = true;
    box->Fill = {1, 1, 1, 1};
    // The shadow covers x from -30 to 270. It shows to the right of the box, which ends at 150,
    // and not on the left.
    box->Shadows.push_back({0, {1, 0, 0, 1}, {120, 0}, 0, 0});
    Draw();
    EXPECT_EQ(At(0, 0), (Platform::Image::Pixel{255, 255, 255, 255}));
    EXPECT_EQ(At(240, 0), (Platform::Image::Pixel{255, 0, 0, 255}));
    EXPECT_EQ(At(-200, 0).R, 0);
}

TEST_F(DesignBoxDrawTest, ShadowOffsetRunsDownwardsAsInTheDesign) {
    DesignBox* box = MakeBox({300, 300});
    box->HasFill = true;
    // Shifted down by 120, this shadow covers y from -270 to 30. The fill colour is left unset and
    // draws white.
    box->Shadows.push_back({1, {1, 0, 0, 1}, {0, 120}, 0, 0});
    Draw();
    EXPECT_EQ(At(0, 0), (Platform::Image::Pixel{255, 255, 255, 255}));
    EXPECT_EQ(At(0, -240), (Platform::Image::Pixel{255, 0, 0, 255})) << "a positive y offset lies below";
    EXPECT_EQ(At(0, 200).R, 0);
}

TEST_F(DesignBoxDrawTest, RadialGradientCentreIsMeasuredFromTheTopLeft) {
    DesignBox* box = MakeBox({600, 600});
    box->HasFill = true;
    box->GradType = 2;
    // The centre is the top left corner itself and both radii are 300 units, half of 600.
    box->GradEllipse = {0, 0, 50, 50};
    box->Ramp = DesignBox::RampFor({0, 1}, {{1, 0, 0, 1}, {0, 0, 1, 1}});
    box->SetMaterialDirty();
    Draw();
    Platform::Image::Pixel topLeft = At(-280, 280), topRight = At(280, 280), bottomLeft = At(-280, -280);
    EXPECT_GT(topLeft.R, 200);
    EXPECT_LT(topLeft.B, 60);
    // 300 units from the centre along one axis: exactly the radius, the last stop.
    EXPECT_GT(At(0, 300 - 6).B, 230);
    // These corners lie 580 units or so from the centre, far past the last stop, where its colour
    // is held.
    EXPECT_GT(topRight.B, 230);
    EXPECT_GT(bottomLeft.B, 230);
    // 150 of 300 units from the centre: halfway between red and blue.
    Platform::Image::Pixel half = At(-150, 300 - 6);
    EXPECT_NEAR(half.R, 128, 16);
}

TEST_F(DesignBoxDrawTest, BlurSoftensTheFillEdgeAroundHalfCoverage) {
    DesignBox* box = MakeBox({600, 300});
    box->HasFill = true;
    box->Blur = 48;  // a standard deviation of 24 units: four pixels
    Draw();
    EXPECT_NEAR(At(300, 0).R, 128, 24) << "half covered on the edge itself";
    // 60 units inside the edge is 2.5 standard deviations, where the fill is nearly full; the same
    // distance outside it is nearly gone.
    EXPECT_GT(At(240, 0).R, 240);
    EXPECT_LT(At(360, 0).R, 15);
    EXPECT_EQ(At(0, 0).R, 255);
}

TEST_F(DesignBoxDrawTest, StrokeWithNegativeOffsetLiesInside) {
    DesignBox* box = MakeBox({600, 300});
    box->HasFill = true;
    box->Fill = {0, 0, 1, 1};
    box->StrokeWidth = 60;
    // With the offset equal to minus the width the band runs from 240 to 300 units. The sample at
    // 200 still shows the fill, and 330 shows the background.
    box->StrokeOffset = -60;
    box->StrokeColor = {0, 1, 0, 1};
    Draw();
    EXPECT_EQ(At(270, 0), (Platform::Image::Pixel{0, 255, 0, 255}));
    EXPECT_EQ(At(0, 0).B, 255);
    EXPECT_EQ(At(200, 0).G, 0);
    EXPECT_EQ(At(330, 0), (Platform::Image::Pixel{0, 0, 0, 255}));
}

TEST_F(DesignBoxDrawTest, EqualStopListsShareOneRamp) {
    auto a = DesignBox::RampFor({0, 1}, {{0, 0, 0, 1}, {1, 1, 1, 1}});
    // Counted after the first ramp and compared as a difference, since ramps made by earlier tests
    // may still be held.
    size_t count = DesignBox::RampCount();
    auto b = DesignBox::RampFor({0, 1}, {{0, 0, 0, 1}, {1, 1, 1, 1}});
    // Differs in the alpha of one stop alone, which must be enough for a ramp of its own.
    auto c = DesignBox::RampFor({0, 1}, {{0, 0, 0, 1}, {1, 1, 1, 0.5f}});
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_EQ(DesignBox::RampCount(), count + 1);
    EXPECT_EQ(a->Width(), 256);
    EXPECT_EQ(a->Height(), 1);
}

// The five boxes each have a fill and a stroke and no ramp of their own. Their differences travel
// in the vertices, so one draw call can serve them; a value moved into the material would split
// the batch.
TEST_F(DesignBoxDrawTest, BoxesShareOneBatch) {
    for (int i = 0; i < 5; ++i) {
        DesignBox* box = MakeBox({100, 100});
        Platform::UIRect::Of(box->GetNode())->AnchoredPosition = {-600.0f + 200 * i, 0};
        box->HasFill = true;
        box->StrokeWidth = 2;
    }
    Draw();
    EXPECT_EQ(canvas->LastFrame().Batches, 1);
}

}  // namespace
}  // namespace Ovalisk::UI
