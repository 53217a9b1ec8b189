#include "app/dev/MetaShots.h"

#include <cstdio>
#include <functional>
#include <vector>

#include "app/dev/ShellHarness.h"
#include "app/shell/App.h"
#include "core/Levels.h"
#include "game/progress/Save.h"
#include "game/progress/SaveData.h"
#include "game/progress/TestAdProvider.h"

namespace Ovalisk::Game {

namespace {

using UI::App;

constexpr int SettleFrames = 24;

// The design of the topmost dialog, or of the screen when none is open.
std::string Showing(App& app) {
    return app.Modals().empty() ? app.ScreenName() : app.Modals().back().S.Name;
}

// A save as after the consent, with nothing played.
void FreshSave() {
    SaveData& d = Save::Data();
    d = SaveData{};
    d.consent = true;
    Save::Write();
}

void MidGameSave() {
    FreshSave();
    SaveData& d = Save::Data();
    d.unlocked = 17;
    d.stars.assign(16, 3);
    for (size_t i = 0; i < d.stars.size(); i += 3) d.stars[i] = 2;
    d.stars[15] = 1;
    d.chaptersSeen = {0, 1, 2};
    d.coins = 1280;
    Save::Write();
}

void FinishedSave() {
    FreshSave();
    SaveData& d = Save::Data();
    d.unlocked = Core::Levels::Count + 1;
    d.stars.assign(Core::Levels::Count, 3);
    d.chaptersSeen = {0, 1, 2, 3, 4};
    d.coins = 98765;
    Save::Write();
}

// Chapter 2 reached by playing on, but with too few stars to open it.
void ShortOfStarsSave() {
    FreshSave();
    SaveData& d = Save::Data();
    d.unlocked = 12;
    d.stars.assign(11, 1);
    Save::Write();
}

// Enough stars for chapter 2, whose opening has not been celebrated yet.
void NewChapterSave() {
    FreshSave();
    SaveData& d = Save::Data();
    d.unlocked = 11;
    d.stars.assign(10, 2);
    Save::Write();
}

void ItemsSave() {
    MidGameSave();
    SaveData& d = Save::Data();
    d.itemGiftShown = true;
    d.items = {2, 1, 0, 3, 1, 0};
    Save::Write();
}

bool Settle(ShellHarness& h, int frames = SettleFrames * 2) {
    h.Frames(frames);
    return true;
}

// Taps the preparation card of an item.
bool TapCard(ShellHarness& h, const char* item) {
    return h.Tap(h.Shell().CurrentScreen().Root->Find(std::string("Card ") + item));
}

struct State {
    const char* Name;
    // Brings the shell into the state; false when it could not.
    std::function<bool(ShellHarness&)> Enter;
    const char* Expect;  // the design on top afterwards
};

std::vector<State> States() {
    auto top = [](ShellHarness& h) -> UI::DesignUI::Screen { return h.Shell().Modals().back().S; };
    return {
        {"splash_start", [](ShellHarness& h) { h.Frames(1); return true; }, "splash"},
        {"splash_loading", [](ShellHarness& h) { h.Frames(36); return true; }, "splash"},
        {"privacy",
         [](ShellHarness& h) {
             const bool shown = h.FramesUntil([&] { return Showing(h.Shell()) == "privacy"; }, 600);
             h.Frames(SettleFrames);
             return shown;
         },
         "privacy"},
        {"privacy_refused", [top](ShellHarness& h) { return h.Tap(top(h).Find("不同意")); }, "privacy"},
        {"terms_service", [top](ShellHarness& h) {
             const bool ok = h.Tap(top(h).Find("Link 《用户协议》"));
             h.Frames(SettleFrames);
             return ok;
         }, "terms"},
        {"terms_privacy", [top](ShellHarness& h) { return h.Tap(top(h).Find("Tab 隐私政策")); }, "terms"},
        {"menu_fresh",
         [top](ShellHarness& h) {
             h.PressBack();
             const bool ok = h.Tap(top(h).Find("同意并进入"));
             h.Frames(SettleFrames * 2);
             return ok;
         },
         "menu"},
        {"menu_midgame", [](ShellHarness& h) {
             MidGameSave();
             h.Shell().ShowMenu();
             h.Frames(SettleFrames * 2);
             return true;
         }, "menu"},
        {"menu_finished", [](ShellHarness& h) {
             FinishedSave();
             h.Shell().ShowMenu();
             h.Frames(SettleFrames * 2);
             return true;
         }, "menu"},
        {"exit", [](ShellHarness& h) {
             h.PressBack();
             h.Frames(SettleFrames);
             return true;
         }, "exit"},
        {"toast", [](ShellHarness& h) {
             h.PressBack();
             h.Shell().Toast("通关第 10 关解锁每日挑战");
             h.Frames(SettleFrames);
             return true;
         }, "menu"},
        {"test_ad", [](ShellHarness& h) {
             TestAdProvider::Overlay([](bool) {});
             h.Frames(SettleFrames);
             return true;
         }, "menu"},
        {"levels_fresh", [](ShellHarness& h) {
             h.Frames(200);
             FreshSave();
             h.Shell().ShowLevels(-1);
             return Settle(h);
         }, "levels"},
        {"levels_midgame", [](ShellHarness& h) {
             MidGameSave();
             h.Shell().ShowLevels(-1);
             return Settle(h);
         }, "levels"},
        {"levels_short_of_stars", [](ShellHarness& h) {
             ShortOfStarsSave();
             h.Shell().ShowLevels(-1);
             return Settle(h);
         }, "levels"},
        {"levels_complete", [](ShellHarness& h) {
             FinishedSave();
             h.Shell().ShowLevels(-1);
             return Settle(h);
         }, "levels"},
        {"chapter_unlocked", [](ShellHarness& h) {
             NewChapterSave();
             h.Shell().ShowLevels(0);
             return Settle(h, 60);
         }, "chapter"},
        {"prep_empty", [](ShellHarness& h) {
             FreshSave();
             Save::Data().itemGiftShown = true;
             Save::Data().unlocked = 6;
             h.Shell().ShowPrep(5);
             return Settle(h);
         }, "prep"},
        {"prep_two_items", [](ShellHarness& h) {
             ItemsSave();
             h.Shell().ShowPrep(9);
             h.Frames(SettleFrames);
             const bool ok = TapCard(h, "增殖培养基") && TapCard(h, "荧光显影");
             return ok && Settle(h);
         }, "prep"},
        {"prep_skip_checked", [](ShellHarness& h) {
             const bool ok = h.Tap(h.Shell().CurrentScreen().Find("Checkbox · 以后直接开打"));
             return ok && Settle(h, SettleFrames);
         }, "prep"},
    };
}

}  // namespace

int MetaShots::Run(const std::filesystem::path& dir, std::string& error) {
    if (!ShellHarness::PrepareData(dir / "data", error)) return 1;
    ShellHarness harness;
    if (!harness.Start(error)) return 1;
    for (const State& state : States()) {
        const bool entered = state.Enter(harness);
        const std::string showing = Showing(harness.Shell());
        if (!entered || showing != state.Expect) {
            error = std::string(state.Name) + ": expected \"" + state.Expect + "\" on top, found \"" + showing + "\"";
            return 1;
        }
        const std::filesystem::path file = dir / (std::string(state.Name) + ".png");
        if (!harness.Shoot(file, error)) return 1;
        std::printf("metashots: %s\n", file.c_str());
        if (!harness.GetBoot().DrawError().empty()) {
            error = std::string(state.Name) + ": " + harness.GetBoot().DrawError();
            return 1;
        }
    }
    if (!harness.Missing().empty()) {
        error = "design nodes missing:";
        for (const std::string& m : harness.Missing()) error += "\n  " + m;
        return 1;
    }
    if (harness.QuitAsked()) {
        error = "the shell asked to quit during the tour";
        return 1;
    }
    return 0;
}

}  // namespace Ovalisk::Game
