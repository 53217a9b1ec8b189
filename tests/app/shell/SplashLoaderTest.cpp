#include "app/shell/SplashLoader.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/shell/App.h"
#include "platform/Font.h"
#include "platform/TextUtf8.h"
#include "tests/support/GlTest.h"
#include "ui/DesignUI.h"
#include "ui/Fonts.h"

namespace Ovalisk::UI {
namespace {

class SplashLoaderTest : public Platform::Testing::GlTest {};

struct LoadRun {
    int Steps = 0;
    std::vector<float> Shown;
    std::vector<std::string> Errors;
};

// Steps a loader whose clock advances by `frame` seconds a step, until the bar is full.
LoadRun Load(double frame) {
    double now = 0;
    LoadRun run;
    SplashLoader loader([&](float p) { run.Shown.push_back(p); }, [&] { return now; });
    while (run.Steps < 1000 && !loader.Step()) {
        ++run.Steps;
        EXPECT_LE(loader.Shown(), static_cast<float>(loader.Done()) / SplashLoader::Total + 1e-6f)
            << "the bar runs ahead of the loading";
        EXPECT_LE(loader.Shown(), now / SplashLoader::MinSeconds + 1e-6) << "the bar runs ahead of the clock";
        now += frame;
    }
    run.Errors = loader.Errors();
    return run;
}

TEST_F(SplashLoaderTest, ABarThatLoadsAtOnceStillTakesItsFloor) {
    const LoadRun run = Load(1.0 / 60);
    EXPECT_GE(run.Steps, 72) << "1.2 s at 60 frames a second";
    EXPECT_LE(run.Steps, 74);
    EXPECT_TRUE(std::is_sorted(run.Shown.begin(), run.Shown.end()));
    EXPECT_FLOAT_EQ(run.Shown.back(), 1);
    EXPECT_TRUE(run.Errors.empty()) << run.Errors.front();
}

TEST_F(SplashLoaderTest, ASlowDeviceFillsTheBarStepByStep) {
    // Each step takes a whole second: after the first frame the loading, not the clock, holds
    // the bar back.
    const LoadRun run = Load(1.0);
    EXPECT_EQ(run.Steps, SplashLoader::Total - 1);
    ASSERT_EQ(run.Shown.size(), static_cast<size_t>(SplashLoader::Total));
    EXPECT_EQ(run.Shown[0], 0);
    for (size_t i = 1; i < run.Shown.size(); ++i)
        EXPECT_NEAR(run.Shown[i], static_cast<float>(i + 1) / SplashLoader::Total, 1e-5f);
}

// How many glyphs drawing `text` in `face` still has to render.
int StillToRender(const std::string& face, const std::string& text) {
    Platform::Font* font = Fonts::TmpByName(face);
    EXPECT_NE(font, nullptr) << face;
    if (font == nullptr) return -1;
    const int before = font->RenderedCount();
    std::u32string codes;
    Platform::TextUtf8::Decode(text, codes);
    for (char32_t c : codes) font->Glyph(c);
    return font->RenderedCount() - before;
}

// The splash's first frame finds its glyphs made: the design's texts and "0%"; when the warm-up had
// threads to spare, also whichever tip is drawn and every percentage after.
TEST_F(SplashLoaderTest, TheSplashsOwnGlyphsAreReadyBeforeItsFirstFrame) {
    std::string error;
    std::shared_ptr<const DesignUI::Doc> doc = DesignUI::Load("splash", error);
    ASSERT_TRUE(doc) << error;
    for (int threads : {1, 4}) {
        SplashLoader::WarmSplash(threads);
        for (const DesignUI::Node& n : doc->nodes) {
            if (!n.text || !n.text->s) continue;
            const std::string face = Fonts::FaceName(n.text->font.value_or(""), n.text->weight);
            if (n.name == "Percent") {
                EXPECT_EQ(StillToRender(face, threads > 1 ? "100%" : "0%"), 0) << threads;
            } else if (n.name == "Tip") {
                if (threads == 1) continue;
                for (const char* tip : App::LoadingTips) EXPECT_EQ(StillToRender(face, tip), 0) << tip;
            } else {
                EXPECT_EQ(StillToRender(face, DesignUI::Rename(*n.text->s)), 0) << n.name;
            }
        }
    }
}

TEST_F(SplashLoaderTest, EachCharacterOfTheDesignsIsWarmedOnce) {
    const std::u32string glyphs = SplashLoader::GlyphsOf("Body");
    EXPECT_GT(glyphs.size(), 50u);
    std::u32string sorted = glyphs;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
    EXPECT_TRUE(SplashLoader::GlyphsOf("NoSuchFace").empty());
}

}  // namespace
}  // namespace Ovalisk::UI
