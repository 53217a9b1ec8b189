/*
 * Drives the daily challenge through taps on a running app: the attempts and ads on its screen,
 * the result modal, the week calendar, and the cards that lead there. A test seeds the global
 * save, opens a screen, lets simulated seconds pass, then compares node text, opacity and
 * visibility with the save. The challenge is tied to the day, so the clock must be set or advanced
 * before seeding, because seeding stamps today and yesterday into the save. Result tests hand win
 * or loss and duration straight to the result call instead of playing a match out.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/shell/App.h"
#include "core/Fac.h"
#include "game/match/GameView.h"
#include "game/progress/Ads.h"
#include "game/progress/Challenge.h"
#include "game/progress/Meta.h"
#include "game/progress/Save.h"
#include "game/progress/SaveData.h"
#include "game/progress/TestAdProvider.h"
#include "platform/Clock.h"
#include "platform/UICanvasGroup.h"
#include "tests/app/screens/TapFixture.h"
#include "ui/Anim.h"
#include "ui/DesignBox.h"
#include "ui/DesignButton.h"

namespace Ovalisk::UI::Testing {
namespace {

using Game::Challenge;
using Platform::Node;

// Seconds from the fixture's 09:00 to local 23:59:50 of the same day.
constexpr int64_t ToTenSecondsBeforeMidnight = (14 * 3600 + 59 * 60 + 50) * 1000LL;

// Adds seeding and node lookups to the tap fixture. Seed changes the global save data in memory,
// so a test that loops over cases seeds again at the start of each one. Fields it does not touch,
// such as coins and the best score, carry over from case to case.
class AppChallengeTest : public TapTest {
protected:
    // The challenge opened, with `streak` check-ins up to yesterday and `plays` attempts spent.
    static void Seed(int unlocked, int streak, int plays, int bonus = 0) {
        Game::SaveData& d = Game::Save::Data();
        d.consent = true;
        d.itemGiftShown = true;
        d.unlocked = unlocked;
        d.checkinStreak = streak;
        // The last check-in is dated yesterday so that the streak is still alive and a win today
        // extends it: a seeded 2 becomes 3. Without a streak there is no last day to name.
        d.checkinDay = streak > 0 ? Game::Meta::Yesterday() : "";
        // The attempts and the best score count for this day alone, so a save stamped with today
        // keeps the seeded numbers, while crossing midnight makes them lapse.
        d.challengeDay = Game::Meta::Today();
        d.challengePlays = plays;
        d.challengeBonus = bonus;
        // The day's ad counts start afresh too.
        d.daily.clear();
    }

    Node* OnScreen(const std::string& name) const { return app->CurrentScreen().Find(name); }
    std::string ScreenText(const std::string& name) const { return TextIn(app->CurrentScreen().Root, name); }
    static float AlphaOf(Node* node) { return Anim::Group(node)->Alpha; }
    std::string StartLabel() const { return TextIn(OnScreen("Btn · 开始挑战"), "Label"); }

    // The day node of a calendar as it is shown: a copy for ordinary days, the design's for 3 and 7.
    static Node* Day(Node* calendar, int i) {
        // The two kinds of day carry different node names: a copy has " *" after its number, and
        // days 3 and 7 keep the plain name.
        if (i == 3 || i == 7) return DesignUI::Screen::FindIn(calendar, "Day " + std::to_string(i));
        return DesignUI::Screen::FindInQuiet(calendar, "Day " + std::to_string(i) + " *");
    }
    // Today's mark is recognised by its drawing: a stroke of 2 and a last shadow with a blur of
    // 14. A change to that style must be repeated here, or the calendar test finds no marked day.
    static bool Highlighted(Node* day) {
        const auto* box = day->GetComponent<DesignBox>();
        return box && box->StrokeWidth == 2 && !box->Shadows.empty() && box->Shadows.back().Blur == 14;
    }

    // A challenge match started from the challenge screen's button.
    void StartFromScreen() {
        app->ShowChallenge();
        Seconds(0.5f);
        ASSERT_TRUE(Tap(OnScreen("Btn · 开始挑战")));
        ASSERT_TRUE(app->CurrentMatch());
        ASSERT_EQ(app->CurrentMatch()->Mode, App::Match::Daily);
    }
    Node* Result(const std::string& name) const { return OnTop(name); }
    // Reads the text of the node itself, whereas TextIn looks for a named node below the one
    // given. A node without text gives an empty string, so the comparison fails instead of
    // crashing.
    static std::string Label(Node* node) {
        Platform::UIText* t = DesignUI::Screen::TextOf(node);
        return t ? t->Text() : std::string();
    }
};

// An attempt is left while plays stay below three plus the bonus. With 3 plays and a bonus of 1
// the button still starts a match, yet the free count already reads 0 / 3. Five plays with a bonus
// of 2 also show 0 / 3, not a negative number.
TEST_F(AppChallengeTest, TheStartButtonAndTheAdButtonFollowTheAttemptsLeft) {
    struct Case {
        const char* Name;
        int Unlocked, Plays, Bonus, AdsWatched;
        const char* Label;
        bool Startable, AdShown;
        const char* Free;
        int Lit;
    };
    const Case cases[] = {
        {"free", 11, 0, 0, 0, "开始挑战", true, false, "3 / 3", 3},
        {"one free left", 11, 2, 0, 0, "开始挑战", true, false, "1 / 3", 1},
        {"an extra play from an ad", 11, 3, 1, 1, "开始挑战（加赛 1）", true, false, "0 / 3", 0},
        {"used up", 11, 3, 0, 0, "今日次数已用完", false, true, "0 / 3", 0},
        {"used up, no ads left", 11, 5, 2, 2, "今日次数已用完", false, false, "0 / 3", 0},
        {"not open yet", 4, 0, 0, 0, "通关第 10 关解锁", false, false, "3 / 3", 3},
    };
    const Platform::Vec4 player = {90 / 255.0f, 1, 130 / 255.0f, 1};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Game::Ads::Reset();
        Seed(c.Unlocked, 0, c.Plays, c.Bonus);
        // Counted after Seed, which clears the day's ad counts. Counting an ad does not stand in
        // for the extra play, so the bonus is seeded separately.
        for (int i = 0; i < c.AdsWatched; ++i) Game::Ads::Count(Game::AdSlot::Challenge);
        app->ShowChallenge();
        Seconds(0.5f);
        EXPECT_EQ(StartLabel(), c.Label);
        EXPECT_FLOAT_EQ(AlphaOf(OnScreen("Btn · 开始挑战")), c.Startable ? 1 : 0.5f);
        EXPECT_EQ(OnScreen("Btn · 看广告加次数")->ActiveSelf(), c.AdShown);
        EXPECT_EQ(ScreenText("Value · 免费剩余"), c.Free);
        EXPECT_EQ(ScreenText("Value · 广告剩余"), "广告加次数 剩 " + std::to_string(2 - c.AdsWatched));
        const std::vector<Node*> dots = app->CurrentScreen().FindAll("Dot");
        ASSERT_EQ(dots.size(), 3u);
        // The lit dots fill from the front: with one free attempt left, dot 0 has the player
        // colour and dots 1 and 2 do not.
        for (int i = 0; i < 3; ++i) {
            const Platform::Vec4 fill = dots[static_cast<size_t>(i)]->GetComponent<DesignBox>()->Fill;
            EXPECT_EQ(fill == player, i < c.Lit) << "dot " << i;
        }
        // A dimmed button still takes the tap, so Tap succeeds in the locked and used-up cases
        // too. What tells them apart is that no attempt is counted and the screen stays.
        ASSERT_TRUE(Tap(OnScreen("Btn · 开始挑战")));
        EXPECT_EQ(Game::Save::Data().challengePlays, c.Plays + (c.Startable ? 1 : 0));
        EXPECT_EQ(app->ScreenName(), c.Startable ? "hud" : "daily") << "a started match leaves the screen";
    }
}

// Three spent attempts leave none, and the ad raises the allowance to four, so one play is left.
// One of the day's two ads is used, which hides the ad button again while a play remains.
TEST_F(AppChallengeTest, AWatchedAdAddsAPlayAndTheScreenShowsIt) {
    Seed(11, 0, 3);
    app->ShowChallenge();
    Seconds(0.5f);
    ASSERT_TRUE(Tap(OnScreen("Btn · 看广告加次数")));
    ASSERT_EQ(Top(), "adreward");
    ASSERT_TRUE(Tap(OnTop("Btn · 看广告")));
    // The wait is built on the provider's own load time, so a change to that constant does not
    // break the test. The further 2.5 seconds let the app get back to the challenge screen.
    Seconds(Game::TestAdProvider::LoadSeconds + 3.2f);
    Seconds(2.5f);
    EXPECT_EQ(Challenge::PlaysLeft(), 1);
    EXPECT_EQ(app->ScreenName(), "daily");
    EXPECT_EQ(StartLabel(), "开始挑战（加赛 1）");
    EXPECT_FALSE(OnScreen("Btn · 看广告加次数")->ActiveSelf());
    EXPECT_EQ(ScreenText("Value · 广告剩余"), "广告加次数 剩 1");
}

TEST_F(AppChallengeTest, OneRuleShowsOneCentredCard) {
    // Find a day with a single rule from the fixed date on.
    for (int day = 0; day < 40 && Challenge::TodayRules().size() != 1; ++day)
        Platform::Clock::Advance(86400 * 1000LL);
    // The search gives up after 40 days, so this tells a day that was found from a search that ran
    // out.
    ASSERT_EQ(Challenge::TodayRules().size(), 1u);
    // Seeded after the clock has moved, since the save must carry the date the search stopped at.
    Seed(11, 0, 0);
    app->ShowChallenge();
    Seconds(0.5f);
    Node* first = OnScreen("Modifier · 1");
    EXPECT_TRUE(first->ActiveSelf());
    EXPECT_FALSE(OnScreen("Modifier · 2")->ActiveSelf());
    EXPECT_EQ(Platform::UIRect::Of(first)->AnchoredPosition.X, 0);
    EXPECT_EQ(TextIn(first, "Label · 词条名"), Challenge::TodayRules()[0].Name);
    EXPECT_EQ(TextIn(first, "Desc"), Challenge::TodayRules()[0].Desc);
}

TEST_F(AppChallengeTest, TheMapPreviewKeepsItsTagAndRainsOnlyOnADayOfAcidRain) {
    // Asks for the rules again on each call, because the loop below moves the clock between calls.
    // The local copy keeps begin and end on the same container.
    auto acid = [] {
        const auto rules = Challenge::TodayRules();
        return std::any_of(rules.begin(), rules.end(), [](const auto& r) { return r.Name == "酸雨"; });
    };
    // The clock only moves forward here: the search for a day with acid rain goes on from the dry
    // day found first.
    for (bool wanted : {false, true}) {
        for (int day = 0; day < 40 && acid() != wanted; ++day) Platform::Clock::Advance(86400 * 1000LL);
        ASSERT_EQ(acid(), wanted);
        Seed(11, 0, 0);
        app->ShowChallenge();
        Seconds(0.5f);
        Node* preview = OnScreen("Map Preview · 今日地图");
        // Walks through the children instead of looking up known names, so a leftover design layer
        // that stays visible fails the test as well.
        for (size_t i = 0; i < preview->ChildCount(); ++i) {
            const std::string& name = preview->Child(i)->Name();
            const bool shown = name == "Tag" || name == "Live Map" || (wanted && name == "Acid Rain");
            EXPECT_EQ(preview->Child(i)->ActiveSelf(), shown) << name;
        }
        EXPECT_EQ(preview->Child(1)->Name(), "Live Map");
        EXPECT_EQ(TextIn(preview, "T"), "今日地图 · 随机生成 #" + std::to_string(Challenge::Number()));
    }
}

// Today is the day after the streak unless today's check-in is already part of it. A streak of 3
// dated yesterday makes today day 4 with days 1 to 3 checked; dated today it makes today day 3,
// checked as well.
TEST_F(AppChallengeTest, TheWeekChecksThePastDaysAndMarksTodayOnBothCalendars) {
    struct Case {
        int Streak;
        bool CheckedToday;
        int Today;
    };
    for (const Case& c : {Case{0, false, 1}, Case{3, false, 4}, Case{6, false, 7}, Case{3, true, 3}}) {
        SCOPED_TRACE("streak " + std::to_string(c.Streak) + (c.CheckedToday ? ", checked today" : ""));
        Seed(11, c.Streak, 0);
        if (c.CheckedToday) Game::Save::Data().checkinDay = Game::Meta::Today();
        ASSERT_EQ(Challenge::CalendarToday(), c.Today);
        app->ShowChallenge();
        // Opens the result over the challenge screen so both calendars can be read in one pass. It
        // reports a loss because a win would check in and shift the expected days.
        app->ShowChallengeResult(false, 60);
        Seconds(0.5f);
        for (Node* calendar : {OnScreen("Streak · 本周打卡"), OnTop("Check-in Calendar")}) {
            for (int i = 1; i <= 7; ++i) {
                SCOPED_TRACE("day " + std::to_string(i));
                Node* day = Day(calendar, i);
                ASSERT_NE(day, nullptr);
                const bool on = i < c.Today || (i == c.Today && c.CheckedToday);
                // Days 3 and 7 hold a claimed label that is switched on or off. An ordinary day
                // has a check node only once it is checked, so there the test looks for its
                // presence, quietly because absence is a valid answer.
                if (i == 3 || i == 7) {
                    EXPECT_EQ(DesignUI::Screen::FindIn(day, "Label · 已领取")->ActiveSelf(), on);
                } else {
                    EXPECT_EQ(DesignUI::Screen::FindInQuiet(day, "Check · 已打卡") != nullptr, on);
                    EXPECT_EQ(TextIn(day, "N"), std::to_string(i));
                    EXPECT_EQ(TextIn(day, "Label"), "第 " + std::to_string(i) + " 天");
                    EXPECT_EQ(TextIn(day, "Value · 奖励"), "+20");
                }
                EXPECT_EQ(Highlighted(day), i == c.Today);
            }
        }
    }
}

TEST_F(AppChallengeTest, TheResultScoresByTheChallengeRulesAndRecordsTheBest) {
    Seed(11, 2, 0);
    Game::Save::Data().challengeBest = 1200;
    const int coins = Game::Save::Data().coins;
    StartFromScreen();
    Seconds(1);
    Game::GameView* view = app->View();
    // Worked out from the live board right before the result call, with the same outcome and
    // duration, so both scores rest on the same troops. No time may pass between the two, or the
    // troop count could change.
    const Challenge::ScoreParts parts =
        Challenge::Score(true, view->Power(Core::Fac::Player), 100.4f, !view->PlayerLostCell());
    // The record and improvement tags are expected only above the stored 1,200. The base of 1,000
    // and the 1,400 for time already exceed that.
    ASSERT_GT(parts.Total, 1200);
    app->ShowChallengeResult(true, 100.4f);
    // The two waits bracket the reward: after 1.35 seconds the score has finished counting but
    // nothing is announced, and after 1.55 seconds the toast is up.
    Seconds(1.35f);

    EXPECT_EQ(Label(Result("Title")), "挑战完成！");
    EXPECT_EQ(Label(Result("Eyebrow")), "DAILY · 12 月 24 日");
    EXPECT_EQ(Label(Result("Value · 本次分数")), Anim::Thousands(parts.Total));
    struct Row {
        const char* Name;
        std::string Formula, Value;
    };
    for (const Row& r :
         {Row{"Row · 胜利基础分", "", "1,000"},
          Row{"Row · 剩余总兵力", std::to_string(parts.Troops) + " × 5", Anim::Thousands(parts.TroopPts)},
          Row{"Row · 剩余时间", "140 秒 × 10", "1,400"},
          Row{"Row · 全程无细胞失守", "", parts.NoLoss > 0 ? "+500" : "0"}}) {
        SCOPED_TRACE(r.Name);
        EXPECT_EQ(TextIn(Result(r.Name), "Formula"), r.Formula);
        EXPECT_EQ(TextIn(Result(r.Name), "Value"), r.Value);
    }
    EXPECT_TRUE(Result("Tag · 新纪录")->ActiveSelf());
    EXPECT_TRUE(Result("Tag · 提升")->ActiveSelf());
    EXPECT_EQ(TextIn(Result("Tag · 提升"), "T"), "↑ " + Anim::Thousands(parts.Total - 1200));
    EXPECT_EQ(Label(Result("Value · 今日最佳")), Anim::Thousands(parts.Total));
    EXPECT_EQ(Challenge::Best(), parts.Total);
    EXPECT_EQ(Label(Result("Value · 连续天数")), "已连续 3 天");
    // The start spent one of three attempts, so the retry button offers two.
    EXPECT_EQ(TextIn(Result("Btn · 再挑战"), "Label"), "再挑战（剩 2/3）");
    EXPECT_FALSE(Toasting("打卡奖励：100 金币")) << "the reward follows the count";
    Seconds(0.2f);
    EXPECT_TRUE(Toasting("打卡奖励：100 金币"));
    EXPECT_EQ(Game::Save::Data().coins, coins + 100);
}

// A seeded streak of 6 makes this win the seventh day, which pays 300 coins and 5 shards in place
// of the ordinary 20 coins. The retry is won on the same day and must not check in again.
TEST_F(AppChallengeTest, TheSeventhDayPaysShardsAndASecondWinPaysNothing) {
    Seed(11, 6, 0);
    StartFromScreen();
    app->ShowChallengeResult(true, 200);
    Seconds(1.6f);
    EXPECT_TRUE(Toasting("打卡奖励：300 金币 + 5 万能碎片"));
    EXPECT_EQ(Game::Save::Data().wildShards, 5);

    // Read again after the seventh-day payment, so the last check covers the second win alone.
    const int coins = Game::Save::Data().coins;
    ASSERT_TRUE(Tap(OnTop("Btn · 再挑战")));
    ASSERT_FALSE(app->HasModal()) << "the next attempt started";
    // A match of 239 seconds leaves far less time to score than the first one of 200, which keeps
    // this result below the best.
    app->ShowChallengeResult(true, 239);
    Seconds(1.6f);
    EXPECT_FALSE(Result("Tag · 新纪录")->ActiveSelf()) << "below the day's best";
    EXPECT_FALSE(Result("Tag · 提升")->ActiveSelf());
    EXPECT_FALSE(Toasting("打卡奖励：20 金币"));
    EXPECT_EQ(Game::Save::Data().coins, coins);
}

TEST_F(AppChallengeTest, ALostChallengeScoresNothingAndPaysNothing) {
    Seed(11, 2, 2);
    // A copy taken before the match, so the later comparison is with the untouched values and not
    // with the live save.
    const Game::SaveData before = Game::Save::Data();
    StartFromScreen();
    app->ShowChallengeResult(false, 80);
    Seconds(2);
    EXPECT_EQ(Label(Result("Title")), "挑战失败");
    EXPECT_EQ(Label(Result("Value · 本次分数")), "0");
    for (const char* row :
         {"Row · 胜利基础分", "Row · 剩余总兵力", "Row · 剩余时间", "Row · 全程无细胞失守"}) {
        EXPECT_EQ(TextIn(Result(row), "Formula"), "") << row;
        EXPECT_EQ(TextIn(Result(row), "Value"), "0") << row;
    }
    EXPECT_FALSE(Result("Tag · 新纪录")->ActiveSelf());
    EXPECT_EQ(Label(Result("Value · 连续天数")), "已连续 2 天");
    EXPECT_EQ(Game::Save::Data().checkinStreak, before.checkinStreak);
    EXPECT_EQ(Game::Save::Data().coins, before.coins);
    // The third attempt was this one: nothing is left to retry.
    EXPECT_EQ(TextIn(Result("Btn · 再挑战"), "Label"), "今日次数已用完");
    EXPECT_FLOAT_EQ(AlphaOf(Result("Btn · 再挑战")), 0.5f);
    // The dimmed button accepts the tap but starts nothing, so the result stays on top.
    ASSERT_TRUE(Tap(Result("Btn · 再挑战")));
    EXPECT_EQ(Top(), "dailyresult");
    ASSERT_TRUE(Tap(Result("Btn · 完成")));
    EXPECT_EQ(app->ScreenName(), "daily");
}

// An attempt counted before local midnight and finished after it belongs to a day that is over:
// its result is shown, but it is neither the new day's best nor its check-in.
TEST_F(AppChallengeTest, AResultAfterMidnightIsShownWithoutBeingRecorded) {
    // The clock starts at 23:59:50. Nine seconds of play end at 23:59:59 on the same day, while
    // twenty end at 00:00:10 on the next.
    struct Case {
        const char* Name;
        int64_t PlayMs;
        bool Recorded;
    };
    for (const Case& c : {Case{"before midnight", 9000, true}, Case{"after midnight", 20000, false}}) {
        SCOPED_TRACE(c.Name);
        // Set anew for each case, since the one before moved the clock, and before Seed, which
        // reads the date. The second argument is the local offset of eight hours in seconds.
        Platform::Clock::Set(FixedUtcMs + ToTenSecondsBeforeMidnight, 8 * 3600);
        Seed(11, 2, 0);
        const int coins = Game::Save::Data().coins;
        StartFromScreen();
        EXPECT_EQ(app->CurrentMatch()->Day, "2026-12-24");
        Platform::Clock::Advance(c.PlayMs);
        app->ShowChallengeResult(true, 100);
        Seconds(1.6f);
        EXPECT_EQ(Label(Result("Eyebrow")), "DAILY · 12 月 24 日") << "the day that was played";
        EXPECT_EQ(Result("Tag · 新纪录")->ActiveSelf(), c.Recorded);
        EXPECT_EQ(Game::Save::Data().coins, coins + (c.Recorded ? 100 : 0));
        EXPECT_EQ(Game::Save::Data().checkinDay, c.Recorded ? "2026-12-24" : "2026-12-23");
        // The second case still has the best score saved by the first, so a zero here also shows
        // that an old best does not carry into the new day.
        EXPECT_EQ(Challenge::Best() > 0, c.Recorded);
        EXPECT_EQ(Toasting("已过零点，本局成绩不计入今日"), !c.Recorded);
        if (!c.Recorded) {
            EXPECT_EQ(Challenge::PlaysLeft(), 3) << "the new day's attempts are untouched";
            EXPECT_EQ(Label(Result("Value · 今日最佳")), "0");
        }
        // Otherwise the old result would lie over the next case's screen.
        app->CloseAllModals();
    }
}

TEST_F(AppChallengeTest, TheScreenCountsDownAndTurnsToTheNewDayAtMidnight) {
    Platform::Clock::Set(FixedUtcMs + ToTenSecondsBeforeMidnight, 8 * 3600);
    Seed(11, 0, 3);
    app->ShowChallenge();
    Seconds(0.5f);
    Platform::UIText* sub = DesignUI::Screen::TextOf(DesignUI::Screen::FindIn(OnScreen("Header"), "Sub"));
    EXPECT_EQ(sub->Text(), "DAILY CHALLENGE · 12 月 24 日 周四 · 刷新 00:00:10");
    EXPECT_EQ(StartLabel(), "今日次数已用完");
    // The wall clock moves only through Advance, and Seconds just runs frames so the screen can
    // refresh. One second takes the countdown from 10 to 9; ten more reach 00:00:01, which leaves
    // 23:59:59.
    Platform::Clock::Advance(1000);
    Seconds(0.6f);
    EXPECT_EQ(sub->Text(), "DAILY CHALLENGE · 12 月 24 日 周四 · 刷新 00:00:09");
    Platform::Clock::Advance(10000);
    Seconds(1.1f);
    EXPECT_EQ(StartLabel(), "开始挑战") << "a new day with three free attempts";
    // The label is looked up again because the pointer from before midnight may not survive the
    // change of day.
    sub = DesignUI::Screen::TextOf(DesignUI::Screen::FindIn(OnScreen("Header"), "Sub"));
    EXPECT_EQ(sub->Text(), "DAILY CHALLENGE · 12 月 25 日 周五 · 刷新 23:59:59");
}

TEST_F(AppChallengeTest, HeaderEntriesAreHalfTransparentAndExplainThemselvesWhileLocked) {
    struct Case {
        int Unlocked;
        bool Challenge, Bounty;
    };
    // The unlocked level is one past the last cleared one: 7 means level 6 is cleared and opens
    // bounties, and 11 means level 10 is cleared and opens the challenge.
    for (const Case& c : {Case{4, false, false}, Case{7, false, true}, Case{11, true, true}}) {
        SCOPED_TRACE("unlocked " + std::to_string(c.Unlocked));
        Seed(c.Unlocked, 0, 0);
        app->ShowLevels(0);
        Seconds(0.6f);
        Node* daily = OnScreen("Entry · 每日挑战");
        Node* bounty = OnScreen("Entry · 赏金任务");
        EXPECT_FLOAT_EQ(AlphaOf(daily), c.Challenge ? 1 : 0.5f);
        EXPECT_FLOAT_EQ(AlphaOf(bounty), c.Bounty ? 1 : 0.5f);
        EXPECT_FALSE(DesignUI::Screen::FindIn(bounty, "Badge")->ActiveSelf()) << "no card to claim";
        ASSERT_TRUE(Tap(bounty));
        EXPECT_EQ(Toasting("通关第 6 关解锁赏金任务"), !c.Bounty);
        EXPECT_EQ(app->ScreenName(), c.Bounty ? "bounty" : "levels");
        // An open bounty entry has led to another screen, so the level list is shown again and the
        // entry found afresh.
        app->ShowLevels(0);
        Seconds(0.6f);
        daily = OnScreen("Entry · 每日挑战");
        ASSERT_TRUE(Tap(daily));
        if (c.Challenge) {
            EXPECT_EQ(app->ScreenName(), "daily");
        } else {
            EXPECT_TRUE(Toasting("通关第 10 关解锁每日挑战"));
            EXPECT_EQ(app->ScreenName(), "levels");
        }
        // Lets the toasts fade. The next case expects no bounty hint, and one left over from this
        // case would fail it.
        Seconds(2.5f);
    }
}

TEST_F(AppChallengeTest, LockedActivityCardsShowTheProgressToTheirLevel) {
    struct Case {
        int Unlocked;
        const char* Challenge;
        const char* Bounty;
    };
    // Progress is the unlocked level minus one, held at zero: 4 gives 3 / 10 and 0 gives 0 / 10.
    // At 8 the bounties are open, so no locked card is expected for them.
    for (const Case& c : {Case{0, "进度 0 / 10", "进度 0 / 6"}, Case{4, "进度 3 / 10", "进度 3 / 6"},
                          Case{8, "进度 7 / 10", nullptr}}) {
        SCOPED_TRACE("unlocked " + std::to_string(c.Unlocked));
        Seed(c.Unlocked, 0, 0);
        app->ShowMenu();
        Seconds(0.8f);
        Node* daily = OnScreen("Entry · 每日挑战");
        // The locked card is a copy beside the original, named with " *". It takes the same
        // position while the original is hidden, so the menu layout does not shift.
        Node* locked = DesignUI::Screen::FindIn(daily->Parent(), "Entry · 每日挑战 *");
        ASSERT_NE(locked, nullptr);
        EXPECT_FALSE(daily->ActiveSelf());
        EXPECT_EQ(Platform::UIRect::Of(locked)->AnchoredPosition,
                  Platform::UIRect::Of(daily)->AnchoredPosition);
        EXPECT_EQ(TextIn(locked, "Line 1"), "通关第 10 关解锁");
        EXPECT_EQ(TextIn(locked, "Line 2"), c.Challenge);
        Node* bounty = DesignUI::Screen::FindInQuiet(daily->Parent(), "Entry · 赏金任务 *");
        EXPECT_EQ(bounty != nullptr, c.Bounty != nullptr);
        if (bounty) {
            EXPECT_EQ(TextIn(bounty, "Line 2"), c.Bounty);
        }
        ASSERT_TRUE(Tap(locked));
        EXPECT_TRUE(Toasting("通关第 10 关解锁"));
        EXPECT_EQ(app->ScreenName(), "menu");
        Seconds(2.5f);
    }
}

TEST_F(AppChallengeTest, OpenActivityCardsTellTheDayAndLeadToTheChallenge) {
    Seed(11, 0, 1);
    Game::Save::Data().challengeBest = 3340;
    app->ShowMenu();
    Seconds(0.8f);
    Node* daily = OnScreen("Entry · 每日挑战");
    ASSERT_TRUE(daily->ActiveSelf());
    // Builds the expected line from the day's rules, with a separator only between names, so the
    // test holds for one rule or several.
    std::string names;
    for (const Game::ChallengeRule& r : Challenge::TodayRules())
        names += (names.empty() ? "" : " · ") + r.Name;
    EXPECT_EQ(TextIn(daily, "Line 1"), "今日：" + names);
    EXPECT_EQ(TextIn(daily, "Line 2"), "免费 2/3 · 最佳 3,340");
    EXPECT_EQ(TextIn(OnScreen("Entry · 赏金任务"), "Line 1"), "今日 3 张 · 已完成 0");
    EXPECT_FALSE(DesignUI::Screen::FindIn(OnScreen("Entry · 赏金任务"), "Badge")->ActiveSelf());
    ASSERT_TRUE(Tap(daily));
    EXPECT_EQ(app->ScreenName(), "daily");
}

}  // namespace
}  // namespace Ovalisk::UI::Testing
