/*
 * Pins down the exact vertices, colours, channels and indices that VectorMesh produces for each
 * kind of shape. Quad shapes are checked against a table of absolute values, and bands, fills and
 * rectangles against values worked out in their own tests. Shapes defined through others are built
 * both ways and compared, so those tests prove equality only and lean on the absolute ones for
 * correctness. Channel 0 carries local position or side, shape type and HDR value, channel 1 the
 * shape's parameters, and channels 2 to 4 gradients or extra data. The last tests cover list
 * reuse, colour conversion and the copy into a UI vertex list.
 */
#include "game/draw/VectorMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "platform/UIVertexList.h"

namespace Ovalisk::Game {
namespace {

using Platform::Vec2;
using Platform::Vec4;

// An absolute tolerance for positions and channels; colours and indices are integers and are
// compared exactly.
constexpr float Eps = 1e-4f;
constexpr uint32_t Red = 0xFF0000FFu;
constexpr uint32_t Blue = 0xFFFF0000u;
// Half transparent, unlike Red and Blue, so a shape that drops or alters alpha gives a different
// result.
constexpr uint32_t Green = 0x8000FF00u;

void ExpectVec4(Vec4 actual, Vec4 expected, const std::string& what) {
    EXPECT_NEAR(actual.X, expected.X, Eps) << what;
    EXPECT_NEAR(actual.Y, expected.Y, Eps) << what;
    EXPECT_NEAR(actual.Z, expected.Z, Eps) << what;
    EXPECT_NEAR(actual.W, expected.W, Eps) << what;
}

// Copies the indices into a vector that can be compared with a literal list. `from` skips earlier
// shapes: a leading circle takes 6 indices, so 6 starts at the shape under test.
std::vector<uint32_t> Indices(const VectorMesh& m, size_t from = 0) {
    return {m.Indices().begin() + static_cast<std::ptrdiff_t>(from), m.Indices().end()};
}

// Compares the counts and indices first, because the loop reads both meshes at the same position.
// A failed ASSERT leaves only this helper and not the calling test, so a caller's later checks
// would still run.
void ExpectSameMesh(const VectorMesh& a, const VectorMesh& b) {
    ASSERT_EQ(a.VertexCount(), b.VertexCount());
    ASSERT_EQ(Indices(a), Indices(b));
    for (size_t v = 0; v < a.VertexCount(); ++v) {
        EXPECT_NEAR(a.Positions()[v].X, b.Positions()[v].X, Eps) << "vertex " << v;
        EXPECT_NEAR(a.Positions()[v].Y, b.Positions()[v].Y, Eps) << "vertex " << v;
        EXPECT_EQ(a.Colors()[v], b.Colors()[v]) << "vertex " << v;
        for (int k = 0; k < 5; ++k) {
            ExpectVec4(a.Channel(k)[v], b.Channel(k)[v],
                       "vertex " + std::to_string(v) + " u" + std::to_string(k));
        }
    }
}

// The vertex lists are parallel: entry v of each belongs to vertex v. A shape that forgets to fill
// one channel would shift the data of the shapes added after it, which this catches.
void ExpectListsEqualLength(const VectorMesh& m) {
    for (int k = 0; k < 5; ++k) EXPECT_EQ(m.Channel(k).size(), m.VertexCount()) << "u" << k;
    EXPECT_EQ(m.Colors().size(), m.VertexCount());
    EXPECT_EQ(m.IndexCount() % 3, 0u);
}

// One shape quad as the builder must lay it out: frame, local extents and channels.
struct QuadCase {
    const char* Name;
    std::function<void(VectorMesh&)> Add;
    // Origin is the shape's local zero in mesh coordinates and Axis the unit direction of its
    // local x. The local y axis is Axis turned a quarter turn to the left.
    Vec2 Origin;
    Vec2 Axis;
    // Local extents of the quad, with the margin for soft edges and glow already included.
    float X0, X1, Y0, Y1;
    uint32_t Color;
    int Type;
    float Hdr;
    // Expected values of channels 1 to 4, the same on all four corners. Channel 0 differs per
    // corner and is built from the extents, Type and Hdr.
    Vec4 Prm, G0, G1, G2;
};

// The value expected in a channel that the shape leaves unused for gradients.
Vec4 Ng() {
    return VectorMesh::NoGrad;
}

// Extents are written out as numbers rather than computed, so a wrong margin can't cancel out. A
// plain shape extends 2 beyond its edge and a glow adds 3.2 times its sigma: GlowCircle with
// radius 10 and sigma 2 reaches 10 + 2 + 6.4 = 18.4. A ring or arc adds half its thickness first,
// so GlowRing reaches 10 + 2 + 2 + 3.2 = 17.2. RoundRect caps its corner radius at half the
// shorter side, turning 30 into 10 for a 40 by 20 rectangle.
std::vector<QuadCase> QuadCases() {
    constexpr float q = std::numbers::pi_v<float> / 4;
    // The arc from 0 to 90° has its middle at 45°, where local y must point. Its local x is
    // therefore (s2, -s2), a quarter turn to the right, and the half span stored in the parameters
    // is q. Swapping the two angles must give the same frame.
    const float s2 = std::sqrt(0.5f);
    return {
        {"Circle",
         [](VectorMesh& m) { m.Circle(10, 20, 5, Red, 0.5f); },
         {10, 20},
         {1, 0},
         -7,
         7,
         -7,
         7,
         Red,
         0,
         0.5f,
         {5, 0, 0, 0},
         Ng(),
         Ng(),
         Ng()},
        {"GlowCircle",
         [](VectorMesh& m) { m.GlowCircle(0, 0, 10, 2, Red, 1); },
         {0, 0},
         {1, 0},
         -18.4f,
         18.4f,
         -18.4f,
         18.4f,
         Red,
         0,
         1,
         {10, 0, 0, 2},
         Ng(),
         Ng(),
         Ng()},
        {"SoftCircle",
         [](VectorMesh& m) { m.SoftCircle(1, 2, 8, Red, Blue, 0); },
         {1, 2},
         {1, 0},
         -10,
         10,
         -10,
         10,
         Blue,
         0,
         0,
         {8, 0, 0, 0},
         {1, 0, 0, 1},
         {1, 0, 0, 1},
         {0, 1, 1, 0}},
        {"Halo",
         [](VectorMesh& m) { m.Halo(0, 0, 30, Green, 0.42f, 0); },
         {0, 0},
         {1, 0},
         -32,
         32,
         -32,
         32,
         Green & 0x00FFFFFFu,
         0,
         0,
         {30, 0, 0, 0},
         VectorMesh::Col(Green),
         VectorMesh::Col(Green),
         {0.42f, 1, 1.6f, 0}},
        {"Disc",
         [](VectorMesh& m) { m.Disc(0, 0, 12, Red, Green, 0.4f, Blue, 0.2f); },
         {0, 0},
         {1, 0},
         -14,
         14,
         -14,
         14,
         Blue,
         0,
         0.2f,
         {12, 0, 0, 0},
         {1, 0, 0, 1},
         VectorMesh::Col(Green),
         {0.4f, 1, 1, 0}},
        {"Ring",
         [](VectorMesh& m) { m.Ring(0, 0, 10, 4, Red, 0); },
         {0, 0},
         {1, 0},
         -14,
         14,
         -14,
         14,
         Red,
         1,
         0,
         {10, 2, 0, 0},
         Ng(),
         Ng(),
         Ng()},
        {"GlowRing",
         [](VectorMesh& m) { m.GlowRing(0, 0, 10, 4, 1, Red, 0); },
         {0, 0},
         {1, 0},
         -17.2f,
         17.2f,
         -17.2f,
         17.2f,
         Red,
         1,
         0,
         {10, 2, 0, 1},
         Ng(),
         Ng(),
         Ng()},
        {"Arc",
         [](VectorMesh& m) { m.Arc(3, 4, 20, 4, 0, 2 * q, Red, 0.3f, 0); },
         {3, 4},
         {s2, -s2},
         -24,
         24,
         -24,
         24,
         Red,
         3,
         0.3f,
         {20, 2, q, 0},
         Ng(),
         Ng(),
         Ng()},
        {"ArcGlowReversed",
         [](VectorMesh& m) { m.Arc(0, 0, 20, 4, 2 * q, 0, Red, 0, 1); },
         {0, 0},
         {s2, -s2},
         -27.2f,
         27.2f,
         -27.2f,
         27.2f,
         Red,
         3,
         0,
         {20, 2, q, 1},
         Ng(),
         Ng(),
         Ng()},
        {"Capsule",
         [](VectorMesh& m) { m.Capsule(1, 2, 4, 6, 3, 0, Red, 0); },
         {1, 2},
         {0.6f, 0.8f},
         -5,
         10,
         -5,
         5,
         Red,
         2,
         0,
         {5, 3, 0, 0},
         Ng(),
         Ng(),
         Ng()},
        {"CapsuleZeroLength",
         [](VectorMesh& m) { m.Capsule(7, 7, 7, 7, 3, 0, Red, 0); },
         {7, 7},
         {1, 0},
         -5,
         5,
         -5,
         5,
         Red,
         2,
         0,
         {0, 3, 0, 0},
         Ng(),
         Ng(),
         Ng()},
        {"CapsuleGlow",
         [](VectorMesh& m) { m.Capsule(0, 0, 0, -10, 1, 1, Red, 2); },
         {0, 0},
         {0, -1},
         -6.2f,
         16.2f,
         -6.2f,
         6.2f,
         Red,
         2,
         2,
         {10, 1, 0, 1},
         Ng(),
         Ng(),
         Ng()},
        {"RoundRectRadiusCapped",
         [](VectorMesh& m) { m.RoundRect(5, 5, 40, 20, 30, Red, 0, 0); },
         {5, 5},
         {1, 0},
         -22,
         22,
         -12,
         12,
         Red,
         4,
         0,
         {20, 10, 10, 0},
         Ng(),
         Ng(),
         Ng()},
        {"RoundRectGlow",
         [](VectorMesh& m) { m.RoundRect(0, 0, 40, 20, 4, Red, 1, 1); },
         {0, 0},
         {1, 0},
         -25.2f,
         25.2f,
         -15.2f,
         15.2f,
         Red,
         4,
         1,
         {20, 10, 4, 1},
         Ng(),
         Ng(),
         Ng()},
        {"Tide",
         [](VectorMesh& m) { m.Tide(0, 0, 30, -5, 3, 1.5f, 0.12f, 0.1f, Red, Blue, 4, false, 0.1f); },
         {0, 0},
         {1, 0},
         -32,
         32,
         -32,
         32,
         Red,
         7,
         0.1f,
         {30, -5, 3, 4},
         VectorMesh::Col(Blue),
         {1.5f, 0.12f, 0.1f, 0},
         Ng()},
        {"TideFlat",
         [](VectorMesh& m) { m.Tide(0, 0, 30, 0, 0, 0, 1, 0, Red, Blue, 0, true, 0); },
         {0, 0},
         {1, 0},
         -32,
         32,
         -32,
         32,
         Red,
         7,
         0,
         {30, 0, 0, 0},
         VectorMesh::Col(Blue),
         {0, 1, 0, 1},
         Ng()},
        {"Sprite",
         [](VectorMesh& m) {
             // A sprite gets no margin, so its quad is exactly 16 wide. Channel 2 holds the lower
             // corner and one over the side, 1/16: (-8 + 8) * 0.0625 is 0 at one edge and (8 + 8)
             // * 0.0625 is 1 at the other.
             m.Sprite(10, 0, 8, 0, 1, {0.25f, 0.5f, 0.125f, 0.25f}, Green, 0.08f);
         },
         {10, 0},
         {0, 1},
         -8,
         8,
         -8,
         8,
         Green,
         8,
         0.08f,
         {0.25f, 0.5f, 0.125f, 0.25f},
         {-8, -8, 0.0625f, 0.0625f},
         Ng(),
         Ng()},
    };
}

class QuadShapeTest : public testing::TestWithParam<QuadCase> {};

TEST_P(QuadShapeTest, LaysOutOneQuadInItsFrame) {
    const QuadCase& c = GetParam();
    VectorMesh m;
    m.Circle(0, 0, 1, Red);  // a shape before it, so indices must be offset
    c.Add(m);
    ASSERT_EQ(m.VertexCount(), 8u);
    ASSERT_EQ(m.IndexCount(), 12u);
    ExpectListsEqualLength(m);
    // The second quad's vertices start at 4. Its two triangles share the diagonal between corners
    // 1 and 2 and wind the same way.
    EXPECT_EQ(Indices(m, 6), (std::vector<uint32_t>{4, 6, 5, 5, 6, 7}));

    // Corners run along x first and then y, so corners 0 and 1 form the lower edge. The index
    // pattern depends on this order.
    const Vec2 local[4] = {{c.X0, c.Y0}, {c.X1, c.Y0}, {c.X0, c.Y1}, {c.X1, c.Y1}};
    for (int k = 0; k < 4; ++k) {
        size_t v = 4 + k;
        std::string what = std::string(c.Name) + " corner " + std::to_string(k);
        // Turns the local corner into the shape's frame and moves it to the origin. For Capsule,
        // corner 1 is local (10, -5): x = 1 + 0.6 * 10 + 0.8 * 5 = 11 and y = 2 + 0.8 * 10 - 0.6 *
        // 5 = 7.
        float wx = c.Origin.X + c.Axis.X * local[k].X - c.Axis.Y * local[k].Y;
        float wy = c.Origin.Y + c.Axis.Y * local[k].X + c.Axis.X * local[k].Y;
        EXPECT_NEAR(m.Positions()[v].X, wx, Eps) << what;
        EXPECT_NEAR(m.Positions()[v].Y, wy, Eps) << what;
        EXPECT_EQ(m.Positions()[v].Z, 0.0f) << what;
        EXPECT_EQ(m.Colors()[v], c.Color) << what;
        // Channel 0 keeps the unrotated local position, so the shape can be evaluated in its own
        // frame whatever way the quad is turned.
        ExpectVec4(m.Channel(0)[v], {local[k].X, local[k].Y, static_cast<float>(c.Type), c.Hdr},
                   what + " u0");
        ExpectVec4(m.Channel(1)[v], c.Prm, what + " u1");
        ExpectVec4(m.Channel(2)[v], c.G0, what + " u2");
        ExpectVec4(m.Channel(3)[v], c.G1, what + " u3");
        ExpectVec4(m.Channel(4)[v], c.G2, what + " u4");
    }
}

// The case name becomes part of the test name, so it must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Primitives, QuadShapeTest, testing::ValuesIn(QuadCases()),
                         [](const auto& info) { return std::string(info.param.Name); });

// Checks the arc's frame at an angle that isn't a multiple of 45°, where swapped or negated
// components could go unnoticed. The direction is recovered from the positions alone, without
// relying on the channels.
TEST(VectorMeshArc, LocalUpPointsAtTheMiddleAngle) {
    VectorMesh m;
    const float a0 = 0.3f, a1 = 2.1f, r = 50;
    m.Arc(0, 0, r, 4, a0, a1, Red);
    // Corner 0 is local (-h, -h); the frame's y axis is (-uy, ux).
    Vec2 ux{m.Positions()[1].X - m.Positions()[0].X, m.Positions()[1].Y - m.Positions()[0].Y};
    // The lower edge spans the whole quad, 2 * (50 + 2 + 2) = 108 units, so it must be divided by
    // its length to give a unit direction.
    float len = ux.Length();
    Vec2 up{-ux.Y / len, ux.X / len};
    float mid = (a0 + a1) / 2;
    EXPECT_NEAR(up.X, std::cos(mid), Eps);
    EXPECT_NEAR(up.Y, std::sin(mid), Eps);
}

// Spans at the full-turn threshold draw a whole ring; tiny spans draw nothing.
struct ArcSpecialCase {
    const char* Name;
    // Angles in radians. Sigma is the glow, and zero selects the plain ring as the equivalent of a
    // full turn.
    float A0, A1, Sigma;
    std::function<void(VectorMesh&)> Expected;
};

class ArcSpecialTest : public testing::TestWithParam<ArcSpecialCase> {};

// For spans that draw nothing, the expected mesh stays empty, and the comparison of counts is what
// proves that the arc added nothing.
TEST_P(ArcSpecialTest, MatchesItsEquivalent) {
    const ArcSpecialCase& c = GetParam();
    VectorMesh arc, expected;
    arc.Arc(5, 6, 30, 4, c.A0, c.A1, Red, 0.5f, c.Sigma);
    c.Expected(expected);
    ExpectSameMesh(arc, expected);
}

// 6.2821856 lies about 0.001 below a full turn of 6.2831853 and already counts as closed. From 1
// to -6 is a span of 7 in the negative direction, so the size of the span counts and not its sign.
// 1 to 1.00009 is too short to draw.
INSTANTIATE_TEST_SUITE_P(
    Spans, ArcSpecialTest,
    testing::Values(ArcSpecialCase{"FullTurnIsRing", 0, 6.2821856f, 0,
                                   [](VectorMesh& m) { m.Ring(5, 6, 30, 4, Red, 0.5f); }},
                    ArcSpecialCase{"MoreThanFullTurnIsRing", 1, -6, 0,
                                   [](VectorMesh& m) { m.Ring(5, 6, 30, 4, Red, 0.5f); }},
                    ArcSpecialCase{"FullTurnWithGlowIsGlowRing", 0, 7, 2,
                                   [](VectorMesh& m) { m.GlowRing(5, 6, 30, 4, 2, Red, 0.5f); }},
                    ArcSpecialCase{"TinySpanIsNothing", 1, 1.00009f, 0, [](VectorMesh&) {}},
                    ArcSpecialCase{"EmptySpanIsNothing", 2, 2, 1, [](VectorMesh&) {}}),
    [](const auto& info) { return std::string(info.param.Name); });

// Primitives defined as another primitive with fixed arguments.
struct ForwardCase {
    const char* Name;
    // Call uses the convenience method and Equals spells out the primitive it stands for.
    std::function<void(VectorMesh&)> Call, Equals;
};

// Has two interior corners, so meshes built from it include mitred stations as well as straight
// ends.
const std::vector<Vec2> Path{{0, 0}, {10, 0}, {10, 10}, {0, 12}};

class ForwardTest : public testing::TestWithParam<ForwardCase> {};

TEST_P(ForwardTest, EqualsItsDefinition) {
    VectorMesh a, b;
    GetParam().Call(a);
    GetParam().Equals(b);
    // Two empty meshes would compare as equal, so a pair of methods that both draw nothing must
    // fail here.
    ASSERT_GT(a.VertexCount(), 0u);
    ExpectSameMesh(a, b);
}

// The glow sigma is a quarter of the width with a lower limit: a SoftRing of width 8 gives 2, but
// width 1 gives 0.5 instead of 0.25, and a GlowLine of width 1 gives 0.4. Line halves its width,
// since Capsule takes a half width. Polylines are open strips and outlines closed ones; a single
// width or colour is passed for both ends.
INSTANTIATE_TEST_SUITE_P(
    Primitives, ForwardTest,
    testing::Values(ForwardCase{"SoftRing", [](VectorMesh& m) { m.SoftRing(1, 2, 20, 8, Red, 1); },
                                [](VectorMesh& m) { m.GlowRing(1, 2, 20, 0, 2, Red, 1); }},
                    ForwardCase{"SoftRingThin", [](VectorMesh& m) { m.SoftRing(1, 2, 20, 1, Red, 1); },
                                [](VectorMesh& m) { m.GlowRing(1, 2, 20, 0, 0.5f, Red, 1); }},
                    ForwardCase{"Line", [](VectorMesh& m) { m.Line(0, 0, 5, 5, 6, Red, 0.2f); },
                                [](VectorMesh& m) { m.Capsule(0, 0, 5, 5, 3, 0, Red, 0.2f); }},
                    ForwardCase{"GlowLine", [](VectorMesh& m) { m.GlowLine(0, 0, 5, 5, 8, Red, 1); },
                                [](VectorMesh& m) { m.Capsule(0, 0, 5, 5, 0, 2, Red, 1); }},
                    ForwardCase{"GlowLineThin", [](VectorMesh& m) { m.GlowLine(0, 0, 5, 5, 1, Red, 1); },
                                [](VectorMesh& m) { m.Capsule(0, 0, 5, 5, 0, 0.4f, Red, 1); }},
                    ForwardCase{"Polyline", [](VectorMesh& m) { m.Polyline(Path, 2, 6, Red, Blue, 0.5f); },
                                [](VectorMesh& m) { m.Strip(Path, false, 2, 6, Red, Blue, 0, 0.5f); }},
                    ForwardCase{"GlowPolyline", [](VectorMesh& m) { m.GlowPolyline(Path, 3, 1.5f, Red, 2); },
                                [](VectorMesh& m) { m.Strip(Path, false, 3, 3, Red, Red, 1.5f, 2); }},
                    ForwardCase{"Outline", [](VectorMesh& m) { m.Outline(Path, 4, Blue, 0); },
                                [](VectorMesh& m) { m.Strip(Path, true, 4, 4, Blue, Blue, 0, 0); }},
                    ForwardCase{"GlowOutline", [](VectorMesh& m) { m.GlowOutline(Path, 4, 2, Blue, 1); },
                                [](VectorMesh& m) { m.Strip(Path, true, 4, 4, Blue, Blue, 2, 1); }}),
    [](const auto& info) { return std::string(info.param.Name); });

// A rectangle of zero or negative width and a half size of zero are each skipped without leaving
// stray vertices behind.
TEST(VectorMeshSprite, RectWithoutWidthOrSizeWithoutHalfAddsNothing) {
    VectorMesh m;
    m.Sprite(0, 0, 10, 1, 0, {0.1f, 0.1f, 0, 0.2f}, Red);
    m.Sprite(0, 0, 10, 1, 0, {0.1f, 0.1f, -1, 0.2f}, Red);
    m.Sprite(0, 0, 0, 1, 0, {0.1f, 0.1f, 0.2f, 0.2f}, Red);
    EXPECT_EQ(m.VertexCount(), 0u);
    EXPECT_EQ(m.IndexCount(), 0u);
}

// AA replaces the default margin of 2, giving 10 + 1 = 11 here. It is a setting and not part of
// the lists, so it survives Clear and still applies to the glow, where the reach is 14.2.
TEST(VectorMeshMargin, FollowsAA) {
    VectorMesh m;
    m.AA = 1;
    m.Circle(0, 0, 10, Red);
    EXPECT_FLOAT_EQ(m.Channel(0)[0].X, -11);
    m.Clear();
    m.GlowCircle(0, 0, 10, 1, Red);
    EXPECT_FLOAT_EQ(m.Channel(0)[0].X, -(10 + 1 + 3.2f));
}

// Miter normals of a path's interior point.
struct NormalCase {
    const char* Name;
    Vec2 Prev, P, Next;
    // The offset from P for a band of half width 1. It is longer than 1 at a corner so that the
    // band keeps its width on both sides.
    Vec2 Expected;
};

class NormalTest : public testing::TestWithParam<NormalCase> {};

TEST_P(NormalTest, GivesTheScaledMiter) {
    const NormalCase& c = GetParam();
    Vec2 n = VectorMesh::Normal(c.Prev, c.P, c.Next);
    // Repeated points have no direction and a reversal has no bisector; dividing by their zero
    // length would give NaN or infinity.
    EXPECT_TRUE(std::isfinite(n.X) && std::isfinite(n.Y));
    EXPECT_NEAR(n.X, c.Expected.X, 1e-3f);
    EXPECT_NEAR(n.Y, c.Expected.Y, 1e-3f);
}

// Normals point to the left of travel: moving along +x gives (0, 1). In Reversal the two edge
// normals cancel out, so the incoming edge's normal is used. When one neighbour coincides with the
// point, the other edge decides alone, and with no edge at all the result is zero.
INSTANTIATE_TEST_SUITE_P(
    Paths, NormalTest,
    testing::Values(NormalCase{"Straight", {0, 0}, {1, 0}, {2, 0}, {0, 1}},
                    NormalCase{"StraightDown", {0, 0}, {0, -1}, {0, -2}, {1, 0}},
                    // 90° left turn: the miter bisects the corner and is sqrt 2 long.
                    NormalCase{"RightAngle", {0, 0}, {10, 0}, {10, 10}, {-1, 1}},
                    // Nearly doubling back: capped at 1/0.35 along the bisector.
                    NormalCase{"SharpCornerCapped", {0, 0}, {10, 0}, {0, 1}, {-2.8536f, 0.1423f}},
                    NormalCase{"Reversal", {0, 0}, {10, 0}, {0, 0}, {0, 1}},
                    NormalCase{"RepeatedPrevUsesNext", {5, 5}, {5, 5}, {5, 9}, {-1, 0}},
                    NormalCase{"RepeatedNextUsesPrev", {0, 0}, {3, 0}, {3, 0}, {0, 1}},
                    NormalCase{"AllSamePoint", {2, 2}, {2, 2}, {2, 2}, {0, 0}}),
    [](const auto& info) { return std::string(info.param.Name); });

// Sweeps the outgoing edge through a full circle. Uncapped, the length is one over the cosine of
// half the turn: 1 when straight, 1.41 at 90°, and past the cap of 2.857 from a turn of about
// 139°. The lower bound ensures that the band is never pinched at a corner.
TEST(VectorMeshNormal, NeverLongerThanTheMiterCap) {
    for (int deg = 0; deg < 360; deg += 5) {
        float a = static_cast<float>(deg) * std::numbers::pi_v<float> / 180;
        Vec2 n = VectorMesh::Normal({-10, 0}, {0, 0}, {10 * std::cos(a), 10 * std::sin(a)});
        EXPECT_LE(n.Length(), 1 / 0.35f + 1e-3f) << deg;
        EXPECT_GE(n.Length(), 1 - 1e-4f) << deg;
    }
}

// Vertex and triangle counts of bands along paths.
struct StripCountCase {
    int Points;
    bool Closed;
    size_t Vertices, Indices;
};

class StripCountTest : public testing::TestWithParam<StripCountCase> {};

// The points zigzag by 7 so that each interior station has a real corner. The counts leave out the
// leading circle's 4 vertices and 6 indices, which are there to make the strip's indices start
// from an offset.
TEST_P(StripCountTest, AddsTwoVerticesPerStationAndTwoTrianglesPerSegment) {
    const StripCountCase& c = GetParam();
    std::vector<Vec2> pts;
    for (int i = 0; i < c.Points; ++i) pts.push_back({10.0f * i, (i % 2) * 7.0f});
    VectorMesh m;
    m.Circle(0, 0, 1, Red);
    m.Strip(pts, c.Closed, 4, 4, Red, Red, 0);
    EXPECT_EQ(m.VertexCount() - 4, c.Vertices);
    EXPECT_EQ(m.IndexCount() - 6, c.Indices);
    ExpectListsEqualLength(m);
    // Starts at the strip's first index; a closed strip that ran on past its last station would
    // point beyond the vertex list.
    for (size_t i = 6; i < m.IndexCount(); ++i) EXPECT_LT(m.Indices()[i], m.VertexCount());
}

// A closed strip repeats its first station at the end: 3 points make 4 stations, so 8 vertices,
// and 3 segments of 6 indices, so 18. Fewer than two points add nothing, whether open or closed.
INSTANTIATE_TEST_SUITE_P(Paths, StripCountTest,
                         testing::Values(StripCountCase{0, false, 0, 0}, StripCountCase{1, false, 0, 0},
                                         StripCountCase{1, true, 0, 0}, StripCountCase{2, false, 4, 6},
                                         StripCountCase{5, false, 10, 24}, StripCountCase{3, true, 8, 18},
                                         StripCountCase{6, true, 14, 36}));

TEST(VectorMeshStrip, StationsCarryWidthColourAndSide) {
    const std::vector<Vec2> pts{{0, 0}, {10, 0}, {20, 0}};
    VectorMesh m;
    m.Circle(0, 0, 1, Red);
    m.Strip(pts, false, 2, 6, 0xFF000000u, 0x00FF00FFu, 1, 0.7f);
    // The middle station lies halfway between the end colours. Each byte is 127.5 there and is cut
    // to 127, or 7F, not rounded up.
    const uint32_t expectedColor[3] = {0xFF000000u, 0x7F7F007Fu, 0x00FF00FFu};
    const float expectedHalf[3] = {1, 2, 3};
    for (int i = 0; i < 3; ++i) {
        float half = expectedHalf[i];
        // The vertices lie beyond the visible half width by the margin of 2 and 3.2 times the
        // sigma of 1, so the middle station has half = 2 and h = 7.2.
        float h = half + 2 + 3.2f;
        for (int side = 0; side < 2; ++side) {
            size_t v = 4 + 2 * i + side;
            float sign = side == 0 ? -1.0f : 1.0f;
            EXPECT_NEAR(m.Positions()[v].X, pts[i].X, Eps);
            EXPECT_NEAR(m.Positions()[v].Y, sign * h, Eps);
            EXPECT_EQ(m.Colors()[v], expectedColor[i]) << i;
            // The second component runs from -1 on the right of travel to 1 on the left. Together
            // with h in channel 1 it gives the distance from the centre line, which is compared
            // with the half width there.
            ExpectVec4(m.Channel(0)[v], {0, sign, 5, 0.7f}, "u0");
            ExpectVec4(m.Channel(1)[v], {h, half, 0, 1}, "u1");
            for (int k = 2; k < 5; ++k) ExpectVec4(m.Channel(k)[v], VectorMesh::NoGrad, "grad");
        }
    }
    // Each segment joins its two stations with two triangles, and neighbouring segments share the
    // station between them, so a bend leaves no gap.
    EXPECT_EQ(Indices(m, 6), (std::vector<uint32_t>{4, 5, 6, 5, 7, 6, 6, 7, 8, 7, 9, 8}));
}

TEST(VectorMeshStrip, ClosedStripEndsWhereItStartedWithoutSeam) {
    const std::vector<Vec2> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    VectorMesh m;
    m.Strip(square, true, 4, 4, Red, Red, 0);
    ASSERT_EQ(m.VertexCount(), 10u);
    for (int side = 0; side < 2; ++side) {
        // Vertices 8 and 9 are the repeated first station. They need the same mitre as vertices 0
        // and 1, or a notch would show where the outline closes.
        EXPECT_NEAR(m.Positions()[8 + side].X, m.Positions()[side].X, Eps);
        EXPECT_NEAR(m.Positions()[8 + side].Y, m.Positions()[side].Y, Eps);
    }
    // The first corner is mitred against the last edge: with h = 2 + 2 its vertices sit on the
    // diagonal through the corner, one outside the square and one inside.
    EXPECT_NEAR(m.Positions()[0].X, -4, Eps);
    EXPECT_NEAR(m.Positions()[0].Y, -4, Eps);
    EXPECT_NEAR(m.Positions()[1].X, 4, Eps);
    EXPECT_NEAR(m.Positions()[1].Y, 4, Eps);
}

// The path turns back almost completely at (100, 0). An uncapped mitre would be about 100 times
// the offset of 7, throwing the vertices some 700 units away; the cap limits this to 20.
TEST(VectorMeshStrip, SharpCornerDoesNotSpike) {
    const std::vector<Vec2> hairpin{{0, 0}, {100, 0}, {0, 2}};
    VectorMesh m;
    m.Strip(hairpin, false, 10, 10, Red, Red, 0);
    for (int side = 0; side < 2; ++side) {
        // Vertices 2 and 3 belong to the middle station, the sharp corner itself.
        Vec2 off{m.Positions()[2 + side].X - 100, m.Positions()[2 + side].Y};
        EXPECT_LE(off.Length(), (5 + 2) / 0.35f + Eps);
    }
}

// Nothing is interpolated between the ends here: each station takes its own entry. The widths 2, 8
// and 4 put the vertices at 3, 6 and 4 from the line, half the width plus the margin of 2.
TEST(VectorMeshRibbon, TakesWidthAndColourPerPoint) {
    const std::vector<Vec2> pts{{0, 0}, {10, 0}, {20, 0}};
    const std::vector<float> widths{2, 8, 4};
    const std::vector<uint32_t> cols{Red, Green, Blue};
    VectorMesh m;
    m.Ribbon(pts, widths, cols, 0, 0.1f);
    ASSERT_EQ(m.VertexCount(), 6u);
    EXPECT_EQ(m.IndexCount(), 12u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(m.Colors()[2 * i], cols[i]);
        EXPECT_EQ(m.Colors()[2 * i + 1], cols[i]);
        EXPECT_NEAR(m.Positions()[2 * i + 1].Y, widths[i] / 2 + 2, Eps);
        ExpectVec4(m.Channel(1)[2 * i], {widths[i] / 2 + 2, widths[i] / 2, 0, 0}, "u1");
    }
}

// The widths and colours must each have exactly one entry per point. A mismatch is rejected before
// anything is written, so the mesh never holds part of a ribbon. The single point fails although
// its lists do match.
TEST(VectorMeshRibbon, TooFewPointsOrMismatchedListsAddNothing) {
    const std::vector<Vec2> one{{0, 0}};
    const std::vector<Vec2> three{{0, 0}, {1, 0}, {2, 0}};
    const std::vector<float> w1{1}, w3{1, 1, 1};
    const std::vector<uint32_t> c1{Red}, c3{Red, Red, Red};
    VectorMesh m;
    m.Ribbon(one, w1, c1, 0);
    m.Ribbon(three, w1, c3, 0);
    m.Ribbon(three, w3, c1, 0);
    EXPECT_EQ(m.VertexCount(), 0u);
    EXPECT_EQ(m.IndexCount(), 0u);
}

// Rect takes a corner and a size, so (1, 2) with 10 by 20 ends at (11, 22). Flat shapes get no
// margin and zero parameters, since the quad is the shape itself. RectGradient gives its first
// colour to the edge with the smaller y.
TEST(VectorMeshFlat, RectsLayOutCornersAndColours) {
    VectorMesh m;
    m.Rect(1, 2, 10, 20, Red, 0.5f);
    m.RectGradient(0, 0, 4, 8, Blue, Green);
    ASSERT_EQ(m.VertexCount(), 8u);
    EXPECT_EQ(Indices(m), (std::vector<uint32_t>{0, 2, 1, 1, 2, 3, 4, 6, 5, 5, 6, 7}));
    const Vec2 corners[4] = {{1, 2}, {11, 2}, {1, 22}, {11, 22}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(m.Positions()[k].X, corners[k].X);
        EXPECT_FLOAT_EQ(m.Positions()[k].Y, corners[k].Y);
        EXPECT_EQ(m.Colors()[k], Red);
        ExpectVec4(m.Channel(0)[k], {0, 0, 6, 0.5f}, "u0");
        ExpectVec4(m.Channel(1)[k], {0, 0, 0, 0}, "u1");
    }
    const uint32_t gradient[4] = {Blue, Blue, Green, Green};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(m.Colors()[4 + k], gradient[k]);
        ExpectVec4(m.Channel(0)[4 + k], {0, 0, 6, 0}, "u0");
    }
}

