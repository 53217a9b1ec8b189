/*
 * Builds the main menu around the level the player has reached. ShowMenu opens the screen, works
 * out that level and its chapter's stars, and passes both to the buttons, the continue card and
 * the orb. The entrance animation and the breathing glow come last, once texts and buttons are in
 * place. BindTopChips and SetCost do not depend on the menu and take the screen or chip to fill as
 * a parameter.
 */
#include <algorithm>
#include <cmath>
#include <memory>

#include "app/shell/App.h"
#include "core/Chapters.h"
#include "core/Levels.h"
#include "game/progress/Save.h"
#include "game/progress/SaveData.h"
#include "game/progress/Stamina.h"
#include "platform/UICanvasGroup.h"
#include "platform/UIRect.h"
#include "platform/UIText.h"
#include "ui/CoinChip.h"
#include "ui/DesignBox.h"
#include "ui/DesignButton.h"
#include "ui/Ease.h"
#include "ui/StaminaChip.h"

namespace Ovalisk::UI {

using Platform::Node;
using Platform::UIRect;

namespace {

constexpr std::array<const char*, 4> EntrancePills = {"Pill · 开始游戏", "Pill · 关卡选择", "Pill · 商城",
                                                      "Pill · 设置"};
constexpr float PillSlide = 60;
// In radians per second, since BreathePill multiplies it by the elapsed time inside a sine.
constexpr float BreathSpeed = 2.2f;

// Has three signs whatever the input: 2 gives ★★☆, a negative number three empty stars, more than
// 3 three full ones.
std::string StarRow(int stars) {
    std::string row;
    for (int i = 0; i < 3; ++i) row += i < stars ? "★" : "☆";
    return row;
}

}  // namespace

int App::ChapterStars(int chapter) {
    // Levels are numbered on through the chapters, so a chapter starts at its index times
    // LevelsPer. LevelsIn sets how many are read from there.
    const int first = chapter * Core::Chapter::LevelsPer;
    int total = 0;
    for (int i = 0; i < Core::Chapters::LevelsIn(chapter); ++i) total += Game::Save::Data().StarsOf(first + i);
    return total;
}

int App::CurrentLevel() {
    // Turns the one-based unlocked value into an index: 1 gives level 0. A value of 0 also gives
    // level 0, and one beyond the last level gives the last.
    return std::clamp(Game::Save::Data().unlocked - 1, 0, Core::Levels::Count - 1);
}

void App::ShowMenu() {
    EnsureDemo();
    Screen s = OpenScreen("menu");
    _back = [this] { ShowExit(); };
    BindTopChips(s);
    const int cur = CurrentLevel();
    const Core::LevelDef& level = Core::Levels::All()[static_cast<size_t>(cur)];
    const int a = Game::Save::Data().StarsOf(cur);
    const int total = ChapterStars(Core::Chapters::Of(cur).Index);

    s.SetText("Eyebrow", "COLONY " + Two(cur + 1) + " · " + level.Name);
    DesignButton::Make(s.Find("Pill · 开始游戏"), [this, cur] { StartLevel(cur, false); });
    SetCost(Screen::FindIn(s.Find("Pill · 开始游戏"), "Cost ⚡1"), cur);
    DesignButton::Make(s.Find("Pill · 关卡选择"), [this] { ShowLevels(-1); });
    DesignButton::Make(s.Find("Pill · 设置"), [this] { ShowSettings(); });
    // The shop pill can carry either of two names; the second is used when the first is not on the
    // screen.
    Node* shop = s.FindQuiet("Pill · 商城") ? s.Find("Pill · 商城") : s.Find("Pill · 皮肤商城");
    DesignButton::Make(shop, [this] { ShowShop(0); });
    if (Node* badge = Screen::FindIn(shop, "Badge")) {
        const auto& seen = Game::Save::Data().skinsSeen;
        // Counts the skins whose id is not in skinsSeen. The badge shows that number and is hidden
        // at zero.
        const auto unseen = std::count_if(Game::Theme::Skins.begin(), Game::Theme::Skins.end(), [&](const auto& skin) {
            return std::find(seen.begin(), seen.end(), skin.Id) == seen.end();
        });
        badge->SetActive(unseen > 0);
        if (Platform::UIText* t = Screen::TextOf(badge)) t->SetText("NEW " + std::to_string(unseen));
    }
    if (Node* card = s.Find("Continue Card")) {
        DesignButton::Make(card, [this, cur] { StartLevel(cur, false); });
        SetCost(Screen::FindIn(card, "Cost ⚡1"), cur);
        Screen::SetTextIn(card, "T", "继续 · 第 " + Two(cur + 1) + " 关");
        Screen::SetTextIn(card, "S", StarRow(a) + " · 本章 " + std::to_string(total) + " / 30");
    }
    BindActivityCards(s);
    BindMenuCell(s, cur, total);
    MenuEntrance(s);
    BreathePill(s.Find("Pill · 开始游戏"));
}

void App::BindMenuCell(const Screen& s, int cur, int total) {
    Node* slot = s.Find("Cell Slot");
    if (!slot) return;
    Screen::SetTextIn(slot, "Troops", std::to_string(cur + 1));
    SetActive(Screen::FindIn(slot, "Inner Ring"), false);
    Node* cell = Screen::FindIn(slot, "Menu Cell");
    UIRect* cellRect = UIRect::Of(cell);
    if (!cellRect) return;
    // The orb's radius follows the cell's width: a cell 93 wide gives 28.
    const float radius = 0.28f * cellRect->Size().X / 0.93f;
    // The fill starts at 0.2 so that a chapter without stars is not empty: 15 stars give 0.6, and
    // 30 give 1.
    const float fill = std::clamp(0.2f + 0.8f * total / 30.0f, 0.0f, 1.0f);
    LiveOrb(cell, Game::Theme::CurrentSkin(), radius, 0, fill, false, {});
    // The label rides above the orb: it moves out of the hidden cell, keeping its place on screen.
    Node* label = cell->FindChild("Label");
    UIRect* labelRect = UIRect::Of(label);
    UIRect* slotRect = UIRect::Of(slot);
    if (!labelRect || !slotRect) return;
    // The centre is read in canvas coordinates before the label changes parent, because its
    // anchored position means something else under the slot.
    const Platform::Vec2 c = labelRect->CanvasCenter();
    label->SetParent(slot);
    // The inverse matrix brings the canvas point back into the slot's own coordinates. Subtracting
    // the pivot position then gives the anchored position: a point at (120, 80) with a pivot at
    // (100, 50) gives (20, 30).
    const Platform::Vec3 p = slotRect->LocalToCanvas().InverseAffine().TransformPoint({c.X, c.Y, 0});
    labelRect->SetAnchor({0.5f, 0.5f});
    labelRect->Pivot = {0.5f, 0.5f};
    const Platform::Vec2 pivot = slotRect->LocalPivotPosition();
    labelRect->AnchoredPosition = {p.X - pivot.X, p.Y - pivot.Y};
}

void App::MenuEntrance(const Screen& s) {
    Anim::RiseIn(s.Find("Logo"), 0.05f, 50, 0.3f);
    // The pills follow each other by 0.06 s, starting at 0.20, 0.26, 0.32 and 0.38 s. A missing
    // pill is skipped and leaves its gap.
    for (size_t k = 0; k < EntrancePills.size(); ++k) {
        Node* pill = s.FindQuiet(EntrancePills[k]);
        UIRect* rect = UIRect::Of(pill);
        if (!rect) continue;
        Platform::UICanvasGroup* group = Anim::Group(pill);
        const Platform::Vec2 home = rect->AnchoredPosition;
        // The hidden, shifted state is set right away because the animation starts after a delay;
        // without it the pill would stand at its place first and then jump. Halfway through it is
        // 30 units left of home, at the end exactly there.
        group->Alpha = 0;
        rect->AnchoredPosition.X = home.X - PillSlide;
        Anim::To(
            pill, 0.3f,
            [rect, group, home](float e) {
                group->Alpha = e;
                rect->AnchoredPosition.X = home.X - PillSlide * (1 - e);
            },
            Ease::OutCubic, 0.2f + 0.06f * k);
    }
    Anim::RiseIn(s.Find("Continue Card"), 0.45f, 40, 0.35f);
    Anim::FadeIn(s.Find("Top Right · 体力 + 金币"), 0.3f, 0.25f);
    Anim::RiseIn(s.Find("Activity Cards"), 0.38f, 40, 0.35f);
}

// The start pill breathes: its glow widens and narrows with a period of about 2.9 s.
void App::BreathePill(Node* pill) {
    auto* box = pill ? pill->GetComponent<DesignBox>() : nullptr;
    if (!box || box->Shadows.empty()) return;
    // The blur is worked out from this copy of the first values on each tick, so the changes do
    // not pile up.
    const std::vector<DesignBox::Shadow> base = box->Shadows;
    auto p = std::make_shared<float>(0);
    Platform::NodeRef ref = pill->Ref();
    SetTick([box, base, p, ref](float dt) {
        // The reference is tested before box is used, since the tick may still run after the pill
        // is gone.
        if (!ref) return;
        *p += dt;
        // Runs from 0.85 to 1.15, so a blur of 20 moves between 17 and 23.
        const float k = 0.85f + 0.3f * (0.5f + 0.5f * std::sin(BreathSpeed * *p));
        for (size_t i = 0; i < base.size(); ++i) box->Shadows[i].Blur = base[i].Blur * k;
        box->SetVerticesDirty();
    });
}

void App::BindTopChips(const Screen& s) {
    for (Node* node : s.FindAll("Stamina")) {
        auto* chip = node->AddComponent<StaminaChip>();
        // The labels are handed over before Refresh, which needs them to show the current value.
        chip->Value = Screen::TextOf(Screen::FindIn(node, "Value"));
        chip->Timer = Screen::TextOf(Screen::FindIn(node, "Timer"));
        if (chip->Value) chip->Value->SetWrap(false);
        chip->Refresh(true);
        // Opened from the chip, the panel gets no level (-1) and no start to run afterwards.
        DesignButton::Make(node, [this] { ShowStaminaPanel(-1, nullptr); });
    }
    for (Node* node : s.FindAll("Coins")) {
        auto* chip = node->AddComponent<CoinChip>();
        chip->Value = Screen::TextOf(Screen::FindIn(node, "Value"));
        DesignButton::Make(node, [this] { ShowCoins(-1); });
    }
}

void App::SetCost(Node* chip, int level) {
    if (!chip) return;
    // A level whose retry is free still shows its chip: it reads "免费" then.
    const bool shown = level >= Game::Stamina::FreeLevels && !Game::Stamina::Unlimited();
    chip->SetActive(shown);
    Platform::UIText* label = Screen::TextOf(Screen::FindIn(chip, "N"));
    if (!label) return;
    const Game::SaveData& d = Game::Save::Data();
    const std::string text = d.freeRetry && level == d.lossLevel ? "免费" : "1";
    // Unchanged text ends here, so calling this again for the same chip does not widen or shift it
    // a second time.
    if (label->Text() == text) return;
    label->SetWrap(false);
    label->SetText(text);
    const float e = WidenToFit(label, chip, 0.5f);
    // The chip moves right by half of what it grew: 12 wider moves it 6.
    if (UIRect* rect = UIRect::Of(chip); rect && e > 0) rect->AnchoredPosition.X += e / 2;
}

}  // namespace Ovalisk::UI
