/*
 * Runs a design's JSON text through the parser and the builder and checks what comes out. The
 * first tests parse literal text directly, for the defaults of absent keys and for the messages of
 * refused input. The fixture tests build on a canvas, either from a name that has no document or
 * from one stored or built by the test. The text tests go through one helper that wraps a style in
 * a text node under a root, builds it and returns the label, whose settings, colours and effect
 * are then compared. That helper keeps the latest screen in the fixture, so lookups after it see
 * the last build.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/ui/DesignUITestSupport.h"
#include "ui/TextEffects.h"

namespace Ovalisk::UI {
namespace {

using Platform::TextAlignH;
using Platform::TextAlignV;
using Platform::Vec4;
using Testing::DocNode;
using Testing::Json;
using Testing::RootNode;

TEST(DesignUIDocTest, MissingKeysLeaveTheDefaults) {
    std::string error;
    // The second node gives just its parent and a name, so the other values checked on it below
    // come from the parser's defaults, not from the text.
    auto doc = DesignUI::Parse("t_defaults", R"({"nodes": [{"p": -1}, {"p": 0, "name": "A · 甲"}]})", error);
    ASSERT_NE(doc, nullptr) << error;
    EXPECT_EQ(doc->w, 0);
    ASSERT_EQ(doc->nodes.size(), 2u);
    const DesignUI::Node& n = doc->nodes[1];
    EXPECT_EQ(n.name, "A · 甲");
    // Absent optional keys stay without a value instead of turning into zeros, so "no id" differs
    // from an empty id and "no bg" from a black one.
    EXPECT_FALSE(n.id.has_value());
    EXPECT_EQ(n.k, "");
    EXPECT_EQ(n.op, 0);  // and therefore fully transparent when built
    EXPECT_FALSE(n.bg.has_value());
    EXPECT_FALSE(n.text.has_value());
    EXPECT_FALSE(n.stroke.has_value());
    EXPECT_TRUE(n.grad.empty());
    EXPECT_FALSE(n.clip);
}

// One refused document. Name also becomes part of the test's name, so it has to be unique in the
// list and keep to letters and digits, as googletest requires.
struct BrokenCase {
    const char* Name;
    const char* Text;
    const char* Says;  // part of the message
};

class DesignUIBrokenTest : public ::testing::TestWithParam<BrokenCase> {};

// A refusal is a null result together with a message that holds both the name given to Parse and
// the path or reason in Says. The match is by substring, so the rest of the wording may change
// freely.
TEST_P(DesignUIBrokenTest, IsRefusedWithAMessageNamingTheDesign) {
    const BrokenCase& c = GetParam();
    std::string error;
    EXPECT_EQ(DesignUI::Parse("menu", c.Text, error), nullptr);
    EXPECT_NE(error.find("design \"menu\""), std::string::npos) << error;
    EXPECT_NE(error.find(c.Says), std::string::npos) << error;
}

// The parent cases pin down the order rule: node 1 may name parent 0, but neither 2, which comes
// later, nor itself. The Huge cases are valid doubles outside the float range: the largest float
// is about 3.4e38, so 3.5e38 and 1e39 fit the former and not the latter, and -1e300 does the same
// on the negative side.
INSTANTIATE_TEST_SUITE_P(
    Documents, DesignUIBrokenTest,
    ::testing::Values(
        BrokenCase{"NotJson", R"({"nodes": [)", "not valid JSON"},
        BrokenCase{"NotObject", R"([1, 2])", "not a JSON object"},
        BrokenCase{"NoNodes", R"({"w": 2400})", "no nodes"},
        BrokenCase{"NodesNotArray", R"({"nodes": 5})", "document.nodes should be an array"},
        BrokenCase{"WrongType", R"({"nodes": [{"p": -1, "x": "left"}]})", "nodes[0].x should be a number"},
        BrokenCase{"BadColour", R"({"nodes": [{"p": -1, "bg": [1, "red", 0]}]})", "nodes[0].bg"},
        BrokenCase{"BadStop", R"({"nodes": [{"p": -1, "grad": [{"stops": [{"t": "a"}]}]}]})",
                   "nodes[0].grad[0].stops[0].t"},
        BrokenCase{"FirstNotRoot", R"({"nodes": [{"p": 0}]})", "node 0 is not a root"},
        BrokenCase{"ParentAfterChild", R"({"nodes": [{"p": -1}, {"p": 2}, {"p": 0}]})",
                   "node 1 names parent 2"},
        BrokenCase{"OwnParent", R"({"nodes": [{"p": -1}, {"p": 1}]})", "node 1 names parent 1"},
        // Numbers past float range would read as infinity and reach the drawing.
        BrokenCase{"HugeTextSize", R"({"nodes": [{"p": -1, "text": {"size": 1e39}}]})",
                   "nodes[0].text.size should be a finite number"},
        BrokenCase{"HugeShadowBlur", R"({"nodes": [{"p": -1, "shadow": [{"blur": -1e300}]}]})",
                   "nodes[0].shadow[0].blur should be a finite number"},
        BrokenCase{"HugeStopColour",
                   R"({"nodes": [{"p": -1, "grad": [{"stops": [{"t": 0, "c": [1e39, 0, 0]}]}]}]})",
                   "nodes[0].grad[0].stops[0].c should be an array of finite numbers"},
        BrokenCase{"HugeDocumentWidth", R"({"w": 3.5e38, "nodes": [{"p": -1}]})",
                   "document.w should be a finite number"}),
    [](const auto& info) { return std::string(info.param.Name); });

// A separate suite name because googletest does not let one suite mix TEST with TEST_F, and
// DesignUIDocTest already uses plain TEST.
class DesignUIMissingTest : public Testing::DesignFixture {};

TEST_F(DesignUIMissingTest, MissingDocumentBuildsNothingAndSaysWhy) {
    DesignUI::Screen s = DesignUI::Build("no_such_design", canvas->GetNode(), true);
    EXPECT_FALSE(s.Ok());
    EXPECT_EQ(s.Root, nullptr);
    EXPECT_NE(s.Error.find("design \"no_such_design\" is missing"), std::string::npos) << s.Error;
    // A failed build must not leave a half-made tree behind on the canvas.
    EXPECT_EQ(canvas->GetNode()->ChildCount(), 0u);
    // Lookups on the empty screen are safe.
    EXPECT_EQ(s.Find("Btn · 关闭"), nullptr);
    // Nothing to compare here: the step passes by returning without a crash although the screen
    // has no nodes.
    s.SetText("Btn · 关闭", "x");
    EXPECT_EQ(DesignUI::IconTex("no_such_design", "coin"), nullptr);

    // Both the parent and the document are missing here, and the message must speak of the parent.
    DesignUI::Screen orphan = DesignUI::Build("no_such_design", nullptr, true);
    EXPECT_FALSE(orphan.Ok());
    EXPECT_NE(orphan.Error.find("no parent"), std::string::npos);
}

// The second Store gets cut-off JSON and fails. The build after it still succeeds, which shows
// that a new text replaces the stored document only once it has been accepted.
TEST_F(DesignUIMissingTest, BrokenStoreKeepsTheCachedDocument) {
    std::string error;
    ASSERT_TRUE(DesignUI::Store("t_keep", Testing::DocText({RootNode()}), error));
    EXPECT_FALSE(DesignUI::Store("t_keep", "{", error));
    EXPECT_TRUE(DesignUI::Build("t_keep", canvas->GetNode()).Ok());
}

TEST(DesignUIDocTest, ColourArrays) {
    struct Case {
        // Three numbers get an alpha of 1, four are taken as they stand, and an absent array gives
        // the fully transparent zero colour.
        DesignUI::ColorArray In;
        Vec4 Out;
    } cases[] = {
        {std::nullopt, {0, 0, 0, 0}},
        {std::vector<float>{0.1f, 0.2f, 0.3f}, {0.1f, 0.2f, 0.3f, 1}},
        {std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f}, {0.1f, 0.2f, 0.3f, 0.4f}},
        // Too short to be a colour: none rather than reading past the end.
        {std::vector<float>{1, 1}, {0, 0, 0, 0}},
        {std::vector<float>{}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(DesignUI::Col(c.In), c.Out);
}

// The joined title with its full-width colon collapses to the new name alone, while the same words
// parted by a space lose just the first one. "Deepfield" is blanked when it is the whole text, so
// "Deepfield 深域" stays. Replacing the first word before looking for the joined form would leave
// "Quorvane：Deepfield".
TEST(DesignUIDocTest, RenameRewritesTheFormerTitle) {
    struct Case {
        const char* In;
        const char* Out;
    } cases[] = {
        {"Glimmora", "Quorvane"},
        {"Deepfield", ""},
        {"Glimmora：Deepfield", "Quorvane"},
        {"欢迎来到 Glimmora：Deepfield！", "欢迎来到 Quorvane！"},
        {"Glimmora 与 Glimmora", "Quorvane 与 Quorvane"},
        {"Glimmora Deepfield", "Quorvane Deepfield"},
        {"Deepfield 深域", "Deepfield 深域"},
        {"开始游戏", "开始游戏"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(DesignUI::Rename(c.In), c.Out) << c.In;
}

class DesignUITextTest : public Testing::DesignFixture {
protected:
    // Builds one 600-unit-wide text node and returns its label. The height is a parameter because
    // vertical alignment depends on it, and extra carries node keys outside the text style, such
    // as a shadow. "k" and "text" are written last, so extra cannot change them.
    Platform::UIText* BuildText(Json style, float h = 100, Json extra = Json::object()) {
        Json node = DocNode("Label · 标签", 0, 1200, 540, 600, h, extra);
        node["k"] = "text";
        node["text"] = style;
        screen = Build("t_text", {RootNode(), node});
        // EXPECT rather than ASSERT: googletest's ASSERT macros return without a value, which does
        // not compile in a function that returns a pointer.
        EXPECT_TRUE(screen.Ok()) << screen.Error;
        return screen.Text("Label · 标签");
    }
    // Holds the latest build. The outline test still reads its first label after building a
    // second, so overwriting this member must not destroy the earlier nodes.
    DesignUI::Screen screen;
};

TEST_F(DesignUITextTest, VerticalAlignmentFollowsLineCount) {
    struct Case {
        const char* Text;
        bool Wrap;
        float Height;
        TextAlignV Expected;
    } cases[] = {
        {"一行", false, 100, TextAlignV::Middle},
        {"两\n行", false, 100, TextAlignV::Top},
        {"可换行", true, 1.9f * 40, TextAlignV::Middle},
        {"可换行", true, 1.9f * 40 + 0.5f, TextAlignV::Top},
    };
    // For wrapping text the limit is 1.9 times the font size: 1.9 * 40 = 76 units still counts as
    // one line and is centred, 76.5 starts at the top. Without wrapping the height does not
    // matter, and a line break alone moves the text to the top.
    for (const Case& c : cases) {
        Platform::UIText* label = BuildText({{"s", c.Text}, {"size", 40}, {"wrap", c.Wrap}}, c.Height);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->Settings().AlignV, c.Expected) << c.Text << " h=" << c.Height;
        EXPECT_EQ(label->Settings().Wrap, c.Wrap);
    }
}

TEST_F(DesignUITextTest, HorizontalAlignmentSpacingAndFace) {
    struct Case {
        const char* Align;
        TextAlignH Expected;
    } cases[] = {{"center", TextAlignH::Center}, {"right", TextAlignH::Right}, {"left", TextAlignH::Left},
                 {"justify", TextAlignH::Left}};
    // "justify" stands for a value the builder has no alignment for; it falls back to the left.
    for (const Case& c : cases) {
        Platform::UIText* label = BuildText({{"s", "数"}, {"size", 50}, {"align", c.Align}});
        EXPECT_EQ(label->Settings().AlignH, c.Expected) << c.Align;
    }
    Platform::UIText* label =
        BuildText({{"s", "Glimmora"}, {"size", 50}, {"ls", 5}, {"font", "Chakra Petch"}, {"weight", 700}});
    // The label's text has passed through the same renaming that is tested above.
    EXPECT_EQ(label->Text(), "Quorvane");
    EXPECT_FLOAT_EQ(label->Settings().FontSize, 50);
    EXPECT_FLOAT_EQ(label->Settings().CharacterSpacing, 10);  // 5 units of a 50-unit em, in hundredths
    ASSERT_NE(label->GetFont(), nullptr);
    EXPECT_EQ(label->GetFont()->Name(), "Num");
    // The label sits on a node called "Text", not on the node that carries the design's name, so
    // code holding the label has to go up to reach the design node.
    EXPECT_EQ(label->GetNode()->Name(), "Text");
    EXPECT_FALSE(label->RaycastTarget);
    // A size of 0 gives no spacing rather than a division by zero.
    EXPECT_FLOAT_EQ(BuildText({{"s", "数"}, {"size", 0}, {"ls", 5}})->Settings().CharacterSpacing, 0);
}

TEST_F(DesignUITextTest, LineHeightBecomesSpacingAndTopMargin) {
    Platform::UIText* label = BuildText({{"s", "一\n二"}, {"size", 40}, {"lh", 80}});
    ASSERT_NE(label->GetFont(), nullptr);
    Platform::FaceMetrics face = label->GetFont()->Face();
    float natural = 40 * face.LineHeight / face.PointSize;
    EXPECT_NEAR(label->Settings().LineSpacing, (80 - natural) / 40 * 100, 1e-3);
    EXPECT_NEAR(label->Settings().Margins.Top, (80 - natural) * 0.5f, 1e-3);
    // A single line gets the spacing but no margin.
    label = BuildText({{"s", "一"}, {"size", 40}, {"lh", 80}});
    EXPECT_NEAR(label->Settings().LineSpacing, (80 - natural) / 40 * 100, 1e-3);
    EXPECT_EQ(label->Settings().Margins.Top, 0);
}

TEST_F(DesignUITextTest, GradientPicksCornersByAngle) {
    Vec4 red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    // Three stops with green in the middle. The corners expected below hold just red and blue, so
    // the first and last stops decide and the middle one is dropped.
    auto grad = [](float angle) {
        return Json::array({{{"type", 1},
                             {"angle", angle},
                             {"stops", {{{"t", 0}, {"c", {1, 0, 0}}}, {{"t", 0.5}, {"c", {0, 1, 0}}},
                                        {{"t", 1}, {"c", {0, 0, 1}}}}}}});
    };
    struct Case {
        float Angle;
        Platform::TextColors Corners;
    } cases[] = {
        {0, Platform::TextColors::Vertical(blue, red)},
        {180, Platform::TextColors::Vertical(red, blue)},
        {90, Platform::TextColors::Horizontal(red, blue)},
        {45, Platform::TextColors::Vertical(blue, red)},  // cos 45° > 0.7
        {50, Platform::TextColors::Horizontal(red, blue)},
    };
    // The cosine of the angle picks the axis: cos 45° is about 0.707 and gives a vertical
    // gradient, cos 50° is about 0.643 and gives a horizontal one. At 0 the last stop is on top,
    // at 180 the first.
    for (const Case& c : cases) {
        Platform::UIText* label = BuildText({{"s", "渐"}, {"size", 40}, {"color", {0, 1, 0}}, {"grad", grad(c.Angle)}});
        ASSERT_TRUE(label->Gradient().has_value()) << c.Angle;
        EXPECT_EQ(*label->Gradient(), c.Corners) << c.Angle;
        // The style asks for green, but a label with a gradient is set to white so that its own
        // colour does not tint the corners.
        EXPECT_EQ(label->Color(), (Vec4{1, 1, 1, 1}));
    }
    // One stop is no gradient: the plain colour.
    Platform::UIText* plain = BuildText(
        {{"s", "色"}, {"size", 40}, {"color", {0, 1, 0}}, {"grad", {{{"stops", {{{"t", 0}, {"c", {1, 0, 0}}}}}}}}});
    EXPECT_FALSE(plain->Gradient().has_value());
    EXPECT_EQ(plain->Color(), (Vec4{0, 1, 0, 1}));
}

TEST_F(DesignUITextTest, OutlineIsSharedBetweenEqualLabels) {
    Json style = {{"s", "描边"}, {"size", 48}, {"stroke", {{"w", 4}, {"color", {0, 0, 0}}}}};
    Platform::UIText* first = BuildText(style);
    // Counted after the first label is built and compared relatively, because outlines made by
    // other tests in the same process may be in the total.
    size_t outlines = TextEffects::OutlineCount();
    Platform::UIText* second = BuildText(style);
    EXPECT_EQ(TextEffects::OutlineCount(), outlines);
    // 48-unit text: the atlas padding spans 48 * 8 / 48 = 8 units, so a 4-unit stroke is half of it.
    EXPECT_FLOAT_EQ(second->Effect().OutlineWidth, 0.5f);
    EXPECT_EQ(second->Effect().OutlineColor, (Vec4{0, 0, 0, 1}));
    EXPECT_EQ(first->Effect(), second->Effect());
    EXPECT_EQ(TextEffects::OutlineFor(*first, {0, 0, 0, 1}, 4), TextEffects::OutlineFor(*second, {0, 0, 0, 1}, 4));
    // Another width is another style, and a too-wide stroke is clamped to the whole range.
    Platform::UIText* wide = BuildText({{"s", "描边"}, {"size", 48}, {"stroke", {{"w", 40}, {"color", {0, 0, 0}}}}});
    // The 40-unit stroke would be 40 / 8 = 5 times the padding, so its width is held at 1. It
    // still adds exactly one shared style.
    EXPECT_EQ(TextEffects::OutlineCount(), outlines + 1);
    EXPECT_FLOAT_EQ(wide->Effect().OutlineWidth, 1);
    // A zero-width stroke still sets the colour (with no width).
    Platform::UIText* zero = BuildText({{"s", "描边"}, {"size", 48}, {"stroke", {{"w", 0}, {"color", {1, 0, 0}}}}});
    EXPECT_EQ(zero->Effect().OutlineWidth, 0);
    EXPECT_EQ(zero->Effect().OutlineColor, (Vec4{1, 0, 0, 1}));
}

TEST_F(DesignUITextTest, FaintGlowAddsNoGlowNode) {
    // Builds the label with a shadow of the given alpha and returns the "Glow" child of the design
    // node, or null. The cut-off for leaving the glow out lies between 0.001 and 0.002.
    auto glowOf = [&](float alpha) {
        BuildText({{"s", "光"}, {"size", 40}}, 100,
                  {{"shadow", {{{"kind", "drop"}, {"color", {1, 1, 1, alpha}}, {"blur", 10}}}}});
        return screen.Find("Label · 标签")->FindChild("Glow");
    };
    EXPECT_EQ(glowOf(0.001f), nullptr);
    EXPECT_NE(glowOf(0.002f), nullptr);
}

}  // namespace
}  // namespace Ovalisk::UI
