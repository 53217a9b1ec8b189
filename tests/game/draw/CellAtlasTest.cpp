#include "game/draw/CellAtlas.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "game/draw/CellArt.h"
#include "game/draw/Theme.h"
#include "game/draw/VectorBatch.h"
#include "game/draw/VectorMesh.h"
#include "platform/Material.h"
#include "platform/Resources.h"
#include "platform/Texture.h"
#include "tests/support/GlTest.h"

namespace Ovalisk::Game {
namespace {

using Platform::Vec4;
namespace fs = std::filesystem;

// Every test starts with an unloaded atlas and a log that records lines; a test that writes its
// own atlas files points the resources at a fresh temporary folder.
class CellAtlasTest : public Platform::Testing::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        CellAtlas::Reset();
        CellAtlas::SetLogSink([this](const std::string& line) { lines.push_back(line); });
    }

    void TearDown() override {
        CellAtlas::SetLogSink(nullptr);
        CellAtlas::Reset();
        Platform::Resources::SetRoot({});
        if (!folder.empty()) fs::remove_all(folder);
        GlTest::TearDown();
    }

    // A resources folder holding Cells/CellAtlas.json with `json` and, unless told otherwise, a
    // small valid PNG beside it.
    void UseAtlas(const std::string& json, bool png = true) {
        folder = fs::temp_directory_path() /
                 ("ovalisk-cellatlas-" +
                  std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder);
        fs::create_directories(folder / "Cells");
        if (!json.empty()) std::ofstream(folder / "Cells" / "CellAtlas.json") << json;
        if (png) {
            std::vector<uint8_t> pixels(4 * 4 * 4, 200);
            ASSERT_TRUE(stbi_write_png((folder / "Cells" / "CellAtlas.png").string().c_str(), 4, 4, 4,
                                       pixels.data(), 16));
        }
        Platform::Resources::SetRoot(folder);
    }

    std::vector<std::string> lines;
    fs::path folder;
};

const Vec4 Zero{0, 0, 0, 0};

TEST_F(CellAtlasTest, TheCommittedAtlasHoldsEveryLookTheGameAsksFor) {
    for (const char* key : {"P", "B", "V", "S", "R", "O", "N"}) {
        for (int tier = 0; tier < 3; ++tier) {
            Vec4 r = CellAtlas::Shell(key, tier);
            EXPECT_GT(r.Z, 0) << key << tier;
            EXPECT_GT(r.W, 0) << key << tier;
            EXPECT_LE(r.X + r.Z, 1.0f + 1e-6f) << key << tier;
            EXPECT_LE(r.Y + r.W, 1.0f + 1e-6f) << key << tier;
        }
    }
    EXPECT_GT(CellAtlas::Mini(0).Z, 0);
    EXPECT_GT(CellAtlas::Mini(1).Z, 0);
    EXPECT_NE(CellAtlas::Mini(0), CellAtlas::Mini(1));
    for (const char* key : {"P", "B", "V", "R", "O", "W"}) {
        EXPECT_GT(CellAtlas::Rect(std::string("scale/") + key).Z, 0) << key;
    }
    EXPECT_TRUE(CellAtlas::Loaded());
    EXPECT_TRUE(lines.empty());
    EXPECT_GT(CellAtlas::Ring(), 0);
    EXPECT_GT(CellAtlas::ScaleSpan(), 0);
    ASSERT_NE(CellAtlas::Texture(), nullptr);
    EXPECT_EQ(CellAtlas::Texture()->Width(), 2048);
    // The sprite shape reads the atlas through the batches' shared material.
    ASSERT_NE(VectorBatch::SharedMaterial(), nullptr);
    EXPECT_EQ(VectorBatch::SharedMaterial()->GetTexture("_CellAtlas"), CellAtlas::Texture());
}

