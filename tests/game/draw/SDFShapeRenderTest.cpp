/*
 * Draws VectorMesh shapes with the real shaders into a 200 x 200 half-float target and compares
 * single pixels with what the geometry predicts. Render builds the mesh, draws it over a
 * transparent clear and reads the image back; At then turns a world point into a pixel of that
 * image. The cover cases go through both the batch and the UI vertex path, while the remaining
 * tests use the batch path and look at colour, glow, gradients, liquid, sprites and draw order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "platform/UIVertexList.h"
#include "game/draw/VectorMesh.h"
#include "platform/Camera.h"
#include "platform/Material.h"
#include "platform/Mesh.h"
#include "platform/Renderer.h"
#include "platform/Texture.h"
#include "tests/support/GlTest.h"

namespace Ovalisk::Game {
namespace {

using Platform::FloatImage;
using Platform::Vec2;
using Platform::Vec4;

// The camera's half height is Size / 2, which gives the one-to-one scale. Visible world
// coordinates run from -100 to 100, so shapes and sample points have to stay inside that range.
constexpr int Size = 200;  // target pixels; one world unit per pixel, origin at the centre
constexpr uint32_t White = 0xFFFFFFFFu;
constexpr uint32_t Red = 0xFF0000FFu;
constexpr uint32_t Green = 0xFF00FF00u;
constexpr uint32_t Blue = 0xFFFF0000u;
constexpr float Pi = std::numbers::pi_v<float>;

// Chooses the shader and the vertex layout together: Batch writes straight into a mesh for
// SDFShape, UI goes through a UIVertexList for SDFShapeUI.
enum class Path { Batch, UI };

class SDFShapeRenderTest : public Platform::Testing::GlTest {
protected:
    // Draws the shapes into a transparent half-float target through the chosen shader and path
    // and reads it back.
    FloatImage Render(const std::function<void(VectorMesh&)>& draw, Path path = Path::Batch,
                      std::shared_ptr<Platform::Texture> atlas = nullptr) {
        auto shader = LoadShader(path == Path::Batch ? "SDFShape" : "SDFShapeUI");
        auto target = MakeTarget(Size, Size, Platform::TextureFormat::RGBA16F);
        // The empty image returned here has no pixels, so a caller that goes on to sample it must
        // check its size first.
        if (!shader || !target) return {};
        Platform::Material material(shader);
        // With no atlas the material's texture is left unset, which is the state the
        // SpriteWithoutTexture case draws in.
        if (atlas) material.SetTexture("_CellAtlas", atlas);
        VectorMesh v;
        draw(v);
        Platform::Mesh mesh;
        if (path == Path::Batch) {
            EXPECT_TRUE(v.WriteTo(mesh));
        } else {
            Platform::UIVertexList list;
            v.WriteTo(list);
            std::string error;
            EXPECT_TRUE(mesh.Upload(list.Streams(), list.Indices(), error)) << error;
        }
        Platform::Camera camera;
        camera.SetViewport(Size, Size);
        camera.OrthoHalfHeight = Size / 2.0f;
        target->Bind();
        // Clearing to zero alpha lets a pixel's alpha be read as the shape's coverage, and leaves
        // black under partly covered pixels.
        Platform::Renderer::Clear({0, 0, 0, 0});
        Platform::Renderer renderer;
        renderer.Submit(mesh, material, Platform::Mat4::Identity(), 0);
        renderer.Flush(camera);
        FloatImage image = ReadFloatPixels();
        // The bound target and the blend switch are GL context state that outlives this call, so
        // both are put back before the next render.
        target->Unbind();
        glDisable(GL_BLEND);
        return image;
    }

    // The pixel whose square contains the world point.
    static Vec4 At(const FloatImage& image, float wx, float wy) {
        // Pixel rows count downwards while world y points up. The point (-20, 20) gives column
        // floor(-20 + 100) = 80 and row floor(100 - 20) = 80. The value read belongs to the
        // pixel's centre, here (-19.5, 19.5), so a sample can sit up to half a unit from the
        // requested point on each axis.
        int px = static_cast<int>(std::floor(wx + Size / 2.0f));
        int py = static_cast<int>(std::floor(Size / 2.0f - wy));
        return image.At(px, py);
    }
};

// A shape and world points it must cover fully and leave empty.
struct CoverCase {
    // Becomes part of the generated test name, so it must be unique and hold only letters, digits
    // or underscores.
    const char* Name;
    std::function<void(VectorMesh&)> Draw;
    std::vector<Vec2> Lit;
    // Several of these points lie inside the shape's bounding box to catch a missing curve. For
    // the capsule of radius 8 ending at (40, 0), the point (47, 6) is sqrt(49 + 36) = 9.2 from the
    // end. For the rounded rectangle, (48, 28) is 25.5 from the corner centre (30, 10), past its
    // radius of 20.
    std::vector<Vec2> Empty;
};

std::vector<CoverCase> CoverCases() {
    // Both coordinates of a point at 45 degrees on a circle of radius 40, about 28.28, which is
    // the middle line of the arc.
    const float d = 40 * std::sqrt(0.5f);
    return {
        // Beyond the radius by more than the 2-unit margin nothing can be drawn; the edge ramp
        // is one pixel, so 1.5 beyond is already empty.
        {"Disc",
         [](VectorMesh& m) { m.Circle(0, 0, 30, White); },
         {{0, 0}, {28, 0}, {0, -28}},
         {{31.5f, 0}, {0, 33}, {-22, -22}}},
        {"Ring",
         [](VectorMesh& m) { m.Ring(0, 0, 40, 10, White); },
         {{40, 0}, {-38, 0}, {0, 44}},
         {{0, 0}, {20, 0}, {0, -33}, {47, 0}}},
        // Upper half-ring: the middle angle is +y, the gap below.
        {"Arc",
         [](VectorMesh& m) { m.Arc(0, 0, 40, 10, 0, Pi, White); },
         {{0, 40}, {d, d}, {-d, d}},
         {{0, -40}, {d, -d}, {-d, -d}, {0, 0}}},
        {"ArcAcrossZero",
         [](VectorMesh& m) { m.Arc(0, 0, 40, 10, -Pi / 4, Pi / 4, White); },
         {{40, 0}, {36, 10}},
         {{-40, 0}, {0, 40}, {0, -40}}},
        {"Capsule",
         [](VectorMesh& m) { m.Capsule(-40, 0, 40, 0, 8, 0, White); },
         {{0, 0}, {44, 0}, {-40, 6}},
         {{0, 10}, {51, 0}, {47, 6}}},
        {"RoundRect",
         [](VectorMesh& m) { m.RoundRect(0, 0, 100, 60, 20, White); },
         {{0, 0}, {47, 0}, {0, 28}},
         {{48, 28}, {-48, -28}, {0, 33}, {53, 0}}},
        {"Strip",
         [](VectorMesh& m) {
             // The strip is 10 wide, so 4 off its line is covered and 8 is not. The point (-64, 0)
             // is only 4 past the first vertex, less than half the width, so it would be lit if
             // the end were rounded.
             m.Polyline(std::vector<Vec2>{{-60, 0}, {0, 0}, {60, 30}}, 10, 10, White, White);
         },
         {{-30, 0}, {-30, 4}, {30, 15}},
         {{-30, 8}, {30, 25}, {-64, 0}}},
        {"FlatRect",
         [](VectorMesh& m) { m.Rect(-20, -20, 40, 40, White); },
         {{0, 0}, {-19, 19}},
         {{21, 0}, {0, -21}}},
        {"Fan",
         [](VectorMesh& m) {
             // The four points make a diamond where |x| + |y| stays below 30. The point (20, 20)
             // sums to 40 and must be empty, although at 28.3 from the centre it would still be
             // inside a disc of radius 30.
             m.FillFan(0, 0, std::vector<Vec2>{{30, 0}, {0, 30}, {-30, 0}, {0, -30}}, White, White);
         },
         {{0, 0}, {10, 10}, {-10, -10}},
         {{20, 20}, {-20, 20}}},
        {"SpriteWithoutTexture",
         [](VectorMesh& m) {
             // Only the outside is checked: the square reaches 20 from its centre, so 25 along
             // either axis has to stay empty.
             m.Sprite(0, 0, 20, 1, 0, {0, 0, 1, 1}, White);
         },
         {},
         {{25, 0}, {0, 25}}},
    };
}

class CoverTest : public SDFShapeRenderTest,
                  public testing::WithParamInterface<std::tuple<CoverCase, Path>> {};

TEST_P(CoverTest, CoversItsShapeAndNothingElse) {
    const auto& [c, path] = GetParam();
    FloatImage image = Render(c.Draw, path);
    // Stops here when Render gave back an empty image, since the samples below would index pixels
    // that do not exist.
    ASSERT_EQ(image.Width, Size);
    for (Vec2 p : c.Lit) {
        Vec4 px = At(image, p.X, p.Y);
        EXPECT_GT(px.W, 0.98f) << c.Name << " at " << p.X << "," << p.Y;
        // The shapes are all white with no boost over a black clear, so red has to be as full as
        // alpha.
        EXPECT_GT(px.X, 0.98f) << c.Name << " at " << p.X << "," << p.Y;
    }
    for (Vec2 p : c.Empty) {
        EXPECT_LT(At(image, p.X, p.Y).W, 0.01f) << c.Name << " at " << p.X << "," << p.Y;
    }
}

// Combine crosses ten shapes with two paths, giving twenty tests such as DiscBatch and DiscUI.
INSTANTIATE_TEST_SUITE_P(Shapes, CoverTest,
                         testing::Combine(testing::ValuesIn(CoverCases()),
                                          testing::Values(Path::Batch, Path::UI)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).Name) +
                                    (std::get<1>(info.param) == Path::Batch ? "Batch" : "UI");
                         });

TEST_F(SDFShapeRenderTest, HdrZeroKeepsTheColourAndHdrBrightensPastWhite) {
    const uint32_t grey = 0xFF806040u;  // r 0x40, g 0x60, b 0x80
    FloatImage plain = Render([&](VectorMesh& m) { m.Circle(0, 0, 30, grey, 0); });
    Vec4 c = At(plain, 0, 0);
    // The tolerance is about half of one 8-bit step (1 / 255 = 0.0039), so a colour that is off by
    // a whole level fails.
    EXPECT_NEAR(c.X, 0x40 / 255.0f, 2e-3f);
    EXPECT_NEAR(c.Y, 0x60 / 255.0f, 2e-3f);
    EXPECT_NEAR(c.Z, 0x80 / 255.0f, 2e-3f);
    EXPECT_NEAR(c.W, 1, 1e-3f);
    FloatImage boosted = Render([&](VectorMesh& m) { m.Circle(0, 0, 30, White, 2); });
    // Values above 1 survive only because the target is half float; an 8-bit target would clamp
    // them.
    EXPECT_GT(At(boosted, 0, 0).X, 1.5f);
    FloatImage flat = Render([&](VectorMesh& m) { m.Rect(-10, -10, 20, 20, grey, 0); });
    EXPECT_NEAR(At(flat, 0, 0).Z, 0x80 / 255.0f, 2e-3f);
}

TEST_F(SDFShapeRenderTest, GlowFadesOutsideTheCoreAndEndsWithinItsReach) {
    const float r = 20, sigma = 5;
    FloatImage image = Render([&](VectorMesh& m) { m.GlowCircle(0, 0, r, sigma, White); });
    EXPECT_GT(At(image, 0, 0).W, 0.98f);
    // With r 20 and sigma 5 the glow is read at 23, 25 and 32.5 from the centre, and has to fall
    // at each step.
    float nearGlow = At(image, r + 3, 0).W;
    float midGlow = At(image, r + sigma, 0).W;
    float farGlow = At(image, r + 2.5f * sigma, 0).W;
    EXPECT_GT(nearGlow, midGlow);
    EXPECT_GT(midGlow, farGlow);
    EXPECT_GT(midGlow, 0.2f);
    EXPECT_LT(midGlow, 0.9f);
    // The glow's reach is 3.2 sigma, so it ends at 20 + 16 = 36. The extra half unit puts the
    // sample at 36.5, just past that end.
    EXPECT_LT(At(image, r + 3.2f * sigma + 0.5f, 0).W, 0.01f);
    FloatImage soft = Render([&](VectorMesh& m) { m.SoftRing(0, 0, 40, 8, White); });
    EXPECT_GT(At(soft, 40, 0).W, 0.9f);
    EXPECT_LT(At(soft, 0, 0).W, 0.01f);
}

TEST_F(SDFShapeRenderTest, DiscGradientRunsCentreMiddleRim) {
    // The middle colour sits at 0.5 of the radius, so pure green is expected 40 units out. The rim
    // is read 2 units inside the edge to keep clear of its ramp, where a little green may remain;
    // hence the looser limits for blue.
    FloatImage image = Render([](VectorMesh& m) { m.Disc(0, 0, 80, Red, Green, 0.5f, Blue); });
    Vec4 centre = At(image, 0, 0);
    Vec4 middle = At(image, 40, 0);
    Vec4 rim = At(image, 0, -78);
    EXPECT_GT(centre.X, 0.95f);
    EXPECT_LT(centre.Y, 0.05f);
    EXPECT_GT(middle.Y, 0.95f);
    EXPECT_LT(middle.X, 0.05f);
    EXPECT_GT(rim.Z, 0.9f);
    EXPECT_LT(rim.X, 0.1f);
    FloatImage halo = Render([](VectorMesh& m) { m.Halo(0, 0, 80, White, 0.4f); });
    EXPECT_GT(At(halo, 10, 0).W, 0.98f);
    EXPECT_GT(At(halo, 50, 0).W, At(halo, 70, 0).W);
    EXPECT_LT(At(halo, 79, 0).W, 0.05f);
}

// The liquid fills the disc exactly below the surface curve the cell art computes on the CPU.
TEST_F(SDFShapeRenderTest, TideFillsBelowItsSurfaceCurve) {
    const float r = 90, level = 5, amp = 12, phase = 0.7f, k = 0.08f, tilt = 0.15f;
    // This has to stay in step with the shader's curve. The two wave weights add up to 1, so the
    // surface never strays more than amp from the tilted line. At x = 0 it is 5 + 12 * (0.86 *
    // sin(0.7) + 0.14 * sin(0.559)), about 12.5.
    auto surface = [&](float x) {
        return level + tilt * x +
               amp *
                   (0.86f * std::sin(k * x + phase) + 0.14f * std::sin(2.17f * k * x - 1.63f * phase + 1.7f));
    };
    for (bool flat : {true, false}) {
        FloatImage image = Render(
            [&](VectorMesh& m) { m.Tide(0, 0, r, level, amp, phase, k, tilt, White, 0xFF404040u, 6, flat); });
        // Over this span the surface stays within 26 of y = 0, so both probes are well inside the
        // disc of radius 90 and an empty one can only be due to the surface. The 2.5 units either
        // side leave room for the edge ramp, the slope and the pixel grid.
        for (float x = -60; x <= 60; x += 15) {
            float y = surface(x);
            EXPECT_GT(At(image, x, y - 2.5f).W, 0.98f) << "below the surface at x " << x;
            EXPECT_LT(At(image, x, y + 2.5f).W, 0.01f) << "above the surface at x " << x;
        }
        EXPECT_LT(At(image, 0, -r - 1.5f).W, 0.01f) << "outside the disc";
        EXPECT_GT(At(image, 0, -r + 3).W, 0.98f);
        if (flat) {
            EXPECT_GT(At(image, 0, -r + 3).X, 0.98f) << "flat liquid keeps one colour";
        } else {
            // The deep colour is 0x40, about 0.25, against white at the surface, so 0.5 tells the
            // shaded liquid from the flat one.
            EXPECT_LT(At(image, 0, -r + 3).X, 0.5f) << "the bottom shades towards the deep colour";
        }
    }
}

TEST_F(SDFShapeRenderTest, SpriteSamplesItsAtlasRectUprightAndTurnsWithItsAxis) {
    // 2 x 2 atlas, top row first: red, green / blue, white.
    const std::vector<uint8_t> pixels{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    // Nearest filtering keeps each texel a pure colour. The sprite reaches 40 from its centre, so
    // a texel covers 40 x 40 units and the sample points at 20 fall in the middle of one.
    auto atlas = Platform::Texture::FromPixels(2, 2, pixels, {Platform::TextureFilter::Nearest});
    ASSERT_NE(atlas, nullptr);
    FloatImage upright = Render(
        [](VectorMesh& m) {
            m.Sprite(0, 0, 40, 1, 0, {0, 0, 1, 1}, White);
        },
        Path::Batch, atlas);
    Vec4 topLeft = At(upright, -20, 20), topRight = At(upright, 20, 20), bottomLeft = At(upright, -20, -20);
    EXPECT_GT(topLeft.X, 0.98f);
    EXPECT_LT(topLeft.Y, 0.02f);
    EXPECT_GT(topRight.Y, 0.98f);
    EXPECT_LT(topRight.X, 0.02f);
    EXPECT_GT(bottomLeft.Z, 0.98f);
    EXPECT_LT(At(upright, 45, 0).W, 0.01f);
    // Local +y now points to world -x: the image's top lies on the left, its left side at the bottom.
    FloatImage turned = Render(
        [](VectorMesh& m) {
            m.Sprite(0, 0, 40, 0, 1, {0, 0, 1, 1}, White);
        },
        Path::Batch, atlas);
    EXPECT_GT(At(turned, -20, -20).X, 0.98f);
    EXPECT_GT(At(turned, -20, 20).Y, 0.98f);
    // A sub-rectangle: the right column only, tinted.
    FloatImage sub = Render(
        [](VectorMesh& m) {
            m.Sprite(0, 0, 40, 1, 0, {0.5f, 0, 0.5f, 1}, 0x80FFFFFFu);
        },
        Path::Batch, atlas);
    // The sprite's left half now shows the atlas's right column, so the top left is green. Its
    // tint has alpha 0x80 and the result lies over black, which leaves green near 0.5 instead of
    // 1.
    EXPECT_GT(At(sub, -20, 20).Y, 0.45f);
    EXPECT_LT(At(sub, -20, 20).X, 0.02f);
    EXPECT_NEAR(At(sub, -20, 20).W, 128 / 255.0f, 0.01f);
}

// Both circles are in one mesh and one draw, so only the order in which they were added decides
// which is on top.
TEST_F(SDFShapeRenderTest, LaterShapesDrawOverEarlierOnes) {
    FloatImage image = Render([](VectorMesh& m) {
        m.Circle(0, 0, 40, Red);
        m.Circle(0, 0, 20, Blue);
    });
    EXPECT_GT(At(image, 0, 0).Z, 0.98f);
    EXPECT_LT(At(image, 0, 0).X, 0.02f);
    EXPECT_GT(At(image, 30, 0).X, 0.98f);
}

}  // namespace
}  // namespace Ovalisk::Game
