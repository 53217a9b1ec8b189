#pragma once

// A scene with a UI canvas for building design documents in tests, and a compact way of writing
// the documents themselves.

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "platform/Scene.h"
#include "platform/UICanvas.h"
#include "platform/UIRect.h"
#include "tests/support/GlTest.h"
#include "ui/DesignUI.h"

namespace Ovalisk::UI::Testing {

using Json = nlohmann::ordered_json;

// One node as the exporter writes it: every fixed key, the rest merged in from `extra`.
inline Json DocNode(const std::string& name, int p, float x, float y, float w, float h, Json extra = Json::object()) {
    Json n = {{"id", name}, {"name", name}, {"tag", ""}, {"k", "box"}, {"p", p}, {"x", x},
              {"y", y},     {"w", w},       {"h", h},   {"rot", 0},   {"op", 1}};
    for (auto& [key, value] : extra.items()) n[key] = value;
    return n;
}

inline Json RootNode(Json extra = Json::object()) {
    Json n = DocNode("Root · 根", -1, 1200, 540, 2400, 1080, std::move(extra));
    n["k"] = "";
    return n;
}

inline std::string DocText(const std::vector<Json>& nodes) {
    Json doc = {{"w", 2400}, {"h", 1080}, {"nodes", nodes}};
    return doc.dump();
}

class DesignFixture : public Platform::Testing::GlTest {
protected:
    // A wide screen (2560 x 1080 pixels: a 2560 x 1080 canvas), so left, centre and right
    // anchoring land in different places than in the 2400-unit design.
    static constexpr int ScreenW = 2560;
    static constexpr int ScreenH = 1080;

    void SetUp() override {
        GlTest::SetUp();
        canvas = Platform::UICanvas::Create(scene);
        canvas->SetScreenSize(ScreenW, ScreenH);
    }

    DesignUI::Screen Build(const std::string& name, const std::vector<Json>& nodes, bool skipRootFill = true,
                           const std::vector<std::string>& only = {}) {
        std::string error;
        EXPECT_TRUE(DesignUI::Store(name, DocText(nodes), error)) << error;
        return DesignUI::Build(name, canvas->GetNode(), skipRootFill, only);
    }

    static Platform::UIRect* Rect(Platform::Node* node) { return Platform::UIRect::Of(node); }

    static std::vector<std::string> ChildNames(Platform::Node* node) {
        std::vector<std::string> names;
        for (size_t i = 0; i < node->ChildCount(); ++i) names.push_back(node->Child(i)->Name());
        return names;
    }

    Platform::Scene scene;
    Platform::UICanvas* canvas = nullptr;
};

}  // namespace Ovalisk::UI::Testing
