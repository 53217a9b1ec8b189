/*
 * Checks that the camera's conversions between world and screen agree with each other, with its
 * matrix and with what is really drawn. The parameterised tests build a camera from position, half
 * height and viewport, then compare round trips, screen corners and the clip coordinates of
 * ViewProjection. The drawing test closes the circle: it renders a small square through Renderer
 * and reads pixels back. World y points up while screen y points down from the top left, so the
 * vertical sign flips in each comparison.
 */
#include <gtest/gtest.h>

#include "platform/Camera.h"
#include "platform/Material.h"
#include "platform/Mesh.h"
#include "platform/Renderer.h"
#include "tests/support/GlTest.h"

namespace Ovalisk::Platform {
namespace {

// The half height is in world units and the viewport in pixels; the visible half width follows
// from both.
struct CameraCase {
    Vec3 Position;
    float HalfHeight;
    int Width, Height;
};

class CameraProjection : public ::testing::TestWithParam<CameraCase> {
protected:
    Camera Make() const {
        Camera camera;
        camera.Position = GetParam().Position;
        camera.OrthoHalfHeight = GetParam().HalfHeight;
        camera.SetViewport(GetParam().Width, GetParam().Height);
        return camera;
    }
};

TEST_P(CameraProjection, ScreenAndWorldRoundTripBothWays) {
    Camera camera = Make();
    // The points need not be visible: (5000, -5000) lies outside each of the tested views, and the
    // conversion must not clamp it. At such sizes float rounding is noticeable, hence the looser
    // tolerance of 0.01.
    for (Vec2 world : {Vec2{0, 0}, Vec2{123.5f, -80}, Vec2{-640, 360}, Vec2{5000, -5000}}) {
        Vec2 back = camera.ScreenToWorld(camera.WorldToScreen(world));
        EXPECT_NEAR(back.X, world.X, 1e-2f);
        EXPECT_NEAR(back.Y, world.Y, 1e-2f);
    }
    for (Vec2 screen : {Vec2{0, 0}, Vec2{17, 430}, Vec2{1599, 719}}) {
        Vec2 back = camera.WorldToScreen(camera.ScreenToWorld(screen));
        EXPECT_NEAR(back.X, screen.X, 1e-2f);
        EXPECT_NEAR(back.Y, screen.Y, 1e-2f);
    }
}

TEST_P(CameraProjection, CornersAndCentreOfTheScreenMatchTheVisibleArea) {
    Camera camera = Make();
    const CameraCase& c = GetParam();
    // For the first case this is 380 * 1600 / 720, about 844.4 world units either side of the
    // camera.
    float hw = c.HalfHeight * c.Width / c.Height;
    Vec2 topLeft = camera.ScreenToWorld({0, 0});
    EXPECT_NEAR(topLeft.X, c.Position.X - hw, 1e-3f);
    EXPECT_NEAR(topLeft.Y, c.Position.Y + c.HalfHeight, 1e-3f);
    Vec2 centre = camera.ScreenToWorld({c.Width / 2.0f, c.Height / 2.0f});
    EXPECT_NEAR(centre.X, c.Position.X, 1e-3f);
    EXPECT_NEAR(centre.Y, c.Position.Y, 1e-3f);
    EXPECT_NEAR(camera.OrthoHalfWidth(), hw, 1e-3f);
}

TEST_P(CameraProjection, ViewProjectionAgreesWithWorldToScreen) {
    Camera camera = Make();
    Mat4 vp = camera.ViewProjection();
    for (Vec2 world : {Vec2{10, 20}, Vec2{-300, 100}}) {
        Vec4 clip = vp * Vec4{world.X, world.Y, 0, 1};
        Vec2 screen = camera.WorldToScreen(world);
        // Clip x and y run from -1 to 1, so (clip + 1) / 2 times the width gives pixels; y uses 1
        // - clip because the screen's top row is clip +1. No division by W is needed with an
        // orthographic projection.
        EXPECT_NEAR((clip.X + 1) * 0.5f * GetParam().Width, screen.X, 1e-2f);
        EXPECT_NEAR((1 - clip.Y) * 0.5f * GetParam().Height, screen.Y, 1e-2f);
        // The field plane (z = 0, ten units in front of the camera) lies inside the depth range.
        EXPECT_GT(clip.Z, -1);
        EXPECT_LT(clip.Z, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CameraProjection,
                         ::testing::Values(CameraCase{{0, 0, -10}, 380, 1600, 720},
                                           CameraCase{{12, -7.5f, -10}, 495, 1024, 768},
                                           CameraCase{{-3, 40, -10}, 90, 320, 180}));

// A viewport one pixel high would otherwise give an aspect of 500, and a zero height would divide
// by zero. A zero width is also raised to 1.
TEST(Camera, FlatViewportCountsAsSquare) {
    Camera camera;
    camera.SetViewport(500, 1);
    EXPECT_EQ(camera.Aspect(), 1.0f);
    camera.SetViewport(0, 0);
    EXPECT_EQ(camera.ViewportWidth(), 1);
    EXPECT_EQ(camera.Aspect(), 1.0f);
}

class CameraDrawTest : public Testing::GlTest {};

// A marker drawn at a world point through a moved, zoomed camera lands on the pixel that
// WorldToScreen names, and ScreenToWorld of that pixel gives the point back.
TEST_F(CameraDrawTest, DrawnPointLandsWhereTheProjectionSaysItDoes) {
    std::shared_ptr<Shader> unlit = LoadShader("Unlit");
    ASSERT_NE(unlit, nullptr);
    Camera camera;
    camera.Position = {30, -20, -10};
    camera.OrthoHalfHeight = 45;
    camera.SetViewport(Width, Height);
    // A pixel is 0.5 world units here; this point is the centre of pixel (204, 56) and the square
    // of 1.2 units around it covers that pixel and its direct neighbours.
    Vec2 world{52.25f, -3.25f};
    const Vec3 positions[] = {{world.X - 0.6f, world.Y - 0.6f, 0},
                              {world.X + 0.6f, world.Y - 0.6f, 0},
                              {world.X + 0.6f, world.Y + 0.6f, 0},
                              {world.X - 0.6f, world.Y + 0.6f, 0}};
    const uint32_t indices[] = {0, 1, 2, 0, 2, 3};
    Mesh mesh;
    MeshStreams streams;
    streams.Positions = positions;
    std::string error;
    ASSERT_TRUE(mesh.Upload(streams, indices, error)) << error;
    Material material(unlit);
    Renderer renderer;
    renderer.Submit(mesh, material, Mat4::Identity(), 0);
    renderer.Flush(camera);

    Vec2 screen = camera.WorldToScreen(world);
    // (52.25 - 30) / 0.5 = 44.5 pixels right of the centre at 160, and (-3.25 + 20) / 0.5 = 33.5
    // pixels above the centre at 90.
    EXPECT_NEAR(screen.X, 204.5f, 1e-3f);
    EXPECT_NEAR(screen.Y, 56.5f, 1e-3f);
    int px = static_cast<int>(screen.X), py = static_cast<int>(screen.Y);
    EXPECT_EQ(PixelAt(px, py).R, 255) << px << "," << py;
    // The square reaches 1.2 pixels from its centre, so a pixel three away stays black; a wrong
    // scale or offset would light it or miss the centre.
    EXPECT_EQ(PixelAt(px + 3, py).R, 0);
    EXPECT_EQ(PixelAt(px, py + 3).R, 0);
    // Half a pixel is added because integer coordinates name a pixel's corner, while the world
    // point sits at its centre.
    Vec2 back = camera.ScreenToWorld({px + 0.5f, py + 0.5f});
    EXPECT_NEAR(back.X, world.X, 1e-3f);
    EXPECT_NEAR(back.Y, world.Y, 1e-3f);
}

}  // namespace
}  // namespace Ovalisk::Platform
