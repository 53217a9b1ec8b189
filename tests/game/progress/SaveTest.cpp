/*
 * Checks how the saved record is turned into text, loaded, repaired and changed by wins, losses
 * and a progress reset. Every test starts from the fixture's empty folder, fixed clock and freshly
 * loaded record. From there it either plants raw text with Store and calls Save::Load, or edits
 * the shared record behind Save::Data and calls a Save operation. Save::Data shows the state in
 * memory, while Stored and StoredText show what reached the disk, so the two together tell whether
 * an operation writes. That record is global, so tests that loop over cases set the fields they
 * depend on again in each round.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ServiceFixture.h"
#include "game/progress/Meta.h"
#include "game/progress/Save.h"
#include "game/draw/Theme.h"

namespace Ovalisk::Game::Testing {
namespace {

using Json = nlohmann::ordered_json;
using Platform::PreferenceStore;

// Compared as a whole list, so order counts as well as presence. A key added to, removed from or
// moved within the written document needs the same change at the same place here.
const std::vector<std::string> DocumentKeys = {"unlocked",
                                               "stars",
                                               "bestTimes",
                                               "coins",
                                               "skins",
                                               "skin",
                                               "sound",
                                               "music",
                                               "haptics",
                                               "consent",
                                               "tutorialDone",
                                               "chaptersSeen",
                                               "skinsSeen",
                                               "stamina",
                                               "staminaAnchor",
                                               "staminaEmptyCount",
                                               "staminaGiftUsed",
                                               "staminaRemind",
                                               "unlimitedUntil",
                                               "pendingMatch",
                                               "day",
                                               "daily",
                                               "items",
                                               "skipPrep",
                                               "itemGiftShown",
                                               "lossLevel",
                                               "lossStreak",
                                               "freeRetry",
                                               "challengeDay",
                                               "challengeBest",
                                               "challengePlays",
                                               "challengeBonus",
                                               "challengeCleared",
                                               "checkinDay",
                                               "checkinStreak",
                                               "bountyDay",
                                               "bounties",
                                               "shards",
                                               "wildShards",
                                               "noAds",
                                               "starterBought",
                                               "firstChargeBought",
                                               "starterStart",
                                               "monthCardDays",
                                               "monthCardClaimDay",
                                               "monthCardClaimed"};

// A record in which every field differs from its default.
SaveData Filled() {
    SaveData d;
    d.unlocked = 13;
    d.stars = {3, 1, 0, 2};
    // 12.3 and 98.765 have no exact binary form, so they reveal a float that is written with too
    // few or too many digits.
    d.bestTimes = {12.3f, 0, 98.765f, 1e-3f};
    d.coins = 4321;
    d.skins = {"green", "cyan"};
    d.skin = "cyan";
    d.sound = false;
    d.music = false;
    d.haptics = false;
    d.consent = true;
    d.tutorialDone = true;
    d.chaptersSeen = {0, 1, 2};
    d.skinsSeen = {"green", "cyan", "galaxy"};
    d.stamina = 14;
    // Larger than an unsigned 32-bit number can hold (4294967295), so a narrowing anywhere between
    // writing and reading changes the value.
    d.staminaAnchor = 5000000000LL;
    d.staminaEmptyCount = 3;
    d.staminaGiftUsed = true;
    d.staminaRemind = true;
    // Too large for a signed 32-bit number (2147483647), and well after the fixture's clock, so
    // the unlimited time is still running.
    d.unlimitedUntil = 4000000000LL;
    d.day = "2026-03-02";
    d.daily = {{"staminaCoin", 2}, {"itemAd3", 1}};
    // Seven entries, one more than the default six, so the round trip also covers a list longer
    // than the default.
    d.items = {1, 2, 3, 4, 5, 6, 7};
    d.skipPrep = true;
    d.itemGiftShown = true;
    d.lossLevel = 11;
    d.lossStreak = 2;
    d.freeRetry = true;
    d.challengeDay = "2026-03-01";
    d.challengeBest = 777;
    d.challengePlays = 2;
    d.challengeBonus = 1;
    d.challengeCleared = true;
    d.checkinDay = "2026-03-01";
    d.checkinStreak = 6;
    d.bountyDay = "2026-03-02";
    d.bounties = {{4, 2, 1, 1, 2}, {17, 0, 2, 3, 3}, {9, 5, 0, 0, 0}};
    d.shards = {{"purple", 12}, {"galaxy", 3}};
    d.wildShards = 9;
    d.noAds = true;
    d.starterBought = true;
    d.firstChargeBought = true;
    d.starterStart = 1772400000LL;
    d.monthCardDays = 17;
    d.monthCardClaimDay = "2026-03-02";
    d.monthCardClaimed = {1, 2, 5};
    return d;
}

class SaveTest : public ServiceTest {};

// The fixture has already run Save::Load on an empty folder, so the record is inspected as that
// load left it. The clock stands still, which is why the anchor can be compared with Meta::Now
// exactly.
TEST_F(SaveTest, FirstStartGivesTheDefaultRecord) {
    const SaveData& d = Save::Data();
    EXPECT_EQ(d.unlocked, 1);
    EXPECT_EQ(d.stamina, 5);
    EXPECT_EQ(d.skin, "green");
    EXPECT_EQ(d.skins, std::vector<std::string>{"green"});
    EXPECT_EQ(d.skinsSeen, std::vector<std::string>{"green"});
    EXPECT_EQ(d.chaptersSeen, std::vector<int32_t>{0});
    EXPECT_EQ(d.items, std::vector<int32_t>(6, 0));
    EXPECT_EQ(d.lossLevel, -1);
    EXPECT_EQ(d.staminaAnchor, Meta::Now());
    EXPECT_EQ(d.day, "2026-03-02");
    EXPECT_TRUE(d.sound && d.music && d.haptics);
    EXPECT_FALSE(d.consent);
    EXPECT_FALSE(StoredText().has_value()) << "loading must not write";
}

TEST_F(SaveTest, DocumentHasEveryKeyInOrderAndIsCompact) {
    Save::Data() = Filled();
    ASSERT_TRUE(Save::Write());
    std::string text = StoredText().value_or("");
    // The ordered JSON type keeps keys in document order. The library's default type would sort
    // them by name, and the comparison with DocumentKeys would then say nothing about the written
    // order.
    Json doc = Json::parse(text);
    std::vector<std::string> keys;
    for (auto it = doc.begin(); it != doc.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, DocumentKeys);
    // Dumping without an indent gives the compact form, so equality rules out stray whitespace and
    // also pins how numbers are written.
    EXPECT_EQ(text, doc.dump()) << "no whitespace in the stored form";
    // Keyed counters are stored as an array of small objects with fixed member names, not as one
    // object with a member per counter.
    EXPECT_EQ(doc["daily"][0].dump(), R"({"key":"staminaCoin","n":2})");
    EXPECT_EQ(doc["bounties"][0].dump(), R"({"level":4,"cond":2,"tier":1,"tries":1,"state":2})");
    // Widening the float to double before printing would give 12.300000190734863 instead of 12.3.
    EXPECT_EQ(doc["bestTimes"][0].dump(), "12.3");
    EXPECT_TRUE(doc["staminaAnchor"].is_number_integer());
    EXPECT_EQ(doc["staminaAnchor"].get<int64_t>(), 5000000000LL);
}

TEST_F(SaveTest, WrittenDocumentReadsBackIdentical) {
    std::string text = Filled().ToJson();
    ASSERT_TRUE(SaveData::FromJson(text).has_value());
    // Comparing the text of both records covers each serialized field at once, so a new field
    // needs no extra check here.
    EXPECT_EQ(SaveData::FromJson(text)->ToJson(), text);

    // Through a whole load too, with a record the load itself has no reason to change.
    Save::Data() = Filled();
    // Filled has 14 points and an anchor in the future, and a load would move that anchor to the
    // present. Three points with 100 of the 1200 seconds waited give the load nothing to credit or
    // correct, and the day already matches the clock.
    Save::Data().stamina = 3;
    Save::Data().staminaAnchor = Meta::Now() - 100;
    ASSERT_TRUE(Save::Write());
    std::string first = StoredText().value_or("");
    // Wipes the record in memory, so the values checked after the load can only have come from the
    // store.
    Save::Data() = SaveData();
    Save::Load();
    EXPECT_EQ(Save::Data().bestTimes, Filled().bestTimes);
    EXPECT_EQ(Save::Data().bounties[1].level, 17);
    EXPECT_EQ(Save::Data().shards[0].key, "purple");
    ASSERT_TRUE(Save::Write());
    EXPECT_EQ(StoredText().value_or(""), first);
}

// Stored is the raw document, and Loaded is the item list expected after Save::Load.
struct ItemsCase {
    const char* Stored;
    std::vector<int32_t> Loaded;
};

// Lists shorter than six are padded with zeros at the end: [4,3,2,1] becomes 4, 3, 2, 1, 0, 0. A
// null or absent list counts as empty and gives six zeros, while a list of seven keeps its extra
// entry.
TEST_F(SaveTest, ShortOrMissingItemArraysAreRepaired) {
    const ItemsCase cases[] = {
        {R"({"items":[4,3,2,1]})", {4, 3, 2, 1, 0, 0}},
        {R"({"items":[1,2,3,4,5]})", {1, 2, 3, 4, 5, 0}},
        {R"({"items":[1,2,3,4,5,6]})", {1, 2, 3, 4, 5, 6}},
        {R"({"items":[1,2,3,4,5,6,7]})", {1, 2, 3, 4, 5, 6, 7}},
        {R"({"items":[]})", {0, 0, 0, 0, 0, 0}},
        {R"({"items":null})", {0, 0, 0, 0, 0, 0}},
        {R"({"coins":5})", {0, 0, 0, 0, 0, 0}},
    };
    for (const ItemsCase& c : cases) {
        // Writes the text straight to the store, past Save::Write, which is how a document with a
        // single key can be set up.
        Store(c.Stored);
        Save::Load();
        EXPECT_EQ(Save::Data().items, c.Loaded) << c.Stored;
    }
}

// Null is handled like an absent key. Two of these lists have a default that is not empty, chapter
// 0 and the green skin, so a plain empty list would be wrong for them. The coins value shows that
// the nulls do not stop the other fields from loading.
TEST_F(SaveTest, NullListsTakeTheirDefaults) {
    Store(R"({"chaptersSeen":null,"skinsSeen":null,"daily":null,"shards":null,"bounties":null,)"
          R"("monthCardClaimed":null,"stars":null,"bestTimes":null,"coins":77})");
    Save::Load();
    const SaveData& d = Save::Data();
    EXPECT_EQ(d.chaptersSeen, std::vector<int32_t>{0});
    EXPECT_EQ(d.skinsSeen, std::vector<std::string>{"green"});
    EXPECT_TRUE(d.daily.empty() && d.shards.empty() && d.bounties.empty() && d.monthCardClaimed.empty());
    EXPECT_TRUE(d.stars.empty() && d.bestTimes.empty());
    EXPECT_EQ(d.coins, 77);
}

// Each field is judged by itself. One bad element drops the whole stars list, 3.5 is not accepted
// as an integer, and 0 is not accepted as a bool, but the integer 2 is fine in a list of floats.
// The lossLevel value is 2 to the power 32, which would turn into 0 if cut to 32 bits, so -1
// proves a range check.
TEST_F(SaveTest, WrongTypesKeepDefaultsAndTheRestLoads) {
    // The anchor equals the fixture's current time and the day is its current day. Stamina
    // therefore has nothing to credit, and the daily counters are not cleared before they are
    // checked.
    Store(R"({"unlocked":7,"coins":"lots","stars":[1,"x"],"skin":5,"stamina":3.5,"bestTimes":[1.5,2],)"
          R"("sound":0,"lossLevel":4294967296,"daily":[{"key":"staminaCoin","n":"2"}],"extra":{"a":1},)"
          R"("staminaAnchor":1772416800,"day":"2026-03-02"})");
    Save::Load();
    const SaveData& d = Save::Data();
    EXPECT_EQ(d.unlocked, 7);
    EXPECT_EQ(d.coins, 0);
    EXPECT_TRUE(d.stars.empty());
    EXPECT_EQ(d.skin, "green");
    EXPECT_EQ(d.stamina, 5);
    EXPECT_EQ(d.bestTimes, (std::vector<float>{1.5f, 2.0f}));
    EXPECT_TRUE(d.sound);
    EXPECT_EQ(d.lossLevel, -1);
    // A bad count does not remove its entry: the key stays and n falls back to 0.
    ASSERT_EQ(d.daily.size(), 1u);
    EXPECT_EQ(d.daily[0].key, "staminaCoin");
    EXPECT_EQ(d.daily[0].n, 0);
    // A damaged document is set aside by the write, not by the load, so the absence of a copy
    // means something only after writing.
    ASSERT_TRUE(Save::Write());
    EXPECT_FALSE(PreferenceStore::Has(Save::DamagedKey)) << "a readable document is not damaged";
}

TEST_F(SaveTest, DamagedDocumentLoadsFreshAndIsKeptAsideBeforeTheFirstWrite) {
    const std::string damaged = R"({"unlocked":31,"coins":9000,"stars":[3,3,3)";
    // Damage covers more than a syntax error. Valid JSON whose top level is an array, number, null
    // or string is treated the same way, and so is text made only of spaces.
    const std::string texts[] = {damaged, "not json at all", "[1,2,3]", "42", "null", "\"text\"", "  "};
    for (const std::string& text : texts) {
        PreferenceStore::Remove(Save::DamagedKey);
        Store(text);
        Save::Load();
        EXPECT_EQ(Save::Data().unlocked, 1) << text;
        EXPECT_EQ(Save::Data().coins, 0) << text;
        EXPECT_EQ(StoredText().value_or(""), text) << "load leaves the stored text alone";
        EXPECT_FALSE(PreferenceStore::Has(Save::DamagedKey));

        // Makes the fresh record differ from the defaults, so the check below can tell that this
        // record was the one written.
        Save::Data().coins = 10;
        ASSERT_TRUE(Save::Write());
        EXPECT_EQ(PreferenceStore::Get(Save::DamagedKey).value_or(""), text);
        EXPECT_EQ(Stored().coins, 10) << "the fresh record replaces the damaged one";

        // With the copy gone, a second write would bring it back if the pending copy were not
        // forgotten after the first.
        PreferenceStore::Remove(Save::DamagedKey);
        ASSERT_TRUE(Save::Write());
        EXPECT_FALSE(PreferenceStore::Has(Save::DamagedKey)) << "kept aside once, not at every write";
    }
}

TEST_F(SaveTest, EmptyDocumentIsAFirstStartNotDamage) {
    Store("");
    Save::Load();
    ASSERT_TRUE(Save::Write());
    EXPECT_FALSE(PreferenceStore::Has(Save::DamagedKey));
}

// A folder cannot exist below a regular file, so pointing the data folder inside one makes the
// write fail without relying on file permissions. _folder keeps its value, so TearDown still
// removes the real folder.
TEST_F(SaveTest, WriteReportsAStoreThatCannotWrite) {
    std::string blocker = _folder + "/file";
    ASSERT_TRUE(PreferenceStore::Set("probe", "x"));
    FILE* f = std::fopen(blocker.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    setenv("OVALISK_DATA_DIR", (blocker + "/inside").c_str(), 1);
    EXPECT_FALSE(Save::Write());
}

TEST_F(SaveTest, LoadClearsPendingMatchRollsTheDayTicksStaminaAndAppliesTheSkin) {
    // Each field set here gives the load one thing to do. For stamina, 2500 seconds hold two whole
    // steps of 1200, so 2 becomes 4, and the remaining 100 seconds stay in the anchor.
    SaveData d;
    d.pendingMatch = true;
    d.day = "2026-03-01";
    d.daily = {{"staminaCoin", 3}};
    d.stamina = 2;
    d.staminaAnchor = Meta::Now() - 2500;
    d.skin = "purple";
    Store(d.ToJson());
    Save::Load();
    EXPECT_FALSE(Save::Data().pendingMatch);
    EXPECT_EQ(Save::Data().day, "2026-03-02");
    EXPECT_TRUE(Save::Data().daily.empty());
    EXPECT_EQ(Save::Data().stamina, 4);
    EXPECT_EQ(Save::Data().staminaAnchor, Meta::Now() - 100);
    EXPECT_EQ(Theme::CurrentSkin().Id, "purple");
    EXPECT_TRUE(Stored().pendingMatch) << "load does not write";

    // An unknown skin id falls back to green for drawing only. The record keeps the id, so the
    // next write does not replace it with the fallback.
    d.skin = "no-such-skin";
    Store(d.ToJson());
    Save::Load();
    EXPECT_EQ(Theme::CurrentSkin().Id, "green");
    EXPECT_EQ(Save::Data().skin, "no-such-skin");
}

// OldStars, NoLoss and InTime are the input. Stars is what this win earns, NewStars the part above
// the old result, and Best the count kept afterwards.
struct WinCase {
    int32_t OldStars;
    bool NoLoss, InTime;
    int32_t Stars, Coins, NewStars;
    bool FirstClear;
    int32_t Best;
};

// A win earns one star, plus one for no loss and one for being in time. A first clear pays 50
// coins and each new star 20, so three stars on an uncleared level give 50 + 3 * 20 = 110. Going
// from one star to three pays 2 * 20 = 40, and a result no better than the old one pays nothing
// and does not lower it.
TEST_F(SaveTest, WinsPayForFirstClearsAndNewStars) {
    const WinCase cases[] = {
        {0, true, true, 3, 110, 3, true, 3},  {0, false, false, 1, 70, 1, true, 1},
        {1, true, true, 3, 40, 2, false, 3},  {2, true, false, 2, 0, 0, false, 2},
        {3, false, false, 1, 0, 0, false, 3}, {2, true, true, 3, 20, 1, false, 3},
    };
    for (const WinCase& c : cases) {
        Save::Data() = SaveData();
        // A balance above zero shows that the reward is added to the coins and does not replace
        // them.
        Save::Data().coins = 5;
        Save::Data().stars = {0, 0, c.OldStars};
        WinResult r = Save::RecordWin(2, c.NoLoss, c.InTime, 30.0f);
        EXPECT_EQ(r.Stars, c.Stars);
        EXPECT_EQ(r.NoLoss, c.NoLoss);
        EXPECT_EQ(r.InTime, c.InTime);
        EXPECT_EQ(r.Coins, c.Coins);
        EXPECT_EQ(r.NewStars, c.NewStars);
        EXPECT_EQ(r.FirstClear, c.FirstClear);
        EXPECT_EQ(Save::Data().StarsOf(2), c.Best);
        EXPECT_EQ(Save::Data().coins, 5 + c.Coins);
        EXPECT_EQ(Stored().coins, 5 + c.Coins) << "a win is written at once";
    }
}

// Level numbers count from zero, so a win on level 12 needs 13 entries in both lists, and the
// skipped levels read as no stars and no time. Two stars on a first clear pay 90 coins.
TEST_F(SaveTest, WinPastTheEndGrowsTheListsWithZeros) {
    WinResult r = Save::RecordWin(12, false, true, 42.5f);
    EXPECT_EQ(r.Coins, 50 + 2 * 20);
    const SaveData& d = Save::Data();
    ASSERT_EQ(d.stars.size(), 13u);
    ASSERT_EQ(d.bestTimes.size(), 13u);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(d.stars[i], 0);
        EXPECT_EQ(d.bestTimes[i], 0.0f);
    }
    EXPECT_EQ(d.StarsOf(12), 2);
    EXPECT_EQ(d.BestTime(12), 42.5f);
    // Reads beyond either end, negative levels included, answer 0, so callers need no bounds check
    // of their own.
    EXPECT_EQ(d.StarsOf(13), 0);
    EXPECT_EQ(d.BestTime(400), 0.0f);
    EXPECT_EQ(d.StarsOf(-1), 0);
    EXPECT_EQ(d.TotalStars(), 2);
    // A win on level n raises unlocked to n + 2 unless it is already higher.
    EXPECT_EQ(d.unlocked, 14);
}

// An old time of 0 means that none is recorded, so 5 replaces it although it is larger. A new time
// of zero or less is ignored, otherwise it would beat every real time.
TEST_F(SaveTest, BestTimeKeepsTheFastestPositiveTime) {
    struct Case {
        float Old, Time, Best;
    };
    const Case cases[] = {{0, 0, 0},  {10, 0, 10}, {10, -3, 10}, {10, 12, 10},
                          {10, 8, 8}, {0, 5, 5},   {10, 10, 10}};
    for (const Case& c : cases) {
        Save::Data().bestTimes = {c.Old};
        Save::RecordWin(0, false, false, c.Time);
        EXPECT_EQ(Save::Data().BestTime(0), c.Best) << c.Old << " then " << c.Time;
    }
}

// Level 4 alone would give 6, which is below 9 and changes nothing. Level 8 gives 10 and moves the
// frontier.
TEST_F(SaveTest, WinsOnlyEverRaiseTheUnlockFrontier) {
    Save::Data().unlocked = 9;
    Save::RecordWin(4, false, false, 1);
    EXPECT_EQ(Save::Data().unlocked, 9);
    Save::RecordWin(8, false, false, 1);
    EXPECT_EQ(Save::Data().unlocked, 10);
}

TEST_F(SaveTest, AidThresholdIsThreeFromLevelTen) {
    const std::pair<int32_t, int32_t> cases[] = {{0, 2}, {3, 2}, {9, 2}, {10, 3}, {49, 3}};
    for (auto [level, threshold] : cases) EXPECT_EQ(Save::AidThreshold(level), threshold) << level;
}

TEST_F(SaveTest, ThirdLossInARowFromLevelTenGrantsOneFreeRetry) {
    EXPECT_EQ(Save::RecordLoss(10), 1);
    EXPECT_EQ(Save::RecordLoss(10), 2);
    EXPECT_FALSE(Save::Data().freeRetry);
    EXPECT_EQ(Save::RecordLoss(10), 3);
    EXPECT_TRUE(Save::Data().freeRetry);
    EXPECT_TRUE(Stored().freeRetry);

    // Using up the retry before the fourth loss matters: were the flag still set, a second grant
    // could not be told from the first.
    ASSERT_TRUE(Stamina::TrySpend(10));
    EXPECT_FALSE(Save::Data().freeRetry) << "the retry is used up";
    // The streak goes on counting after the retry is spent. The grant belongs to the loss that
    // reaches three, not to each loss from three upwards.
    EXPECT_EQ(Save::RecordLoss(10), 4);
    EXPECT_FALSE(Save::Data().freeRetry) << "a fourth loss grants nothing again";
}

// The streak belongs to a single level. A loss elsewhere starts again at 1 and also takes away a
// retry that was earned but not used.
TEST_F(SaveTest, LossOnAnotherLevelRestartsTheStreak) {
    Save::RecordLoss(12);
    Save::RecordLoss(12);
    Save::RecordLoss(12);
    ASSERT_TRUE(Save::Data().freeRetry);
    EXPECT_EQ(Save::RecordLoss(13), 1);
    EXPECT_EQ(Save::Data().lossLevel, 13);
    EXPECT_FALSE(Save::Data().freeRetry);
}

// Level 3 has an aid threshold of 2, yet even four losses in a row grant no retry, so passing the
// threshold is not enough on an early level. The streak itself is still counted.
TEST_F(SaveTest, EarlyLevelsNeverGetAFreeRetry) {
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(Save::RecordLoss(3), i);
        EXPECT_FALSE(Save::Data().freeRetry);
    }
}

// Only a win on the level being lost ends the streak, and it removes an unused free retry together
// with the count.
TEST_F(SaveTest, WinOnTheLosingLevelClearsTheStreak) {
    for (int i = 0; i < 3; ++i) Save::RecordLoss(11);
    Save::RecordWin(5, true, true, 1);
    EXPECT_EQ(Save::Data().lossStreak, 3) << "a win elsewhere leaves the streak";
    Save::RecordWin(11, true, true, 1);
    EXPECT_EQ(Save::Data().lossLevel, -1);
    EXPECT_EQ(Save::Data().lossStreak, 0);
    EXPECT_FALSE(Save::Data().freeRetry);
}

TEST_F(SaveTest, ResetProgressKeepsSettingsAndPurchasesOnly) {
    Save::Data() = Filled();
    // Puts the theme on another skin and moves the clock past the fixture's load time. The later
    // checks on the green skin and the anchor then prove that the reset applied both, not that
    // they were still at their starting values.
    Theme::SetSkin("cyan");
    AdvanceSeconds(5000);
    Save::ResetProgress();
    const SaveData& d = Save::Data();
    // These three default to true and Filled turns them off, so false means kept, not reset.
    EXPECT_FALSE(d.sound || d.music || d.haptics);
    EXPECT_TRUE(d.skipPrep && d.staminaRemind) << "the other switches of the player stay as set";
    EXPECT_TRUE(d.consent && d.noAds && d.starterBought && d.firstChargeBought);
    EXPECT_EQ(d.unlimitedUntil, 4000000000LL) << "bought unlimited stamina keeps running";
    EXPECT_EQ(d.monthCardDays, 17);
    EXPECT_EQ(d.monthCardClaimDay, "2026-03-02") << "today's month-card claim is not paid twice";
    EXPECT_EQ(d.monthCardClaimed, (std::vector<int32_t>{1, 2, 5}));
    EXPECT_EQ(d.coins, 0);
    EXPECT_EQ(d.skins, std::vector<std::string>{"green"});
    EXPECT_EQ(d.skin, "green");
    EXPECT_EQ(d.items, std::vector<int32_t>(6, 0));
    EXPECT_TRUE(d.stars.empty() && d.shards.empty() && d.daily.empty());
    EXPECT_EQ(d.unlocked, 1);
    EXPECT_EQ(d.stamina, 5);
    EXPECT_FALSE(d.tutorialDone);
    EXPECT_EQ(d.starterStart, 0);
    EXPECT_EQ(d.staminaAnchor, Meta::Now());
    EXPECT_EQ(Theme::CurrentSkin().Id, "green");
    // Compares the full text, so the reset has to be written as a whole, including the fields not
    // checked one by one above.
    EXPECT_EQ(Stored().ToJson(), d.ToJson());
}

}  // namespace
}  // namespace Ovalisk::Game::Testing
