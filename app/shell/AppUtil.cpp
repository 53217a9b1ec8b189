/*
 * Helpers for screens that are already built: they find nodes, fill and fit labels, format times
 * and dates, and wire up scrolling and switches. Many accept a null node or label and then do
 * nothing, so the result of a lookup can be passed straight on. Most touch only the nodes they are
 * given; BindToggles also ties its switches to the save data and writes it on each flip.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "app/shell/App.h"
#include "game/match/Feedback.h"
#include "game/progress/LocalDate.h"
#include "game/progress/Meta.h"
#include "game/progress/Save.h"
#include "game/progress/SaveData.h"
#include "platform/UIClip.h"
#include "platform/UIGraphic.h"
#include "platform/UIImage.h"
#include "platform/UIRect.h"
#include "platform/UIScrollView.h"
#include "platform/UIText.h"
#include "ui/DesignBox.h"
#include "ui/Fonts.h"
#include "ui/HitArea.h"
#include "ui/Icons.h"
#include "ui/NodeCopy.h"
#include "ui/ToggleView.h"
#include "ui/UIFactory.h"

namespace Ovalisk::UI {

using Platform::Node;
using Platform::UIRect;
using Platform::UIText;

namespace {

// Searches depth first and never tests the parent itself. A match nested inside the first child
// wins over a second child that matches directly.
Node* FindFirst(Node* parent, const std::function<bool(Node*)>& match) {
    if (!parent) return nullptr;
    for (size_t i = 0; i < parent->ChildCount(); ++i) {
        Node* child = parent->Child(i);
        if (match(child)) return child;
        if (Node* found = FindFirst(child, match)) return found;
    }
    return nullptr;
}

}  // namespace

// Goes by the order of the design document, whereas FindStartIn walks the live nodes below a
// parent.
Node* App::FindPrefix(const Screen& s, std::string_view prefix) {
    if (!s.Doc) return nullptr;
    for (const DesignUI::Node& n : s.Doc->nodes) {
        if (!n.name.starts_with(prefix)) continue;
        // A partial build leaves some names unbuilt; the first one that was built counts.
        if (Node* node = s.FindQuiet(n.name)) return node;
    }
    return nullptr;
}

Node* App::FindStartIn(Node* parent, std::string_view prefix) {
    return FindFirst(parent, [prefix](Node* n) { return n->Name().starts_with(prefix); });
}

void App::SetArt(Node* art, const std::string& icon) {
    if (!art) return;
    std::shared_ptr<Platform::Texture> texture = Icons::Get(icon);
    // An unknown icon leaves the present picture in place.
    if (!texture) return;
    auto* image = art->GetComponent<Platform::UIImage>();
    // The node's own image is preferred; otherwise the first image found below it takes the
    // texture.
    if (!image) {
        Node* holder = FindFirst(art, [](Node* n) { return n->GetComponent<Platform::UIImage>() != nullptr; });
        image = holder ? holder->GetComponent<Platform::UIImage>() : nullptr;
    }
    if (image) image->SetTexture(std::move(texture));
}

void App::SetActive(Node* c, bool on) {
    if (c) c->SetActive(on);
}

void App::HideExcept(const Screen& m, std::string_view keep) {
    Node* states = m.Find("States");
    if (!states) return;
    // Only direct children with exactly this name stay visible, so a `keep` that matches none
    // hides them all.
    for (size_t i = 0; i < states->ChildCount(); ++i) states->Child(i)->SetActive(states->Child(i)->Name() == keep);
}

void App::CenterIn(Node* col) {
    UIRect* rect = UIRect::Of(col);
    UIRect* parent = col ? UIRect::Of(col->Parent()) : nullptr;
    if (!rect || !parent) return;
    // Cancels the parent's offset: with the parent at x = 120 the column goes to -120, and the two
    // add up to zero.
    rect->AnchoredPosition.X = -parent->AnchoredPosition.X;
}

Platform::UIScrollView* App::MakeScroll(Node* viewport, Node* content) {
    if (!viewport || !content || viewport == content) return nullptr;
    UIRect* contentRect = UIRect::Of(content);
    if (!contentRect || !UIRect::Of(viewport)) return nullptr;
    if (!viewport->GetComponent<Platform::UIClip>()) viewport->AddComponent<Platform::UIClip>();
    // The size is read before the anchors change, since a stretched rect's size depends on them.
    // Once both anchors meet in one point, SizeDelta is the size itself, so the content keeps its
    // dimensions.
    const Platform::Vec2 size = contentRect->Size();
    contentRect->SetAnchor({0.5f, 1});
    contentRect->Pivot = {0.5f, 1};
    contentRect->SizeDelta = size;
    // Anchor and pivot are both at the top, so y = 0 lines up the content's top edge with the
    // viewport's and scrolling starts at the beginning.
    contentRect->AnchoredPosition = {contentRect->AnchoredPosition.X, 0};
    auto* scroll = viewport->AddComponent<Platform::UIScrollView>();
    scroll->SetContent(contentRect);
    scroll->Elasticity = 0.12f;
    scroll->Inertia = true;
    scroll->DecelerationRate = 0.12f;
    scroll->WheelSensitivity = 40;
    // A viewport that draws nothing needs a target of its own, or drags starting in the gaps
    // between items would have nothing to hit.
    if (!viewport->GetComponent<Platform::UIGraphic>()) viewport->AddComponent<HitArea>();
    return scroll;
}

UIText* App::NewTmp(Node* parent, const std::string& s, float size, Platform::Vec4 c, Platform::Vec2 pos) {
    UIRect* rect = UIFactory::Rect(parent, "T", {1600, 1.5f * size}, pos);
    if (!rect) return nullptr;
    auto* text = rect->GetNode()->AddComponent<UIText>();
    text->SetFont(Fonts::TmpByName("BodyBold"));
    text->SetFontSize(size);
    text->SetColor(c);
    text->SetAlignment(Platform::TextAlignH::Center, Platform::TextAlignV::Middle);
    // The box is 1600 wide, far beyond most texts, so it must not take taps meant for nodes
    // beneath it.
    text->RaycastTarget = false;
    text->SetText(s);
    return text;
}

// Pads to at least two digits and never cuts: 7 gives "07" and 123 gives "123".
std::string App::Two(int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

// Fractions are dropped and minutes are not split into hours: 125.9 gives "02:05" and 3725 gives
// "62:05". Negative, infinite and NaN inputs give "00:00".
std::string App::Clock(double sec) {
    const long long whole = std::isfinite(sec) && sec > 0 ? static_cast<long long>(sec) : 0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld", whole / 60, whole % 60);
    return buf;
}

std::string App::TodayLabel() {
    const std::string today = Game::Meta::Today();
    int year = 0, month = 0, day = 0;
    std::sscanf(today.c_str(), "%d-%d-%d", &year, &month, &day);
    const std::optional<int32_t> number = Game::LocalDate::DayNumber(today);
    // The day clock counts weekdays from Monday; the table starts on Sunday.
    const int weekday = number ? (Game::LocalDate::Weekday(*number) + 1) % 7 : 0;
    // Monday arrives as 0 and becomes index 1, 周一; Sunday's 6 becomes 7 and wraps to 0, 周日. A date
    // without a day number also falls back to index 0.
    return std::to_string(month) + " 月 " + std::to_string(day) + " 日 " + Weekdays[static_cast<size_t>(weekday)];
}

void App::SetStatValue(const Screen&, Node* stat, const std::string& v) {
    Screen::SetTextIn(stat, "V", v);
}

void App::BindToggles(const Screen& s, const std::vector<std::string>& cards) {
    Game::SaveData& d = Game::Save::Data();
    // A card's position picks its flag, so three cards leave skipPrep unbound and cards past the
    // fourth are ignored. The callbacks keep these pointers after this method returns, so the save
    // data object must stay in place while the switches live.
    const std::array<bool*, 4> flags = {&d.sound, &d.music, &d.haptics, &d.skipPrep};
    const size_t count = std::min(cards.size(), flags.size());
    std::vector<Node*> card(count);
    Node* onTpl = nullptr;
    Node* offTpl = nullptr;
    for (size_t i = 0; i < count; ++i) {
        card[i] = s.Find(cards[i]);
        // A card may hold just one of the two looks, so each template comes from the first card
        // that has it.
        if (!onTpl) onTpl = Screen::FindInQuiet(card[i], "Toggle On");
        if (!offTpl) offTpl = Screen::FindInQuiet(card[i], "Toggle Off");
    }
    if (!onTpl || !offTpl || !s.Root) return;
    Node* holder = DesignUI::NewRect(s.Root, "Toggle Templates");
    holder->SetActive(false);
    // The templates are copied into a hidden holder before any switch is made, so every switch
    // starts from the same untouched pair.
    Node* on = NodeCopy::Copy(onTpl, holder);
    Node* off = NodeCopy::Copy(offTpl, holder);
    for (size_t i = 0; i < count; ++i) {
        if (!card[i]) continue;
        Node* slot = Screen::FindInQuiet(card[i], "Toggle On");
        if (!slot) slot = Screen::FindInQuiet(card[i], "Toggle Off");
        ToggleView::Create(slot, on, off, *flags[i], [i, flag = flags[i]](bool v) {
            *flag = v;
            Game::Feedback* fb = Game::Feedback::I;
            // Music is updated on both flips, while the vibration is played only when it is
            // switched on, as a sample. Both run after the flag has its new value.
            if (i == 1 && fb) fb->ApplyMusic();
            if (i == 2 && v && fb) fb->Haptic(30, 160);
            Game::Save::Write();
        }, card[i]);
    }
}

void App::FitOneLine(UIText* label, float minScale) {
    UIRect* rect = label ? UIRect::Of(label->GetNode()) : nullptr;
    if (!rect) return;
    // Wrapping goes off first so that the preferred width measures the text as a single line.
    label->SetWrap(false);
    const float size = label->Settings().FontSize;
    const float width = label->PreferredWidth();
    if (width <= rect->Size().X || width <= 0) return;
    // A text 250 wide at size 40 in a box of 200 gets size 32; with minScale 0.9 it stops at 36
    // and still overflows. It starts from the current size, so repeated calls can shrink a label
    // but never enlarge it again.
    label->SetFontSize(std::max(size * minScale, size * rect->Size().X / width));
}

float App::WidenToFit(UIText* label, Node* grow, float minExcess) {
    UIRect* labelRect = label ? UIRect::Of(label->GetNode()) : nullptr;
    if (!labelRect) return 0;
    const float e = label->PreferredWidth() - labelRect->Size().X;
    // An excess up to minExcess is tolerated: nothing changes and the caller gets 0.
    if (e <= minExcess) return 0;
    labelRect->SizeDelta.X += e;
    Node* parent = label->GetNode()->Parent();
    // When the label sits directly inside `grow`, this step is skipped, or the same rect would be
    // widened twice. Otherwise a text of 260 in a box of 200 widens the parent by 60 and moves it
    // by 30.
    if (UIRect* parentRect = parent != grow ? UIRect::Of(parent) : nullptr) {
        parentRect->SizeDelta.X += e;
        parentRect->AnchoredPosition.X += e / 2;
    }
    if (UIRect* growRect = UIRect::Of(grow)) growRect->SizeDelta.X += e;
    // The box is marked for redrawing because its shape has to follow the new width.
    if (auto* box = grow ? grow->GetComponent<DesignBox>() : nullptr) box->SetVerticesDirty();
    return e;
}

}  // namespace Ovalisk::UI
