#include <gtest/gtest.h>

#include <cmath>

#include "platform/Renderer.h"
#include "platform/UICanvasGroup.h"
#include "tests/ui/DesignUITestSupport.h"
#include "ui/Backdrop.h"
#include "ui/BackdropBlurFeature.h"
#include "ui/BackdropPanel.h"
#include "ui/Blur.h"
#include "ui/DesignBox.h"

namespace Ovalisk::UI {
namespace {

using Platform::Image;
using Platform::RenderTarget;
using Platform::Texture;
using Testing::DocNode;
using Testing::Json;
using Testing::RootNode;

// A picture whose left half is white and right half black, both opaque.
std::shared_ptr<Texture> HalfWhite(int w, int h, uint8_t alphaLeft = 255, uint8_t alphaRight = 255) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            bool left = x < w / 2;
            p[0] = left ? 255 : 0;
            p[1] = left ? 255 : 0;
            p[2] = left ? 255 : 0;
            p[3] = left ? alphaLeft : alphaRight;
        }
    }
    return Texture::FromPixels(w, h, px);
}

class BlurTest : public Platform::Testing::GlTest {
protected:
    void TearDown() override {
        Backdrop::Reset();
        Backdrop::CanvasScale = 1;
        GlTest::TearDown();
    }
};

TEST_F(BlurTest, SharpEdgeBecomesASymmetricRamp) {
    std::shared_ptr<Texture> src = HalfWhite(64, 8);
    std::unique_ptr<RenderTarget> dst = MakeTarget(64, 8, Platform::TextureFormat::RGBA8);
    std::string error;
    ASSERT_TRUE(Blur::Apply(src, *dst, 3, false, error)) << error;
    Image out = ReadTexture(*dst->Color());
    auto red = [&](int x) { return static_cast<int>(out.At(x, 4).R); };
    // Far from the edge nothing changes; near it the values fall off smoothly and symmetrically.
    EXPECT_EQ(red(2), 255);
    EXPECT_EQ(red(61), 0);
    for (int d = 0; d < 6; ++d) {
        EXPECT_GT(red(31 - d), 127) << d;
        EXPECT_LT(red(32 + d), 128) << d;
        EXPECT_NEAR(red(31 - d) + red(32 + d), 255, 3) << d;
        EXPECT_GE(red(30 - d), red(31 - d));
    }
    EXPECT_LT(red(31), 220);
    EXPECT_GT(red(32), 35);
    // The vertical pass keeps every row alike (the picture has no vertical edge).
    EXPECT_EQ(out.At(31, 0).R, out.At(31, 7).R);
}

TEST_F(BlurTest, EdgeProfileIsTheGaussianOfTheGivenSigma) {
    // A sharp edge blurred by a Gaussian of standard deviation sigma reads, at a distance d from
    // the edge, the normal distribution's tail Phi(-d / sigma): about 84 % one sigma inside and
    // 16 % one sigma outside. Also for radii wider than the shader's tap budget.
    constexpr int W = 256, Edge = W / 2;
    std::shared_ptr<Texture> src = HalfWhite(W, 4);
    std::unique_ptr<RenderTarget> dst = MakeTarget(W, 4, Platform::TextureFormat::RGBA8);
    for (float sigma : {2.0f, 6.0f, 15.0f, 25.0f}) {
        std::string error;
        ASSERT_TRUE(Blur::Apply(src, *dst, sigma, false, error)) << error;
        Image out = ReadTexture(*dst->Color());
        for (float k : {-2.0f, -1.0f, -0.5f, 0.5f, 1.0f, 2.0f}) {
            // Texel x covers [x, x + 1); its centre lies x + 0.5 - Edge from the edge.
            int x = Edge + static_cast<int>(std::lround(k * sigma - 0.5f));
            float d = static_cast<float>(x) + 0.5f - Edge;
            float expected = 0.5f * std::erfc(d / (sigma * std::sqrt(2.0f))) * 255.0f;
            EXPECT_NEAR(out.At(x, 2).R, expected, 5) << "sigma " << sigma << ", " << d << " from the edge";
        }
    }
}

