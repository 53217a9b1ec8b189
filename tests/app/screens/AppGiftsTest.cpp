/*
 * Checks the dialog that hands items to the player: what its tiles show, and that the stock
 * changes exactly once, when the player takes them. Each test opens the dialog on the fixture's
 * app, either directly or through the preparation screen, and reads the tiles of the top modal. It
 * then closes the dialog by button or back and compares the saved item counts. The save data is
 * shared, so counts from before a gift are copied first.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/shell/App.h"
#include "game/progress/Items.h"
#include "game/progress/Save.h"
#include "game/progress/SaveData.h"
#include "platform/PreferenceStore.h"
#include "tests/app/screens/TapFixture.h"

namespace Ovalisk::UI::Testing {
namespace {

using Game::Items;
using Platform::Node;

class AppGiftsTest : public TapTest {
protected:
    std::vector<int> Stock() const {
        const std::vector<int32_t>& items = Game::Save::Data().items;
        // Returns a copy, so a snapshot taken before a gift keeps its values when the save changes
        // later.
        return {items.begin(), items.end()};
    }
    // The tiles as the player sees them, left to right: shown ones only.
    std::vector<Node*> ShownTiles() const {
        std::vector<Node*> tiles;
        for (const char* name : {"Reward · 1", "Reward · 2", "Reward · 3"}) {
            Node* n = OnTop(name);
            if (n && n->ActiveSelf()) tiles.push_back(n);
        }
        return tiles;
    }
};

TEST_F(AppGiftsTest, ReceivedItemsAreShownAndAddedOnceWhateverTakesThem) {
    const std::vector<std::pair<int, int>> gifts = {{Items::Scout, 2}, {Items::Haste, 1}};
    // The null entry stands for the back action, which has no node to tap. The cast gives the list
    // one element type.
    for (const char* taker : {"Btn · 收下", "Btn · 关闭", static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(taker ? taker : "back");
        const std::vector<int> before = Stock();
        int done = 0;
        app->ShowItemsGot("活动奖励", "获得道具！", gifts, [&] { ++done; });
        ASSERT_EQ(Top(), "itemget");
        EXPECT_EQ(app->Modals().back().S.Text("Title")->Text(), "获得道具！");
        EXPECT_EQ(TextIn(app->Modals().back().S.Root, "Tag · 新手礼物"), "活动奖励");
        const std::vector<Node*> tiles = ShownTiles();
        ASSERT_EQ(tiles.size(), 2u) << "the third tile is not needed";
        EXPECT_EQ(TextIn(tiles[0], "Value · 数量"), "×2");
        EXPECT_EQ(TextIn(tiles[0], "Label · 名称"), "荧光显影");
        EXPECT_EQ(TextIn(tiles[0], "Desc · 说明"), Items::All[Items::Scout].Short);
        EXPECT_EQ(TextIn(tiles[1], "Label · 名称"), "疾速鞭毛");
        const float mid = (Platform::UIRect::Of(tiles[0])->AnchoredPosition.X +
                           Platform::UIRect::Of(tiles[1])->AnchoredPosition.X) /
                          2;
        EXPECT_NEAR(mid, 0, 0.5f) << "two tiles stay centred under the title";
        Seconds(0.8f);
        EXPECT_EQ(Stock(), before) << "nothing is added before the player takes it";
        if (taker) {
            ASSERT_TRUE(Tap(OnTop(taker)));
        } else {
            Back();
        }
        // This second back arrives while the dialog may still be fading out. It must neither add
        // the items again nor run the callback twice, which the exact stock and done == 1 check.
        Back();
        Seconds(0.4f);
        std::vector<int> expected = before;
        expected[Items::Scout] += 2;
        expected[Items::Haste] += 1;
        EXPECT_EQ(Stock(), expected);
        EXPECT_EQ(done, 1);
        EXPECT_FALSE(app->HasModal());
    }
}

TEST_F(AppGiftsTest, UnknownItemsInAGiftAreLeftOut) {
    int done = 0;
    // Ids 42 and -1 name no item, so one tile of three remains and only the first stock slot
    // grows.
    app->ShowItemsGot("奖励", "获得道具！", {{42, 1}, {Items::Boost, 1}, {-1, 3}}, [&] { ++done; });
    ASSERT_EQ(ShownTiles().size(), 1u);
    EXPECT_EQ(TextIn(ShownTiles()[0], "Label · 名称"), "增殖培养基");
    ASSERT_TRUE(Tap(OnTop("Btn · 收下")));
    Seconds(0.4f);
    EXPECT_EQ(Stock(), (std::vector<int>{1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(done, 1);
}

TEST_F(AppGiftsTest, TheNewPlayerGetsTheBoosterGiftBeforeTheFirstPreparation) {
    Game::Save::Data().unlocked = 7;
    app->ShowPrep(5);
    ASSERT_EQ(Top(), "itemget");
    EXPECT_NE(app->ScreenName(), "prep");
    EXPECT_EQ(TextIn(app->Modals().back().S.Root, "Tag · 新手礼物"), "新手礼物");
    ASSERT_EQ(ShownTiles().size(), 3u);
    Seconds(0.8f);
    ASSERT_TRUE(Tap(OnTop("Btn · 收下")));
    // Slots 0, 1 and 4 receive 2, 1 and 1, matching the three tiles shown above.
    EXPECT_EQ(Stock(), (std::vector<int>{2, 1, 0, 0, 1, 0}));
    // Recorded with the items, before the dialog has faded: a quick second start cannot repeat it.
    const std::string stored = Platform::PreferenceStore::Get(Game::Save::Key).value_or("");
    EXPECT_NE(stored.find("\"itemGiftShown\":true"), std::string::npos);
    // Called with no frame in between, so the taken dialog has had no time to fade.
    app->ShowPrep(5);
    EXPECT_NE(Top(), "itemget");
    Seconds(0.4f);
    EXPECT_EQ(app->ScreenName(), "prep");
    EXPECT_EQ(Stock(), (std::vector<int>{2, 1, 0, 0, 1, 0}));
    app->ShowPrep(5);
    EXPECT_FALSE(app->HasModal()) << "the gift comes once";
}

}  // namespace
}  // namespace Ovalisk::UI::Testing
