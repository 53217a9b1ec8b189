// Feeds arbitrary text to the save document loader and checks, after every load, that the record
// holds only what the game could have reached itself, that the services' queries on it stay sane,
// and that writing it back and reading it again changes nothing.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "core/Chapters.h"
#include "core/Levels.h"
#include "game/progress/Ads.h"
#include "game/progress/Bounty.h"
#include "game/progress/Challenge.h"
#include "game/progress/Iap.h"
#include "game/progress/Items.h"
#include "game/progress/Save.h"
#include "game/progress/SaveData.h"
#include "game/progress/Stamina.h"
#include "platform/Clock.h"

namespace {

using Ovalisk::Game::SaveData;

// 2026-03-02 10:00 at UTC+8, the moment every input is loaded at.
constexpr int64_t NowSeconds = 1772416800;
// Inclusive upper limit shared by the time fields staminaAnchor, unlimitedUntil and starterStart.
constexpr int64_t LastSecond = 253402300799LL;

// Aborting is what marks the input as a failure for the fuzzer; a normal return would count as a
// pass.
[[noreturn]] void Fail(const char* what, long long value) {
    std::fprintf(stderr, "save record out of range: %s = %lld\n", what, value);
    std::abort();
}

// Both ends are allowed. The wide parameters take 32-bit and 64-bit fields alike without narrowing
// them before the comparison.
void Within(const char* what, long long v, long long lo, long long hi) {
    if (v < lo || v > hi) Fail(what, v);
}

// Checks the record as loaded, before anything else has changed it. A new field with a limited
// range needs its line here, or a bad value passes unnoticed unless a later query trips over it.
void CheckRanges(const SaveData& d) {
    using namespace Ovalisk;
    const int levels = Core::Levels::Count;
    // One more than the level count is legal: with 10 levels, 1 to 11 pass.
    Within("unlocked", d.unlocked, 1, levels + 1);
    // The list may be shorter than the level count, even empty, but not longer.
    Within("stars.size", static_cast<long long>(d.stars.size()), 0, levels);
    for (int32_t s : d.stars) Within("stars[]", s, 0, 3);
    Within("bestTimes.size", static_cast<long long>(d.bestTimes.size()), 0, levels);
    for (float t : d.bestTimes) {
        // The negated test also catches NaN, for which every comparison is false; `t < 0` would
        // let it through.
        if (!(t >= 0)) Fail("bestTimes[] (not a time >= 0)", static_cast<long long>(t));
    }
    Within("coins", d.coins, 0, INT32_MAX);
    for (int32_t c : d.chaptersSeen) Within("chaptersSeen[]", c, 0, Core::Chapters::Count - 1);
    Within("stamina", d.stamina, 0, Game::Stamina::Cap);
    Within("staminaAnchor", d.staminaAnchor, 0, LastSecond);
    Within("staminaEmptyCount", d.staminaEmptyCount, 0, INT32_MAX);
    Within("unlimitedUntil", d.unlimitedUntil, 0, LastSecond);
    for (const Game::Counter& c : d.daily) Within("daily[].n", c.n, 0, INT32_MAX);
    for (int32_t n : d.items) Within("items[]", n, 0, INT32_MAX);
    // Levels count from 0 here, and -1 stands for no losing level.
    Within("lossLevel", d.lossLevel, -1, levels - 1);
    Within("lossStreak", d.lossStreak, 0, INT32_MAX);
    // Fields that pass one by one can still contradict each other: without a losing level there
    // may be neither a streak nor a free retry.
    if (d.lossLevel == -1 && (d.freeRetry || d.lossStreak != 0)) Fail("a streak without a losing level", 1);
    Within("challengeBest", d.challengeBest, 0, INT32_MAX);
    Within("challengePlays", d.challengePlays, 0, INT32_MAX);
    Within("challengeBonus", d.challengeBonus, 0, Game::Ads::Limit(Game::AdSlot::Challenge));
    Within("checkinStreak", d.checkinStreak, 0, INT32_MAX);
    for (const Game::BountyCard& b : d.bounties) {
        Within("bounties[].tries", b.tries, 0, Game::Bounty::MaxTries);
        Within("bounties[].state", b.state, 0, 3);
    }
    for (const Game::Counter& c : d.shards) Within("shards[].n", c.n, 0, INT32_MAX);
    Within("wildShards", d.wildShards, 0, INT32_MAX);
    Within("starterStart", d.starterStart, 0, LastSecond);
    Within("monthCardDays", d.monthCardDays, 0, Game::Iap::MonthCardClaims);
    // Claimed days count from 1, unlike the chapter indices above, which start at 0.
    for (int32_t day : d.monthCardClaimed) Within("monthCardClaimed[]", day, 1, Game::Iap::MonthCardClaims);
}

// The queries a screen asks right after start-up; none of them writes the record.
void CheckQueries() {
    using namespace Ovalisk::Game;
    // Holds because CheckRanges limits both the number of star entries and each entry to 3.
    Within("TotalStars", Save::Data().TotalStars(), 0, 3 * Ovalisk::Core::Levels::Count);
    Within("Stamina::Value", Stamina::Value(), 0, Stamina::Cap);
    // The longest wait is from empty: Max points at RegenSeconds each.
    Within("Stamina::SecondsToFull", Stamina::SecondsToFull(), 0, Stamina::Max * Stamina::RegenSeconds);
    Within("Stamina::UnlimitedSeconds", Stamina::UnlimitedSeconds(), 0, INT32_MAX);
    Within("Stamina::CoinBuysLeft", Stamina::CoinBuysLeft(), 0, Stamina::CoinDaily);
    for (int32_t slot = 0; slot < Ads::SlotCount; ++slot) {
        const auto s = static_cast<AdSlot>(slot);
        Within("Ads::Left", Ads::Left(s), 0, Ads::Limit(s));
    }
    for (int32_t id = 0; id < Items::Count; ++id)
        Within("Items::AdLeft", Items::AdLeft(id), 0, Items::AdDaily);
    // The upper limit is the free plays plus one for each ad the challenge slot allows.
    Within("Challenge::PlaysLeft", Challenge::PlaysLeft(), 0,
           Challenge::FreePlays + Ads::Limit(AdSlot::Challenge));
    // The day may stand one past the last claim, so the limit is one higher than for
    // monthCardClaimed.
    Within("Iap::MonthDay", Iap::MonthDay(), 1, Iap::MonthCardClaims + 1);
}

}  // namespace