// The centre comes first as vertex 4 and the outline follows as 5 to 8. The last triangle, 4, 8,
// 5, reuses the first outline vertex, so callers must not repeat the first point at the end.
TEST(VectorMeshFlat, FanClosesBackToTheFirstPoint) {
    const std::vector<Vec2> pts{{10, 0}, {0, 10}, {-10, 0}, {0, -10}};
    VectorMesh m;
    m.Circle(0, 0, 1, Red);
    m.FillFan(0, 0, pts, Red, Blue, 0);
    ASSERT_EQ(m.VertexCount(), 9u);
    EXPECT_EQ(Indices(m, 6), (std::vector<uint32_t>{4, 5, 6, 4, 6, 7, 4, 7, 8, 4, 8, 5}));
    EXPECT_EQ(m.Colors()[4], Red);
    for (size_t v = 5; v < 9; ++v) EXPECT_EQ(m.Colors()[v], Blue);
}

// The centre is vertex 0, and each point then adds an inner vertex with the middle colour and an
// outer one with the edge colour. Each segment takes three triangles, one from the centre to the
// inner ring and two between the rings, so 3 points give 27 indices.
TEST(VectorMeshFlat, BlobFillRingsTheGradientCentre) {
    const std::vector<Vec2> pts{{10, 0}, {0, 10}, {-10, 0}};
    VectorMesh m;
    m.BlobFill(pts, 2, 0, Red, Green, 0.5f, Blue, 0);
    ASSERT_EQ(m.VertexCount(), 7u);
    EXPECT_EQ(Indices(m), (std::vector<uint32_t>{0, 1, 3, 1, 2, 3, 3, 2, 4, 0, 3, 5, 3, 4,
                                                 5, 5, 4, 6, 0, 5, 1, 5, 6, 1, 1, 6, 2}));
    EXPECT_EQ(m.Colors()[0], Red);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(m.Colors()[1 + 2 * k], Green);
        EXPECT_EQ(m.Colors()[2 + 2 * k], Blue);
        // The inner ring is scaled about the given centre and not about zero: the point at x = 10
        // moves to 2 + 8 * 0.5 = 6.
        EXPECT_FLOAT_EQ(m.Positions()[1 + 2 * k].X, 2 + (pts[k].X - 2) * 0.5f);
        EXPECT_FLOAT_EQ(m.Positions()[1 + 2 * k].Y, pts[k].Y * 0.5f);
        EXPECT_FLOAT_EQ(m.Positions()[2 + 2 * k].X, pts[k].X);
    }
}

