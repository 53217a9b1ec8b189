#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Node.h"
#include "platform/Texture.h"
#include "platform/UIText.h"
#include "platform/Vector.h"

namespace Ovalisk::UI {

class DesignBox;

// Screens, panels, HUD layers and cards are built from design documents: one JSON document per
// design at the resource "UI/<design>", its images under "UI/<design>/". A document is a flat list
// of nodes in a 2400 x 1080 design space (origin top-left, y down, positions are centres) that
// Build turns into a tree of UI nodes with fills, gradients, outlines, shadows, images, texts and
// frosted backdrops. Screens then look nodes up by their bilingual design names ("Btn · 关闭").
class DesignUI {
public:
    static constexpr float W = 2400;
    static constexpr float H = 1080;
    static constexpr const char* GameName = "Quorvane";

    // A colour array as written in the documents: [r, g, b] or [r, g, b, a], components 0..1.
    using ColorArray = std::optional<std::vector<float>>;

    struct Stop {
        float t = 0;
        ColorArray c;
    };

    struct Grad {
        int type = 0;
        float angle = 0;
        float cx = 0, cy = 0, rx = 0, ry = 0;
        std::vector<Stop> stops;
    };

    struct Stroke {
        float w = 0;
        ColorArray color;
        float offset = 0;
    };

    struct Shadow {
        std::optional<std::string> kind;
        ColorArray color;
        float x = 0, y = 0;
        float blur = 0;
        float spread = 0;
    };

    struct TextStyle {
        std::optional<std::string> s;
        std::optional<std::string> font;
        std::optional<std::string> align;
        float size = 0;
        float ls = 0;
        float lh = 0;
        int weight = 0;
        ColorArray color;
        bool wrap = false;
        std::vector<Grad> grad;
        std::optional<Stroke> stroke;
    };

    // Absent strings are nullopt; absent arrays are empty (or nullopt where absent and empty
    // differ); absent numbers and flags are 0 and false. A missing "op" therefore reads as 0.
    struct Node {
        std::optional<std::string> id;
        std::string name;
        std::optional<std::string> tag;
        std::string k;
        std::string icon;
        std::string img;
        int p = 0;
        float x = 0, y = 0, w = 0, h = 0;
        float rot = 0;
        float op = 0;
        float pad = 0;
        float blur = 0;
        float backdrop = 0;
        ColorArray bg;
        ColorArray avg;
        std::vector<Grad> grad;
        std::optional<std::vector<float>> radius;
        bool ellipse = false;
        bool clip = false;
        std::optional<Stroke> stroke;
        std::vector<Shadow> shadow;
        std::optional<TextStyle> text;
    };

    struct Doc {
        float w = 0;
        float h = 0;
        std::vector<Node> nodes;
    };

    // A built design. Lookups give nullptr (or an empty list) for names no node bears, so screens
    // may look up optional nodes freely.
    struct Screen {
        Platform::Node* Root = nullptr;
        // The design it was built from.
        std::string Name;
        std::shared_ptr<const DesignUI::Doc> Doc;
        std::map<std::string, std::vector<Platform::Node*>, std::less<>> ByName;
        std::map<std::string, Platform::Node*, std::less<>> ById;
        // Why nothing was built (a missing or broken document); empty after a build.
        std::string Error;

        bool Ok() const { return Root != nullptr; }
        Platform::Node* Find(std::string_view name) const;
        std::vector<Platform::Node*> FindAll(std::string_view name) const;
        Platform::Node* FindById(std::string_view id) const;
        Platform::UIText* Text(std::string_view name) const;
        void SetText(std::string_view name, std::string s) const;

        // Depth first below `parent` (not `parent` itself), children in order.
        static Platform::Node* FindIn(Platform::Node* parent, std::string_view name);
        // The same, silent when nothing is found (for screens that try one name, then another).
        static Platform::Node* FindInQuiet(Platform::Node* parent, std::string_view name);
        Platform::Node* FindQuiet(std::string_view name) const;
        // The label of a node's direct child "Text", else the first label in the node and its
        // descendants (inactive ones included).
        static Platform::UIText* TextOf(Platform::Node* node);
        static void SetTextIn(Platform::Node* parent, std::string_view name, std::string s);
    };

    // Hears every lookup by name that found nothing (the design, or the parent's name for lookups
    // below a node, and the name looked for). Screens tolerate missing nodes; the developer tours
    // and tests set this to make a name missing from a design an error.
    static inline std::function<void(std::string_view where, std::string_view name)> OnMissingNode;
    // Hears every design built; the picture tour checks that it showed each design of the game.
    static inline std::function<void(std::string_view screen)> OnBuilt;

    static constexpr const char* LiveBackdropScreens[] = {"hud", "tut1", "tut3"};
    static bool IsLiveBackdropScreen(std::string_view screen);

    // The parsed document of a design, read once per process. nullptr and a message naming the
    // design when the resource is missing or is not a well-formed design document (also
    // remembered, so a broken document is reported, not re-read, on later calls).
    static std::shared_ptr<const Doc> Load(const std::string& screen, std::string& error);
    // Reads a document from its text; nullptr and a message naming `screen` when it is broken.
    static std::shared_ptr<const Doc> Parse(const std::string& screen, std::string_view text, std::string& error);
    // Parses `text` and caches it as the document of `screen` (a design made in code, a tool's
    // preview, a test). False and a message naming the design when it is broken; the cache is
    // then left as it was.
    static bool Store(const std::string& screen, std::string_view text, std::string& error);
    // Forgets every cached document and image (tests that swap the resources folder).
    static void ClearCache();

    // Builds the design under `parent`. skipRootFill leaves root nodes bare; a non-empty `only`
    // builds node 0 and just the top-level nodes with those names (with their subtrees). A design
    // that cannot be loaded builds nothing: the screen has no root and says why in Error (also
    // written to the log).
    static Screen Build(const std::string& screen, Platform::Node* parent, bool skipRootFill = true,
                        const std::vector<std::string>& only = {});

    // The image of the design's first node with this icon key and an image file; nullptr if none.
    static std::shared_ptr<Platform::Texture> IconTex(const std::string& screen, std::string_view icon);

    static Platform::Node* NewRect(Platform::Node* parent, const std::string& name);
    static void Stretch(Platform::Node* node);
    static Platform::Vec4 Col(const ColorArray& c);
    // Design texts still carry the product's former title; it is rewritten when a text is set.
    static std::string Rename(std::string_view s);

private:
    static void AnchorTopLevel(Platform::Node* node, const Node& n);
    static void Decorate(Platform::Node* node, const Node& n, const std::string& screen, bool isRoot);
    static void AddBackdrop(Platform::Node* node, const Node& n, const std::string& screen);
    static void AddImage(Platform::Node* node, const Node& n, const std::string& screen);
    static void AddBoxIfStyled(Platform::Node* node, const Node& n);
    static void AddText(Platform::Node* node, const Node& n);
    static void Shape(DesignBox& box, const Node& n);
    static void AddShadows(DesignBox& box, const Node& n);
    static void SetGrad(DesignBox& box, const Grad& g);
    static void HideScreenWhileCapturing(Platform::Node* root);

    static std::shared_ptr<Platform::Texture> Image(const std::string& screen, const std::string& img);

    struct Cached {
        std::shared_ptr<const Doc> Document;
        std::string Error;
    };
    static std::map<std::string, Cached, std::less<>>& Docs();
    static std::map<std::string, std::shared_ptr<Platform::Texture>, std::less<>>& Images();
};

}  // namespace Ovalisk::UI
