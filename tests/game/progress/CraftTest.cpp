/*
 * Checks the crafting of rare skins from shards: the skin table, the use of wild shards, refusals,
 * the payout of surplus shards and the weekly featured skin. Tests put shards and owned skins
 * straight into the shared Save::Data(), call Craft, then look at the save in memory and, where
 * writing matters, at Stored(). The weekly tests depend on the local date, which has to be set
 * before each call.
 */
#include "game/progress/Craft.h"

#include <gtest/gtest.h>

#include <string>

#include "ProgressionFixture.h"
#include "game/progress/Meta.h"

namespace Ovalisk::Game::Testing {
namespace {

class CraftTest : public ProgressionTest {
protected:
    // An unknown id records a failure and yields the first table entry, so the caller still gets a
    // valid reference. ASSERT_NE cannot be used here, because it returns without a value.
    static const RareSkin& Skin(const std::string& id) {
        const RareSkin* r = Craft::Of(id);
        EXPECT_NE(r, nullptr) << id;
        return r != nullptr ? *r : Craft::All[0];
    }
    static void GiveShards(const std::string& id, int32_t n) { Meta::Set(Save::Data().shards, id, n); }
    static void Own(const std::string& id) { Save::Data().skins.push_back(id); }
};

TEST_F(CraftTest, TableAndWildCaps) {
    struct Row {
        const char* Id;
        int32_t Rarity, Need, Achievement, WildCap;
        const char* Name;
    };
    // The wild cap is 30 percent of Need: 18 of 60, 30 of 100, 9 of 30. Achievement is a
    // zero-based level index, so 29 stands for level 30, and -1 means no condition.
    const Row rows[] = {
        {"purple", 2, 60, -1, 18, "暗黑紫"},
        {"galaxy", 3, 100, 29, 30, "星空流光"},
        {"cyan", 1, 30, -1, 9, "荧光蓝"},
    };
    ASSERT_EQ(Craft::All.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const Row& row = rows[i];
        const RareSkin& r = Craft::All[i];
        SCOPED_TRACE(row.Id);
        EXPECT_EQ(r.Id, row.Id);
        EXPECT_EQ(r.Rarity, row.Rarity);
        EXPECT_EQ(r.Need, row.Need);
        EXPECT_EQ(r.AchievementLevel, row.Achievement);
        EXPECT_EQ(r.AchievementText.has_value(), row.Achievement >= 0);
        EXPECT_EQ(Craft::WildCap(r), row.WildCap);
        EXPECT_EQ(Craft::SkinOf(r.Id).Name, row.Name);
        // Of must return the table entry itself, not a copy, so the addresses are compared.
        EXPECT_EQ(Craft::Of(r.Id), &r);
    }
    EXPECT_EQ(Craft::Of("green"), nullptr);
    // The two lookups treat misses differently: Of gives null for a skin that can't be crafted,
    // while SkinOf falls back to the green skin.
    EXPECT_EQ(Craft::SkinOf("nonexistent").Id, "green");
    EXPECT_EQ(Craft::RarityNames[3], "传说");
}

TEST_F(CraftTest, WildShardsMakeUpTheMissingPart) {
    GiveShards("purple", 50);
    Save::Data().wildShards = 20;
    const RareSkin& purple = Skin("purple");
    EXPECT_EQ(Craft::WildToUse(purple), 10);
    // 50 + 9 is one short of the 60 needed. With 10 the craft uses up all the skin's own shards
    // and takes just those 10 from the 20 wild ones.
    EXPECT_FALSE(Craft::CanCraft(purple, 9));
    EXPECT_TRUE(Craft::CanCraft(purple, 10));
    ASSERT_TRUE(Craft::DoCraft(purple, 10));
    EXPECT_EQ(Craft::Shards("purple"), 0);
    EXPECT_EQ(Save::Data().wildShards, 10);
    EXPECT_EQ(Save::Data().coins, 0);
    EXPECT_TRUE(Craft::Owned("purple"));
    EXPECT_EQ(Save::Data().skin, "green");  // crafted, not equipped
    const SaveData stored = Stored();
    EXPECT_EQ(stored.wildShards, 10);
    EXPECT_EQ(stored.skins.back(), "purple");
}

TEST_F(CraftTest, SurplusShardsTurnIntoCoins) {
    GiveShards("purple", 70);
    ASSERT_TRUE(Craft::DoCraft(Skin("purple"), 0));
    // The 10 shards above the 60 needed pay 10 coins each, and the shard count drops to zero
    // instead of keeping the rest.
    EXPECT_EQ(Save::Data().coins, 100);
    EXPECT_EQ(Craft::Shards("purple"), 0);
}

TEST_F(CraftTest, WildUseProposalIsBoundedByEachLimit) {
    const RareSkin& cyan = Skin("cyan");
    Save::Data().wildShards = 4;
    EXPECT_EQ(Craft::WildToUse(cyan), 4);  // by the wild shards held
    Save::Data().wildShards = 40;
    EXPECT_EQ(Craft::WildToUse(cyan), 9);  // by the cap
    GiveShards("cyan", 25);
    EXPECT_EQ(Craft::WildToUse(cyan), 5);  // by what is missing
    GiveShards("cyan", 31);
    // With 31 of 30 shards the missing part would be -1; the proposal has to stop at 0.
    EXPECT_EQ(Craft::WildToUse(cyan), 0);
}

TEST_F(CraftTest, RefusalsChangeNothing) {
    struct Case {
        const char* Name;
        const char* Id;
        int32_t Own, Wild, Use, Unlocked;
        bool Owned;
    };
    // Each row breaks one condition and meets the others, so a dropped check shows up. For example
    // 21 + 10 covers the 30 needed but exceeds the cap of 9, 22 + 8 is enough but only 7 are held,
    // and 35 - 5 would still reach 30 if the sign were not checked.
    const Case cases[] = {
        {"wild above the cap", "cyan", 21, 10, 10, 1, false},
        {"more wild than held", "cyan", 22, 7, 8, 1, false},
        {"not enough shards", "purple", 41, 18, 18, 1, false},
        {"already owned", "cyan", 30, 0, 0, 1, true},
        {"galaxy before level 30", "galaxy", 100, 0, 0, 30, false},
        {"negative wild", "cyan", 35, 5, -5, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Save::Data() = SaveData();
        GiveShards(c.Id, c.Own);
        Save::Data().wildShards = c.Wild;
        Save::Data().unlocked = c.Unlocked;
        if (c.Owned) Own(c.Id);
        // Taken after the setup and compared as JSON, so a change to any serialised field counts,
        // not just shards and coins.
        const SaveData before = Save::Data();
        EXPECT_FALSE(Craft::CanCraft(Skin(c.Id), c.Use));
        EXPECT_FALSE(Craft::DoCraft(Skin(c.Id), c.Use));
        EXPECT_EQ(Save::Data().ToJson(), before.ToJson());
    }
}

TEST_F(CraftTest, GalaxyNeedsLevelThirtyCleared) {
    const RareSkin& galaxy = Skin("galaxy");
    GiveShards("galaxy", 100);
    Save::Data().unlocked = 30;
    EXPECT_FALSE(Craft::AchievementMet(galaxy));
    Save::Data().unlocked = 31;
    EXPECT_TRUE(Craft::AchievementMet(galaxy));
    EXPECT_TRUE(Craft::DoCraft(galaxy, 0));
    // A skin without an achievement level counts as met.
    EXPECT_TRUE(Craft::AchievementMet(Skin("purple")));
}

TEST_F(CraftTest, ShardsOfAnOwnedSkinArePaidAsCoins) {
    EXPECT_EQ(Craft::AddShards("purple", 4), 0);
    EXPECT_EQ(Craft::Shards("purple"), 4);
    EXPECT_EQ(Craft::AddShards("purple", 3), 0);
    EXPECT_EQ(Craft::Shards("purple"), 7);
    Own("purple");
    // The return value is the coins paid: 8 shards at 10 each. It was 0 above, where the shards
    // were kept; once the skin is owned, its count stays at 7.
    EXPECT_EQ(Craft::AddShards("purple", 8), 80);
    EXPECT_EQ(Save::Data().coins, 80);
    EXPECT_EQ(Craft::Shards("purple"), 7);
    EXPECT_EQ(Meta::Get(Stored().shards, "purple"), 7);
    EXPECT_EQ(Stored().coins, 80);
}

TEST_F(CraftTest, FeaturedSkinRotatesWeeklyOverUnownedSkins) {
    struct Case {
        int Y;
        unsigned M, D;
        const char* Featured;
    };
    // Week 0 starts on Monday 2026-01-05, and the week number modulo the unowned skins, in table
    // order, picks the entry. 2026-03-10 is 64 days later, so week 9, and 9 % 3 = 0 gives purple.
    const Case noneOwned[] = {
        {2026, 1, 5, "purple"},  {2026, 1, 11, "purple"}, {2026, 1, 12, "galaxy"},
        {2026, 1, 19, "cyan"},   {2026, 1, 26, "purple"}, {2026, 3, 10, "purple"},
        {2026, 3, 16, "galaxy"}, {2026, 1, 4, "purple"},  // a Sunday: -1 day / 7 is week 0
        {2025, 12, 29, "cyan"},                           // -7 days: week -1 wraps to the last candidate
    };
    for (const Case& c : noneOwned) {
        SCOPED_TRACE(std::to_string(c.M) + "-" + std::to_string(c.D));
        SetDate(c.Y, c.M, c.D);
        EXPECT_EQ(Craft::Featured().Id, c.Featured);
    }
    Own("purple");
    Own("cyan");
    for (const Case& c : noneOwned) {
        SetDate(c.Y, c.M, c.D);
        // With a single candidate left, every week leads to it, including the negative one.
        EXPECT_EQ(Craft::Featured().Id, "galaxy");
    }
    // With nothing left to craft, the rotation runs over the full table again: week 1 gives galaxy
    // and week 2 cyan.
    Own("galaxy");
    SetDate(2026, 1, 12);
    EXPECT_EQ(Craft::Featured().Id, "galaxy");
    SetDate(2026, 1, 19);
    EXPECT_EQ(Craft::Featured().Id, "cyan");
}

TEST_F(CraftTest, FeaturedSkinMovesOnWhenItIsOwned) {
    SetDate(2026, 1, 5);
    EXPECT_EQ(Craft::Featured().Id, "purple");
    Own("purple");
    // The candidate list is rebuilt on each call, so the featured skin can change in the middle of
    // a week.
    EXPECT_EQ(Craft::Featured().Id, "galaxy");  // week 0 of [galaxy, cyan]
}

TEST_F(CraftTest, SecondsToNextWeekCountsToLocalMonday) {
    struct Case {
        unsigned D;
        int64_t SecondsIntoDay;
        int32_t Expected;
    };
    // 2026-03-09 is a Monday. The result runs up to a full 604800 seconds and does not become 0 at
    // Monday midnight, when the new week has already begun.
    const Case cases[] = {
        {9, 12 * 3600, 6 * 86400 + 12 * 3600},   // Monday noon: the Monday after
        {9, 0, 7 * 86400},                       // Monday midnight: a full week
        {15, 86400 - 30, 30},                    // Sunday 23:59:30
        {10, 12 * 3600, 5 * 86400 + 12 * 3600},  // Tuesday noon
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.D);
        SetTime(LocalDate(2026, 3, c.D, c.SecondsIntoDay));
        EXPECT_EQ(Craft::SecondsToNextWeek(), c.Expected);
    }
}

}  // namespace
}  // namespace Ovalisk::Game::Testing