// Runs one input through load, range check, write, reload and queries. Text that the loader
// refuses is a valid outcome and ends the run early with 0.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace Ovalisk::Game;
    // Set anew for each input and before loading, so that the same text gives the same result on
    // every run. The time is in milliseconds, the offset in seconds.
    Ovalisk::Platform::Clock::Set(NowSeconds * 1000, 8 * 3600);
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::optional<SaveData> loaded = SaveData::FromJson(text);
    if (!loaded) return 0;
    CheckRanges(*loaded);

    const std::string written = loaded->ToJson();
    std::optional<SaveData> again = SaveData::FromJson(written);
    // Compares the two written texts, not the input with the first one, since the loader may
    // accept text that is formatted differently from what ToJson writes.
    if (!again || again->ToJson() != written) {
        std::fprintf(stderr, "a written record does not read back as itself:\n%s\n", written.c_str());
        std::abort();
    }

    // The queries read the shared record, so the loaded one replaces it whole. `loaded` is moved
    // from here and must not be read afterwards, which is why its checks come first.
    Save::Data() = std::move(*loaded);
    // CheckRanges accepts an anchor of 0; the queries get the pinned time instead, so no time has
    // passed since the anchor.
    if (Save::Data().staminaAnchor == 0) Save::Data().staminaAnchor = NowSeconds;
    CheckQueries();
    return 0;
}
