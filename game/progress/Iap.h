#pragma once

#include <cstdint>
#include <functional>

#include "core/Event.h"
#include "game/progress/Product.h"

namespace Ovalisk::Game {

// The store's five real-money products, their grants into the save record, the month card's daily
// claim and the starter pack's 24-hour window. No payment service is connected: in TestMode a
// purchase succeeds by itself after a short wait, otherwise it fails at once.
class Iap {
public:
    static constexpr float TestPurchaseSeconds = 0.6f;
    static constexpr int32_t StarterWindowSeconds = 86400;
    static constexpr int32_t MonthCardClaims = 30;
    static constexpr int32_t MonthClaimCoins = 200;
    static constexpr int32_t MonthClaimStamina = 2;
    // Paid instead of a skin that is already owned.
    static constexpr int32_t OwnedSkinCoins = 300;

    static bool TestMode;

    static const Product Starter;
    static const Product FirstCharge;
    static const Product MonthCard;
    static const Product NoAds;
    static const Product StaminaPack;

    // Raised after a grant or a month-card claim changed the save record.
    static Core::Event<> Changed;

    // Runs a purchase; `done(true)` after the product was granted, `done(false)` when it did not happen.
    static void Purchase(const Product& p, std::function<void(bool)> done);
    // Adds the product's contents (and, on the first purchase of all, the first-purchase bonus).
    static void Grant(const Product& p);

    // Seconds left of the starter window; the window begins the first time this is asked.
    static int32_t StarterSecondsLeft();
    static bool MonthCanClaim();
    // Number (1-30) of the next month-card claim.
    static int32_t MonthDay();
    // Today's month-card claim: 200 coins and 2 stamina, at most once per local day.
    static void MonthClaim();
};

}  // namespace Ovalisk::Game