// Code that runs before the window has its GL context sees an empty atlas; once the context exists
// the atlas loads and the looks asked for earlier must show, not the empty answers of that time.
TEST_F(CellAtlasTest, LookupsBeforeTheContextDoNotHideTheAtlasOnceItLoads) {
    Platform::Window* window = SharedWindow();
    SDL_GL_MakeCurrent(window->Handle(), nullptr);
    Vec4 earlyShell = CellAtlas::Shell("P", 1);
    Vec4 earlyScale = CellAtlas::Scale("N");
    window->MakeCurrent();
    EXPECT_EQ(earlyShell, Zero);
    EXPECT_EQ(earlyScale, Zero);
    EXPECT_GT(CellAtlas::Shell("P", 1).Z, 0);
    EXPECT_GT(CellAtlas::Scale("N").Z, 0);
    EXPECT_EQ(CellAtlas::Scale("N"), CellAtlas::Rect("scale/W"));
    EXPECT_TRUE(CellAtlas::Loaded());
    EXPECT_TRUE(lines.empty());
}

TEST_F(CellAtlasTest, LookupsAnswerTheDescribedRectanglesAndZerosForTheRest) {
    UseAtlas(R"({"size": [4, 4],
        "shells": [{"name": "P0", "r": [0, 0, 0.5, 0.5]}, {"name": "P2", "r": [0.5, 0, 0.5, 0.5]},
                   {"name": "MA", "r": [0, 0.5, 0.25, 0.25]}, {"name": "R1", "r": [0.1, 0.2, 0.3]}],
        "scales": [{"name": "W", "r": [0.5, 0.5, 0.5, 0.5]}, {"name": "P", "r": [0.75, 0.75, 0.25, 0.25]}],
        "ring": 0.4, "scaleSpan": 40, "scaleLen": 12})");
    EXPECT_EQ(CellAtlas::Shell("P", 0), (Vec4{0, 0, 0.5f, 0.5f}));
    EXPECT_EQ(CellAtlas::Shell("P", 1), Zero);
    EXPECT_EQ(CellAtlas::Shell("P", 2), (Vec4{0.5f, 0, 0.5f, 0.5f}));
    // Tiers are clamped to 0..2.
    EXPECT_EQ(CellAtlas::Shell("P", -4), CellAtlas::Shell("P", 0));
    EXPECT_EQ(CellAtlas::Shell("P", 9), CellAtlas::Shell("P", 2));
    // A rectangle that is not four numbers reads as absent.
    EXPECT_EQ(CellAtlas::Shell("R", 1), Zero);
    EXPECT_EQ(CellAtlas::Shell("B", 0), Zero);
    EXPECT_EQ(CellAtlas::Mini(0), (Vec4{0, 0.5f, 0.25f, 0.25f}));
    EXPECT_EQ(CellAtlas::Mini(1), Zero);
    EXPECT_EQ(CellAtlas::Mini(-1), Zero);
    // The rainbow skin and neutral share the white scale.
    EXPECT_EQ(CellAtlas::Scale("S"), (Vec4{0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(CellAtlas::Scale("N"), CellAtlas::Scale("S"));
    EXPECT_EQ(CellAtlas::Scale("P"), (Vec4{0.75f, 0.75f, 0.25f, 0.25f}));
    EXPECT_EQ(CellAtlas::Scale("O"), Zero);
    EXPECT_EQ(CellAtlas::Rect("shell/nothing"), Zero);
    EXPECT_FLOAT_EQ(CellAtlas::Ring(), 0.4f);
    EXPECT_FLOAT_EQ(CellAtlas::ScaleSpan(), 40);
    EXPECT_FLOAT_EQ(CellAtlas::ScaleLen(), 12);
    EXPECT_FLOAT_EQ(CellAtlas::ShellHalf(30), 30 / 0.4f * 0.5f);
    EXPECT_TRUE(lines.empty());
}

TEST_F(CellAtlasTest, SizesThatWouldBreakTheDrawingKeepTheirDefaults) {
    UseAtlas(R"({"shells": [], "scales": [], "ring": 0, "scaleSpan": -3, "scaleLen": "long"})");
    EXPECT_FLOAT_EQ(CellAtlas::Ring(), 0.27f);
    EXPECT_FLOAT_EQ(CellAtlas::ScaleSpan(), 56);
    EXPECT_FLOAT_EQ(CellAtlas::ScaleLen(), 20.5f);
    EXPECT_TRUE(CellAtlas::Loaded());
}

struct BadValueCase {
    const char* Name;
    const char* Json;
    const char* Says;
};

class CellAtlasBadValueTest : public CellAtlasTest, public testing::WithParamInterface<BadValueCase> {};

// Values that pass a `> 0` test but make shells or scales vanish (or cover the field) keep their
// defaults, and the atlas says so in one line instead of drawing wrongly in silence.
TEST_P(CellAtlasBadValueTest, KeepsTheDefaultAndSaysWhichValue) {
    const BadValueCase& c = GetParam();
    UseAtlas(c.Json);
    EXPECT_FLOAT_EQ(CellAtlas::Ring(), 0.27f);
    EXPECT_FLOAT_EQ(CellAtlas::ScaleSpan(), 56);
    EXPECT_FLOAT_EQ(CellAtlas::ScaleLen(), 20.5f);
    EXPECT_EQ(CellAtlas::Shell("P", 0), Zero);
    EXPECT_EQ(CellAtlas::Shell("P", 1), (Vec4{0, 0, 0.5f, 0.5f})) << "the sound rest of the atlas loads";
    EXPECT_TRUE(CellAtlas::Loaded());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind(CellAtlas::BadValueError, 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(c.Says), std::string::npos) << lines[0];
}

#define ATLAS_WITH(extra) R"({"shells": [{"name": "P1", "r": [0, 0, 0.5, 0.5]})" extra "}"

INSTANTIATE_TEST_SUITE_P(
    Atlas, CellAtlasBadValueTest,
    testing::Values(
        BadValueCase{"TinyRing", ATLAS_WITH(R"(], "ring": 1e-40)"), "ring 1e-40 lies outside"},
        BadValueCase{"HugeSpan", ATLAS_WITH(R"(], "scaleSpan": 1e39)"), "scaleSpan 1e+39 lies outside"},
        BadValueCase{"NegativeLength", ATLAS_WITH(R"(], "scaleLen": -5)"), "scaleLen -5 lies outside"},
        BadValueCase{"ZeroRing", ATLAS_WITH(R"(], "ring": 0)"), "ring 0 lies outside"},
        BadValueCase{"WordForALength", ATLAS_WITH(R"(], "scaleLen": "long")"), "scaleLen is not a number"},
        BadValueCase{"HugeRectangle", ATLAS_WITH(R"(, {"name": "P0", "r": [0, 0, 1e39, 0.5]}])"),
                     "shells \"P0\" reaches outside"},
        BadValueCase{"RectanglePastTheEdge", ATLAS_WITH(R"(, {"name": "P0", "r": [0.75, 0, 0.5, 0.5]}])"),
                     "shells \"P0\" reaches outside"}),
    [](const auto& info) { return std::string(info.param.Name); });

#undef ATLAS_WITH

struct MissingCase {
    const char* Name;
    const char* Json;  // empty: no description file
    bool Png;
    bool WithReason;  // a broken description adds why to the line
};

class CellAtlasMissingTest : public CellAtlasTest, public testing::WithParamInterface<MissingCase> {};

TEST_P(CellAtlasMissingTest, LogsTheErrorOnceAndLeavesEverythingEmpty) {
    const MissingCase& c = GetParam();
    UseAtlas(c.Json, c.Png);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(CellAtlas::Shell("P", 1), Zero);
        EXPECT_EQ(CellAtlas::Scale("P"), Zero);
        EXPECT_EQ(CellAtlas::Mini(1), Zero);
    }
    ASSERT_EQ(lines.size(), 1u);
    if (c.WithReason) {
        EXPECT_EQ(lines[0].rfind(CellAtlas::MissingError, 0), 0u) << lines[0];
    } else {
        EXPECT_EQ(lines[0], CellAtlas::MissingError);
    }
    EXPECT_FALSE(CellAtlas::Loaded());
    EXPECT_EQ(CellAtlas::Texture(), nullptr);
    EXPECT_FLOAT_EQ(CellAtlas::Ring(), 0.27f);
    EXPECT_FLOAT_EQ(CellAtlas::ScaleSpan(), 56);

    // Cells still draw: halo and core, and no sprite.
    VectorMesh m;
    float r = CellArt::Orb(m, 0, 0, 30, 1, "P", Theme::White, nullptr, Theme::White, false, 0, 0, 0, 1, 1, 1);
    EXPECT_GT(r, 0);
    ASSERT_EQ(m.VertexCount(), 8u);
    for (const Platform::Vec4& u0 : m.Channel(0)) EXPECT_NE(u0.Z, VectorMesh::TSprite);
    EXPECT_EQ(lines.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Atlas, CellAtlasMissingTest,
                         testing::Values(MissingCase{"NoFiles", "", false, false},
                                         MissingCase{"NoImage", R"({"shells": []})", false, false},
                                         MissingCase{"NoDescription", "", true, false},
                                         MissingCase{"BrokenDescription", "{\"shells\": [", true, true},
                                         MissingCase{"DescriptionNotAnObject", "[1, 2]", true, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Start-up decodes the atlas on a worker thread before the window exists and uploads it once the
// context is there; a broken installation must read just as it does without the head start.
TEST_P(CellAtlasMissingTest, APrefetchedLoadLogsTheSameLine) {
    const MissingCase& c = GetParam();
    UseAtlas(c.Json, c.Png);
    EXPECT_EQ(CellAtlas::Shell("P", 1), Zero);
    ASSERT_EQ(lines.size(), 1u);
    CellAtlas::Reset();
    CellAtlas::Prefetch();
    EXPECT_EQ(CellAtlas::Shell("P", 1), Zero);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], lines[0]);
    EXPECT_EQ(CellAtlas::Texture(), nullptr);
}

// Start-up hands the atlas over in the first frame after its decoding has ended, without waiting
// for it; a broken installation reads just the same that way, and not before the hand-over.
TEST_P(CellAtlasMissingTest, AHandOverAfterTheDecodingLogsTheSameLine) {
    const MissingCase& c = GetParam();
    UseAtlas(c.Json, c.Png);
    EXPECT_EQ(CellAtlas::Shell("P", 1), Zero);
    ASSERT_EQ(lines.size(), 1u);
    CellAtlas::Reset();
    CellAtlas::Prefetch();
    while (!CellAtlas::Decoded()) std::this_thread::yield();
    EXPECT_EQ(lines.size(), 1u);
    CellAtlas::Load();
    EXPECT_FALSE(CellAtlas::Decoded());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], lines[0]);
}

TEST_F(CellAtlasTest, AnImageThatDoesNotDecodeSaysWhyWithOrWithoutPrefetch) {
    UseAtlas(R"({"shells": [{"name": "P1", "r": [0, 0, 0.5, 0.5]}]})", false);
    std::ofstream(folder / "Cells" / "CellAtlas.png") << "not a picture";
    for (bool prefetch : {false, true}) {
        CellAtlas::Reset();
        if (prefetch) CellAtlas::Prefetch();
        EXPECT_EQ(CellAtlas::Shell("P", 1), Zero) << prefetch;
    }
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind(std::string(CellAtlas::MissingError) + " (image \"Cells/CellAtlas.png\" cannot be decoded", 0),
              0u)
        << lines[0];
    EXPECT_EQ(lines[1], lines[0]);
}

