/*
 * Drives the liquid of a cell by hand and checks its motion, surface, bubbles and drawn quads.
 * Tests build a Tide from a seed and step it once so that the level snaps to a target; only then
 * do they kick, grow or draw it. Time enters through the dt given to Step, so no clock is
 * involved. Drawing is read back from a VectorMesh, four vertices to a quad.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/draw/CellArt.h"
#include "game/draw/Theme.h"
#include "game/draw/VectorMesh.h"

namespace Ovalisk::Game {
namespace {

using Tide = CellArt::Tide;

// Runs the tide for `seconds` in frames of dt.
void Advance(Tide& tide, float seconds, float target, float growth, float dt = 1.0f / 60) {
    // The small margin absorbs rounding in the running sum: twenty additions of 0.05 may end just
    // under 1.0, and a twenty-first step would then run.
    for (float t = 0; t < seconds - 1e-6f; t += dt) tide.Step(dt, target, growth);
}

TEST(TideTest, StartsEmptyAndTheFirstStepSnapsToTheTarget) {
    Tide tide(1.5f);
    // -1 marks a level not yet set; 0 can't do so, as it is a valid level.
    EXPECT_EQ(tide.Level, -1);
    EXPECT_FLOAT_EQ(tide.Phase(), 3.1f * 1.5f);
    tide.Step(0.016f, 0.7f, 0);
    EXPECT_FLOAT_EQ(tide.Level, 0.7f);
    // Later steps spring towards a new target and settle there.
    tide.Step(0.016f, 0.2f, 0);
    EXPECT_LT(tide.Level, 0.7f);
    EXPECT_GT(tide.Level, 0.2f);
    Advance(tide, 3, 0.2f, 0);
    EXPECT_NEAR(tide.Level, 0.2f, 0.005f);
}

TEST(TideTest, ALongFrameAdvancesAtMostFiftyMilliseconds) {
    Tide a(0.4f), b(0.4f);
    a.Step(0.016f, 0.5f, 0);
    b.Step(0.016f, 0.5f, 0);
    // Kicked alike, both tides carry tilt and slosh into the long step, so the clamp is compared
    // on moving values rather than on zeros.
    a.Kick(1, 1);
    b.Kick(1, 1);
    a.Step(2.0f, 0.9f, 0);
    b.Step(0.05f, 0.9f, 0);
    EXPECT_FLOAT_EQ(a.Level, b.Level);
    EXPECT_FLOAT_EQ(a.Phase(), b.Phase());
    EXPECT_FLOAT_EQ(a.Tilt(), b.Tilt());
    EXPECT_FLOAT_EQ(a.Slosh(), b.Slosh());
}

TEST(TideTest, KicksStirTheSurfaceAndTheSloshDecays) {
    Tide tide(0);
    tide.Step(0.016f, 0.5f, 0);
    EXPECT_FLOAT_EQ(tide.Amp(), 0.075f);
    tide.Kick(0.9f, 1);
    tide.Kick(0.9f, 1);
    // Agitation is capped at 1.6.
    EXPECT_FLOAT_EQ(tide.Slosh(), 1.6f);
    EXPECT_FLOAT_EQ(tide.Amp(), 0.075f + 0.085f * 1.6f);
    tide.Step(0.05f, 0.5f, 0);
    EXPECT_GT(tide.Tilt(), 0) << "a blow from the left tilts the surface up to the right";
    EXPECT_GT(tide.Level, 0.5f) << "and lifts it";
    Advance(tide, 0.95f, 0.5f, 0, 0.05f);
    // The 0.05 s step and the 0.95 s here make 1 s since the kicks, so 1.6 has decayed to about
    // 0.119.
    EXPECT_NEAR(tide.Slosh(), 1.6f * std::exp(-2.6f), 1e-3f);
    Advance(tide, 4, 0.5f, 0, 0.05f);
    EXPECT_LT(tide.Slosh(), 0.01f);
    EXPECT_NEAR(tide.Tilt(), 0, 0.01f) << "the tilt springs back";

    Tide straight(0);
    straight.Step(0.016f, 0.5f, 0);
    straight.Kick(0.5f, 0);
    straight.Step(0.05f, 0.5f, 0);
    EXPECT_FLOAT_EQ(straight.Tilt(), 0);
}

TEST(TideTest, SurfaceFollowsTheLevelTiltAndWave) {
    Tide tide(0);
    tide.Step(0.016f, 0.5f, 0);
    float phase = tide.Phase();
    for (float x : {-0.8f, 0.0f, 0.5f}) {
        float wave =
            0.86f * std::sin(3.8f * x + phase) + 0.14f * std::sin(3.8f * 2.17f * x - 1.63f * phase + 1.7f);
        EXPECT_NEAR(tide.Surface(x), 2.06f * 0.5f - 1 + 0.075f * wave, 1e-5f) << x;
    }
    Tide full(0), empty(0);
    full.Step(0.016f, 1, 0);
    empty.Step(0.016f, 0, 0);
    // Level 1 rests at 1.06 and level 0 at -1, so a ripple of 0.075 can't carry either past the
    // bound tested.
    EXPECT_GT(full.Surface(0), 0.9f);
    EXPECT_LT(empty.Surface(0), -0.9f);
}

TEST(TideTest, GrowthBreedsBubblesThatRiseBurstAndVanish) {
    Tide calm(0);
    Advance(calm, 2, 0.5f, 0);
    EXPECT_TRUE(calm.Bubbles().empty());

    Tide tide(0);
    // 0.55 per unit of growth, at most 2.2 bubbles per second.
    Advance(tide, 1.0f, 0.2f, 40, 0.05f);
    size_t born = tide.Bubbles().size();
    // 40 * 0.55 = 22 is cut to 2.2 per second, so after 1 s two bubbles exist and the remaining
    // 0.2 has not made a third.
    EXPECT_EQ(born, 2u);
    for (const Tide::Bubble& b : tide.Bubbles()) {
        EXPECT_GE(b.X, -0.6f);
        EXPECT_LT(b.X, 0.6f);
        EXPECT_GE(b.R, 0.045f);
        EXPECT_LT(b.R, 0.095f);
        EXPECT_GE(b.Speed, 0.45f);
        EXPECT_LT(b.Speed, 0.8f);
        EXPECT_GT(b.Y, -0.85f) << "it has risen since it was born";
    }
    // Without growth no more are born; each reaches the low surface, bursts, and is gone 0.25 s later.
    bool sawPop = false;
    for (int i = 0; i < 60 && !tide.Bubbles().empty(); ++i) {
        tide.Step(0.05f, 0.2f, 0);
        for (const Tide::Bubble& b : tide.Bubbles()) {
            if (b.Pop) {
                sawPop = true;
                EXPECT_LE(b.PopT, 0.25f + 1e-6f);
            } else {
                // The surface is uneven, so it is taken at the bubble's own X; until the pop, the
                // bubble's top edge stays below it.
                EXPECT_LT(b.Y, tide.Surface(b.X) - b.R);
            }
        }
    }
    EXPECT_TRUE(sawPop);
    EXPECT_TRUE(tide.Bubbles().empty());
}

TEST(TideTest, DrawsTheCoreThenTwoWavesThenTheBubbles) {
    const uint32_t tideCol = Theme::FactionColors[2];
    const uint32_t coreCol = Theme::FactionColors[0];
    Tide empty(0);
    empty.Step(0.016f, 0, 0);
    VectorMesh m;
    empty.Draw(m, 0, 0, 30, tideCol, coreCol, true, 0.5f, 1);
    EXPECT_EQ(m.VertexCount(), 4u) << "an empty core is only its background";

    Tide tide(0);
    Advance(tide, 1.0f, 0.3f, 40, 0.05f);
    ASSERT_FALSE(tide.Bubbles().empty());
    size_t rising = 0, bursting = 0;
    for (const Tide::Bubble& b : tide.Bubbles()) (b.Pop ? bursting : rising)++;
    VectorMesh full;
    tide.Draw(full, 5, 7, 30, tideCol, coreCol, false, 0.5f, 1);
    // The background and the two waves take one quad each, a rising bubble two and a bursting one
    // a single quad.
    ASSERT_EQ(full.VertexCount(), 4 * (3 + 2 * rising + bursting));
    const auto& u0 = full.Channel(0);
    const auto& u1 = full.Channel(1);
    EXPECT_EQ(u0[4].Z, 7);
    EXPECT_EQ(u0[8].Z, 7);
    // The resting surface relative to the centre: level 0.3 gives (0.618 - 1) * 30 = -11.46. The
    // liquid is then 18.54 deep and the rim 0.08 * 18.54 = 1.48, just over its minimum of 1.4.
    float f = (2.06f * tide.Level - 1) * 30;
    // Back wave: a little higher and flat, in the liquid colour at 40 %.
    EXPECT_NEAR(u1[4].Y, 0.06f * 30 + f, 1e-3f);
    EXPECT_EQ(full.Channel(3)[4].W, 1);
    EXPECT_EQ(Theme::Alpha(full.Colors()[4]), static_cast<uint8_t>(0.4f * 255));
    // Front liquid: shaded, with its bright rim band.
    EXPECT_NEAR(u1[8].Y, f, 1e-3f);
    EXPECT_NEAR(u1[8].Z, tide.Amp() * 30, 1e-4f);
    EXPECT_NEAR(u1[8].W, std::max(0.08f * (f + 30), 1.4f), 1e-4f);
    EXPECT_EQ(full.Channel(3)[8].W, 0);
    EXPECT_EQ(full.Colors()[8], tideCol);
}

}  // namespace
}  // namespace Ovalisk::Game
