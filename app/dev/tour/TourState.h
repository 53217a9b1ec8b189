#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/dev/ShellHarness.h"
#include "app/shell/App.h"
#include "core/Cell.h"
#include "core/World.h"

namespace Ovalisk::Game::Tour {

// Frames for an entrance to finish.
constexpr int SettleFrames = 24;

// One state of the picture tour: how to get there from the state before, and which design must
// then be on top.
struct ShotState {
    const char* Name;
    // Brings the shell into the state; false when it could not.
    std::function<bool(ShellHarness&)> Enter;
    const char* Expect;
};

// The design of the topmost dialog, or of the screen when none is open.
std::string Showing(UI::App& app);
bool Settle(ShellHarness& h, int frames = SettleFrames * 2);
// A node of the current screen, or of the topmost dialog.
Platform::Node* OnScreen(ShellHarness& h, const std::string& name);
Platform::Node* OnTop(ShellHarness& h, const std::string& name);

// The first match's lesson played by gestures on the field, as a new player would: the link dragged
// from the player's cell to the nearest other one, then the cut across it. Each returns once the
// lesson has moved on to its next step.
struct LessonPair {
    Platform::Vec2 Me, Target;
};
std::optional<LessonPair> FindLessonPair(ShellHarness& h);
bool LessonLink(ShellHarness& h, const LessonPair& p);
bool LessonCut(ShellHarness& h, const LessonPair& p);
// A swipe across the middle of the line from a to b, as a cut is made.
void CutAcross(ShellHarness& h, Platform::Vec2 a, Platform::Vec2 b);
// The nearest cell the player does not own, or none.
const Core::Cell* NearestOther(const Core::World& w, const Core::Cell& from);

// Saves the tour seeds, written to the store. Each starts from a save as after the consent.
void FreshSave();
void MidGameSave();
void FinishedSave();
// Chapter 2 reached by playing on, but with too few stars to open it.
void ShortOfStarsSave();
// Enough stars for chapter 2, whose opening has not been celebrated yet.
void NewChapterSave();
// MidGameSave with boosters in stock and the new player's gift already given.
void ItemsSave();

// The tour's states screen by screen, in the order they are shot.
std::vector<ShotState> HomeStates();
std::vector<ShotState> HudStates();
std::vector<ShotState> TutorialStates();
std::vector<ShotState> ItemBarStates();
std::vector<ShotState> ResultStates();
std::vector<ShotState> StaminaStates();
std::vector<ShotState> AdStates();
std::vector<ShotState> ChallengeStates();
std::vector<ShotState> BountyStates();
std::vector<ShotState> CraftStates();
std::vector<ShotState> ShopStates();
std::vector<ShotState> PurchaseStates();
std::vector<ShotState> SettingsStates();

}  // namespace Ovalisk::Game::Tour
