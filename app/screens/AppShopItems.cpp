/*
 * Builds the item tab and the coin tab of the shop out of one screen design. The item tab fills
 * the item cards where they stand, while the coin tab hides them and puts copies of the free card
 * in their places. Both open through the same helper, which sets up the header, tabs and way back,
 * and both bind the free coins card with the same method. Taps on ad buttons hand an AdOffer to
 * ShowAdOffer; its callbacks grant the reward and then refresh the counters, provided the node
 * they belong to still exists.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "app/shell/App.h"
#include "game/draw/Theme.h"
#include "game/match/Feedback.h"
#include "game/progress/Ads.h"
#include "game/progress/Iap.h"
#include "game/progress/Items.h"
#include "game/progress/Save.h"
#include "game/progress/SaveData.h"
#include "platform/UIRect.h"
#include "platform/UIText.h"
#include "ui/DesignBox.h"
#include "ui/DesignButton.h"
#include "ui/Ease.h"
#include "ui/NodeCopy.h"

namespace Ovalisk::UI {

using Game::Iap;
using Game::Items;
using Platform::Node;
using Platform::UIRect;
using Platform::Vec2;
using Platform::Vec4;

namespace {

// The index in this list is the item id that ShowShopItems passes on, so the order must match
// Items::All. The coin tab uses the same names to find the places it can fill.
constexpr std::array<const char*, 5> ItemCards = {"Shop Card · 增殖培养基", "Shop Card · 冰封抑菌",
                                                  "Shop Card · 疾速鞭毛", "Shop Card · 荧光显影",
                                                  "Shop Card · 壁膜加固"};
constexpr const char* FreeCard = "Shop Card · 每日免费";
constexpr const char* FreeButton = "Btn · 看广告领金币";
// Added to the coins by the grant in BindFreeCoins. The title of the free offer in Offers spells
// out the same 100, so the two must change together.
constexpr int FreeCoins = 100;
// Dims an ad button with no ads left. It still takes taps, so that the player gets a message
// saying why.
constexpr float NoAdsAlpha = 0.45f;
constexpr float RowTolerance = 50;
constexpr Vec4 CoinText{1, 0.827451f, 0.36078432f, 1};
constexpr Vec4 CoinFill{1, 0.83f, 0.36f, 0.12f};
constexpr Vec4 CoinRim{1, 0.83f, 0.36f, 0.6f};
constexpr Vec4 PaidText{0.015686275f, 0.09019608f, 0.043137256f, 1};

Vec4 Rgba(uint32_t c) {
    using Game::Theme;
    // Dividing by a float keeps the fraction; a channel of 51 becomes 0.2.
    return {Theme::R(c) / 255.0f, Theme::G(c) / 255.0f, Theme::B(c) / 255.0f, Theme::Alpha(c) / 255.0f};
}

std::string Num(int v) {
    return std::to_string(v);
}

// The item ads of a day: the item's own allowance, and never more than the shared slot still has.
int AdsLeft(int id) {
    // With 2 left for the item but 1 in the shared slot this gives 1. Watching an ad for one item
    // can therefore lower what the others show.
    return std::min(Items::AdLeft(id), Game::Ads::Left(Game::AdSlot::ItemGet));
}

// Turns a designed box into a flat one: the gradient and the shadows are removed, so `fill` and
// the stroke alone decide its look. A missing node or box is left alone.
void PlainBox(Node* node, Vec4 fill, float strokeWidth, Vec4 stroke) {
    auto* box = node ? node->GetComponent<DesignBox>() : nullptr;
    if (!box) return;
    box->HasFill = true;
    box->GradType = 0;
    box->Ramp = nullptr;
    box->Fill = fill;
    box->StrokeWidth = strokeWidth;
    box->StrokeColor = stroke;
    box->Shadows.clear();
    // The fields are plain data, so the box has to be told to rebuild its mesh.
    box->SetVerticesDirty();
}

// A button's "Label", centred across the button less `margin`, reading `text`.
Platform::UIText* CentreLabel(Node* button, float margin, const std::string& text) {
    Node* label = DesignUI::Screen::FindIn(button, "Label");
    UIRect* rect = UIRect::Of(label);
    UIRect* buttonRect = UIRect::Of(button);
    if (rect && buttonRect) {
        rect->AnchoredPosition.X = 0;
        // A button 200 wide with a margin of 20 gives 180.
        rect->SizeDelta.X = buttonRect->Size().X - margin;
    }
    Platform::UIText* t = DesignUI::Screen::TextOf(label);
    if (t) t->SetText(text);
    // Handed back so that the caller can colour it; null when the button has no label text.
    return t;
}

// The copy is taken before BindItemCard dims the ad button or gives it its action, so it starts
// from the plain design. `ad` must not be null.
Node* CoinButton(Node* ad, int price) {
    Node* button = NodeCopy::Copy(ad, ad->Parent());
    button->SetName("Btn · 金币购买");
    UIRect* rect = UIRect::Of(button);
    // Moves the copy left by the ad button's width and a gap of 16: for an ad button 160 wide at x
    // 100, the copy lands at -76.
    rect->AnchoredPosition.X -= UIRect::Of(ad)->Size().X + 16;
    App::SetActive(DesignUI::Screen::FindIn(button, "Badge · 广告"), false);
    if (Platform::UIText* label = CentreLabel(button, 20, Num(price) + " 金币")) label->SetColor(CoinText);
    PlainBox(button, CoinFill, 1.5f, CoinRim);
    return button;
}

// The back action and the back button lead to the same menu. The returned screen can lack a root,
// which ShowShopCoins checks before it places cards.
App::Screen OpenShopGrid(App& app, int tab, const std::string& sub) {
    app.EnsureDemo();
    App::Screen s =
        app.OpenScreen("shopitems", {"Scrim", "Header", "Top Right · 培养液 + 金币", "Tabs", "Item Shop Grid"});
    app.SetBack([&app] { app.ShowMenu(); });
    DesignButton::Make(s.Find("Btn · 返回"), [&app] { app.ShowMenu(); });
    app.BindTopChips(s);
    app.BindShopTabs(s, tab);
    DesignUI::Screen::SetTextIn(s.Find("Header"), "Sub", sub);
    return s;
}

// Where a card of the grid stands.
struct Slot {
    Node* Parent = nullptr;
    Vec2 Position;
};

// Top to bottom (the canvas's y runs upwards), rows of places within 50 units of the row's first
// one, then left to right.
void ReadingOrder(std::vector<Slot>& slots) {
    std::stable_sort(slots.begin(), slots.end(),
                     [](const Slot& a, const Slot& b) { return a.Position.Y > b.Position.Y; });
    // Rows are numbered first and sorted afterwards. Comparing heights with a tolerance inside one
    // comparator would not give a consistent order, and std::stable_sort requires one.
    std::vector<std::pair<int, Slot>> rows;
    float rowY = 0;
    int row = -1;
    for (const Slot& slot : slots) {
        // The distance is taken from the row's first place, not from the previous one. Heights
        // 200, 180 and 140 give rows 0, 0 and 1: 140 is 60 below 200, although it is just 40 below
        // 180.
        if (row < 0 || rowY - slot.Position.Y > RowTolerance) {
            ++row;
            rowY = slot.Position.Y;
        }
        rows.emplace_back(row, slot);
    }
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second.Position.X < b.second.Position.X;
    });
    // Each slot produced exactly one entry in `rows`, so the indices match.
    for (size_t i = 0; i < slots.size(); ++i) slots[i] = rows[i].second;
}

// One offer of the coin tab.
struct Offer {
    // The free offer leaves Desc, Button and Run empty, because BindFreeCoins supplies its counter
    // and action; Free is what sends it there.
    std::string Icon, Tag, Title, Desc, Button;
    App::Action Run;
    bool Free = false;
};

// Builds the list in display order from the current save and purchase state. It holds at most six
// offers, which is what five item places and the free one can take. `app` is captured by reference
// and must outlive the buttons.
std::vector<Offer> Offers(App& app, const std::function<void()>& reopen) {
    const Game::SaveData& d = Game::Save::Data();
    const auto yuan = [](int price) { return "¥" + Num(price); };
    std::vector<Offer> offers;
    offers.push_back({"金币", "每日免费", "免费金币 +100", "", "", nullptr, true});
    if (Iap::Starter.Available()) {
        offers.push_back({"礼包", "限时", "新手礼包", "3000 金币 + 荧光蓝 + 培养液", yuan(Iap::Starter.Price),
                          [&app, reopen] { app.ShowPack(Iap::Starter, reopen); }});
    }
    if (Iap::FirstCharge.Available()) {
        offers.push_back({"星星", "首充", "首充双倍", "首次充值额外送 1000 金币 + 荧光蓝", "去充值",
                          [&app] { app.ShowFirstCharge(); }});
    }
    // There are three states: without a card the button shows the price, with a card not yet
    // claimed today it offers the claim, and after the claim it merely opens the view.
    const bool card = d.monthCardDays > 0;
    const bool claim = card && Iap::MonthCanClaim();
    offers.push_back({"月卡", "月卡", "月卡 · 30 天",
                      card ? "剩余 " + Num(d.monthCardDays) + " 天 · 今日" + (claim ? "可领取" : "已领取")
                           : "每天领 200 金币 + 2 培养液",
                      card ? (claim ? "领取" : "查看") : yuan(Iap::MonthCard.Price), [&app] { app.ShowMonthCard(); }});
    if (!d.noAds) {
        offers.push_back({"去广告", "永久", "去广告", "看广告领奖励时直接到账", yuan(Iap::NoAds.Price),
                          [&app] { app.ShowNoAds(); }});
    }
    offers.push_back({"专属碎片", "合成", "外观合成", "碎片合成稀有外观", "前往", [&app] { app.ShowCraft(""); }});
    return offers;
}

// The look follows from the button's wording, so changing one of these texts in Offers also
// changes its colours here. The view button of a claimed month card stays plain.
bool PaidLook(const std::string& button) {
    return button.starts_with("¥") || button == "去充值" || button == "领取";
}

// The card is a copy of the free coins card, so the description goes into the text that held the
// ad counter, and the ad badge is hidden. Button and card run the same action, which makes the
// whole card a target.
void BindOffer(Node* card, const Offer& o) {
    DesignUI::Screen::SetTextIn(card, "Value · 剩余次数", o.Desc);
    Node* button = DesignUI::Screen::FindIn(card, FreeButton);
    App::SetActive(DesignUI::Screen::FindIn(button, "Badge · 广告"), false);
    Platform::UIText* label = CentreLabel(button, 40, o.Button);
    if (PaidLook(o.Button)) {
        PlainBox(button, Rgba(Game::Theme::FactionColor(1, 0)), 0, {});
        if (label) label->SetColor(PaidText);
    }
    DesignButton::Make(button, o.Run);
    DesignButton::Make(card, o.Run);
}

Node* PlaceCopy(Node* tpl, const Slot& at) {
    Node* node = NodeCopy::Copy(tpl, at.Parent);
    // The template is kept inactive, so its copy has to be switched on.
    node->SetActive(true);
    UIRect* rect = UIRect::Of(node);
    // The anchor is set before the position, so that the position is measured from the parent's
    // centre.
    rect->SetAnchor({0.5f, 0.5f});
    rect->AnchoredPosition = at.Position;
    return node;
}

}  // namespace

void App::ShowShopItems() {
    Screen s = OpenShopGrid(*this, 1, "SHOP · 道具可用金币购买，也可以每天看广告领取");
    for (size_t i = 0; i < ItemCards.size(); ++i) {
        Node* card = s.Find(ItemCards[i]);
        if (!card) continue;
        BindItemCard(s, card, static_cast<int>(i));
        // Each card starts 0.05 s after the one before: id 0 at 0.05 s, id 2 at 0.15 s. The free
        // card follows the five items at 0.3 s.
        Anim::RiseIn(card, 0.05f + 0.05f * static_cast<float>(i), 40, 0.3f);
    }
    if (Node* free = s.Find(FreeCard)) {
        BindFreeCoins(free);
        Anim::RiseIn(free, 0.05f + 0.05f * static_cast<float>(ItemCards.size()), 40, 0.3f);
    }
}

void App::BindItemCard(const Screen& s, Node* card, int id) {
    if (!card || id < 0 || id >= Items::Count) return;
    const Game::ItemDef& def = Items::All[static_cast<size_t>(id)];
    SetArt(FindStartIn(card, "Art ·"), def.Icon);
    Screen::SetTextIn(card, "Label · 道具名", def.Name);
    Screen::SetTextIn(card, "Desc", def.Desc);
    Node* ad = Screen::FindIn(card, "Btn · 看广告领取");
    Platform::UIText* counter = Screen::TextOf(Screen::FindIn(Screen::FindIn(card, "Buy"), "Value · 剩余次数"));
    // An item without a price gets no coin button.
    Node* coin = ad && def.Price > 0 ? CoinButton(ad, def.Price) : nullptr;

    Platform::UIText* owned = Screen::TextOf(Screen::FindIn(card, "Value · 拥有数量"));
    // Holds plain pointers into the card, so it may run only while the card exists. The tap
    // handlers keep their own copies of it.
    auto refresh = [id, owned, counter, ad] {
        if (owned) owned->SetText("拥有 ×" + Num(Items::Have(id)));
        if (counter) counter->SetText("今日剩余 " + Num(AdsLeft(id)) + " / " + Num(Items::AdDaily));
        if (ad) Anim::Group(ad)->Alpha = AdsLeft(id) > 0 ? 1 : NoAdsAlpha;
    };
    refresh();

    // Lets the end of an ad find out whether this tab is still there, which the plain pointers in
    // `refresh` cannot tell.
    const Platform::NodeRef screen = s.Root ? s.Root->Ref() : Platform::NodeRef();
    DesignButton::Make(ad, [this, id, refresh, screen] {
        // Checked at the tap, not when the card was bound, because the shared slot may have been
        // used up by another item since then.
        if (AdsLeft(id) <= 0) {
            Toast("今天这个道具的广告次数用完了");
            return;
        }
        const Game::ItemDef& item = Items::All[static_cast<size_t>(id)];
        AdOffer o;
        o.Slot = Game::AdSlot::ItemGet;
        o.Title = "领取道具";
        o.Left = AdsLeft(id);
        o.Limit = Items::AdDaily;
        o.Icon = item.Icon;
        o.Name = item.Name;
        o.Desc = item.Desc;
        o.Amount = "+1";
        // The item and its ad mark are booked together, so the reward counts against the item's
        // daily allowance.
        o.Grant = [id] {
            Items::Add(id, 1);
            Items::MarkAd(id);
        };
        o.Claimed = item.Name + " +1";
        o.After = [id] { return "拥有 ×" + Num(Items::Have(id)); };
        // The offer may end after the tab is gone; the card is touched only while it is open.
        o.Done = [refresh, screen] {
            if (screen) refresh();
        };
        ShowAdOffer(o);
    });
    // Too few coins are caught first, so that the player sees the shake and is taken to the coins.
    // A purchase that Items::Buy still refuses ends quietly, with no toast or pulse.
    DesignButton::Make(coin, [this, s, id, card, coin, refresh] {
        const Game::ItemDef& item = Items::All[static_cast<size_t>(id)];
        if (Game::Save::Data().coins < item.Price) {
            Anim::Shake(coin, 12, 0.32f);
            FlashCoins(s);
            ShowCoins(-1);
            return;
        }
        if (!Items::Buy(id)) return;
        if (Game::Feedback::I) Game::Feedback::I->Connect();
        Toast(item.Name + " +1");
        refresh();
        Anim::Pulse(card, 0.03f);
    });
}

// Serves the original card on the item tab and its copy on the coin tab. It needs just the card,
// so the card's own reference guards the late refresh.
void App::BindFreeCoins(Node* card) {
    if (!card) return;
    using Game::AdSlot;
    Platform::UIText* counter = Screen::TextOf(Screen::FindIn(card, "Value · 剩余次数"));
    auto refresh = [counter] {
        if (counter)
            counter->SetText("今日剩余 " + Num(Game::Ads::Left(AdSlot::ShopCoins)) + " / " +
                             Num(Game::Ads::Limit(AdSlot::ShopCoins)));
    };
    refresh();
    const Platform::NodeRef ref = card->Ref();
    DesignButton::Make(Screen::FindIn(card, FreeButton), [this, refresh, ref] {
        AdOffer o;
        o.Slot = AdSlot::ShopCoins;
        o.Title = "免费金币";
        o.Icon = "金币";
        o.Name = "金币";
        o.Amount = "+" + Num(FreeCoins);
        // The daily count is fixed text here, while the counter reads Ads::Limit; a new limit
        // needs new wording too.
        o.Desc = "看一段广告领取金币，每天 3 次";
        o.Left = Game::Ads::Left(AdSlot::ShopCoins);
        o.Limit = Game::Ads::Limit(AdSlot::ShopCoins);
        o.Grant = [] { Game::Save::Data().coins += FreeCoins; };
        o.FlyTo = "Coins";
        o.Claimed = "+" + Num(FreeCoins) + " 金币";
        o.After = [] { return "当前 " + Anim::Thousands(Game::Save::Data().coins) + " 金币"; };
        o.Done = [refresh, ref] {
            if (ref) refresh();
        };
        ShowAdOffer(o);
    });
}

// The places are read from the design's cards before those are hidden, then sorted so that the
// first offer lands top left.
void App::ShowShopCoins() {
    Screen s = OpenShopGrid(*this, 2, "SHOP · 金币与礼包");
    if (!s.Root) return;
    std::vector<Slot> slots;
    for (const char* name : ItemCards) {
        Node* card = s.Find(name);
        if (!card) continue;
        slots.push_back({card->Parent(), UIRect::Of(card)->AnchoredPosition});
        card->SetActive(false);
    }
    Node* free = s.Find(FreeCard);
    if (!free) return;
    slots.push_back({free->Parent(), UIRect::Of(free)->AnchoredPosition});
    ReadingOrder(slots);
    // Copied before any binding, so every offer starts from the untouched design of the free card.
    // It stays hidden under the root and is never shown itself.
    Node* tpl = NodeCopy::Copy(free, s.Root);
    tpl->SetActive(false);
    free->SetActive(false);

    const Platform::NodeRef screen = s.Root->Ref();
    const std::vector<Offer> offers = Offers(*this, [this, screen] {
        // A bought starter pack leaves the offers; the tab shows them afresh.
        if (screen && !Iap::Starter.Available()) ShowShopCoins();
    });
    // If the design lacks a card there are fewer places, and the last offers are dropped.
    const size_t n = std::min(slots.size(), offers.size());
    for (size_t k = 0; k < n; ++k) {
        const Offer& o = offers[k];
        Node* card = PlaceCopy(tpl, slots[k]);
        card->SetName("Card " + o.Title);
        SetArt(FindStartIn(card, "Art ·"), o.Icon);
        Screen::SetTextIn(Screen::FindIn(card, "Tag"), "T", o.Tag);
        Screen::SetTextIn(card, "Label · 奖励", o.Title);
        if (o.Free) {
            BindFreeCoins(card);
        } else {
            BindOffer(card, o);
        }
        Anim::RiseIn(card, 0.05f + 0.05f * static_cast<float>(k), 40, 0.3f);
    }
}

}  // namespace Ovalisk::UI