// Each call leaves its centre vertex behind, but without indices nothing is drawn.
TEST(VectorMeshFlat, EmptyOutlinesAddOnlyTheCentre) {
    VectorMesh m;
    m.FillFan(0, 0, {}, Red, Blue, 0);
    m.BlobFill({}, 0, 0, Red, Green, 0.5f, Blue, 0);
    EXPECT_EQ(m.VertexCount(), 2u);
    EXPECT_EQ(m.IndexCount(), 0u);
}

// A mesh is refilled frame after frame, so Clear must drop the contents but keep the memory. 3000
// circles need 12000 vertices, which forces the lists past their initial capacity; the second,
// slightly smaller fill must then fit without another allocation.
TEST(VectorMeshLists, ClearEmptiesAndKeepsGrownCapacity) {
    VectorMesh m;
    EXPECT_GE(m.VertexCapacity(), VectorMesh::InitialVertexCapacity);
    EXPECT_GE(m.IndexCapacity(), VectorMesh::InitialIndexCapacity);
    for (int i = 0; i < 3000; ++i) m.Circle(static_cast<float>(i), 0, 5, Red);
    m.Strip(Path, true, 3, 3, Red, Red, 1);
    m.BlobFill(Path, 0, 0, Red, Green, 0.3f, Blue);
    ExpectListsEqualLength(m);
    size_t vCap = m.VertexCapacity();
    size_t iCap = m.IndexCapacity();
    EXPECT_GT(vCap, VectorMesh::InitialVertexCapacity);
    m.Clear();
    EXPECT_EQ(m.VertexCount(), 0u);
    EXPECT_EQ(m.IndexCount(), 0u);
    for (int k = 0; k < 5; ++k) EXPECT_TRUE(m.Channel(k).empty());
    EXPECT_EQ(m.VertexCapacity(), vCap);
    EXPECT_EQ(m.IndexCapacity(), iCap);
    for (int i = 0; i < 3000; ++i) m.Circle(static_cast<float>(i), 0, 5, Red);
    EXPECT_EQ(m.VertexCapacity(), vCap) << "a frame of the same size fits without growing";
}

