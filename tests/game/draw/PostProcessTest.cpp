#include "game/draw/PostProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>

#include "game/draw/FieldCamera.h"
#include "game/draw/VectorBatch.h"
#include "platform/Camera.h"
#include "platform/Node.h"
#include "platform/RenderTarget.h"
#include "platform/Renderer.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "tests/support/GlTest.h"

namespace Ovalisk::Game {
namespace {

using Platform::Image;

constexpr int W = 256;
constexpr int H = 144;
constexpr uint32_t White = 0xFFFFFFFFu;

// A frame as the game draws it: field camera, one batch, the post-processing stage, written into
// an RGBA8 target that stands in for the window.
class PostProcessTest : public Platform::Testing::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        cam = FieldCamera::Setup(scene);
        cam->SetViewport(W, H);
        cam->OrthoHalfHeight = H / 2.0f;  // one world unit per pixel
        cam->Background = {0, 0, 0, 1};
        post = PostProcess::Setup(scene);
        batch = VectorBatch::Create("Main", scene.Root(), 10);
        screen = MakeTarget(W, H, Platform::TextureFormat::RGBA8);
    }

    void TearDown() override {
        if (screen) screen->Unbind();
        GlTest::TearDown();
    }

    Image Frame(const std::function<void(VectorMesh&)>& draw) {
        batch->V.Clear();
        draw(batch->V);
        EXPECT_TRUE(batch->Commit());
        screen->Bind();
        post->Begin(W, H, cam->Background);
        Platform::Renderer renderer;
        VectorBatch::SubmitAll(renderer);
        renderer.Flush(*cam);
        post->End();
        return ReadPixels();
    }

    Platform::Scene scene;
    Platform::Camera* cam = nullptr;
    PostProcess* post = nullptr;
    VectorBatch* batch = nullptr;
    std::unique_ptr<Platform::RenderTarget> screen;
};

TEST_F(PostProcessTest, VolumeIsMadeOnceWithTheGameProfile) {
    EXPECT_EQ(PostProcess::Setup(scene), post);
    ASSERT_NE(scene.Find("PostProcess"), nullptr);
    EXPECT_EQ(post->Priority, 10);
    EXPECT_FLOAT_EQ(post->Profile.Bloom.Threshold, 1);
    EXPECT_FLOAT_EQ(post->Profile.Bloom.Intensity, 0.75f);
    EXPECT_FLOAT_EQ(post->Profile.Bloom.Scatter, 0.72f);
    EXPECT_FLOAT_EQ(post->Profile.Vignette.Intensity, 0.32f);
    EXPECT_FLOAT_EQ(post->Profile.Vignette.Smoothness, 0.5f);
    EXPECT_EQ(post->Profile.Vignette.Color, (Platform::Vec4{0, 0.02f, 0.05f, 1}));
}

TEST_F(PostProcessTest, DrawsTheWorldInHighDynamicRange) {
    Frame([](VectorMesh& m) { m.Circle(0, 0, 20, White, 2); });
    ASSERT_TRUE(post->Available()) << post->Error();
    ASSERT_NE(post->Hdr(), nullptr);
    EXPECT_EQ(post->Hdr()->Format(), Platform::TextureFormat::R11G11B10F);
    EXPECT_EQ(post->Hdr()->Width(), W);
    EXPECT_EQ(post->LevelCount(), 5);  // a quarter of the screen, 64x36, down to 4x2
}

TEST_F(PostProcessTest, OnlyColoursAboveOneBloom) {
    Image plain = Frame([](VectorMesh& m) { m.Circle(0, 0, 20, White, 0); });
    ASSERT_TRUE(post->Available()) << post->Error();
    Image boosted = Frame([](VectorMesh& m) { m.Circle(0, 0, 20, White, 2); });
    // The packed scene keeps 6 bits of mantissa, so a core just short of white may lose a level.
    EXPECT_NEAR(plain.At(W / 2, H / 2).R, 255, 2);
    EXPECT_EQ(boosted.At(W / 2, H / 2).R, 255);
    for (int dx : {26, 32, 40}) {
        EXPECT_LE(plain.At(W / 2 + dx, H / 2).R, 1) << "an ordinary white shape stays crisp, dx " << dx;
        EXPECT_GE(boosted.At(W / 2 + dx, H / 2).R, 6) << "a boosted shape lights its surroundings, dx " << dx;
    }
    // The glow fades with distance.
    EXPECT_GT(boosted.At(W / 2 + 24, H / 2).R, boosted.At(W / 2 + 60, H / 2).R);
}

