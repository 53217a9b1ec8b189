/*
 * Defines the store's products and turns purchases and month-card claims into changes of the save
 * record. Purchase waits on a timer in test mode and then passes the product to Grant, which
 * applies its contents field by field. The availability checks read the save record when called,
 * so they follow each grant. Grant and MonthClaim save before they raise Changed.
 */
#include "game/progress/Iap.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "game/progress/Items.h"
#include "game/progress/Meta.h"
#include "game/progress/Runner.h"
#include "game/progress/Saturating.h"
#include "game/progress/Save.h"
#include "game/progress/Stamina.h"

namespace Ovalisk::Game {

namespace {

Product MakeStarter() {
    Product p;
    p.Id = "starter";
    p.Title = "新手礼包";
    p.Sub = "开局更轻松：金币、外观和培养液一次备齐";
    p.Tag = "限时 · 仅可购买 1 次";
    p.Price = 6;
    p.Original = 30;
    p.Coins = 3000;
    p.Stamina = 10;
    p.UnlimitedMinutes = 60;
    p.Skin = "cyan";
    p.Available = [] {
        const SaveData& d = Save::Data();
        // The start is tested for 0 first because StarterSecondsLeft would otherwise begin the
        // window. Merely checking availability therefore never starts the countdown.
        return !d.starterBought && (d.starterStart == 0 || Iap::StarterSecondsLeft() > 0);
    };
    return p;
}

Product MakeFirstCharge() {
    Product p;
    p.Id = "first";
    p.Title = "首充双倍";
    p.Sub = "首次任意充值，额外赠送以下奖励";
    p.Price = 6;
    p.Coins = 1000;
    p.Skin = "cyan";
    p.Available = [] { return !Save::Data().firstChargeBought; };
    return p;
}

Product MakeMonthCard() {
    Product p;
    p.Id = "month";
    p.Title = "月卡 · 30 天";
    p.Sub = "每天领 200 金币 + 2 培养液";
    p.Price = 18;
    p.MonthCard = true;
    return p;
}

Product MakeNoAds() {
    Product p;
    p.Id = "noads";
    p.Title = "去广告 · 永久";
    p.Sub = "一次购买永久生效";
    p.Price = 18;
    p.NoAds = true;
    p.Available = [] { return !Save::Data().noAds; };
    return p;
}

Product MakeStaminaPack() {
    Product p;
    p.Id = "staminapack";
    p.Title = "培养液补给包";
    p.Sub = "培养液 ×10 + 30 分钟无限培养液";
    p.Tag = "今天第 3 次耗尽";
    p.Price = 6;
    p.Original = 12;
    p.Stamina = 10;
    p.UnlimitedMinutes = 30;
    return p;
}

// An owned skin is paid out as coins, so the list holds no duplicates and a product containing it
// keeps some value.
void GrantSkin(const std::string& id) {
    SaveData& d = Save::Data();
    if (std::find(d.skins.begin(), d.skins.end(), id) != d.skins.end()) {
        d.coins = Saturating::Add(d.coins, Iap::OwnedSkinCoins);
    } else {
        d.skins.push_back(id);
    }
}

}  // namespace

bool Iap::TestMode = true;
const Product Iap::Starter = MakeStarter();
const Product Iap::FirstCharge = MakeFirstCharge();
const Product Iap::MonthCard = MakeMonthCard();
const Product Iap::NoAds = MakeNoAds();
const Product Iap::StaminaPack = MakeStaminaPack();
Core::Event<> Iap::Changed;

// Outside test mode the callback runs before this method returns; in test mode it runs later from
// the timer, so callers must handle both.
void Iap::Purchase(const Product& p, std::function<void(bool)> done) {
    if (!TestMode) {
        done(false);
        return;
    }
    // The purchase completes even if the screen that asked for it has closed meanwhile.
    Runner::After(TestPurchaseSeconds, [p, done = std::move(done)] {
        // Uses the lambda's own copy of the product, so the caller's object may be gone by now.
        // Granting comes first so that the callback finds the save record already updated.
        Grant(p);
        done(true);
    });
}

void Iap::Grant(const Product& p) {
    SaveData& d = Save::Data();
    d.coins = Saturating::Add(d.coins, p.Coins);
    if (p.Stamina > 0) Stamina::Add(p.Stamina);
    if (p.UnlimitedMinutes > 0) Stamina::GrantUnlimited(p.UnlimitedMinutes);
    if (p.Skin) GrantSkin(*p.Skin);
    // Limits the loop to the shorter of the product's list and the known item kinds, so neither is
    // indexed past its end.
    const auto itemCount = std::min(p.Items.size(), static_cast<size_t>(Items::Count));
    for (size_t i = 0; i < itemCount; ++i) {
        if (p.Items[i] != 0) Items::Add(static_cast<int32_t>(i), p.Items[i]);
    }
    if (p.NoAds) d.noAds = true;
    if (p.MonthCard) {
        // A second card restarts the 30 claims; remaining claims are not added up.
        d.monthCardDays = MonthCardClaims;
        // Clearing the claim day as well lets the new card be claimed at once, even if the old one
        // was claimed today.
        d.monthCardClaimed.clear();
        d.monthCardClaimDay.clear();
    }
    if (p.Id == Starter.Id) d.starterBought = true;
    if (!d.firstChargeBought && p.Id != FirstCharge.Id) {
        // The first real-money purchase of any product also pays the first-purchase bonus.
        d.firstChargeBought = true;
        // The flag is set before this nested call, and the bonus product's id is excluded above,
        // so the recursion stops after one level. A starter pack as first purchase, with its skin
        // not yet owned, gives 3000 + 1000 coins plus 300, because the bonus contains the same
        // skin again. The nested call also saves and raises Changed itself.
        Grant(FirstCharge);
    }
    if (p.Id == FirstCharge.Id) d.firstChargeBought = true;
    Save::Write();
    Changed.Raise();
}

// Asking has a lasting effect: the first call stores the start time and saves it. Later calls
// count down from there and stop at 0.
int32_t Iap::StarterSecondsLeft() {
    SaveData& d = Save::Data();
    const int64_t now = Meta::Now();
    if (d.starterStart == 0) {
        d.starterStart = now;
        Save::Write();
    }
    const int64_t left = d.starterStart + StarterWindowSeconds - now;
    return static_cast<int32_t>(std::clamp<int64_t>(left, 0, INT32_MAX));
}

bool Iap::MonthCanClaim() {
    const SaveData& d = Save::Data();
    return d.monthCardDays > 0 && d.monthCardClaimDay != Meta::Today();
}

int32_t Iap::MonthDay() {
    // With 30 claims remaining this gives 1, with 1 remaining it gives 30.
    return MonthCardClaims + 1 - Save::Data().monthCardDays;
}

void Iap::MonthClaim() {
    if (!MonthCanClaim()) return;
    SaveData& d = Save::Data();
    // The number must be recorded before the remaining claims are reduced, or the claim would be
    // listed one too high.
    d.monthCardClaimed.push_back(MonthDay());
    d.monthCardClaimDay = Meta::Today();
    d.monthCardDays -= 1;
    d.coins = Saturating::Add(d.coins, MonthClaimCoins);
    Stamina::Add(MonthClaimStamina);
    Save::Write();
    Changed.Raise();
}

}  // namespace Ovalisk::Game