TEST_F(BlurTest, ZeroSigmaCopiesAndAlphaOnlyBlursCoverage) {
    std::shared_ptr<Texture> src = HalfWhite(32, 4, 255, 0);
    std::unique_ptr<RenderTarget> dst = MakeTarget(32, 4, Platform::TextureFormat::RGBA8);
    std::string error;
    ASSERT_TRUE(Blur::Apply(src, *dst, 0, false, error)) << error;
    Image copy = ReadTexture(*dst->Color());
    EXPECT_EQ(copy.At(15, 1).A, 255);
    EXPECT_EQ(copy.At(16, 1).A, 0);

    ASSERT_TRUE(Blur::Apply(src, *dst, 2, true, error)) << error;
    Image glow = ReadTexture(*dst->Color());
    // Colour is white everywhere, even where the source was black; coverage is soft.
    EXPECT_EQ(glow.At(28, 1).R, 255);
    EXPECT_EQ(glow.At(28, 1).A, 0);
    EXPECT_GT(glow.At(17, 1).A, 0);
    EXPECT_LT(glow.At(14, 1).A, 255);
}

TEST_F(BlurTest, LivePanelsShareTheLargestRadius) {
    EXPECT_EQ(Backdrop::LiveBlur, 0);
    Backdrop::AddLiveUser(10);
    Backdrop::AddLiveUser(30);
    EXPECT_EQ(Backdrop::LiveBlur, 30);
    EXPECT_TRUE(BackdropBlurFeature::ShouldRun(true));
    EXPECT_FALSE(BackdropBlurFeature::ShouldRun(false));
    // The radius does not shrink while a live panel remains.
    Backdrop::RemoveLiveUser();
    EXPECT_EQ(Backdrop::LiveBlur, 30);
    EXPECT_EQ(Backdrop::LiveUsers(), 1);
    Backdrop::RemoveLiveUser();
    EXPECT_EQ(Backdrop::LiveBlur, 0);
    EXPECT_FALSE(BackdropBlurFeature::ShouldRun(true));
    // An unbalanced removal cannot drive the count below zero.
    Backdrop::RemoveLiveUser();
    EXPECT_EQ(Backdrop::LiveUsers(), 0);
}

TEST_F(BlurTest, LiveTargetsFollowTheFrameSize) {
    struct Case {
        int Pixels, Quarter;
    } cases[] = {{1, 8}, {20, 8}, {35, 8}, {36, 9}, {1920, 480}};
    for (const Case& c : cases) EXPECT_EQ(BackdropBlurFeature::QuarterSize(c.Pixels), c.Quarter) << c.Pixels;

    std::string error;
    ASSERT_TRUE(Backdrop::EnsureLive(40, 20, error)) << error;
    RenderTarget* a = Backdrop::LiveA.get();
    EXPECT_EQ(Backdrop::LiveHalf->Width(), 80);
    EXPECT_EQ(Backdrop::LiveHalf->Height(), 40);
    ASSERT_TRUE(Backdrop::EnsureLive(40, 20, error));
    EXPECT_EQ(Backdrop::LiveA.get(), a);
    ASSERT_TRUE(Backdrop::EnsureLive(30, 20, error));
    EXPECT_EQ(Backdrop::LiveA->Width(), 30);
    EXPECT_EQ(Backdrop::LiveB->Width(), 30);
    EXPECT_EQ(Backdrop::LiveHalf->Width(), 60);
}

TEST_F(BlurTest, LivePassBlursTheCameraPicture) {
    std::unique_ptr<RenderTarget> frame = MakeTarget(256, 64, Platform::TextureFormat::RGBA8);
    std::unique_ptr<RenderTarget> white = MakeTarget(128, 64, Platform::TextureFormat::RGBA8);
    frame->Bind();
    Platform::Renderer::Clear({0, 0, 0, 1});
    // The left half white: blit a white target into it.
    white->Bind();
    Platform::Renderer::Clear({1, 1, 1, 1});
    white->Unbind();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, white->Framebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frame->Framebuffer());
    glBlitFramebuffer(0, 0, 128, 64, 0, 0, 128, 64, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, frame->Framebuffer());

    Backdrop::AddLiveUser(32);  // sigma = 32 * 0.5 * 0.25 = 4 quarter pixels
    std::string error;
    ASSERT_TRUE(BackdropBlurFeature::Execute(256, 64, error)) << error;
    frame->Unbind();
    ASSERT_EQ(Backdrop::LiveB->Width(), 64);
    ASSERT_EQ(Backdrop::LiveB->Height(), 16);
    Image live = ReadTexture(*Backdrop::LiveB->Color());
    EXPECT_EQ(live.At(1, 8).R, 255);
    EXPECT_EQ(live.At(62, 8).R, 0);
    EXPECT_GT(live.At(31, 8).R, 128);
    EXPECT_LT(live.At(31, 8).R, 230);
    EXPECT_LT(live.At(32, 8).R, 128);
    EXPECT_GT(live.At(32, 8).R, 25);
}

