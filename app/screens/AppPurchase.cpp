#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "app/shell/App.h"
#include "core/Levels.h"
#include "core/Rng.h"
#include "game/draw/Theme.h"
#include "game/match/Feedback.h"
#include "game/progress/Craft.h"
#include "game/progress/Iap.h"
#include "game/progress/Meta.h"
#include "game/progress/Save.h"
#include "game/progress/SaveData.h"
#include "platform/UICanvasGroup.h"
#include "platform/UIRect.h"
#include "platform/UIText.h"
#include "ui/DesignBox.h"
#include "ui/DesignButton.h"
#include "ui/Ease.h"
#include "ui/UIVector.h"

namespace Ovalisk::UI {

using Game::Iap;
using Game::Product;
using Platform::Node;
using Platform::NodeRef;
using Platform::UIRect;
using Platform::Vec2;
using Platform::Vec4;

namespace {

constexpr float FlashSeconds = 0.45f;
constexpr float FlashStroke = 3;
constexpr float ShortfallDelay = 0.15f;
constexpr float ShortfallSeconds = 0.4f;
// Item slots whose centres differ by no more than this stand in one row.
constexpr float PackRowTolerance = 10;
constexpr float RewardGap = 20;
constexpr float ConfettiSeconds = 2.4f;
constexpr float ConfettiFall = 260;
constexpr float ConfettiSpin = 200;
constexpr float ArtGrowSeconds = 0.5f;
constexpr float OrbShare = 0.28f / 0.93f;
constexpr const char* PayFailed = "支付暂未开放";
constexpr const char* NotForSale = "这件商品已不再出售";

std::string Num(int v) {
    return std::to_string(v);
}

Vec4 Rgba(uint32_t c) {
    return {Game::Theme::R(c) / 255.0f, Game::Theme::G(c) / 255.0f, Game::Theme::B(c) / 255.0f,
            Game::Theme::Alpha(c) / 255.0f};
}

Vec4 Mix(Vec4 a, Vec4 b, float f) {
    return {a.X + (b.X - a.X) * f, a.Y + (b.Y - a.Y) * f, a.Z + (b.Z - a.Z) * f, a.W + (b.W - a.W) * f};
}

// One thing a pack holds, as its dialogs show it; Skin is the id of a skin it grants, else empty.
struct PackContent {
    std::string Icon;
    std::string Amount;
    std::string Name;
    std::string Skin;
};

std::vector<PackContent> PackContents(const Product& p) {
    std::vector<PackContent> out;
    if (p.Coins > 0) out.push_back({"金币", "×" + Num(p.Coins), "金币", ""});
    if (p.Stamina > 0) out.push_back({"培养液", "×" + Num(p.Stamina), "培养液", ""});
    if (p.Skin) out.push_back({"", Game::Craft::SkinOf(*p.Skin).Name, "外观", *p.Skin});
    if (p.UnlimitedMinutes > 0)
        out.push_back({"培养液", Num(p.UnlimitedMinutes) + " 分钟", "无限培养液", ""});
    return out;
}

// A discount is written as tenths of the full price ("2 折" is 80 % off), rounded to the nearest
// tenth with halves going to the even one.
int DiscountTenths(int price, int original) {
    const long long q = 10LL * price;
    long long tenths = q / original;
    const long long twiceRest = 2 * (q % original);
    if (twiceRest > original || (twiceRest == original && tenths % 2 != 0)) ++tenths;
    return static_cast<int>(tenths);
}

// The level that earns coins best: the first one still short of three stars, else the newest.
// `unlocked` runs one past the catalogue once the last level is won, so the search stops there.
int LevelToEarnCoins() {
    const Game::SaveData& d = Game::Save::Data();
    const int end = std::min(d.unlocked, Core::Levels::Count);
    for (int i = 0; i < end; ++i) {
        if (d.StarsOf(i) < 3) return i;
    }
    return App::CurrentLevel();
}

// The shortfall bar grows from empty to the share of the price already saved, its left edge
// staying where the track begins. It starts empty rather than at its drawn width, which is only
// the picture's example: a player with few coins must not see more saved than there is.
void GrowShortfall(Node* track, Node* fill, float share) {
    UIRect* trackRect = UIRect::Of(track);
    UIRect* fillRect = UIRect::Of(fill);
    if (!trackRect || !fillRect) return;
    const float trackW = trackRect->Size().X;
    const float to = trackW * std::clamp(share, 0.0f, 1.0f);
    auto* box = fill->GetComponent<DesignBox>();
    auto place = [fillRect, box, trackW, to](float k) {
        const float w = to * k;
        fillRect->SizeDelta.X = w;
        fillRect->AnchoredPosition.X = -trackW / 2 + w / 2;
        if (box) box->SetVerticesDirty();
    };
    place(0);
    Anim::To(fill, ShortfallSeconds, place, Ease::OutCubic, ShortfallDelay);
}

void BindShortfall(const App::Screen& m, const Game::Theme::Skin& skin) {
    const int coins = Game::Save::Data().coins;
    m.SetText("Sub", "购买「" + skin.Name + "」需要 " + Num(skin.Price) + " 金币");
    Anim::Count(m.Text("Need"), 0, std::max(skin.Price - coins, 0), ShortfallSeconds, "", ShortfallDelay);
    m.SetText("Val", Anim::Thousands(coins) + " / " + Anim::Thousands(skin.Price));
    const float share = skin.Price > 0 ? static_cast<float>(coins) / static_cast<float>(skin.Price) : 1.0f;
    Node* track = m.Find("Track");
    GrowShortfall(track, DesignUI::Screen::FindIn(track, "Fill 40%"), share);
}

// Every node of the design whose name starts with `prefix`, in the order of the document.
std::vector<Node*> AllWithPrefix(const App::Screen& s, std::string_view prefix) {
    std::vector<Node*> found;
    if (!s.Doc) return found;
    std::vector<std::string_view> names;
    for (const DesignUI::Node& n : s.Doc->nodes) {
        if (!n.name.starts_with(prefix)) continue;
        if (std::find(names.begin(), names.end(), n.name) != names.end()) continue;
        names.push_back(n.name);
        for (Node* node : s.FindAll(n.name)) found.push_back(node);
    }
    return found;
}

// Where a node stands on the canvas, laid out as it is now (y grows upwards).
Vec2 OnCanvas(Node* n) {
    UIRect* rect = UIRect::Of(n);
    return rect ? rect->CanvasCenter() : Vec2{};
}

// Reading order on screen: rows from top to bottom, left to right within a row.
void SortReading(std::vector<Node*>& nodes, float rowTolerance) {
    std::stable_sort(nodes.begin(), nodes.end(), [rowTolerance](Node* a, Node* b) {
        const Vec2 pa = OnCanvas(a);
        const Vec2 pb = OnCanvas(b);
        if (std::abs(pa.Y - pb.Y) > rowTolerance) return pa.Y > pb.Y;
        return pa.X < pb.X;
    });
}

// A pack with fewer contents than slots keeps each row of slots centred where the full row was
// (slots of a row share their parent in the design; a row that does not stays as drawn).
void CentreShownRows(const std::vector<Node*>& slots) {
    for (size_t begin = 0; begin < slots.size();) {
        size_t end = begin + 1;
        const float y = OnCanvas(slots[begin]).Y;
        while (end < slots.size() && std::abs(OnCanvas(slots[end]).Y - y) <= PackRowTolerance) ++end;
        std::vector<UIRect*> row;
        std::vector<UIRect*> shown;
        for (size_t i = begin; i < end; ++i) {
            UIRect* rect = UIRect::Of(slots[i]);
            if (!rect || slots[i]->Parent() != slots[begin]->Parent()) {
                row.clear();
                break;
            }
            row.push_back(rect);
            if (slots[i]->ActiveSelf()) shown.push_back(rect);
        }
        if (row.size() == end - begin && !shown.empty()) {
            const float shift = (row.front()->AnchoredPosition.X + row.back()->AnchoredPosition.X -
                                 shown.front()->AnchoredPosition.X - shown.back()->AnchoredPosition.X) /
                                2;
            for (UIRect* rect : row) rect->AnchoredPosition.X += shift;
        }
        begin = end;
    }
}

void BindPackSlot(Node* slot, const PackContent* c) {
    slot->SetActive(c != nullptr);
    if (!c) return;
    if (!c->Icon.empty()) App::SetArt(App::FindStartIn(slot, "Art ·"), c->Icon);
    DesignUI::Screen::SetTextIn(slot, "Value · 数量", c->Amount);
    DesignUI::Screen::SetTextIn(slot, "Label · 名称", c->Name);
}

void BindPrices(const App::Screen& m, const Product& p) {
    m.SetText("Value · 原价", p.Original > 0 ? "原价 ¥" + Num(p.Original) : "");
    m.SetText("Value · 现价", "¥" + Num(p.Price));
    Node* discount = m.Find("Tag · 折扣");
    App::SetActive(discount, p.Original > 0);
    if (p.Original > 0)
        DesignUI::Screen::SetTextIn(discount, "T", Num(DiscountTenths(p.Price, p.Original)) + " 折");
    DesignUI::Screen::SetTextIn(m.Find("Btn · 购买"), "Label", "立即购买 ¥" + Num(p.Price));
}

// Pieces of confetti drift down in a sway, spinning and fading out.
void DropConfetti(const App::Screen& m) {
    Core::Rng rng = Core::Rng::FromClock();
    for (Node* piece : m.FindAll("Confetti")) {
        UIRect* rect = UIRect::Of(piece);
        if (!rect) continue;
        const Vec2 p0 = rect->AnchoredPosition;
        const float spin = static_cast<float>(rng.Range(-ConfettiSpin, ConfettiSpin));
        Platform::UICanvasGroup* group = Anim::Group(piece);
        Anim::To(
            piece, ConfettiSeconds,
            [piece, rect, p0, spin, group](float k) {
                rect->AnchoredPosition = {p0.X + 20 * std::sin(6 * k + p0.X), p0.Y - ConfettiFall * k};
                piece->LocalRotation = k * spin;
                group->Alpha = 1 - k * k;
            },
            Ease::Linear);
    }
}

void GrowArt(Node* art) {
    if (!art) return;
    art->LocalScale = {0, 0, 1};
    Anim::To(
        art, ArtGrowSeconds,
        [art](float k) {
            art->LocalScale = {k, k, 1};
        },
        Ease::OutBack);
}

// The rewards of a purchase as the celebration shows them: the contents, then what it switches on.
std::vector<PackContent> Rewards(const Product& p) {
    std::vector<PackContent> rewards = PackContents(p);
    if (p.NoAds) rewards.push_back({"去广告", "永久", "去广告", ""});
    if (p.MonthCard) rewards.push_back({"月卡", "30 天", "月卡", ""});
    return rewards;
}

// A skin stands as a live orb in its slot; anything else shows its icon.
void BindReward(App& app, Node* slot, const PackContent& r) {
    Node* preview = DesignUI::Screen::FindInQuiet(slot, "Skin Preview");
    Node* art = App::FindStartIn(slot, "Art ·");
    const bool skin = !r.Skin.empty();
    App::SetActive(preview, skin);
    App::SetActive(art, !skin);
    // The design draws each slot with only the part its example reward needs visible.
    if (Node* shown = skin ? preview : art) Anim::Group(shown)->Alpha = 1;
    if (skin) {
        Node* cell = App::FindStartIn(preview, "Skin Cell");
        App::SetActive(DesignUI::Screen::FindInQuiet(cell, "Inner Ring"), false);
        App::SetActive(DesignUI::Screen::FindInQuiet(cell, "Label"), false);
        if (UIRect* rect = UIRect::Of(cell)) {
            app.LiveOrb(cell, Game::Craft::SkinOf(r.Skin), OrbShare * rect->Size().X, 1, 0.88f, false, {});
        }
    } else {
        App::SetArt(art, r.Icon);
    }
    DesignUI::Screen::SetTextIn(slot, "Value · 数量", r.Amount);
    DesignUI::Screen::SetTextIn(slot, "Label", r.Name);
}

}  // namespace

void App::ShowCoins(int skin) {
    auto holder = std::make_shared<Screen>();
    Screen m = OpenModal(
        "coins", {"Freeze Scrim", "Modal Layer"}, [this, holder] { CloseModal(*holder); }, "Coin Panel");
    *holder = m;
    if (!m.Root) return;
    const bool forSkin = skin >= 0 && skin < static_cast<int>(Game::Theme::Skins.size());
    if (forSkin) {
        BindShortfall(m, Game::Theme::Skins[static_cast<size_t>(skin)]);
    } else {
        m.SetText("Title", "获取金币");
        m.SetText("Sub", "当前拥有 " + Anim::Thousands(Game::Save::Data().coins) + " 金币");
        SetActive(m.Find("Shortfall"), false);
    }
    DesignButton::Make(m.Find("Btn · 关闭"), [this, m] { CloseModal(m); });
    DesignButton::Make(m.Find("关闭"), [this, m] { CloseModal(m); });
    DesignButton::Make(m.Find("去闯关"),
                       [this, m] { CloseModal(m, [this] { StartLevel(LevelToEarnCoins(), false); }); });
}

void App::FlashCoins(const Screen& s) {
    Node* chip = s.Find("Coins");
    auto* box = chip ? chip->GetComponent<DesignBox>() : nullptr;
    if (!box) return;
    const Vec4 color = box->StrokeColor;
    const float width = box->StrokeWidth;
    const Vec4 red = Rgba(Game::Theme::FactionColors[2]);
    Anim::To(
        chip, FlashSeconds,
        [box, color, width, red](float k) {
            const float f = std::clamp(std::sin(std::numbers::pi_v<float> * k), 0.0f, 1.0f);
            box->StrokeColor = Mix(color, red, f);
            box->StrokeWidth = width + (FlashStroke - width) * f;
            box->SetVerticesDirty();
        },
        Ease::Linear);
}

void App::ShowPack(const Product& p, Action after) {
    auto holder = std::make_shared<Screen>();
    auto close = [this, holder, after] { CloseModal(*holder, after); };
    const bool starter = p.Id == Iap::Starter.Id;
    Tick tick;
    if (starter) {
        tick = [holder](float) {
            holder->SetText("Value · 倒计时", Game::Meta::Hms(Iap::StarterSecondsLeft(), true));
        };
    }
    Screen m =
        OpenModal("pack", {"Freeze Scrim", "Modal Layer"}, close, "Game Panel · 礼包", std::move(tick));
    *holder = m;
    if (!m.Root) return;
    DesignButton::Make(m.Find("Btn · 关闭"), close);
    m.SetText("Title", p.Title);
    m.SetText("Sub", p.Sub);
    Screen::SetTextIn(m.Find("Tag · 限时"), "T", p.Tag.value_or("限时"));
    SpinRaysAll(m);

    std::vector<Node*> slots = AllWithPrefix(m, "Item ·");
    SortReading(slots, PackRowTolerance);
    const std::vector<PackContent> contents = PackContents(p);
    for (size_t k = 0; k < slots.size(); ++k)
        BindPackSlot(slots[k], k < contents.size() ? &contents[k] : nullptr);
    CentreShownRows(slots);

    BindPrices(m, p);
    SetActive(m.Find("Countdown"), starter);
    if (starter) m.SetText("Value · 倒计时", Game::Meta::Hms(Iap::StarterSecondsLeft(), true));
    Buy(m, "Btn · 购买", p, after);
}

// The purchase finishes later, perhaps after the dialog has gone: the callback finds the shell and
// the button again rather than trusting what it saw when the purchase began. What was paid for is
// celebrated even when the dialog was closed meanwhile.
void App::Buy(const Screen& m, const std::string& btn, const Product& p, Action after) {
    Node* node = m.Find(btn);
    if (!node) return;
    DesignButton* button = DesignButton::Make(node, nullptr);
    const NodeRef ref = node->Ref();
    button->OnClick = [this, m, ref, p, after] {
        auto* b = ref ? ref.Get()->GetComponent<DesignButton>() : nullptr;
        if (!b || !b->Interactable()) return;
        if (!p.Available()) {
            Toast(NotForSale);
            return;
        }
        b->SetInteractable(false);
        Iap::Purchase(p, [m, ref, p, after](bool ok) {
            App* app = App::I;
            if (!app) return;
            if (ok) {
                // Closed by the player while paying, the dialog has already run `after`.
                const auto& open = app->Modals();
                const bool showing = std::any_of(open.begin(), open.end(),
                                                 [&m](const Modal& o) { return o.S.Root == m.Root; });
                app->CloseModal(m, [p, after = showing ? after : Action()] {
                    if (App::I) App::I->ShowPurchased(p, after);
                });
                return;
            }
            if (Node* n = ref.Get()) {
                if (auto* again = n->GetComponent<DesignButton>()) again->SetInteractable(true);
            }
            app->Toast(PayFailed);
        });
    };
}

void App::ShowPurchased(const Product& p, Action after) {
    auto holder = std::make_shared<Screen>();
    auto close = [this, holder, after] { CloseModal(*holder, after); };
    Screen m = OpenModal("bought", {"Scrim", "Deco · 光芒（慢转）", "Confetti", "Art · 礼包", "Content"},
                         close, "Content");
    *holder = m;
    if (!m.Root) return;
    DesignButton::Make(m.Find("Btn · 收下"), close);
    m.SetText("Sub", p.Title + "已到账，奖励已放进背包");
    SpinRaysAll(m);
    GrowArt(m.Find("Art · 礼包"));
    DropConfetti(m);

    std::vector<Node*> slots = AllWithPrefix(m, "Reward ·");
    std::stable_sort(slots.begin(), slots.end(),
                     [](Node* a, Node* b) { return OnCanvas(a).X < OnCanvas(b).X; });
    const std::vector<PackContent> rewards = Rewards(p);
    const size_t shown = std::min(slots.size(), rewards.size());
    const float w = slots.empty() || !UIRect::Of(slots[0]) ? 0 : UIRect::Of(slots[0])->Size().X;
    for (size_t k = 0; k < slots.size(); ++k) {
        Node* slot = slots[k];
        slot->SetActive(k < shown);
        if (k >= shown) continue;
        if (UIRect* rect = UIRect::Of(slot)) {
            rect->AnchoredPosition.X =
                (w + RewardGap) * (static_cast<float>(k) - (static_cast<float>(shown) - 1) / 2);
        }
        BindReward(*this, slot, rewards[k]);
        Anim::PopIn(slot, 0.3f + 0.08f * static_cast<float>(k), 0.6f, 0.35f);
    }
    if (Game::Feedback::I) Game::Feedback::I->Win();
}

}  // namespace Ovalisk::UI
