/*
 * Checks the cell drawing by building a VectorMesh on the CPU, splitting it back into quads with
 * Shapes, and comparing type, centre, size and colour with values worked out by hand. Cases that
 * draw atlas sprites (cells and scale chains) run on the CellArtTest fixture, which needs a GL
 * context and a loaded atlas; waves, core, plates, pips, shimmer and path lookup run as plain
 * tests. The order of the quads is part of what is checked, since later quads are laid over
 * earlier ones. The last test sends one cell through material, mesh and renderer and looks at the
 * pixels.
 */
#include "game/draw/CellArt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "game/draw/CellAtlas.h"
#include "game/draw/Theme.h"
#include "game/draw/VectorBatch.h"
#include "game/draw/VectorMesh.h"
#include "platform/Camera.h"
#include "platform/Mesh.h"
#include "platform/Renderer.h"
#include "tests/support/GlTest.h"

namespace Ovalisk::Game {
namespace {

using Platform::Vec2;
using Platform::Vec4;
constexpr float Pi = std::numbers::pi_v<float>;

// One shape quad of a mesh: its type, centre, parameters and colour.
struct Shape {
    // Stored in the mesh as a float in channel 0 Z and cast back here, so it can be compared with
    // the VectorMesh type constants.
    int Type;
    Vec2 Centre;
    // Meaning depends on Type: a disc has its radius in X, an arc its radius in X and half its
    // angle in Z, a pip its half width and half height, a sprite its atlas rectangle.
    Vec4 Prm;
    // Gradient colour as floats. The halo carries its visible colour here, so its alpha has to be
    // read from G0.W and not from Color.
    Vec4 G0;
    uint32_t Color;
    float Hdr;
    float Extent;  // half the distance between the quad's first two corners
};

// Reads four vertices per quad. Corners 0 and 3 are diagonal, so their midpoint is the centre even
// when the quad is rotated. Parameters are taken from the first corner alone. A mesh holding a
// strip, as Shimmer builds, does not fit this layout and has to be read from the raw channels.
std::vector<Shape> Shapes(const VectorMesh& m) {
    std::vector<Shape> out;
    const auto& p = m.Positions();
    // Written as i + 3 < size because size() - 3 would wrap around for an empty mesh.
    for (size_t i = 0; i + 3 < p.size(); i += 4) {
        Vec2 a{p[i].X, p[i].Y}, d{p[i + 3].X, p[i + 3].Y}, b{p[i + 1].X, p[i + 1].Y};
        out.push_back({static_cast<int>(m.Channel(0)[i].Z), (a + d) * 0.5f, m.Channel(1)[i], m.Channel(2)[i],
                       m.Colors()[i], m.Channel(0)[i].W, (b - a).Length() / 2});
    }
    return out;
}

std::vector<int> Types(const VectorMesh& m) {
    std::vector<int> t;
    for (const Shape& s : Shapes(m)) t.push_back(s.Type);
    return t;
}

// The committed atlas, loaded with a GL context.
class CellArtTest : public Platform::Testing::GlTest {
protected:
    // The atlas is static state shared between tests, so it is reset before loading, and loading
    // comes after the base set-up because it needs the context. A failed assertion here keeps the
    // test body from running against empty rectangles.
    void SetUp() override {
        GlTest::SetUp();
        CellAtlas::Reset();
        CellAtlas::Load();
        ASSERT_TRUE(CellAtlas::Loaded());
    }
    // Reverse order of SetUp: the atlas is dropped before the base class tears down.
    void TearDown() override {
        CellAtlas::Reset();
        GlTest::TearDown();
    }
};

TEST(CellArtWaveTest, BreathesWithThePeriodOfTheTier) {
    for (int tier = 0; tier < 3; ++tier) {
        // Expected values are expressed through the period, so retuning a tier's period does not
        // break these checks: the wave is 0 at the start, 0.5 at a quarter and 1 at half a period.
        float period = CellArt::BreathPeriod[static_cast<size_t>(tier)];
        EXPECT_NEAR(CellArt::Wave(0, 0, tier, 0), 0, 1e-6f);
        EXPECT_NEAR(CellArt::Wave(period / 2, 0, tier, 0), 1, 1e-6f);
        EXPECT_NEAR(CellArt::Wave(0.3f + period, 0, tier, 0), CellArt::Wave(0.3f, 0, tier, 0), 1e-5f);
        // Phase moves the breath forward, lag back.
        EXPECT_NEAR(CellArt::Wave(0.1f, 0.2f, tier, 0.2f), CellArt::Wave(0.1f, 0, tier, 0), 1e-5f);
        EXPECT_NEAR(CellArt::Wave(0, period / 4, tier, 0), 0.5f, 1e-5f);
    }
    // Guards against all tiers sharing one period. By the Orb cases below, tier 0 is fully
    // breathed in at 0.8 while tier 2 gets there at 1.2.
    EXPECT_NE(CellArt::Wave(0.8f, 0, 0, 0), CellArt::Wave(0.8f, 0, 2, 0));
}

TEST_F(CellArtTest, OrbLaysHaloCoreAndShellAndReturnsTheBreathingRadius) {
    struct Case {
        int Tier;
        int Mini;
        float Squash;
        float T;  // time in the breath
        float Expect;
    };
    const Case cases[] = {
        {0, 0, 1, 0, 40 * 0.97f},            // breath out: 97 %
        {0, 0, 1, 0.8f, 40 * 1.05f},         // breath in, tier 0: 105 %
        {2, 0, 1, 1.2f, 40 * 1.04f},         // tier 2 breathes to 104 %
        {1, 1, 1, 0, 40 * 0.8f * 0.97f},     // mini cells are smaller
        {1, 0, 0.5f, 0, 40 * 0.5f * 0.97f},  // squash
    };
    // The returned radius is base radius times mini factor times squash times breath. The mini
    // case at breath 0 gives 40 * 0.8 * 0.97 = 31.04, the squashed one 40 * 0.5 * 0.97 = 19.4.
    for (const Case& c : cases) {
        VectorMesh m;
        CellArt::Tide tide(0);
        tide.Step(0.016f, 0.5f, 0);
        uint32_t col = Theme::FactionColors[2];
        float r =
            CellArt::Orb(m, 10, -5, 40, c.Tier, "R", col, &tide, col, false, c.Mini, c.T, 0, c.Squash, 1, 1);
        EXPECT_NEAR(r, c.Expect, 1e-3f) << c.Tier << " " << c.Mini;
        std::vector<Shape> s = Shapes(m);
        // Halo, core background, back wave, front liquid, shell sprite.
        ASSERT_EQ(Types(m), (std::vector<int>{0, 0, 7, 7, VectorMesh::TSprite}));
        // Halo, core and shell are all sized from the returned radius, so they breathe together: r
        // = 38.8 gives a halo of about 62.86.
        EXPECT_NEAR(s[0].Prm.X, 1.62f * r, 1e-3f);
        // The liquid must use the same radius as the core behind it, or a gap or an overhang would
        // show at its edge.
        EXPECT_EQ(s[1].Prm.X, s[2].Prm.X);
        EXPECT_NEAR(s[1].Prm.X, CellArt::TideK * r, 1e-3f);
        EXPECT_NEAR(s[4].Extent, CellAtlas::ShellHalf(r), 1e-3f);
        for (const Shape& q : s) {
            EXPECT_NEAR(q.Centre.X, 10, 1e-3f);
            EXPECT_NEAR(q.Centre.Y, -5, 1e-3f);
        }
        // Orb counts mini looks from 1, with 0 meaning an ordinary cell, while the atlas counts
        // them from 0. Mini 1 therefore shows CellAtlas::Mini(0).
        Vec4 rect = c.Mini ? CellAtlas::Mini(c.Mini - 1) : CellAtlas::Shell("R", c.Tier);
        EXPECT_EQ(s[4].Prm, rect);
    }
}

TEST_F(CellArtTest, OrbWithoutTideDrawsTheCoreDiscAndDimsTheShell) {
    VectorMesh m;
    uint32_t col = Theme::FactionColors[0];
    // A null tide leaves out both liquid quads, so the sprite moves up from index 4 to index 2.
    // The last argument, 0.5, is the shell's brightness.
    CellArt::Orb(m, 0, 0, 30, 0, "N", col, nullptr, col, true, 2, 0, 0, 1, 1, 0.5f);
    std::vector<Shape> s = Shapes(m);
    ASSERT_EQ(Types(m), (std::vector<int>{0, 0, VectorMesh::TSprite}));
    // Neutral halo is faint: alpha 0.07 * 0.55 at breath 0 (the halo carries its colour in the gradient).
    EXPECT_FLOAT_EQ(s[0].G0.W, static_cast<float>(static_cast<uint8_t>(0.07f * 0.55f * 255)) / 255);
    EXPECT_EQ(s[2].Prm, CellAtlas::Mini(1));
    // Dimming scales the colour and keeps alpha at 255, so the shell stays opaque: 0.5 * 255 =
    // 127.5, truncated to 127.
    EXPECT_EQ(s[2].Color, PackRgba(127, 127, 127, 255));
    EXPECT_FLOAT_EQ(s[2].Hdr, 0.02f);
}

TEST(CellArtCoreTest, NeutralCoreIsAFaintDiscOthersADarkOne) {
    const uint32_t col = PackRgba(200, 100, 50, 255);
    VectorMesh neutral, owned;
    CellArt::CoreBg(neutral, 0, 0, 20, col, true);
    CellArt::CoreBg(owned, 0, 0, 20, col, false);
    // Both discs are checked in two places, the plain colour and the gradient colour, because the
    // shape takes one from each channel. The neutral pair differs from the owner colour in alpha,
    // the owned pair is a darkened version of it.
    EXPECT_EQ(Shapes(neutral)[0].Color, Theme::A(col, 0.18f));
    EXPECT_EQ(Shapes(neutral)[0].G0, VectorMesh::Col(Theme::A(col, 0.06f)));
    EXPECT_EQ(Shapes(owned)[0].Color, Theme::Mul(col, 0.122f, 1));
    EXPECT_EQ(Shapes(owned)[0].G0, VectorMesh::Col(Theme::Mul(col, 0.22f, 1)));
}

TEST(CellArtShellTest, SixPlatesOfFourArcsAndAGlintWhereTheSweepIs) {
    // At theta = 0 the sweep sits on plate 0 only; halfway between plates it lights none.
    struct Case {
        float Phase;
        size_t Arcs;
    };
    // Plates sit Pi / 3 apart, so Pi / 6 is the midpoint between two of them. Six plates of four
    // arcs make 24, and a glint adds one. The last case is plate 1 after a whole extra turn, which
    // fails if the phase is not wrapped.
    for (Case c : {Case{0, 25}, Case{Pi / 6, 24}, Case{Pi / 3 + 2 * Pi, 25}}) {
        VectorMesh m;
        CellArt::Shell(m, 0, 0, 30, Theme::FactionColors[3], 0, c.Phase, 1, 1);
        std::vector<Shape> s = Shapes(m);
        // Must stop the test on a mismatch, since s[1] is read below.
        ASSERT_EQ(s.size(), c.Arcs) << c.Phase;
        for (const Shape& q : s) EXPECT_EQ(q.Type, VectorMesh::TArc);
        // Plate 0 spans 0.6 rad around +x at radius r + 6.5u.
        EXPECT_FLOAT_EQ(s[1].Prm.X, 36.5f);
        // Arcs store half their span, hence 0.3 for a plate of 0.6 rad.
        EXPECT_NEAR(s[1].Prm.Z, 0.3f, 1e-6f);
    }
}

TEST(CellArtPipsTest, LightUpByFill) {
    struct Case {
        int Tier;
        float Energy;
        float Cap;
        int Lit;
    };
    // With a cap of 0 each tier covers a band of 50 energy: tier 1 runs from 50 to 100, so its
    // first pip lights at 75 and its second at 99.5, half a unit before full. A positive cap
    // replaces the band, whatever the tier: with 80 the limits are 40 and 79.5.
    const Case cases[] = {
        {0, 49.5f, 0, 2},  {0, 49.4f, 0, 1}, {0, 25, 0, 1},     {0, 24.9f, 0, 0}, {1, 99.5f, 0, 2},
        {1, 75, 0, 1},     {1, 74.9f, 0, 0}, {2, 149.5f, 0, 2}, {2, 125, 0, 1},   {2, 124, 0, 0},
        {0, 79.5f, 80, 2}, {2, 40, 80, 1},   {2, 39.9f, 80, 0},
    };
    const uint32_t on = PackRgba(0xC9, 0xD3, 0xDE, 255);
    const uint32_t off = PackRgba(0x05, 0x09, 0x14, 128);
    for (const Case& c : cases) {
        VectorMesh m;
        CellArt::Pips(m, 100, 50, c.Tier, c.Energy, 2, 1, c.Cap);
        std::vector<Shape> s = Shapes(m);
        ASSERT_EQ(s.size(), 2u);
        for (int k = 0; k < 2; ++k) {
            // Index 0 is the left pip, so pips light from left to right.
            EXPECT_EQ(s[static_cast<size_t>(k)].Color, k < c.Lit ? on : off)
                << "tier " << c.Tier << " energy " << c.Energy << " pip " << k;
        }
        // Sizes are doubled by the scale argument 2. Tier 1 gives w = 24 and h = 12, and with the
        // gap of 8 the centres lie at 84 and 116, symmetric about x = 100.
        float w = (2.0f * static_cast<float>(c.Tier) + 10) * 2, h = (static_cast<float>(c.Tier) + 5) * 2;
        EXPECT_FLOAT_EQ(s[0].Prm.X, w / 2);
        EXPECT_FLOAT_EQ(s[0].Prm.Y, h / 2);
        EXPECT_FLOAT_EQ(s[0].Centre.X, 100 - (8 + w) / 2);
        EXPECT_FLOAT_EQ(s[1].Centre.X, 100 + (8 + w) / 2);
        EXPECT_FLOAT_EQ(s[1].Centre.Y, 50);
    }
}

// A straight path along +x sampled every 8 units.
void Straight(float len, std::vector<Vec2>& path, std::vector<float>& pathS) {
    for (float s = 0;; s += 8) {
        float m = std::min(s, len);
        path.push_back({m, 0});
        pathS.push_back(m);
        if (m >= len) break;
    }
}

// Smoothstep. It does not clamp, so callers must pass a value in 0..1.
float Smooth(float x) {
    return x * x * (3 - 2 * x);
}

TEST_F(CellArtTest, ScaleChainSpacesTaperedScalesAlongThePath) {
    std::vector<Vec2> path;
    std::vector<float> pathS;
    Straight(200, path, pathS);
    VectorMesh m;
    // Scales repeat every 21 units, so three whole steps must drop out and leave an offset of 5.
    const float flow = 21 * 3 + 5;
    CellArt::ScaleChain(m, path, pathS, 200, flow, "P", Theme::White, 0, 1, false, -1, CellArt::TintAt(), 0);
    std::vector<Shape> s = Shapes(m);
    // Scales at 5, 26, ... 194; all above the 5 % cut.
    ASSERT_EQ(s.size(), 10u);
    for (size_t i = 0; i < s.size(); ++i) {
        float at = 5 + 21 * static_cast<float>(i);
        EXPECT_NEAR(s[i].Centre.X, at, 1e-3f);
        EXPECT_NEAR(s[i].Centre.Y, 0, 1e-3f);
        EXPECT_EQ(s[i].Type, VectorMesh::TSprite);
        EXPECT_EQ(s[i].Prm, CellAtlas::Scale("P"));
        // Three factors: a slow narrowing by up to 28 % towards the tip, a rise over the first
        // 23.1 units and a fall near the end. At 5 they give about 0.12, at 89 about 0.88 and at
        // 194 about 0.40, so all pass the cut.
        float q = (1 - 0.28f * at / 200) * Smooth(std::min(at / 23.1f, 1.0f)) *
                  Smooth(std::clamp((200 - at) / 15.75f + 0.15f, 0.0f, 1.0f));
        EXPECT_NEAR(s[i].Extent, CellAtlas::ScaleSpan() * 0.5f * q, 1e-3f) << at;
        EXPECT_FLOAT_EQ(s[i].Hdr, 0.05f);
    }
    // The root scale is smaller than the middle ones.
    EXPECT_LT(s[0].Extent, s[4].Extent);
}

TEST_F(CellArtTest, ScaleChainFollowsCornersAndPointsBackWhenRetracting) {
    const std::vector<Vec2> path{{0, 0}, {100, 0}, {100, 100}};
    const std::vector<float> pathS{0, 100, 200};
    for (bool reverse : {false, true}) {
        VectorMesh m;
        // Scale 6 widens the spacing to 21 * 6 = 126, leaving one visible scale. It lies 26 units
        // past the corner at 100, hence (100, 26); the next would be at 252, beyond the end.
        CellArt::ScaleChain(m, path, pathS, 200, 0, "O", Theme::White, 0, 6, reverse, -1, CellArt::TintAt(),
                            1);
        // a = 126: scales at 0 (too small) and 126.
        std::vector<Shape> s = Shapes(m);
        ASSERT_EQ(s.size(), 1u);
        EXPECT_NEAR(s[0].Centre.X, 100, 1e-3f);
        EXPECT_NEAR(s[0].Centre.Y, 26, 1e-3f);
        // The quad's first corner lies behind the centre along the scale's axis.
        Vec2 first{m.Positions()[0].X, m.Positions()[0].Y};
        Vec2 rel = first - s[0].Centre;
        // The second leg runs along +y, so the y part of the offset is the part along the path.
        // Its sign is flipped for a retracting chain, whose scales point the other way.
        float along = reverse ? -rel.Y : rel.Y;
        EXPECT_LT(along, 0) << reverse;
    }
}

TEST_F(CellArtTest, ShortChainsAndEmptyPathsDrawLittleOrNothing) {
    std::vector<Vec2> path;
    std::vector<float> pathS;
    Straight(30, path, pathS);
    VectorMesh m;
    // The three calls share one mesh. The first two must add nothing, or the count after the third
    // would be wrong.
    CellArt::ScaleChain(m, path, pathS, 0.9f, 0, "P", Theme::White, 0, 1, false, -1, CellArt::TintAt(), 1);
    EXPECT_EQ(m.VertexCount(), 0u);
    CellArt::ScaleChain(m, std::span<const Vec2>(path.data(), 1), std::span<const float>(pathS.data(), 1), 30,
                        0, "P", Theme::White, 0, 1, false, -1, CellArt::TintAt(), 1);
    EXPECT_EQ(m.VertexCount(), 0u);
    // 30 units: the root scale is too small, only the one at 21 shows.
    CellArt::ScaleChain(m, path, pathS, 30, 0, "P", Theme::White, 0, 1, false, -1, CellArt::TintAt(), 1);
    ASSERT_EQ(Shapes(m).size(), 1u);
    EXPECT_NEAR(Shapes(m)[0].Centre.X, 21, 1e-3f);
}

TEST_F(CellArtTest, TintAtColoursEachScaleByItsDistance) {
    std::vector<Vec2> path;
    std::vector<float> pathS;
    Straight(120, path, pathS);
    std::vector<float> asked;
    CellArt::TintAt tint = [&asked](float s) {
        asked.push_back(s);
        return PackRgba(static_cast<uint8_t>(s), 0, 0, 255);
    };
    VectorMesh m;
    CellArt::ScaleChain(m, path, pathS, 120, 0, "P", Theme::White, 0, 1, false, -1, tint, 1);
    std::vector<Shape> s = Shapes(m);
    // Equal counts show that the tint is asked once per drawn scale and not for the one at
    // distance 0, which is too small to draw.
    ASSERT_EQ(s.size(), asked.size());
    // Distances stay below 120, so they fit into the red byte without wrapping.
    for (size_t i = 0; i < s.size(); ++i) EXPECT_EQ(Theme::R(s[i].Color), static_cast<uint8_t>(asked[i]));
}

TEST_F(CellArtTest, PulseBrightensAndGrowsTheScaleItPasses) {
    std::vector<Vec2> path;
    std::vector<float> pathS;
    Straight(400, path, pathS);
    VectorMesh m;
    // At t = 0 the pulse sits on every seventh scale: 0, 147, 294.
    CellArt::ScaleChain(m, path, pathS, 400, 0, "P", Theme::White, 0, 1, false, 1000, CellArt::TintAt(), 1);
    std::vector<Shape> s = Shapes(m);
    ASSERT_GE(s.size(), 15u);
    // Scale 0 is not drawn, so s[i] lies at 21 * (i + 1) and s[6] is at 147. Right under the pulse
    // the glow is the base 0.05 plus 0.32, about 0.37.
    EXPECT_NEAR(s[6].Hdr, 0.05f + 0.32f * (1 + std::exp(-40.0f)), 1e-4f);  // at 147 (scale 0 skipped)
    // s[9] lies at 210, 63 units past one pulse and 84 before the next, so it must have fallen
    // back close to the base glow.
    EXPECT_LT(s[9].Hdr, 0.1f);
}

TEST_F(CellArtTest, FlowPathMeasuresThePolylineItself) {
    const std::vector<Vec2> path{{0, 0}, {30, 40}, {90, 40}, {90, 0}};
    // Lengths worked out by hand: the first leg is a 3-4-5 triangle of length 50, followed by 60
    // and 40. Whole numbers keep the floats exact, which allows the comparison without tolerance
    // below.
    const std::vector<float> pathS{0, 50, 110, 150};
    VectorMesh a, b;
    CellArt::FlowPath(a, path, "B", Theme::White, 7, 0.4f, 1, false);
    CellArt::ScaleChain(b, path, pathS, 150, 7, "B", Theme::White, 0.4f, 1, false, -1, CellArt::TintAt(), 1);
    // Without this, two empty meshes would compare as equal.
    ASSERT_GT(a.VertexCount(), 0u);
    ASSERT_EQ(a.VertexCount(), b.VertexCount());
    for (size_t i = 0; i < a.VertexCount(); ++i) {
        EXPECT_EQ(a.Positions()[i], b.Positions()[i]) << i;
        EXPECT_EQ(a.Channel(0)[i], b.Channel(0)[i]) << i;
    }
    VectorMesh none;
    CellArt::FlowPath(none, std::span<const Vec2>(path.data(), 1), "B", Theme::White, 0, 0, 1, false);
    EXPECT_EQ(none.VertexCount(), 0u);
}

TEST(CellArtShimmerTest, ARibbonOfFifteenSamplesInsideThePath) {
    std::vector<Vec2> path;
    std::vector<float> pathS;
    Straight(300, path, pathS);
    VectorMesh m;
    CellArt::Shimmer(m, path, pathS, 150, Theme::FactionColors[1], 1, 1);
    // Two vertices for each of the 15 samples.
    ASSERT_EQ(m.VertexCount(), 30u);
    for (const Vec4& u0 : m.Channel(0)) EXPECT_EQ(u0.Z, VectorMesh::TStrip);
    // Window 110 around 150: from 89.5 to 199.5; the brightest sample is white-ish.
    EXPECT_NEAR(m.Positions()[0].X, 89.5f, 1e-3f);
    EXPECT_NEAR(m.Positions().back().X, 199.5f, 1e-3f);
    // Vertex 16 belongs to sample 8. Samples are 110 / 14 = 7.86 apart, so it lies at about 152.4,
    // the nearest one to the centre at 150.
    uint32_t peak = m.Colors()[16];
    EXPECT_GT(Theme::R(peak), 200);
    EXPECT_EQ(Theme::Alpha(m.Colors()[0]), 0);

    // Clipped at the start of the path; nothing when faded out or when the window misses the path.
    VectorMesh clipped;
    // The window would start at 10 - 60.5 = -50.5. It is cut to the path, and the 15 samples are
    // spread over what remains.
    CellArt::Shimmer(clipped, path, pathS, 10, Theme::White, 1, 1);
    ASSERT_EQ(clipped.VertexCount(), 30u);
    EXPECT_NEAR(clipped.Positions()[0].X, 0, 1e-3f);
    VectorMesh empty;
    CellArt::Shimmer(empty, path, pathS, 150, Theme::White, 0.01f, 1);
    // Around -60 the window ends at -10.5, before the path begins.
    CellArt::Shimmer(empty, path, pathS, -60, Theme::White, 1, 1);
    CellArt::Shimmer(empty, {}, {}, 10, Theme::White, 1, 1);
    EXPECT_EQ(empty.VertexCount(), 0u);
}

TEST(CellArtPointOnTest, InterpolatesAndClampsToTheEnds) {
    // The repeated point makes a segment of zero length at distance 10, where plain interpolation
    // would divide 0 by 0.
    const std::vector<Vec2> path{{0, 0}, {10, 0}, {10, 0}, {10, 20}};
    const std::vector<float> pathS{0, 10, 10, 30};
    struct Case {
        float S;
        Vec2 P;
    };
    // Example for 20: it is halfway between 10 and 30 on the last leg, so y = 10. Distances before
    // the start or past the end stick to the end points.
    const Case cases[] = {{-5, {0, 0}},   {0, {0, 0}},    {4, {4, 0}},   {10, {10, 0}},
                          {20, {10, 10}}, {30, {10, 20}}, {99, {10, 20}}};
    for (const Case& c : cases) {
        Vec2 p = CellArt::PointOn(path, pathS, c.S);
        EXPECT_NEAR(p.X, c.P.X, 1e-4f) << c.S;
        EXPECT_NEAR(p.Y, c.P.Y, 1e-4f) << c.S;
    }
    EXPECT_EQ(CellArt::PointOn({}, {}, 3), (Vec2{0, 0}));
    const std::vector<Vec2> one{{4, 5}};
    const std::vector<float> oneS{0};
    EXPECT_EQ(CellArt::PointOn(one, oneS, 3), (Vec2{4, 5}));
}

TEST_F(CellArtTest, ARenderedCellShowsItsLiquidInsideAndDarknessBeyondTheHalo) {
    constexpr int Size = 160;  // one unit per pixel, cell at the centre
    auto target = MakeTarget(Size, Size, Platform::TextureFormat::RGBA8);
    ASSERT_NE(target, nullptr);
    Platform::Material* material = VectorBatch::SharedMaterial();
    ASSERT_NE(material, nullptr) << VectorBatch::MaterialError();
    VectorMesh v;
    CellArt::Tide tide(0);
    tide.Step(0.016f, 1, 0);
    const uint32_t green = Theme::Skins[0].Color;
    // Time 0 is the breathed-out state, so r is 30 * 0.97 = 29.1.
    float r = CellArt::Orb(v, 0, 0, 30, 1, "P", green, &tide, green, false, 0, 0, 0, 1, 0.5f, 1);
    Platform::Mesh mesh;
    ASSERT_TRUE(v.WriteTo(mesh));
    Platform::Camera camera;
    camera.SetViewport(Size, Size);
    // A half height of 80 shows 160 units on 160 pixels, so offsets in units below are also
    // offsets in pixels from the centre at 80.
    camera.OrthoHalfHeight = Size / 2.0f;
    target->Bind();
    Platform::Renderer::Clear(VectorMesh::Col(Theme::Background));
    Platform::Renderer renderer;
    renderer.Submit(mesh, *material, Platform::Mat4::Identity(), 0);
    renderer.Flush(camera);
    Platform::Image image = ReadPixels();
    target->Unbind();
    // GL state outlives the draw, so blending is switched off again for whatever uses the context
    // next.
    glDisable(GL_BLEND);

    // The centre region is the green liquid seen through the clear body.
    for (auto [dx, dy] : {std::pair{0, 0}, {8, -10}, {-10, 6}}) {
        Platform::Image::Pixel p = image.At(Size / 2 + dx, Size / 2 + dy);
        EXPECT_GT(p.G, 120) << dx << "," << dy;
        // Green must also lead red and blue by a margin; brightness alone would accept a white or
        // grey centre.
        EXPECT_GT(p.G, p.R + 40) << dx << "," << dy;
        EXPECT_GT(p.G, p.B + 20) << dx << "," << dy;
    }
    // The membrane rim is lit.
    Platform::Image::Pixel rim = image.At(Size / 2 + static_cast<int>(r), Size / 2);
    EXPECT_GT(rim.G, 90);
    // Beyond the halo only the field's background remains.
    int far = static_cast<int>(std::ceil(1.62f * r)) + 3;
    for (auto [dx, dy] : {std::pair{far, 0}, {0, -far}, {-far, 0}}) {
        Platform::Image::Pixel p = image.At(Size / 2 + dx, Size / 2 + dy);
        // The background colour is allowed 2 steps per channel for rounding on the way through the
        // target.
        EXPECT_LE(p.R, 0x05 + 2) << dx << "," << dy;
        EXPECT_LE(p.G, 0x09 + 2) << dx << "," << dy;
        EXPECT_LE(p.B, 0x14 + 2) << dx << "," << dy;
    }
}

}  // namespace
}  // namespace Ovalisk::Game
