/*
 * Draws small textures through GL and reads pixels back, so row order, wrapping, partial updates
 * and PNG loading are judged by what reaches the framebuffer. The fixture loads a shader and makes
 * a temporary directory for each test; DrawImage spreads a texture over the window and PixelAt
 * samples the result, with rows counted from the top. Refused input is checked through null or
 * false results and, for loading, the text of the error. The last test draws into a render target
 * first and then carries it to the window.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/Material.h"
#include "platform/Mesh.h"
#include "platform/Renderer.h"
#include "platform/Resources.h"
#include "platform/Screenshot.h"
#include "platform/Texture.h"
#include "tests/support/GlTest.h"

namespace Ovalisk::Platform {
namespace {

// A 2x2 image, top row red then green, bottom row blue then white.
const std::vector<uint8_t> Checker = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};

class TextureTest : public Testing::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so its failure has
        // to be looked for here before going on.
        if (HasFatalFailure()) return;
        _shader = LoadShader("UnlitTexture");
        ASSERT_NE(_shader, nullptr);
        // The process id keeps test programs that run at the same time out of each other's
        // directory.
        _root = std::filesystem::temp_directory_path() / ("ovalisk_texture_test_" + std::to_string(getpid()));
        std::filesystem::create_directories(_root / "Art");
    }
    void TearDown() override {
        // The resource root is static state that outlives the fixture, so it is reset before the
        // directory it may name is removed.
        Resources::SetRoot({});
        std::filesystem::remove_all(_root);
        GlTest::TearDown();
    }

    // Draws the texture over the whole framebuffer with the image's top row at the top; texture
    // coordinates run from 0 to `repeat` across and down.
    void DrawImage(const std::shared_ptr<Texture>& texture, float repeat = 1) {
        const Vec3 positions[] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
        // V grows downwards: the lower corners take `repeat` and the upper ones 0, which puts the
        // first pixel row at the top.
        const Vec4 uv[] = {{0, repeat, 0, 0}, {repeat, repeat, 0, 0}, {repeat, 0, 0, 0}, {0, 0, 0, 0}};
        const uint32_t indices[] = {0, 1, 2, 0, 2, 3};
        MeshStreams streams;
        streams.Positions = positions;
        streams.Channels[0] = uv;
        std::string error;
        // A failed assertion leaves DrawImage but not the test that called it; the pixel checks
        // there still run.
        ASSERT_TRUE(_mesh.Upload(streams, indices, error)) << error;
        Material material(_shader);
        material.Blend = BlendMode::Opaque;
        material.SetTexture("uMainTex", texture);
        material.Bind(Mat4::Identity());
        _mesh.Draw();
    }

    // Ten pixels in from each corner is well inside a quadrant, away from the seams at half the
    // width and height.
    void ExpectCheckerQuadrants() {
        EXPECT_EQ(PixelAt(10, 10), (Image::Pixel{255, 0, 0, 255}));
        EXPECT_EQ(PixelAt(Width - 10, 10), (Image::Pixel{0, 255, 0, 255}));
        EXPECT_EQ(PixelAt(10, Height - 10), (Image::Pixel{0, 0, 255, 255}));
        EXPECT_EQ(PixelAt(Width - 10, Height - 10), (Image::Pixel{255, 255, 255, 255}));
    }

    std::shared_ptr<Shader> _shader;
    std::filesystem::path _root;
    Mesh _mesh;
};

TEST_F(TextureTest, PixelsKeepTheirRowOrderOnScreen) {
    // Nearest filtering keeps each quadrant one flat colour, which is what allows exact
    // comparison.
    std::shared_ptr<Texture> texture = Texture::FromPixels(2, 2, Checker, {TextureFilter::Nearest});
    ASSERT_NE(texture, nullptr);
    DrawImage(texture);
    ExpectCheckerQuadrants();
}

TEST_F(TextureTest, WrapModeDecidesWhatLiesBeyondTheEdge) {
    struct Case {
        TextureWrap Wrap;
        Image::Pixel JustPastTheRightEdge;  // top row, u a little above 1
    };
    // In a window 320 wide, column 170 has u = 2 * 170.5 / 320, about 1.07. Repeat takes it back
    // to 0.07, in the red left column; Clamp holds it on the green right column.
    for (Case c : {Case{TextureWrap::Repeat, {255, 0, 0, 255}}, Case{TextureWrap::Clamp, {0, 255, 0, 255}}}) {
        std::shared_ptr<Texture> texture =
            Texture::FromPixels(2, 2, Checker, {TextureFilter::Nearest, c.Wrap});
        DrawImage(texture, 2);
        EXPECT_EQ(PixelAt(Width / 2 + 10, 10), c.JustPastTheRightEdge);
        // Switching the mode on the existing texture has to take effect at the next draw, so the
        // same pixel must now differ.
        texture->SetWrap(c.Wrap == TextureWrap::Repeat ? TextureWrap::Clamp : TextureWrap::Repeat);
        DrawImage(texture, 2);
        EXPECT_NE(PixelAt(Width / 2 + 10, 10), c.JustPastTheRightEdge);
    }
}

TEST_F(TextureTest, PngLoadsThroughTheResources) {
    std::string error;
    Image image{2, 2, Checker};
    // PNG is lossless, so the colours can be compared exactly after the round trip.
    ASSERT_TRUE(Screenshot::WritePng(_root / "Art" / "checker.png", image, error)) << error;
    Resources::SetRoot(_root);
    std::shared_ptr<Texture> texture = Texture::Load("Art/checker", error, {TextureFilter::Nearest});
    ASSERT_NE(texture, nullptr) << error;
    EXPECT_EQ(texture->Width(), 2);
    DrawImage(texture);
    ExpectCheckerQuadrants();
}

TEST_F(TextureTest, MissingOrDamagedImagesAreClearErrors) {
    Resources::SetRoot(_root);
    std::string error;
    EXPECT_EQ(Texture::Load("Art/none", error), nullptr);
    EXPECT_NE(error.find("Art/none.png"), std::string::npos) << error;
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before Load reads it.
    std::ofstream(_root / "Art" / "broken.png") << "not an image";
    EXPECT_EQ(Texture::Load("Art/broken", error), nullptr);
    EXPECT_NE(error.find("Art/broken.png"), std::string::npos) << error;
    EXPECT_NE(error.find("decoded"), std::string::npos) << error;
}

TEST_F(TextureTest, BadSizesAndRegionsAreRefused) {
    // Four RGBA pixels need 16 bytes; this span is one byte short.
    EXPECT_EQ(Texture::FromPixels(2, 2, std::span(Checker).first(15)), nullptr);
    EXPECT_EQ(Texture::FromPixels(0, 2, Checker), nullptr);
    EXPECT_EQ(Texture::Create(-1, 4, TextureFormat::RGBA8), nullptr);
    std::shared_ptr<Texture> texture = Texture::FromPixels(2, 2, Checker);
    // Columns 1 and 2 are asked for in a texture whose last column is 1. The data is long enough,
    // so the region alone is the reason to refuse.
    EXPECT_FALSE(texture->Update(1, 1, 2, 1, Checker));
    EXPECT_FALSE(texture->Update(0, 0, 2, 2, std::span(Checker).first(8)));
    // The last pixel needs 4 bytes and gets 16: data longer than the region is accepted.
    EXPECT_TRUE(texture->Update(1, 1, 1, 1, Checker));
}

TEST_F(TextureTest, SingleChannelTextureTakesPartialUpdates) {
    std::shared_ptr<Texture> glyphs = Texture::Create(4, 2, TextureFormat::R8, {TextureFilter::Nearest});
    ASSERT_NE(glyphs, nullptr);
    const std::vector<uint8_t> zero(8, 0);
    // Create is given no pixels, so every texel gets a known value before a part is overwritten.
    ASSERT_TRUE(glyphs->Update(0, 0, 4, 2, zero));
    const std::vector<uint8_t> cell = {200, 100};
    ASSERT_TRUE(glyphs->Update(2, 1, 2, 1, cell));
    // The red channel of the drawn texture is the stored value; the bottom row holds the cell.
    DrawImage(glyphs);
    // Samples sit at texel centres: with four columns they are at 1/8, 3/8, 5/8 and 7/8 of the
    // width, with two rows at 1/4 and 3/4 of the height.
    EXPECT_EQ(PixelAt(Width * 5 / 8, Height * 3 / 4).R, 200);
    EXPECT_EQ(PixelAt(Width * 7 / 8, Height * 3 / 4).R, 100);
    EXPECT_EQ(PixelAt(Width / 8, Height * 3 / 4).R, 0);
    EXPECT_EQ(PixelAt(Width * 5 / 8, Height / 4).R, 0);
}

TEST_F(TextureTest, FullScreenPassCarriesARenderTargetOntoTheWindowUpright) {
    std::unique_ptr<RenderTarget> target = MakeTarget(64, 32, TextureFormat::RGBA8);
    ASSERT_NE(target, nullptr);
    target->Bind();
    Renderer::Clear({0, 0, 1, 1});
    // glClear obeys the scissor box, so the second clear leaves the blue lower half alone. The
    // test is switched off again before it can cut the full-screen draw.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 16, 64, 16);  // the target's upper half, in GL's bottom-up rows
    Renderer::Clear({1, 0, 0, 1});
    glDisable(GL_SCISSOR_TEST);
    target->Unbind();

    Material blit(_shader);
    blit.Blend = BlendMode::Opaque;
    blit.SetTexture("uMainTex", target->Color());
    Renderer renderer;
    renderer.DrawFullScreen(blit);
    EXPECT_EQ(PixelAt(Width / 2, Height / 4), (Image::Pixel{255, 0, 0, 255}));
    EXPECT_EQ(PixelAt(Width / 2, Height * 3 / 4), (Image::Pixel{0, 0, 255, 255}));
}

}  // namespace
}  // namespace Ovalisk::Platform
