/*
 * Checks the item catalogue and the calls that change item counts: Add, Use, Buy and the daily ad
 * allowance. The counts live in Save::Data().items, indexed by item id, and the tests compare them
 * both in memory and as stored. The ItemsTest fixture counts Items::Changed events, which lets a
 * test tell a refused call from one that changed something. The ad allowance rests on the daily
 * counters of Meta and so returns when the local date changes.
 */
#include <gtest/gtest.h>

#include <string>

#include "ServiceFixture.h"
#include "game/progress/Items.h"
#include "game/progress/Meta.h"
#include "game/progress/Save.h"

namespace Ovalisk::Game::Testing {
namespace {

// Listens to Items::Changed for the length of one test. The base SetUp comes first and the base
// TearDown last, so the services are set up for as long as the subscription exists.
class ItemsTest : public ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        _token = Items::Changed.Subscribe([this] { ++_changes; });
    }
    void TearDown() override {
        // The handler holds a pointer to this fixture, which is destroyed after each test; left
        // subscribed, it would write to freed memory on the next change.
        Items::Changed.Unsubscribe(_token);
        ServiceTest::TearDown();
    }

    int _changes = 0;
    Core::Event<>::Token _token = 0;
};

// Needs no fixture, as it reads just the constant catalogue and not the save record.
TEST(ItemsCatalogueTest, SixItemsWithTheirTextsKindsAndPrices) {
    struct Row {
        int32_t Id;
        const char* Name;
        const char* Short;
        const char* Desc;
        ItemKind Kind;
        int32_t Price;
        float Duration;
        bool NeedsTarget;
    };
    const Row rows[] = {
        {Items::Boost, "增殖培养基", "开局全体 +20 兵", "开局己方所有细胞 +20 兵", ItemKind::Start, 120, 0,
         false},
        {Items::Freeze, "冰封抑菌", "敌方 8 秒不决策", "局内释放：敌方 AI 8 秒不做新决策", ItemKind::Active,
         150, 8, false},
        {Items::Haste, "疾速鞭毛", "30 秒伸得更快", "局内释放：30 秒内触手伸出更快、消耗更少",
         ItemKind::Active, 100, 30, false},
        {Items::Scout, "荧光显影", "预告敌方目标", "本局显示敌方下一步要攻击谁", ItemKind::Start, 120, 0,
         false},
        {Items::Wall, "壁膜加固", "选中细胞伤害减半", "局内点选一个己方细胞：20 秒内受到的伤害减半",
         ItemKind::Active, 100, 20, true},
        {Items::Revive, "最后火种", "失败瞬间复活", "失败瞬间复活：最后失守的细胞回到己方，兵力 40",
         ItemKind::Revive, 0, 0, false},
    };
    ASSERT_EQ(Items::All.size(), 6u);
    for (const Row& r : rows) {
        // Looks the item up by using its id as the index, so reordering the catalogue without
        // renumbering the ids fails on the next line.
        const ItemDef& d = Items::All[static_cast<size_t>(r.Id)];
        EXPECT_EQ(d.Id, r.Id);
        EXPECT_EQ(d.Name, r.Name);
        EXPECT_EQ(d.Short, r.Short);
        EXPECT_EQ(d.Desc, r.Desc);
        // The icon has the same text as the name, so renaming an item means renaming its icon as
        // well.
        EXPECT_EQ(d.Icon, r.Name);
        EXPECT_EQ(d.Kind, r.Kind) << r.Id;
        EXPECT_EQ(d.Price, r.Price) << r.Id;
        EXPECT_EQ(d.Duration, r.Duration) << r.Id;
        EXPECT_EQ(d.NeedsTarget, r.NeedsTarget) << r.Id;
    }
    EXPECT_EQ(Items::Count, 6);
    EXPECT_EQ(Items::CarryMax, 2);
    EXPECT_EQ(Items::AdDaily, 3);
}

