/*
 * Builds the row of active items under the HUD and runs their effects. A press either activates an
 * item at once or opens a pick, in which case the view's PickCell callback shields the chosen cell
 * and then activates the item. Activate records the use and the end time in world time; from then
 * on the tick reads those to drive the countdown, the ring, the used-up look and the end of
 * Haste's modifiers. The bar holds a plain pointer to the view, so it goes through LiveView, and
 * the returned tick must keep running for effects to be undone.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>
#include <optional>
#include <vector>

#include "app/shell/App.h"
#include "core/AIController.h"
#include "core/Cell.h"
#include "core/Fac.h"
#include "core/World.h"
#include "game/draw/Theme.h"
#include "game/match/Feedback.h"
#include "game/match/GameView.h"
#include "game/progress/Items.h"
#include "platform/UICanvasGroup.h"
#include "platform/UIRect.h"
#include "platform/UIText.h"
#include "ui/DesignButton.h"
#include "ui/NodeCopy.h"
#include "ui/UIVector.h"

namespace Ovalisk::UI {

using Game::Items;
using Platform::Node;
using Platform::UIRect;

namespace {

constexpr const char* Design = "itembar";
constexpr const char* BarPart = "Item Bar";
constexpr const char* BannerPart = "Hint Banner · 选择细胞";
constexpr const char* SheetPart = "Spec · 道具按钮 4 态（不在游戏中显示）";
constexpr const char* ButtonPrefix = "Item Btn · 冰封抑菌";

// Distance between the centres of neighbouring buttons; EdgeInset is the distance from the row's
// right edge to the centre of the last one.
constexpr float Spacing = 146;
constexpr float EdgeInset = 56;
constexpr float RingSize = 140;
constexpr float RingR = 60;
constexpr float UsedAlpha = 0.3f;
constexpr float HasteExtend = 1.8f;
constexpr float HasteCost = 0.7f;
constexpr uint32_t RunColor = Game::PackRgba(92, 216, 255, 255);
constexpr uint32_t PickColor = Game::PackRgba(190, 140, 255, 255);

void Haptic(int ms, int amplitude) {
    if (Game::Feedback::I) Game::Feedback::I->Haptic(ms, amplitude);
}

// An item without a text gets no toast. The seconds named here are plain text and do not follow
// ItemDef::Duration, so change the two together.
const char* ToastOf(int id) {
    switch (id) {
        case Items::Freeze: return "冰封抑菌：敌方 8 秒不做新决策";
        case Items::Haste: return "疾速鞭毛：30 秒内触手更快、更省";
        case Items::Wall: return "壁膜加固：20 秒内受到的伤害减半";
        default: return nullptr;
    }
}

// The active items a match carries, in its order; unknown ids and repeats are left out, since an
// item is used at most once a match.
std::vector<int> ActiveItems(const std::vector<int>& carried) {
    std::vector<int> ids;
    for (int id : carried) {
        // The range test comes first because the id indexes Items::All on the next line.
        if (id < 0 || id >= Items::Count) continue;
        if (Items::All[static_cast<size_t>(id)].Kind != Game::ItemKind::Active) continue;
        if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    }
    return ids;
}

struct ItemButton {
    int Id = 0;
    Node* Self = nullptr;
    Node* Art = nullptr;
    Node* Countdown = nullptr;
    Platform::UIText* Value = nullptr;
    UIVector* Ring = nullptr;
    // The second on the countdown label, and whether the used-up look is on.
    int Shown = -1;
    bool Spent = false;
    // What the ring shows now; it is redrawn only when one of these changes.
    float DrawnF = -1;
    bool DrawnPick = false;
    float DrawnGlow = -1;
};

// The bar of one match. The HUD's layer owns it, so it goes with the HUD; the view's pick callback
// is taken back before that.
struct ItemBar {
    App* Shell = nullptr;
    // Tells whether the view's node still exists; View alone would dangle after the view is
    // destroyed.
    Platform::NodeRef ViewNode;
    Game::GameView* View = nullptr;
    Node* Banner = nullptr;
    Node* EmptyTpl = nullptr;
    std::vector<ItemButton> Buttons;
    // World time at which each item's effect ends, indexed by item id; empty until the item is
    // used.
    std::array<std::optional<float>, Items::Count> Until{};
    std::array<bool, Items::Count> Used{};
    // Id of the item waiting for a target cell, or -1 for none.
    int Picking = -1;
    // Sum of frame times, used for the pulse of the ring; effects are timed by the world's own
    // clock instead.
    float Clock = 0;

    Game::GameView* LiveView() const { return ViewNode ? View : nullptr; }

    // A refused press, on a used item or a decided match, answers with a short haptic. An item
    // that needs a target is not spent here: the first press opens the pick and a second press on
    // the same button cancels it.
    void Press(size_t i) {
        Game::GameView* view = LiveView();
        // The pause dialog covers the bar; should a press still get through, the frozen match
        // takes no orders.
        if (view && view->Paused) return;
        const int id = Buttons[i].Id;
        if (!view || view->Ended() || Used[static_cast<size_t>(id)]) {
            Haptic(20, 60);
            return;
        }
        if (!Items::All[static_cast<size_t>(id)].NeedsTarget) {
            Activate(*view, id);
        } else if (Picking == id) {
            StopPicking();
        } else {
            StartPicking(*view, id);
        }
    }

    // Starting a pick for another item while one is open simply replaces both Picking and the
    // callback.
    void StartPicking(Game::GameView& view, int id) {
        Picking = id;
        if (Banner) {
            Banner->SetActive(true);
            Anim::RiseIn(Banner, 0, -20, 0.25f);
        }
        view.PickCell = [this, id](Core::Cell* cell) {
            Game::GameView* v = LiveView();
            // A pick that hits no cell closes the banner without using up the item. The shield is
            // applied here because Activate does not know the cell.
            if (cell && v) {
                v->Shield(*cell, Items::All[static_cast<size_t>(id)].Duration);
                Activate(*v, id);
            }
            StopPicking();
            return true;
        };
    }

    void StopPicking() {
        // Does nothing when no pick is open, so it can be called each frame, and the view's
        // callback is cleared only if this bar has set one.
        if (Picking < 0) return;
        Picking = -1;
        if (Banner) Banner->SetActive(false);
        if (Game::GameView* v = LiveView()) v->PickCell = nullptr;
    }

    void Activate(Game::GameView& view, int id) {
        const Game::ItemDef& item = Items::All[static_cast<size_t>(id)];
        Core::World& world = *view.World();
        Used[static_cast<size_t>(id)] = true;
        // Used at time 50 with a duration of 30, the effect runs until 80 on the world's clock.
        Until[static_cast<size_t>(id)] = world.Time + item.Duration;
        if (Game::Feedback::I) Game::Feedback::I->Connect();
        Haptic(25, 140);
        if (id == Items::Freeze) {
            // Freeze hands its duration to each AI that is not the player's, and the bar does not
            // touch it again. Haste instead changes the world's multipliers, which stay until
            // Refresh sets them back.
            for (const auto& ai : view.AIs()) {
                if (ai->Faction != Core::Fac::Player) ai->FrozenFor = item.Duration;
            }
        } else if (id == Items::Haste) {
            world.Mods.ExtendMul[Core::Fac::Player] = HasteExtend;
            world.Mods.CostMul[Core::Fac::Player] = HasteCost;
        }
        if (const char* text = ToastOf(id)) Shell->Toast(text);
    }

    void Tick(float dt) {
        Clock += dt;
        Game::GameView* view = LiveView();
        if (!view) return;
        // A decided match drops its pick; the banner must not linger under the result.
        if (view->Ended()) StopPicking();
        Core::World& world = *view->World();
        for (ItemButton& b : Buttons) Refresh(b, world);
    }

    // Derives the button's state from Used and Until: not used yet, running, or finished. A
    // duration of zero is finished at once, because the end time itself no longer counts as
    // running.
    void Refresh(ItemButton& b, Core::World& world) {
        const size_t id = static_cast<size_t>(b.Id);
        const float t = world.Time;
        const bool running = Until[id] && t < *Until[id];
        const bool finished = Used[id] && !running;
        // Ends Haste by restoring both multipliers. Once ExtendMul is back at 1 the test fails, so
        // the reset is not repeated.
        if (b.Id == Items::Haste && finished && world.Mods.ExtendMul[Core::Fac::Player] > 1) {
            world.Mods.ExtendMul[Core::Fac::Player] = 1;
            world.Mods.CostMul[Core::Fac::Player] = 1;
        }
        App::SetActive(b.Countdown, running);
        if (running && b.Value) {
            // Rounded up, so 7.2 seconds left reads 8s and the label does not show 0s while the
            // effect still runs.
            const int left = static_cast<int>(std::ceil(*Until[id] - t));
            if (left != b.Shown) {
                b.Shown = left;
                char text[16];
                std::snprintf(text, sizeof text, "%ds", left);
                b.Value->SetText(text);
            }
        }
        if (finished && !b.Spent) MarkSpent(b);
        const float duration = Items::All[id].Duration;
        // The ring gets the share of time left, from 1 down to 0; the duration test guards the
        // division.
        DrawRing(b, running && duration > 0 ? (*Until[id] - t) / duration : 0);
    }

    // Called once per button, when the effect has ended and not when the item is tapped. Without a
    // template the button is still dimmed.
    void MarkSpent(ItemButton& b) {
        b.Spent = true;
        if (b.Art) Anim::Group(b.Art)->Alpha = UsedAlpha;
        if (!EmptyTpl) return;
        Node* empty = NodeCopy::Copy(EmptyTpl, b.Self);
        empty->SetName("Empty");
        empty->SetActive(true);
        UIRect* rect = UIRect::Of(empty);
        rect->SetAnchor({0.5f, 0.5f});
        rect->AnchoredPosition = {0, 0};
    }

    void DrawRing(ItemButton& b, float f) {
        if (!b.Ring) return;
        const bool pick = b.Id == Picking;
        // The glow swings between 0.5 and 0.9, about once every 0.8 seconds. It changes from frame
        // to frame, so a button being picked is redrawn continually while an idle one is left
        // alone.
        const float glow = pick ? 0.5f + 0.4f * (0.5f + 0.5f * std::sin(8 * Clock)) : 0;
        if (f == b.DrawnF && pick == b.DrawnPick && glow == b.DrawnGlow) return;
        b.DrawnF = f;
        b.DrawnPick = pick;
        b.DrawnGlow = glow;
        Game::VectorMesh& m = b.Ring->V;
        m.Clear();
        const uint32_t c = pick ? PickColor : RunColor;
        if (pick) {
            m.GlowRing(0, 0, RingR, 3, 6, Game::Theme::A(c, glow));
            m.Ring(0, 0, RingR, 3, c);
        } else if (f > 0) {
            // What is left of the effect shrinks towards the top.
            constexpr float Top = std::numbers::pi_v<float> / 2;
            // With a quarter left, f = 0.25, the arc starts at 0 and ends at Top, a quarter
            // circle; f = 1 gives the full circle.
            const float from = Top - 2 * std::numbers::pi_v<float> * f;
            m.Ring(0, 0, RingR, 6, Game::Theme::A(Game::Theme::White, 0.12f));
            m.Arc(0, 0, RingR, 6, from, Top, Game::Theme::A(c, 0.5f), 0, 4);
            m.Arc(0, 0, RingR, 6, from, Top, c);
        }
        b.Ring->SetVerticesDirty();
    }
};

struct ItemBarOwner : Platform::Component {
    std::unique_ptr<ItemBar> State = std::make_unique<ItemBar>();

protected:
    // The view may outlive the HUD; it must not keep a pick that calls into a bar that is gone.
    void OnDestroy() override {
        Game::GameView* view = State->LiveView();
        // Picking tells whether the callback is this bar's own, so one set by other code is left
        // in place.
        if (State->Picking >= 0 && view) view->PickCell = nullptr;
    }
};

void HideChildren(Node* node) {
    if (!node) return;
    for (size_t i = 0; i < node->ChildCount(); ++i) node->Child(i)->SetActive(false);
}

}  // namespace

// Returns an empty Tick when the match carries no active item or the HUD, view or design parts are
// not there; the caller then adds nothing.
App::Tick App::BuildItemBar(const Screen& hud, const Match& m) {
    const std::vector<int> ids = ActiveItems(m.Items);
    Game::GameView* view = View();
    if (ids.empty() || !hud.Root || !view) return nullptr;
    Screen s = DesignUI::Build(Design, hud.Root, true, {BarPart, BannerPart, SheetPart});
    if (!s.Root) return nullptr;
    Node* row = s.Find(BarPart);
    Node* design = FindPrefix(s, ButtonPrefix);
    if (!row || !design) {
        // Removes the layer already built, so the raw design does not stay on screen.
        s.Root->Destroy();
        return nullptr;
    }
    // The templates are copied into an inactive holder before the design's own buttons and state
    // sheet are hidden below, so the copies keep the look the design gave them.
    Node* holder = DesignUI::NewRect(s.Root, "Templates");
    holder->SetActive(false);
    Node* tpl = NodeCopy::Copy(design, holder);
    Node* emptyDesign = Screen::FindIn(s.Find("State · 已用完"), "Empty");
    Node* emptyTpl = emptyDesign ? NodeCopy::Copy(emptyDesign, holder) : nullptr;
    Node* banner = s.Find(BannerPart);
    SetActive(banner, false);
    SetActive(s.Find("Label · 点选中"), false);
    HideChildren(row);
    SetActive(FindPrefix(s, "Spec ·"), false);

    ItemBar& bar = *s.Root->AddComponent<ItemBarOwner>()->State;
    bar.Shell = this;
    bar.View = view;
    bar.ViewNode = view->GetNode()->Ref();
    bar.Banner = banner;
    bar.EmptyTpl = emptyTpl;
    const float barW = UIRect::Of(row)->Size().X;
    const size_t n = ids.size();
    for (size_t i = 0; i < n; ++i) {
        const Game::ItemDef& item = Items::All[static_cast<size_t>(ids[i])];
        Node* button = NodeCopy::Copy(tpl, row);
        button->SetName("Item " + item.Name);
        button->SetActive(true);
        UIRect* rect = UIRect::Of(button);
        rect->SetAnchor({0.5f, 0.5f});
        // Lays the buttons out from the right edge. In a row 800 wide, three buttons land at 52,
        // 198 and 344.
        rect->AnchoredPosition = {barW / 2 - EdgeInset - Spacing * static_cast<float>(n - 1 - i), 0};
        ItemButton b;
        b.Id = item.Id;
        b.Self = button;
        b.Art = FindStartIn(button, "Art ·");
        SetArt(b.Art, item.Icon);
        // The design's count badge and still ring are hidden; the live ring created below takes
        // the ring's place.
        SetActive(Screen::FindIn(button, "Badge · 数量"), false);
        SetActive(Screen::FindIn(button, "Ring · 倒计时"), false);
        b.Countdown = Screen::FindIn(button, "Countdown");
        SetActive(b.Countdown, false);
        b.Value = Screen::TextOf(Screen::FindIn(b.Countdown, "Value · 倒计时"));
        b.Ring = NewVector(button, "Ring Live");
        if (b.Ring) {
            // Moved last among its siblings so that it draws over the rest of the button.
            b.Ring->GetNode()->SetAsLastSibling();
            UIRect::Of(b.Ring->GetNode())->SizeDelta = {RingSize, RingSize};
        }
        bar.Buttons.push_back(b);
        // Captures the index, not a pointer to the button, because the vector may move its
        // elements as it grows.
        DesignButton::Make(button, [&bar, i] { bar.Press(i); });
        Anim::PopIn(button, 0.3f + 0.08f * static_cast<float>(i), 0.6f, 0.35f);
    }
    // The bar is destroyed with the layer's root, so owner is checked before bar is used.
    return [&bar, owner = s.Root->Ref()](float dt) {
        if (owner) bar.Tick(dt);
    };
}

}  // namespace Ovalisk::UI