// A prefetch made without a context, with lookups before the context, still loads the same atlas.
TEST_F(CellAtlasTest, APrefetchedAtlasIsTheAtlasALoadReads) {
    std::vector<Vec4> direct;
    auto rects = [] {
        std::vector<Vec4> out;
        for (const char* key : {"P", "B", "V", "S", "R", "O", "N"})
            for (int tier = 0; tier < 3; ++tier) out.push_back(CellAtlas::Shell(key, tier));
        for (const char* key : {"P", "B", "V", "R", "O", "W"}) out.push_back(CellAtlas::Scale(key));
        out.push_back(CellAtlas::Mini(0));
        out.push_back(CellAtlas::Mini(1));
        out.push_back({CellAtlas::Ring(), CellAtlas::ScaleSpan(), CellAtlas::ScaleLen(), 0});
        return out;
    };
    direct = rects();
    const int width = CellAtlas::Texture()->Width(), height = CellAtlas::Texture()->Height();

    CellAtlas::Reset();
    Platform::Window* window = SharedWindow();
    SDL_GL_MakeCurrent(window->Handle(), nullptr);
    CellAtlas::Prefetch();
    CellAtlas::Prefetch();
    EXPECT_EQ(CellAtlas::Shell("P", 1), Zero);
    window->MakeCurrent();
    EXPECT_EQ(rects(), direct);
    EXPECT_TRUE(CellAtlas::Loaded());
    ASSERT_NE(CellAtlas::Texture(), nullptr);
    EXPECT_EQ(CellAtlas::Texture()->Width(), width);
    EXPECT_EQ(CellAtlas::Texture()->Height(), height);
    EXPECT_EQ(VectorBatch::SharedMaterial()->GetTexture("_CellAtlas"), CellAtlas::Texture());
    EXPECT_TRUE(lines.empty());
    // Once loaded there is nothing left to prefetch.
    CellAtlas::Prefetch();
    EXPECT_TRUE(CellAtlas::Loaded());
}

