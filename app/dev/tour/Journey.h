#pragma once

#include <nlohmann/json.hpp>

#include <fstream>
#include <optional>
#include <string>

#include "app/dev/ShellHarness.h"

namespace Ovalisk::Game::Tour {

// The save document as stored, not as the game holds it in memory.
std::optional<nlohmann::json> Stored();

template <typename T>
bool StoredIs(const char* key, T value) {
    std::optional<nlohmann::json> doc = Stored();
    return doc && doc->contains(key) && (*doc)[key] == value;
}

// A toast with this text is showing.
bool Toasting(ShellHarness& h, const std::string& text);

// The log of the scripted journey through the game: one line per checked step.
class Journey {
public:
    static constexpr int LaunchFrames = 600;

    explicit Journey(std::ofstream& log) : _log(log) {}

    void Check(const std::string& step, bool ok);
    int Failures() const { return _failures; }
    // Waits for the design on top, then lets its entrance finish.
    bool Await(ShellHarness& h, const std::string& design);

private:
    std::ofstream& _log;
    int _failures = 0;
};

// Leaves the running match through its pause dialog's menu button, for the level map.
bool LeaveByPause(ShellHarness& h, Journey& j);
// Plays the player's side of the running match by dragging on the field until it is decided.
bool PlayToWin(ShellHarness& h);
// A finger put down on the node's centre and kept there, and taken away again over the node.
bool PressOn(ShellHarness& h, Platform::Node* node);
void LiftFrom(ShellHarness& h, Platform::Node* node);

// The journey's chapters, in the order they are played.
void FirstLaunch(ShellHarness& h, Journey& j);
void SecondLaunch(ShellHarness& h, Journey& j);
void BackKey(ShellHarness& h, Journey& j);
void Background(ShellHarness& h, Journey& j);
void LevelMap(ShellHarness& h, Journey& j);
void Preparation(ShellHarness& h, Journey& j);
// The match: the lesson of level 1, a win by dragging and the next level, the pause, a loss and
// its retry.
void Tutorial(ShellHarness& h, Journey& j);
void WinAndGoOn(ShellHarness& h, Journey& j);
void PauseByBackKey(ShellHarness& h, Journey& j);
void LoseAndRetry(ShellHarness& h, Journey& j);
// Stamina runs out: the panel, an ad that refills it, the level started; the reminder switch.
void StaminaRunsOut(ShellHarness& h, Journey& j);
// An item ad on the preparation screen, watched to the end, and the item in the save.
void ItemAd(ShellHarness& h, Journey& j);
// Today's challenge from the menu's card, won by dragging: its score and check-in in the save.
void DailyChallenge(ShellHarness& h, Journey& j);
// A bounty card from the menu's card, won with its condition met and claimed once.
void BountyWon(ShellHarness& h, Journey& j);
// Shards seeded, the craft screen's stepper and craft button tapped, the new skin worn.
void Crafting(ShellHarness& h, Journey& j);
// The shop from the menu: a skin bought and worn in a match, an item bought with coins, and each
// product bought once through its dialog, granting what it sells.
void ShopAndPurchases(ShellHarness& h, Journey& j);
// The settings from the menu: two switches flipped, then the progress reset held to the end and
// the game started over with a fresh save.
void Settings(ShellHarness& h, Journey& j);
void Leave(ShellHarness& h, Journey& j);

}  // namespace Ovalisk::Game::Tour
