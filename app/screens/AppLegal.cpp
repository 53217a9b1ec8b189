/*
 * Builds the consent prompt, the two-tab agreement reader and the quit confirmation, all as
 * modals. The Show methods create a shared Screen first and fill it from OpenModal afterwards, so
 * the callback handed to OpenModal can already hold it. The prompt leads to the menu once consent
 * is saved, to the reader through its two links, or out of the game on a second refusal. A tab
 * change in the reader refills the same column from one hidden template section.
 */
#include <memory>

#include "app/shell/App.h"
#include "game/match/Feedback.h"
#include "game/progress/Save.h"
#include "game/progress/SaveData.h"
#include "platform/UICanvasGroup.h"
#include "platform/UIRect.h"
#include "platform/UIScrollView.h"
#include "platform/UIText.h"
#include "ui/DesignBox.h"
#include "ui/DesignButton.h"
#include "ui/Ease.h"
#include "ui/NodeCopy.h"
#include "ui/UIFactory.h"

namespace Ovalisk::UI {

using Platform::Node;
using Platform::UIRect;
using Platform::UIText;
using Platform::Vec4;

namespace {

// The part of a tab's appearance that changes with selection, kept apart from the node so either
// look can go on either tab.
struct TabLook {
    bool HasFill = false;
    Vec4 Fill{0, 0, 0, 0};
    Vec4 Text{1, 1, 1, 1};
};

// Overwrites just the parts the tab has, so one without a box keeps the fallback's fill.
TabLook LookOf(Node* tab, TabLook fallback) {
    TabLook look = fallback;
    if (auto* box = tab ? tab->GetComponent<DesignBox>() : nullptr) {
        look.HasFill = box->HasFill;
        look.Fill = box->Fill;
    }
    if (UIText* label = DesignUI::Screen::TextOf(tab)) look.Text = label->Color();
    return look;
}

void Apply(Node* tab, const TabLook& look) {
    if (!tab) return;
    if (auto* box = tab->GetComponent<DesignBox>()) {
        box->HasFill = look.HasFill;
        box->Fill = look.Fill;
        box->SetVerticesDirty();
    }
    if (UIText* label = DesignUI::Screen::TextOf(tab)) label->SetColor(look.Text);
}

// The first index is the tab number and must follow the order of Agreements and the tabs array,
// because one number selects from all three.
constexpr std::array<std::array<const char*, 2>, 2> TermsTitles = {{
    {"用户协议", "TERMS OF SERVICE · 更新于 2026-10-01"},
    {"隐私政策", "PRIVACY POLICY · 更新于 2026-10-01"},
}};

constexpr float SectionSpacing = 36;
constexpr float PadTop = 40;
constexpr float PadBottom = 60;
constexpr float HeadingGap = 14;

}  // namespace

void App::ShowPrivacy() {
    ClearScreen();
    _refusals = 0;
    auto modal = std::make_shared<Screen>();
    // Serves both OpenModal and the refuse button, so they share one count: the first call makes
    // it 1 and rewrites the prompt, the second makes it 2 and quits.
    auto refuse = [this, modal] {
        if (++_refusals >= 2) {
            Quit();
            return;
        }
        modal->SetText("Title", "需要你的同意才能继续游戏");
        modal->SetText("Body", "我们只在本机保存游戏进度，不收集任何个人信息。如果仍不同意，游戏将会退出。");
        modal->SetText("Label", "仍不同意");
        Anim::Shake(modal->Find("Privacy Panel"), 10, 0.32f);
        if (Game::Feedback::I) Game::Feedback::I->Haptic(30, 80);
    };
    *modal = OpenModal("privacy", {"Freeze Scrim", "Modal Layer"}, refuse, "Privacy Panel");
    Anim::RiseIn(modal->Find("Privacy Panel"), 0, 60, 0.26f);
    DesignButton::Make(modal->Find("同意并进入"), [this, modal] {
        // Consent is written out before the modal closes, and the menu opens from the close
        // callback, so it is not built until consent is stored.
        Game::Save::Data().consent = true;
        Game::Save::Write();
        CloseModal(*modal, [this] { ShowMenu(); });
    });
    DesignButton::Make(modal->Find("Link 《用户协议》"), [this] { ShowTerms(0); });
    DesignButton::Make(modal->Find("Link 《隐私政策》"), [this] { ShowTerms(1); });
    DesignButton::Make(modal->Find("不同意"), refuse);
}

// The tab must be 0 or 1, since it directly indexes the titles and the agreements.
void App::ShowTerms(int tab) {
    auto modal = std::make_shared<Screen>();
    auto close = [this, modal] { CloseModal(*modal); };
    *modal = OpenModal("terms", {}, close);
    Screen& m = *modal;
    if (!m.Root) return;
    UIRect* opaque = UIFactory::Stretch(m.Root, "Opaque");
    auto* box = opaque->GetNode()->AddComponent<DesignBox>();
    box->HasFill = true;
    box->Fill = {5 / 255.0f, 9 / 255.0f, 20 / 255.0f, 0.94f};
    box->RaycastTarget = true;
    opaque->GetNode()->SetAsFirstSibling();
    DesignButton::Make(m.Find("Back"), close);

    std::array<Node*, 2> tabs = {m.Find("Tab 用户协议"), m.Find("Tab 隐私政策")};
    // Both looks are read before select repaints the tabs; the design draws the first one
    // selected.
    const TabLook selected = LookOf(tabs[0], {true, {0, 1, 0, 1}, {0, 0, 0, 1}});
    const TabLook unselected = LookOf(tabs[1], {false, {0, 0, 0, 0}, {1, 1, 1, 1}});
    Node* viewport = m.Find("Reading Panel");
    Node* tpl = Screen::FindIn(viewport, "Section · 导言");
    Node* column = tpl ? tpl->Parent() : viewport;
    Platform::UIScrollView* scroll = MakeScroll(viewport, column);
    // Captures by value because the tab buttons keep it after ShowTerms returns. The scroll
    // position is set last, once the column has its new height.
    auto select = [modal, tabs, selected, unselected, column, tpl, scroll](int t) {
        for (size_t i = 0; i < tabs.size(); ++i) Apply(tabs[i], static_cast<int>(i) == t ? selected : unselected);
        modal->SetText("T", TermsTitles[static_cast<size_t>(t)][0]);
        modal->SetText("Sub", TermsTitles[static_cast<size_t>(t)][1]);
        FillSections(column, tpl, Agreements[static_cast<size_t>(t)]);
        if (scroll) scroll->SetNormalizedPosition(1);
    };
    for (size_t i = 0; i < tabs.size(); ++i) DesignButton::Make(tabs[i], [select, i] { select(static_cast<int>(i)); });
    select(tab);

    UIRect* root = UIRect::Of(m.Root);
    // Moved aside before the animation starts, then brought in: an eased k of 0.5 leaves X at 300,
    // and 1 leaves it at 0.
    root->AnchoredPosition.X = 600;
    Anim::To(m.Root, 0.28f, [root](float k) { root->AnchoredPosition.X = (1 - k) * 600; }, Ease::OutCubic);
}

// Sections stack from the top of the column: each is its heading over its wrapped text, and the
// column grows to hold them all, so the reader scrolls over exactly the text there is.
void App::FillSections(Node* body, Node* tpl, const std::vector<Section>& items) {
    UIRect* bodyRect = UIRect::Of(body);
    if (!tpl || !bodyRect) return;
    // The template is hidden, not destroyed, because the next tab change copies it again. Its name
    // also starts with Section, hence the pointer test in the loop below.
    tpl->SetActive(false);
    for (size_t i = 0; i < body->ChildCount(); ++i) {
        Node* child = body->Child(i);
        if (child != tpl && child->Name().starts_with("Section")) child->Destroy();
    }
    float y = -PadTop;
    bool first = true;
    for (const Section& item : items) {
        Node* section = NodeCopy::Copy(tpl, body);
        section->SetName("Section · " + item.Heading);
        section->SetActive(true);
        Node* heading = Screen::FindInQuiet(section, "H");
        UIText* text = Screen::TextOf(Screen::FindInQuiet(section, "P"));
        Screen::SetTextIn(section, "H", item.Heading);
        if (text) text->SetText(item.Body);
        UIRect* headRect = UIRect::Of(heading);
        UIRect* textBox = text ? UIRect::Of(text->GetNode()->Parent() == section ? text->GetNode()
                                                                                 : text->GetNode()->Parent())
                               : nullptr;
        const float w = textBox ? textBox->Size().X : 0;
        const float a = text ? text->PreferredHeight(w) : 0;
        const float b = headRect ? headRect->Size().Y : 0;
        if (headRect) {
            headRect->SetAnchor({0.5f, 1});
            headRect->AnchoredPosition = {0, -b / 2};
        }
        if (textBox) {
            textBox->SetAnchor({0.5f, 1});
            textBox->SizeDelta = {w, a};
            // Positions are centres measured down from the section's top. With a heading of 30 and
            // text of 200, the heading sits at -15, the text at -144, and the section is 244 high.
            textBox->AnchoredPosition = {0, -HeadingGap - b - a / 2};
        }
        if (text && textBox && text->GetNode() != textBox->GetNode()) UIRect::Of(text->GetNode())->Stretch();
        UIRect* rect = UIRect::Of(section);
        const float h = a + b + HeadingGap;
        if (!first) y -= SectionSpacing;
        first = false;
        rect->SetAnchor({0.5f, 1});
        rect->Pivot = {0.5f, 1};
        rect->SizeDelta = {rect->Size().X, h};
        rect->AnchoredPosition = {0, y};
        y -= h;
    }
    // Two sections of 244 end at y = -40 - 244 - 36 - 244 = -564, giving a column of 624; an empty
    // list gives 100.
    bodyRect->SizeDelta.Y = -y + PadBottom;
}

void App::ShowExit() {
    if (HasModal()) return;
    auto modal = std::make_shared<Screen>();
    auto close = [this, modal] { CloseModal(*modal); };
    *modal = OpenModal("exit", {"Freeze Scrim", "Modal Layer"}, close, "Exit Panel");
    DesignButton::Make(modal->Find("留下"), close);
    // Both layers shrink to a tenth of their size while the root fades, and Quit waits for the
    // completion callback so the animation is seen first.
    DesignButton::Make(modal->Find("退出"), [this] {
        Platform::UICanvasGroup* group = Anim::Group(_root);
        std::array<Node*, 2> layers = {_screenLayer, _modalLayer};
        Anim::To(
            _screenLayer, 0.3f,
            [group, layers](float k) {
                group->Alpha = 1 - k;
                const float s = 1 - 0.9f * k;
                for (Node* layer : layers) layer->LocalScale = {s, s, 1};
            },
            Ease::InCubic, 0, [this] { Quit(); });
    });
}

}  // namespace Ovalisk::UI
