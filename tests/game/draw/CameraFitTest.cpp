/*
 * Checks how the camera's half height is chosen so that a level's content fits the screen, and how
 * it moves there over time. The content is given as half extents, and the target is the larger of
 * its height and its width divided by the aspect ratio. The first fit jumps to the target; later
 * ones close the gap by a factor of exp(-6 * dt), so the result depends on elapsed time and not on
 * frame count. The last tests run the same fit through a scene, where Update drives it as a
 * component.
 */
#include "game/draw/CameraFit.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/draw/FieldCamera.h"
#include "game/draw/Theme.h"
#include "game/draw/VectorMesh.h"
#include "platform/Camera.h"
#include "platform/Node.h"
#include "platform/Scene.h"

namespace Ovalisk::Game {
namespace {

using Platform::Vec2;

class CameraFitTest : public testing::Test {
protected:
    // The content size is shared by every fit; each test starts from the default framing.
    void SetUp() override { CameraFit::SetContent(CameraFit::DefaultContent); }
    // Content is static state, so it is put back here too, or the last test's size would carry
    // over into other fixtures in the same process.
    void TearDown() override { CameraFit::SetContent(CameraFit::DefaultContent); }

    // Fit writes to this camera, so it has to outlive the CameraFit made in each test.
    Platform::Camera cam;
};

struct FitCase {
    const char* Name;
    int Width, Height;
    Vec2 Content;
    float Expected;
};

// Takes its parameter through WithParamInterface so that it can keep CameraFitTest as its fixture,
// with the content reset.
class FitTargetTest : public CameraFitTest, public testing::WithParamInterface<FitCase> {};

TEST_P(FitTargetTest, ShowsTheWholeContentWithTheTighterAxisDeciding) {
    const FitCase& c = GetParam();
    CameraFit::SetContent(c.Content);
    CameraFit fit(cam);
    fit.Fit(c.Width, c.Height, 0.016f);
    EXPECT_NEAR(fit.Target(), c.Expected, 0.01f);
    // The first fit takes the target at once.
    EXPECT_NEAR(cam.OrthoHalfHeight, c.Expected, 0.01f);
}

// With the default content of 660 by 380, an aspect of 2.2 needs only 660 / 2.2 = 300 for the
// width, so the height decides with 380. At 4:3 the width needs 495 and decides. A height of 1 is
// treated as aspect 1, which avoids a target of 0.66 * 1 / 1000 scale extremes.
INSTANTIATE_TEST_SUITE_P(Screens, FitTargetTest,
                         testing::Values(FitCase{"Wide", 2200, 1000, CameraFit::DefaultContent, 380},
                                         FitCase{"FourByThree", 1024, 768, CameraFit::DefaultContent, 495},
                                         FitCase{"Square", 800, 800, CameraFit::DefaultContent, 660},
                                         FitCase{"FlatCountsAsSquare", 1000, 1, CameraFit::DefaultContent,
                                                 660},
                                         FitCase{"SmallLevelWide", 1600, 720, {420, 260}, 260},
                                         FitCase{"SmallLevelNarrow", 1200, 900, {420, 260}, 315}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(CameraFitTest, NewContentEasesWithTheFrameTime) {
    CameraFit fit(cam);
    fit.Fit(2200, 1000, 0.016f);
    ASSERT_FLOAT_EQ(cam.OrthoHalfHeight, 380);
    // The width needs 660 / 2.2 = 300, so the new target is the height, 480, which is 100 away
    // from the current 380.
    CameraFit::SetContent({660, 480});
    fit.Fit(2200, 1000, 0);
    EXPECT_FLOAT_EQ(fit.Target(), 480);
    EXPECT_FLOAT_EQ(cam.OrthoHalfHeight, 380) << "no time, no movement";
    fit.Fit(2200, 1000, 1.0f / 6);
    // A sixth of a second makes the exponent -1, so about 63 of the 100 units are covered.
    EXPECT_NEAR(cam.OrthoHalfHeight, 380 + 100 * (1 - std::exp(-1.0f)), 0.01f);
    // Five seconds in all leave a factor of exp(-30), far below the tolerance.
    for (int i = 0; i < 300; ++i) fit.Fit(2200, 1000, 1.0f / 60);
    EXPECT_NEAR(cam.OrthoHalfHeight, 480, 0.01f);
}

// Five steps of 0.1 s multiply to exp(-3), the same as one step of 0.5 s. The target is 900 / (4 /
// 3) = 675, so the gap from 495 is 180.
TEST_F(CameraFitTest, ShortFramesAddUpToOneLongFrame) {
    CameraFit fit(cam);
    fit.Fit(1024, 768, 0.01f);
    CameraFit::SetContent({900, 380});
    for (int i = 0; i < 5; ++i) fit.Fit(1024, 768, 0.1f);
    EXPECT_FLOAT_EQ(fit.Target(), 675);
    EXPECT_NEAR(cam.OrthoHalfHeight, 495 + 180 * (1 - std::exp(-3.0f)), 0.01f);
}

// One frame of 0.016 s covers about 9 percent of the 115 units, ending near 390.5.
TEST_F(CameraFitTest, ResizingRefitsAndEasesInsteadOfJumping) {
    CameraFit fit(cam);
    fit.Fit(2200, 1000, 0.016f);
    fit.Fit(1024, 768, 0.016f);
    EXPECT_FLOAT_EQ(fit.Target(), 495);
    EXPECT_GT(cam.OrthoHalfHeight, 380);
    EXPECT_LT(cam.OrthoHalfHeight, 400);
}

TEST_F(CameraFitTest, FittedCameraProjectsTheContentOntoTheScreen) {
    CameraFit fit(cam);
    // The viewport is set first because Fit reads its size from the camera here, and the
    // projection must use that same size.
    cam.SetViewport(1024, 768);
    fit.Fit(cam.ViewportWidth(), cam.ViewportHeight(), 0.016f);
    // 4:3: the content's width just fills the screen; its height has room to spare.
    Vec2 right = cam.WorldToScreen({660, 0});
    EXPECT_NEAR(right.X, 1024, 0.05f);
    EXPECT_NEAR(right.Y, 384, 0.05f);
    Vec2 top = cam.WorldToScreen({0, 380});
    EXPECT_GT(top.Y, 0);
    Vec2 centre = cam.ScreenToWorld({512, 384});
    EXPECT_NEAR(centre.X, 0, 1e-3f);
    EXPECT_NEAR(centre.Y, 0, 1e-3f);
    // Screen y runs downwards and world y upwards, so the top left pixel maps to negative x and
    // positive y.
    Vec2 corner = cam.ScreenToWorld({0, 0});
    EXPECT_NEAR(corner.X, -660, 0.05f);
    EXPECT_NEAR(corner.Y, 495, 0.05f);
}

TEST_F(CameraFitTest, FieldCameraIsMadeOnceAndFitsEveryFrame) {
    Platform::Scene scene;
    // This pointer hides the fixture's cam; it belongs to the camera that Setup made in the scene.
    Platform::Camera* cam = FieldCamera::Setup(scene);
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(FieldCamera::Setup(scene), cam);
    EXPECT_EQ(FieldCamera::Main(scene), cam);
    Platform::Node* node = scene.Find("Main Camera");
    ASSERT_NE(node, nullptr);
    EXPECT_NE(node->GetComponent<CameraFit>(), nullptr);
    EXPECT_EQ(cam->Position, (Platform::Vec3{0, 0, -10}));
    EXPECT_EQ(cam->Background, VectorMesh::Col(Theme::Background));
    EXPECT_FLOAT_EQ(cam->NearPlane, 0.1f);
    EXPECT_FLOAT_EQ(cam->FarPlane, 100);

    cam->SetViewport(2200, 1000);
    scene.Update(0.016f);
    EXPECT_FLOAT_EQ(cam->OrthoHalfHeight, 380);
    cam->SetViewport(1024, 768);
    // The first update jumped to 380, so this one eases over the 115 units to 495 and covers about
    // 73.
    scene.Update(1.0f / 6);
    EXPECT_NEAR(cam->OrthoHalfHeight, 380 + 115 * (1 - std::exp(-1.0f)), 0.05f);
}

TEST_F(CameraFitTest, MainIsNullBeforeSetup) {
    Platform::Scene scene;
    EXPECT_EQ(FieldCamera::Main(scene), nullptr);
}

}  // namespace
}  // namespace Ovalisk::Game