// A screen with a sharp black and white edge, and a modal over it with a frosted panel across the
// edge holding a red badge.
class BackdropSnapshotTest : public Testing::DesignFixture {
protected:
    static constexpr int W = 640, H = 270;  // canvas 2560 x 1080 at a quarter scale

    void SetUp() override {
        DesignFixture::SetUp();
        canvas->SetScreenSize(W, H);
        target = MakeTarget(W, H, Platform::TextureFormat::RGBA8);
        under = Build("t_under", {RootNode(), DocNode("White · 白", 0, 600, 540, 1200, 1080, {{"bg", {1, 1, 1}}})});
        modal = Build("t_modal", {RootNode(),
                                  DocNode("Panel · 面板", 0, 1200, 540, 800, 600, {{"backdrop", 64}}),
                                  DocNode("Badge · 徽章", 1, 1400, 540, 100, 100, {{"bg", {1, 0, 0}}})});
    }

    void TearDown() override {
        Backdrop::Reset();
        Backdrop::CanvasScale = 1;
        DesignFixture::TearDown();
    }

    void Frame() {
        scene.Update(1.0f / 60);
        target->Bind();
        Platform::Renderer::Clear({0, 0, 0, 1});
        canvas->Render();
        Backdrop::ServeSnapshots(W, H);
        picture = ReadPixels();
        target->Unbind();
    }

    std::unique_ptr<RenderTarget> target;
    DesignUI::Screen under, modal;
    Image picture;
};

TEST_F(BackdropSnapshotTest, EdgeBehindThePanelIsSoftAndTheModalIsNotInItsOwnSnapshot) {
    auto* panel = modal.Root->FindChild("Panel · 面板 Backdrop")->GetComponent<BackdropPanel>();
    ASSERT_NE(panel, nullptr);
    auto* group = modal.Root->GetComponent<Platform::UICanvasGroup>();

    Frame();
    // The capture frame: the modal was hidden while the screen was drawn, then shown again.
    EXPECT_FLOAT_EQ(Backdrop::CanvasScale, 0.25f);
    EXPECT_EQ(group->Alpha, 1);
    ASSERT_NE(panel->SnapshotTexture(), nullptr);
    EXPECT_EQ(panel->SnapshotTexture()->Width(), W / 4);
    Image snap = ReadTexture(*panel->SnapshotTexture());
    for (int x = 0; x < snap.Width; ++x) {
        Image::Pixel p = snap.At(x, snap.Height / 2);
        EXPECT_EQ(p.R, p.G) << "the red badge is in the snapshot at x " << x;
    }
    EXPECT_EQ(picture.At(150, 135).R, 255);  // the white half outside the panel

    Frame();
    // The edge sits at x = 300 px (1200 units of white at 0.25 px per unit); the panel spans
    // 220..420 px across and 60..210 px down. Above the panel the edge is sharp; inside it is soft.
    EXPECT_EQ(picture.At(298, 10).R, 255);
    EXPECT_EQ(picture.At(302, 10).R, 0);
    int insideLeft = picture.At(296, 135).R, insideRight = picture.At(304, 135).R;
    EXPECT_LT(insideLeft, 250);
    EXPECT_GT(insideRight, 5);
    EXPECT_GT(insideLeft, insideRight);
    // And the badge of the modal is drawn over the frosted picture.
    Image::Pixel badge = picture.At(370, 135);
    EXPECT_GT(badge.R, 200);
    EXPECT_LT(badge.G, 50);
}

