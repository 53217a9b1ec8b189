#include <gtest/gtest.h>

#include <functional>

#include "platform/Renderer.h"
#include "platform/UICanvasGroup.h"
#include "tests/ui/DesignUITestSupport.h"
#include "ui/TextGlow.h"

namespace Ovalisk::UI {
namespace {

using Platform::Image;
using Platform::Vec2;
using Platform::Vec4;
using Testing::DocNode;
using Testing::Json;
using Testing::RootNode;

long AlphaSum(const Image& image) {
    long sum = 0;
    for (size_t i = 3; i < image.Rgba.size(); i += 4) sum += image.Rgba[i];
    return sum;
}

class TextGlowTest : public Testing::DesignFixture {
protected:
    TextGlow* BuildGlow(const std::string& text, float blur, Vec2 offset = {}, Json stroke = Json()) {
        Json style = {{"s", text}, {"size", 80}, {"align", "center"}, {"color", {1, 1, 1}}};
        if (!stroke.is_null()) style["stroke"] = stroke;
        Json node = DocNode("Title · 标题", 0, 1200, 540, 800, 160,
                            {{"k", "text"},
                             {"text", style},
                             {"shadow",
                              {{{"kind", "drop"}, {"color", {0, 1, 0, 1}}, {"x", offset.X}, {"y", offset.Y}, {"blur", blur}}}}});
        screen = Build("t_glow_" + std::to_string(++builds), {RootNode(), node});
        EXPECT_TRUE(screen.Ok()) << screen.Error;
        Platform::Node* glowNode = screen.Find("Title · 标题")->FindChild(TextGlow::NodeName);
        return glowNode ? glowNode->GetComponent<TextGlow>() : nullptr;
    }

    void Frame() { scene.Update(1.0f / 60); }

    DesignUI::Screen screen;
    int builds = 0;
};

TEST_F(TextGlowTest, GlowCoversTheLettersAndFadesOutAroundThem) {
    TextGlow* glow = BuildGlow("光", 24);
    ASSERT_NE(glow, nullptr);
    EXPECT_FALSE(glow->Image()->Enabled());
    Frame();
    ASSERT_TRUE(glow->Error().empty()) << glow->Error();
    ASSERT_EQ(glow->RenderCount(), 1);
    EXPECT_TRUE(glow->Image()->Enabled());

    const Platform::TextLayoutResult& layout = glow->Source->Layout();
    ASSERT_TRUE(layout.HasInk);
    // The picture covers the ink plus a margin of three standard deviations and four units, at
    // half resolution.
    float m = 3 * 24 / 2.0f + 4;
    Vec2 size = Platform::UIRect::Of(glow->GetNode())->Size();
    EXPECT_NEAR(size.X, layout.Ink.Width + 2 * m, 0.01f);
    EXPECT_NEAR(size.Y, layout.Ink.Height + 2 * m, 0.01f);
    std::shared_ptr<Platform::Texture> texture = glow->GlowTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Width(), static_cast<int>(std::ceil(size.X * 0.5f)));

