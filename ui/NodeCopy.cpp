/*
 * Duplicates a node tree by recursion. For each node, Copy creates the new one under its parent,
 * carries over the transform, lets CopyComponents rebuild the listed components, then descends
 * into the children and sets the activity last. CopyGraphic handles the state that the drawable
 * kinds have in common, and the branches for each kind add their own fields.
 */
#include "ui/NodeCopy.h"

#include "platform/Scene.h"
#include "platform/UICanvasGroup.h"
#include "platform/UIClip.h"
#include "platform/UIImage.h"
#include "platform/UIRect.h"
#include "platform/UIText.h"
#include "ui/DesignBox.h"
#include "ui/HitArea.h"
#include "ui/ImageInfo.h"
#include "ui/UIVector.h"

namespace Ovalisk::UI {

using Platform::Node;

namespace {

void CopyGraphic(const Platform::UIGraphic& from, Platform::UIGraphic& to) {
    to.SetColor(from.Color());
    to.RaycastTarget = from.RaycastTarget;
    to.Maskable = from.Maskable;
    // With no material on the source, the new graphic keeps what it was constructed with.
    if (from.GetMaterial()) to.SetMaterial(from.GetMaterial());
    to.SetEnabled(from.Enabled());
}

// Works from a fixed list, field by field: a new field on DesignBox, or a new passive component,
// is absent from copies until it gets a line here.
void CopyComponents(const Node& from, Node& to) {
    if (auto* r = from.GetComponent<Platform::UIRect>()) {
        auto* c = to.AddComponent<Platform::UIRect>();
        c->AnchorMin = r->AnchorMin;
        c->AnchorMax = r->AnchorMax;
        c->Pivot = r->Pivot;
        c->SizeDelta = r->SizeDelta;
        c->AnchoredPosition = r->AnchoredPosition;
    }
    if (auto* g = from.GetComponent<Platform::UICanvasGroup>()) {
        auto* c = to.AddComponent<Platform::UICanvasGroup>();
        c->Alpha = g->Alpha;
        c->BlocksRaycasts = g->BlocksRaycasts;
        c->Interactable = g->Interactable;
    }
    if (auto* clip = from.GetComponent<Platform::UIClip>()) {
        to.AddComponent<Platform::UIClip>()->SetEnabled(clip->Enabled());
    }
    // The graphic kinds form one chain, so a node yields at most one of them, and DesignBox is
    // tried first.
    if (auto* box = from.GetComponent<DesignBox>()) {
        auto* c = to.AddComponent<DesignBox>();
        CopyGraphic(*box, *c);
        c->Radius = box->Radius;
        c->Ellipse = box->Ellipse;
        c->HasFill = box->HasFill;
        c->Fill = box->Fill;
        c->GradType = box->GradType;
        c->GradAngle = box->GradAngle;
        c->GradEllipse = box->GradEllipse;
        c->Ramp = box->Ramp;
        c->StrokeWidth = box->StrokeWidth;
        c->StrokeColor = box->StrokeColor;
        c->StrokeOffset = box->StrokeOffset;
        c->Blur = box->Blur;
        c->Shadows = box->Shadows;
        c->Backdrop = box->Backdrop;
        c->BackdropTex = box->BackdropTex;
        c->BackdropFlip = box->BackdropFlip;
    } else if (auto* image = from.GetComponent<Platform::UIImage>()) {
        auto* c = to.AddComponent<Platform::UIImage>();
        CopyGraphic(*image, *c);
        c->SetSprite(image->Sprite());
        c->SetUvRect(image->UvRect());
        c->SetPreserveAspect(image->PreserveAspect());
    } else if (auto* text = from.GetComponent<Platform::UIText>()) {
        auto* c = to.AddComponent<Platform::UIText>();
        CopyGraphic(*text, *c);
        c->SetFont(text->GetFont());
        c->SetText(text->Text());
        c->SetSettings(text->Settings());
        c->SetGradient(text->Gradient());
        c->SetEffect(text->Effect());
    } else if (auto* vector = from.GetComponent<UIVector>()) {
        auto* c = to.AddComponent<UIVector>();
        CopyGraphic(*vector, *c);
        c->Draw = vector->Draw;
    } else if (auto* hit = from.GetComponent<HitArea>()) {
        CopyGraphic(*hit, *to.AddComponent<HitArea>());
    }
    // Stands outside the chain so that a node with a graphic keeps its colour record too.
    if (auto* info = from.GetComponent<ImageInfo>()) to.AddComponent<ImageInfo>()->Avg = info->Avg;
}

}  // namespace

Node* NodeCopy::Copy(const Node* source, Node* parent) {
    if (!source || !parent || parent->IsDestroyed()) return nullptr;
    Node* copy = parent->GetScene().CreateNode(source->Name(), parent);
    copy->LocalPosition = source->LocalPosition;
    copy->LocalRotation = source->LocalRotation;
    copy->LocalScale = source->LocalScale;
    CopyComponents(*source, *copy);
    // `parent` has to lie outside the subtree of `source`: the child count is read again on each
    // pass and would otherwise take in the new nodes.
    for (size_t i = 0; i < source->ChildCount(); ++i) Copy(source->Child(i), copy);
    // Inactive nodes are copied in full as well; the flag goes on once the subtree is complete.
    copy->SetActive(source->ActiveSelf());
    return copy;
}

}  // namespace Ovalisk::UI
