/*
 * Checks when the reminder for a full stamina bar is planned, moved and cancelled, and what Notify
 * does at start-up and on resume. The tests set stamina fields in Save::Data(), call Notify or
 * Stamina, and read the outcome from the record kept by Platform::Notifications. After Init, each
 * Stamina::Changed event plans the reminder again, so some tests never call ScheduleStaminaFull
 * after a change. As Init works once per process, its first run is checked in a child process.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ServiceFixture.h"
#include "game/progress/Meta.h"
#include "game/progress/Notify.h"
#include "game/progress/Save.h"
#include "game/progress/Stamina.h"

namespace Ovalisk::Game::Testing {
namespace {

using Platform::Notifications;

// Init runs once per process, as at start-up; its subscription to Stamina::Changed then stays.
class NotifyTest : public ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        Notify::Init();
        // In the first test of a process Init has just registered the channel and cleared the
        // display; dropping that record lets all the tests start from the same one.
        Notifications::ResetRecord();
    }

    static const Notifications::Notification* Reminder() { return Notifications::Pending(Notify::StaminaId); }
};

TEST_F(NotifyTest, LaterInitsDoNothingAndTheSubscriptionStays) {
    Notifications::ResetRecord();
    Notify::Init();
    EXPECT_TRUE(Notifications::Channels().empty()) << "a second Init does nothing";

    Save::Data().staminaRemind = true;
    Save::Data().stamina = 2;
    // Adding 0 leaves the value alone but still raises Changed, so a reminder here shows that the
    // subscription from the first Init is at work.
    Stamina::Add(0);
    EXPECT_NE(Reminder(), nullptr);
}

// The first Init of a process is checked in a fresh process of its own ("threadsafe" death tests
// re-run the test program), since later calls rightly do nothing.
bool FirstInitRegistersTheChannel() {
    // Taken before Init, so that the last check can require exactly one new listener.
    size_t listeners = Stamina::Changed.ListenerCount();
    Notify::Init();
    if (Notifications::Channels().size() != 1 || Notifications::RemoveDisplayedCalls() != 1) return false;
    const Notifications::Channel& c = Notifications::Channels()[0];
    return c.Id == "stamina" && c.Name == "培养液恢复" && c.Description == "培养液恢复满时提醒" &&
           c.Level == Notifications::Importance::Default && Stamina::Changed.ListenerCount() == listeners + 1;
}

// Uses plain TEST because the fixture's SetUp would call Init in the child process first. The
// child's exit code carries the result back: 0 when all the checks held, 1 otherwise.
TEST(NotifyInitTest, FirstInitCreatesTheStaminaChannelAndClearsTheDisplay) {
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(FirstInitRegistersTheChannel() ? 0 : 1), ::testing::ExitedWithCode(0), "");
    // The style is a global flag, so the old value is put back for later tests.
    GTEST_FLAG_SET(death_test_style, style);
}

TEST_F(NotifyTest, ReminderIsPlannedForTheMomentTheBarIsFull) {
    Save::Data().staminaRemind = true;
    Save::Data().stamina = 2;
    Save::Data().staminaAnchor = Meta::Now() - 900;
    Notify::ScheduleStaminaFull();
    const Notifications::Notification* n = Reminder();
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->ChannelId, "stamina");
    EXPECT_EQ(n->Title, "培养液已恢复满");
    EXPECT_EQ(n->Text, "5 / 5 培养液已就绪，回来继续战斗吧！");
    // With 2 of 5 units, three are missing. 900 of the 1200 seconds for the next one have passed,
    // so it comes in 300, and the other two take 1200 each: 2700 seconds in all.
    EXPECT_EQ(n->FireTime, Meta::Now() + 300 + 2 * 1200);
    EXPECT_EQ(Notifications::Scheduled().size(), 1u);
}

TEST_F(NotifyTest, StaminaChangesReplanAndAFullBarCancels) {
    Save::Data().staminaRemind = true;
    Save::Data().stamina = 3;
    Save::Data().staminaAnchor = Meta::Now();
    Notify::ScheduleStaminaFull();
    ASSERT_NE(Reminder(), nullptr);
    EXPECT_EQ(Reminder()->FireTime, Meta::Now() + 2400);

    // The planned time moves from 2 * 1200 to 3 * 1200, so one unit was spent; the argument 10 is
    // not the amount.
    ASSERT_TRUE(Stamina::TrySpend(10));
    ASSERT_NE(Reminder(), nullptr);
    EXPECT_EQ(Reminder()->FireTime, Meta::Now() + 3600);
    EXPECT_EQ(Notifications::Scheduled().size(), 1u) << "one reminder at a time";

    Stamina::Add(1);
    EXPECT_EQ(Reminder()->FireTime, Meta::Now() + 2400);

    Stamina::Fill();
    EXPECT_EQ(Reminder(), nullptr);
}

TEST_F(NotifyTest, NothingIsPlannedWhenOffFullOrUnlimited) {
    struct Case {
        bool Remind;
        int32_t Value;
        bool Unlimited;
    };
    // One row each for reminders off, a bar exactly full, a bar above full and unlimited time
    // still running.
    const Case cases[] = {{false, 2, false}, {true, 5, false}, {true, 9, false}, {true, 2, true}};
    for (const Case& c : cases) {
        // Plants an old reminder first, so the check proves that it is cancelled and not merely
        // that no new one is planned.
        Notifications::Schedule({Notify::StaminaId, "stamina", "old", "old", 1});
        Save::Data().staminaRemind = c.Remind;
        Save::Data().stamina = c.Value;
        Save::Data().staminaAnchor = Meta::Now();
        Save::Data().unlimitedUntil = c.Unlimited ? Meta::Now() + 60 : 0;
        Notify::ScheduleStaminaFull();
        EXPECT_EQ(Reminder(), nullptr) << c.Remind << " " << c.Value << " " << c.Unlimited;
    }
}

TEST_F(NotifyTest, MissingPermissionAsksInsteadOfPlanning) {
    Notifications::SetPermission(false);
    Save::Data().staminaRemind = true;
    Save::Data().stamina = 1;
    Notify::ScheduleStaminaFull();
    EXPECT_EQ(Reminder(), nullptr);
    // The request replaces the plan: the call asks once and leaves no reminder pending.
    EXPECT_EQ(Notifications::PermissionRequests(), 1);
}

TEST_F(NotifyTest, ResumeRemovesDisplayedNotifications) {
    Notify::OnResume();
    Notify::OnResume();
    // Two resumes give exactly 2, because SetUp dropped the record of any removal that Init made.
    EXPECT_EQ(Notifications::RemoveDisplayedCalls(), 2);
}

}  // namespace
}  // namespace Ovalisk::Game::Testing
