/*
 * Finds a screen's nodes by name or id and writes text into their labels. Find, FindAll and
 * FindById read the ByName and ById maps, while FindIn walks the child tree under a given parent.
 * The Quiet lookups just return nullptr on a miss; Find and FindIn build on them and also report
 * to OnMissingNode. The text setters go through the reporting pair, so a missing name is reported
 * and the write skipped.
 */
#include "platform/UIText.h"
#include "ui/DesignUI.h"

namespace Ovalisk::UI {

using Platform::UIText;
using UINode = Platform::Node;

UINode* DesignUI::Screen::FindQuiet(std::string_view name) const {
    auto it = ByName.find(name);
    // Names can repeat, so each maps to a list: the first entry wins.
    return it == ByName.end() || it->second.empty() ? nullptr : it->second.front();
}

UINode* DesignUI::Screen::Find(std::string_view name) const {
    UINode* found = FindQuiet(name);
    if (!found && Root && OnMissingNode) OnMissingNode(Name, name);
    return found;
}

std::vector<UINode*> DesignUI::Screen::FindAll(std::string_view name) const {
    auto it = ByName.find(name);
    return it == ByName.end() ? std::vector<UINode*>{} : it->second;
}

UINode* DesignUI::Screen::FindById(std::string_view id) const {
    auto it = ById.find(id);
    return it == ById.end() ? nullptr : it->second;
}

// Depth first: with children A (holding X) and X, the X inside A is returned. `parent` itself is
// not compared.
UINode* DesignUI::Screen::FindInQuiet(UINode* parent, std::string_view name) {
    if (!parent) return nullptr;
    for (size_t i = 0; i < parent->ChildCount(); ++i) {
        UINode* child = parent->Child(i);
        if (child->Name() == name) return child;
        if (UINode* found = FindInQuiet(child, name)) return found;
    }
    return nullptr;
}

UINode* DesignUI::Screen::FindIn(UINode* parent, std::string_view name) {
    UINode* found = FindInQuiet(parent, name);
    if (!found && parent && OnMissingNode) OnMissingNode(parent->Name(), name);
    return found;
}

namespace {

UIText* FirstLabel(UINode* node) {
    if (auto* label = node->GetComponent<UIText>()) return label;
    for (size_t i = 0; i < node->ChildCount(); ++i) {
        if (UIText* label = FirstLabel(node->Child(i))) return label;
    }
    return nullptr;
}

}  // namespace

UIText* DesignUI::Screen::TextOf(UINode* node) {
    if (!node) return nullptr;
    // Prefers the "Text" node that AddText creates; without a label there, the search starts at
    // `node` itself.
    if (UINode* text = node->FindChild("Text")) {
        if (auto* label = text->GetComponent<UIText>()) return label;
    }
    return FirstLabel(node);
}

UIText* DesignUI::Screen::Text(std::string_view name) const {
    return TextOf(Find(name));
}

void DesignUI::Screen::SetText(std::string_view name, std::string s) const {
    if (UIText* label = Text(name)) label->SetText(std::move(s));
}

void DesignUI::Screen::SetTextIn(UINode* parent, std::string_view name, std::string s) {
    if (UIText* label = TextOf(FindIn(parent, name))) label->SetText(std::move(s));
}

}  // namespace Ovalisk::UI
