// Every design document committed under resources/UI is checked against the exporter's format
// and the tree rules the builder relies on, and is built once on a real canvas.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/Resources.h"
#include "tests/ui/DesignUITestSupport.h"
#include "platform/UIText.h"
#include "ui/DesignBox.h"
#include "ui/ImageInfo.h"

namespace Ovalisk::UI {
namespace {

using Json = nlohmann::json;

// Lists the designs by file name without ".json", the form that Build and ReadDoc take. The search
// does not go into subfolders, where the designs' images are.
std::vector<std::string> CommittedDesigns() {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(Platform::Resources::Root() / "UI")) {
        if (e.path().extension() == ".json") names.push_back(e.path().stem());
    }
    // directory_iterator gives no fixed order; sorting makes failures appear in the same order on
    // each machine.
    std::sort(names.begin(), names.end());
    return names;
}

// With exceptions turned off, bad JSON gives a discarded value instead of a throw. A file that
// cannot be opened reads as empty text and ends the same way, and FormatCheck then reports that
// the document is not an object.
Json ReadDoc(const std::string& design) {
    std::ifstream in(Platform::Resources::Root() / "UI" / (design + ".json"));
    std::stringstream text;
    text << in.rdbuf();
    return Json::parse(text.str(), nullptr, false);
}

// Collects every way a document departs from the format, with the node it concerns.
class FormatCheck {
public:
    // The design's name starts each message and is also the folder under UI in which the images
    // are looked up.
    explicit FormatCheck(std::string design) : _design(std::move(design)) {}
    // Empty means that the document follows the format. The list is not cleared between calls, so
    // use a new checker for each document.
    std::vector<std::string> Problems;

    // Goes on after a wrong size, to report as much as possible in one run, but stops where there
    // is nothing left to walk through. The object test has to come first because value() throws on
    // anything else.
    void Check(const Json& doc) {
        if (!doc.is_object()) return Fail("document", "is not a JSON object");
        if (doc.value("w", 0.0) != 2400 || doc.value("h", 0.0) != 1080) Fail("document", "is not 2400 x 1080");
        if (!doc.contains("nodes") || !doc["nodes"].is_array() || doc["nodes"].empty()) {
            return Fail("document", "has no nodes");
        }
        const Json& nodes = doc["nodes"];
        // Shared by all calls of CheckNode for this document, since ids must be unique across the
        // whole design.
        std::set<std::string> ids;
        for (size_t i = 0; i < nodes.size(); ++i) CheckNode(nodes, i, ids);
    }

private:
    // Gives lines such as: t_check node 1 "Btn · 按钮": lacks op.
    void Fail(const std::string& where, const std::string& what) { Problems.push_back(_design + " " + where + ": " + what); }

    // Three or four numbers, each from 0 to 1. A colour written in 0..255 therefore fails, as does
    // {2, 0, 0} in the checker's own test.
    static bool IsColour(const Json& c) {
        if (!c.is_array() || (c.size() != 3 && c.size() != 4)) return false;
        for (const Json& v : c) {
            if (!v.is_number() || v.get<double>() < 0 || v.get<double>() > 1) return false;
        }
        return true;
    }

    // Checks one entry of a "grad" list. The centre and radius keys are demanded for each type, so
    // a gradient that has no use for them must still write them.
    void CheckGrad(const Json& g, const std::string& at) {
        int type = g.value("type", -1);
        if (type < 0 || type > 2) Fail(at, "gradient type must be 0, 1 or 2");
        for (const char* key : {"angle", "cx", "cy", "rx", "ry"}) {
            if (!g.contains(key) || !g[key].is_number()) Fail(at, std::string("gradient lacks ") + key);
        }
        if (!g.contains("stops") || !g["stops"].is_array() || g["stops"].empty()) return Fail(at, "gradient has no stops");
        // Starting from 0 also catches a negative first stop, and a missing "t", which reads as
        // -1. Equal neighbours pass, so a hard edge is allowed; 0.5 followed by 0.2 does not.
        double last = 0;
        for (const Json& s : g["stops"]) {
            double t = s.value("t", -1.0);
            if (t < last || t > 1) Fail(at, "stops must rise within 0..1");
            last = t;
            if (!s.contains("c") || !IsColour(s["c"])) Fail(at, "stop colour");
        }
    }

    // Used for a box's stroke and for a text's. The missing width reads as -1 and fails, while 0
    // is accepted. A stroke that is not an object gets both messages, since contains() is simply
    // false on it.
    void CheckStroke(const Json& s, const std::string& at) {
        if (!s.is_object() || s.value("w", -1.0) < 0) Fail(at, "stroke width");
        if (!s.contains("color") || !IsColour(s["color"])) Fail(at, "stroke colour");
    }