// The glow of bright shapes on a 2400 x 1080 screen, one world unit per pixel, against what the
// chain that started at half size and blended its own set of up-targets drew: the brightest
// channel at distances from each shape's edge. Right at an edge the finest half-size level is
// missed; further out the glow is the same.
TEST_F(PostProcessTest, BloomOfBrightShapesKeepsItsEarlierLook) {
    constexpr int BigW = 2400;
    constexpr int BigH = 1080;
    constexpr int Distances[] = {1, 3, 6, 10, 16, 24, 40, 64, 100};
    struct Profile {
        const char* Shape;
        int X, Y, Dx, Dy;  // the first pixel past the edge and the way out, y down
        int Before[9];
    };
    const Profile profiles[] = {
        {"white disk, hdr 2", 1240, 540, 1, 0, {91, 56, 37, 24, 15, 10, 5, 3, 1}},
        {"spark", 1503, 540, 1, 0, {20, 8, 3, 1, 1, 0, 0, 0, 0}},
        {"thin red ring", 618, 540, -1, 0, {59, 29, 14, 7, 4, 2, 1, 1, 0}},
        {"glowing line", 1200, 237, 0, -1, {37, 6, 4, 2, 1, 1, 0, 0, 0}},
        {"yellow disk, hdr 1", 1925, 840, 1, 0, {24, 15, 9, 5, 3, 2, 1, 0, 0}},
    };
    // The sum of every channel of the frame the earlier chain drew.
    constexpr double BeforeSum = 13863794;

    cam->SetViewport(BigW, BigH);
    cam->OrthoHalfHeight = BigH / 2.0f;
    screen = MakeTarget(BigW, BigH, Platform::TextureFormat::RGBA8);
    batch->V.Clear();
    VectorMesh& m = batch->V;
    m.Circle(0, 0, 40, White, 2);
    m.Circle(300, 0, 3, White, 2);
    m.Ring(-500, 0, 80, 4, 0xFF5533FFu, 2);
    m.GlowLine(-200, 300, 200, 300, 6, 0xFFFFCC66u, 1);
    m.Line(-200, -300, 200, -250, 3, White, 1.5f);
    m.Circle(700, -300, 25, 0xFF40D0FFu, 1);
    m.Circle(-700, 300, 30, White, 0.3f);
    ASSERT_TRUE(batch->Commit());
    screen->Bind();
    post->Begin(BigW, BigH, cam->Background);
    Platform::Renderer renderer;
    VectorBatch::SubmitAll(renderer);
    renderer.Flush(*cam);
    post->End();
    ASSERT_TRUE(post->Available()) << post->Error();
    const Image image = ReadPixels();

    const auto brightest = [](Image::Pixel p) { return std::max<int>(p.R, std::max<int>(p.G, p.B)); };
    for (const Profile& p : profiles) {
        for (int i = 0; i < 9; ++i) {
            const int d = Distances[i];
            const int now = brightest(image.At(p.X + d * p.Dx, p.Y + d * p.Dy));
            EXPECT_NEAR(now, p.Before[i], d <= 6 ? 18 : 4) << p.Shape << ", " << d << " px out";
        }
    }
    double sum = 0;
    for (size_t i = 0; i < image.Rgba.size(); ++i) {
        if (i % 4 != 3) sum += image.Rgba[i];
    }
    EXPECT_NEAR(sum / BeforeSum, 1.0, 0.01) << "the frame holds as much light as before";
}

