/*
 * Checks that a canvas which keeps still graphics in cached layers shows the same picture as one
 * that draws every graphic directly. Two identical scenes are built, changed together through
 * Change and rendered by Frame into separate targets over the same moving field, and their colour
 * channels are compared. The frame statistics then tell whether the cached side really used its
 * layers, and how often it rendered them. A test usually settles first, so that layers exist
 * before the change it is about.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/FontLibrary.h"
#include "platform/Scene.h"
#include "platform/UICanvas.h"
#include "platform/UICanvasGroup.h"
#include "platform/UIClip.h"
#include "platform/UIImage.h"
#include "platform/UIText.h"
#include "tests/support/GlTest.h"

namespace Ovalisk::Platform {
namespace {

// Both ways round every blend to 8 bits, in a different order: where five translucent graphics
// meet over the field they may come out a few levels apart, but almost every value lies within
// one level.
constexpr int Tolerance = 3;
// At 320 x 180 there are 172,800 colour values, so about 172 of them may be more than one level
// apart.
constexpr double RarelyBeyondOne = 0.001;

// How far two pictures lie apart: the largest difference of a colour channel, and the share of
// channel values more than one level apart.
struct Difference {
    int Worst = 0;
    double BeyondOne = 0;
};

void ExpectClose(const Difference& d, const std::string& where) {
    EXPECT_LE(d.Worst, Tolerance) << where;
    EXPECT_LE(d.BeyondOne, RarelyBeyondOne) << where;
}

// The same screen twice, one canvas drawing from its layers and one drawing every graphic, each
// into its own target over the same field, which changes every frame as a running match does.
class UICanvasCacheTest : public Testing::GlTest {
protected:
    // Canvas is a plain pointer to what UICanvas::Create made in this Scene, so it is of use only
    // while the Side lives. The type is written Platform::Scene because the member has the same
    // name.
    struct Side {
        Platform::Scene Scene;
        UICanvas* Canvas = nullptr;
        std::unique_ptr<RenderTarget> Target;
    };

    void SetUp() override {
        GlTest::SetUp();
        Fresh();
    }

    // Both screens built anew.
    void Fresh() {
        // The field is computed from this counter, so each new pair of screens starts from the
        // same backgrounds.
        frame = 0;
        cached = std::make_unique<Side>();
        direct = std::make_unique<Side>();
        for (Side* side : {cached.get(), direct.get()}) {
            side->Canvas = UICanvas::Create(side->Scene);
            Build(*side);
        }
        // Only this side is switched; the other relies on caching being on by default.
        direct->Canvas->SetCaching(false);
        Resize(Width, Height);
    }

    // Target and canvas must agree on the size, since the canvas lays itself out from
    // SetScreenSize and not from the bound target. The canvases themselves stay, so a cached one
    // has to notice the new size.
    void Resize(int w, int h) {
        for (Side* side : {cached.get(), direct.get()}) {
            std::string error;
            side->Target = RenderTarget::Create(w, h, TextureFormat::RGBA8, error);
            ASSERT_TRUE(side->Target) << error;
            side->Canvas->SetScreenSize(w, h);
        }
    }

    static std::shared_ptr<Texture> SoftDot() {
        constexpr int N = 32;
        std::vector<uint8_t> pixels(N * N * 4);
        for (int y = 0; y < N; ++y) {
            for (int x = 0; x < N; ++x) {
                // Distance from the middle in units of the radius, taken at pixel centres. The
                // four middle pixels are about 0.044 away and get alpha 244; a corner is about
                // 1.37 away and is clamped to 0.
                float d = std::hypot(x - N / 2 + 0.5f, y - N / 2 + 0.5f) / (N / 2);
                uint8_t* p = &pixels[static_cast<size_t>(y * N + x) * 4];
                p[0] = 255, p[1] = 230, p[2] = 140;
                p[3] = static_cast<uint8_t>(std::lround(255 * std::clamp(1 - d, 0.0f, 1.0f)));
            }
        }
        return Texture::FromPixels(N, N, pixels);
    }

    // The position is that of the rectangle's centre from the parent's centre, in canvas units.
    // The component is returned so that callers can go on to its node or material.
    static UIImage* AddImage(Node* parent, const char* name, Vec2 pos, Vec2 size, Vec4 color) {
        UIRect* r = UIRect::Create(parent, name);
        r->AnchoredPosition = pos;
        r->SizeDelta = size;
        auto* img = r->GetNode()->AddComponent<UIImage>();
        img->SetColor(color);
        return img;
    }

    // Translucent panels over each other, a faded group, a clipped list, a turned badge, an
    // additive glow and labels with outlines and soft underlays.
    static void Build(Side& side) {
        // Children draw in the order they are added, so this sequence decides what lies over what.
        // Card, Row and Label are used more than once; a lookup by such a name gives one node, the
        // matching one on each side because both trees are built alike.
        Node* root = side.Canvas->GetNode();
        AddImage(root, "Veil", {0, 0}, {1900, 1060}, {0.05f, 0.1f, 0.25f, 0.55f});
        UIRect* group = UIRect::Create(root, "Group");
        group->SizeDelta = {1200, 700};
        // The group's alpha multiplies with that of each card: the first card's 0.35 becomes about
        // 0.25.
        group->GetNode()->AddComponent<UICanvasGroup>()->Alpha = 0.7f;
        for (int i = 0; i < 5; ++i) {
            // Cards are 260 wide and 220 apart, so neighbours overlap by 40 units and their order
            // shows through the translucent colours.
            AddImage(group->GetNode(), "Card", {-450.0f + 220 * i, 120}, {260, 300},
                     {0.2f * i, 0.8f - 0.1f * i, 0.5f, 0.35f + 0.12f * i});
        }
        UIRect* list = UIRect::Create(root, "List");
        list->SizeDelta = {700, 260};
        list->AnchoredPosition = {0, -300};
        list->GetNode()->AddComponent<UIClip>();
        // The list reaches 350 units to each side and 130 up and down. The first row starts at
        // -420 and is cut on the left; the fourth, centred at -170, lies wholly below the lower
        // edge.
        for (int i = 0; i < 4; ++i) {
            AddImage(list->GetNode(), "Row", {-120.0f + 90 * i, 40.0f - 70 * i}, {600, 60},
                     {0.9f, 0.3f, 0.2f, 0.6f});
        }
        AddImage(root, "Badge", {700, 300}, {220, 220}, {0.3f, 1, 0.6f, 0.8f})->GetNode()->LocalRotation = 20;
        std::string error;
        std::shared_ptr<Shader> shader = Shader::Load(UICanvas::DefaultShader, error);
        ASSERT_TRUE(shader) << error;
        auto additive = std::make_shared<Material>(shader, "Glow");
        // Additive blending brightens what is beneath without covering it, so the layers have to
        // reproduce a second kind of blending beside the ordinary one.
        additive->Blend = BlendMode::Additive;
        UIImage* glow = AddImage(root, "Glow", {-600, 300}, {500, 500}, {1, 1, 1, 0.9f});
        glow->SetTexture(SoftDot());
        glow->SetMaterial(additive);
        Font* font = FontLibrary::Shared().Get("Body", error);
        ASSERT_NE(font, nullptr) << error;
        // The first label is large and opaque, the second smaller and at 0.75 alpha, so outline
        // and underlay are compared both ways.
        for (int k = 0; k < 2; ++k) {
            UIRect* r = UIRect::Create(root, "Label");
            r->SizeDelta = {900, 160};
            r->AnchoredPosition = {0, k == 0 ? 420.0f : 0.0f};
            auto* text = r->GetNode()->AddComponent<UIText>();
            text->SetFont(font);
            text->SetFontSize(k == 0 ? 110 : 80);
            text->SetColor({1, 0.95f, 0.8f, k == 0 ? 1.0f : 0.75f});
            TextEffect effect;
            effect.OutlineWidth = 0.2f;
            effect.OutlineColor = {0.3f, 0.1f, 0, 0.8f};
            effect.UnderlayColor = {1, 0.6f, 0.1f, 0.7f};
            effect.UnderlayDilate = 0.4f;
            effect.UnderlaySoftness = 0.6f;
            text->SetEffect(effect);
            text->SetText(k == 0 ? "第 12 关 · 三星" : "奖励 1,250 金币");
        }
    }

    // Paints the field for the current frame number, renders the canvas over it and returns the
    // pixels. It leaves the frame number alone, so two calls in a row get the same field.
    Platform::Image Draw(Side& side) {
        side.Target->Bind();
        const int w = side.Target->Width(), h = side.Target->Height();
        // The first clear must cover the whole target; the second is confined to a lower left box
        // whose size changes too.
        glDisable(GL_SCISSOR_TEST);
        // The periods 7, 5, 9 and 4 share no factor, so the field repeats only after 1260 frames.
        // A layer that had caught some of the field would soon show old colours.
        glClearColor(0.1f + 0.1f * static_cast<float>(frame % 7), 0.3f,
                     0.6f - 0.07f * static_cast<float>(frame % 5), 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, w / 3 + 17 * (frame % 9), h / 2 + 5 * (frame % 4));
        glClearColor(0.95f, 0.5f + 0.05f * static_cast<float>(frame % 9), 0.2f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
        side.Canvas->Render();
        EXPECT_TRUE(side.Canvas->LastError().empty()) << side.Canvas->LastError();
        // Read before Unbind, while this side's target is still the one bound.
        Platform::Image picture = ReadPixels();
        side.Target->Unbind();
        return picture;
    }

    // One frame on both sides.
    Difference Frame() {
        ++frame;
        Platform::Image a = Draw(*cached), b = Draw(*direct);
        // Pictures of different size cannot be compared value by value, and empty ones would
        // divide by zero below. 256 is more than two bytes can differ, so this result fails both
        // limits.
        if (a.Width != b.Width || a.Height != b.Height || a.Rgba.empty()) return {256, 1};
        Difference d;
        size_t beyond = 0;
        for (size_t i = 0; i < a.Rgba.size(); ++i) {
            // Alpha is left out of the comparison, which is why the share below is taken of three
            // values per pixel.
            if (i % 4 == 3) continue;
            const int level = std::abs(int(a.Rgba[i]) - int(b.Rgba[i]));
            d.Worst = std::max(d.Worst, level);
            beyond += level > 1 ? 1 : 0;
        }
        d.BeyondOne = static_cast<double>(beyond) / static_cast<double>(a.Rgba.size() / 4 * 3);
        return d;
    }

    // Runs enough unchanged frames for the cached side to form its layers, and requires that the
    // last one only reused them. Without this a later test could pass with everything drawn
    // directly.
    void Settle() {
        for (int i = 0; i < 4; ++i) ExpectClose(Frame(), "settling");
        ASSERT_GE(cached->Canvas->LastFrame().CachedLayers, 1);
        ASSERT_EQ(cached->Canvas->LastFrame().LayersRendered, 0);
    }

    // The same change on both sides.
    void Change(const std::function<void(Side&)>& change) {
        change(*cached);
        change(*direct);
    }

    std::unique_ptr<Side> cached, direct;
    int frame = 0;
};

TEST_F(UICanvasCacheTest, StillScreenShowsTheSamePictureOverAMovingField) {
    for (int i = 0; i < 10; ++i) ExpectClose(Frame(), "frame " + std::to_string(i));
    // The whole screen, with its clip, group, glow and text, fits into one layer when nothing
    // changes, and the last frame merely draws that layer.
    const UICanvas::FrameStats& stats = cached->Canvas->LastFrame();
    EXPECT_EQ(stats.CachedLayers, 1);
    EXPECT_EQ(stats.DirectItems, 0);
    EXPECT_EQ(stats.LayersRendered, 0);
    EXPECT_FALSE(stats.Recomposed);
    EXPECT_EQ(direct->Canvas->LastFrame().CachedLayers, 0);
    EXPECT_GT(direct->Canvas->LastFrame().DirectItems, 0);
}

TEST_F(UICanvasCacheTest, AnyChangeOfTheScreenShowsAtOnce) {
    struct Case {
        const char* Name;
        std::function<void(Side&)> Apply;
    };
    // Nodes are looked up when a case is applied, not when the table is built, because Fresh
    // replaces both scenes before each case.
    auto image = [](Side& s, const char* name) { return s.Scene.Root().Find(name)->GetComponent<UIImage>(); };
    auto rect = [](Side& s, const char* name) { return UIRect::Of(s.Scene.Root().Find(name)); };
    const std::vector<Case> cases = {
        {"moved",
         [&](Side& s) {
             rect(s, "Badge")->AnchoredPosition = {500, 200};
         }},
        {"resized",
         [&](Side& s) {
             rect(s, "Card")->SizeDelta = {400, 120};
         }},
        {"turned", [&](Side& s) { s.Scene.Root().Find("Badge")->LocalRotation = -35; }},
        {"faded",
         [&](Side& s) { s.Scene.Root().Find("Group")->GetComponent<UICanvasGroup>()->Alpha = 0.3f; }},
        {"recoloured",
         [&](Side& s) {
             image(s, "Veil")->SetColor({0.5f, 0, 0.2f, 0.4f});
         }},
        {"new text", [&](Side& s) { s.Scene.Root().Find("Label")->GetComponent<UIText>()->SetText("胜利"); }},
        {"clip moved",
         [&](Side& s) {
             rect(s, "List")->AnchoredPosition = {200, -250};
         }},
        {"hidden", [&](Side& s) { s.Scene.Root().Find("Glow")->SetActive(false); }},
        {"added",
         [&](Side& s) {
             AddImage(s.Canvas->GetNode(), "Toast", {0, 0}, {300, 100}, {1, 1, 1, 0.5f});
         }},
        {"added first",
         [&](Side& s) {
             AddImage(s.Canvas->GetNode(), "Back", {0, 0}, {1000, 500}, {0, 0, 0, 0.5f})
                 ->GetNode()
                 ->SetAsFirstSibling();
         }},
        {"new texture", [&](Side& s) { image(s, "Badge")->SetTexture(SoftDot()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Cases do not build on each other: each starts from new screens with settled layers.
        Fresh();
        Settle();
        Change(c.Apply);
        // The first frame catches a layer that still shows the old state; the later ones cover the
        // graphics going back into layers.
        for (int i = 0; i < 4; ++i) ExpectClose(Frame(), "frame " + std::to_string(i) + " after the change");
        EXPECT_GE(cached->Canvas->LastFrame().CachedLayers, 1);
    }
}

TEST_F(UICanvasCacheTest, NewScreenSizeRedrawsTheLayers) {
    Settle();
    // The new size is 16:9 as well, so the canvas keeps its 1920 x 1080 units and only the pixels
    // per unit change. Layers kept at the old resolution would show in the comparison.
    Resize(256, 144);
    for (int i = 0; i < 8; ++i) ExpectClose(Frame(), "frame " + std::to_string(i) + " at the new size");
    EXPECT_GE(cached->Canvas->LastFrame().CachedLayers, 1);
}

TEST_F(UICanvasCacheTest, GraphicChangingEveryFrameIsDrawnBetweenLayers) {
    // A row in the middle of the drawing order that changes every frame, as a live drawing
    // does: the still graphics before and after it keep their layers.
    Settle();
    for (int i = 0; i < 8; ++i) {
        Change([&](Side& s) {
            s.Scene.Root().Find("Row")->GetComponent<UIImage>()->SetColor({0.1f * i, 1, 0.5f, 0.8f});
        });
        ExpectClose(Frame(), "frame " + std::to_string(i));
    }
    const UICanvas::FrameStats& stats = cached->Canvas->LastFrame();
    // One layer holds what is drawn before the row and one what is drawn after it; merging them
    // would put the row in the wrong place in the order.
    EXPECT_EQ(stats.CachedLayers, 2);
    EXPECT_EQ(stats.DirectItems, 1);
    EXPECT_EQ(stats.LayersRendered, 0);
}

TEST_F(UICanvasCacheTest, GraphicTickingEveryFewFramesDoesNotRedrawTheLayers) {
    // A counter that steps every third frame: drawn directly, the layers around it drawn once.
    Settle();
    int rendered = 0;
    for (int i = 0; i < 30; ++i) {
        if (i % 3 == 0) {
            Change([&](Side& s) {
                s.Scene.Root().Find("Row")->GetComponent<UIImage>()->SetColor({0.03f * i, 1, 0.5f, 0.8f});
            });
        }
        ExpectClose(Frame(), "frame " + std::to_string(i));
        // Frame 0 is left out because taking the row out of the settled layer may need its
        // surroundings rendered anew. From then on neither the steps nor the two quiet frames
        // between them may cost a layer.
        if (i > 0) rendered += cached->Canvas->LastFrame().LayersRendered;
    }
    EXPECT_EQ(rendered, 0);
    EXPECT_EQ(cached->Canvas->LastFrame().CachedLayers, 2);
}

TEST_F(UICanvasCacheTest, TextureRedrawnEveryFrameFollowsWhenMarkedDirty) {
    // A window onto a picture redrawn every frame (a live blurred backdrop): its graphic marks
    // its material dirty each frame and is never frozen in a layer.
    std::string error;
    std::unique_ptr<RenderTarget> live = RenderTarget::Create(8, 8, TextureFormat::RGBA8, error);
    ASSERT_TRUE(live) << error;
    // Both sides show the same texture object, so one redraw of the target feeds both pictures.
    Change([&](Side& s) { s.Scene.Root().Find("Row")->GetComponent<UIImage>()->SetTexture(live->Color()); });
    Settle();
    for (int i = 0; i < 5; ++i) {
        live->Bind();
        glClearColor(0.2f * i, 1 - 0.2f * i, 0.5f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        live->Unbind();
        // Clearing the target changes the texture's contents but no property of the image, so the
        // mark is what tells the canvas that the graphic looks different.
        Change([](Side& s) { s.Scene.Root().Find("Row")->GetComponent<UIImage>()->SetMaterialDirty(); });
        ExpectClose(Frame(), "frame " + std::to_string(i));
    }
    EXPECT_EQ(cached->Canvas->LastFrame().DirectItems, 1);
}

TEST_F(UICanvasCacheTest, ItemsAddedBeforeOrAfterKeepTheLayersOfTheOthers) {
    Settle();
    Change([](Side& s) { AddImage(s.Canvas->GetNode(), "Toast", {0, 0}, {300, 100}, {1, 1, 1, 0.5f}); });
    // The statistics describe one frame, so a single frame is drawn after each addition to see how
    // the newcomer is handled at once.
    ExpectClose(Frame(), "frame");
    EXPECT_EQ(cached->Canvas->LastFrame().LayersRendered, 0);
    EXPECT_EQ(cached->Canvas->LastFrame().DirectItems, 1);
    Change([](Side& s) {
        AddImage(s.Canvas->GetNode(), "Back", {0, 0}, {1000, 500}, {0, 0, 0, 0.5f})
            ->GetNode()
            ->SetAsFirstSibling();
    });
    ExpectClose(Frame(), "frame");
    // The new first sibling goes beneath the existing layer and the toast stays above it, so both
    // are drawn directly and the layer is reused.
    EXPECT_EQ(cached->Canvas->LastFrame().LayersRendered, 0);
    EXPECT_EQ(cached->Canvas->LastFrame().DirectItems, 2);
}

TEST_F(UICanvasCacheTest, CachingOffDrawsEveryGraphicAndFreesTheLayers) {
    Settle();
    cached->Canvas->SetCaching(false);
    ExpectClose(Frame(), "frame");
    EXPECT_EQ(cached->Canvas->LastFrame().CachedLayers, 0);
    // Equal counts show that the graphics which were in layers are all drawn one by one again, in
    // the very next frame.
    EXPECT_EQ(cached->Canvas->LastFrame().DirectItems, direct->Canvas->LastFrame().DirectItems);
}

}  // namespace
}  // namespace Ovalisk::Platform