    // Takes the whole array and an index, because the parent rule compares a node's "p" with its
    // own position. Missing keys are reported first and then replaced by defaults, so one fault
    // does not hide the others.
    void CheckNode(const Json& nodes, size_t i, std::set<std::string>& ids) {
        const Json& n = nodes[i];
        std::string at = "node " + std::to_string(i);
        // Must come before the lookups below: value() throws on a JSON value that is not an
        // object.
        if (!n.is_object()) return Fail(at, "is not an object");
        // The fixed keys the exporter always writes; "op" above all, whose absence would hide the node.
        for (const char* key : {"id", "name", "tag", "k", "p", "x", "y", "w", "h", "rot", "op"}) {
            if (!n.contains(key)) Fail(at, std::string("lacks ") + key);
        }
        std::string name = n.value("name", "");
        // From here on the messages carry the name as well as the index, which makes the node easy
        // to find in the design.
        at += " \"" + name + "\"";
        if (name.empty()) Fail(at, "has no name");
        // insert() reports false for an id already seen. A missing id counts as an empty one, so a
        // second node without an id is also reported here.
        if (!ids.insert(n.value("id", "")).second) Fail(at, "id is not unique");
        // The default of 0 makes a node 0 without "p" fail the root rule on the next line.
        int p = n.value("p", 0);
        if (i == 0 && p >= 0) Fail(at, "node 0 must be the root");
        // With parents always earlier in the array, a node's parent exists by the time the node is
        // reached, and loops cannot occur. Node 1 may thus have just 0 as its parent.
        if (i > 0 && (p < 0 || p >= static_cast<int>(i))) Fail(at, "parent must be an earlier node (one root per design)");
        std::string k = n.value("k", "");
        // An empty kind is allowed; a node may exist merely to group others.
        if (k != "box" && k != "text" && k != "img" && !k.empty()) Fail(at, "unknown kind " + k);
        // The defaults of -1 here and for the size turn a missing key into a range fault, on top
        // of the "lacks" message above.
        double op = n.value("op", -1.0);
        if (op < 0 || op > 1) Fail(at, "opacity outside 0..1");
        if (n.value("w", -1.0) < 0 || n.value("h", -1.0) < 0) Fail(at, "negative size");
        if (n.contains("bg") && !IsColour(n["bg"])) Fail(at, "bg");
        if (n.contains("radius") && (!n["radius"].is_array() || n["radius"].size() != 4)) Fail(at, "radius needs 4 numbers");
        if (n.contains("avg") && (!n["avg"].is_array() || n["avg"].size() != 3)) Fail(at, "avg needs 3 numbers");
        if (n.contains("grad")) {
            for (const Json& g : n["grad"]) CheckGrad(g, at);
        }
        if (n.contains("stroke")) CheckStroke(n["stroke"], at);
        if (n.contains("shadow")) {
            for (const Json& s : n["shadow"]) {
                std::string kind = s.value("kind", "");
                if (kind != "box" && kind != "drop" && kind != "inset") Fail(at, "shadow kind " + kind);
                if (!s.contains("color") || !IsColour(s["color"])) Fail(at, "shadow colour");
            }
        }
        if (k == "text") {
            // The order of the tests matters: each one makes sure that the next may look one level
            // deeper.
            if (!n.contains("text") || !n["text"].contains("s") || !n["text"]["s"].is_string()) Fail(at, "text without s");
            if (n.contains("text") && n["text"].value("size", 0.0) <= 0) Fail(at, "text size");
            if (n.contains("text") && n["text"].contains("stroke")) CheckStroke(n["text"]["stroke"], at);
        } else if (n.contains("text")) {
            // A style on any other kind of node is reported, because it points to a wrong "k" or
            // to a leftover style.
            Fail(at, "text style on a " + k + " node");
        }
        if (k == "img") {
            std::string img = n.value("img", "");
            // Cuts off the four characters of ".png", since Find takes the extension separately:
            // "coin.png" becomes "coin". A name of four characters or fewer is left whole.
            std::string stem = img.size() > 4 ? img.substr(0, img.size() - 4) : img;
            std::string error;
            if (img.empty() || !Platform::Resources::Find("UI/" + _design + "/" + stem, ".png", error)) {
                Fail(at, "image " + img + " is missing");
            }
        }
    }