TEST_F(PostProcessTest, VignetteDarkensTheEdgesTowardsDeepBlue) {
    Image image = Frame([](VectorMesh& m) { m.Rect(-W, -H, 2 * W, 2 * H, 0xFF808080u, 0); });
    Image::Pixel centre = image.At(W / 2, H / 2);
    Image::Pixel corner = image.At(0, 0);
    EXPECT_NEAR(centre.R, 128, 2);
    EXPECT_NEAR(centre.B, 128, 2);
    EXPECT_LT(corner.R, centre.R / 2);
    EXPECT_GT(corner.B, corner.R);
    Image::Pixel edge = image.At(W / 2, 0);
    EXPECT_LT(edge.R, centre.R);
    EXPECT_GT(edge.R, corner.R);
}

// The vignette is worked out on a grid and interpolated: it must still follow its curve, within
// the grid's error and the packed scene's (its grey is stored a little low: 6 and 5 bits of
// mantissa, and this driver rounds down).
TEST_F(PostProcessTest, VignetteFollowsItsCurveEverywhere) {
    Image image = Frame([](VectorMesh& m) { m.Rect(-W, -H, 2 * W, 2 * H, 0xFFC0C0C0u, 0); });
    const auto& v = post->Profile.Vignette;
    for (int y = 0; y < H; y += 7) {
        for (int x = 0; x < W; x += 9) {
            const float du = std::fabs((x + 0.5f) / W - 0.5f) * v.Intensity * 3;
            const float dv = std::fabs((y + 0.5f) / H - 0.5f) * v.Intensity * 3;
            const float keep = std::pow(std::clamp(1 - du * du - dv * dv, 0.0f, 1.0f), v.Smoothness * 5);
            const Image::Pixel p = image.At(x, y);
            const float grey = 192.0f;
            EXPECT_NEAR(p.R, grey * (v.Color.X + (1 - v.Color.X) * keep), 3) << x << ", " << y;
            EXPECT_NEAR(p.B, grey * (v.Color.Z + (1 - v.Color.Z) * keep), 3) << x << ", " << y;
        }
    }
}

// The packed scene against half floats, on shapes of every kind the field draws: solid, boosted,
// translucent layers over each other and a soft gradient. Off by a level here and there, by a few
// in bright blues, and no darker or lighter on the whole.
TEST_F(PostProcessTest, PackedSceneDrawsWhatHalfFloatsDraw) {
    const auto draw = [](VectorMesh& m) {
        m.Rect(-W, -H, 2 * W, 2 * H, 0xFF1A2433u, 0);
        m.SoftCircle(-60, 0, 50, 0xFFE0F0FFu, 0x00305080u, 0);
        for (int i = 0; i < 5; ++i) m.Circle(-20 + 12.0f * i, 10, 30, 0x604080FFu, 0);
        m.Circle(60, -20, 14, White, 2);
        m.GlowLine(-100, -50, 100, -40, 4, 0xFFFFCC66u, 1);
        m.Ring(80, 30, 25, 3, 0xFF5533FFu, 1.5f);
    };
    const Image packed = Frame(draw);
    ASSERT_TRUE(post->Available()) << post->Error();
    ASSERT_EQ(post->Hdr()->Format(), Platform::TextureFormat::R11G11B10F);

    Platform::Scene other;
    PostProcess* halfFloat = PostProcess::Setup(other);
    halfFloat->SceneFormat = Platform::TextureFormat::RGBA16F;
    std::swap(post, halfFloat);
    const Image reference = Frame(draw);
    std::swap(post, halfFloat);
    ASSERT_EQ(halfFloat->Hdr()->Format(), Platform::TextureFormat::RGBA16F);

    int worst = 0;
    double drift = 0;
    for (size_t i = 0; i < packed.Rgba.size(); ++i) {
        if (i % 4 == 3) continue;
        const int d = packed.Rgba[i] - reference.Rgba[i];
        worst = std::max(worst, std::abs(d));
        drift += d;
    }
    drift /= static_cast<double>(packed.Rgba.size()) * 3 / 4;
    EXPECT_LE(worst, 6) << "one step of blue's 5-bit mantissa near white is 4 levels";
    EXPECT_NEAR(drift, 0, 0.5) << "mean difference in levels";
}

