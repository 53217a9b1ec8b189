/*
 * Owns the player record in memory and moves it to and from the preference store as one JSON
 * document. Load fills the record and then brings it up to the present time, while RecordLoss,
 * RecordWin and ResetProgress change it and store it at once. Text that cannot be parsed waits in
 * _damaged until Write has put it under its own key.
 */
#include "game/progress/Save.h"

#include <algorithm>

#include "core/Levels.h"
#include "game/draw/Theme.h"
#include "game/progress/Meta.h"
#include "game/progress/Saturating.h"
#include "game/progress/Stamina.h"
#include "platform/PreferenceStore.h"

namespace Ovalisk::Game {

using Platform::PreferenceStore;

std::string Save::_damaged;

// Built on the first call, so it does not depend on the initialization order of other static
// objects.
SaveData& Save::Data() {
    static SaveData data;
    return data;
}

void Save::Load() {
    _damaged.clear();
    PreferenceStore::ReadResult stored = PreferenceStore::Read(Key);
    std::optional<SaveData> loaded;
    if (stored.Status == PreferenceStore::ReadStatus::Ok && !stored.Value.empty()) {
        loaded = SaveData::FromJson(stored.Value);
        // The player's progress may still be recoverable from the damaged text: it must not simply
        // vanish under the fresh record at the next write.
        if (!loaded) _damaged = std::move(stored.Value);
    }
    Data() = loaded ? std::move(*loaded) : SaveData{};
    Repair(Data());
    // Cleared whatever was stored, so this flag never survives a load.
    Data().pendingMatch = false;
    Meta::RollDay();
    Stamina::Tick();
    Theme::SetSkin(Data().skin);
}

void Save::Repair(SaveData& data) {
    constexpr size_t itemCount = 6;
    // Only grows the list; counts already present are kept.
    if (data.items.size() < itemCount) data.items.resize(itemCount, 0);
    // An anchor of 0 counts as unset and becomes the present, before Load calls Stamina::Tick.
    if (data.staminaAnchor == 0) data.staminaAnchor = Meta::Now();
}

bool Save::Write() {
    if (!_damaged.empty()) {
        // If the store refuses the copy, the main document stays untouched and the text is kept
        // for the next attempt.
        if (!PreferenceStore::Set(DamagedKey, _damaged)) return false;
        _damaged.clear();
    }
    return PreferenceStore::Set(Key, Data().ToJson());
}

void Save::ResetProgress() {
    // A reference to the live record, so everything to be kept must be copied before the
    // assignment to Data() below.
    const SaveData& old = Data();
    SaveData fresh;
    fresh.sound = old.sound;
    fresh.music = old.music;
    fresh.haptics = old.haptics;
    fresh.skipPrep = old.skipPrep;
    fresh.staminaRemind = old.staminaRemind;
    fresh.consent = old.consent;
    // What was paid for stays paid for: the unlimited stamina still running and the month card
    // with its claims, so its calendar and today's claim read as before.
    fresh.noAds = old.noAds;
    fresh.starterBought = old.starterBought;
    fresh.firstChargeBought = old.firstChargeBought;
    fresh.unlimitedUntil = old.unlimitedUntil;
    fresh.monthCardDays = old.monthCardDays;
    fresh.monthCardClaimDay = old.monthCardClaimDay;
    fresh.monthCardClaimed = old.monthCardClaimed;
    fresh.staminaAnchor = Meta::Now();
    Data() = std::move(fresh);
    Theme::SetSkin(Data().skin);
    Write();
}

int32_t Save::AidThreshold(int32_t level) {
    return level >= 10 ? 3 : 2;
}

bool Save::IsLevel(int32_t level) {
    return level >= 0 && level < Core::Levels::Count;
}

int32_t Save::RecordLoss(int32_t level) {
    SaveData& d = Data();
    if (!IsLevel(level)) return d.lossStreak;
    if (level == d.lossLevel) {
        d.lossStreak = Saturating::Add(d.lossStreak, 1);
    } else {
        // A free retry earned on another level is lost once the losing streak moves to this one.
        d.freeRetry = false;
        d.lossLevel = level;
        d.lossStreak = 1;
    }
    // Tests for equality, so the retry is granted on the third loss in a row and not again on the
    // fourth.
    if (level >= 10 && d.lossStreak == AidThreshold(level)) d.freeRetry = true;
    Write();
    return d.lossStreak;
}

WinResult Save::RecordWin(int32_t level, bool noLoss, bool inTime, float time) {
    if (!IsLevel(level)) return {};
    SaveData& d = Data();
    auto index = static_cast<size_t>(level);
    // A win on any other level leaves the streak and its free retry standing.
    if (level == d.lossLevel) {
        d.freeRetry = false;
        d.lossLevel = -1;
        d.lossStreak = 0;
    }
    if (d.bestTimes.size() <= index) d.bestTimes.resize(index + 1, 0.0f);
    float& best = d.bestTimes[index];
    // A stored best of 0 means no time yet, so the first positive time is taken.
    if (time > 0 && (best <= 0 || time < best)) best = time;

    if (d.stars.size() <= index) d.stars.resize(index + 1, 0);
    int32_t earned = 1 + (noLoss ? 1 : 0) + (inTime ? 1 : 0);
    int32_t old = d.stars[index];
    d.stars[index] = std::max(old, earned);
    // The index starts at 0, so winning level 0 raises the value to at least 2.
    d.unlocked = std::max(d.unlocked, level + 2);

    int32_t newStars = std::max(0, earned - old);
    // Pays only for improvement: a first win with 2 stars gives 50 + 40 = 90, a later one with 3
    // stars gives 20, and a repeat gives nothing.
    int32_t coins = (old == 0 ? FirstClearCoins : 0) + NewStarCoins * newStars;
    d.coins = Saturating::Add(d.coins, coins);
    Write();

    WinResult result;
    result.Stars = earned;
    result.NoLoss = noLoss;
    result.InTime = inTime;
    result.Coins = coins;
    result.NewStars = newStars;
    result.FirstClear = old == 0;
    return result;
}

}  // namespace Ovalisk::Game
