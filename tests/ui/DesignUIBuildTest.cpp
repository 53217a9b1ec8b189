/*
 * Builds small design documents onto a canvas and checks the nodes and components that come out:
 * tree order, anchoring, opacity, rotation, gradients, box style, clipping, backdrops and labels.
 * A test lists its nodes with RootNode and DocNode, passes them to the fixture's Build (or to
 * DesignUI::Store and then DesignUI::Build), and reads the resulting Screen through lookups such
 * as Find and Text. A node names its parent by index in that flat list, so inserting a node shifts
 * the indices that later nodes must use. Positions are node centres on a 2400 x 1080 design with y
 * pointing down, while the canvas here is 2560 x 1080 with y pointing up; the expected numbers
 * follow from those 160 extra units and the flipped sign.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/UICanvasGroup.h"
#include "platform/UIClip.h"
#include "tests/ui/DesignUITestSupport.h"
#include "ui/BackdropPanel.h"
#include "ui/DesignBox.h"
#include "ui/TextGlow.h"

namespace Ovalisk::UI {
namespace {

using Platform::Node;
using Platform::UICanvasGroup;
using Testing::DocNode;
using Testing::Json;
using Testing::RootNode;

class DesignUIBuildTest : public Testing::DesignFixture {};

TEST_F(DesignUIBuildTest, FlatListBecomesTreeInDocumentOrder) {
    // The second DocNode argument is the parent's index: 1 puts the first button and the label
    // under the panel, 0 puts the second button straight under the root. Both buttons share one
    // name on purpose, for the lookup checks below.
    DesignUI::Screen s = Build("t_tree", {RootNode(), DocNode("Panel · 面板", 0, 1200, 540, 800, 400),
                                          DocNode("Btn · 关闭", 1, 1500, 400, 80, 80),
                                          DocNode("Label · 标签", 1, 1200, 600, 300, 60),
                                          DocNode("Btn · 关闭", 0, 100, 100, 80, 80)});
    ASSERT_TRUE(s.Ok()) << s.Error;
    EXPECT_EQ(s.Root->Parent(), canvas->GetNode());
    EXPECT_EQ(ChildNames(s.Root), (std::vector<std::string>{"Panel · 面板", "Btn · 关闭"}));
    Node* panel = s.Find("Panel · 面板");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(ChildNames(panel), (std::vector<std::string>{"Btn · 关闭", "Label · 标签"}));

    // Two nodes share a name: Find gives the first in document order, FindAll both.
    std::vector<Node*> buttons = s.FindAll("Btn · 关闭");
    // This must stop the test on failure, because the lines below index both entries.
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(s.Find("Btn · 关闭"), buttons[0]);
    EXPECT_EQ(buttons[0]->Parent(), panel);
    EXPECT_EQ(buttons[1]->Parent(), s.Root);
    // An unknown name gives an empty list or null, not a failure, so callers can probe for
    // optional nodes.
    EXPECT_TRUE(s.FindAll("Nope · 无").empty());
    EXPECT_EQ(s.Find("Nope · 无"), nullptr);
    // A later node with the same id replaces the earlier entry.
    EXPECT_EQ(s.FindById("Btn · 关闭"), buttons[1]);

    // FindIn searches below the parent, depth first, not the parent itself.
    EXPECT_EQ(DesignUI::Screen::FindIn(s.Root, "Btn · 关闭"), buttons[0]);
    // The panel has no descendant of its own name, so a search that wrongly included its starting
    // node would show up here.
    EXPECT_EQ(DesignUI::Screen::FindIn(panel, "Panel · 面板"), nullptr);
    EXPECT_EQ(DesignUI::Screen::FindIn(nullptr, "Panel · 面板"), nullptr);

    // Deeper nodes sit at the parent's centre, offset by the design distance with y flipped.
    Platform::UIRect* close = Rect(buttons[0]);
    EXPECT_EQ(close->AnchorMin, (Platform::Vec2{0.5f, 0.5f}));
    // The button is at (1500, 400) and its panel at (1200, 540): 1500 - 1200 = 300 to the right,
    // and 540 - 400 = 140 upwards once y is flipped.
    EXPECT_EQ(close->AnchoredPosition, (Platform::Vec2{300, 140}));
    EXPECT_EQ(close->SizeDelta, (Platform::Vec2{80, 80}));
}

// One top-level node of a given design x and width, with the horizontal anchors it must get and
// the place where it must end up. Checking both catches an anchor that is right but paired with a
// wrong offset.
struct AnchorCase {
    const char* Name;
    float X, W;
    float AnchorMinX, AnchorMaxX;
    // Where the node's centre lands on the 2560-unit-wide canvas.
    float CanvasX;
};

// TEST_P needs a fixture that also derives from WithParamInterface, so this adds it to the canvas
// and scene of DesignFixture.
class DesignUIAnchorTest : public Testing::DesignFixture, public ::testing::WithParamInterface<AnchorCase> {};

TEST_P(DesignUIAnchorTest, TopLevelNodesHoldToTheirEdge) {
    const AnchorCase& c = GetParam();
    DesignUI::Screen s = Build("t_anchor", {RootNode(), DocNode("Chip · 筹码", 0, c.X, 300, c.W, 100)});
    ASSERT_TRUE(s.Ok()) << s.Error;
    Platform::UIRect* rect = Rect(s.Find("Chip · 筹码"));
    EXPECT_FLOAT_EQ(rect->AnchorMin.X, c.AnchorMinX);
    EXPECT_FLOAT_EQ(rect->AnchorMax.X, c.AnchorMaxX);
    // Only the horizontal anchor depends on where the node lies; vertically these nodes hold to
    // the middle.
    EXPECT_FLOAT_EQ(rect->AnchorMin.Y, 0.5f);
    EXPECT_FLOAT_EQ(rect->AnchorMax.Y, 0.5f);
    Platform::Vec2 centre = rect->CanvasCenter();
    EXPECT_NEAR(centre.X, c.CanvasX, 0.01f);
    // 300 units below the top of the design is 240 above the vertical middle.
    EXPECT_NEAR(centre.Y, 540 + 240, 0.01f);
    // A stretched node keeps its margins to both edges, so it grows by the 160 units the canvas
    // has over the design: 2400 becomes 2560. Other widths stay as designed.
    EXPECT_NEAR(rect->Size().X, c.W >= 2399 ? c.W + 160 : c.W, 0.01f);
}

// The values sit on both sides of the limits: 800 and 1600 themselves still count as centre. A
// left node keeps its x. A centred one keeps its distance from the middle: 800 is 400 left of
// 1200, so it lands at 1280 - 400 = 880. A right one keeps its distance from the right edge: 2300
// is 100 short of 2400, so it lands at 2560 - 100 = 2460.
INSTANTIATE_TEST_SUITE_P(Edges, DesignUIAnchorTest,
                         ::testing::Values(AnchorCase{"Left", 100, 200, 0, 0, 100},
                                           AnchorCase{"JustLeft", 799.9f, 200, 0, 0, 799.9f},
                                           AnchorCase{"CentreFrom800", 800, 200, 0.5f, 0.5f, 880},
                                           AnchorCase{"CentreTo1600", 1600, 200, 0.5f, 0.5f, 1680},
                                           AnchorCase{"JustRight", 1600.1f, 200, 1, 1, 1760.1f},
                                           AnchorCase{"Right", 2300, 200, 1, 1, 2460},
                                           // Full width stretches with the canvas.
                                           AnchorCase{"Width2399", 1200, 2399, 0, 1, 1280},
                                           AnchorCase{"Width2400", 1200, 2400, 0, 1, 1280}),
                         [](const auto& info) { return std::string(info.param.Name); });

// One value of the "op" key and what it must turn into. Alpha is compared only when HasGroup is
// true, so its 0 in the other cases means nothing.
struct OpacityCase {
    const char* Name;
    Json Op;  // null: the key is left out
    bool HasGroup;
    float Alpha;
};

class DesignUIOpacityTest : public Testing::DesignFixture, public ::testing::WithParamInterface<OpacityCase> {};

TEST_P(DesignUIOpacityTest, OpacityBecomesGroupAlpha) {
    const OpacityCase& c = GetParam();
    Json node = DocNode("Card · 卡片", 0, 1200, 540, 300, 300);
    // A null value stands for a missing key, so the key is erased instead of being written as
    // null, which would be a different document.
    if (c.Op.is_null()) {
        node.erase("op");
    } else {
        node["op"] = c.Op;
    }
    DesignUI::Screen s = Build("t_op", {RootNode(), node});
    ASSERT_TRUE(s.Ok()) << s.Error;
    auto* group = s.Find("Card · 卡片")->GetComponent<UICanvasGroup>();
    // Compares presence with expectation in both directions, so an unneeded group fails the test
    // just as a missing one does.
    ASSERT_EQ(group != nullptr, c.HasGroup);
    if (group) {
        EXPECT_FLOAT_EQ(group->Alpha, c.Alpha);
    }
    // The root always gets an alpha control for the shell's fades.
    ASSERT_NE(s.Root->GetComponent<UICanvasGroup>(), nullptr);
    EXPECT_FLOAT_EQ(s.Root->GetComponent<UICanvasGroup>()->Alpha, 1);
}

// A missing opacity gives alpha 0, the same as an explicit zero, and not full opacity. At the
// other end 0.999 is already treated as opaque and gets no group.
INSTANTIATE_TEST_SUITE_P(Values, DesignUIOpacityTest,
                         ::testing::Values(OpacityCase{"missing", Json(), true, 0},
                                           OpacityCase{"zero", 0, true, 0},
                                           OpacityCase{"half", 0.5, true, 0.5f},
                                           OpacityCase{"almost", 0.999, false, 0},
                                           OpacityCase{"full", 1, false, 0}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Design angles grow clockwise while LocalRotation grows counter-clockwise, hence the negated
// value: 90 in the document becomes -90 on the node.
TEST_F(DesignUIBuildTest, RotationTurnsClockwiseOnScreen) {
    DesignUI::Screen s =
        Build("t_rot", {RootNode(), DocNode("Tiny · 微转", 0, 1200, 300, 100, 100, {{"rot", 0.01}}),
                        DocNode("Arm · 臂", 0, 1200, 540, 400, 100, {{"rot", 90}}),
                        // Right of the arm's centre in the design: after a clockwise quarter turn
                        // it hangs below it.
                        DocNode("Tip · 尖", 2, 1350, 540, 50, 50)});
    ASSERT_TRUE(s.Ok()) << s.Error;
    // A turn as small as 0.01 degrees is dropped entirely, so the comparison is with exactly 0 and
    // not with a tolerance.
    EXPECT_EQ(s.Find("Tiny · 微转")->LocalRotation, 0);
    EXPECT_FLOAT_EQ(s.Find("Arm · 臂")->LocalRotation, -90);
    Platform::Vec2 arm = Rect(s.Find("Arm · 臂"))->CanvasCenter();
    Platform::Vec2 tip = Rect(s.Find("Tip · 尖"))->CanvasCenter();
    // The tip is designed 1350 - 1200 = 150 units right of the arm's centre, as if the arm were
    // not turned. The arm's rotation then carries it to the same x and 150 units lower, which on
    // the y-up canvas is arm.Y - 150.
    EXPECT_NEAR(tip.X, arm.X, 0.01f);
    EXPECT_NEAR(tip.Y, arm.Y - 150, 0.01f);
}

TEST_F(DesignUIBuildTest, RootIsStretchedAndDecoratedOnlyWhenAsked) {
    // The root carries a background and a rotation so that both builds have something to leave
    // out: the fill appears only in the second, the rotation in neither.
    Json root = RootNode({{"bg", {0.1, 0.2, 0.3}}, {"rot", 30}});
    root["k"] = "box";
    DesignUI::Screen bare = Build("t_root", {root});
    ASSERT_TRUE(bare.Ok()) << bare.Error;
    EXPECT_EQ(Rect(bare.Root)->AnchorMin, (Platform::Vec2{0, 0}));
    EXPECT_EQ(Rect(bare.Root)->AnchorMax, (Platform::Vec2{1, 1}));
    EXPECT_EQ(Rect(bare.Root)->Size(), (Platform::Vec2{2560, 1080}));
    EXPECT_EQ(bare.Root->GetComponent<DesignBox>(), nullptr);
    EXPECT_EQ(bare.Root->LocalRotation, 0);

    // Builds the document stored under the same name by the first build; false as the last
    // argument asks for the root's own decoration.
    DesignUI::Screen filled = DesignUI::Build("t_root", canvas->GetNode(), false);
    auto* box = filled.Root->GetComponent<DesignBox>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->HasFill);
    EXPECT_FLOAT_EQ(box->Fill.Z, 0.3f);
    // Even a decorated root ignores "rot", since it has to stay stretched over the canvas.
    EXPECT_EQ(filled.Root->LocalRotation, 0);
}

TEST_F(DesignUIBuildTest, PartialBuildTakesOnlyTheNamedTopLevelSubtrees) {
    // List indices: 0 root, 1 A, 2 A.1, 3 A.1.1, 4 B, 5 B.1, 6 Other Root, 7 Under Other. A parent
    // of -1 makes a second root, which the name filter must drop along with its child.
    DesignUI::Screen s = Build("t_only",
                               {RootNode(), DocNode("A", 0, 1200, 540, 100, 100), DocNode("A.1", 1, 1200, 540, 50, 50),
                                DocNode("A.1.1", 2, 1200, 540, 20, 20), DocNode("B", 0, 300, 300, 100, 100),
                                DocNode("B.1", 4, 300, 300, 50, 50), DocNode("Other Root", -1, 1200, 540, 2400, 1080),
                                DocNode("Under Other", 6, 1200, 540, 10, 10)},
                               true, {"A"});
    ASSERT_TRUE(s.Ok()) << s.Error;
    for (const char* built : {"Root · 根", "A", "A.1", "A.1.1"}) EXPECT_NE(s.Find(built), nullptr) << built;
    for (const char* dropped : {"B", "B.1", "Other Root", "Under Other"}) EXPECT_EQ(s.Find(dropped), nullptr) << dropped;
    // Has to be checked before the second build below, which adds its own nodes to the same
    // canvas.
    EXPECT_EQ(canvas->GetNode()->ChildCount(), 1u);

    // Without `only` every node is built, other roots included.
    DesignUI::Screen all = DesignUI::Build("t_only", canvas->GetNode(), true);
    EXPECT_NE(all.Find("B.1"), nullptr);
    EXPECT_NE(all.Find("Under Other"), nullptr);
}

// A background and a number of gradients, with the exact child names the node must then have, in
// order. A null Bg leaves the key out.
struct GradCase {
    const char* Name;
    Json Bg;
    int Grads;
    std::vector<std::string> Children;
};

class DesignUIGradientTest : public Testing::DesignFixture, public ::testing::WithParamInterface<GradCase> {};

// Makes a two-stop gradient from red to blue. The centre and radius keys are written for either
// type, so one helper serves all layers.
Json Gradient(int type, float angle) {
    return {{"type", type}, {"angle", angle}, {"cx", 50}, {"cy", 50}, {"rx", 50}, {"ry", 50},
            {"stops", {{{"t", 0}, {"c", {1, 0, 0}}}, {{"t", 1}, {"c", {0, 0, 1}}}}}};
}

TEST_P(DesignUIGradientTest, LayersComeInTheirExactOrder) {
    const GradCase& c = GetParam();
    Json grads = Json::array();
    // Types alternate 1, 2, 1 and angles run 0, 90, 180, so neighbouring layers differ and a
    // swapped or repeated layer is noticed below.
    for (int i = 0; i < c.Grads; ++i) grads.push_back(Gradient(1 + i % 2, 90.0f * i));
    Json extra = {{"grad", grads},
                  {"shadow", {{{"kind", "box"}, {"color", {0, 0, 0, 0.5}}, {"x", 0}, {"y", 8}, {"blur", 20}}}}};
    if (!c.Bg.is_null()) extra["bg"] = c.Bg;
    DesignUI::Screen s = Build("t_grad", {RootNode(), DocNode("Card · 卡片", 0, 1200, 540, 400, 300, extra),
                                          DocNode("Child · 子", 1, 1200, 540, 100, 100)});
    ASSERT_TRUE(s.Ok()) << s.Error;
    Node* card = s.Find("Card · 卡片");
    EXPECT_EQ(ChildNames(card), c.Children);

    // The node's own box carries gradient 0; each "Grad<i>" box its own layer.
    auto* own = card->GetComponent<DesignBox>();
    ASSERT_NE(own, nullptr);
    // Gradient 0 has type 1 + 0 % 2 = 1. HasFill must hold even without a background, because the
    // gradient itself counts as a fill.
    EXPECT_EQ(own->GradType, 1);
    EXPECT_TRUE(own->HasFill);
    EXPECT_NE(own->Ramp, nullptr);
    // Starts at 1 because layer 0 lives on the node's own box and has no child; with one gradient
    // the loop does not run.
    for (int i = 1; i < c.Grads; ++i) {
        auto* layer = card->FindChild("Grad" + std::to_string(i))->GetComponent<DesignBox>();
        EXPECT_EQ(layer->GradType, 1 + i % 2);
        EXPECT_FLOAT_EQ(layer->GradAngle, 90.0f * i);
    }
    // With a solid "Fill" the shadows move onto it (so they lie under the gradients' fill).
    Node* fill = card->FindChild("Fill");
    if (fill) {
        EXPECT_TRUE(own->Shadows.empty());
        auto* fillBox = fill->GetComponent<DesignBox>();
        ASSERT_EQ(fillBox->Shadows.size(), 1u);
        // The expected alpha goes through DesignUI::Col, so the check works for backgrounds given
        // with three numbers as well as four.
        EXPECT_FLOAT_EQ(fillBox->Fill.W, DesignUI::Col(c.Bg).W);
    } else {
        EXPECT_EQ(own->Shadows.size(), 1u);
    }
}

// "Fill" appears when there are several gradients and a background that is not fully transparent;
// alpha 0 gives none. It follows the "Grad" layers, and the document's own children come last.
INSTANTIATE_TEST_SUITE_P(
    Orders, DesignUIGradientTest,
    ::testing::Values(GradCase{"OneNoBg", Json(), 1, {"Child · 子"}},
                      GradCase{"TwoBgAlphaZero", Json{1, 1, 1, 0}, 2, {"Grad1", "Child · 子"}},
                      GradCase{"TwoBgHalf", Json{1, 1, 1, 0.5}, 2, {"Grad1", "Fill", "Child · 子"}},
                      GradCase{"ThreeOpaqueBg", Json{1, 1, 1}, 3, {"Grad1", "Grad2", "Fill", "Child · 子"}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(DesignUIBuildTest, BoxStyleComesFromTheDocument) {
    // Of the four shadows, the second is dropped for being inset and the third for having no
    // colour. The first and fourth remain in document order, so the fourth is found at index 1.
    Json styled = {{"bg", {0.2, 0.4, 0.6, 0.8}},
                   {"radius", {10, 20, 30, 40}},
                   {"blur", 3},
                   {"stroke", {{"w", 4}, {"color", {1, 1, 1}}, {"offset", -4}}},
                   {"shadow",
                    {{{"kind", "box"}, {"color", {0, 0, 0}}, {"x", 1}, {"y", 2}, {"blur", 3}, {"spread", 4}},
                     {{"kind", "inset"}, {"color", {1, 0, 0}}},
                     {{"kind", "drop"}},
                     {{"kind", "drop"}, {"color", {0, 1, 0, 0.5}}, {"x", -5}, {"y", 6}}}}};
    // "Odd" has a background so that it gets a DesignBox at all; without one there would be no
    // Radius to inspect.
    DesignUI::Screen s = Build("t_style", {RootNode(), DocNode("Box · 盒", 0, 1200, 540, 400, 300, styled),
                                           DocNode("Odd · 奇", 0, 1200, 540, 100, 100, {{"radius", {5, 5, 5}}, {"bg", {1, 1, 1}}}),
                                           DocNode("Plain · 空", 0, 1200, 540, 100, 100)});
    ASSERT_TRUE(s.Ok()) << s.Error;
    auto* box = s.Find("Box · 盒")->GetComponent<DesignBox>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Radius, (Platform::Vec4{10, 20, 30, 40}));
    EXPECT_FLOAT_EQ(box->Blur, 3);
    EXPECT_TRUE(box->HasFill);
    EXPECT_EQ(box->Fill, (Platform::Vec4{0.2f, 0.4f, 0.6f, 0.8f}));
    EXPECT_FLOAT_EQ(box->StrokeWidth, 4);
    EXPECT_FLOAT_EQ(box->StrokeOffset, -4);
    // Inset shadows and shadows without a colour are skipped; "drop" is kind 1.
    ASSERT_EQ(box->Shadows.size(), 2u);
    EXPECT_EQ(box->Shadows[0].Kind, 0);
    EXPECT_EQ(box->Shadows[0].Offset, (Platform::Vec2{1, 2}));
    EXPECT_FLOAT_EQ(box->Shadows[0].Spread, 4);
    EXPECT_EQ(box->Shadows[1].Kind, 1);
    EXPECT_EQ(box->Shadows[1].Color, (Platform::Vec4{0, 1, 0, 0.5f}));

    // A radius of other than four numbers is ignored; an unstyled box gets no graphic at all.
    auto* odd = s.Find("Odd · 奇")->GetComponent<DesignBox>();
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->Radius, (Platform::Vec4{0, 0, 0, 0}));
    // Callers must expect a null DesignBox on a node without any styling.
    EXPECT_EQ(s.Find("Plain · 空")->GetComponent<DesignBox>(), nullptr);
}

TEST_F(DesignUIBuildTest, ClipAndBackdrop) {
    DesignUI::Screen s = Build(
        "t_clip", {RootNode({{"clip", true}}),
                   DocNode("List · 列表", 0, 1200, 540, 400, 300, {{"clip", true}}),
                   DocNode("Panel · 面板", 0, 1800, 400, 600, 500,
                           {{"backdrop", 24}, {"radius", {30, 30, 30, 30}}, {"rot", 10}, {"bg", {1, 1, 1, 0.1}}})});
    ASSERT_TRUE(s.Ok()) << s.Error;
    EXPECT_NE(s.Find("List · 列表")->GetComponent<Platform::UIClip>(), nullptr);
    // The root asks for clipping too, but the flag takes effect only on the list below it.
    EXPECT_EQ(s.Root->GetComponent<Platform::UIClip>(), nullptr);

    // The frosted sibling comes just before the panel, in the same place.
    EXPECT_EQ(ChildNames(s.Root),
              (std::vector<std::string>{"List · 列表", "Panel · 面板 Backdrop", "Panel · 面板"}));
    Node* panel = s.Find("Panel · 面板");
    Node* backdrop = s.Root->FindChild("Panel · 面板 Backdrop");
    EXPECT_EQ(Rect(backdrop)->AnchorMin, Rect(panel)->AnchorMin);
    EXPECT_EQ(Rect(backdrop)->AnchoredPosition, Rect(panel)->AnchoredPosition);
    EXPECT_EQ(Rect(backdrop)->SizeDelta, Rect(panel)->SizeDelta);
    // The backdrop is a sibling and not a child, so it does not inherit the panel's turn and needs
    // the same -10 itself, just as it needs its own copy of the anchors, position and size.
    EXPECT_FLOAT_EQ(backdrop->LocalRotation, -10);
    auto* box = backdrop->GetComponent<DesignBox>();
    ASSERT_NE(box, nullptr);
    // The panel's translucent background stays on the panel; the backdrop's box takes over only
    // the shape, here the corner radii.
    EXPECT_FALSE(box->HasFill);
    EXPECT_EQ(box->Radius, (Platform::Vec4{30, 30, 30, 30}));
    auto* panelComponent = backdrop->GetComponent<BackdropPanel>();
    ASSERT_NE(panelComponent, nullptr);
    EXPECT_FLOAT_EQ(panelComponent->BlurPx, 24);
    EXPECT_FALSE(panelComponent->Live);
    // A still panel hides its whole screen while it captures.
    EXPECT_EQ(panelComponent->HideWhileCapturing, s.Root->GetComponent<UICanvasGroup>());
}

// Nothing in the node asks for a live backdrop. The design's name "hud" brings it about, which is
// why this test cannot use a "t_" name like the others.
TEST_F(DesignUIBuildTest, BackdropsOfMovingScreensAreLive) {
    std::string error;
    ASSERT_TRUE(DesignUI::Store("hud", Testing::DocText({RootNode(), DocNode("Bar · 栏", 0, 1200, 100, 800, 100,
                                                                             {{"backdrop", 12}})}),
                                error))
        << error;
    DesignUI::Screen s = DesignUI::Build("hud", canvas->GetNode(), true);
    auto* panel = s.Root->FindChild("Bar · 栏 Backdrop")->GetComponent<BackdropPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->Live);
    // A live panel has no screen to hide, in contrast to the still panel in ClipAndBackdrop, which
    // points at the root's group.
    EXPECT_EQ(panel->HideWhileCapturing, nullptr);
    // The document was stored under the name "hud", so the cache is cleared instead of leaving it
    // there for later builds.
    DesignUI::ClearCache();
}

TEST_F(DesignUIBuildTest, TextNodeShadowBecomesTheGlowOfItsLabel) {
    // The background gives the text node a DesignBox, so the test can show that the shadow went to
    // the glow and was not also drawn around the box.
    Json text = {{"k", "text"},
                 {"bg", {0, 0, 0, 0.5}},
                 {"shadow", {{{"kind", "drop"}, {"color", {0.3, 0.8, 1, 0.8}}, {"x", 2}, {"y", 4}, {"blur", 20}}}},
                 {"text", {{"s", "胜利"}, {"size", 60}, {"color", {1, 1, 1}}}}};
    DesignUI::Screen s = Build("t_glow", {RootNode(), DocNode("Title · 标题", 0, 1200, 300, 600, 120, text)});
    ASSERT_TRUE(s.Ok()) << s.Error;
    Node* title = s.Find("Title · 标题");
    auto* box = title->GetComponent<DesignBox>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->Shadows.empty());
    Node* glowNode = title->FindChild(TextGlow::NodeName);
    ASSERT_NE(glowNode, nullptr);
    // The glow has to be the first child, ahead of the label it belongs to.
    EXPECT_EQ(title->Child(0), glowNode);
    auto* glow = glowNode->GetComponent<TextGlow>();
    EXPECT_EQ(glow->Source, s.Text("Title · 标题"));
    EXPECT_FLOAT_EQ(glow->BlurPx, 20);
    // The offset keeps the document's signs; unlike node positions, its y is not flipped here.
    EXPECT_EQ(glow->Offset, (Platform::Vec2{2, 4}));
    EXPECT_EQ(glow->Color, (Platform::Vec4{0.3f, 0.8f, 1, 0.8f}));
}

TEST_F(DesignUIBuildTest, TextLookupsPreferTheTextChild) {
    Json label = {{"k", "text"}, {"text", {{"s", "一"}, {"size", 30}}}};
    // The first label lies deeper than the second: Btn > Deep > Inner against Btn > Word. A
    // breadth-first search would reach Word's label first, so this layout tells the two orders
    // apart.
    DesignUI::Screen s = Build("t_lookup", {RootNode(), DocNode("Btn · 按钮", 0, 1200, 540, 300, 100),
                                            DocNode("Deep · 深", 1, 1200, 540, 100, 50),
                                            DocNode("Inner · 内", 2, 1200, 540, 100, 50, label),
                                            DocNode("Word · 字", 1, 1200, 540, 100, 50, label)});
    ASSERT_TRUE(s.Ok()) << s.Error;
    // No direct "Text" child: the first label below, depth first.
    Platform::UIText* found = s.Text("Btn · 按钮");
    ASSERT_NE(found, nullptr);
    // The label is a child of the text node, so its parent is "Inner" and not "Deep" or the
    // button.
    EXPECT_EQ(found->GetNode()->Parent(), s.Find("Inner · 内"));
    s.SetText("Btn · 按钮", "二");
    EXPECT_EQ(found->Text(), "二");
    // The static form starts from a given node instead of the whole Screen and changes only Word's
    // label.
    DesignUI::Screen::SetTextIn(s.Root, "Word · 字", "三");
    EXPECT_EQ(s.Text("Word · 字")->Text(), "三");
    // Missing names do nothing and give none.
    s.SetText("Nope · 无", "x");
    EXPECT_EQ(s.Text("Nope · 无"), nullptr);
    // A null node is accepted and gives null, so the result of a failed Find can be passed
    // straight in.
    EXPECT_EQ(DesignUI::Screen::TextOf(nullptr), nullptr);
}

}  // namespace
}  // namespace Ovalisk::UI