TEST(VectorMeshCol, ConvertsEachByte) {
    // Bytes are taken from the lowest upwards as red, green, blue and alpha: 00, 40, FF and 80
    // become 0, 64/255, 1 and 128/255.
    ExpectVec4(VectorMesh::Col(0x80FF4000u), {0, 64 / 255.0f, 1, 128 / 255.0f}, "col");
    ExpectVec4(VectorMesh::Col(0xFFFFFFFFu), {1, 1, 1, 1}, "white");
}

TEST(VectorMeshUi, WritesEveryVertexAndTriangleIntoTheList) {
    VectorMesh m;
    // The disc fills the gradient channels with real colours and the strip adds a different index
    // pattern, so a swapped channel or an assumption that everything is a quad would show up.
    m.Disc(1, 2, 10, Red, Green, 0.5f, Blue, 0.4f);
    m.Strip(Path, false, 2, 4, Red, Blue, 1);
    Platform::UIVertexList vh;
    // Old contents that WriteTo must replace; if it appended, the counts would be too high and the
    // indices shifted.
    vh.AddVert({});
    vh.AddTriangle(0, 0, 0);
    m.WriteTo(vh);
    ASSERT_EQ(vh.VertexCount(), m.VertexCount());
    EXPECT_EQ(vh.Indices(), Indices(m));
    for (size_t v = 0; v < m.VertexCount(); ++v) {
        Platform::UIVertex u = vh.Vertex(v);
        EXPECT_EQ(u.Position, m.Positions()[v]);
        EXPECT_EQ(u.Color, m.Colors()[v]);
        EXPECT_EQ(u.U0, m.Channel(0)[v]);
        EXPECT_EQ(u.U1, m.Channel(1)[v]);
        EXPECT_EQ(u.U2, m.Channel(2)[v]);
        EXPECT_EQ(u.U3, m.Channel(3)[v]);
        EXPECT_EQ(u.U4, m.Channel(4)[v]);
    }
    // The list also hands out its data as one stream per attribute. Each must be as long as the
    // vertex count, up to the last channel.
    Platform::MeshStreams streams = vh.Streams();
    EXPECT_EQ(streams.Positions.size(), m.VertexCount());
    EXPECT_EQ(streams.Channels[4].size(), m.VertexCount());
    EXPECT_EQ(streams.Channels[4][0], m.Channel(4)[0]);
}

}  // namespace
}  // namespace Ovalisk::Game
