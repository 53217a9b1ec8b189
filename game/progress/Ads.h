#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "game/progress/IAdProvider.h"

namespace Ovalisk::Game {

// Where a rewarded ad is offered; the value indexes Ads::Limits.
enum class AdSlot : int32_t {
    Stamina = 0,
    DoubleCoins = 1,
    ItemTrial = 2,
    ItemGet = 3,
    Revive = 4,
    Aid = 5,
    Challenge = 6,
    BountyDouble = 7,
    BountyRefresh = 8,
    ShopCoins = 9,
};

// How an ad request ended. Rewarded and Compensated are the two outcomes that pay.
enum class AdResult : int32_t {
    Rewarded = 0,     // watched to the end, or skipped because ads were removed
    Compensated = 1,  // failed to load; the day's one compensation pays instead
    Closed = 2,       // closed before the end
    Failed = 3,       // failed to load, compensation already used today
    NoQuota = 4,      // the slot's or the day's limit is used up
};

// The gate in front of every rewarded ad: daily limits per slot and in total, one ad at a time, a
// daily compensation for an ad that will not load, and no ads at all once removal was bought. The
// caller decides and pays the reward.
class Ads {
public:
    static constexpr int32_t SlotCount = 10;
    static constexpr int32_t DailyTotal = 20;
    static constexpr std::array<int32_t, SlotCount> Limits = {5, 5, 3, 3, 5, 5, 2, 3, 1, 3};

    // The ad network; replaceable. Held shared so that an ad in flight keeps its provider alive.
    static std::shared_ptr<IAdProvider> Provider;

    // An ad is being loaded or played.
    static bool Busy() { return _busy; }

    static int32_t Limit(AdSlot s);
    static int32_t Used(AdSlot s);
    static int32_t Left(AdSlot s);
    // The slot's member name, as used in its daily counter key "ad." + name.
    static const char* SlotName(AdSlot s);

    // Runs one ad for `slot`. `done` is called exactly once per accepted request, at once or from
    // the provider's reports; a request while busy is ignored and never answered. `loading` hears
    // true when loading starts and false when it ends.
    static void Show(AdSlot slot, std::function<void(AdResult)> done,
                     std::function<void(bool)> loading = nullptr);
    // Counts one granted ad against the slot and the day; writes.
    static void Count(AdSlot slot);
    static bool Granted(AdResult r) { return r == AdResult::Rewarded || r == AdResult::Compensated; }

    // Back to the start-up state: not busy, the built-in provider (test isolation).
    static void Reset();

private:
    static std::string Key(AdSlot s);
    static void OnReady(AdSlot slot, bool ok, const std::shared_ptr<IAdProvider>& provider,
                        const std::function<void(AdResult)>& done, const std::function<void(bool)>& loading);

    static bool _busy;
};

}  // namespace Ovalisk::Game
