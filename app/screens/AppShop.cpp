/*
 * Builds the shop's skins tab and binds the tab strip that also leads to items and coins. ShowShop
 * first copies the state looks and reads the card rims, since refreshing a card replaces its state
 * node and restyles its box. A tap goes to Choose, which equips, buys or leads to the coin dialog;
 * Equip then saves and refreshes the cards that changed. The callbacks share one SkinsView, owned
 * by a component on the screen's root, while each card's live preview keeps its own animation
 * state inside its draw callback.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "app/shell/App.h"
#include "core/Rng.h"
#include "game/draw/CellArt.h"
#include "game/draw/CellAtlas.h"
#include "game/draw/Theme.h"
#include "game/match/Feedback.h"
#include "game/progress/Save.h"
#include "game/progress/SaveData.h"
#include "platform/UIRect.h"
#include "platform/UIText.h"
#include "ui/DesignBox.h"
#include "ui/DesignButton.h"
#include "ui/Ease.h"
#include "ui/NodeCopy.h"
#include "ui/UIVector.h"

namespace Ovalisk::UI {

using Game::Theme;
using Platform::Node;
using Platform::UIRect;
using Platform::Vec2;
using Platform::Vec4;

namespace {

constexpr size_t SkinCount = 4;
constexpr float DefaultSelectedWidth = 3;
constexpr Vec4 RainbowStroke{0.85f, 0.75f, 1, 1};
constexpr float PlainRestAlpha = 0.25f;
// The live orb fills the same share of its place as the painted cell it stands in for.
constexpr float OrbShare = 0.5f * 0.56f / 0.93f;
constexpr float FlowSpeed = 84;
constexpr int TentaclePoints = 21;
constexpr float DustPerSecond = 18;

Vec4 Rgba(uint32_t c) {
    return {Theme::R(c) / 255.0f, Theme::G(c) / 255.0f, Theme::B(c) / 255.0f, Theme::Alpha(c) / 255.0f};
}

bool Holds(const std::vector<std::string>& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Gives -1 when the saved id matches none of the skins; Equip then has no former card to refresh.
int InUseIndex() {
    const std::string& id = Game::Save::Data().skin;
    for (size_t i = 0; i < SkinCount; ++i) {
        if (Theme::Skins[i].Id == id) return static_cast<int>(i);
    }
    return -1;
}

// The rim a card rests with: its own, as designed.
struct Rim {
    // Stays false for a card drawn without a stroke, and for the first card, whose drawn rim is
    // the selected one; LookCard then falls back to a faint line in the skin's colour.
    bool Set = false;
    float Width = 0;
    Vec4 Color;
};

// What the skins tab keeps while it is open: the cards, the three state looks and the card rims.
struct SkinsView {
    App::Screen S;
    std::array<Node*, SkinCount> Cards{};
    std::array<Rim, SkinCount> Resting{};
    Node* InUse = nullptr;
    Node* Owned = nullptr;
    Node* ForSale = nullptr;
    float SelectedWidth = DefaultSelectedWidth;
    std::vector<DesignBox::Shadow> SelectedShadows;
    // A shortfall's coin dialog is on its way: more taps meanwhile open no second one.
    bool CoinsPending = false;
};

// Ties the view's lifetime to the screen's root node. The state sits on the heap, so the
// references held by the button callbacks keep pointing at the same object.
struct SkinsOwner : Platform::Component {
    std::unique_ptr<SkinsView> State = std::make_unique<SkinsView>();
};

// A star grain shed by the rainbow skin's tentacle tip.
struct Grain {
    Vec2 P;
    Vec2 V;
    float Age = 0;
    float Life = 1;
    float Radius = 1;
};

struct Preview {
    // Tide draws its starting value from Rng, so Rng has to stay declared before it: members are
    // initialised in declaration order.
    explicit Preview(Core::Rng r) : Rng(r), Tide(static_cast<float>(Rng.NextDouble() * 5)) {}
    Core::Rng Rng;
    Game::CellArt::Tide Tide;
    float T = 0;
    float Flow = 0;
    // Sized once to the full point count; the draw callback writes by index and ShedDust takes the
    // last point as the tip.
    std::vector<Vec2> Path = std::vector<Vec2>(TentaclePoints);
    std::vector<Grain> Dust;
};

Vec2 InUnitDisc(Core::Rng& rng) {
    const float a = static_cast<float>(rng.NextDouble() * 2 * std::numbers::pi);
    // The square root spreads points evenly over the area: a draw of 0.25 gives radius 0.5, and a
    // disc of half the radius holds a quarter of the area.
    const float r = std::sqrt(static_cast<float>(rng.NextDouble()));
    return {r * std::cos(a), r * std::sin(a)};
}

void ShedDust(Preview& p, float dt) {
    // The chance scales with the frame time: at 1/60 s it is 0.3 per frame, about 18 grains a
    // second. One call adds at most one grain, so frames longer than 1/18 s shed fewer than that
    // rate.
    if (p.Rng.NextDouble() < DustPerSecond * dt) {
        const Vec2 at = p.Path.back() + InUnitDisc(p.Rng) * 10;
        const Vec2 r = InUnitDisc(p.Rng);
        Grain g{at, {30 * r.X + 10, 30 * r.Y - 6}};
        g.Life = static_cast<float>(p.Rng.Range(0.6, 1.4));
        g.Radius = static_cast<float>(p.Rng.Range(1.2, 2.6));
        p.Dust.push_back(g);
    }
    for (Grain& g : p.Dust) {
        g.Age += dt;
        g.P = g.P + g.V * dt;
    }
    // Spent grains go before DrawDust runs, which keeps its age fraction below 1 and the alphas
    // above zero.
    std::erase_if(p.Dust, [](const Grain& g) { return g.Age >= g.Life; });
}

void DrawDust(Game::VectorMesh& m, const Preview& p, const Theme::Skin& skin) {
    for (const Grain& g : p.Dust) {
        // Runs from 0 at birth towards 1; halfway through, the glow has alpha 0.4 and the white
        // core 0.5.
        const float f = g.Age / g.Life;
        const uint32_t c = Theme::A(Theme::SkinColor(skin, 0.01f * g.P.X + p.T), 0.8f * (1 - f));
        m.GlowCircle(g.P.X, g.P.Y, g.Radius, 3, c, 0);
        m.Circle(g.P.X, g.P.Y, 0.6f * g.Radius, Theme::A(Theme::White, 1 - f), 0);
    }
}

void Restroke(DesignBox& box, float width, Vec4 color) {
    box.StrokeWidth = width;
    box.StrokeColor = color;
    box.SetVerticesDirty();
}

// The card's state node, the first live direct child whose name starts with "State".
Node* StateOf(Node* card) {
    for (size_t i = 0; i < card->ChildCount(); ++i) {
        Node* child = card->Child(i);
        if (!child->IsDestroyed() && child->Name().starts_with("State")) return child;
    }
    return nullptr;
}

// Swaps the card's state node for a copy of the template, in the same position and drawing order.
// Without a template the old node stays and is returned, so the caller can still bind it; a card
// with no state node yields null.
Node* PutState(Node* card, Node* tpl) {
    Node* old = StateOf(card);
    if (!old || !tpl) return old;
    Node* state = NodeCopy::Copy(tpl, card);
    // The copy's name must begin with "State", or StateOf would not find it at the next swap.
    state->SetName("State");
    state->SetActive(true);
    if (UIRect* rect = UIRect::Of(state); rect && UIRect::Of(old)) {
        rect->SetAnchor({0.5f, 0.5f});
        rect->AnchoredPosition = UIRect::Of(old)->AnchoredPosition;
    }
    // The index is read while the old node is still among the card's children, so this has to come
    // before Destroy.
    state->SetSiblingIndex(old->SiblingIndex());
    old->Destroy();
    return state;
}

// The order of the tests matters, as a skin in use is normally owned too. The unowned note is
// picked by index, so SkinNotes must keep the order of Theme::Skins.
std::string NoteText(const Theme::Skin& skin, size_t i, bool owned, bool inUse) {
    if (inUse) return "当前装备";
    if (owned) return skin.Price == 0 ? "初始菌株" : "已拥有 · 原价 " + std::to_string(skin.Price);
    return App::SkinNotes[i];
}

void LookCard(const SkinsView& v, size_t i, bool inUse) {
    auto* box = v.Cards[i]->GetComponent<DesignBox>();
    if (!box) return;
    const Theme::Skin& skin = Theme::Skins[i];
    // Cleared on every pass, so repeated refreshes do not pile up shadows and a card that loses
    // the selection loses its glow.
    box->Shadows.clear();
    if (inUse) {
        const Vec4 stroke = skin.Rainbow ? RainbowStroke : Rgba(skin.Color);
        for (DesignBox::Shadow s : v.SelectedShadows) {
            // The shadow takes the rim's hue but keeps its own alpha, and with it the strength the
            // design gave it.
            s.Color = {stroke.X, stroke.Y, stroke.Z, s.Color.W};
            box->Shadows.push_back(s);
        }
        Restroke(*box, v.SelectedWidth, stroke);
    } else if (v.Resting[i].Set) {
        Restroke(*box, v.Resting[i].Width, v.Resting[i].Color);
    } else {
        const Vec4 c = Rgba(skin.Color);
        Restroke(*box, 1, {c.X, c.Y, c.Z, PlainRestAlpha});
    }
}

// Declared ahead because the calls form a loop: RefreshCard binds Choose to the button, Choose
// calls Equip, and Equip refreshes the card.
void Choose(App& app, SkinsView& v, size_t i, Node* state);

void RefreshCard(App& app, SkinsView& v, size_t i) {
    Node* card = v.Cards[i];
    if (!card) return;
    const Game::SaveData& d = Game::Save::Data();
    const Theme::Skin& skin = Theme::Skins[i];
    const bool owned = Holds(d.skins, skin.Id);
    const bool inUse = d.skin == skin.Id;
    Node* state = PutState(card, inUse ? v.InUse : owned ? v.Owned : v.ForSale);
    if (state) {
        // The sale template carries one fixed price in its label, so each card writes its own
        // skin's price over it.
        if (!owned) DesignUI::Screen::SetTextIn(state, "Label", std::to_string(skin.Price) + " 购买");
        // The node is captured along with the index so that a refused purchase can shake this very
        // button. Each refresh that swaps the node binds the new one.
        DesignButton::Make(state, [&app, &v, i, state] { Choose(app, v, i, state); });
    }
    if (Platform::UIText* note = App::FindNote(card)) note->SetText(NoteText(skin, i, owned, inUse));
    LookCard(v, i, inUse);
}

void Equip(App& app, SkinsView& v, size_t i) {
    Game::SaveData& d = Game::Save::Data();
    // Must be read before the saved skin changes, or the card that loses the selection could not
    // be found.
    const int before = InUseIndex();
    d.skin = Theme::Skins[i].Id;
    Theme::SetSkin(d.skin);
    // This write also stores the coins and the new skin id when Choose has just made a purchase;
    // Choose itself does not save.
    Game::Save::Write();
    RefreshCard(app, v, i);
    if (before >= 0 && static_cast<size_t>(before) != i) RefreshCard(app, v, static_cast<size_t>(before));
    Anim::Pulse(v.Cards[i], 0.04f);
}

void Choose(App& app, SkinsView& v, size_t i, Node* state) {
    Game::SaveData& d = Game::Save::Data();
    const Theme::Skin& skin = Theme::Skins[i];
    Game::Feedback* fb = Game::Feedback::I;
    if (d.skin == skin.Id) return;
    if (Holds(d.skins, skin.Id)) {
        if (fb) fb->Connect();
    } else if (d.coins < skin.Price) {
        Anim::Shake(state, 12, 0.32f);
        if (fb) fb->Haptic(40, 90);
        app.FlashCoins(v.S);
        // Further taps still shake the button and flash the coins, but the delayed dialog is
        // queued once.
        if (v.CoinsPending) return;
        v.CoinsPending = true;
        Anim::Delay(v.Cards[i], 0.35f, [&app, &v, i] {
            // Cleared before the dialog opens, so a later shortfall can ask for it again.
            v.CoinsPending = false;
            app.ShowCoins(static_cast<int>(i));
        });
        return;
    } else {
        // The header's coin chip follows the balance and counts down to it by itself.
        d.coins -= skin.Price;
        d.skins.push_back(skin.Id);
        if (fb) fb->Win();
    }
    // Reached both by a skin already owned and by one just bought, so a purchase is put on at
    // once.
    Equip(app, v, i);
}

// The looks the cards take: the first card is drawn selected, the others at rest.
void ReadLooks(SkinsView& v) {
    if (auto* first = v.Cards[0] ? v.Cards[0]->GetComponent<DesignBox>() : nullptr) {
        v.SelectedWidth = first->StrokeWidth;
        v.SelectedShadows = first->Shadows;
    }
    for (size_t i = 1; i < SkinCount; ++i) {
        auto* box = v.Cards[i] ? v.Cards[i]->GetComponent<DesignBox>() : nullptr;
        if (box && box->StrokeWidth > 0) v.Resting[i] = {true, box->StrokeWidth, box->StrokeColor};
    }
}

// PutState destroys the state nodes the cards were drawn with, so their looks are copied out first
// into a hidden holder. A look the design lacks stays null, and the cards that want it keep the
// node they have.
void KeepTemplates(SkinsView& v) {
    Node* holder = DesignUI::NewRect(v.S.Root, "State Templates");
    holder->SetActive(false);
    auto keep = [&](const char* name) {
        Node* n = v.S.Find(name);
        return n ? NodeCopy::Copy(n, holder) : nullptr;
    };
    v.InUse = keep("State · 使用中");
    v.Owned = keep("State · 使用");
    v.ForSale = keep("State · 购买 500");
}

// Adds each id once, so repeated visits do not grow the list; afterwards UnseenSkins counts zero
// until a new skin joins the table.
void MarkSkinsSeen() {
    Game::SaveData& d = Game::Save::Data();
    for (const Theme::Skin& skin : Theme::Skins) {
        if (!Holds(d.skinsSeen, skin.Id)) d.skinsSeen.push_back(skin.Id);
    }
    Game::Save::Write();
}

int UnseenSkins() {
    const Game::SaveData& d = Game::Save::Data();
    return static_cast<int>(std::count_if(Theme::Skins.begin(), Theme::Skins.end(),
                                          [&](const Theme::Skin& s) { return !Holds(d.skinsSeen, s.Id); }));
}

// The tab the design draws selected: the first with an opaque or gradient fill.
int DrawnSelected(const std::array<Node*, 3>& tabs) {
    for (size_t k = 0; k < tabs.size(); ++k) {
        auto* box = tabs[k] ? tabs[k]->GetComponent<DesignBox>() : nullptr;
        if (box && ((box->HasFill && box->Fill.W > 0.5f) || box->GradType != 0)) return static_cast<int>(k);
    }
    return -1;
}

// The two tabs trade places, labels and widths, so the selected look moves to the current tab.
void SwapTabs(Node* a, Node* b) {
    UIRect* ra = UIRect::Of(a);
    UIRect* rb = UIRect::Of(b);
    if (!ra || !rb) return;
    std::swap(ra->AnchoredPosition.X, rb->AnchoredPosition.X);
    const float wa = ra->SizeDelta.X;
    ra->SizeDelta.X = rb->SizeDelta.X;
    rb->SizeDelta.X = wa;
    Platform::UIText* la = DesignUI::Screen::TextOf(DesignUI::Screen::FindInQuiet(a, "Label"));
    Platform::UIText* lb = DesignUI::Screen::TextOf(DesignUI::Screen::FindInQuiet(b, "Label"));
    if (la && lb) {
        // Copied first, because the next line overwrites the label it came from.
        const std::string text = la->Text();
        la->SetText(lb->Text());
        lb->SetText(text);
    }
    // A badge would travel with its node to the wrong tab, so both are hidden; BindShopTabs then
    // decides about the one on the skins tab.
    App::SetActive(DesignUI::Screen::FindInQuiet(a, "Badge"), false);
    App::SetActive(DesignUI::Screen::FindInQuiet(b, "Badge"), false);
    for (Node* n : {a, b}) {
        if (auto* box = n->GetComponent<DesignBox>()) box->SetVerticesDirty();
    }
}

}  // namespace

// Values other than 1 and 2 open the skins tab.
void App::ShowShop(int tab) {
    if (tab == 1) {
        ShowShopItems();
        return;
    }
    if (tab == 2) {
        ShowShopCoins();
        return;
    }
    EnsureDemo();
    Screen s = OpenScreen("shop", {"Scrim", "Header", "Skin Cards", "Footnote"});
    SetBack([this] { ShowMenu(); });
    DesignButton::Make(s.Find("Back"), [this] { ShowMenu(); });
    BindTopChips(s);
    BindShopTabs(s, 0);
    MarkSkinsSeen();
    if (!s.Root) return;

    // The buttons keep references into this view, so they rely on the component staying on the
    // root for as long as they can be tapped.
    SkinsView* v = s.Root->AddComponent<SkinsOwner>()->State.get();
    v->S = s;
    for (size_t i = 0; i < SkinCount; ++i) v->Cards[i] = s.Find(SkinCards[i]);
    KeepTemplates(*v);
    ReadLooks(*v);
    for (size_t i = 0; i < SkinCount; ++i) {
        if (!v->Cards[i]) continue;
        BuildSkinPreview(v->Cards[i], Theme::Skins[i]);
        RefreshCard(*this, *v, i);
        Anim::RiseIn(v->Cards[i], 0.05f + 0.07f * static_cast<float>(i), 50, 0.35f);
    }
}

void App::BindShopTabs(const Screen& s, int current) {
    std::array<Node*, 3> tabs{};
    for (size_t k = 0; k < tabs.size(); ++k) tabs[k] = s.Find(TabNames[k]);
    // plays[k]: the tab that node k stands for.
    std::array<int, 3> plays = {0, 1, 2};
    const int drawn = DrawnSelected(tabs);
    if (drawn >= 0 && drawn != current && current >= 0 && current < 3 && tabs[static_cast<size_t>(current)]) {
        SwapTabs(tabs[static_cast<size_t>(drawn)], tabs[static_cast<size_t>(current)]);
        // Keeps taps in step with the swapped labels: if node 0 is drawn selected and tab 1 is
        // current, plays becomes {1, 0, 2} and node 0 now stands for tab 1.
        std::swap(plays[static_cast<size_t>(drawn)], plays[static_cast<size_t>(current)]);
    }
    const int unseen = UnseenSkins();
    for (size_t k = 0; k < tabs.size(); ++k) {
        if (!tabs[k]) continue;
        const int tab = plays[k];
        if (tab == 0) {
            Node* badge = Screen::FindInQuiet(tabs[k], "Badge");
            SetActive(badge, unseen > 0 && current != 0);
            Screen::SetTextIn(badge, "T", std::to_string(unseen));
        }
        DesignButton::Make(tabs[k], [this, tab, current] {
            if (tab != current) ShowShop(tab);
        });
    }
}

// Puts an animated orb and tentacle over the painted cell. The draw callback holds the skin by
// reference, so the caller must pass one that outlives the node; ShowShop passes entries of
// Theme::Skins.
void App::BuildSkinPreview(Node* card, const Game::Theme::Skin& skin) {
    Node* stage = Screen::FindIn(card, "Preview Stage");
    Node* cell = stage ? Screen::FindIn(stage, "Skin Cell (双圈)") : nullptr;
    UIRect* cellRect = UIRect::Of(cell);
    if (!cellRect) return;
    SetActive(Screen::FindIn(cell, "Inner Ring"), false);
    // About 0.3 of the cell's width: a cell 200 wide gives a radius near 60.
    const float radius = cellRect->Size().X * OrbShare;
    UIVector* live = NewVector(stage, "Live Preview");
    if (!live) return;
    if (Node* label = Screen::FindIn(cell, "Label")) {
        // Moved beside the cell, it keeps its place: its offset from the cell joins the cell's.
        UIRect* labelRect = UIRect::Of(label);
        // Taken before the label changes parent. With the cell at (0, 20) and the label at (0,
        // -80) inside it, the label goes to (0, -60) on the stage, above the live drawing.
        const Vec2 at = cellRect->AnchoredPosition + (labelRect ? labelRect->AnchoredPosition : Vec2{});
        label->SetParent(stage);
        label->SetAsLastSibling();
        if (labelRect) labelRect->AnchoredPosition = at;
    }

    const Vec2 c = cellRect->AnchoredPosition;
    auto p = std::make_shared<Preview>(Core::Rng::FromClock());
    // A random start keeps the cards from moving in step.
    p->T = static_cast<float>(p->Rng.NextDouble() * 5);
    const std::string key(Game::CellAtlas::Key(1, &skin));
    live->Draw = [p, c, radius, key, &skin](Game::VectorMesh& m, float dt) {
        p->T += dt;
        p->Flow += FlowSpeed * dt;
        const uint32_t col = Theme::SkinColor(skin, p->T);
        // The tentacle leaves the orb towards the upper right (the canvas's y runs upwards).
        const float d = 0.63f * radius;
        // b runs from 0 at the root to 1 at the tip, and the sway grows with it, so the root stays
        // still while the tip swings by up to 10. The root lies about 0.89 of the radius from the
        // centre, inside the orb.
        for (int j = 0; j < TentaclePoints; ++j) {
            const float b = static_cast<float>(j) / (TentaclePoints - 1);
            const float w = 10 * b * std::sin(3 * b - 2.2f * p->T);
            p->Path[static_cast<size_t>(j)] = {c.X + d + 110 * b + 0.4f * w, c.Y + d + 70 * b - w};
        }
        Game::CellArt::FlowPath(m, p->Path, key, skin.Rainbow ? col : Theme::White, p->Flow, p->T, 1, false);
        if (skin.Rainbow) {
            // Needs this frame's path, since new grains start around its last point.
            ShedDust(*p, dt);
            DrawDust(m, *p, skin);
        }
        p->Tide.Step(dt, 0.85333335f, 1.6f);
        // Drawn last so that the orb covers the root of the tentacle.
        Game::CellArt::Orb(m, c.X, c.Y, radius, 2, key, col, &p->Tide, col, false, 0, p->T, 0.7f, 1, 1, 1);
    };
}

// Looks at direct children alone and takes the first one with either name; a missing card or note
// gives null, which RefreshCard accepts.
Platform::UIText* App::FindNote(Node* card) {
    if (!card) return nullptr;
    for (size_t i = 0; i < card->ChildCount(); ++i) {
        Node* child = card->Child(i);
        if (child->Name() == "Note" || child->Name() == "Owned") return Screen::TextOf(child);
    }
    return nullptr;
}

}  // namespace Ovalisk::UI