TEST_F(ItemsTest, AddClampsAtZeroWritesAndNotifies) {
    Items::Add(Items::Haste, 3);
    EXPECT_EQ(Items::Have(Items::Haste), 3);
    // 3 - 5 would be -2; the count stops at 0, and the clamped call still raises one event.
    Items::Add(Items::Haste, -5);
    EXPECT_EQ(Items::Have(Items::Haste), 0);
    EXPECT_EQ(_changes, 2);
    // The stored list has a slot for each of the six items, even when all the counts are zero.
    EXPECT_EQ(Stored().items, (std::vector<int32_t>{0, 0, 0, 0, 0, 0}));
    Items::Add(Items::Wall, 2);
    EXPECT_EQ(Stored().items[Items::Wall], 2);
}

TEST_F(ItemsTest, UseTakesOneUnitOrRefuses) {
    EXPECT_FALSE(Items::Use(Items::Revive));
    EXPECT_EQ(Items::Have(Items::Revive), 0);
    // A refused Use raises no event.
    EXPECT_EQ(_changes, 0);
    Items::Add(Items::Revive, 2);
    EXPECT_TRUE(Items::Use(Items::Revive));
    EXPECT_EQ(Items::Have(Items::Revive), 1);
    EXPECT_EQ(Stored().items[Items::Revive], 1);
}

TEST_F(ItemsTest, BuyIsAllOrNothing) {
    struct Case {
        int32_t Id, Coins;
        bool Bought;
        int32_t CoinsAfter;
    };
    // Revive has price 0, which means not for sale and not free: 100000 coins do not buy it. For
    // Freeze at 150, 149 coins are one short and 150 are just enough. Boost takes 120 of 500 and
    // leaves 380.
    const Case cases[] = {
        {Items::Revive, 100000, false, 100000},
        {Items::Freeze, 149, false, 149},
        {Items::Freeze, 150, true, 0},
        {Items::Boost, 500, true, 380},
    };
    for (const Case& c : cases) {
        // Each case starts from empty counts, so the count afterwards comes from that purchase
        // alone.
        Save::Data().items = {0, 0, 0, 0, 0, 0};
        Save::Data().coins = c.Coins;
        EXPECT_EQ(Items::Buy(c.Id), c.Bought) << c.Id << " with " << c.Coins;
        EXPECT_EQ(Save::Data().coins, c.CoinsAfter);
        EXPECT_EQ(Items::Have(c.Id), c.Bought ? 1 : 0);
    }
    EXPECT_EQ(Stored().coins, 380);
}

TEST_F(ItemsTest, AdAllowanceIsPerItemAndPerLocalDay) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Items::AdLeft(Items::Scout), 3 - i);
        Items::MarkAd(Items::Scout);
    }
    EXPECT_EQ(Items::AdLeft(Items::Scout), 0);
    // A fourth mark is still counted, so the counter reaches 4, but the allowance stays at 0 and
    // does not turn negative.
    Items::MarkAd(Items::Scout);
    EXPECT_EQ(Items::AdLeft(Items::Scout), 0);
    EXPECT_EQ(Items::AdLeft(Items::Boost), 3);
    // The counter's key ends in the item's number, so each item has an allowance of its own.
    EXPECT_EQ(Meta::Count("itemAd3"), 4);
    SetLocal(2026, 3, 3, 9, 0, 0);
    EXPECT_EQ(Items::AdLeft(Items::Scout), 3);
}

TEST_F(ItemsTest, IdsOutsideTheCatalogueAreRefused) {
    // Enough coins for any item in the catalogue, so a refusal has to come from the id.
    Save::Data().coins = 1000;
    // -1 and 6 lie just outside the valid range 0 to 5.
    for (int32_t id : {-1, 6, 99}) {
        EXPECT_EQ(Items::Have(id), 0);
        EXPECT_FALSE(Items::Buy(id));
        EXPECT_FALSE(Items::Use(id));
        Items::Add(id, 1);
    }
    EXPECT_EQ(Save::Data().coins, 1000);
    // Add must not grow the list to make room for an unknown id.
    EXPECT_EQ(Save::Data().items.size(), 6u);
    EXPECT_EQ(_changes, 0);
}

}  // namespace
}  // namespace Ovalisk::Game::Testing
