/*
 * Shows the day's bounty cards, judges a bounty match and pays its reward. ShowBounty builds the
 * board by copying two template cards into fixed slots, and its tick redraws the board when the
 * day changes. CompleteBounty judges the running match, either through Bounty for a card still on
 * the board or on the match's own copy when the card has been replaced. ShowBountyDone finds the
 * met card in either place and pays it once, singly or doubled after an ad, before Claim
 * celebrates. A card is named by its slot index throughout, so its identity is checked where the
 * day may have changed.
 */
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/shell/App.h"
#include "core/Chapters.h"
#include "core/Levels.h"
#include "game/match/Feedback.h"
#include "game/match/GameView.h"
#include "game/progress/Ads.h"
#include "game/progress/Bounty.h"
#include "game/progress/Craft.h"
#include "game/progress/Meta.h"
#include "game/progress/Saturating.h"
#include "game/progress/Save.h"
#include "game/progress/SaveData.h"
#include "platform/Scene.h"
#include "platform/UICanvasGroup.h"
#include "platform/UIRect.h"
#include "platform/UIText.h"
#include "ui/DesignBox.h"
#include "ui/DesignButton.h"
#include "ui/Ease.h"
#include "ui/NodeCopy.h"

namespace Ovalisk::UI {

using Game::Bounty;
using Game::BountyCard;
using Game::Craft;
using Platform::Node;
using Platform::NodeRef;
using Platform::UIRect;
using Platform::UIText;
using Platform::Vec2;
using Platform::Vec4;

namespace {

// Values of a card's state. Anything below Met is still open, and CompleteBounty relies on that
// order.
constexpr int Met = 2;
constexpr int Claimed = 3;

constexpr const char* CardsPart = "Bounty Cards";
// The silver card is the model for cards not yet met and the gold one for met cards, whatever
// their tier; BindCard then puts on the real metal, icon and words.
constexpr const char* OpenTemplate = "Bounty · 银";
constexpr const char* DoneTemplate = "Bounty · 金";
constexpr std::array<const char*, Bounty::TierCount> CardSlots = {"Bounty · 铜", OpenTemplate, DoneTemplate};
constexpr const char* DonePanel = "Game Panel · 赏金完成";

// A card that can no longer be played stays readable, but steps back.
constexpr float DimAlpha = 0.55f;
// Card i starts to rise after 0.08 + 0.07 * i seconds: 0.08, 0.15, 0.22.
constexpr float RiseDelay = 0.08f;
constexpr float RiseStep = 0.07f;
constexpr float RiseDistance = 50;
constexpr float RiseSeconds = 0.34f;
constexpr float IconGrowDelay = 0.15f;
constexpr float IconGrowSeconds = 0.5f;
constexpr float DescGap = 18;
// The shards a skin needs when it is not one of the craftable ones.
constexpr int32_t DefaultNeed = 30;

// The rim and the tier label take the card's metal.
constexpr std::array<Vec4, Bounty::TierCount> TierColors = {
    Vec4{232 / 255.0f, 150 / 255.0f, 92 / 255.0f, 1},
    Vec4{200 / 255.0f, 214 / 255.0f, 235 / 255.0f, 1},
    Vec4{1, 210 / 255.0f, 92 / 255.0f, 1},
};

std::string Num(int v) {
    return std::to_string(v);
}

int32_t NeedOf(const std::string& skin) {
    const Game::RareSkin* r = Craft::Of(skin);
    return r ? r->Need : DefaultNeed;
}

// The index is not checked here, so the card has to pass Sane first.
const Game::BountyCond& CondOf(const BountyCard& c) {
    return Bounty::Conditions[static_cast<size_t>(c.cond)];
}

// State and tries are left out, as they may change while the card remains the same one.
bool SameCard(const BountyCard& a, const BountyCard& b) {
    return a.level == b.level && a.cond == b.cond && a.tier == b.tier;
}

// Level, condition and tier are all used as array indexes later, so a card with any of them out of
// range must be stopped here.
bool Sane(const BountyCard& c) {
    return c.level >= 0 && c.level < Core::Levels::Count && c.cond >= 0 &&
           c.cond < static_cast<int32_t>(Bounty::Conditions.size()) && c.tier >= 0 &&
           c.tier < Bounty::TierCount;
}

// Returns a copy of the card now in that slot, or nothing for an index outside the day's cards,
// including a negative one.
std::optional<BountyCard> HeldCard(int idx) {
    const std::vector<BountyCard> cards = Bounty::Cards();
    if (idx < 0 || idx >= static_cast<int>(cards.size())) return std::nullopt;
    return cards[static_cast<size_t>(idx)];
}

std::string StateText(const BountyCard& c) {
    if (c.state == Met) return "已完成";
    if (c.state == Claimed) return "已领取";
    return c.tries > 0 ? "进行中" : "未开始";
}

// Claimed is tested before the tries, so a claimed card whose tries are used up still reads as
// claimed.
std::string GoText(const BountyCard& c) {
    if (c.state == Claimed) return "已领取";
    if (c.tries >= Bounty::MaxTries) return "次数用完";
    return c.tries > 0 ? "继续" : "前往";
}

// The number counts within the chapter: level index 12 in a chapter that starts at 10 is its 3rd
// level. The card's large number counts over all levels and would read 13.
std::string LevelLine(const BountyCard& c) {
    const Core::LevelDef& level = Core::Levels::All()[static_cast<size_t>(c.level)];
    const Core::Chapter& chapter = Core::Chapters::Of(c.level);
    return chapter.Name + " · " + App::Two(c.level - chapter.FirstLevel() + 1) + " " + level.Name;
}

// The rise of a card, ending at its own strength: a dimmed card rises to its dim, so the one
// alpha of the node is never pulled back to full by the entrance.
void RiseTo(Node* node, float delay, float alpha) {
    UIRect* rect = UIRect::Of(node);
    if (!rect) return;
    Platform::UICanvasGroup* group = Anim::Group(node);
    // The resting place has to be read before the card is moved down, as every later position is
    // measured from it.
    const Vec2 base = rect->AnchoredPosition;
    // Hidden and lowered at once, because the animation starts only after its delay and the card
    // would otherwise stand in place until then.
    group->Alpha = 0;
    rect->AnchoredPosition = {base.X, base.Y - RiseDistance};
    const NodeRef ref = node->Ref();
    auto place = [ref, base, alpha](float k) {
        Node* n = ref.Get();
        if (!n) return;
        // Halfway, a card dimmed to 0.55 has an alpha of 0.275 and stands 25 below its place.
        if (auto* g = n->GetComponent<Platform::UICanvasGroup>()) g->Alpha = k * alpha;
        if (auto* r = UIRect::Of(n)) r->AnchoredPosition = {base.X, base.Y - (1 - k) * RiseDistance};
    };
    Anim::To(node, RiseSeconds, place, &Ease::OutCubic, delay, [place] { place(1); });
}

void Tint(Node* card, int tier) {
    const Vec4 c = TierColors[static_cast<size_t>(tier)];
    if (auto* box = card->GetComponent<DesignBox>()) {
        // Only the colour changes; the rim keeps the alpha it was designed with.
        box->StrokeColor = {c.X, c.Y, c.Z, box->StrokeColor.W};
        box->SetVerticesDirty();
    }
    if (UIText* label = DesignUI::Screen::TextOf(DesignUI::Screen::FindIn(card, "Label · 等级")))
        label->SetColor(c);
}

// The week's featured skin: its name on one line, the progress right after it.
void BindBanner(App& app, const DesignUI::Screen& s) {
    using Screen = DesignUI::Screen;
    Node* banner = s.Find("Weekly Banner · 本周悬赏外观");
    if (!banner) return;
    const Game::Theme::Skin& f = Craft::Featured();
    Node* labelNode = Screen::FindIn(banner, "Label");
    Node* descNode = Screen::FindIn(banner, "Desc");
    Screen::SetTextIn(banner, "Desc",
                      Craft::Owned(f.Id) ? "已拥有 · 碎片会自动换成金币"
                                         : "赏金任务产出它的专属碎片 · 进度 " + Num(Craft::Shards(f.Id)) +
                                               " / " + Num(NeedOf(f.Id)));
    UIText* label = Screen::TextOf(labelNode);
    UIRect* rect = UIRect::Of(labelNode);
    if (label && rect) {
        label->SetText("本周悬赏外观 · " + f.Name);
        // Wrapping is off before the width is measured, so that the preferred width is that of a
        // single line.
        label->SetWrap(false);
        // Keeps the label's left edge while its width changes. At x 200 with width 300 and pivot
        // 0.5 the edge is at 50; a new width of 400 moves x to 250, and the description then
        // starts at 50 + 400 + 18 = 468.
        const float left = rect->AnchoredPosition.X - rect->Size().X * rect->Pivot.X;
        rect->SetSize({label->PreferredWidth(), rect->Size().Y});
        rect->AnchoredPosition.X = left + rect->Size().X * rect->Pivot.X;
        if (UIRect* d = UIRect::Of(descNode))
            d->AnchoredPosition.X = left + rect->Size().X + DescGap + d->Size().X * d->Pivot.X;
    }
    DesignButton::Make(Screen::FindIn(banner, "Btn · 去合成"), [&app, id = f.Id] { app.ShowCraft(id); });
}

App::AdOffer RefreshOffer(App& app, int idx, int tier) {
    App::AdOffer o;
    o.Slot = Game::AdSlot::BountyRefresh;
    o.Title = "刷新赏金令";
    o.Icon = App::BountyIcon(tier);
    o.Name = "换一张新的" + Bounty::TierNames[static_cast<size_t>(tier)] + "赏金令";
    o.Amount = "×1";
    o.Desc = "看一段广告，换成新的关卡和条件，尝试次数重新计算";
    // Acts on the slot, not on a particular card: whatever card is there when the reward is paid
    // gets replaced.
    o.Grant = [idx] { Bounty::Refresh(idx); };
    o.Claimed = "赏金令已刷新";
    o.After = [] { return "今日还可刷新 " + Num(Game::Ads::Left(Game::AdSlot::BountyRefresh)) + " 次"; };
    // The board is built again however the offer ends, so a refreshed card shows up without
    // further work.
    o.Done = [&app] { app.ShowBounty(); };
    return o;
}

void BindCard(App& app, Node* card, int i, const BountyCard& c) {
    using Screen = DesignUI::Screen;
    const size_t tier = static_cast<size_t>(c.tier);
    Tint(card, c.tier);
    App::SetArt(App::FindStartIn(card, "Art · 赏金令"), App::BountyIcon(c.tier));
    Screen::SetTextIn(card, "Label · 等级", Bounty::TierNames[tier] + "赏金令");
    Screen::SetTextIn(Screen::FindIn(card, "Tag · 状态"), "T", StateText(c));
    Screen::SetTextIn(card, "Value · 关卡", App::Two(c.level + 1));
    Screen::SetTextIn(card, "Label · 关卡名", LevelLine(c));
    Screen::SetTextIn(card, "Label · 条件", CondOf(c).Text);
    Screen::SetTextIn(card, "Value · 金币", Num(Bounty::Coins[tier]));
    Screen::SetTextIn(card, "Value · 碎片", "×" + Num(Bounty::Shards[tier]));
    App::SetArt(App::FindStartIn(card, "Art · 专属碎片"), "专属碎片");
    Screen::SetTextIn(card, "Value · 尝试次数", "尝试 " + Num(c.tries) + " / " + Num(Bounty::MaxTries));
    bool dim = false;
    // Both buttons of a met card open the completion dialog; the choice between single and double
    // pay is made there, and nothing is paid from the board.
    if (c.state == Met) {
        DesignButton::Make(Screen::FindIn(card, "Btn · 领取"), [&app, i] { app.ShowBountyDone(i); });
        DesignButton::Make(Screen::FindIn(card, "Btn · 看广告翻倍"), [&app, i] { app.ShowBountyDone(i); });
    } else {
        Node* go = Screen::FindIn(card, "Btn · 前往关卡");
        Screen::SetTextIn(go, "Label", GoText(c));
        // A card can be played while it has tries left and is not claimed. All others are dimmed
        // and their button is disabled.
        const bool playable = c.tries < Bounty::MaxTries && c.state != Claimed;
        if (DesignButton* b = DesignButton::Make(go, [&app, i] { app.StartBounty(i); })) {
            b->SetInteractable(playable);
            // The dimmed card steps back already; its button keeps the card's strength so that
            // its word ("已领取", "次数用完") stays readable.
            Anim::Group(go)->Alpha = 1;
        }
        dim = !playable;
        Node* refresh = Screen::FindIn(card, "Btn · 看广告刷新");
        // A card out of tries can still be swapped for a new one, as long as it is unclaimed and
        // refresh ads are left today.
        App::SetActive(refresh, c.state != Claimed && Game::Ads::Left(Game::AdSlot::BountyRefresh) > 0);
        DesignButton::Make(refresh,
                           [&app, i, tier = c.tier] { app.ShowAdOffer(RefreshOffer(app, i, tier)); });
    }
    RiseTo(card, RiseDelay + RiseStep * static_cast<float>(i), dim ? DimAlpha : 1);
}

// The held copies the day's cards are made from, out of sight under the screen's root.
Node* MakeTemplates(const DesignUI::Screen& s, std::vector<Vec2>& slots) {
    for (const char* name : CardSlots) {
        Node* card = s.Find(name);
        UIRect* rect = UIRect::Of(card);
        // A missing card still adds an entry, so that slot i keeps belonging to card i.
        slots.push_back(rect ? rect->AnchoredPosition : Vec2{});
    }
    Node* templates = s.Root->GetScene().CreateNode("Templates", s.Root);
    templates->AddComponent<UIRect>();
    templates->SetActive(false);
    for (const char* name : {OpenTemplate, DoneTemplate}) {
        if (Node* card = s.Find(name)) NodeCopy::Copy(card, templates);
    }
    // The designed cards only lend their places and looks; the copies made from the templates are
    // what the player sees.
    for (const char* name : CardSlots) App::SetActive(s.Find(name), false);
    return templates;
}

void BindCards(App& app, const DesignUI::Screen& s) {
    Node* parent = s.Find(CardsPart);
    if (!parent) return;
    std::vector<Vec2> slots;
    Node* templates = MakeTemplates(s, slots);
    const std::vector<BountyCard> cards = Bounty::Cards();
    // Stops at the shorter of the two lists, since a card without a slot has no place to stand.
    for (size_t i = 0; i < cards.size() && i < slots.size(); ++i) {
        const BountyCard& c = cards[i];
        Node* tpl = templates->FindChild(c.state == Met ? DoneTemplate : OpenTemplate);
        // A skipped card leaves its slot empty; the others keep their index, which the buttons
        // pass on to Bounty.
        if (!tpl || !Sane(c)) continue;
        Node* card = NodeCopy::Copy(tpl, parent);
        card->SetName("Bounty " + Num(static_cast<int>(i)));
        card->SetActive(true);
        UIRect::Of(card)->AnchoredPosition = slots[i];
        BindCard(app, card, static_cast<int>(i), c);
    }
}

std::string SubLine() {
    return "BOUNTY · 每日 3 张 · 刷新 " + Game::Meta::Hms(Game::Meta::SecondsToMidnight(), true);
}

// What one claim pays and how the celebration reads it.
App::AdOffer ClaimOffer(App& app, int32_t coins, int32_t shards, const std::string& skin) {
    const Game::Theme::Skin& sk = Craft::SkinOf(skin);
    // Has no Grant, because the reward is already paid when this offer is made; Claim only saves
    // and celebrates it.
    App::AdOffer o;
    o.Icon = "金币";
    o.Claimed = "+" + Num(coins) + " 金币 · " + sk.Name + "碎片 ×" + Num(shards);
    o.FlyTo = "Coins";
    o.After = [id = sk.Id, name = sk.Name] {
        // Read when the celebration opens, after the shards were added, so it shows the new count
        // or notices that the skin is now owned.
        if (Craft::Owned(id)) return std::string("已拥有该外观 · 碎片已换成金币");
        return name + " 碎片 " + Num(Craft::Shards(id)) + " / " + Num(NeedOf(id));
    };
    o.Done = [&app] { app.ShowBounty(); };
    return o;
}

// Pays a card that the day's new cards replaced while its match ran: the reward of the card that
// was played, to the week's featured skin as any claim is.
void PayPlayed(const BountyCard& c, bool twice, int32_t& coins, int32_t& shards, std::string& skin) {
    // The amounts go back through the references for the celebration's text: a tier worth 100
    // coins gives 200 when doubled.
    const int32_t factor = twice ? 2 : 1;
    coins = Bounty::Coins[static_cast<size_t>(c.tier)] * factor;
    shards = Bounty::Shards[static_cast<size_t>(c.tier)] * factor;
    skin = Craft::Featured().Id;
    Game::SaveData& d = Game::Save::Data();
    // Added with saturation, so a very large balance stops at its limit instead of overflowing.
    d.coins = Game::Saturating::Add(d.coins, coins);
    Craft::AddShards(skin, shards);
    // Saved after both coins and shards are in, and listeners are told only then.
    Game::Save::Write();
    Bounty::Changed.Raise();
}

// One open complete dialog: what it pays, and whether it has paid.
struct DoneState {
    DesignUI::Screen S;
    int Idx = -1;
    // A copy taken when the dialog opens, so its words and a played card's reward stay the same if
    // the board changes meanwhile.
    BountyCard Card;
    // The card is the running match's, no longer among the day's cards.
    bool Played = false;
    // Set once the reward has been paid; every later way out of the dialog then does nothing.
    bool Taken = false;
};

}  // namespace

// Tiers 0 and 1 have icons of their own, and any other value gets the plain one.
std::string App::BountyIcon(int tier) {
    if (tier == 0) return "赏金令·铜";
    if (tier == 1) return "赏金令·银";
    return "赏金令";
}

void App::ShowBounty() {
    EnsureDemo();
    const Screen s = OpenScreen("bounty", {"Scrim", "Header", "Top Right · 培养液 + 金币",
                                           "Weekly Banner · 本周悬赏外观", CardsPart});
    if (!s.Root) return;
    SetBack([this] { ShowMenu(); });
    DesignButton::Make(s.Find("Btn · 返回"), [this] { ShowMenu(); });
    BindTopChips(s);
    BindBanner(*this, s);
    BindCards(*this, s);
    UIText* sub = Screen::TextOf(Screen::FindIn(s.Find("Header"), "Sub"));
    if (sub) sub->SetText(SubLine());
    // The cards belong to the day they were drawn on: at midnight the board shows the new ones
    // (once no dialog stands over it).
    SetTick([this, sub, day = Game::Meta::Today(), shown = Game::Meta::SecondsToMidnight()](float) mutable {
        // Called over and over, but the line is rewritten only when the second has changed.
        const int32_t left = Game::Meta::SecondsToMidnight();
        if (left == shown) return;
        shown = left;
        // With a dialog open the stored day stays as it is, so the test holds again at the next
        // second and the board is redrawn once the dialog is gone.
        if (Game::Meta::Today() != day && !HasModal()) {
            // Returns straight after, since this opens the board anew and sets a new tick, while
            // sub belongs to the old screen.
            ShowBounty();
            return;
        }
        if (sub) sub->SetText(SubLine());
    });
}

// Mode and slot index are what CompleteBounty and ShowBountyDone later recognise the match by.
void App::StartBounty(int idx) {
    Match m;
    m.Mode = Match::BountyMode;
    m.BountyIdx = idx;
    BeginMatch(std::move(m));
}

// Returns true when the running bounty match has met its card's condition, and false outside a
// bounty match or without a world to judge.
bool App::CompleteBounty() {
    Game::GameView* view = View();
    if (!_match || _match->Mode != Match::BountyMode || !view || !view->World()) return false;
    const Game::BountyView v{*view->World(), view->PlayerLostCell()};
    Match& m = *_match;
    const std::optional<BountyCard> held = HeldCard(m.BountyIdx);
    // The slot index alone is not enough: after midnight the same slot may hold another card. The
    // day and the card must both match before Bounty is asked to complete it.
    if (held && m.Day == Game::Meta::Today() && SameCard(*held, m.Card))
        return Bounty::Complete(m.BountyIdx, v);
    // The day's cards were drawn anew while the match ran: the card played is judged and paid
    // itself, and the new card in its place stays untouched.
    if (!Sane(m.Card) || m.Card.state >= Met || !CondOf(m.Card).Check(v)) return false;
    // Marks the match's own copy, which is where ShowBountyDone looks first.
    m.Card.state = Met;
    return true;
}

void App::ShowBountyDone(int idx) {
    auto st = std::make_shared<DoneState>();
    st->Idx = idx;
    // The match's copy goes first: CompleteBounty marks it met when the slot no longer holds the
    // card that was played, and the slot's new card must not be taken for it.
    if (_match && _match->Mode == Match::BountyMode && _match->BountyIdx == idx &&
        _match->Card.state == Met) {
        st->Card = _match->Card;
        st->Played = true;
    } else if (const std::optional<BountyCard> held = HeldCard(idx);
               held && held->state == Met && Sane(*held)) {
        st->Card = *held;
    } else {
        // With no met card in either place there is nothing to claim, and no dialog opens.
        return;
    }
    // The one way to the reward, shared by the claim button, the back action and the finished ad.
    // Payment comes first and the celebration starts when the dialog has closed.
    auto take = [this, st](bool twice) {
        if (st->Taken) return;
        int32_t coins = 0, shards = 0;
        std::string skin;
        if (st->Played) {
            // Looked up again, since the match may have ended or been claimed after the dialog
            // opened.
            if (!_match || _match->Card.state != Met) return;
            // Marked before paying, so that a second dialog for the same match finds nothing left
            // to claim.
            _match->Card.state = Claimed;
            PayPlayed(st->Card, twice, coins, shards, skin);
        } else {
            // A card claimed meanwhile (by another dialog) pays nothing more.
            const std::optional<BountyCard> held = HeldCard(st->Idx);
            if (!held || held->state != Met) return;
            Bounty::Claim(st->Idx, twice, coins, shards, skin);
        }
        st->Taken = true;
        CloseModal(st->S, [this, offer = ClaimOffer(*this, coins, shards, skin)] { Claim(offer); });
    };
    st->S = OpenModal(
        "bountydone", {"Freeze Scrim", "Modal Layer"}, [take] { take(false); }, DonePanel);
    const Screen& s = st->S;
    if (!s.Root) return;
    const BountyCard& c = st->Card;
    const size_t tier = static_cast<size_t>(c.tier);
    Screen::SetTextIn(s.Find("Tag"), "T", Bounty::TierNames[tier] + "赏金令 · 已完成");
    if (Node* art = FindStart(s, "Art · 赏金令")) {
        SetArt(art, BountyIcon(c.tier));
        const Platform::Vec3 base = art->LocalScale;
        // Starts at nothing, so that the art is not seen at full size during the delay before it
        // grows.
        art->LocalScale = {0, 0, base.Z};
        Anim::To(
            art, IconGrowSeconds,
            [art, base](float k) {
                art->LocalScale = {base.X * k, base.Y * k, base.Z};
            },
            &Ease::OutBack, IconGrowDelay);
    }
    const Core::LevelDef& level = Core::Levels::All()[static_cast<size_t>(c.level)];
    s.SetText("Label · 条件", CondOf(c).Text + " · " + level.Name + " " + Two(c.level + 1));
    s.SetText("Value · 金币", Num(Bounty::Coins[tier]));
    s.SetText("Value · 专属碎片", "×" + Num(Bounty::Shards[tier]));
    SpinRaysAll(s);
    Node* twice = s.Find("Btn · 看广告翻倍");
    // The double is offered only while its ad slot has views left today.
    const bool doubling = Game::Ads::Left(Game::AdSlot::BountyDouble) > 0;
    SetActive(twice, doubling);
    // Alone, the claim button takes the middle.
    if (UIRect* claim = UIRect::Of(s.Find("Btn · 领取")); claim && !doubling) claim->AnchoredPosition.X = 0;
    if (DesignButton* button = DesignButton::Make(twice, nullptr)) {
        const NodeRef ref = twice->Ref();
        button->OnClick = [this, button, ref, st, take] {
            // Another ad still loading would swallow this request and leave the button dead.
            if (st->Taken || Game::Ads::Busy()) return;
            // Disabled until the ad reports, so that one dialog sends one request at a time.
            button->SetInteractable(false);
            Game::Ads::Show(Game::AdSlot::BountyDouble, [this, button, ref, take](Game::AdResult r) {
                // The claim button still works while the ad is out, so the dialog may be closed
                // and its button gone by the time the report comes.
                if (!ref) return;
                if (Game::Ads::Granted(r)) {
                    take(true);
                    return;
                }
                // Without a full view nothing is paid; the player may try the ad again or take the
                // single reward.
                button->SetInteractable(true);
                Toast("完整观看才能领取双倍奖励");
            });
        };
    }
    DesignButton::Make(s.Find("Btn · 领取"), [take] { take(false); });
    if (Game::Feedback::I) Game::Feedback::I->Win();
}

}  // namespace Ovalisk::UI