    Image picture = ReadTexture(*texture);
    int w = picture.Width, h = picture.Height;
    // Dense over the letter, nothing at the corners, white throughout (tinted on the image).
    EXPECT_GT(picture.At(w / 2, h / 2).A, 60);
    EXPECT_EQ(picture.At(w / 2, h / 2).R, 255);
    for (auto [x, y] : {std::pair{0, 0}, std::pair{w - 1, 0}, std::pair{0, h - 1}, std::pair{w - 1, h - 1}}) {
        EXPECT_LT(picture.At(x, y).A, 4) << x << "," << y;
    }
    // The image shows it in the glow colour.
    EXPECT_EQ(glow->Image()->Color(), (Vec4{0, 1, 0, 1}));
}

TEST_F(TextGlowTest, GlowPictureIsUpright) {
    // The image shows the texture's first row at its top edge, so the bar of a "T" must be in
    // the first rows of the picture, its stem's foot in the last ones.
    TextGlow* glow = BuildGlow("T", 4);
    ASSERT_NE(glow, nullptr);
    Frame();
    ASSERT_EQ(glow->RenderCount(), 1) << glow->Error();
    Image picture = ReadTexture(*glow->GlowTexture());
    long firstHalf = 0, lastHalf = 0;
    for (int y = 0; y < picture.Height; ++y) {
        long& half = y < picture.Height / 2 ? firstHalf : lastHalf;
        for (int x = 0; x < picture.Width; ++x) half += picture.At(x, y).A;
    }
    EXPECT_GT(firstHalf, lastHalf * 3 / 2);
}

TEST_F(TextGlowTest, OffsetMovesTheGlowDownAndRight) {
    TextGlow* plain = BuildGlow("光", 10);
    Frame();
    Vec2 centred = Platform::UIRect::Of(plain->GetNode())->AnchoredPosition;
    TextGlow* moved = BuildGlow("光", 10, {6, 9});
    Frame();
    Vec2 shifted = Platform::UIRect::Of(moved->GetNode())->AnchoredPosition;
    EXPECT_NEAR(shifted.X - centred.X, 6, 1e-3);
    EXPECT_NEAR(shifted.Y - centred.Y, -9, 1e-3);  // y down in the design, up on the canvas
}

TEST_F(TextGlowTest, RendersAgainOnlyWhenTextColourOrSizeChange) {
    TextGlow* glow = BuildGlow("七", 12);
    Frame();
    Frame();
    EXPECT_EQ(glow->RenderCount(), 1);

    // The glow's own colour is applied every frame without a new picture.
    glow->Color = {1, 0, 0, 0.5f};
    Frame();
    EXPECT_EQ(glow->RenderCount(), 1);
    EXPECT_EQ(glow->Image()->Color(), (Vec4{1, 0, 0, 0.5f}));

    glow->Source->SetText("七");
    Frame();
    EXPECT_EQ(glow->RenderCount(), 1);

    struct Change {
        const char* What;
        std::function<void(Platform::UIText&)> Apply;
    } changes[] = {
        {"text", [](Platform::UIText& t) { t.SetText("八"); }},
        {"colour", [](Platform::UIText& t) { t.SetColor({0.5f, 0.5f, 1, 1}); }},
        {"size", [](Platform::UIText& t) { t.SetFontSize(60); }},
    };
    int renders = 1;
    for (const Change& c : changes) {
        c.Apply(*glow->Source);
        Frame();
        EXPECT_EQ(glow->RenderCount(), ++renders) << c.What;
    }
}

TEST_F(TextGlowTest, AGlowInAFadedOutGroupIsDrawnWhenTheGroupShows) {
    TextGlow* glow = BuildGlow("光", 12);
    auto* group = screen.Root->GetComponent<Platform::UICanvasGroup>();
    if (!group) group = screen.Root->AddComponent<Platform::UICanvasGroup>();
    group->Alpha = 0;
    Frame();
    Frame();
    EXPECT_EQ(glow->RenderCount(), 0);
    EXPECT_FALSE(glow->Image()->Enabled());
    group->Alpha = 0.02f;
    Frame();
    EXPECT_EQ(glow->RenderCount(), 1) << glow->Error();
    EXPECT_TRUE(glow->Image()->Enabled());
    // Faded out again, the picture it has stays; a new text waits for the group once more.
    group->Alpha = 0;
    glow->Source->SetText("回");
    Frame();
    EXPECT_EQ(glow->RenderCount(), 1);
    group->Alpha = 1;
    Frame();
    EXPECT_EQ(glow->RenderCount(), 2);
}

TEST_F(TextGlowTest, EmptyTextHidesTheGlowUntilTextReturns) {
    TextGlow* glow = BuildGlow("光", 12);
    Frame();
    ASSERT_TRUE(glow->Image()->Enabled());
    glow->Source->SetText("");
    Frame();
    EXPECT_FALSE(glow->Image()->Enabled());
    glow->Source->SetText("  ");  // blanks have no ink either
    Frame();
    EXPECT_FALSE(glow->Image()->Enabled());
    int renders = glow->RenderCount();
    glow->Source->SetText("回");
    Frame();
    EXPECT_TRUE(glow->Image()->Enabled());
    EXPECT_EQ(glow->RenderCount(), renders + 1);
}

TEST_F(TextGlowTest, OutlinedTextGlowsAroundItsOutline) {
    TextGlow* bare = BuildGlow("光", 4);
    Frame();
    long bareCoverage = AlphaSum(ReadTexture(*bare->GlowTexture()));
    TextGlow* outlined = BuildGlow("光", 4, {}, {{"w", 10}, {"color", {0, 0, 0}}});
    Frame();
    ASSERT_GT(outlined->Source->Effect().OutlineWidth, 0);
    long outlinedCoverage = AlphaSum(ReadTexture(*outlined->GlowTexture()));
    EXPECT_GT(outlinedCoverage, bareCoverage * 11 / 10);
}

TEST_F(TextGlowTest, OutlinedGlowReachesTheOuterEdgeOfTheOutline) {
    // At half scale one canvas pixel is one glow texel. Without blur the glow's coverage must
    // span exactly what the outlined letters cover on screen: not just the letters, not more.
    constexpr int W = 1280, H = 540;
    canvas->SetScreenSize(W, H);
    // A 6-unit stroke reaches 3 units beyond the letters, inside the picture's 4-unit margin.
    Json white = {{"w", 6}, {"color", {1, 1, 1}}};
    TextGlow* glow = BuildGlow("口", 0, {}, white);
    ASSERT_NE(glow, nullptr);
    glow->Color = {0, 0, 0, 0};  // keep the glow itself out of the picture
    std::unique_ptr<Platform::RenderTarget> target = MakeTarget(W, H, Platform::TextureFormat::RGBA8);
    Frame();
    target->Bind();
    Platform::Renderer::Clear({0, 0, 0, 1});
    canvas->Render();
    Image screenPicture = ReadPixels();
    target->Unbind();
    ASSERT_EQ(glow->RenderCount(), 1) << glow->Error();

    // Covered columns and rows: more than half covered, along the picture's middle lines.
    auto span = [](int n, const std::function<bool(int)>& covered) {
        int first = -1, last = -1;
        for (int i = 0; i < n; ++i) {
            if (!covered(i)) continue;
            if (first < 0) first = i;
            last = i;
        }
        return first < 0 ? 0 : last - first + 1;
    };
    Image mask = ReadTexture(*glow->GlowTexture());
    int lettersW = span(W, [&](int x) { return screenPicture.At(x, H / 2).R > 127; });
    int lettersH = span(H, [&](int y) { return screenPicture.At(W / 2, y).R > 127; });
    int glowW = span(mask.Width, [&](int x) { return mask.At(x, mask.Height / 2).A > 127; });
    int glowH = span(mask.Height, [&](int y) { return mask.At(mask.Width / 2, y).A > 127; });
    ASSERT_GT(glow->Source->Effect().OutlineWidth, 0.4f);
    ASSERT_GT(lettersW, 20);
    EXPECT_NEAR(glowW, lettersW, 1.5);
    EXPECT_NEAR(glowH, lettersH, 1.5);
}

TEST_F(TextGlowTest, GlowIsDrawnBehindTheText) {
    constexpr int W = 640, H = 270;  // the canvas at a quarter of its units
    canvas->SetScreenSize(W, H);
    TextGlow* glow = BuildGlow("一", 8);
    std::unique_ptr<Platform::RenderTarget> target = MakeTarget(W, H, Platform::TextureFormat::RGBA8);
    Image picture;
    for (int frame = 0; frame < 2; ++frame) {
        Frame();
        target->Bind();
        Platform::Renderer::Clear({0, 0, 0, 1});
        canvas->Render();
        picture = ReadPixels();
        target->Unbind();
    }
    ASSERT_EQ(glow->RenderCount(), 1);
    // "一" is a horizontal bar through the middle of the line: white on it, green just above and
    // below it where only the glow reaches, black far away.
    int bar = -1;
    for (int y = H / 2 - 10; y < H / 2 + 10 && bar < 0; ++y) {
        if (picture.At(W / 2, y).R > 200) bar = y;
    }
    ASSERT_GE(bar, 0) << "no white bar near the middle";
    int greenAbove = 0;
    for (int dy = 1; dy < 6; ++dy) {
        Image::Pixel p = picture.At(W / 2, bar - dy);
        if (p.R < 40) greenAbove = std::max<int>(greenAbove, p.G);
    }
    EXPECT_GT(greenAbove, 40);
    EXPECT_EQ(picture.At(10, 10).G, 0);
}

}  // namespace
}  // namespace Ovalisk::UI
