#include <gtest/gtest.h>

#include <memory>

#include "core/Fac.h"
#include "core/LevelDef.h"
#include "game/draw/FieldCamera.h"
#include "game/match/GameView.h"
#include "platform/Camera.h"
#include "platform/Node.h"
#include "platform/Scene.h"

namespace Ovalisk::Game::Testing {
namespace {

using Core::Fac;

Core::LevelDef Duel() {
    Core::LevelDef l;
    l.Name = "teardown";
    l.Cells = {{-150, 0, Fac::Player, 30, 0}, {150, 0, Fac::Red, 30, 0}};
    return l;
}

// At every exit of the game the scene is torn down with the field camera and the match view in
// it; the view must not put the camera back after the scene has freed it (AddressSanitizer sees
// that write).
TEST(GameViewTeardownTest, TheSceneMayFreeTheFieldCameraBeforeTheView) {
    auto scene = std::make_unique<Platform::Scene>();
    Platform::Camera* cam = FieldCamera::Setup(*scene);
    Platform::Node* field = scene->CreateNode("Field");
    GameView* view = GameView::Create(*field, Duel(), *cam, false, false);
    view->Frame(1.0f / 60);
    scene.reset();
    SUCCEED();
}

TEST(GameViewTeardownTest, AViewDestroyedMidShakePutsTheCameraBack) {
    Platform::Scene scene;
    Platform::Camera* cam = FieldCamera::Setup(scene);
    GameView* view = GameView::Create(scene.Root(), Duel(), *cam, false, false);
    cam->Position = {7, -3, -10};
    view->GetNode()->Destroy();
    scene.FlushDestroyed();
    EXPECT_EQ(cam->Position, (Platform::Vec3{0, 0, -10}));
}

}  // namespace
}  // namespace Ovalisk::Game::Testing
