/*
 * Keeps the stamina count in the save record and works out regeneration from a stored timestamp
 * instead of a running timer. Tick credits the points due since staminaAnchor, and reads and
 * spends that need an up-to-date count go through it first. TrySpend charges a match start and
 * records that in _spent, which RefundIfSpent or Forfeit later clears; the flag lives in memory,
 * while pendingMatch is its saved counterpart.
 */
#include "game/progress/Stamina.h"

#include <algorithm>
#include <limits>

#include "game/progress/Meta.h"
#include "game/progress/Save.h"

namespace Ovalisk::Game {

Core::Event<> Stamina::Changed;
bool Stamina::_spent = false;

namespace {

int32_t ClampToInt32(int64_t v) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

int32_t Stamina::Value() {
    Tick();
    return Save::Data().stamina;
}

bool Stamina::Unlimited() {
    return Meta::Now() < Save::Data().unlimitedUntil;
}

int32_t Stamina::UnlimitedSeconds() {
    return ClampToInt32(std::max<int64_t>(0, Save::Data().unlimitedUntil - Meta::Now()));
}

int32_t Stamina::SecondsToNext() {
    Tick();
    const SaveData& d = Save::Data();
    if (d.stamina >= Max) return 0;
    return ClampToInt32(std::max<int64_t>(0, d.staminaAnchor + RegenSeconds - Meta::Now()));
}

int32_t Stamina::SecondsToFull() {
    int32_t v = Value();
    if (v >= Max) return 0;
    // The next point has its own countdown and the rest take a full interval each: with 2 points
    // and 300 seconds to the next, 300 + (5 - 1 - 2) * 1200 = 2700.
    return SecondsToNext() + (Max - 1 - v) * RegenSeconds;
}

bool Stamina::Costs(int32_t level) {
    if (level < FreeLevels) return false;
    if (Unlimited()) return false;
    const SaveData& d = Save::Data();
    // Mirrors the order of checks in TrySpend but leaves the free retry unused, so it can be asked
    // repeatedly.
    return !(d.freeRetry && level == d.lossLevel);
}

bool Stamina::SpentThisMatch() {
    return _spent;
}

int32_t Stamina::CoinBuysLeft() {
    return std::max(0, CoinDaily - Meta::Count("staminaCoin"));
}

void Stamina::Tick() {
    SaveData& d = Save::Data();
    int64_t now = Meta::Now();
    if (d.stamina >= Max || now < d.staminaAnchor) {
        // At Max or above no time may accumulate, or the next spend would be refunded at once by
        // old waiting time. A clock set back before the anchor restarts the interval too, so the
        // wait never exceeds one interval.
        d.staminaAnchor = now;
        return;
    }
    int64_t elapsed = now - d.staminaAnchor;
    if (elapsed < RegenSeconds) return;
    int64_t steps = elapsed / RegenSeconds;
    d.stamina = static_cast<int32_t>(std::min<int64_t>(Max, d.stamina + steps));
    if (d.stamina < Max) {
        // Moves by whole intervals to keep the remainder: 3000 seconds after the anchor, 1 point
        // becomes 3, the anchor advances 2400 and 600 seconds count towards the next.
        d.staminaAnchor += steps * RegenSeconds;
    } else {
        d.staminaAnchor = now;
    }
    Changed.Raise();
}

bool Stamina::TrySpend(int32_t level) {
    _spent = false;
    if (level < FreeLevels) return true;
    if (Unlimited()) return true;
    SaveData& d = Save::Data();
    if (d.freeRetry && level == d.lossLevel) {
        // The retry is used up before stamina is looked at, so it works at 0 points; _spent stays
        // false, so a win gives nothing back.
        d.freeRetry = false;
        Save::Write();
        return true;
    }
    if (Value() <= 0) return false;
    if (d.stamina >= Max) d.staminaAnchor = Meta::Now();
    --d.stamina;
    d.pendingMatch = true;
    _spent = true;
    Save::Write();
    Changed.Raise();
    return true;
}

bool Stamina::RefundIfSpent() {
    SaveData& d = Save::Data();
    d.pendingMatch = false;
    if (!_spent) {
        Save::Write();
        return false;
    }
    _spent = false;
    // Bounded by Cap, not Max, so a point spent from a surplus returns: 8 to 7 and back to 8.
    d.stamina = std::min(Cap, d.stamina + 1);
    Save::Write();
    Changed.Raise();
    return true;
}

void Stamina::Forfeit() {
    _spent = false;
    Save::Data().pendingMatch = false;
    Save::Write();
}

void Stamina::Add(int32_t n) {
    Tick();
    SaveData& d = Save::Data();
    d.stamina = static_cast<int32_t>(std::min<int64_t>(Cap, int64_t(d.stamina) + n));
    Save::Write();
    Changed.Raise();
}

void Stamina::GrantUnlimited(int32_t minutes) {
    SaveData& d = Save::Data();
    // Extends from the later of the current end and now: 10 minutes left plus 30 gives 40, while
    // an expired spell starts afresh.
    d.unlimitedUntil = std::max(d.unlimitedUntil, Meta::Now()) + int64_t(minutes) * 60;
    Save::Write();
    Changed.Raise();
}

void Stamina::Fill() {
    Tick();
    SaveData& d = Save::Data();
    // Raises to Max but keeps a surplus: 2 becomes 5, 8 stays 8.
    d.stamina = std::max(d.stamina, Max);
    d.staminaAnchor = Meta::Now();
    Save::Write();
    Changed.Raise();
}

bool Stamina::BuyWithCoins() {
    if (CoinBuysLeft() <= 0) return false;
    SaveData& d = Save::Data();
    if (d.coins < CoinPrice) return false;
    d.coins -= CoinPrice;
    Meta::Add("staminaCoin", 1);
    Add(1);
    return true;
}

void Stamina::ResetRunState() {
    _spent = false;
}

}  // namespace Ovalisk::Game
