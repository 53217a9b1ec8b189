#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/Texture.h"
#include "platform/UIRect.h"
#include "tests/ui/DesignUITestSupport.h"
#include "ui/DesignBox.h"
#include "ui/TextGlow.h"

namespace Ovalisk::UI {
namespace {

using Platform::Vec4;
using Testing::DocNode;
using Testing::Json;
using Testing::RootNode;

constexpr float Inf = std::numeric_limits<float>::infinity();

struct RampCase {
    const char* Name;
    std::vector<float> T;
    std::vector<Vec4> C;
};

// Colour ramps made in code (not read from a design, which refuses such numbers) may still hold
// infinities; they mix into NaN, which must come out as a plain channel value, not a bad cast.
TEST(DesignUIDocLimitsTest, RampsOfInfiniteStopsGiveDefinedPixels) {
    const Vec4 black{0, 0, 0, 1}, white{1, 1, 1, 1};
    const RampCase cases[] = {
        {"infinite colours", {0, 1}, {{Inf, Inf, Inf, Inf}, {-Inf, -Inf, -Inf, -Inf}}},
        {"infinite positions", {-Inf, Inf}, {black, white}},
        {"NaN position", {0, std::numeric_limits<float>::quiet_NaN()}, {black, white}},
    };
    for (const RampCase& c : cases) {
        std::vector<uint8_t> px = DesignBox::RampPixels(c.T, c.C);
        ASSERT_EQ(px.size(), 1024u) << c.Name;
    }
    std::vector<uint8_t> mixed = DesignBox::RampPixels({0, 1}, {{Inf, 0, 0, 1}, {-Inf, 0, 0, 1}});
    EXPECT_EQ(mixed[128 * 4], 0) << "inf + (-inf - inf) * u is NaN: no colour";
    EXPECT_EQ(mixed[128 * 4 + 3], 255);
}

class DesignUIGlowLimitsTest : public Testing::DesignFixture {};

struct GlowCase {
    const char* Name;
    float Size;
    float Blur;
};

// Finite but absurd numbers in a design reach the glow picture: it stays within a texture any
// device can allocate instead of casting a size past the int range.
TEST_F(DesignUIGlowLimitsTest, HugeTextOrBlurGivesABoundedGlowPicture) {
    const GlowCase cases[] = {
        {"huge blur", 80, 1e20f},
        {"huge text", 1e30f, 24},
        {"both", 3e38f, 3e38f},
    };
    int builds = 0;
    for (const GlowCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Json style = {{"s", "光"}, {"size", c.Size}, {"align", "center"}, {"color", {1, 1, 1}}};
        Json node = DocNode("Title · 标题", 0, 1200, 540, 800, 160,
                            {{"k", "text"},
                             {"text", style},
                             {"shadow", {{{"kind", "drop"}, {"color", {0, 1, 0, 1}}, {"blur", c.Blur}}}}});
        DesignUI::Screen screen = Build("t_glow_limits_" + std::to_string(++builds), {RootNode(), node});
        ASSERT_TRUE(screen.Ok()) << screen.Error;
        Platform::Node* glowNode = screen.Find("Title · 标题")->FindChild(TextGlow::NodeName);
        ASSERT_NE(glowNode, nullptr);
        TextGlow* glow = glowNode->GetComponent<TextGlow>();
        scene.Update(1.0f / 60);
        if (std::shared_ptr<Platform::Texture> texture = glow->GlowTexture()) {
            EXPECT_LE(texture->Width(), 2048);
            EXPECT_LE(texture->Height(), 2048);
        }
        screen.Root->Destroy();
        scene.FlushDestroyed();
    }
}

}  // namespace
}  // namespace Ovalisk::UI
