#include <algorithm>
#include <limits>

#include "core/Chapters.h"
#include "core/Levels.h"
#include "game/progress/Ads.h"
#include "game/progress/Bounty.h"
#include "game/progress/Iap.h"
#include "game/progress/SaveData.h"
#include "game/progress/Stamina.h"

namespace Ovalisk::Game {

namespace {

constexpr int32_t IntMax = std::numeric_limits<int32_t>::max();
// 9999-12-31T23:59:59Z: later than any clock the game will meet, and far enough from the int64
// limits that adding durations to a stored time cannot overflow.
constexpr int64_t LastSecond = 253402300799LL;
constexpr int32_t BestStars = 3;
constexpr int32_t LastBountyState = 3;

void Clamp(int32_t& v, int32_t lo, int32_t hi) {
    v = std::clamp(v, lo, hi);
}

void Clamp(int64_t& v, int64_t lo, int64_t hi) {
    v = std::clamp(v, lo, hi);
}

template <class T>
void KeepWithin(std::vector<T>& list, T lo, T hi) {
    std::erase_if(list, [lo, hi](T v) { return v < lo || v > hi; });
}

}  // namespace

void SaveData::ClampToRanges() {
    const auto levels = static_cast<size_t>(Core::Levels::Count);
    Clamp(unlocked, 1, Core::Levels::Count + 1);
    if (stars.size() > levels) stars.resize(levels);
    for (int32_t& s : stars) Clamp(s, 0, BestStars);
    if (bestTimes.size() > levels) bestTimes.resize(levels);
    for (float& t : bestTimes) t = std::max(t, 0.0f);
    Clamp(coins, 0, IntMax);
    KeepWithin(chaptersSeen, 0, Core::Chapters::Count - 1);

    Clamp(stamina, 0, Stamina::Cap);
    Clamp(staminaAnchor, 0, LastSecond);
    Clamp(staminaEmptyCount, 0, IntMax);
    Clamp(unlimitedUntil, 0, LastSecond);
    for (Counter& c : daily) Clamp(c.n, 0, IntMax);
    for (int32_t& n : items) Clamp(n, 0, IntMax);

    // A streak on no level, or on one that does not exist, is no streak and grants no free retry.
    if (lossLevel < 0 || lossLevel >= Core::Levels::Count) {
        lossLevel = -1;
        lossStreak = 0;
        freeRetry = false;
    }
    Clamp(lossStreak, 0, IntMax);

    Clamp(challengeBest, 0, IntMax);
    Clamp(challengePlays, 0, IntMax);
    Clamp(challengeBonus, 0, Ads::Limits[static_cast<size_t>(AdSlot::Challenge)]);
    Clamp(checkinStreak, 0, IntMax);

    for (BountyCard& b : bounties) {
        Clamp(b.tries, 0, Bounty::MaxTries);
        Clamp(b.state, 0, LastBountyState);
    }
    for (Counter& c : shards) Clamp(c.n, 0, IntMax);
    Clamp(wildShards, 0, IntMax);
    Clamp(starterStart, 0, LastSecond);
    Clamp(monthCardDays, 0, Iap::MonthCardClaims);
    KeepWithin(monthCardClaimed, 1, Iap::MonthCardClaims);
}

}  // namespace Ovalisk::Game
