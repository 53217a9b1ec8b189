#pragma once

// The shell with a match under way, ready to end it, and an ad network whose ads load and finish
// only when the test says so.

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "app/shell/App.h"
#include "core/Cell.h"
#include "core/Fac.h"
#include "core/Levels.h"
#include "core/World.h"
#include "game/match/GameView.h"
#include "game/progress/Ads.h"
#include "game/progress/IAdProvider.h"
#include "tests/app/shell/AppFixture.h"
#include "ui/DesignButton.h"

namespace Ovalisk::UI::Testing {

class HeldAds : public Game::IAdProvider {
public:
    void Load(std::function<void(bool)> ready) override { Ready = std::move(ready); }
    void Play(std::function<void(bool)> completed) override { Done = std::move(completed); }

    std::function<void(bool)> Ready;
    std::function<void(bool)> Done;
};

class ResultTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        Game::Ads::Provider = ads;
    }
    void TearDown() override {
        // A request the test left pending holds the ad network's own callbacks, which hold it.
        ads->Ready = nullptr;
        ads->Done = nullptr;
        Game::Ads::Reset();
        AppTest::TearDown();
    }

    // A main-line (or aid) match of `level`, held still until the test ends it.
    Game::GameView* Start(int level, bool aid = false) {
        App::Match m;
        m.Level = level;
        m.Aid = aid;
        return Begin(m);
    }
    Game::GameView* Begin(const App::Match& m) {
        app->BeginMatch(m);
        Game::GameView* view = app->View();
        if (view) view->Paused = true;
        return view;
    }
    // Red energy floods the player's cells (the first one, or all) until they fall.
    static void Overrun(Game::GameView& view, bool all) {
        for (Core::Cell& c : view.World()->Cells) {
            if (c.Faction != Core::Fac::Player) continue;
            view.World()->Deliver(c, Core::Fac::Red, c.Energy + 5);
            if (!all) return;
        }
    }
    // Every player cell falls and the view notices the loss.
    void Lose(Game::GameView& view) {
        view.Paused = false;
        Overrun(view, true);
        Frame();
    }
    static float Par(int level) { return Core::Levels::All()[static_cast<size_t>(level)].Par; }

    const DesignUI::Screen& Top() const { return app->Modals().back().S; }
    std::string Showing() const { return app->HasModal() ? Top().Name : ""; }
    static std::string TextIn(Platform::Node* node, const std::string& name) {
        Platform::UIText* t = DesignUI::Screen::TextOf(DesignUI::Screen::FindIn(node, name));
        return t ? t->Text() : "";
    }
    static void Click(Platform::Node* node) {
        ASSERT_NE(node, nullptr);
        node->GetComponent<DesignButton>()->OnClick();
    }

    std::shared_ptr<HeldAds> ads = std::make_shared<HeldAds>();
};

}  // namespace Ovalisk::UI::Testing
