#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Event.h"
#include "core/LevelDef.h"
#include "core/Rules.h"

namespace Ovalisk::Core {
class World;
}

namespace Ovalisk::Game {

// One modifier of the daily challenge.
struct ChallengeRule {
    std::string Name;
    std::string Desc;
    std::string Icon;
    // Changes the match's rules when it starts.
    std::function<void(Core::Rules&)> Apply;
    // Rewrites each cell of the generated level; empty for most rules.
    std::function<Core::CellDef(const Core::CellDef&)> MapCell;
};

// The daily challenge: one generated level a local day under one or two rules, derived from the
// date alone so every device shows the same challenge; three free attempts, extra ones for ads, a
// best score per day and a seven-day check-in cycle paid by the first win of each day.
class Challenge {
public:
    struct ScoreParts {
        int32_t Base = 0;
        int32_t Troops = 0;
        int32_t TroopPts = 0;
        int32_t TimeLeft = 0;
        int32_t TimePts = 0;
        int32_t NoLoss = 0;
        int32_t Total = 0;
    };

    struct Outcome {
        int32_t Score = 0;
        int32_t PrevBest = 0;
        bool NewBest = false;
        bool FirstClearToday = false;
        int32_t Streak = 0;
        int32_t Coins = 0;
        int32_t Wild = 0;
    };

    static constexpr int32_t UnlockLevel = 10;
    static constexpr int32_t FreePlays = 3;
    static constexpr float TimeLimit = 240.0f;
    static constexpr int32_t WinScore = 1000;
    static constexpr int32_t PerTroop = 5;
    static constexpr int32_t PerSecond = 10;
    static constexpr int32_t NoLossBonus = 500;
    // Mixed into the date's seed for the rules, so rules and level are drawn independently.
    static constexpr uint32_t RuleSalt = 0x5BD1E995u;

    static const std::array<ChallengeRule, 5> Rules;

    // Raised after the day's attempts, best score, check-in or coins changed through this service.
    static Core::Event<> Changed;

    static bool Unlocked();
    static int32_t Seed(const std::string& day);
    // Serial number: days since 2026-01-01 plus 1000.
    static int32_t Number();
    static std::vector<ChallengeRule> TodayRules();
    static Core::LevelDef TodayLevel();
    // Applies today's rules, in draw order, to a freshly built challenge world.
    static void ApplyRules(Core::World& w);

    // Starts the day's bookkeeping afresh when the local date changed. Does not write.
    static void Roll();
    static int32_t Best();
    static int32_t PlaysLeft();
    static int32_t FreeLeft();
    static bool TryStart();
    static void AddBonusPlay();

    static ScoreParts Score(bool win, float troops, float time, bool noLoss);
    // Records a finished challenge match, won or lost; pays the day's check-in on its first win.
    static Outcome Record(int32_t score);

    // Coins of check-in day 1-7.
    static int32_t StreakCoins(int32_t day);
    static int32_t StreakNow();
    // Today's position (1-7) in the seven-day check-in cycle.
    static int32_t CalendarToday();
    static bool CheckedToday();

private:
    // The day's rule indices into Rules, in draw order.
    static std::vector<int32_t> TodayRuleIndices();
};

}  // namespace Ovalisk::Game
