/*
 * Turns a parsed design document into a tree of UI nodes. Build walks the flat node list once,
 * creates and places a node for each entry it keeps, then lets Decorate add opacity, backdrop,
 * clipping, image, box and text. This single pass depends on parents coming before their children
 * in the list, which Parse has checked. Placement has to precede decoration, because a backdrop
 * copies the finished rectangle and rotation. Textures come from a cache shared by all designs and
 * keyed by resource path.
 */
#include "ui/DesignUI.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "platform/UICanvasGroup.h"
#include "platform/UIClip.h"
#include "platform/UIImage.h"
#include "platform/UIRect.h"
#include "ui/BackdropPanel.h"
#include "ui/DesignBox.h"
#include "ui/ImageInfo.h"

namespace Ovalisk::UI {

using Platform::UIRect;
using Platform::Vec2;
using Platform::Vec4;

namespace {

// One flag per document node. One forward pass is enough, since a parent's flag is settled before
// its children ask for it. With only = {"A"}, a top-level "A" and its descendants are built, a
// sibling "B" and its descendants are not, and neither is a second root. Node 0 keeps its initial
// true, so there is always a root to return.
std::vector<bool> BuildFlags(const DesignUI::Doc& doc, const std::vector<std::string>& only) {
    std::vector<bool> built(doc.nodes.size(), true);
    if (only.empty()) return built;
    for (size_t i = 1; i < doc.nodes.size(); ++i) {
        const DesignUI::Node& n = doc.nodes[i];
        if (n.p == 0) {
            built[i] = std::find(only.begin(), only.end(), n.name) != only.end();
        } else if (n.p > 0) {
            built[i] = built[n.p];
        } else {
            built[i] = false;
        }
    }
    return built;
}

void ForEachInSubtree(Platform::Node* node, const std::function<void(Platform::Node*)>& visit) {
    visit(node);
    for (size_t i = 0; i < node->ChildCount(); ++i) ForEachInSubtree(node->Child(i), visit);
}

}  // namespace

Platform::Node* DesignUI::NewRect(Platform::Node* parent, const std::string& name) {
    UIRect* rect = UIRect::Create(parent, name);
    // Document positions are centres, so with a centred pivot they can be used as anchored
    // positions directly.
    rect->Pivot = {0.5f, 0.5f};
    return rect->GetNode();
}

void DesignUI::Stretch(Platform::Node* node) {
    if (UIRect* rect = UIRect::Of(node)) rect->Stretch();
}

DesignUI::Screen DesignUI::Build(const std::string& screen, Platform::Node* parent, bool skipRootFill,
                                 const std::vector<std::string>& only) {
    Screen result;
    // Without a parent nothing is loaded; both failures leave by the same exit, with Root still
    // null.
    std::shared_ptr<const Doc> doc = parent ? Load(screen, result.Error) : nullptr;
    if (!parent) result.Error = "design \"" + screen + "\" has no parent node to be built under";
    if (!doc) {
        std::fprintf(stderr, "%s\n", result.Error.c_str());
        return result;
    }
    result.Name = screen;
    result.Doc = doc;
    std::vector<bool> built = BuildFlags(*doc, only);
    std::vector<Platform::Node*> nodes(doc->nodes.size(), nullptr);
    for (size_t i = 0; i < doc->nodes.size(); ++i) {
        if (!built[i]) continue;
        const Node& n = doc->nodes[i];
        Platform::Node* node = nullptr;
        if (n.p < 0) {
            // A root fills the parent whatever its own x, y, w and h say.
            node = NewRect(parent, n.name);
            Stretch(node);
            // Skipping this leaves out the root's opacity, backdrop and content as well as its
            // fill.
            if (!skipRootFill) Decorate(node, n, screen, true);
        } else {
            const Node& parentDoc = doc->nodes[n.p];
            node = NewRect(nodes[n.p], n.name);
            UIRect* rect = UIRect::Of(node);
            if (parentDoc.p < 0) {
                AnchorTopLevel(node, n);
            } else {
                rect->SetAnchor({0.5f, 0.5f});
                // The offset between the two centres, with y flipped: a child at (1300, 500) in a
                // parent at (1200, 540) lands at (100, 40), which is 40 up.
                rect->AnchoredPosition = {n.x - parentDoc.x, -(n.y - parentDoc.y)};
                rect->SizeDelta = {n.w, n.h};
            }
            // The design turns clockwise with y down; the canvas turns counter-clockwise with y up.
            if (std::fabs(n.rot) > 0.01f) node->LocalRotation = -n.rot;
            Decorate(node, n, screen, false);
        }
        nodes[i] = node;
        // Nodes that share a name are all kept, in document order, whereas a repeated id keeps the
        // last node.
        result.ByName[n.name].push_back(node);
        if (n.id) result.ById[*n.id] = node;
    }
    result.Root = nodes[0];
    // HideScreenWhileCapturing needs a group on the root. One that Decorate added for the root's
    // opacity is kept as it is.
    if (!result.Root->GetComponent<Platform::UICanvasGroup>()) {
        result.Root->AddComponent<Platform::UICanvasGroup>()->Alpha = 1;
    }
    // This waits until the whole tree stands, as it searches the subtree for panels the loop has
    // added.
    HideScreenWhileCapturing(result.Root);
    if (OnBuilt) OnBuilt(screen);
    return result;
}

// Hands the root's canvas group to every panel in the tree that is not live; live panels are left
// alone.
void DesignUI::HideScreenWhileCapturing(Platform::Node* root) {
    auto* group = root->GetComponent<Platform::UICanvasGroup>();
    ForEachInSubtree(root, [group](Platform::Node* node) {
        auto* panel = node->GetComponent<BackdropPanel>();
        if (panel && !panel->Live) panel->HideWhileCapturing = group;
    });
}

void DesignUI::AnchorTopLevel(Platform::Node* node, const Node& n) {
    UIRect* rect = UIRect::Of(node);
    // A full-width node is anchored to both side edges, so its SizeDelta is the difference from
    // the parent's width: a width of 2400 gives 0 and follows a parent of any width.
    if (n.w >= 2399) {
        rect->AnchorMin = {0, 0.5f};
        rect->AnchorMax = {1, 0.5f};
        rect->SizeDelta = {n.w - W, n.h};
        rect->AnchoredPosition = {n.x - W / 2, -(n.y - H / 2)};
        return;
    }
    // Other nodes hold on to the nearest of left edge, centre and right edge, so they keep their
    // distance to it when the parent is wider than the design. x = 100 gives 100 from the left
    // edge, x = 2300 gives -100 from the right one, and 800 and 1600 themselves count as centre.
    // Vertically everything is measured from the middle: y = 100 becomes 440 up.
    float a = n.x < 800 ? 0.0f : n.x > 1600 ? 1.0f : 0.5f;
    rect->SetAnchor({a, 0.5f});
    rect->SizeDelta = {n.w, n.h};
    rect->AnchoredPosition = {n.x - W * a, -(n.y - H / 2)};
}

// A node whose k is none of the three kinds below still gets opacity, backdrop and clipping, and
// so serves as a plain container.
void DesignUI::Decorate(Platform::Node* node, const Node& n, const std::string& screen, bool isRoot) {
    if (n.op < 0.999f) node->AddComponent<Platform::UICanvasGroup>()->Alpha = n.op;
    if (n.backdrop > 0) AddBackdrop(node, n, screen);
    if (n.clip && !isRoot) node->AddComponent<Platform::UIClip>();
    if (n.k == "img") {
        AddImage(node, n, screen);
    } else if (n.k == "text") {
        AddBoxIfStyled(node, n);
        AddText(node, n);
    } else if (n.k == "box") {
        AddBoxIfStyled(node, n);
    }
}

// The backdrop is a sibling, not a child, so it lies outside the node's own canvas group and clip.
// Its rectangle and rotation are copied once here and do not follow later changes to the node.
void DesignUI::AddBackdrop(Platform::Node* node, const Node& n, const std::string& screen) {
    UIRect* rect = UIRect::Of(node);
    Platform::Node* backdrop = NewRect(node->Parent(), n.name + " Backdrop");
    // Just before the node among its siblings, so the frosted picture lies under it.
    backdrop->SetSiblingIndex(node->SiblingIndex());
    UIRect* b = UIRect::Of(backdrop);
    b->AnchorMin = rect->AnchorMin;
    b->AnchorMax = rect->AnchorMax;
    b->AnchoredPosition = rect->AnchoredPosition;
    b->SizeDelta = rect->SizeDelta;
    b->Pivot = rect->Pivot;
    backdrop->LocalRotation = node->LocalRotation;
    auto* box = backdrop->AddComponent<DesignBox>();
    Shape(*box, n);
    backdrop->AddComponent<BackdropPanel>(n.backdrop, IsLiveBackdropScreen(screen));
}

std::shared_ptr<Platform::Texture> DesignUI::Image(const std::string& screen, const std::string& img) {
    // Documents name files ("star.png"); resources are addressed without the extension.
    std::string file = img;
    // "star.png" becomes "star"; a name that is nothing but the extension is left whole.
    if (file.size() > 4 && file.compare(file.size() - 4, 4, ".png") == 0) file.resize(file.size() - 4);
    std::string path = "UI/" + screen + "/" + file;
    auto& images = Images();
    if (auto it = images.find(path); it != images.end()) return it->second;
    std::string error;
    std::shared_ptr<Platform::Texture> texture = Platform::Texture::Load(path, error);
    // A failed load is cached too, as a null texture, so it is not tried again until ClearCache.
    images.emplace(path, texture);
    return texture;
}

void DesignUI::AddImage(Platform::Node* node, const Node& n, const std::string& screen) {
    if (n.img.empty()) return;
    std::shared_ptr<Platform::Texture> texture = Image(screen, n.img);
    if (!texture) return;
    Platform::Node* child = NewRect(node, "Img");
    UIRect* rect = UIRect::Of(child);
    rect->SetAnchor({0.5f, 0.5f});
    rect->AnchoredPosition = {0, 0};
    // The padding counts on both sides: a node 100 wide with a pad of 8 gets a picture 116 wide,
    // centred on the node.
    rect->SizeDelta = {n.w + 2 * n.pad, n.h + 2 * n.pad};
    auto* image = child->AddComponent<Platform::UIImage>();
    image->SetTexture(std::move(texture));
    image->RaycastTarget = false;
    if (n.avg && n.avg->size() == 3) {
        const std::vector<float>& a = *n.avg;
        child->AddComponent<ImageInfo>()->Avg = {a[0], a[1], a[2], 1};
    }
}

void DesignUI::Shape(DesignBox& box, const Node& n) {
    // Radii count only as a full set of four; otherwise the box keeps its default corners.
    if (n.radius && n.radius->size() == 4) {
        const std::vector<float>& r = *n.radius;
        box.Radius = {r[0], r[1], r[2], r[3]};
    }
    box.Ellipse = n.ellipse;
    box.Blur = n.blur;
}

void DesignUI::AddShadows(DesignBox& box, const Node& n) {
    for (const Shadow& s : n.shadow) {
        if (s.kind == "inset" || !s.color) continue;
        DesignBox::Shadow shadow;
        // A shadow without a kind is not "box" and therefore becomes kind 1.
        shadow.Kind = s.kind == "box" ? 0 : 1;
        shadow.Color = Col(s.color);
        shadow.Offset = {s.x, s.y};
        shadow.Blur = s.blur;
        shadow.Spread = s.spread;
        box.Shadows.push_back(shadow);
    }
}

void DesignUI::SetGrad(DesignBox& box, const Grad& g) {
    // A layer without stops has no colours to show.
    if (g.stops.empty()) return;
    box.HasFill = true;
    box.Fill = {1, 1, 1, 1};
    box.GradType = g.type;
    box.GradAngle = g.angle;
    box.GradEllipse = {g.cx, g.cy, g.rx, g.ry};
    std::vector<float> t;
    std::vector<Vec4> c;
    for (const Stop& s : g.stops) {
        t.push_back(s.t);
        c.push_back(Col(s.c));
    }
    box.Ramp = DesignBox::RampFor(t, c);
}

void DesignUI::AddBoxIfStyled(Platform::Node* node, const Node& n) {
    bool hasFill = n.bg.has_value() || !n.grad.empty();
    bool hasStroke = n.stroke && n.stroke->w > 0 && n.stroke->color;
    bool hasShadow = !n.shadow.empty() && n.k != "text";
    // A bg that is present counts as a fill even when fully transparent, so such a node still gets
    // a DesignBox.
    if (!hasFill && !hasStroke && !hasShadow) return;

    if (!n.grad.empty() && n.bg && Col(n.bg).W > 0) {
        Platform::Node* fill = NewRect(node, "Fill");
        Stretch(fill);
        auto* fillBox = fill->AddComponent<DesignBox>();
        Shape(*fillBox, n);
        fillBox->HasFill = true;
        fillBox->Fill = Col(n.bg);
        // The shadow goes on one box only, so that it is not drawn twice.
        if (hasShadow) AddShadows(*fillBox, n);
        hasShadow = false;
    }
    auto* box = node->AddComponent<DesignBox>();
    Shape(*box, n);
    if (hasShadow) AddShadows(*box, n);
    if (!n.grad.empty()) {
        // Each layer is moved to the front of the child list, so counting down leaves Grad1 before
        // Grad2. With a single gradient the loop does not run, and stopping at 1 keeps the
        // unsigned index from wrapping.
        for (size_t i = n.grad.size() - 1; i >= 1; --i) {
            Platform::Node* layer = NewRect(node, "Grad" + std::to_string(i));
            Stretch(layer);
            layer->SetAsFirstSibling();
            auto* layerBox = layer->AddComponent<DesignBox>();
            Shape(*layerBox, n);
            SetGrad(*layerBox, n.grad[i]);
        }
        SetGrad(*box, n.grad[0]);
    } else if (hasFill) {
        box->HasFill = true;
        box->Fill = Col(n.bg);
    }
    if (hasStroke) {
        box->StrokeWidth = n.stroke->w;
        box->StrokeColor = Col(n.stroke->color);
        box->StrokeOffset = n.stroke->offset;
    }
}

std::shared_ptr<Platform::Texture> DesignUI::IconTex(const std::string& screen, std::string_view icon) {
    std::string error;
    std::shared_ptr<const Doc> doc = Load(screen, error);
    if (!doc) return nullptr;
    for (const Node& n : doc->nodes) {
        // The first match decides: if its image fails to load, the result is null and later nodes
        // are not tried.
        if (n.icon == icon && !n.img.empty()) return Image(screen, n.img);
    }
    return nullptr;
}

}  // namespace Ovalisk::UI
