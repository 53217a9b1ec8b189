/*
 * Collects shards and exchanges them for skins or coins in the save record. WildToUse proposes an
 * amount of wild shards, CanCraft tests it, and DoCraft repeats that test before it spends
 * anything. Featured picks the week's skin from the date and from what the player owns. AddShards
 * and DoCraft save first and raise Changed last, so listeners see the finished state.
 */
#include "game/progress/Craft.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/progress/LocalDate.h"
#include "game/progress/Meta.h"
#include "game/progress/Saturating.h"
#include "game/progress/Save.h"

namespace Ovalisk::Game {

namespace {

// The Monday from which the featured skin's weeks are counted.
constexpr const char* FirstFeaturedWeek = "2026-01-05";
constexpr int32_t SecondsPerDay = 86400;

}  // namespace

const std::array<std::string, 4> Craft::RarityNames = {"普通", "稀有", "史诗", "传说"};

const std::array<RareSkin, 3> Craft::All = {
    RareSkin{"purple", 2, 60, -1, std::nullopt},
    RareSkin{"galaxy", 3, 100, 29, "另需成就「菌落霸主」（通关第 30 关）"},
    RareSkin{"cyan", 1, 30, -1, std::nullopt},
};

Core::Event<> Craft::Changed;

const RareSkin* Craft::Of(const std::string& id) {
    for (const RareSkin& r : All) {
        if (r.Id == id) return &r;
    }
    return nullptr;
}

const Theme::Skin& Craft::SkinOf(const std::string& id) {
    const Theme::Skin* skin = Theme::FindSkin(id);
    return skin != nullptr ? *skin : Theme::Skins[0];
}

bool Craft::Owned(const std::string& id) {
    const std::vector<std::string>& skins = Save::Data().skins;
    return std::find(skins.begin(), skins.end(), id) != skins.end();
}

int32_t Craft::Shards(const std::string& id) {
    return Meta::Get(Save::Data().shards, id);
}

int32_t Craft::AddShards(const std::string& id, int32_t n) {
    SaveData& d = Save::Data();
    int32_t coins = 0;
    if (Owned(id)) {
        const int32_t before = d.coins;
        d.coins = Saturating::Add(d.coins, int64_t(n) * CoinsPerShard);
        // Taking the difference reports what was really added, which is less than n x 10 when the
        // balance reaches its limit.
        coins = d.coins - before;
    } else {
        Meta::Set(d.shards, id, Saturating::Add(Shards(id), n));
    }
    Save::Write();
    Changed.Raise();
    return coins;
}

// The week number picks from the skins not yet owned, in the order of All, so gaining a skin
// shortens the list and can move the pick. Once all are owned the full list rotates again, and
// AddShards turns such shards into coins.
const Theme::Skin& Craft::Featured() {
    std::vector<const RareSkin*> candidates;
    for (const RareSkin& r : All) {
        if (!Owned(r.Id)) candidates.push_back(&r);
    }
    if (candidates.empty()) {
        for (const RareSkin& r : All) candidates.push_back(&r);
    }
    const auto n = static_cast<int32_t>(candidates.size());
    // Integer division cuts toward zero, so the days just before the first Monday count as week 0.
    const int32_t w = LocalDate::DaysBetween(FirstFeaturedWeek, Meta::Today()) / 7;
    // Dates more than a week before the first Monday give a negative week; with three candidates,
    // week -1 maps to index 2 instead of falling outside the list.
    const int32_t index = ((w % n) + n) % n;
    return SkinOf(candidates[static_cast<size_t>(index)]->Id);
}

int32_t Craft::SecondsToNextWeek() {
    const std::optional<int32_t> today = LocalDate::DayNumber(Meta::Today());
    // Weekdays count from Monday as 0, which is also used when the date cannot be read. On a
    // Wednesday (2) four full days follow today's midnight.
    const int32_t weekday = today ? LocalDate::Weekday(*today) : 0;
    // Midnight ends today; then whole days remain until Monday (six of them when today is Monday).
    const int32_t fullDays = 6 - weekday;
    return Meta::SecondsToMidnight() + fullDays * SecondsPerDay;
}

// Rounds down: a skin that needs 60 shards accepts at most 18 wild ones.
int32_t Craft::WildCap(const RareSkin& r) {
    return static_cast<int32_t>(std::floor(static_cast<float>(r.Need) * WildMaxShare));
}

// The proposal may fall short of the need when the cap or the stock is the smallest value;
// CanCraft then refuses it.
int32_t Craft::WildToUse(const RareSkin& r) {
    const int32_t missing = std::max(0, r.Need - Shards(r.Id));
    return std::min({missing, WildCap(r), Save::Data().wildShards});
}

bool Craft::AchievementMet(const RareSkin& r) {
    // A negative level means no requirement. For level index 29 the saved progress must be at
    // least 31.
    return r.AchievementLevel < 0 || r.AchievementLevel + 1 < Save::Data().unlocked;
}

bool Craft::CanCraft(const RareSkin& r, int32_t wild) {
    return !Owned(r.Id) && AchievementMet(r) && wild >= 0 && wild <= WildCap(r) &&
           wild <= Save::Data().wildShards && wild + Shards(r.Id) >= r.Need;
}

bool Craft::DoCraft(const RareSkin& r, int32_t wild) {
    if (!CanCraft(r, wild)) return false;
    SaveData& d = Save::Data();
    // Must be computed before the own shards are cleared. With a need of 60, 18 wild and 50 own
    // shards, 42 own ones are used and the remaining 8 become 80 coins.
    const int32_t left = Shards(r.Id) - std::max(0, r.Need - wild);
    d.wildShards -= wild;
    Meta::Set(d.shards, r.Id, 0);
    if (left > 0) d.coins = Saturating::Add(d.coins, int64_t(left) * CoinsPerShard);
    if (!Owned(r.Id)) d.skins.push_back(r.Id);
    Save::Write();
    Changed.Raise();
    return true;
}

}  // namespace Ovalisk::Game