    std::string _design;
};

class DesignUIDocsTest : public Testing::DesignFixture {};

// The checker itself must see the faults it is there for.
TEST(DesignUIFormatCheckTest, SpotsBrokenNodes) {
    // A node with each of the fixed keys the checker asks for, so that a fault found later can
    // come only from the change a case makes.
    auto node = [](const std::string& name, int p) {
        return Json{{"id", name}, {"name", name}, {"tag", ""}, {"k", "box"}, {"p", p}, {"x", 0},
                    {"y", 0},     {"w", 10},      {"h", 10},  {"rot", 0},   {"op", 1}};
    };
    // Fault is a part of the expected message; Break damages the second node of an otherwise
    // correct pair.
    struct Case {
        const char* Fault;
        std::function<void(Json&)> Break;
    } cases[] = {
        {"lacks op", [](Json& n) { n[1].erase("op"); }},
        {"has no name", [](Json& n) { n[1]["name"] = ""; }},
        {"earlier node", [](Json& n) { n[1]["p"] = 1; }},
        {"unknown kind", [](Json& n) { n[1]["k"] = "circle"; }},
        {"id is not unique", [](Json& n) { n[1]["id"] = n[0]["id"]; }},
        {"radius needs 4", [](Json& n) { n[1]["radius"] = {1, 2}; }},
        {"bg", [](Json& n) { n[1]["bg"] = {2, 0, 0}; }},
        {"stops must rise", [](Json& n) {
             // The gradient is complete except for the order of its stops, 0.5 before 0.2, so none
             // of the other gradient rules can account for the message.
             n[1]["grad"] = {{{"type", 1}, {"angle", 0}, {"cx", 0}, {"cy", 0}, {"rx", 0}, {"ry", 0},
                              {"stops", {{{"t", 0.5}, {"c", {1, 1, 1}}}, {{"t", 0.2}, {"c", {1, 1, 1}}}}}}};
         }},
        {"text without s", [](Json& n) { n[1]["k"] = "text"; }},
        {"image", [](Json& n) {
             n[1]["k"] = "img";
             n[1]["img"] = "nowhere.png";
         }},
    };
    for (const Case& c : cases) {
        // Made anew for each case, so that the damage from one does not carry over into the next.
        Json nodes = {node("Root · 根", -1), node("Btn · 按钮", 0)};
        // The undamaged nodes must pass first. Without this, a checker that reports the same fault
        // for any input would pass the test.
        FormatCheck clean("t_check");
        clean.Check({{"w", 2400}, {"h", 1080}, {"nodes", nodes}});
        // front() on an empty list would be undefined, but googletest evaluates the streamed
        // message only when the check fails, and then the list has an entry.
        EXPECT_TRUE(clean.Problems.empty()) << clean.Problems.front();
        c.Break(nodes);
        FormatCheck check("t_check");
        check.Check({{"w", 2400}, {"h", 1080}, {"nodes", nodes}});
        bool found = false;
        // One matching message is enough, as a single change may break several rules: a node
        // without "op" gives "lacks op" and also an opacity outside 0..1.
        for (const std::string& p : check.Problems) found |= p.find(c.Fault) != std::string::npos;
        EXPECT_TRUE(found) << c.Fault;
    }
}

TEST_F(DesignUIDocsTest, CommittedDocumentsFollowTheFormat) {
    std::vector<std::string> designs = CommittedDesigns();
    // An empty list would let the loop below pass without having checked a single design.
    ASSERT_FALSE(designs.empty()) << "no documents under " << (Platform::Resources::Root() / "UI");
    for (const std::string& design : designs) {
        FormatCheck check(design);
        check.Check(ReadDoc(design));
        // Reports each problem as its own failure and goes on, so one run shows the faults of all
        // designs.
        for (const std::string& p : check.Problems) ADD_FAILURE() << p;
    }
}

TEST_F(DesignUIDocsTest, CommittedDocumentsBuildCompletely) {
    for (const std::string& design : CommittedDesigns()) {
        DesignUI::Screen s = DesignUI::Build(design, canvas->GetNode(), true);
        ASSERT_TRUE(s.Ok()) << s.Error;
        Json doc = ReadDoc(design);
        size_t built = 0;
        // ByName keeps a list per name, because names may repeat. The sum of the lists must equal
        // the number of nodes in the document, which shows that none was dropped or entered twice.
        for (const auto& [name, list] : s.ByName) built += list.size();
        EXPECT_EQ(built, doc["nodes"].size()) << design;
        // Every image node shows its picture, with the average colour the exporter recorded.
        for (const Json& n : doc["nodes"]) {
            if (n.value("k", "") != "img") continue;
            bool found = false;
            // A node of another kind may share the image node's name, so those without an "Img"
            // child are skipped, and it is enough that one of them has a picture.
            for (Platform::Node* node : s.FindAll(n.value("name", ""))) {
                Platform::Node* img = node->FindChild("Img");
                if (!img) continue;
                found = true;
                auto* info = img->GetComponent<ImageInfo>();
                ASSERT_NE(info, nullptr) << design << " " << n.value("name", "");
                EXPECT_GE(info->Avg.X, 0);
            }
            EXPECT_TRUE(found) << design << " " << n.value("name", "") << " has no picture";
        }
        // The designs share one canvas; each screen is removed before the next is built.
        s.Root->Destroy();
        scene.FlushDestroyed();
    }
}

TEST_F(DesignUIDocsTest, IconImagesAreFoundByKey) {
    // The sample menu's coin chip carries the "coin" icon.
    std::shared_ptr<Platform::Texture> coin = DesignUI::IconTex("sample_menu", "coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->Width(), 64);
    // An unknown key in an existing design gives null, the same answer as for a missing design.
    EXPECT_EQ(DesignUI::IconTex("sample_menu", "no-such-icon"), nullptr);
}

TEST_F(DesignUIDocsTest, LitAndDimStarsDifferByAverageColour) {
    DesignUI::Screen s = DesignUI::Build("sample_menu", canvas->GetNode(), true);
    ASSERT_TRUE(s.Ok()) << s.Error;
    std::vector<Platform::Node*> stars = s.FindAll("Star · 星");
    // The indices below rely on there being exactly three stars, in the order of the design: the
    // first two lit, the third dim.
    ASSERT_EQ(stars.size(), 3u);
    // Follows both pointers without a check, so each star needs an "Img" child that carries an
    // ImageInfo.
    auto avg = [](Platform::Node* star) { return star->FindChild("Img")->GetComponent<ImageInfo>()->Avg; };
    // A lit star is gold (blue below 0.6, red near 1); the dim one is a dark blue-grey.
    for (int lit : {0, 1}) {
        EXPECT_LT(avg(stars[lit]).Z, 0.6f);
        EXPECT_GT(avg(stars[lit]).X, 0.8f);
    }
    EXPECT_LT(avg(stars[2]).X, 0.4f);
    EXPECT_GT(avg(stars[2]).Z, avg(stars[2]).X);
    // The padded star's picture is larger than its node by the padding on every side.
    EXPECT_EQ(Platform::UIRect::Of(stars[2]->FindChild("Img"))->Size(), (Platform::Vec2{108, 108}));
}

// The nodes the shell binds by name, each path a chain of nodes found one inside the other. A
// design that loses or moves one of them leaves a screen half bound without any error.
TEST_F(DesignUIDocsTest, ScreensFindTheNodesTheyBind) {
    // One row for each node looked up. The first name is searched for in the whole screen, each
    // later one inside the node found before it, so common names such as "T" or "Label" are told
    // apart by what surrounds them.
    struct Path {
        const char* Design;
        std::vector<const char*> Names;
    } paths[] = {
        {"splash", {"Logo Stack"}},
        {"splash", {"Loading", "Track", "Fill 68%"}},
        {"splash", {"Loading", "Track", "Head Cell"}},
        {"splash", {"Loading", "Percent"}},
        {"splash", {"Loading", "Tip"}},
        {"privacy", {"Freeze Scrim"}},
        {"privacy", {"Modal Layer", "Privacy Panel", "Title"}},
        {"privacy", {"Modal Layer", "Privacy Panel", "Body"}},
        {"privacy", {"Modal Layer", "Privacy Panel", "同意并进入"}},
        {"privacy", {"Modal Layer", "Privacy Panel", "不同意", "Label"}},
        {"privacy", {"Modal Layer", "Privacy Panel", "Link 《用户协议》"}},
        {"privacy", {"Modal Layer", "Privacy Panel", "Link 《隐私政策》"}},
        {"terms", {"Back"}},
        {"terms", {"T"}},
        {"terms", {"Sub"}},
        {"terms", {"Tab 用户协议"}},
        {"terms", {"Tab 隐私政策"}},
        {"terms", {"Reading Panel", "Section · 导言", "H"}},
        {"terms", {"Reading Panel", "Section · 导言", "P"}},
        {"exit", {"Freeze Scrim"}},
        {"exit", {"Modal Layer", "Exit Panel", "留下"}},
        {"exit", {"Modal Layer", "Exit Panel", "退出"}},
        {"win2", {"Toast · 培养液已返还", "Pill"}},
        {"menu", {"Logo", "Eyebrow"}},
        {"menu", {"Pill · 开始游戏", "Cost ⚡1", "N"}},
        {"menu", {"Pill · 关卡选择"}},
        {"menu", {"Pill · 商城", "Badge", "T"}},
        {"menu", {"Pill · 设置"}},
        {"menu", {"Continue Card", "T"}},
        {"menu", {"Continue Card", "S"}},
        {"menu", {"Continue Card", "Cost ⚡1", "N"}},
        {"menu", {"Cell Slot", "Troops"}},
        {"menu", {"Cell Slot", "Inner Ring"}},
        {"menu", {"Cell Slot", "Menu Cell", "Label"}},
        {"menu", {"Top Right · 体力 + 金币", "Stamina", "Value"}},
        {"menu", {"Top Right · 体力 + 金币", "Stamina", "Timer"}},
        {"menu", {"Top Right · 体力 + 金币", "Coins", "Value"}},
        {"menu", {"Activity Cards", "Entry · 每日挑战", "Line 1"}},
        {"menu", {"Activity Cards", "Entry · 每日挑战", "Line 2"}},
        {"menu", {"Activity Cards", "Entry · 每日挑战", "Badge", "T"}},
        {"menu", {"Activity Cards", "Entry · 赏金任务", "Line 1"}},
        {"menu", {"Activity Cards", "Entry · 赏金任务", "Line 2"}},
        {"menu", {"Activity Cards", "Entry · 赏金任务", "Badge", "T"}},
        {"levels", {"Back"}},
        {"levels", {"Chapter"}},
        {"levels", {"Sub"}},
        {"levels", {"V"}},
        {"levels", {"Of"}},
        {"levels", {"Deco · 光芒 · 星"}},
        {"levels", {"Stamina", "Value"}},
        {"levels", {"Stamina", "Timer"}},
        {"levels", {"Coins", "Value"}},
        {"levels", {"Entry · 每日挑战"}},
        {"levels", {"Entry · 赏金任务", "Badge", "T"}},
        {"levels", {"Dish 01", "N"}},
        {"levels", {"Dish 01", "Name"}},
        {"levels", {"Dish 01", "Req"}},
        {"levels", {"Dish 02", "N"}},
        {"levels", {"Dish 02", "Name"}},
        {"levels", {"Dish 02", "Req"}},
        {"levels", {"Dish 02", "Lock"}},
        {"levels", {"Dish 03", "N"}},
        {"levels", {"Dish 04", "N"}},
        {"levels", {"Dish 05", "N"}},
        {"levels", {"Division Tentacles"}},
        {"levels", {"Level Nodes", "Level 01 · 已通关", "Cell"}},
        {"levels", {"Level Nodes", "Level 01 · 已通关", "Number"}},
        {"levels", {"Level Nodes", "Level 01 · 已通关", "Star 1"}},
        {"levels", {"Level Nodes", "Level 01 · 已通关", "Star 2"}},
        {"levels", {"Level Nodes", "Level 01 · 已通关", "Star 3"}},
        {"levels", {"Level Nodes", "Level 07 · 当前", "Cell"}},
        {"levels", {"Level Nodes", "Level 07 · 当前", "Number"}},
        {"levels", {"Level Nodes", "Level 07 · 当前", "Star 1"}},
        {"levels", {"Level Nodes", "Level 07 · 当前", "Star 2"}},
        {"levels", {"Level Nodes", "Level 07 · 当前", "Star 3"}},
        {"levels", {"Level Nodes", "Level 08 · 锁定", "Cell"}},
        {"levels", {"Level Nodes", "Level 08 · 锁定", "Number"}},
        {"levels", {"Level Nodes", "Locked Label", "Text"}},
        {"levels", {"Level Nodes", "Current Tag", "T"}},
        {"prep", {"Scrim"}},
        {"prep", {"Header", "Btn · 返回"}},
        {"prep", {"Header", "Title", "Sub"}},
        {"prep", {"Top Right · 培养液 + 金币", "Stamina", "Value"}},
        {"prep", {"Top Right · 培养液 + 金币", "Stamina", "Timer"}},
        {"prep", {"Top Right · 培养液 + 金币", "Coins", "Value"}},
        {"prep", {"Level Card", "Value · 关卡编号"}},
        {"prep", {"Level Card", "Label · 关卡名称"}},
        {"prep", {"Level Card", "Label · 章节"}},
        {"prep", {"Level Card", "Goal · 赢得对局"}},
        {"prep", {"Level Card", "Goal · 没有细胞失守"}},
        {"prep", {"Level Card", "Goal · 3:00 内获胜", "Label"}},
        {"prep", {"Level Card", "Value · 最佳"}},
        {"prep", {"Level Card", "Map Preview", "Tag", "T"}},
        {"prep", {"Items Column", "Loadout Slots", "Slot 1 · 已装备"}},
        {"prep", {"Items Column", "Loadout Slots", "Slot 2 · 空"}},
        {"prep", {"Items Column", "Value · 已选数量"}},
        {"prep", {"Items Column", "Btn · 开始战斗", "Label"}},
        {"prep", {"Items Column", "Btn · 开始战斗", "Cost ⚡1", "N"}},
        {"prep", {"Items Column", "Btn · 不带道具直接开打", "Cost ⚡1", "N"}},
        {"prep", {"Items Column", "Checkbox · 以后直接开打", "Box"}},
        {"chapter", {"Celebrate Scrim"}},
        {"chapter", {"Celebrate Layer", "N"}},
        {"chapter", {"Celebrate Layer", "Eyebrow"}},
        {"chapter", {"Celebrate Layer", "Title"}},
        {"chapter", {"Celebrate Layer", "Chapter"}},
        {"chapter", {"Celebrate Layer", "Star Row", "T"}},
        {"chapter", {"Celebrate Layer", "Lock Shard"}},
        {"chapter", {"Celebrate Layer", "Light Rays", "Img"}},
        {"chapter", {"Celebrate Layer", "Burst Stage"}},
        {"chapter", {"Celebrate Layer", "进入"}},
    };
    for (const Path& path : paths) {
        // Builds the design again for each path, so no row depends on what an earlier one left
        // behind.
        DesignUI::Screen s = DesignUI::Build(path.Design, canvas->GetNode(), true);
        ASSERT_TRUE(s.Ok()) << s.Error;
        Platform::Node* node = s.Find(path.Names[0]);
        std::string where = std::string(path.Design) + ": " + path.Names[0];
        for (size_t i = 1; node && i < path.Names.size(); ++i) {
            // A step may skip levels: "Section · 导言" is reached from "Reading Panel" here,
            // although the placement test below finds that it is not a direct child of it.
            node = DesignUI::Screen::FindIn(node, path.Names[i]);
            where += std::string(" > ") + path.Names[i];
        }
        // The loop ends at the first name that is not found, so the message stops there: with no
        // "Track" it reads "splash: Loading > Track", without the names after it. EXPECT lets the
        // remaining paths run.
        EXPECT_NE(node, nullptr) << where;
        // Whatever the code writes a text into has a label to write it to.
        static const std::set<std::string> written = {
            "Percent", "Tip", "Title",  "Body",   "Label", "T",      "Sub",    "H",    "P",    "Eyebrow", "N",
            "Value",   "Timer", "Line 1", "Line 2", "S",   "Troops", "Pill",   "Chapter", "V", "Of",      "Name",
            "Req",     "Number", "Text",  "Value · 关卡编号", "Label · 关卡名称", "Label · 章节", "Value · 最佳",
            "Value · 已选数量", "Label · 道具名", "Desc", "Value · 拥有数量", "Label · 状态"};
        // Just the last name of a path counts. A node written to under a name that is not in this
        // set is checked for being there, but not for having a label.
        if (node && written.count(path.Names.back())) {
            EXPECT_NE(DesignUI::Screen::TextOf(node), nullptr) << where;
        }
        s.Root->Destroy();
        scene.FlushDestroyed();
    }
}

// The placements the shell's code assumes of a few nodes.
TEST_F(DesignUIDocsTest, BoundNodesSitWhereTheCodeExpectsThem) {
    // EXPECT is used because ASSERT cannot return from a lambda that gives back a value. The
    // screens built here stay on the canvas together until the end; each lookup goes through its
    // own Screen, so equal names in two designs do not mix.
    auto build = [this](const char* design) {
        DesignUI::Screen s = DesignUI::Build(design, canvas->GetNode(), true);
        EXPECT_TRUE(s.Ok()) << s.Error;
        return s;
    };
    // After one refusal the code rewrites the design's first "Label": the refusal button's.
    DesignUI::Screen privacy = build("privacy");
    Platform::Node* label = privacy.Find("Label");
    ASSERT_NE(label, nullptr);
    // Find gives one node for a name that several may share. Adding another "Label" ahead of this
    // one in the design could make the code rewrite the wrong text.
    EXPECT_EQ(label->Parent(), privacy.Find("不同意"));

    // The bar and the head cell are placed from the track's centre.
    DesignUI::Screen splash = build("splash");
    EXPECT_EQ(splash.Find("Fill 68%")->Parent(), splash.Find("Track"));
    EXPECT_EQ(splash.Find("Head Cell")->Parent(), splash.Find("Track"));

    // The reader measures the body against its parent's width; the first tab shows the selected
    // look (a filled box), the second is told apart from it.
    DesignUI::Screen terms = build("terms");
    Platform::Node* p = terms.Find("P");
    EXPECT_EQ(Rect(p)->Size().X, Rect(p->Parent())->Size().X);
    // Some node must lie between the panel and the section. If the section hung directly under the
    // panel, this check would fail even though the path test above still found it.
    EXPECT_NE(terms.Find("Section · 导言")->Parent(), terms.Find("Reading Panel"));
    auto* on = terms.Find("Tab 用户协议")->GetComponent<DesignBox>();
    auto* off = terms.Find("Tab 隐私政策")->GetComponent<DesignBox>();
    ASSERT_NE(on, nullptr);
    ASSERT_NE(off, nullptr);
    EXPECT_TRUE(on->HasFill);
    // Both the fill and the text colour must differ, since the two tabs are told apart by look and
    // not by a flag.
    EXPECT_NE(on->Fill, off->Fill);
    EXPECT_NE(DesignUI::Screen::TextOf(terms.Find("Tab 用户协议"))->Color(),
              DesignUI::Screen::TextOf(terms.Find("Tab 隐私政策"))->Color());

    // The toast writes its message into the first label under the pill: there is exactly one.
    DesignUI::Screen win2 = build("win2");
    int labels = 0;
    // A std::function, because a lambda held in an auto variable cannot call itself by name. It
    // counts the starting node too, so a label on the pill itself would be included.
    std::function<void(Platform::Node*)> count = [&](Platform::Node* n) {
        labels += n->GetComponent<Platform::UIText>() != nullptr;
        for (size_t i = 0; i < n->ChildCount(); ++i) count(n->Child(i));
    };
    count(win2.Find("Pill"));
    EXPECT_EQ(labels, 1);

    // The live orb replaces the menu cell; its label is the cell's direct child, moved above it.
    DesignUI::Screen menu = build("menu");
    // FindChild rather than FindIn: finding the label somewhere deeper in the cell would not be
    // enough.
    EXPECT_NE(menu.Find("Menu Cell")->FindChild("Label"), nullptr);
    for (DesignUI::Screen* s : {&privacy, &splash, &terms, &win2, &menu}) s->Root->Destroy();
    scene.FlushDestroyed();
}

// The level map lays its route out from templates: it finds them by name, reads where their cell
// sits and takes the earned and empty star pictures from among them.
TEST_F(DesignUIDocsTest, LevelMapTemplatesFitTheRoute) {
    DesignUI::Screen s = DesignUI::Build("levels", canvas->GetNode(), true);
    ASSERT_TRUE(s.Ok()) << s.Error;
    Platform::Node* nodes = s.Find("Level Nodes");
    ASSERT_NE(nodes, nullptr);
    // Centred on the screen: a child's offset from it is a route point's offset from the middle.
    EXPECT_EQ(Rect(nodes)->AnchoredPosition, (Platform::Vec2{0, 0}));
    Platform::Node* tentacles = s.Find("Division Tentacles");
    ASSERT_NE(tentacles, nullptr);
    EXPECT_EQ(tentacles->Parent(), nodes->Parent());
    // The tentacle layer has to come before the nodes among the children of their common parent,
    // and it has to start out empty, as the next check demands.
    EXPECT_LT(tentacles->SiblingIndex(), nodes->SiblingIndex());
    EXPECT_EQ(tentacles->ChildCount(), 0u);

    // Adds up the anchored positions from the node to the frame, leaving out the frame's own.
    // Rotation and scale are not counted. If the frame were not an ancestor, the sum would run on
    // to the top of the tree; the parent check in the loop below rules that out.
    auto offsetIn = [](Platform::Node* node, Platform::Node* frame) {
        Platform::Vec2 at{0, 0};
        for (; node && node != frame; node = node->Parent()) at = at + Rect(node)->AnchoredPosition;
        return at;
    };
    // Stars tells whether the template must have its three stars or must have none of them.
    struct Template {
        const char* Name;
        Platform::Vec2 Point;  // design coordinates of its route point
        bool Stars;
    } templates[] = {{"Level 01 · 已通关", {340, 702.5f}, true},
                     {"Level 07 · 当前", {1432, 658.9f}, true},
                     {"Level 08 · 锁定", {1614, 368.4f}, false}};
    for (const Template& t : templates) {
        Platform::Node* node = s.Find(t.Name);
        ASSERT_NE(node, nullptr) << t.Name;
        EXPECT_EQ(node->Parent(), nodes) << t.Name;
        Platform::Node* cell = DesignUI::Screen::FindIn(node, "Cell");
        ASSERT_NE(cell, nullptr) << t.Name;
        Platform::Vec2 at = offsetIn(cell, nodes);
        // Design coordinates start at the top left of 2400 x 1080 with y going down, offsets at
        // the middle with y going up. The point {340, 702.5} thus becomes 340 - 1200 = -860 and
        // 540 - 702.5 = -162.5.
        EXPECT_NEAR(at.X, t.Point.X - 1200, 0.01f) << t.Name;
        EXPECT_NEAR(at.Y, 540 - t.Point.Y, 0.01f) << t.Name;
        for (const char* star : {"Star 1", "Star 2", "Star 3"}) {
            Platform::Node* found = DesignUI::Screen::FindIn(node, star);
            // Compares in both directions: a star that turns up on the locked template fails just
            // as one missing from the other two does.
            EXPECT_EQ(found != nullptr, t.Stars) << t.Name << " " << star;
            if (found) {
                EXPECT_NE(found->FindChild("Img"), nullptr) << t.Name << " " << star;
            }
        }
    }
    // Both star pictures are there to copy, told apart by their average blue.
    bool earned = false, empty = false;
    // Walks all nodes below "Level Nodes", not just the three templates, so the two pictures may
    // come from any star in the map.
    std::function<void(Platform::Node*)> scan = [&](Platform::Node* n) {
        auto* info = n->GetComponent<ImageInfo>();
        // rfind with position 0 tests for a prefix, so "Star 1" and "Star 3" both match. The
        // average colour is on the picture node, and the name that says it is a star is on its
        // parent. The limit of 0.6 is the one used for lit stars in the sample menu.
        if (info && n->Parent() && n->Parent()->Name().rfind("Star", 0) == 0) {
            (info->Avg.Z < 0.6f ? earned : empty) = true;
        }
        for (size_t i = 0; i < n->ChildCount(); ++i) scan(n->Child(i));
    };
    scan(nodes);
    EXPECT_TRUE(earned);
    EXPECT_TRUE(empty);
    // The locked label and the current tag are laid out in the same frame as the nodes.
    for (const char* name : {"Locked Label", "Current Tag"}) EXPECT_EQ(s.Find(name)->Parent(), nodes) << name;
    // The first dish is drawn open and the second locked: the code copies each look from them.
    EXPECT_EQ(DesignUI::Screen::FindIn(s.Find("Dish 01"), "Lock"), nullptr);
    // If the first dish gained a lock or the second lost its own, both copied looks would come out
    // the same.
    EXPECT_NE(DesignUI::Screen::FindIn(s.Find("Dish 02"), "Lock"), nullptr);
    s.Root->Destroy();
    scene.FlushDestroyed();
}

// The preparation screen builds only its five parts, copies three of the item cards as templates
// and fills every card through the same names; the goal stars are told lit from unlit by colour.
TEST_F(DesignUIDocsTest, PrepCardsAndGoalsCarryWhatTheScreenFills) {
    // Has to stay equal to the list the screen itself passes to Build; the check below compares
    // the design with this copy.
    const std::vector<std::string> parts = {"Scrim", "Header", "Top Right · 培养液 + 金币", "Level Card",
                                            "Items Column"};
    Json doc = ReadDoc("prep");
    for (const Json& n : doc["nodes"]) {
        // Looks at the direct children of the root. A new top-level node would pass the format
        // check and still never appear on the screen, because a partial build leaves out what is
        // not listed.
        if (n.value("p", -1) == 0) {
            EXPECT_NE(std::find(parts.begin(), parts.end(), n.value("name", "")), parts.end())
                << n.value("name", "") << " is left out of the screen's partial build";
        }
    }
    DesignUI::Screen s = DesignUI::Build("prep", canvas->GetNode(), true, parts);
    ASSERT_TRUE(s.Ok()) << s.Error;
    for (const char* card : {"Item Card · 增殖培养基", "Item Card · 荧光显影", "Item Card · 冰封抑菌",
                             "Item Card · 疾速鞭毛", "Item Card · 壁膜加固"}) {
        Platform::Node* node = s.Find(card);
        ASSERT_NE(node, nullptr) << card;
        // Being direct children of one column lets copies of a card be put next to the originals.
        EXPECT_EQ(node->Parent(), s.Find("Items Column")) << card;
        bool art = false;
        for (size_t i = 0; i < node->ChildCount(); ++i) {
            Platform::Node* child = node->Child(i);
            // Matches by prefix, since the rest of the name differs from card to card. The picture
            // must be a direct child of the art node; one nested deeper does not count.
            if (child->Name().rfind("Art ·", 0) == 0) art = child->FindChild("Img") != nullptr;
        }
        EXPECT_TRUE(art) << card << " has no item picture";
        for (const char* name : {"Label · 道具名", "Desc", "Value · 拥有数量", "Label · 状态"}) {
            EXPECT_NE(DesignUI::Screen::TextOf(DesignUI::Screen::FindIn(node, name)), nullptr) << card << " " << name;
        }
        // The advert button is also found by the start of its name, and the loop ends at the first
        // match among the card's direct children.
        Platform::Node* ad = nullptr;
        for (size_t i = 0; i < node->ChildCount() && !ad; ++i) {
            if (node->Child(i)->Name().rfind("Btn · 看广告", 0) == 0) ad = node->Child(i);
        }
        ASSERT_NE(ad, nullptr) << card;
        EXPECT_NE(DesignUI::Screen::TextOf(DesignUI::Screen::FindIn(ad, "T")), nullptr) << card;
    }
    // The code rewrites every label under "Title" that starts with "LEVEL".
    EXPECT_EQ(DesignUI::Screen::TextOf(s.Find("Sub"))->Text().rfind("LEVEL", 0), 0u);
    // The first picture of each goal is its star; at least one is lit and one is not.
    bool lit = false, unlit = false;
    for (const char* goal : {"Goal · 赢得对局", "Goal · 没有细胞失守", "Goal · 3:00 内获胜"}) {
        // FindIn looks below the goal for the first "Img". Another picture placed ahead of the
        // star would be taken for it, and its colour would then decide whether the goal looks lit.
        Platform::Node* img = DesignUI::Screen::FindIn(s.Find(goal), "Img");
        ASSERT_NE(img, nullptr) << goal;
        ASSERT_NE(img->GetComponent<ImageInfo>(), nullptr) << goal;
        (img->GetComponent<ImageInfo>()->Avg.Z < 0.6f ? lit : unlit) = true;
    }
    // One star of each look is needed, as the screen has no other source for the picture of a
    // reached or an unreached goal.
    EXPECT_TRUE(lit);
    EXPECT_TRUE(unlit);
    // The two loadout slots share one parent, where the code puts their copies.
    EXPECT_EQ(s.Find("Slot 1 · 已装备")->Parent(), s.Find("Loadout Slots"));
    // A copy placed under another parent would be positioned from a different origin than the slot
    // it was made from.
    EXPECT_EQ(s.Find("Slot 2 · 空")->Parent(), s.Find("Loadout Slots"));
    s.Root->Destroy();
    scene.FlushDestroyed();
}

// The celebration flies every "Lock Shard" its own way from one place: the pieces of one lock,
// drawn over the chapter's dish, all within the modal's two parts.
TEST_F(DesignUIDocsTest, ChapterLockBreaksIntoPieces) {
    // Builds just the two named parts, so a shard that moved elsewhere in the design would be
    // missing from the search below.
    DesignUI::Screen s = DesignUI::Build("chapter", canvas->GetNode(), true, {"Celebrate Scrim", "Celebrate Layer"});
    ASSERT_TRUE(s.Ok()) << s.Error;
    std::vector<Platform::Node*> shards = s.FindAll("Lock Shard");
    // One piece could not break apart. This is an ASSERT because the loop uses shards[0] as its
    // reference.
    ASSERT_GE(shards.size(), 2u);
    for (Platform::Node* shard : shards) {
        EXPECT_NE(shard->FindChild("Img"), nullptr);
        // Measured from the first shard, so that one compares as 0. A piece set off by (6, 6) is
        // about 8.5 units away and passes; at (8, 8) it is about 11.3 and fails, as the pieces
        // would no longer look like one lock.
        EXPECT_LT((Rect(shard)->AnchoredPosition - Rect(shards[0])->AnchoredPosition).Length(), 10.0f);
    }
    s.Root->Destroy();
    scene.FlushDestroyed();
}

}  // namespace
}  // namespace Ovalisk::UI