// A start-up closed before it needed the atlas drops the decoding; a later lookup reads the files
// itself and finds the same atlas.
TEST_F(CellAtlasTest, ADroppedPrefetchLeavesTheNextLoadToReadTheFiles) {
    const Vec4 direct = CellAtlas::Shell("P", 1);
    ASSERT_GT(direct.Z, 0);
    CellAtlas::Reset();
    CellAtlas::Prefetch();
    CellAtlas::DropPrefetch();
    EXPECT_FALSE(CellAtlas::Decoded());
    EXPECT_FALSE(CellAtlas::Loaded());
    EXPECT_EQ(CellAtlas::Shell("P", 1), direct);
    EXPECT_TRUE(CellAtlas::Loaded());
    EXPECT_TRUE(lines.empty());
    CellAtlas::DropPrefetch();
    EXPECT_TRUE(CellAtlas::Loaded());
}

struct KeyCase {
    int Faction;
    const char* Skin;  // nullptr: the current skin
    const char* Current;
    const char* Key;
};

TEST(CellAtlasKeyTest, FactionAndSkinGiveTheLook) {
    const KeyCase cases[] = {
        {3, nullptr, "green", "O"},   {2, "cyan", "cyan", "R"},    {0, nullptr, "purple", "N"},
        {7, nullptr, "green", "N"},   {-1, nullptr, "green", "N"}, {1, nullptr, "green", "P"},
        {1, nullptr, "cyan", "B"},    {1, nullptr, "purple", "V"}, {1, nullptr, "galaxy", "S"},
        {1, "cyan", "green", "B"},    {1, "galaxy", "cyan", "S"},  {1, "green", "purple", "P"},
        {1, nullptr, "unknown", "P"},
    };
    for (const KeyCase& c : cases) {
        Theme::SetSkin(c.Current);
        const Theme::Skin* skin = c.Skin ? Theme::FindSkin(c.Skin) : nullptr;
        EXPECT_EQ(CellAtlas::Key(c.Faction, skin), c.Key)
            << c.Faction << " " << (c.Skin ? c.Skin : "-") << " " << c.Current;
    }
    Theme::SetSkin("green");
}

TEST(CellAtlasKeyTest, RainbowAndNeutralUseTheWhiteScale) {
    const std::pair<const char*, const char*> cases[] = {{"S", "W"}, {"N", "W"}, {"P", "P"}, {"B", "B"},
                                                         {"V", "V"}, {"R", "R"}, {"O", "O"}, {"X", "X"}};
    for (const auto& [key, scale] : cases) EXPECT_EQ(CellAtlas::ScaleKey(key), scale) << key;
}

}  // namespace
}  // namespace Ovalisk::Game
