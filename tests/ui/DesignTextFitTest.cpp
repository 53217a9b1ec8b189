// Every text of every shipped design fits its box with the game's real fonts, and no top-level
// node leaves the screen, at the three screen shapes the game meets: 16:9 (the design's own
// 2400 x 1080), 4:3 (a canvas of 1920 x 1440) and 21:9 (2520 x 1080).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>

#include "platform/Resources.h"
#include "platform/UIText.h"
#include "tests/ui/DesignUITestSupport.h"

namespace Ovalisk::UI {
namespace {

struct Screen {
    const char* Shape;
    int Width, Height;
};

constexpr Screen Screens[] = {{"16:9", 2400, 1080}, {"4:3", 1440, 1080}, {"21:9", 2520, 1080}};

// Half a unit of slack: layout rounds glyph advances, the boxes are whole numbers.
constexpr float Slack = 0.5f;

std::vector<std::string> ShippedDesigns() {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(Platform::Resources::Root() / "UI")) {
        if (e.path().extension() == ".json") names.push_back(e.path().stem());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string Describe(const std::string& design, const DesignUI::Node& n) {
    return design + " \"" + n.name + "\" (" + n.id.value_or("?") + ")";
}

// What is wrong with one text node's label, or empty when it fits.
std::string TextProblem(Platform::Node* node, const DesignUI::Node& n) {
    Platform::Node* child = node->FindChild("Text");
    auto* label = child ? child->GetComponent<Platform::UIText>() : nullptr;
    if (!label) return "has no label";
    if (!label->GetFont()) return "has no font";
    if (label->Text().empty()) return {};
    Platform::Vec2 box = Platform::UIRect::Of(child)->Size();
    std::ostringstream out;
    if (n.text && n.text->wrap) {
        float height = label->PreferredHeight(box.X);
        if (height > box.Y + Slack) out << "wraps to " << height << " units, taller than its box of " << box.Y;
    } else {
        float width = label->PreferredWidth();
        if (width > box.X + Slack) out << "is " << width << " units wide, wider than its box of " << box.X;
        float height = label->PreferredHeight(std::max(width, box.X) + 1);
        if (height > box.Y + Slack) out << "is " << height << " units tall, taller than its box of " << box.Y;
    }
    return out.str();
}

// Where a node's rectangle lies on the canvas (its four corners, rotation included).
Platform::RectF CanvasBounds(Platform::Node* node) {
    Platform::UIRect* rect = Platform::UIRect::Of(node);
    Platform::RectF r = rect->Rect();
    Platform::Mat4 toCanvas = rect->LocalToCanvas();
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (Platform::Vec2 c : {r.Min(), r.Max(), Platform::Vec2{r.X, r.Y + r.Height}, Platform::Vec2{r.X + r.Width, r.Y}}) {
        Platform::Vec3 p = toCanvas.TransformPoint({c.X, c.Y, 0});
        minX = std::min(minX, p.X);
        minY = std::min(minY, p.Y);
        maxX = std::max(maxX, p.X);
        maxY = std::max(maxY, p.Y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// A node at least as large as the canvas along an axis is a cover and must span it; any other
// must lie within it.
std::string PlacementProblem(float lo, float hi, float canvasLo, float canvasHi, const char* axis) {
    std::ostringstream out;
    bool cover = hi - lo >= canvasHi - canvasLo - Slack;
    if (cover && (lo > canvasLo + Slack || hi < canvasHi - Slack)) {
        out << "covers " << lo << ".." << hi << " in " << axis << ", not the whole canvas " << canvasLo << ".." << canvasHi;
    } else if (!cover && (lo < canvasLo - Slack || hi > canvasHi + Slack)) {
        out << "lies at " << lo << ".." << hi << " in " << axis << ", outside the canvas " << canvasLo << ".." << canvasHi;
    }
    return out.str();
}

class DesignTextFitTest : public Testing::DesignFixture {
protected:
    void Check(const std::string& design, const Screen& screen) {
        canvas->SetScreenSize(screen.Width, screen.Height);
        DesignUI::Screen s = DesignUI::Build(design, canvas->GetNode(), true);
        ASSERT_TRUE(s.Ok()) << s.Error;
        scene.Update(0);
        const DesignUI::Doc& doc = *s.Doc;
        Platform::RectF area = Platform::UIRect::Of(canvas->GetNode())->Rect();
        // Every node in document order, the way Build made them.
        std::map<std::string, size_t, std::less<>> seen;
        for (const DesignUI::Node& n : doc.nodes) {
            Platform::Node* node = s.FindAll(n.name)[seen[n.name]++];
            if (n.k == "text") {
                std::string problem = TextProblem(node, n);
                if (!problem.empty()) ADD_FAILURE() << screen.Shape << ": " << Describe(design, n) << " " << problem;
            }
            if (n.p < 0 || doc.nodes[n.p].p >= 0) continue;
            Platform::RectF b = CanvasBounds(node);
            for (const std::string& problem :
                 {PlacementProblem(b.X, b.X + b.Width, area.X, area.X + area.Width, "x"),
                  PlacementProblem(b.Y, b.Y + b.Height, area.Y, area.Y + area.Height, "y")}) {
                if (!problem.empty()) ADD_FAILURE() << screen.Shape << ": top-level " << Describe(design, n) << " " << problem;
            }
        }
        s.Root->Destroy();
        scene.FlushDestroyed();
    }
};

TEST_F(DesignTextFitTest, TextsFitTheirBoxesAndNothingLeavesTheScreen) {
    std::vector<std::string> designs = ShippedDesigns();
    ASSERT_FALSE(designs.empty());
    for (const std::string& design : designs) {
        for (const Screen& screen : Screens) Check(design, screen);
    }
}

// The checks themselves: a text too long for its box, a wrapped text too tall and a node pushed
// off the 4:3 screen are all reported.
TEST_F(DesignTextFitTest, OverflowsAreSeen) {
    using Testing::DocNode;
    using Testing::Json;
    auto text = [](const char* s, bool wrap) {
        return Json{{"k", "text"}, {"text", {{"s", s}, {"size", 40}, {"wrap", wrap}, {"color", {1, 1, 1}}}}};
    };
    std::string error;
    ASSERT_TRUE(DesignUI::Store("t_fit", Testing::DocText({
        Testing::RootNode(),
        DocNode("Long · 过长", 0, 1200, 200, 200, 60, text("这一行文字放不进两百单位宽的框", false)),
        DocNode("Tall · 过高", 0, 1200, 400, 200, 60, text("这一段文字折行之后高过它的框", true)),
        DocNode("Fits · 合适", 0, 1200, 600, 400, 60, text("刚好", false)),
        // Centre-anchored and 1400 wide, 390 units right of the middle: inside the design's
        // 2400 units, past the right edge of a 1920-wide canvas.
        DocNode("Wide · 偏右", 0, 1590, 800, 1400, 100),
    }), error)) << error;
    canvas->SetScreenSize(1440, 1080);
    DesignUI::Screen s = DesignUI::Build("t_fit", canvas->GetNode(), true);
    ASSERT_TRUE(s.Ok()) << s.Error;
    scene.Update(0);
    const DesignUI::Doc& doc = *s.Doc;
    EXPECT_NE(TextProblem(s.Find("Long · 过长"), doc.nodes[1]).find("wider"), std::string::npos);
    EXPECT_NE(TextProblem(s.Find("Tall · 过高"), doc.nodes[2]).find("taller"), std::string::npos);
    EXPECT_EQ(TextProblem(s.Find("Fits · 合适"), doc.nodes[3]), "");
    Platform::RectF area = Platform::UIRect::Of(canvas->GetNode())->Rect();
    Platform::RectF b = CanvasBounds(s.Find("Wide · 偏右"));
    EXPECT_NE(PlacementProblem(b.X, b.X + b.Width, area.X, area.X + area.Width, "x"), "");
    EXPECT_EQ(PlacementProblem(b.Y, b.Y + b.Height, area.Y, area.Y + area.Height, "y"), "");
}

}  // namespace
}  // namespace Ovalisk::UI
