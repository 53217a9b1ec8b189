/*
 * Builds the screen where rare skins are crafted from their own shards topped up with wild ones,
 * and the animated reveal that follows. ShowCraft keeps the selected skin and the planned number
 * of wild shards in one state object owned by the screen's root; the buttons change it and then
 * redraw through Select or RefreshPanel. The plan spends nothing until the craft button has passed
 * CanCraft and called DoCraft. On success ShowCrafted plays a set of overlapping tweens, after
 * which the player goes back to crafting or equips the skin and lands in the shop.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "app/shell/App.h"
#include "game/draw/Theme.h"
#include "game/match/Feedback.h"
#include "game/progress/Bounty.h"
#include "game/progress/Challenge.h"
#include "game/progress/Craft.h"
#include "game/progress/Save.h"
#include "game/progress/SaveData.h"
#include "platform/Component.h"
#include "platform/UICanvasGroup.h"
#include "platform/UIImage.h"
#include "platform/UIRect.h"
#include "ui/DesignBox.h"
#include "ui/DesignButton.h"
#include "ui/Ease.h"
#include "ui/UIFactory.h"
#include "ui/UIVector.h"

namespace Ovalisk::UI {

using Game::Craft;
using Game::RareSkin;
using Platform::Node;
using Platform::UIRect;
using Platform::Vec2;
using Platform::Vec4;

namespace {

// The list items, in the order of the craftable skins.
constexpr std::array<const char*, 3> ItemNames = {"Skin Item · 暗黑紫", "Skin Item · 星空流光",
                                                  "Skin Item · 荧光蓝"};
// Stands in when the bar has no UIRect to measure.
constexpr float DefaultBarWidth = 604;
// The live orb fills the same share of its place as the painted cell it stands in for.
constexpr float OrbShare = 0.5f * 0.56f / 0.93f;
constexpr float DisabledAlpha = 0.5f;
constexpr Vec4 IdleStroke{1, 1, 1, 0.1f};
constexpr Vec4 ScrimColor{0.01f, 0.015f, 0.04f, 0.94f};
constexpr Vec2 PreviewTentacle{0.9f, 0.3f};

std::string Num(int v) {
    return std::to_string(v);
}

// Takes the opacity from the packed colour as well, so a packed alpha of 51 becomes 0.2.
Vec4 Rgba(uint32_t c) {
    return {Game::Theme::R(c) / 255.0f, Game::Theme::G(c) / 255.0f, Game::Theme::B(c) / 255.0f,
            Game::Theme::Alpha(c) / 255.0f};
}

void Haptic(int ms, int amplitude) {
    // Without a feedback instance the vibration is skipped.
    if (Game::Feedback::I) Game::Feedback::I->Haptic(ms, amplitude);
}

// Replaces an unknown id with the featured skin, so callers get a reference they need not check.
// The featured skin must have a record of its own, because that lookup is dereferenced directly.
const RareSkin& RecordOr(const std::string& id) {
    const RareSkin* r = Craft::Of(id);
    return r ? *r : *Craft::Of(Craft::Featured().Id);
}

// What the craft screen shows while it is open: the selected skin, the wild shards the player
// means to spend on it and the live preview standing for it.
struct CraftView {
    App::Screen S;
    std::string Id;
    // A plan and not yet a payment. Select sets it anew for each skin, the minus button stops at 0
    // and the plus button at StepperMax.
    int Wild = 0;
    Node* PreviewAt = nullptr;
    // Held as a reference that can turn out empty, because the orb is destroyed and rebuilt with
    // each selection.
    Platform::NodeRef Orb;
};

// Lets the screen's root own the state. The button callbacks hold a raw pointer to it, which is
// good for as long as this component exists.
struct CraftOwner : Platform::Component {
    std::unique_ptr<CraftView> State = std::make_unique<CraftView>();
};

// The most wild shards the stepper lets the player put on the skin.
int StepperMax(const RareSkin& r) {
    // A skin may have more shards than it needs, and the floor of 0 keeps the limit from going
    // negative. With need 50, 40 shards, a cap of 15 and 8 wild shards in stock, the limit is
    // min(10, 15, 8) = 8.
    const int missing = std::max(0, r.Need - Craft::Shards(r.Id));
    return std::min({missing, Craft::WildCap(r), Game::Save::Data().wildShards});
}

// Does nothing for a null node or one without a DesignBox. Setting the fields is not enough: the
// box has to be marked dirty for its mesh to be rebuilt.
void Restroke(Node* node, float width, Vec4 color) {
    auto* box = node ? node->GetComponent<DesignBox>() : nullptr;
    if (!box) return;
    box->StrokeWidth = width;
    box->StrokeColor = color;
    box->SetVerticesDirty();
}

// The rarity tag in the rarity's colour: its rim, a faint fill and its text.
void TintRarity(Node* tag, uint32_t rarity) {
    if (auto* box = tag ? tag->GetComponent<DesignBox>() : nullptr) {
        const Vec4 c = Rgba(rarity);
        box->HasFill = true;
        box->Fill = {c.X, c.Y, c.Z, 0.15f};
        box->StrokeColor = {c.X, c.Y, c.Z, 0.7f};
        box->SetVerticesDirty();
    }
    if (Platform::UIText* t = DesignUI::Screen::TextOf(tag)) t->SetColor(Rgba(rarity));
}

void BindItem(Node* item, const RareSkin& r, bool selected) {
    const Game::Theme::Skin& skin = Craft::SkinOf(r.Id);
    const bool owned = Craft::Owned(r.Id);
    DesignUI::Screen::SetTextIn(item, "Label · 外观名", skin.Name);
    DesignUI::Screen::SetTextIn(DesignUI::Screen::FindIn(item, "Tag · 稀有度"), "T",
                                Craft::RarityNames[static_cast<size_t>(r.Rarity)]);
    DesignUI::Screen::SetTextIn(item, "Value · 进度",
                                owned ? "已拥有" : Num(Craft::Shards(r.Id)) + " / " + Num(r.Need));
    // The tag in the row marks the featured skin, and goes away once that skin is owned.
    App::SetActive(DesignUI::Screen::FindIn(DesignUI::Screen::FindIn(item, "Row"), "Tag"),
                   !owned && Craft::Featured().Id == r.Id);
    if (Node* extra = DesignUI::Screen::FindInQuiet(item, "Label · 额外条件")) {
        // `show` requires the text to be present, which is what allows the dereference below when
        // the achievement is still open.
        const bool show = r.AchievementText.has_value() && !owned;
        extra->SetActive(show);
        if (show)
            DesignUI::Screen::SetTextIn(item, "Label · 额外条件",
                                        Craft::AchievementMet(r) ? "成就已达成 ✓" : *r.AchievementText);
    }
    const uint32_t rarity = App::RarityColors[static_cast<size_t>(r.Rarity)];
    if (selected) {
        Restroke(item, 2, Rgba(rarity));
    } else {
        Restroke(item, 1, IdleStroke);
    }
}

// One part of the progress bar: `from` and `part` are shares of the whole need.
void PlaceFill(Node* fill, float barW, float from, float part) {
    UIRect* rect = UIRect::Of(fill);
    if (!rect) return;
    fill->SetActive(part > 0);
    // Positions count from the middle of the bar, so the left edge is at -barW / 2 and half the
    // part's own width is added. With barW 600, from 0.5 and part 0.2, w is 120 and X is 300 - 300
    // + 60 = 60.
    const float w = barW * part;
    rect->SizeDelta.X = w;
    rect->AnchoredPosition.X = barW * from - barW / 2 + w / 2;
    if (auto* box = fill->GetComponent<DesignBox>()) box->SetVerticesDirty();
}

// Works everything out again from the view and the stored shards, so it has to be called after
// each change to either.
void RefreshPanel(const CraftView& v) {
    const App::Screen& s = v.S;
    const RareSkin& r = RecordOr(v.Id);
    const bool owned = Craft::Owned(r.Id);
    // Capped at the need so that the bar cannot overflow: 60 shards for a need of 50 count as 50.
    const int own = std::min(Craft::Shards(r.Id), r.Need);
    const int total = std::min(r.Need, own + v.Wild);
    Node* bar = s.Find("Bar");
    const float barW = UIRect::Of(bar) ? UIRect::Of(bar)->Size().X : DefaultBarWidth;
    // At least 1, since the shares below are divided by it.
    const float need = static_cast<float>(std::max(1, r.Need));
    PlaceFill(App::FindStart(s, "Fill · 专属"), barW, 0, static_cast<float>(own) / need);
    // Starts where the skin's own shards end, so the two parts lie end to end.
    PlaceFill(s.Find("Fill · 万能"), barW, static_cast<float>(own) / need, static_cast<float>(v.Wild) / need);

    s.SetText("Value · 构成", owned ? "已拥有" : "专属 " + Num(own) + " + 万能 " + Num(v.Wild));
    Node* panel = s.Find("Craft Panel");
    DesignUI::Screen::SetTextIn(panel, "Value · 进度", Num(owned ? r.Need : total) + " / " + Num(r.Need));
    DesignUI::Screen::SetTextIn(s.Find("Wildcard"), "Desc",
                                "拥有 " + Num(Game::Save::Data().wildShards) + " · 本外观最多补 " +
                                    Num(Craft::WildCap(r)) + " 片（30%）");
    s.SetText("Value · 使用万能", Num(v.Wild));

    const bool can = Craft::CanCraft(r, v.Wild);
    // The order matters: owned comes first, then a missing achievement, which no number of shards
    // makes up for. With need 50, 30 own and 10 wild shards, the last case reports 10 missing.
    const std::string label = owned                       ? "已拥有"
                              : !Craft::AchievementMet(r) ? "需先达成成就"
                              : can                       ? "合成 · " + Craft::SkinOf(r.Id).Name
                                                          : "还差 " + Num(r.Need - total) + " 片";
    Node* button = s.Find("Btn · 合成");
    DesignUI::Screen::SetTextIn(button, "Label", label);
    // The button is dimmed but not disabled, so a press still arrives and is answered with a
    // shake.
    if (button) Anim::Group(button)->Alpha = can ? 1 : DisabledAlpha;
}

void Select(App& app, CraftView& v, const std::string& id) {
    const RareSkin& r = RecordOr(id);
    v.Id = r.Id;
    // Starts from the amount Craft proposes for this skin and drops whatever the stepper had set
    // for the one before.
    v.Wild = Craft::WildToUse(r);
    for (size_t i = 0; i < ItemNames.size(); ++i) {
        // All items are bound again, not just the new one, because the item selected before has to
        // lose its coloured rim.
        if (Node* item = v.S.Find(ItemNames[i])) BindItem(item, Craft::All[i], Craft::All[i].Id == r.Id);
    }
    const Game::Theme::Skin& skin = Craft::SkinOf(r.Id);
    // The previous orb has to go first, or the previews would pile up in the same place.
    if (Node* old = v.Orb.Get()) old->Destroy();
    if (UIRect* at = UIRect::Of(v.PreviewAt)) {
        v.PreviewAt->SetActive(true);
        UIVector* orb =
            app.LiveOrb(v.PreviewAt, skin, at->Size().X * OrbShare, 1, 0.88f, true, PreviewTentacle);
        v.Orb = orb ? orb->GetNode()->Ref() : Platform::NodeRef();
    }
    Node* info = v.S.Find("Info");
    DesignUI::Screen::SetTextIn(info, "Label · 外观名", skin.Name);
    Node* tag = DesignUI::Screen::FindIn(info, "Tag · 稀有度");
    DesignUI::Screen::SetTextIn(tag, "T", Craft::RarityNames[static_cast<size_t>(r.Rarity)]);
    TintRarity(tag, App::RarityColors[static_cast<size_t>(r.Rarity)]);
    Node* dot = DesignUI::Screen::FindIn(DesignUI::Screen::FindIn(info, "Swatch · 我方"), "Dot");
    if (auto* box = dot ? dot->GetComponent<DesignBox>() : nullptr) {
        box->HasFill = true;
        box->Fill = Rgba(Game::Theme::SkinColor(skin, 0));
        box->SetVerticesDirty();
    }
    // Comes last because it reads the Id and Wild set above.
    RefreshPanel(v);
}

// "前往" of one shard source: the feature when it is open, else what opens it.
void BindSource(App& app, const App::Screen& s, const char* source, bool (*unlocked)(), int level,
                const char* feature, App::Action go) {
    Node* button = DesignUI::Screen::FindIn(s.Find(source), "Btn · 前往");
    // The lock is checked at the press and not when the button is bound.
    DesignButton::Make(button, [&app, unlocked, level, feature, go] {
        if (!unlocked()) {
            app.Toast("通关第 " + Num(level) + " 关解锁" + feature);
        } else {
            go();
        }
    });
}

// The shards fly into the new cell along a closing spiral, shrinking and turning.
void ConvergeShards(const App::Screen& m, Vec2 c) {
    const std::vector<Node*> shards = m.FindAll("Art · 专属碎片");
    for (size_t i = 0; i < shards.size(); ++i) {
        UIRect* rect = UIRect::Of(shards[i]);
        if (!rect) continue;
        const float fi = static_cast<float>(i);
        const Vec2 p = rect->AnchoredPosition;
        Platform::NodeRef ref = shards[i]->Ref();
        // Shard i starts 0.05 * i late and flies that much shorter, so they all arrive together at
        // 0.8 s, just as the pillar and the flash begin.
        Anim::To(
            shards[i], 0.8f - 0.05f * fi,
            [ref, rect, p, c](float k) {
                Node* n = ref.Get();
                if (!n) return;
                // The offset from the centre shrinks while it is rotated by an angle that closes
                // to 0. At k 0.5 it has half its length and is turned by 1.1 radians; at k 1 the
                // shard is exactly at `c`.
                const float a = 2.2f * (1 - k);
                const Vec2 d = (p - c) * (1 - k);
                rect->AnchoredPosition = {c.X + d.X * std::cos(a) - d.Y * std::sin(a),
                                          c.Y + d.X * std::sin(a) + d.Y * std::cos(a)};
                const float sc = 1 - 0.7f * k;
                n->LocalScale = {sc, sc, 1};
                n->LocalRotation = k * 360;
            },
            &Ease::InCubic, 0.05f * fi,
            [ref] {
                // The shard has shrunk to 0.3 and not to nothing, so it must be hidden on arrival.
                if (Node* n = ref.Get()) n->SetActive(false);
            });
    }
}

void RaisePillar(Node* pillar) {
    if (!pillar) return;
    Platform::UICanvasGroup* group = Anim::Group(pillar);
    // The tween begins only after a delay, so the starting look is set now; otherwise the finished
    // pillar would show until then.
    group->Alpha = 0;
    pillar->LocalScale = {0.2f, 1, 1};
    Anim::To(
        pillar, 0.6f,
        [pillar, group](float k) {
            // Flares up and settles: at k 0.5 the sum is 0.2 + 0.9 = 1.1, clamped to 1, and at k 1
            // it comes down to 0.4.
            group->Alpha = std::clamp(0.4f * k + 0.9f * std::sin(std::numbers::pi_v<float> * k), 0.0f, 1.0f);
            pillar->LocalScale = {0.2f + 0.8f * k, 1, 1};
        },
        &Ease::OutCubic, 0.8f);
}

void OpenRays(App& app, Node* rays) {
    if (!rays) return;
    Platform::UICanvasGroup* group = Anim::Group(rays);
    // Hidden at once for the same reason as the pillar, and opened 0.05 s after it.
    group->Alpha = 0;
    Anim::To(
        rays, 0.6f,
        [rays, group](float k) {
            group->Alpha = k;
            const float sc = 0.5f + 0.5f * k;
            rays->LocalScale = {sc, sc, 1};
        },
        &Ease::OutCubic, 0.85f);
    app.SpinRays(rays);
}

void Flash(Node* root) {
    UIRect* rect = UIFactory::Stretch(root, "Flash");
    Node* flash = rect->GetNode();
    auto* image = flash->AddComponent<Platform::UIImage>();
    image->SetColor({1, 1, 1, 1});
    // The flash is stretched over the whole dialog and stays there at alpha 0 when it is done, so
    // neither the image nor its group may catch presses meant for the buttons.
    image->RaycastTarget = false;
    Platform::UICanvasGroup* group = Anim::Group(flash);
    group->Alpha = 0;
    group->BlocksRaycasts = false;
    group->Interactable = false;
    Anim::To(
        flash, 0.5f, [group](float k) { group->Alpha = 0.85f * (1 - k); }, &Ease::OutQuad, 0.8f,
        [] {
            if (Game::Feedback::I) Game::Feedback::I->Capture(true, false);
            Haptic(40, 200);
        });
}

void GrowOrb(App& app, Node* cell, const Game::Theme::Skin& skin) {
    UIRect* rect = UIRect::Of(cell);
    if (!rect) return;
    UIVector* orb = app.LiveOrb(cell, skin, rect->Size().X * OrbShare, 1, 0.88f, false, {});
    if (!orb) return;
    Node* n = orb->GetNode();
    // Keeps the cell invisible until its turn at 1.2 s. OutBack then overshoots full size briefly
    // before it settles.
    n->LocalScale = {0, 0, 1};
    Anim::To(
        n, 0.8f,
        [n](float k) {
            n->LocalScale = {k, k, 1};
        },
        &Ease::OutBack, 1.2f);
}

}  // namespace

void App::ShowCraft(const std::string& select) {
    EnsureDemo();
    Screen s = OpenScreen("craft", {"Scrim", "Header", "Top Right · 培养液 + 金币", "Skin List",
                                    "Preview Stage", "Craft Panel"});
    SetBack([this] { ShowShop(0); });
    DesignButton::Make(s.Find("Btn · 返回"), [this] { ShowShop(0); });
    BindTopChips(s);
    SpinRaysAll(s);
    if (!s.Root) return;

    // A raw pointer into the component on the root; the callbacks below share it.
    CraftView* v = s.Root->AddComponent<CraftOwner>()->State.get();
    v->S = s;
    v->PreviewAt = FindStart(s, "Preview Cell");
    for (size_t i = 0; i < ItemNames.size(); ++i) {
        Node* item = s.Find(ItemNames[i]);
        if (!item) continue;
        // Copies the id into the callback, since the loop variable is gone by the time of a press.
        DesignButton::Make(item, [this, v, id = Craft::All[i].Id] { Select(*this, *v, id); });
        Anim::RiseIn(item, 0.05f + 0.06f * static_cast<float>(i), 30, 0.3f);
    }

    Node* stepper = s.Find("Stepper");
    DesignButton::Make(s.Find("Btn · minus"), [v] {
        v->Wild = std::max(0, v->Wild - 1);
        RefreshPanel(*v);
    });
    DesignButton::Make(s.Find("Btn · plus"), [v, stepper] {
        // The limit is worked out at each press, because it depends on the skin selected at that
        // moment.
        if (v->Wild < StepperMax(RecordOr(v->Id))) {
            ++v->Wild;
            RefreshPanel(*v);
        } else {
            Anim::Shake(stepper, 6, 0.25f);
        }
    });

    BindSource(*this, s, "Source · 赏金任务", &Game::Bounty::Unlocked, Game::Bounty::UnlockLevel, "赏金任务",
               [this] { ShowBounty(); });
    BindSource(*this, s, "Source · 每日挑战打卡", &Game::Challenge::Unlocked, Game::Challenge::UnlockLevel,
               "每日挑战", [this] { ShowChallenge(); });
    Screen::SetTextIn(s.Find("Source · 每日挑战打卡"), "Desc", "连续打卡第 7 天：5 万能碎片");

    Node* craft = s.Find("Btn · 合成");
    DesignButton::Make(craft, [this, v, craft] {
        const RareSkin& r = RecordOr(v->Id);
        // The button stays pressable when it is dimmed, so this check is what stops a craft that
        // is not possible.
        if (!Craft::CanCraft(r, v->Wild)) {
            Anim::Shake(craft, 8, 0.3f);
            return;
        }
        // The reveal opens only if DoCraft reports success.
        if (Craft::DoCraft(r, v->Wild)) ShowCrafted(r.Id);
    });

    // Needs S and PreviewAt, so it follows their assignment. An unknown or missing id opens the
    // featured skin.
    Select(*this, *v, Craft::Of(select) ? select : Craft::Featured().Id);
    Anim::RiseIn(s.Find("Craft Panel"), 0.12f, 40, 0.32f);
}

void App::ShowCrafted(const std::string& id) {
    CloseAllModals();
    const RareSkin& r = RecordOr(id);
    // A copy for the callbacks, which run long after the `id` reference may have ended. It is
    // taken from the record, so an unknown id has already been replaced.
    const std::string skinId = r.Id;
    const Game::Theme::Skin& skin = Craft::SkinOf(skinId);
    Screen m =
        OpenModal("crafted",
                  {"Light Pillar", "Deco · 光芒（慢转）", "Art · 专属碎片", "Unlocked Cell · 暗黑紫", "Text"},
                  [this, skinId] { ShowCraft(skinId); });
    if (!m.Root) return;
    UIRect* scrim = UIFactory::Stretch(m.Root, "Scrim");
    scrim->GetNode()->AddComponent<Platform::UIImage>()->SetColor(ScrimColor);
    // Sent to the front of the sibling order so that it lies behind the artwork and not over it.
    scrim->GetNode()->SetAsFirstSibling();
    Haptic(20, 100);

    const std::string rarity = Craft::RarityNames[static_cast<size_t>(r.Rarity)];
    Screen::SetTextIn(FindStart(m, "Ribbon ·"), "Label", rarity + "外观 · 新解锁");
    m.SetText("Label · 外观名", skin.Name);

    Node* cell = m.Find("Unlocked Cell · 暗黑紫");
    // The point the shards fly to. It is used directly with their own anchored positions, so the
    // cell and the shards need the same frame of reference.
    const Vec2 c = UIRect::Of(cell) ? UIRect::Of(cell)->AnchoredPosition : Vec2{0, 0};
    // These calls return at once, and their delays make the sequence: shards gather until 0.8 s,
    // the pillar and flash start then, the rays at 0.85 s, the new cell at 1.2 s and the text at
    // 1.7 s.
    ConvergeShards(m, c);
    RaisePillar(m.Find("Light Pillar"));
    OpenRays(*this, m.Find("Deco · 光芒（慢转）"));
    Flash(m.Root);
    GrowOrb(*this, cell, skin);
    if (Node* text = m.Find("Text")) {
        Anim::Group(text)->Alpha = 0;
        Anim::FadeIn(text, 1.7f, 0.5f);
    }

    DesignButton::Make(m.Find("Btn · 稍后"),
                       [this, m, skinId] { CloseModal(m, [this, skinId] { ShowCraft(skinId); }); });
    DesignButton::Make(m.Find("Btn · 立即使用"), [this, m, skinId, name = skin.Name] {
        // The saved choice and the running theme are set separately and have to agree. The save is
        // written before the dialog closes and the shop opens.
        Game::Save::Data().skin = skinId;
        Game::Theme::SetSkin(skinId);
        Game::Save::Write();
        CloseModal(m, [this, name] {
            Toast("已装备「" + name + "」");
            ShowShop(0);
        });
    });
}

}  // namespace Ovalisk::UI
