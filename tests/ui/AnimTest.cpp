/*
 * Checks the timed routines of Anim with hand-fed frames. A test starts a tween, delay or effect
 * on the owner node, calls Anim::Update with a chosen frame time, then looks at the values its
 * callbacks recorded or at the node's scale, position and alpha. Time passes through those calls
 * and not through a real clock. The first Update after a start stands for the frame the routine
 * began in and does not advance it, so a test needs one pass more than the plain arithmetic
 * suggests.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/Scene.h"
#include "platform/UIRect.h"
#include "platform/UIText.h"
#include "ui/Anim.h"

namespace Ovalisk::UI {
namespace {

using Platform::Node;
using Platform::UIRect;

class AnimTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Routines sit behind static functions and outlive a test, so leftovers from an earlier
        // one would run here and upset the Running() checks.
        Anim::Clear();
        Anim::Update(Dt);  // the frame duration the first part of a new routine counts
        rect = UIRect::Create(scene.CreateNode("Root")->AddComponent<UIRect>()->GetNode(), "Owner");
        owner = rect->GetNode();
    }
    void TearDown() override { Anim::Clear(); }

    static constexpr float Dt = 0.1f;
    Platform::Scene scene;
    UIRect* rect = nullptr;
    Node* owner = nullptr;
};

// The step with k = 0 is made inside To, before it returns. With a null curve the progress goes
// through Ease::OutCubic, so at 0.1 of 0.3 s the callback receives OutCubic(1/3) and not 1/3. The
// last step is compared with 1 exactly, and done comes in the same pass.
TEST_F(AnimTest, TweenStepsAtOnceThenPerFrameAndEndsOnExactlyOne) {
    std::vector<float> steps;
    int done = 0;
    Anim::To(
        owner, 0.3f, [&](float k) { steps.push_back(k); }, nullptr, 0, [&] { ++done; });
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0], 0.0f);
    Anim::Update(Dt);  // the pass of the frame it started in: that frame's step is done
    EXPECT_EQ(steps.size(), 1u);

    Anim::Update(Dt);  // steps at t = 0.1
    Anim::Update(Dt);  // steps at t = 0.2; three frames have now passed
    EXPECT_EQ(done, 0);
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_NEAR(steps[1], Ease::OutCubic(1.0f / 3), 1e-5);
    Anim::Update(Dt);  // the first look at the full 0.3 s ends it
    EXPECT_EQ(done, 1);
    EXPECT_EQ(steps.size(), 4u);
    EXPECT_EQ(steps.back(), 1.0f);
    EXPECT_EQ(Anim::Running(), 0u);
    Anim::Update(Dt);
    EXPECT_EQ(done, 1);
}

// With no duration there is no step at 0: the callback gets a single 1 and done runs before To
// returns. A caller must therefore have everything that done uses ready before the call.
TEST_F(AnimTest, ZeroDurationCompletesInsideTheCall) {
    std::vector<float> steps;
    int done = 0;
    Anim::To(
        owner, 0, [&](float k) { steps.push_back(k); }, &Ease::Linear, 0, [&] { ++done; });
    EXPECT_EQ(steps, (std::vector<float>{1.0f}));
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Anim::Running(), 0u);
}

// The wait of 0.25 s ends between two and three frames of 0.1 s. Time spent waiting is not
// credited to the tween, so its first k is 0 and not a later value. Nothing is stepped inside the
// call, unlike a tween without delay.
TEST_F(AnimTest, DelayedTweenWaitsBeforeItsFirstStep) {
    std::vector<float> steps;
    Anim::To(
        owner, 0.2f, [&](float k) { steps.push_back(k); }, &Ease::Linear, 0.25f);
    EXPECT_TRUE(steps.empty());
    Anim::Update(Dt);  // the frame it started in
    Anim::Update(Dt);  // waited 0.2
    Anim::Update(Dt);  // waited 0.3: over, first step in this frame
    EXPECT_TRUE(steps.empty());
    Anim::Update(Dt);
    EXPECT_EQ(steps, (std::vector<float>{0.0f}));
}

// Covers a tween under way, a tween still waiting and a bare delay, all on one owner.
TEST_F(AnimTest, DestroyingTheOwnerEndsTweensAndDelaysSilently) {
    int steps = 0, done = 0, actions = 0;
    Anim::To(
        owner, 1, [&](float) { ++steps; }, nullptr, 0, [&] { ++done; });
    Anim::To(
        owner, 1, [&](float) { ++steps; }, nullptr, 0.5f, [&] { ++done; });
    Anim::Delay(owner, 0.3f, [&] { ++actions; });
    Anim::Update(Dt);
    int before = steps;
    // No flush of the scene follows, so the routines have to end on the Destroy call alone.
    owner->Destroy();
    // Three seconds of frames, well past the longest routine (0.5 s of waiting and 1 s of tween).
    for (int i = 0; i < 30; ++i) Anim::Update(Dt);
    EXPECT_EQ(steps, before);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(actions, 0);
    EXPECT_EQ(Anim::Running(), 0u);
}

// A zero delay runs its action before Delay returns. For 0.25 s the time is over at the end of the
// third pass, and the action comes in the fourth.
TEST_F(AnimTest, DelayRunsOnceAfterItsTimeAndAtOnceForZero) {
    int a = 0;
    Anim::Delay(owner, 0, [&] { ++a; });
    EXPECT_EQ(a, 1);
    int b = 0;
    Anim::Delay(owner, 0.25f, [&] { ++b; });
    Anim::Update(Dt);  // the frame it started in
    Anim::Update(Dt);
    Anim::Update(Dt);  // 0.3 s have passed by the end of this frame
    EXPECT_EQ(b, 0);
    Anim::Update(Dt);
    EXPECT_EQ(b, 1);
    for (int i = 0; i < 5; ++i) Anim::Update(Dt);
    EXPECT_EQ(b, 1);
}

// Both delays have the same owner and the same length, so the handle alone tells them apart.
TEST_F(AnimTest, StopEndsOnlyThatRoutine) {
    int a = 0, b = 0;
    Anim::Handle ha = Anim::Delay(owner, 0.15f, [&] { ++a; });
    Anim::Delay(owner, 0.15f, [&] { ++b; });
    Anim::Stop(ha);
    // Handle 0 names no routine; stopping it must leave the second delay alone.
    Anim::Stop(0);
    for (int i = 0; i < 5; ++i) Anim::Update(Dt);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
}

// A routine started during a pass is not advanced again by that pass. Otherwise the inner tween
// would already have two steps when the delay has just fired.
TEST_F(AnimTest, RoutinesStartedInsideCallbacksFirstAdvanceNextFrame) {
    std::vector<float> inner;
    Anim::Delay(owner, 0.05f, [&] {
        Anim::To(
            owner, 1, [&](float k) { inner.push_back(k); }, &Ease::Linear);
    });
    Anim::Update(Dt);  // the frame the delay started in
    Anim::Update(Dt);  // the delay fires and the tween makes its first step inside the action
    EXPECT_EQ(inner.size(), 1u);
    Anim::Update(Dt);
    EXPECT_EQ(inner.size(), 2u);
}

TEST_F(AnimTest, PopInOvershootsAndSettlesAtOne) {
    Anim::PopIn(owner, 0, 0.85f, 0.3f);
    auto* group = owner->GetComponent<Platform::UICanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->Alpha, 0.0f);
    float peak = 0;
    // 40 passes of 0.01 s outlast the 0.3 s effect. The peak must go beyond 1, yet the end is
    // compared exactly, so the overshoot may leave no remainder in the scale.
    for (int i = 0; i < 40; ++i) {
        Anim::Update(0.01f);
        peak = std::max(peak, owner->LocalScale.X);
    }
    EXPECT_GT(peak, 1.0f);
    EXPECT_EQ(owner->LocalScale.X, 1.0f);
    EXPECT_EQ(group->Alpha, 1.0f);
}

TEST_F(AnimTest, PopInAlphaIsFullAtFiveEighthsOfTheEasedProgress) {
    // The alpha reaches 1 when 1.6 k = 1.
    Anim::PopIn(owner, 0, 0.5f, 1);
    auto* group = owner->GetComponent<Platform::UICanvasGroup>();
    for (int i = 0; i < 100; ++i) {
        Anim::Update(0.01f);
        // The scale runs from 0.5 to 1, so the eased progress can be read back from it: a scale of
        // 0.75 gives k = 0.5, where the alpha is 0.8. The band from 0.6 to 0.63 is left unchecked
        // because the bend at 0.625 lies inside it.
        float k = (owner->LocalScale.X - 0.5f) / 0.5f;
        if (k < 0.6f) {
            EXPECT_NEAR(group->Alpha, 1.6f * k, 1e-4);
        } else if (k > 0.63f) {
            EXPECT_EQ(group->Alpha, 1.0f);
        }
    }
}

// The node is put at its lower start, 100 - 40 = 60, inside the call, so it is not seen in its
// final place first.
TEST_F(AnimTest, RiseInSlidesUpIntoPlaceAndFadeInFades) {
    rect->AnchoredPosition = {10, 100};
    Anim::RiseIn(owner, 0, 40, 0.2f);
    EXPECT_EQ(rect->AnchoredPosition, (Platform::Vec2{10, 60}));
    for (int i = 0; i < 30; ++i) Anim::Update(0.01f);
    EXPECT_EQ(rect->AnchoredPosition, (Platform::Vec2{10, 100}));
    EXPECT_EQ(owner->GetComponent<Platform::UICanvasGroup>()->Alpha, 1.0f);

    Node* other = UIRect::Create(owner, "Other")->GetNode();
    // The alpha drops to 0 at once, and the two times add up to 0.3 s, within the 0.4 s of frames
    // below.
    Anim::FadeIn(other, 0.1f, 0.2f);
    auto* g = other->GetComponent<Platform::UICanvasGroup>();
    EXPECT_EQ(g->Alpha, 0.0f);
    for (int i = 0; i < 40; ++i) Anim::Update(0.01f);
    EXPECT_EQ(g->Alpha, 1.0f);
}

// 33.3 has no exact float form, so adding and removing offsets could miss it by a rounding error.
// The exact comparison at the end demands the very position the shake started from.
TEST_F(AnimTest, ShakeMovesSidewaysAndReturnsExactly) {
    rect->AnchoredPosition = {33.3f, 7};
    Anim::Shake(owner, 12, 0.35f);
    float widest = 0;
    for (int i = 0; i < 50; ++i) {
        Anim::Update(1.0f / 60);
        widest = std::max(widest, std::abs(rect->AnchoredPosition.X - 33.3f));
        EXPECT_EQ(rect->AnchoredPosition.Y, 7.0f);
    }
    EXPECT_GT(widest, 5.0f);
    EXPECT_LE(widest, 12.0f);
    EXPECT_EQ(rect->AnchoredPosition, (Platform::Vec2{33.3f, 7}));
}

TEST_F(AnimTest, ShakingAgainWhileShakingKeepsTheRestingPlace) {
    rect->AnchoredPosition = {50, 7};
    // A locked button tapped again and again, each tap mid-shake.
    for (int tap = 0; tap < 6; ++tap) {
        // Four frames are about 0.067 s of a 0.35 s shake, so the next call finds the node away
        // from its place. If it took the current X as the place to return to, the node would drift
        // a little with each tap.
        Anim::Shake(owner, 12, 0.35f);
        for (int i = 0; i < 4; ++i) Anim::Update(1.0f / 60);
        EXPECT_NE(rect->AnchoredPosition.X, 50.0f);
    }
    for (int i = 0; i < 40; ++i) Anim::Update(1.0f / 60);
    EXPECT_EQ(rect->AnchoredPosition, (Platform::Vec2{50, 7}));
    EXPECT_EQ(Anim::Running(), 0u);
}

// A null node starts no routine, and Group answers null instead of creating anything.
TEST_F(AnimTest, NullNodesAreIgnored) {
    Anim::RiseIn(nullptr);
    Anim::PopIn(nullptr);
    Anim::FadeIn(nullptr);
    Anim::Shake(nullptr);
    Anim::Count(nullptr, 0, 10);
    EXPECT_EQ(Anim::Group(nullptr), nullptr);
    EXPECT_EQ(Anim::Running(), 0u);
}

// One run of Count: Ticks lists the values handed to the callback in order, Final is the label's
// text with prefix and thousands commas.
struct CountCase {
    int32_t From, To;
    const char* Prefix;
    std::vector<int32_t> Ticks;
    const char* Final;
};

// Counting goes down as well as up, and equal ends still give one tick. The run from 998 to 1002
// crosses the first comma.
TEST_F(AnimTest, CountShowsEveryValueOnceAndEndsOnTheTarget) {
    const CountCase cases[] = {
        {0, 3, "", {0, 1, 2, 3}, "3"},
        {3, 0, "", {3, 2, 1, 0}, "0"},
        {5, 5, "x", {5}, "x5"},
        {998, 1002, "+", {998, 999, 1000, 1001, 1002}, "+1,002"},
    };
    for (const CountCase& c : cases) {
        auto* label = UIRect::Create(owner, "Label")->GetNode()->AddComponent<Platform::UIText>();
        std::vector<int32_t> ticks;
        Anim::Count(label, c.From, c.To, 0.5f, c.Prefix, 0, [&](int32_t v) { ticks.push_back(v); });
        // Two seconds of frames for a count of 0.5 s: it is over before ticks, captured by
        // reference, goes out of scope.
        for (int i = 0; i < 120; ++i) Anim::Update(1.0f / 60);
        EXPECT_EQ(ticks, c.Ticks) << c.From << " -> " << c.To;
        EXPECT_EQ(label->Text(), c.Final);
    }
}

// 999 and 1000 sit on either side of the first comma, and a minus sign must not count as a digit.
// INT32_MIN is held as int64_t, where its negation fits.
TEST(AnimThousandsTest, GroupsDigitsByThree) {
    const std::pair<int64_t, const char*> cases[] = {{0, "0"},          {999, "999"},
                                                     {1000, "1,000"},   {1234567, "1,234,567"},
                                                     {-1234, "-1,234"}, {INT32_MIN, "-2,147,483,648"}};
    for (const auto& [v, s] : cases) EXPECT_EQ(Anim::Thousands(v), s);
}

}  // namespace
}  // namespace Ovalisk::UI