TEST_F(BackdropSnapshotTest, ShownAgainThePanelDropsItsPictureAndCapturesAnew) {
    Platform::Node* backdrop = modal.Root->FindChild("Panel · 面板 Backdrop");
    auto* panel = backdrop->GetComponent<BackdropPanel>();
    auto* box = backdrop->GetComponent<DesignBox>();
    Frame();
    std::shared_ptr<Texture> first = panel->SnapshotTexture();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(box->BackdropTex, first);

    modal.Root->SetActive(false);
    modal.Root->SetActive(true);
    // Nothing stale behind the panel while the new picture is taken, and the screen hides for it.
    EXPECT_EQ(box->BackdropTex, nullptr);
    EXPECT_EQ(Backdrop::PendingSnapshots(), 1u);
    EXPECT_EQ(modal.Root->GetComponent<Platform::UICanvasGroup>()->Alpha, 0);
    std::weak_ptr<Texture> old = first;
    first.reset();
    Frame();
    ASSERT_NE(panel->SnapshotTexture(), nullptr);
    EXPECT_EQ(box->BackdropTex, panel->SnapshotTexture());
    EXPECT_TRUE(old.expired()) << "the previous snapshot is kept alive";
    EXPECT_EQ(modal.Root->GetComponent<Platform::UICanvasGroup>()->Alpha, 1);
}

TEST_F(BackdropSnapshotTest, PanelsCapturingTogetherGiveTheScreenItsAlphaBack) {
    Build("t_two", {RootNode({{"op", 0.8}}), DocNode("A · 甲", 0, 600, 300, 400, 300, {{"backdrop", 10}}),
                    DocNode("B · 乙", 0, 1800, 300, 400, 300, {{"backdrop", 20}})});
    DesignUI::Screen two = DesignUI::Build("t_two", canvas->GetNode(), false);
    auto* group = two.Root->GetComponent<Platform::UICanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_FLOAT_EQ(group->Alpha, 0.8f);
    scene.Update(1.0f / 60);
    // Both panels captured in this frame: the screen is hidden until both are served.
    EXPECT_EQ(group->Alpha, 0);
    EXPECT_GE(Backdrop::PendingSnapshots(), 2u);
    target->Bind();
    canvas->Render();
    Backdrop::ServeSnapshots(W, H);
    target->Unbind();
    EXPECT_FLOAT_EQ(group->Alpha, 0.8f);
}

TEST_F(BackdropSnapshotTest, PanelDestroyedBeforeItsCaptureLeavesNothingBehind) {
    scene.Update(1.0f / 60);
    ASSERT_GE(Backdrop::PendingSnapshots(), 1u);
    modal.Root->Destroy();
    scene.FlushDestroyed();
    target->Bind();
    canvas->Render();
    Backdrop::ServeSnapshots(W, H);
    target->Unbind();
    EXPECT_EQ(Backdrop::PendingSnapshots(), 0u);
}

TEST_F(BackdropSnapshotTest, LivePanelsShowTheLivePictureWhileShown) {
    std::string error;
    ASSERT_TRUE(DesignUI::Store("hud", Testing::DocText({RootNode(),
                                                        DocNode("Bar · 栏", 0, 1200, 100, 800, 100, {{"backdrop", 12}}),
                                                        DocNode("Card · 卡", 0, 300, 700, 300, 300, {{"backdrop", 40}})}),
                                error))
        << error;
    DesignUI::Screen hud = DesignUI::Build("hud", canvas->GetNode(), true);
    Platform::Node* bar = hud.Root->FindChild("Bar · 栏 Backdrop");
    Platform::Node* card = hud.Root->FindChild("Card · 卡 Backdrop");
    EXPECT_EQ(Backdrop::LiveUsers(), 2);
    EXPECT_EQ(Backdrop::LiveBlur, 40);

    target->Bind();
    ASSERT_TRUE(BackdropBlurFeature::Execute(W, H, error)) << error;
    target->Unbind();
    Frame();
    // Each live box shows the one live picture; a live panel never captures.
    EXPECT_EQ(bar->GetComponent<DesignBox>()->BackdropTex, Backdrop::LiveB->Color());
    EXPECT_EQ(card->GetComponent<DesignBox>()->BackdropTex, Backdrop::LiveB->Color());
    EXPECT_EQ(bar->GetComponent<BackdropPanel>()->SnapshotTexture(), nullptr);

    // Hiding the wider one keeps the radius until the last live panel goes.
    card->SetActive(false);
    EXPECT_EQ(Backdrop::LiveUsers(), 1);
    EXPECT_EQ(Backdrop::LiveBlur, 40);
    hud.Root->Destroy();
    scene.FlushDestroyed();
    EXPECT_EQ(Backdrop::LiveUsers(), 0);
    EXPECT_EQ(Backdrop::LiveBlur, 0);
    DesignUI::ClearCache();
}

}  // namespace
}  // namespace Ovalisk::UI
