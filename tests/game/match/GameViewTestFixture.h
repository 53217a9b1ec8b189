#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/Fac.h"
#include "core/LevelDef.h"
#include "game/match/Feedback.h"
#include "game/match/GameView.h"
#include "game/progress/Save.h"
#include "platform/Audio.h"
#include "platform/Camera.h"
#include "platform/Scene.h"
#include "platform/Vibration.h"

namespace Ovalisk::Game::Testing {

using Core::Fac;

// A headless match view on a camera that maps one screen pixel to one world unit (1280 x 720,
// origin at the centre), with the sound service running on an unopened mixer so that vibration
// requests are recorded.
class GameViewFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        _fbScene = std::make_unique<Platform::Scene>();
        _mixer = std::make_unique<Platform::Audio>();
        Feedback::Create(*_fbScene->CreateNode("Feedback"), *_mixer);
    }
    static void TearDownTestSuite() {
        _fbScene->Root().Find("Feedback")->Destroy();
        _fbScene->FlushDestroyed();
        _fbScene.reset();
        _mixer.reset();
    }

    void SetUp() override {
        Save::Data().haptics = true;
        Platform::Vibration::ClearRequests();
        _cam.SetViewport(1280, 720);
        _cam.OrthoHalfHeight = 360;
        _cam.Position = {0, 0, -10};
        GameView::InputSource = nullptr;
        GameView::OverUI = nullptr;
    }
    void TearDown() override {
        for (size_t i = 0; i < _scene.Root().ChildCount(); ++i) _scene.Root().Child(i)->Destroy();
        _scene.FlushDestroyed();
        GameView::InputSource = nullptr;
        GameView::OverUI = nullptr;
        Platform::Vibration::ClearRequests();
    }

    GameView* Make(const Core::LevelDef& level, bool demo = false) {
        return GameView::Create(_scene.Root(), level, _cam, demo, false);
    }

    // The screen pixel over world point (x, y) while the camera rests.
    static Platform::Vec2 Screen(float x, float y) { return {x + 640, 360 - y}; }

    static Core::LevelDef Level(std::vector<Core::CellDef> cells, std::vector<Core::AIDef> ai = {},
                                std::vector<Core::ObstacleDef> obstacles = {}) {
        Core::LevelDef l;
        l.Name = "test";
        l.Cells = std::move(cells);
        l.AI = std::move(ai);
        l.Obstacles = std::move(obstacles);
        return l;
    }

    // Steps whole frames until the tentacle src -> dst is attached (or a few seconds passed).
    static Core::Tentacle* Attach(GameView& v, Core::Cell& src, Core::Cell& dst, int faction) {
        v.World()->CreateTentacle(src, dst, faction);
        for (int i = 0; i < 600; ++i) {
            Core::Tentacle* t = v.World()->Find(src, dst);
            if (t != nullptr && t->State == Core::TState::Attached) return t;
            v.Frame(1.0f / 60);
        }
        return nullptr;
    }

    static std::vector<Platform::Vibration::Request> Vibrations() { return Platform::Vibration::Requests(); }

    Platform::Scene _scene;
    Platform::Camera _cam;

    static inline std::unique_ptr<Platform::Scene> _fbScene;
    static inline std::unique_ptr<Platform::Audio> _mixer;
};

}  // namespace Ovalisk::Game::Testing
