#include "game/draw/PostProcess.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(post->Hdr()->Format(), Platform::TextureFormat::RGBA16F);
    EXPECT_EQ(post->Hdr()->Width(), W);
    EXPECT_EQ(post->LevelCount(), 6);  // 128x72 down to 4x2
}

TEST_F(PostProcessTest, OnlyColoursAboveOneBloom) {
    Image plain = Frame([](VectorMesh& m) { m.Circle(0, 0, 20, White, 0); });
    ASSERT_TRUE(post->Available()) << post->Error();
    Image boosted = Frame([](VectorMesh& m) { m.Circle(0, 0, 20, White, 2); });
    EXPECT_EQ(plain.At(W / 2, H / 2).R, 255);
    EXPECT_EQ(boosted.At(W / 2, H / 2).R, 255);
    for (int dx : {26, 32, 40}) {
        EXPECT_LE(plain.At(W / 2 + dx, H / 2).R, 1) << "an ordinary white shape stays crisp, dx " << dx;
        EXPECT_GE(boosted.At(W / 2 + dx, H / 2).R, 6) << "a boosted shape lights its surroundings, dx " << dx;
    }
    // The glow fades with distance.
    EXPECT_GT(boosted.At(W / 2 + 24, H / 2).R, boosted.At(W / 2 + 60, H / 2).R);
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

TEST_F(PostProcessTest, ResizingRebuildsTheChain) {
    Frame([](VectorMesh& m) { m.Circle(0, 0, 12, White, 2); });
    screen = MakeTarget(W / 2, H / 2, Platform::TextureFormat::RGBA8);
    cam->SetViewport(W / 2, H / 2);
    screen->Bind();
    post->Begin(W / 2, H / 2, cam->Background);
    post->End();
    EXPECT_EQ(post->Hdr()->Width(), W / 2);
    EXPECT_EQ(post->LevelCount(), 5);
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
