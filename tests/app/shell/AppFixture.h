#pragma once

// The shell on a hidden canvas of 1200 x 540 pixels with its own save folder and a fixed clock:
// Thursday 2026-12-24 09:00 local time, UTC+8. Frames are stepped by hand in the game's order.

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/shell/App.h"
#include "game/draw/FieldCamera.h"
#include "game/progress/Runner.h"
#include "game/progress/Save.h"
#include "platform/Clock.h"
#include "platform/Scene.h"
#include "platform/UICanvas.h"
#include "platform/UIRect.h"
#include "tests/ui/DesignUITestSupport.h"
#include "ui/Anim.h"

namespace Ovalisk::UI::Testing {

class AppTest : public Platform::Testing::GlTest {
protected:
    static constexpr int ScreenW = 1200;
    static constexpr int ScreenH = 540;
    static constexpr int64_t FixedUtcMs = 1798074000000;

    void SetUp() override {
        GlTest::SetUp();
        char pattern[] = "/tmp/ovalisk-app-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        _folder = pattern;
        setenv("OVALISK_DATA_DIR", _folder.c_str(), 1);
        Platform::Clock::Set(FixedUtcMs, 8 * 3600);
        Game::Save::Load();
        cam = Game::FieldCamera::Setup(scene);
        canvas = Platform::UICanvas::Create(scene);
        canvas->SetScreenSize(ScreenW, ScreenH);
        app = scene.CreateNode("App")->AddComponent<App>();
        app->Init(*cam, canvas->GetNode());
    }

    void TearDown() override {
        app->GetNode()->Destroy();
        scene.FlushDestroyed();
        Anim::Clear();
        Game::Runner::Clear();
        DesignUI::ClearCache();
        Platform::Clock::UseReal();
        unsetenv("OVALISK_DATA_DIR");
        std::error_code ignored;
        std::filesystem::remove_all(_folder, ignored);
        GlTest::TearDown();
    }

    // One frame in the game's order: the shell, the scene, then tweens and delayed actions.
    void Frame(float dt = 1.0f / 60, bool back = false) {
        app->Frame(dt, back);
        scene.Update(dt);
        Anim::Update(dt);
        Game::Runner::Update(dt);
    }
    void Seconds(float s) {
        for (float t = 0; t < s; t += 1.0f / 60) Frame();
    }

    static void Store(const std::string& name, const std::vector<Json>& nodes) {
        std::string error;
        ASSERT_TRUE(DesignUI::Store(name, DocText(nodes), error)) << error;
    }
    // A dialog design: a scrim over the whole screen and a panel in the middle.
    static void StoreDialog(const std::string& name) {
        Store(name, {RootNode(), DocNode("Scrim", 0, 1200, 540, 2400, 1080),
                     DocNode("Panel", 0, 1200, 540, 600, 400, {{"bg", {0.1, 0.1, 0.2, 1}}})});
    }

    Platform::Scene scene;
    Platform::Camera* cam = nullptr;
    Platform::UICanvas* canvas = nullptr;
    App* app = nullptr;

private:
    std::filesystem::path _folder;
};

}  // namespace Ovalisk::UI::Testing