// What the chain reads and writes on a phone-sized screen: the scene twice (extracting its
// bright parts, then compositing), the window once, and little else.
TEST_F(PostProcessTest, ChainTrafficAtPhoneSize) {
    constexpr int BigW = 2400;
    constexpr int BigH = 1080;
    screen = MakeTarget(BigW, BigH, Platform::TextureFormat::RGBA8);
    screen->Bind();
    post->Begin(BigW, BigH, cam->Background);
    post->End();
    ASSERT_TRUE(post->Available()) << post->Error();
    const PostProcess::Traffic& t = post->LastTraffic();
    const int64_t scene = int64_t{BigW} * BigH * 4;
    const int64_t window = int64_t{BigW} * BigH * 4;
    EXPECT_EQ(post->LevelCount(), 7);  // 600x270 down to 9x4
    EXPECT_EQ(t.Passes, 1 + 6 + 5 + 1 + 1);
    EXPECT_LT(t.Bytes() - 2 * scene - window, 12'000'000) << "the bloom levels cost little beside the scene";
}

// A frame with nothing drawn since Begin leaves the scene as cleared: below the threshold that has
// no bloom, and the chain is skipped for the same picture; a clear bright enough to bloom keeps it.
TEST_F(PostProcessTest, AFrameWithNothingDrawnSkipsTheChainForTheSamePicture) {
    struct Case {
        Platform::Vec4 Clear;
        int PassesWhenEmpty;
    } cases[] = {
        {{0.02f, 0.04f, 0.08f, 1}, 1},
        {{1, 1, 1, 1}, 1},
        {{0.2f, 1.6f, 0.4f, 1}, 1 + 4 + 3 + 1 + 1},
    };
    for (const Case& c : cases) {
        auto frame = [&](bool drewScene) {
            screen->Bind();
            post->Begin(W, H, c.Clear);
            post->End(drewScene);
            return ReadPixels();
        };
        const Image full = frame(true);
        ASSERT_TRUE(post->Available()) << post->Error();
        const int fullPasses = post->LastTraffic().Passes;
        const Image empty = frame(false);
        EXPECT_EQ(post->LastTraffic().Passes, c.PassesWhenEmpty) << c.Clear.Y;
        EXPECT_EQ(fullPasses, 1 + 4 + 3 + 1 + 1);
        EXPECT_TRUE(empty.Rgba == full.Rgba) << "clear " << c.Clear.X << " " << c.Clear.Y << " " << c.Clear.Z;
    }
}

TEST_F(PostProcessTest, ResizingRebuildsTheChain) {
    Frame([](VectorMesh& m) { m.Circle(0, 0, 12, White, 2); });
    screen = MakeTarget(W / 2, H / 2, Platform::TextureFormat::RGBA8);
    cam->SetViewport(W / 2, H / 2);
    screen->Bind();
    post->Begin(W / 2, H / 2, cam->Background);
    post->End();
    EXPECT_EQ(post->Hdr()->Width(), W / 2);
    EXPECT_EQ(post->LevelCount(), 4);
    EXPECT_EQ(ReadPixels().Width, W / 2);
}

// Without its shaders the stage draws straight into the bound framebuffer and says why.
TEST_F(PostProcessTest, MissingShadersFallBackToPlainDrawing) {
    std::filesystem::path empty = std::filesystem::temp_directory_path() / "ovalisk-no-resources";
    std::filesystem::create_directories(empty);
    Platform::Resources::SetRoot(empty);
    Platform::Scene other;
    PostProcess* bare = PostProcess::Setup(other);
    screen->Bind();
    bare->Begin(W, H, {0, 0, 1, 1});
    Platform::Resources::SetRoot({});
    EXPECT_FALSE(bare->Available());
    EXPECT_NE(bare->Error().find("Bloom"), std::string::npos) << bare->Error();
    bare->End();
    Image image = ReadPixels();
    EXPECT_EQ(image.At(10, 10).B, 255);
    EXPECT_EQ(image.At(10, 10).R, 0);
}

}  // namespace
}  // namespace Ovalisk::Game
