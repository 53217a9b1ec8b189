/*
 * Gives the tour its shared helpers for waiting and finding nodes, and the saves its states start
 * from. Every seed begins by resetting the whole save, directly or through another seed, so
 * nothing set by an earlier state survives, and it ends by writing the store.
 */
#include "app/dev/tour/TourState.h"

#include "core/Levels.h"
#include "game/progress/Save.h"
#include "game/progress/SaveData.h"

namespace Ovalisk::Game::Tour {

std::string Showing(UI::App& app) {
    return app.Modals().empty() ? app.ScreenName() : app.Modals().back().S.Name;
}

// Returns true whatever happens, so that it can close a chain of conditions.
bool Settle(ShellHarness& h, int frames) {
    h.Frames(frames);
    return true;
}

Platform::Node* OnScreen(ShellHarness& h, const std::string& name) {
    const UI::DesignUI::Screen& s = h.Shell().CurrentScreen();
    return s.Root ? s.Root->Find(name) : nullptr;
}

// While a dialog is open the screen below is not searched, and a missing name gives null.
Platform::Node* OnTop(ShellHarness& h, const std::string& name) {
    if (h.Shell().Modals().empty()) return OnScreen(h, name);
    const UI::DesignUI::Screen& s = h.Shell().Modals().back().S;
    return s.Root ? s.Root->Find(name) : nullptr;
}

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
    // Entries 0, 3, 6, 9, 12 and 15 drop to two stars and the last then to one, which makes 41
    // stars in total.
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

void ShortOfStarsSave() {
    FreshSave();
    SaveData& d = Save::Data();
    d.unlocked = 12;
    d.stars.assign(11, 1);
    Save::Write();
}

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

}  // namespace Ovalisk::Game::Tour
