/*
 * Checks that screenshots keep colours and orientation, both through a PNG file and by reading a
 * part of the framebuffer. DrawMarkers paints two differently sized rectangles in opposite
 * corners, so a flipped or shifted image is caught by a few pixels at their edges.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/Renderer.h"
#include "platform/Screenshot.h"
#include "tests/support/GlTest.h"

namespace Ovalisk::Platform {
namespace {

class ScreenshotTest : public Testing::GlTest {
protected:
    // Red in the top-left 40x20 pixels, green in the bottom-right 30x10, black elsewhere.
    static void DrawMarkers(int height) {
        // Clearing obeys the scissor box, which turns Clear into a way to fill a rectangle. The
        // test has to be switched off again, or later clears would stay limited to the last box.
        glEnable(GL_SCISSOR_TEST);
        // OpenGL counts y from the bottom, so the top 20 rows begin at height - 20.
        glScissor(0, height - 20, 40, 20);
        Renderer::Clear({1, 0, 0, 1});
        glScissor(Width - 30, 0, 30, 10);
        Renderer::Clear({0, 1, 0, 1});
        glDisable(GL_SCISSOR_TEST);
    }
};

TEST_F(ScreenshotTest, PngOfTheFramebufferReadsBackEqualAndUpright) {
    DrawMarkers(Height);
    std::filesystem::path file = std::filesystem::temp_directory_path() /
                                 ("ovalisk_screenshot_test_" + std::to_string(getpid()) + ".png");
    std::string error;
    ASSERT_TRUE(Screenshot::Capture(file, error)) << error;
    std::optional<Image> png = Screenshot::ReadPng(file, error);
    // Removed before the assertion, so a failed read leaves no file behind.
    std::filesystem::remove(file);
    ASSERT_TRUE(png) << error;
    Image live = ReadPixels();
    EXPECT_EQ(png->Width, Width);
    EXPECT_EQ(png->Height, Height);
    EXPECT_EQ(png->Rgba, live.Rgba);
    EXPECT_EQ(png->At(0, 0), (Image::Pixel{255, 0, 0, 255}));
    // Red covers columns 0 to 39 and rows 0 to 19: this is its last pixel, and the next two checks
    // step just past it.
    EXPECT_EQ(png->At(39, 19), (Image::Pixel{255, 0, 0, 255}));
    EXPECT_EQ(png->At(40, 0), (Image::Pixel{0, 0, 0, 255}));
    EXPECT_EQ(png->At(0, 20), (Image::Pixel{0, 0, 0, 255}));
    EXPECT_EQ(png->At(Width - 1, Height - 1), (Image::Pixel{0, 255, 0, 255}));
    // Green starts at column Width - 30, so this is the first black pixel to its left.
    EXPECT_EQ(png->At(Width - 31, Height - 1), (Image::Pixel{0, 0, 0, 255}));
}

TEST_F(ScreenshotTest, ReadingARectangleUsesTopLeftCoordinates) {
    DrawMarkers(Height);
    Image part = Screenshot::ReadRgba8(30, 15, 20, 10, Height);
    ASSERT_EQ(part.Width, 20);
    EXPECT_EQ(part.At(0, 0), (Image::Pixel{255, 0, 0, 255}));  // (30, 15)
    EXPECT_EQ(part.At(9, 4), (Image::Pixel{255, 0, 0, 255}));  // (39, 19)
    EXPECT_EQ(part.At(10, 4), (Image::Pixel{0, 0, 0, 255}));   // (40, 19)
    EXPECT_EQ(part.At(9, 5), (Image::Pixel{0, 0, 0, 255}));    // (39, 20)
    // Float reads of a byte framebuffer give bytes / 255.
    EXPECT_EQ(FloatPixelAt(0, 0).X, 1.0f);
    EXPECT_EQ(FloatPixelAt(Width - 1, Height - 1).Y, 1.0f);
}

TEST_F(ScreenshotTest, UnwritableAndUnreadableFilesAreClearErrors) {
    std::string error;
    std::filesystem::path bad = std::filesystem::temp_directory_path() / "no_such_dir_ovalisk" / "shot.png";
    EXPECT_FALSE(Screenshot::Capture(bad, error));
    EXPECT_NE(error.find("shot.png"), std::string::npos) << error;
    // An image without pixels is refused.
    EXPECT_FALSE(Screenshot::WritePng("x.png", Image{}, error));
    EXPECT_FALSE(Screenshot::ReadPng(bad, error));
    EXPECT_NE(error.find("shot.png"), std::string::npos) << error;
}

}  // namespace
}  // namespace Ovalisk::Platform
