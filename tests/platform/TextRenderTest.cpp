/*
 * Checks text drawing end to end and, separately, the geometry behind it. The drawing tests lay
 * out a string, build quads, upload and draw them, then read the window back into an image; ink
 * boxes computed from the same layout tell where light may and may not appear. The image holds
 * just the last read, so a test that compares two draws takes its counts from the first before
 * starting the second. The geometry tests inspect quads without drawing, on a font library of
 * their own with small pages. The last two tests cover a text block that is changed and synced
 * again, and atlas textures that follow new glyphs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/FontLibrary.h"
#include "platform/GlyphTextures.h"
#include "platform/Renderer.h"
#include "platform/TextBlock.h"
#include "platform/TextLayout.h"
#include "platform/TextMesh.h"
#include "platform/TextMeshBuilder.h"
#include "tests/support/GlTest.h"

namespace Ovalisk::Platform {
namespace {

using Testing::GlTest;

// A box of whole pixels, x right and y down from the top-left of the window.
struct PixelBox {
    // Both corners belong to the box, so its width is X1 - X0 + 1, and a box with X1 < X0 holds no
    // pixel.
    int X0, Y0, X1, Y1;  // inclusive
    // The margin widens the box on all four sides: columns 10 to 20 with a margin of 1 accept 9 to
    // 21.
    bool Contains(int x, int y, int margin = 0) const {
        return x >= X0 - margin && x <= X1 + margin && y >= Y0 - margin && y <= Y1 + margin;
    }
};

// One drawing unit per pixel, y up from the window's bottom-left corner.
class TextRenderTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        // A fatal assertion in the base SetUp leaves only that function, so this one has to stop
        // by itself before it goes on.
        if (HasFatalFailure()) return;
        std::string error;
        _font = FontLibrary::Shared().Get("Body", error);
        ASSERT_NE(_font, nullptr) << error;
    }

    // The atlas textures belong to the shared context, which closes before static destruction.
    static void TearDownTestSuite() { GlyphTextures::Release(); }

    // Here y runs up, while rows of _image run down. InkBoxes does the flip between the two.
    static Mat4 Projection() { return Mat4::Orthographic(0, Width, 0, Height, -1, 1); }

    // Runs the whole path from string to pixels and leaves the result in _image. The mesh is
    // local, so the pixels are read before it goes out of scope. The returned layout is what
    // InkBoxes needs to find the glyphs; colours and effect do not enter into it, so draws that
    // differ just in those share their boxes.
    TextLayoutResult Draw(const std::string& text, float size, const TextColors& colors,
                          const TextEffect& effect = {}, TextRect rect = {10, 10, 300, 160}) {
        TextLayoutSettings s;
        s.FontSize = size;
        s.Rect = rect;
        s.AlignV = TextAlignV::Middle;
        const TextLayoutResult layout = TextLayout::Lay(text, *_font, s);
        const TextGeometry geometry = TextMeshBuilder::Build(layout, *_font, colors, effect);
        std::string error;
        TextMesh mesh;
        // ASSERT_TRUE cannot be used in a function that returns a value, so a failed upload is
        // recorded and the draw still runs.
        EXPECT_TRUE(mesh.Upload(geometry, _font->Atlas(), error)) << error;
        mesh.Draw(Projection());
        _image = ReadPixels();
        return layout;
    }

    // The ink box of every glyph, in window pixels.
    std::vector<PixelBox> InkBoxes(const TextLayoutResult& layout) {
        std::vector<PixelBox> boxes;
        for (const PlacedGlyph& g : layout.Glyphs) {
            const GlyphMetrics& m = _font->Metrics(g.CodePoint);
            const float x0 = g.X + m.InkLeft * layout.Scale, x1 = g.X + m.InkRight * layout.Scale;
            const float y0 = g.Baseline + m.InkBottom * layout.Scale,
                        y1 = g.Baseline + m.InkTop * layout.Scale;
            // Rounds outwards to whole pixels and turns y over. With ink from 20.4 to 50.3 above
            // the bottom, the top row is Height - 51 and the bottom row is Height - 21. The right
            // edge takes ceil minus one because the box is inclusive: ink ending at 30.0 has 29 as
            // its last column.
            boxes.push_back({static_cast<int>(std::floor(x0)), Height - static_cast<int>(std::ceil(y1)),
                             static_cast<int>(std::ceil(x1)) - 1,
                             Height - 1 - static_cast<int>(std::floor(y0))});
        }
        return boxes;
    }

    int Lit(const PixelBox& box, int threshold = 128) const {
        int n = 0;
        // Boxes may reach past the window, so both loops are clamped to the image. A box wholly
        // outside, or an inverted one, counts zero.
        for (int y = std::max(box.Y0, 0); y <= std::min(box.Y1, Height - 1); ++y) {
            for (int x = std::max(box.X0, 0); x <= std::min(box.X1, Width - 1); ++x) {
                const auto p = _image.At(x, y);
                // The brightest channel decides, so a pure red, green or blue pixel counts as much
                // as a white one. Alpha is ignored.
                n += std::max({p.R, p.G, p.B}) >= threshold;
            }
        }
        return n;
    }

    // Pixels brighter than `threshold` that lie more than `margin` pixels outside every box.
    int LitOutside(const std::vector<PixelBox>& boxes, int margin, int threshold) const {
        int n = 0;
        for (int y = 0; y < Height; ++y) {
            for (int x = 0; x < Width; ++x) {
                const auto p = _image.At(x, y);
                if (std::max({p.R, p.G, p.B}) < threshold) continue;
                const bool near = std::any_of(boxes.begin(), boxes.end(),
                                              [&](const PixelBox& b) { return b.Contains(x, y, margin); });
                // With an empty list of boxes nothing is near, and every lit pixel counts as
                // outside.
                n += !near;
            }
        }
        return n;
    }

    int LitTotal(int threshold = 64) const { return Lit({0, 0, Width - 1, Height - 1}, threshold); }

    Font* _font = nullptr;
    // Pixels of the latest read; each Draw replaces them.
    Image _image;
};

const Vec4 White{1, 1, 1, 1};

TEST_F(TextRenderTest, ChineseAndLatinLightTheirGlyphBoxesAndNothingElse) {
    const TextLayoutResult layout = Draw("初次接触 Level 1", 28, TextColors::Solid(White));
    const std::vector<PixelBox> boxes = InkBoxes(layout);
    // Four Chinese characters, five letters and one digit. The spaces have no entry in the
    // layout's glyphs, which is why boxes[3] and boxes[4] below are the neighbours of the first
    // space.
    ASSERT_EQ(boxes.size(), 10u);
    for (size_t i = 0; i < boxes.size(); ++i) {
        const PixelBox& b = boxes[i];
        const int area = (b.X1 - b.X0 + 1) * (b.Y1 - b.Y0 + 1);
        // Strokes fill just part of their box, so a sixth is enough: a box of 24 by 24 pixels
        // needs 96 lit ones.
        EXPECT_GE(Lit(b), area / 6) << "glyph " << i << " is not drawn";
    }
    // One pixel of margin leaves room for the soft edge, and the low threshold of 24 also catches
    // faint stray light.
    EXPECT_EQ(LitOutside(boxes, 1, 24), 0);
    // The gap between 触 and L and the margins around the line stay dark.
    const PixelBox gap{boxes[3].X1 + 2, boxes[4].Y0, boxes[4].X0 - 2, boxes[4].Y1};
    // An inverted gap would count zero lit pixels and let the next check pass without testing
    // anything.
    ASSERT_LT(gap.X0, gap.X1);
    EXPECT_EQ(Lit(gap, 24), 0);
    EXPECT_EQ(Lit({0, 0, Width - 1, boxes[0].Y0 - 3}, 24), 0);
}

TEST_F(TextRenderTest, OutlineWidensCoverageInItsColour) {
    const TextLayoutResult plainLayout = Draw("接触 L1", 60, TextColors::Solid(White));
    const int plain = LitTotal();
    const std::vector<PixelBox> boxes = InkBoxes(plainLayout);
    // Sets the baseline for the check after the outline is added: the plain text has no light
    // beyond the margin, so what appears there later comes from the outline.
    EXPECT_EQ(LitOutside(boxes, 1, 64), 0);

    TextEffect outline;
    outline.OutlineWidth = 0.8f;
    outline.OutlineColor = {1, 0, 0, 1};
    Draw("接触 L1", 60, TextColors::Solid(White), outline);
    // Coverage has to grow by more than a tenth: from 1000 lit pixels to at least 1101.
    EXPECT_GT(LitTotal(), plain + plain / 10);
    EXPECT_GT(LitOutside(boxes, 1, 64), 0);
    // Just outside the letters the outline is red, not the white face.
    int red = 0, white = 0;
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            const auto p = _image.At(x, y);
            const bool inside =
                std::any_of(boxes.begin(), boxes.end(), [&](const PixelBox& b) { return b.Contains(x, y); });
            // Pixels within a box may be face or outline, so they are skipped. Of the rest, those
            // with strong red are sorted by green: little green means outline, more means that the
            // white face has leaked out.
            if (inside || p.R < 128) continue;
            (p.G < 64 ? red : white) += 1;
        }
    }
    EXPECT_GT(red, 20);
    EXPECT_EQ(white, 0);
}

TEST_F(TextRenderTest, VerticalGradientColoursTopAndBottomDifferently) {
    const Vec4 red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    const TextLayoutResult layout = Draw("国", 120, TextColors::Vertical(red, blue));
    const PixelBox box = InkBoxes(layout).at(0);
    // Only the outer quarters are compared, leaving out the middle where the colours mix. For rows
    // 40 to 140 the quarter is 25, giving rows 40 to 64 and 116 to 140.
    const int quarter = (box.Y1 - box.Y0) / 4;
    long topR = 0, topB = 0, bottomR = 0, bottomB = 0;
    for (int x = box.X0; x <= box.X1; ++x) {
        for (int y = box.Y0; y < box.Y0 + quarter; ++y) {
            topR += _image.At(x, y).R;
            topB += _image.At(x, y).B;
        }
        for (int y = box.Y1 - quarter + 1; y <= box.Y1; ++y) {
            bottomR += _image.At(x, y).R;
            bottomB += _image.At(x, y).B;
        }
    }
    // The sums run over whole boxes, and dark pixels between the strokes add nothing to either
    // channel, so the ratio depends on the lit ones.
    EXPECT_GT(topR, 2 * topB);
    EXPECT_GT(bottomB, 2 * bottomR);
}

TEST_F(TextRenderTest, UnderlayDrawsAShadowBelowTheLetters) {
    TextEffect shadow;
    shadow.UnderlayColor = {0, 1, 0, 1};
    shadow.UnderlayOffset = {0, -1};  // a whole distance range down: 8 base pixels, 16 at size 96
    const TextLayoutResult layout = Draw("一", 96, TextColors::Solid(White), shadow);
    const PixelBox stroke = InkBoxes(layout).at(0);
    const int cx = (stroke.X0 + stroke.X1) / 2;
    const int mid = (stroke.Y0 + stroke.Y1) / 2;
    EXPECT_EQ(_image.At(cx, mid), (Image::Pixel{255, 255, 255, 255}));
    // The shadow is the stroke moved 16 pixels down. Twelve below the stroke's last row is clear
    // of the white face and still within the shadow if the stroke is at least five rows high.
    const auto below = _image.At(cx, stroke.Y1 + 12);
    EXPECT_GT(below.G, 200);
    EXPECT_LT(below.R, 40);
    EXPECT_LT(_image.At(cx, stroke.Y0 - 4).G, 24);  // nothing above
}

TEST_F(TextRenderTest, DilationGrowsTheLetters) {
    Draw("接触", 60, TextColors::Solid(White));
    // Has to be counted here, since the next Draw overwrites the image.
    const int plain = LitTotal(128);
    TextEffect bold;
    bold.FaceDilate = 0.5f;
    Draw("接触", 60, TextColors::Solid(White), bold);
    EXPECT_GT(LitTotal(128), plain + plain / 10);
}

// Distance fields keep edges one pixel soft at every size: a stroke drawn ten times larger than
// its atlas bitmap still goes from dark to lit within two pixels.
TEST_F(TextRenderTest, EdgesStaySharpWhenMagnified) {
    const TextLayoutResult layout = Draw("一", 400, TextColors::Solid(White), {}, {-60, 10, 420, 160});
    const PixelBox stroke = InkBoxes(layout).at(0);
    // At this size the stroke can extend past the window, so the column is clamped to stay within
    // the image.
    const int cx = std::clamp((stroke.X0 + stroke.X1) / 2, 0, Width - 1);
    int partial = 0, full = 0;
    for (int y = 0; y < Height; ++y) {
        const uint8_t v = _image.At(cx, y).R;
        // The stroke is horizontal, so one column crosses both its edges. Values from 26 to 229
        // count as blended, 230 and above as fully lit.
        partial += v > 25 && v < 230;
        full += v >= 230;
    }
    // Without this a column that missed the stroke would be all dark and pass the check on blended
    // pixels.
    EXPECT_GT(full, 10);
    EXPECT_LE(partial, 4);  // two edges, at most two blended pixels each
}

TEST_F(TextRenderTest, SmallTextStillShows) {
    const TextLayoutResult layout = Draw("初次接触 Level 1", 12, TextColors::Solid(White));
    const std::vector<PixelBox> boxes = InkBoxes(layout);
    // Thin strokes at this size may cover just part of a pixel, so a lower threshold and a single
    // lit pixel per glyph suffice.
    for (const PixelBox& b : boxes) EXPECT_GT(Lit(b, 64), 0);
    EXPECT_EQ(LitOutside(boxes, 1, 24), 0);
}

TEST_F(TextRenderTest, DrawsThroughTheRendererQueue) {
    TextLayoutSettings s;
    s.FontSize = 40;
    s.Rect = {0, 0, 100, 60};
    s.AlignH = TextAlignH::Center;
    s.AlignV = TextAlignV::Middle;
    const TextLayoutResult layout = TextLayout::Lay("关卡", *_font, s);
    TextMesh mesh;
    std::string error;
    ASSERT_TRUE(
        mesh.Upload(TextMeshBuilder::Build(layout, *_font, TextColors::Solid(White)), _font->Atlas(), error))
        << error;
    Renderer renderer;
    // The block's rectangle is 100 by 60 and moved by (100, 50), which puts its centre at (150,
    // 80). Pixels are read only after Flush, which supplies the projection.
    mesh.Submit(renderer, Mat4::Translation({100, 50, 0}), 0);
    renderer.Flush(Projection());
    _image = ReadPixels();
    // The block is centred on (150, 80) from the bottom-left: lit there, dark at the window's left.
    EXPECT_GT(Lit({130, Height - 100, 170, Height - 60}), 50);
    EXPECT_EQ(Lit({0, 0, 90, Height - 1}, 24), 0);
}

// Geometry alone, no GL: the faces of a small-paged library spread a text over several pages.
class TextGeometryTest : public ::testing::Test {
protected:
    TextGeometryTest() : _library(128) {
        std::string error;
        _font = _library.Get("Body", error);
        EXPECT_NE(_font, nullptr) << error;
        // An assertion that returns cannot be used in a constructor, and the tests dereference the
        // font without checking it, so the process stops here after the failure is reported.
        if (_font == nullptr) std::abort();
    }

    TextLayoutResult Lay(const std::string& text, bool wrap = false) {
        TextLayoutSettings s;
        s.FontSize = 24;
        s.Wrap = wrap;
        s.Rect = {0, 0, 100, 100};
        return TextLayout::Lay(text, *_font, s);
    }

    // Each test builds its own library, so glyphs placed by one do not affect the pages of
    // another.
    FontLibrary _library;
    Font* _font = nullptr;
};

TEST_F(TextGeometryTest, OneQuadPerDrawnGlyphGroupedByPage) {
    const TextLayoutResult layout = Lay("初次接触 关卡星币体力挑战 L1");
    const TextGeometry geometry = TextMeshBuilder::Build(layout, *_font, TextColors::Solid(White));
    // Four, eight and two visible characters make 14; the two spaces get no quad.
    EXPECT_EQ(geometry.QuadCount, 14);
    ASSERT_GE(geometry.Parts.size(), 3u);
    size_t vertices = 0;
    for (size_t i = 0; i < geometry.Parts.size(); ++i) {
        const TextGeometry::Part& part = geometry.Parts[i];
        if (i > 0) {
            // Strictly rising page numbers also mean that no page has two parts.
            EXPECT_GT(part.Page, geometry.Parts[i - 1].Page);
        }
        // Each quad has four vertices and six indices, so 8 positions go with 12 indices.
        EXPECT_EQ(part.Indices.size(), part.Positions.size() / 4 * 6);
        for (const auto& channel : part.Channels) EXPECT_EQ(channel.size(), part.Positions.size());
        // Indices count from the start of their own part, not from the start of the whole text.
        for (uint32_t index : part.Indices) EXPECT_LT(index, part.Positions.size());
        for (const Vec4& uv : part.Channels[0]) {
            EXPECT_GE(uv.X, 0);
            EXPECT_LE(uv.X, 1);
        }
        vertices += part.Positions.size();
    }
    EXPECT_EQ(vertices, 14u * 4);
}

TEST_F(TextGeometryTest, GradientSpansTheWholeBlock) {
    const TextLayoutResult layout = Lay("初次\n接触");
    const TextGeometry geometry =
        TextMeshBuilder::Build(layout, *_font, TextColors::Vertical({1, 0, 0, 1}, {0, 0, 1, 1}));
    // Starting beyond any real position makes the first vertex replace both. The search covers all
    // parts, because the top and bottom glyphs may sit on different pages.
    float topY = -1e9f, bottomY = 1e9f;
    uint32_t top = 0, bottom = 0;
    for (const auto& part : geometry.Parts) {
        for (size_t v = 0; v < part.Positions.size(); ++v) {
            if (part.Positions[v].Y > topY) {
                topY = part.Positions[v].Y;
                top = part.Colors[v];
            }
            if (part.Positions[v].Y < bottomY) {
                bottomY = part.Positions[v].Y;
                bottom = part.Colors[v];
            }
        }
    }
    // Red in the lowest byte, blue in the third.
    EXPECT_GT(top & 0xFF, 200u);
    EXPECT_LT((top >> 16) & 0xFF, 60u);
    EXPECT_GT((bottom >> 16) & 0xFF, 200u);
    EXPECT_LT(bottom & 0xFF, 60u);
}

TEST_F(TextGeometryTest, ShadowOffsetGrowsTheQuadsOnItsSide) {
    const TextLayoutResult layout = Lay("中");
    const TextGeometry plain = TextMeshBuilder::Build(layout, *_font, TextColors::Solid(White));
    TextEffect shadow;
    shadow.UnderlayColor = {0, 0, 0, 0.5f};
    shadow.UnderlayOffset = {0.5f, -1.0f};
    const TextGeometry shadowed = TextMeshBuilder::Build(layout, *_font, TextColors::Solid(White), shadow);
    const auto& a = plain.Parts.at(0).Positions;
    const auto& b = shadowed.Parts.at(0).Positions;
    // An underlay offset of 1 is the font's padding scaled to drawing units. With a padding of 8
    // and a scale of 0.5 the unit is 4, so the right edge moves out by 2 and the bottom by 4.
    const float unit = layout.Scale * _font->Padding();
    EXPECT_FLOAT_EQ(b[0].X, a[0].X);                   // left edge stays
    EXPECT_NEAR(b[1].X, a[1].X + 0.5f * unit, 1e-4f);  // right edge grows
    EXPECT_NEAR(b[0].Y, a[0].Y - unit, 1e-4f);         // bottom edge grows
    EXPECT_FLOAT_EQ(b[2].Y, a[2].Y);                   // top edge stays
}

TEST_F(TextRenderTest, TextBlockFollowsChangesAndKeepsItsBuffers) {
    TextBlock block;
    TextLayoutSettings s;
    s.FontSize = 60;
    s.Rect = {20, 20, 280, 140};
    s.AlignV = TextAlignV::Middle;
    block.SetFont(_font);
    block.SetSettings(s);
    block.SetText("一二");
    std::string error;
    ASSERT_TRUE(block.Sync(error)) << error;
    ASSERT_EQ(block.Mesh().Parts().size(), 1u);
    // Kept only to compare addresses: a change of colour must refill the same mesh object instead
    // of replacing it.
    const Mesh* buffers = block.Mesh().Parts()[0].Geometry.get();
    const float width = block.Layout().Width;
    EXPECT_FLOAT_EQ(block.PreferredWidth(), TextLayout::PreferredWidth("一二", *_font, s));

    block.SetColors(TextColors::Solid({0, 1, 0, 1}));
    ASSERT_TRUE(block.Sync(error)) << error;
    EXPECT_EQ(block.Mesh().Parts()[0].Geometry.get(), buffers);
    EXPECT_FLOAT_EQ(block.Layout().Width, width);
    block.Mesh().Draw(Projection());
    _image = ReadPixels();
    const PixelBox first = InkBoxes(block.Layout()).at(0);
    // The first glyph is a single horizontal stroke, so the centre of its box lies on ink.
    const auto centre = _image.At((first.X0 + first.X1) / 2, (first.Y0 + first.Y1) / 2);
    EXPECT_EQ(centre, (Image::Pixel{0, 255, 0, 255}));

    block.SetText("");
    ASSERT_TRUE(block.Sync(error)) << error;
    EXPECT_TRUE(block.Mesh().Empty());
    EXPECT_TRUE(block.Layout().Lines.empty());
}

TEST_F(TextRenderTest, AtlasTexturesFollowNewGlyphs) {
    Font& font = *_font;
    GlyphAtlas& atlas = font.Atlas();
    // The font comes from the shared library, so glyphs drawn by earlier tests are already in its
    // atlas. The two characters used here occur in none of the other drawing tests; one that was
    // already present would leave nothing dirty to check.
    font.Glyph(U'甲');
    const auto texture = GlyphTextures::Page(atlas, 0);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Width(), atlas.PageSize());
    // Equal bounds mean that no rows wait for upload. Fetching the page's texture is what clears
    // the range, and the same happens again after the second glyph.
    EXPECT_EQ(atlas.Page(0).DirtyBottom, atlas.Page(0).DirtyTop);
    font.Glyph(U'乙');
    EXPECT_GT(atlas.Page(0).DirtyBottom, atlas.Page(0).DirtyTop);
    EXPECT_EQ(GlyphTextures::Page(atlas, 0), texture);
    EXPECT_EQ(atlas.Page(0).DirtyBottom, atlas.Page(0).DirtyTop);
    // Pages count from zero, so PageCount is the first index past the end and yields null.
    EXPECT_EQ(GlyphTextures::Page(atlas, atlas.PageCount()), nullptr);
}

}  // namespace
}  // namespace Ovalisk::Platform
