/*
 * Decides whether a rewarded ad may run and reports how it ended. A request passes the busy flag,
 * the quotas and the ad-removal check, then goes through the provider's load and play callbacks.
 * The busy flag is held from before loading until the outcome is known, and is released before the
 * caller is told.
 */
#include "game/progress/Ads.h"

#include <algorithm>
#include <utility>

#include "game/progress/Meta.h"
#include "game/progress/Save.h"
#include "game/progress/TestAdProvider.h"

namespace Ovalisk::Game {

namespace {

constexpr const char* TotalKey = "ad.total";
// Shares the "ad." prefix with the slot counters, so no slot may be named "total" or "comp".
constexpr const char* CompensationKey = "ad.comp";

// Must follow the order of AdSlot. The names form the counter keys, so renaming one makes its
// count start under a new key.
constexpr std::array<const char*, Ads::SlotCount> SlotNames = {
    "Stamina", "DoubleCoins", "ItemTrial",    "ItemGet",       "Revive",
    "Aid",     "Challenge",   "BountyDouble", "BountyRefresh", "ShopCoins",
};

bool ValidSlot(AdSlot s) {
    const auto i = static_cast<int32_t>(s);
    return i >= 0 && i < Ads::SlotCount;
}

}  // namespace

std::shared_ptr<IAdProvider> Ads::Provider = std::make_shared<TestAdProvider>();
bool Ads::_busy = false;

int32_t Ads::Limit(AdSlot s) {
    // An unknown slot gets a limit of 0, which Show answers with NoQuota.
    return ValidSlot(s) ? Limits[static_cast<size_t>(s)] : 0;
}

const char* Ads::SlotName(AdSlot s) {
    return ValidSlot(s) ? SlotNames[static_cast<size_t>(s)] : "";
}

std::string Ads::Key(AdSlot s) {
    return std::string("ad.") + SlotName(s);
}

int32_t Ads::Used(AdSlot s) {
    return Meta::Count(Key(s));
}

int32_t Ads::Left(AdSlot s) {
    // The tighter limit wins: a slot used 2 of 5 times with 19 of 20 ads spent leaves 1.
    return std::max(0, std::min(Limit(s) - Used(s), DailyTotal - Meta::Count(TotalKey)));
}

void Ads::Count(AdSlot slot) {
    Meta::Add(Key(slot), 1);
    Meta::Add(TotalKey, 1);
    Save::Write();
}

void Ads::Show(AdSlot slot, std::function<void(AdResult)> done, std::function<void(bool)> loading) {
    if (_busy) return;
    if (Left(slot) <= 0) {
        done(AdResult::NoQuota);
        return;
    }
    if (Save::Data().noAds) {
        // Quotas also apply when ads were removed.
        Count(slot);
        done(AdResult::Rewarded);
        return;
    }
    // Set before Load, so a provider that reports back from inside the call finds the flag already
    // up.
    _busy = true;
    if (loading) loading(true);
    // The provider in charge when the ad starts sees it through, even if Provider is swapped meanwhile.
    std::shared_ptr<IAdProvider> provider = Provider;
    provider->Load([slot, provider, done = std::move(done), loading = std::move(loading)](bool ok) {
        OnReady(slot, ok, provider, done, loading);
    });
}

void Ads::OnReady(AdSlot slot, bool ok, const std::shared_ptr<IAdProvider>& provider,
                  const std::function<void(AdResult)>& done, const std::function<void(bool)>& loading) {
    if (loading) loading(false);
    if (!ok) {
        // Cleared before done runs, so the callback may request another ad.
        _busy = false;
        if (Meta::Count(CompensationKey) == 0) {
            // A compensation uses up neither the slot's quota nor the daily total.
            Meta::Add(CompensationKey, 1);
            Save::Write();
            done(AdResult::Compensated);
        } else {
            done(AdResult::Failed);
        }
        return;
    }
    provider->Play([slot, done](bool watched) {
        _busy = false;
        if (watched) {
            // Counted and written before done, so the caller sees the new remaining number.
            Count(slot);
            done(AdResult::Rewarded);
        } else {
            done(AdResult::Closed);
        }
    });
}

void Ads::Reset() {
    _busy = false;
    Provider = std::make_shared<TestAdProvider>();
}

}  // namespace Ovalisk::Game
