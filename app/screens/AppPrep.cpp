/*
 * Lets the player pick items before a level and starts the match with or without them. ShowPrep
 * fills in the level's facts, turns the designed cards into hidden templates and keeps the
 * screen's state in a Prep. Toggling, buying and watching an ad change the stock or the loadout
 * and then call Refresh, which rebuilds the item cards and the loadout slots from that state. The
 * start buttons put the loadout into a Match for BeginMatch. BuildMapPreview draws the level's
 * cells and obstacles as a small live map.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>

#include "app/shell/App.h"
#include "core/Chapters.h"
#include "core/Fac.h"
#include "core/Levels.h"
#include "game/match/Feedback.h"
#include "game/progress/Ads.h"
#include "game/progress/Items.h"
#include "game/progress/Save.h"
#include "game/progress/SaveData.h"
#include "game/progress/Stamina.h"
#include "platform/UICanvasGroup.h"
#include "platform/UIImage.h"
#include "platform/UIRect.h"
#include "platform/UIText.h"
#include "ui/DesignBox.h"
#include "ui/DesignButton.h"
#include "ui/Ease.h"
#include "ui/ImageInfo.h"
#include "ui/NodeCopy.h"
#include "ui/UIVector.h"

namespace Ovalisk::UI {

using Platform::Node;
using Platform::UIRect;
using Platform::UIText;
using Platform::Vec2;

namespace {

// The order counts: the first goals light up with the stars, and the third gets the level's par
// time as its text.
constexpr std::array<const char*, 3> Goals = {"Goal · 赢得对局", "Goal · 没有细胞失守", "Goal · 3:00 内获胜"};
constexpr Platform::Vec4 Gold{1, 211 / 255.0f, 92 / 255.0f, 1};
// How far the ad button fades once the day's item ads are used up.
constexpr float NoAdsAlpha = 0.45f;

// Where a card of the item column stands, as the design placed it.
struct Place {
    Node* Parent = nullptr;
    Vec2 Position;
    Vec2 Size;
};

// What the preparation screen keeps while it is open. Its callbacks reach it through a plain
// pointer; the screen's root owns it, so it goes with the screen and no callback keeps it alive.
struct Prep {
    int Idx = 0;
    // Chosen item ids without duplicates. The position in the list decides which slot shows the
    // item.
    std::vector<int> Loadout;
    // The places of the designed cards, in the order of PrepSlots; place i shows item
    // PrepOrder[i]. A null Parent means the design has no such card.
    std::array<Place, 5> Slots;
    // Hidden copies from which Refresh makes the visible cards and slots; null when the design
    // lacks the node.
    Node* Equipped = nullptr;
    Node* Owned = nullptr;
    Node* NotOwned = nullptr;
    Node* FilledSlot = nullptr;
    Node* EmptySlot = nullptr;
    Vec2 P1, P2;
    // What the last Refresh put on the screen. The next one destroys these nodes before it makes
    // new ones.
    std::array<Node*, 5> Cards{};
    std::array<Node*, 2> SlotNodes{};
    // Takes the id of the item whose card should pulse, or -1 for none.
    std::function<void(int)> Refresh;
    // Takes the item's id and the node that was tapped, which shakes when the item cannot be
    // equipped.
    std::function<void(int, Node*)> Toggle;
};

struct PrepOwner : Platform::Component {
    std::unique_ptr<Prep> State = std::make_unique<Prep>();
};

bool Holds(const std::vector<int>& loadout, int id) {
    return std::find(loadout.begin(), loadout.end(), id) != loadout.end();
}

// Does nothing while there is no Feedback instance; Connect keeps to the same rule.
void Haptic(int ms, int amplitude) {
    if (Game::Feedback::I) Game::Feedback::I->Haptic(ms, amplitude);
}

void Connect() {
    if (Game::Feedback::I) Game::Feedback::I->Connect();
}

// Searches depth first: a child is tested before its own children, and the start node itself is
// not tested.
Node* FirstImageNode(Node* node) {
    if (!node) return nullptr;
    for (size_t i = 0; i < node->ChildCount(); ++i) {
        Node* child = node->Child(i);
        if (child->GetComponent<Platform::UIImage>()) return child;
        if (Node* found = FirstImageNode(child)) return found;
    }
    return nullptr;
}

void ForEachLabel(Node* node, const std::function<void(UIText&)>& visit) {
    if (!node) return;
    if (UIText* t = node->GetComponent<UIText>()) visit(*t);
    for (size_t i = 0; i < node->ChildCount(); ++i) ForEachLabel(node->Child(i), visit);
}

void RedrawBoxes(Node* node) {
    if (!node) return;
    if (auto* box = node->GetComponent<DesignBox>()) box->SetVerticesDirty();
    for (size_t i = 0; i < node->ChildCount(); ++i) RedrawBoxes(node->Child(i));
}

Node* Instantiate(Node* tpl, const Place& at, bool keepWidth) {
    Node* node = NodeCopy::Copy(tpl, at.Parent);
    node->SetActive(true);
    UIRect* rect = UIRect::Of(node);
    // Anchored to a single point, the rect has a SizeDelta equal to its size, so the anchor must
    // be set before the position and width. With keepWidth the node takes the width of its place
    // and keeps its own height.
    rect->SetAnchor({0.5f, 0.5f});
    rect->AnchoredPosition = at.Position;
    if (keepWidth) rect->SizeDelta = {at.Size.X, rect->Size().Y};
    RedrawBoxes(node);
    return node;
}

// The search goes on behind the inserted text, so a replacement that contains the searched text
// does not loop: "a" to "aa" turns "aba" into "aabaa". The searched text must not be empty.
std::string Replace(std::string s, const std::string& from, const std::string& to) {
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}

// The item ads of a day: the item's own allowance, and never more than the shared slot still has.
int AdsLeft(int id) {
    // With 3 ads left for the item and 1 in the shared slot, the result is 1.
    return std::min(Game::Items::AdLeft(id), Game::Ads::Left(Game::AdSlot::ItemGet));
}

// An item for an ad. The offer may end after the screen is gone: the loadout and the cards are
// touched only while this very screen is still open.
void AdItem(App& app, Prep* prep, const Platform::NodeRef& screen, int id) {
    // The id is also the item's index in Items::All.
    const Game::ItemDef& item = Game::Items::All[static_cast<size_t>(id)];
    auto open = [&app, screen] { return screen && app.ScreenName() == "prep"; };
    App::AdOffer o;
    o.Slot = Game::AdSlot::ItemGet;
    o.Left = AdsLeft(id);
    o.Limit = Game::Items::AdDaily;
    o.Title = "领取道具";
    o.Icon = item.Icon;
    o.Name = item.Name;
    o.Desc = item.Desc;
    o.Amount = "+1";
    o.Claimed = item.Name + " +1";
    // The item and the ad count are booked even if the screen has closed. Only the loadout depends
    // on open(), which is tested before prep is touched because prep goes with the screen.
    o.Grant = [prep, open, id] {
        Game::Items::Add(id, 1);
        Game::Items::MarkAd(id);
        // Equips the new item at once if a slot is still free and it is not equipped already.
        if (open() && prep->Loadout.size() <= 1 && !Holds(prep->Loadout, id)) prep->Loadout.push_back(id);
    };
    o.After = [id] { return "拥有 ×" + std::to_string(Game::Items::Have(id)); };
    o.Done = [prep, open, id] {
        if (open()) prep->Refresh(id);
    };
    app.ShowAdOffer(o);
}

// With a whole number of cycles the sine ends at zero, so the node returns to the scale it had. An
// amount of 0.05 with one cycle swells it to 1.05 times and back.
void Pulse(Node* node, float amount, float cycles, float dur) {
    if (!node) return;
    const Platform::Vec3 base = node->LocalScale;
    Anim::To(node, dur, [node, base, amount, cycles](float k) {
        const float s = 1 + amount * std::sin(cycles * std::numbers::pi_v<float> * k);
        node->LocalScale = {base.X * s, base.Y * s, 1};
    }, Ease::OutCubic);
}

}  // namespace

void App::ShowPrep(int idx) {
    if (idx < 0 || idx >= Core::Levels::Count) return;
    if (!Game::Save::Data().itemGiftShown) {
        // The gift comes before the first preparation and then calls ShowPrep again. By then
        // itemGiftShown must be set, or the gift would open once more.
        ShowItemGift([this, idx] { ShowPrep(idx); });
        return;
    }
    EnsureDemo();
    const Core::LevelDef& def = Core::Levels::All()[static_cast<size_t>(idx)];
    const Core::Chapter& chapter = Core::Chapters::Of(idx);
    Screen s = OpenScreen("prep", {"Scrim", "Header", "Top Right · 培养液 + 金币", "Level Card", "Items Column"});
    const int chapterIndex = chapter.Index;
    SetBack([this, chapterIndex] { ShowLevels(chapterIndex); });
    DesignButton::Make(s.Find("Btn · 返回"), [this, chapterIndex] { ShowLevels(chapterIndex); });
    BindTopChips(s);
    // Everything below needs the root, which also carries the Prep state.
    if (!s.Root) return;

    const std::string title = "LEVEL " + Two(idx + 1) + "  ·  " + def.Name;
    ForEachLabel(s.Find("Title"), [&](UIText& t) {
        // Only labels that already begin with LEVEL are rewritten; other texts under the title
        // stay.
        if (t.Text().starts_with("LEVEL")) t.SetText(title);
    });
    s.SetText("Value · 关卡编号", Two(idx + 1));
    s.SetText("Label · 关卡名称", def.Name);
    s.SetText("Label · 章节", chapter.Area + " · " + chapter.Name);

    const Game::SaveData& save = Game::Save::Data();
    const int stars = save.StarsOf(idx);
    Screen::SetTextIn(s.Find(Goals[2]), "Label", Clock(def.Par) + " 内获胜");
    std::shared_ptr<Platform::Texture> lit, unlit;
    std::array<Platform::UIImage*, 3> goalImages{};
    for (size_t i = 0; i < Goals.size(); ++i) {
        Node* image = FirstImageNode(s.Find(Goals[i]));
        if (!image) continue;
        goalImages[i] = image->GetComponent<Platform::UIImage>();
        if (auto* info = image->GetComponent<ImageInfo>()) {
            // The design itself supplies both looks: an image whose Avg.Z is below 0.6 counts as
            // lit, another as unlit. The first texture of each kind is kept.
            std::shared_ptr<Platform::Texture>& look = info->Avg.Z < 0.6f ? lit : unlit;
            if (!look) look = goalImages[i]->GetTexture();
        }
    }
    // Needs both looks, otherwise the goals stay as designed. The goals light up by number of
    // stars, from the first on: 2 stars light the first two, whichever goals were reached.
    if (lit && unlit) {
        for (size_t i = 0; i < goalImages.size(); ++i) {
            if (goalImages[i]) goalImages[i]->SetTexture(static_cast<int>(i) < stars ? lit : unlit);
        }
    }
    if (stars == 0) {
        s.SetText("Value · 最佳", "尚未通关");
    } else {
        std::string best;
        for (int i = 0; i < 3; ++i) best += i < stars ? "★" : "☆";
        // A finished level without a stored time shows the par time instead.
        const float time = save.BestTime(idx) > 0 ? save.BestTime(idx) : def.Par;
        s.SetText("Value · 最佳", best + " · " + Clock(time));
    }
    BuildMapPreview(s, def);

    Prep* prep = s.Root->AddComponent<PrepOwner>()->State.get();
    prep->Idx = idx;
    // The last loadout is offered again, but the stock may have changed since: items no longer
    // owned, the revive item and duplicates are left out, and CarryMax ends the list.
    for (int id : _lastLoadout) {
        if (static_cast<int>(prep->Loadout.size()) >= Game::Items::CarryMax) break;
        if (id != Game::Items::Revive && Game::Items::Have(id) >= 1 && !Holds(prep->Loadout, id))
            prep->Loadout.push_back(id);
    }

    Node* holder = DesignUI::NewRect(s.Root, "Templates");
    // The holder is inactive, so the templates under it stay out of sight.
    holder->SetActive(false);
    auto copy = [&](const char* name) {
        Node* n = s.Find(name);
        return n ? NodeCopy::Copy(n, holder) : nullptr;
    };
    // The designed cards show different states, and three of them serve as templates: equipped,
    // owned and not owned. They are copied before the loop below hides the originals.
    prep->Equipped = copy(PrepSlots[0]);
    prep->Owned = copy(PrepSlots[2]);
    prep->NotOwned = copy(PrepSlots[3]);
    for (size_t i = 0; i < PrepSlots.size(); ++i) {
        Node* n = s.Find(PrepSlots[i]);
        if (!n) continue;
        // The place is noted before the card is hidden, so Refresh can put its own card there.
        prep->Slots[i] = {n->Parent(), UIRect::Of(n)->AnchoredPosition, UIRect::Of(n)->Size()};
        n->SetActive(false);
    }
    Node* filled = s.Find("Slot 1 · 已装备");
    Node* empty = s.Find("Slot 2 · 空");
    // Both looks are needed. If one is missing, Refresh draws no loadout slots and the designed
    // ones stay visible.
    if (filled && empty) {
        prep->FilledSlot = NodeCopy::Copy(filled, holder);
        prep->EmptySlot = NodeCopy::Copy(empty, holder);
        prep->P1 = UIRect::Of(filled)->AnchoredPosition;
        prep->P2 = UIRect::Of(empty)->AnchoredPosition;
        filled->SetActive(false);
        empty->SetActive(false);
    }
    Node* counter = s.Find("Value · 已选数量");
    Node* start = s.Find("Btn · 开始战斗");
    Node* plain = s.Find("Btn · 不带道具直接开打");
    Node* slotsParent = s.Find("Loadout Slots");
    SetCost(Screen::FindIn(start, "Cost ⚡1"), idx);
    SetCost(Screen::FindIn(plain, "Cost ⚡1"), idx);

    auto buy = [this, prep](int id, Node* node) {
        const Game::ItemDef& item = Game::Items::All[static_cast<size_t>(id)];
        // Too few coins are caught before Buy, so that the player is led to the coin panel. A
        // refusal by Buy itself changes nothing on the screen.
        if (Game::Save::Data().coins < item.Price) {
            Anim::Shake(node, 8, 0.3f);
            ShowCoins(-1);
            return;
        }
        if (!Game::Items::Buy(id)) return;
        Connect();
        Toast(item.Name + " +1");
        if (prep->Loadout.size() <= 1 && !Holds(prep->Loadout, id)) prep->Loadout.push_back(id);
        prep->Refresh(id);
    };
    prep->Toggle = [this, prep](int id, Node* node) {
        auto& loadout = prep->Loadout;
        // Tested before the stock and the limit, so an equipped item can always be taken off
        // again.
        if (Holds(loadout, id)) {
            std::erase(loadout, id);
            Haptic(10, 80);
            prep->Refresh(-1);
        } else if (Game::Items::Have(id) <= 0) {
            Anim::Shake(node, 8, 0.3f);
            Toast("还没有这个道具：可以用金币买，或看广告领取");
        } else if (static_cast<int>(loadout.size()) >= Game::Items::CarryMax) {
            Anim::Shake(node, 8, 0.3f);
            Toast("每局最多带 " + std::to_string(Game::Items::CarryMax) + " 个道具");
        } else {
            loadout.push_back(id);
            Connect();
            // Only equipping names the item, so its new card pulses; taking an item off refreshes
            // with -1.
            prep->Refresh(id);
        }
    };
    Prep* raw = prep;
    // Carries a reference to the screen's root, by which AdItem later tells whether this screen is
    // still there.
    auto adItem = [this, raw, screen = s.Root->Ref()](int id) { AdItem(*this, raw, screen, id); };
    // Rebuilds everything instead of changing single cards, because a card's state decides which
    // template it comes from. The plain pointer is enough, since this function is itself stored in
    // the Prep it points to.
    prep->Refresh = [raw, buy, adItem, counter, start, plain, slotsParent](int bump) {
        Prep& p = *raw;
        for (size_t i = 0; i < p.Slots.size(); ++i) {
            const int id = PrepOrder[i];
            const Game::ItemDef& item = Game::Items::All[static_cast<size_t>(id)];
            // The old card goes and its entry is cleared first, so a place skipped below does not
            // keep a dead pointer.
            if (p.Cards[i]) p.Cards[i]->Destroy();
            p.Cards[i] = nullptr;
            const bool equipped = Holds(p.Loadout, id);
            const int have = Game::Items::Have(id);
            // Equipped goes before owned: an item in the loadout shows the equipped card whatever
            // its stock.
            Node* tpl = equipped ? p.Equipped : have > 0 ? p.Owned : p.NotOwned;
            if (!tpl || !p.Slots[i].Parent) continue;
            Node* card = Instantiate(tpl, p.Slots[i], true);
            card->SetName("Card " + item.Name);
            p.Cards[i] = card;
            SetArt(FindStartIn(card, "Art ·"), item.Icon);
            Screen::SetTextIn(card, "Label · 道具名", item.Name);
            Screen::SetTextIn(card, "Desc", Replace(item.Desc, "局内释放：", "局内："));
            Screen::SetTextIn(card, "Value · 拥有数量", have > 0 ? "拥有 ×" + std::to_string(have) : "未拥有");
            Node* statusNode = Screen::FindIn(card, "Label · 状态");
            if (UIText* status = Screen::TextOf(statusNode)) {
                status->SetWrap(false);
                if (equipped) {
                    status->SetText("已装备");
                } else if (have > 0) {
                    status->SetText("点击装备");
                } else {
                    status->SetText(std::to_string(item.Price) + " 金币购买");
                    status->SetColor(Gold);
                    // Only an item not owned gets a button on its status label, which buys it. A
                    // tap elsewhere on that card goes to Toggle, which explains how to get the
                    // item.
                    DesignButton::Make(statusNode, [buy, id, statusNode] { buy(id, statusNode); });
                }
            }
            Node* ad = FindStartIn(card, "Btn · 看广告");
            if (!ad) ad = FindStartIn(card, "Btn · 广告");
            if (ad) {
                const bool left = AdsLeft(id) > 0;
                Screen::SetTextIn(ad, "T", left ? "看广告 +1" : "今日已领完");
                // With no ads left the button stays visible, but it is faded and takes no taps.
                DesignButton::Make(ad, [adItem, id] { adItem(id); })->SetInteractable(left);
                Anim::Group(ad)->Alpha = left ? 1 : NoAdsAlpha;
            }
            DesignButton::Make(card, [raw, id, card] { raw->Toggle(id, card); });
            if (id == bump) Pulse(card, 0.05f, 1, 0.3f);
        }
        for (Node*& slot : p.SlotNodes) {
            if (slot) slot->Destroy();
            slot = nullptr;
        }
        if (slotsParent && p.FilledSlot && p.EmptySlot) {
            for (size_t k = 0; k < p.SlotNodes.size(); ++k) {
                // With one item chosen, the first slot is filled and the second empty.
                const bool full = k < p.Loadout.size();
                const Place at{slotsParent, k == 0 ? p.P1 : p.P2, {}};
                Node* slot = Instantiate(full ? p.FilledSlot : p.EmptySlot, at, false);
                p.SlotNodes[k] = slot;
                if (!full) continue;
                const int id = p.Loadout[k];
                Node* art = FindStartIn(slot, "Art ·");
                // If the slot has no art node of its own, the icon goes on the slot itself.
                SetArt(art ? art : slot, Game::Items::All[static_cast<size_t>(id)].Icon);
                DesignButton::Make(slot, [raw, id, slot] { raw->Toggle(id, slot); });
            }
        }
        if (UIText* t = Screen::TextOf(counter))
            t->SetText("已选 " + std::to_string(p.Loadout.size()) + " / " + std::to_string(Game::Items::CarryMax));
        Screen::SetTextIn(start, "Label", "开始战斗");
        // Starting without items is offered only while some are chosen; with an empty loadout both
        // buttons would do the same.
        SetActive(plain, !p.Loadout.empty());
    };
    // The first run fills the screen. It comes after Toggle and Refresh are set, because the cards
    // it makes call them.
    prep->Refresh(-1);

    Node* box = Screen::FindIn(s.Find("Checkbox · 以后直接开打"), "Box");
    // Reads the saved flag each time, so it has to run after the flag changes.
    auto paint = [box] {
        auto* b = box ? box->GetComponent<DesignBox>() : nullptr;
        if (!b) return;
        const uint32_t c = Game::Theme::FactionColor(Core::Fac::Player, 0);
        b->HasFill = true;
        b->Fill = Game::Save::Data().skipPrep
                      ? Platform::Vec4{Game::Theme::R(c) / 255.0f, Game::Theme::G(c) / 255.0f, Game::Theme::B(c) / 255.0f, 1}
                      : Platform::Vec4{1, 1, 1, 0.04f};
        b->SetVerticesDirty();
    };
    paint();
    DesignButton::Make(s.Find("Checkbox · 以后直接开打"), [this, paint] {
        Game::SaveData& d = Game::Save::Data();
        d.skipPrep = !d.skipPrep;
        // Written at once; PrepEnabled reads the same flag the next time a level starts.
        Game::Save::Write();
        paint();
        if (d.skipPrep) Toast("以后直接开打 · 可在设置里改回");
    });

    auto go = [this, prep](bool withItems) {
        Match m;
        m.Level = prep->Idx;
        m.Aid = prep->Idx == _aidLevel;
        // Without items the match gets an empty list, but the loadout is still remembered below
        // and offered again next time.
        if (withItems) m.Items = prep->Loadout;
        _lastLoadout = prep->Loadout;
        // Without stamina the start waits for the stamina panel, which runs it once there is some.
        if (Game::Stamina::Costs(prep->Idx) && Game::Stamina::Value() <= 0) {
            // The match is held by value, so the start no longer needs this screen or its Prep.
            ShowStaminaPanel(prep->Idx, [this, m] { BeginMatch(m); });
            return;
        }
        BeginMatch(std::move(m));
    };
    DesignButton::Make(start, [go] { go(true); });
    DesignButton::Make(plain, [go] { go(false); });
    Anim::RiseIn(s.Find("Level Card"), 0.05f, 40, 0.32f);
    Anim::RiseIn(s.Find("Items Column"), 0.12f, 40, 0.32f);
}

// Scales the level's layout to fit the preview and draws it again on each call of Draw, so that
// colours that depend on time keep moving.
void App::BuildMapPreview(const Screen& s, const Core::LevelDef& lvl) {
    Node* preview = s.Find("Map Preview");
    UIRect* rect = UIRect::Of(preview);
    if (!rect) return;
    // Hides what the design drew except for the tag. This must come before the live map is added,
    // or the map would be hidden too.
    for (size_t i = 0; i < preview->ChildCount(); ++i) {
        Node* child = preview->Child(i);
        child->SetActive(child->Name() == "Tag");
    }
    const auto enemies = std::count_if(lvl.Cells.begin(), lvl.Cells.end(), [](const Core::CellDef& c) {
        return c.F == Core::Fac::Red || c.F == Core::Fac::Orange;
    });
    Screen::SetTextIn(Screen::FindIn(preview, "Tag"), "T", "地图预览 · 敌方 " + std::to_string(enemies) + " 个起点");
    UIVector* map = NewVector(preview, "Live Map");
    if (!map) return;
    // The largest distances from the centre along each axis. Starting at 1 avoids a division by
    // zero when all cells lie at the origin.
    float bx = 1, by = 1;
    for (const Core::CellDef& c : lvl.Cells) {
        bx = std::max(bx, std::fabs(c.X));
        by = std::max(by, std::fabs(c.Y));
    }
    const Vec2 size = rect->Size();
    // One scale for both axes keeps the layout's shape, and the smaller one fits both. In a
    // preview of 400 by 300 with bx 8 and by 5, 176 / 8 is 22 and 120 / 5 is 24, so k is 22. The
    // 24 and 30 leave a margin for the circles.
    const float k = std::min((size.X / 2 - 24) / bx, (size.Y / 2 - 30) / by);
    auto t = std::make_shared<float>(0);
    // The level is copied into the callback, so drawing does not depend on the caller's reference.
    map->Draw = [level = lvl, k, t](Game::VectorMesh& m, float dt) {
        *t += dt;
        // Small obstacles stay visible: a scaled radius of 2.5 is drawn as 4.
        for (const Core::ObstacleDef& o : level.Obstacles)
            m.Circle(k * o.X, k * o.Y, std::max(4.0f, k * o.R), Game::PackRgba(40, 50, 66, 255));
        for (const Core::CellDef& c : level.Cells) {
            // Energy sets the radius between 5 and 11: 40 gives 8, and from 80 on it stays at 11.
            const float r = 5 + 6 * std::clamp(c.E / 80, 0.0f, 1.0f);
            const uint32_t col = Game::Theme::FactionColor(c.F, *t);
            // Owned cells get a glow and their full colour; neutral ones are fainter and have no
            // glow, so the starting points stand out.
            if (c.F != Core::Fac::Neutral) {
                m.GlowCircle(k * c.X, k * c.Y, r, 5, Game::Theme::A(col, 0.5f));
                m.Circle(k * c.X, k * c.Y, r, col);
            } else {
                m.Circle(k * c.X, k * c.Y, r, Game::Theme::A(col, 0.75f));
            }
        }
    };
}

}  // namespace Ovalisk::UI
