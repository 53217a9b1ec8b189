/*
 * Builds the day's challenge from the local date and keeps its attempts, best score and check-in
 * streak in the save record. Level and rules come from separately seeded generators, so the same
 * date gives the same result on every call. TodayLevel already applies the rules that rewrite
 * cells, while ApplyRules changes the rules of the world built from it. TryStart spends an
 * attempt, Score turns the match result into points and Record stores them. Methods that touch the
 * daily counters call Roll first, so they do not work on the previous day's values.
 */
#include "game/progress/Challenge.h"

#include <algorithm>
#include <cmath>

#include "core/Fac.h"
#include "core/Levels.h"
#include "core/Rng.h"
#include "core/World.h"
#include "game/progress/LocalDate.h"
#include "game/progress/Meta.h"
#include "game/progress/Saturating.h"
#include "game/progress/Save.h"

namespace Ovalisk::Game {

namespace {

constexpr const char* FirstChallengeDay = "2026-01-01";
constexpr int32_t FirstNumber = 1000;
constexpr double SecondRuleChance = 0.7;
// The challenge level is drawn from chapter two on, without chapter finales.
constexpr int32_t FirstCandidateLevel = 10;
constexpr int32_t ChallengeDifficulty = 2;
constexpr int32_t WeekDays = 7;
constexpr int32_t WildOnDaySeven = 5;

// Hard-shell sea: every neutral cell becomes a hard shell that holds at most 20 and starts with
// at most 18.
constexpr float ShellEnergy = 18;
constexpr float ShellCap = 20;

// Cells of other factions pass through unchanged. A neutral cell with 30 energy starts at 18, one
// with 10 keeps its 10, and both get the cap of 20.
Core::CellDef ShellSea(const Core::CellDef& c) {
    if (c.F != Core::Fac::Neutral) return c;
    return Core::CellDef(c.X, c.Y, Core::Fac::Neutral, std::min(c.E, ShellEnergy), ShellCap);
}

// The remainder in C++ keeps the sign of the dividend, so 7 is added before the second remainder:
// -1 gives 6, not -1. This keeps a streak of 0, passed in as -1, inside the cycle.
int32_t Mod7(int32_t v) {
    return ((v % WeekDays) + WeekDays) % WeekDays;
}

}  // namespace

// TodayRuleIndices draws positions in this array, so reordering or resizing it changes which rules
// a date gets. The fourth rule works through its cell mapper alone; its Apply is empty but must
// exist, because ApplyRules calls it without a check.
const std::array<ChallengeRule, 5> Challenge::Rules = {
    ChallengeRule{"酸雨", "每 20 秒全体 -5 兵，速战速决更有利", "rain",
                  [](Core::Rules& r) {
                      r.AcidInterval = 20;
                      r.AcidDamage = 5;
                  },
                  nullptr},
    ChallengeRule{"单线作战", "每个细胞只能伸 1 条触手", "single", [](Core::Rules& r) { r.MaxTentacles = 1; },
                  nullptr},
    ChallengeRule{"脆弱触手", "割断冲锋的兵力 ×1.5", "burst", [](Core::Rules& r) { r.BurstMul = 1.5f; },
                  nullptr},
    ChallengeRule{"硬壳之海", "中立细胞全是硬壳菌（最多 20 兵）", "shell", [](Core::Rules&) {}, ShellSea},
    ChallengeRule{"迷雾", "只看得到触手可及范围内的兵力", "fog", [](Core::Rules& r) { r.Fog = true; },
                  nullptr},
};

Core::Event<> Challenge::Changed;

bool Challenge::Unlocked() {
    return Save::Data().unlocked > UnlockLevel;
}

int32_t Challenge::Seed(const std::string& day) {
    return Meta::Seed(day);
}

// The first day itself is number 1000, and 2026-02-01, 31 days later, is 1031.
int32_t Challenge::Number() {
    return FirstNumber + LocalDate::DaysBetween(FirstChallengeDay, Meta::Today());
}

// The order of the generator calls is part of the result: first rule, chance of a second, then the
// second rule. An extra call in between would change the rules of every date.
std::vector<int32_t> Challenge::TodayRuleIndices() {
    const auto count = static_cast<int32_t>(Rules.size());
    Core::Rng rng(static_cast<int32_t>(static_cast<uint32_t>(Seed(Meta::Today())) ^ RuleSalt));
    const int32_t a = rng.Next(count);
    std::vector<int32_t> picked{a};
    if (rng.NextDouble() < SecondRuleChance) {
        // Draw from the other rules only: skip over the first one.
        int32_t b = rng.Next(count - 1);
        // With a = 2 the draw gives 0 to 3; 0 and 1 stay, 2 becomes 3 and 3 becomes 4, so the
        // first rule cannot come twice and the others stay equally likely.
        if (b >= a) b += 1;
        picked.push_back(b);
    }
    return picked;
}

std::vector<ChallengeRule> Challenge::TodayRules() {
    std::vector<ChallengeRule> rules;
    for (int32_t i : TodayRuleIndices()) rules.push_back(Rules[static_cast<size_t>(i)]);
    return rules;
}

Core::LevelDef Challenge::TodayLevel() {
    const std::vector<Core::LevelDef>& all = Core::Levels::All();
    std::vector<int32_t> candidates;
    for (int32_t i = FirstCandidateLevel; i < static_cast<int32_t>(all.size()); ++i) {
        // Indices count from 0, so those ending in 9 (19, 29 and so on) are the chapter finales.
        // Puzzle levels are left out as well.
        if (i % 10 != 9 && !all[static_cast<size_t>(i)].Puzzle) candidates.push_back(i);
    }
    Core::Rng rng(Seed(Meta::Today()));
    const int32_t pick = rng.Next(static_cast<int32_t>(candidates.size()));
    // The catalogue is compiled in with 50 levels; the first level only stands in for a short one.
    const Core::LevelDef& source =
        candidates.empty() ? all.front() : all[static_cast<size_t>(candidates[pick])];
    const std::vector<ChallengeRule> rules = TodayRules();

    Core::LevelDef level;
    level.Name = "随机培养皿 #" + std::to_string(Number());
    // Each cell is taken by value, so the mappers change a copy and the shared catalogue stays as
    // it is. With two rules, the second mapper would receive the first one's result.
    for (Core::CellDef cell : source.Cells) {
        for (const ChallengeRule& rule : rules) {
            if (rule.MapCell) cell = rule.MapCell(cell);
        }
        level.Cells.push_back(cell);
    }
    level.Obstacles = source.Obstacles;
    // The opponents keep their factions, but their own difficulty is replaced by the challenge's
    // fixed one.
    for (const Core::AIDef& ai : source.AI) level.AI.emplace_back(ai.Faction, ChallengeDifficulty);
    level.Par = TimeLimit;
    level.Hint = std::nullopt;
    level.Puzzle = false;
    return level;
}

void Challenge::ApplyRules(Core::World& w) {
    for (const ChallengeRule& rule : TodayRules()) rule.Apply(w.Mods);
}

// The check-in day and streak are not reset here, because they must outlast the day. Calling this
// again on the same day changes nothing.
void Challenge::Roll() {
    SaveData& d = Save::Data();
    const std::string today = Meta::Today();
    if (d.challengeDay == today) return;
    d.challengeDay = today;
    d.challengeBest = 0;
    d.challengePlays = 0;
    d.challengeBonus = 0;
    d.challengeCleared = false;
}

int32_t Challenge::Best() {
    Roll();
    return Save::Data().challengeBest;
}

int32_t Challenge::PlaysLeft() {
    Roll();
    const SaveData& d = Save::Data();
    return static_cast<int32_t>(
        std::max<int64_t>(0, int64_t(FreePlays) + d.challengeBonus - d.challengePlays));
}

// Free attempts count as used before bonus ones: after 3 plays with 1 bonus this gives 0 while
// PlaysLeft still gives 1.
int32_t Challenge::FreeLeft() {
    Roll();
    return std::max(0, FreePlays - Save::Data().challengePlays);
}

// The attempt is spent and saved at the start of the match, so leaving the match early does not
// give it back.
bool Challenge::TryStart() {
    Roll();
    if (PlaysLeft() <= 0) return false;
    Save::Data().challengePlays += 1;
    Save::Write();
    Changed.Raise();
    return true;
}

void Challenge::AddBonusPlay() {
    // Rolling first puts the bonus on the current day; otherwise the next roll would wipe it.
    Roll();
    Save::Data().challengeBonus = Saturating::Add(Save::Data().challengeBonus, 1);
    Save::Write();
    Changed.Raise();
}

// A loss leaves every part at 0. A win with 41.6 troops after 100 seconds and no loss gives 1000 +
// 42 x 5 + 140 x 10 + 500 = 3110. Past the time limit the time part stays at 0.
Challenge::ScoreParts Challenge::Score(bool win, float troops, float time, bool noLoss) {
    ScoreParts s;
    if (!win) return s;
    s.Base = WinScore;
    s.Troops = static_cast<int32_t>(std::nearbyint(troops));
    s.TroopPts = s.Troops * PerTroop;
    s.TimeLeft = std::max(0, static_cast<int32_t>(std::nearbyint(TimeLimit - time)));
    s.TimePts = s.TimeLeft * PerSecond;
    s.NoLoss = noLoss ? NoLossBonus : 0;
    s.Total = s.Base + s.TroopPts + s.TimePts + s.NoLoss;
    return s;
}

Challenge::Outcome Challenge::Record(int32_t score) {
    Roll();
    SaveData& d = Save::Data();
    Outcome o;
    o.Score = score;
    o.PrevBest = d.challengeBest;
    if (score > o.PrevBest) {
        d.challengeBest = score;
        o.NewBest = true;
    }
    // A lost match scores 0, so a positive score stands for a win. The cleared flag limits the
    // check-in reward to one per day.
    if (score > 0 && !d.challengeCleared) {
        d.challengeCleared = true;
        // The streak must be worked out before the check-in day is overwritten. A check-in
        // yesterday extends it; any longer gap restarts it at 1.
        d.checkinStreak = d.checkinDay == Meta::Yesterday() ? Saturating::Add(d.checkinStreak, 1) : 1;
        d.checkinDay = Meta::Today();
        // Zero-based place in the cycle: a streak of 10 gives 2, so day 3 pays 100 coins, and a
        // streak of 14 gives 6, so day 7 pays 300 coins and the wild shards.
        const int32_t c = Mod7(d.checkinStreak - 1);
        o.FirstClearToday = true;
        o.Coins = StreakCoins(c + 1);
        o.Wild = c == WeekDays - 1 ? WildOnDaySeven : 0;
        d.coins = Saturating::Add(d.coins, o.Coins);
        d.wildShards = Saturating::Add(d.wildShards, o.Wild);
    }
    o.Streak = StreakNow();
    Save::Write();
    Changed.Raise();
    return o;
}

int32_t Challenge::StreakCoins(int32_t day) {
    if (day == 7) return 300;
    if (day == 3) return 100;
    return 20;
}

// A streak last extended yesterday still counts, since today's win can continue it. An older one
// reads as 0 although the stored value remains until the next check-in.
int32_t Challenge::StreakNow() {
    const SaveData& d = Save::Data();
    const bool current = d.checkinDay == Meta::Today() || d.checkinDay == Meta::Yesterday();
    return current ? d.checkinStreak : 0;
}

// After today's check-in the streak already includes today, before it not yet. A streak of 7
// therefore shows day 7 once checked in, and day 1 on the following morning.
int32_t Challenge::CalendarToday() {
    const SaveData& d = Save::Data();
    if (CheckedToday()) return Mod7(d.checkinStreak - 1) + 1;
    return Mod7(StreakNow()) + 1;
}

bool Challenge::CheckedToday() {
    return Save::Data().checkinDay == Meta::Today();
}

}  // namespace Ovalisk::Game
