/*
 * Turns the end of a match into a saved outcome and the dialog that shows it. OnMatchEnded first
 * offers a revive where one is possible; otherwise ShowResult gathers the facts into an Ending and
 * passes it to OpenWin or OpenLoss. Both write to the save before they open a modal, since the
 * stars, coins, aid offer and notes they show are read from what that write returns or leaves
 * behind. The helpers then fill the design's nodes, start their animations and bind the buttons.
 * Click handlers copy what they need, because the Ending is gone once ShowResult returns.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "app/shell/App.h"
#include "core/Chapters.h"
#include "core/Fac.h"
#include "core/Levels.h"
#include "core/Rng.h"
#include "core/World.h"
#include "game/match/Feedback.h"
#include "game/match/GameView.h"
#include "game/progress/Ads.h"
#include "game/progress/Bounty.h"
#include "game/progress/Items.h"
#include "game/progress/Saturating.h"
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
#include "ui/NodeCopy.h"

namespace Ovalisk::UI {

using Platform::Node;
using Platform::UIRect;
using Platform::UIText;

namespace {

constexpr float RefundToastDelay = 1.4f;
// A win within this multiple of par counts as close: with a par of 50 s, up to 60 s.
constexpr float NearMiss = 1.2f;
constexpr float RowGap = 24;
constexpr float HeadlineDim = 0.35f;
constexpr Game::AdSlot DoubleSlot = Game::AdSlot::DoubleCoins;
const std::vector<std::string> ResultParts = {"Result Scrim", "Bloom Ring", "Result Column"};

// What the dialog needs to know of the match it closes.
struct Ending {
    int Level = 0;
    // ShowResult sets this before either dialog opens; OpenWin, OpenLoss and TimeGoal use it
    // without a null check.
    const Core::LevelDef* Def = nullptr;
    bool Bounty = false;
    int BountyIdx = -1;
    bool Aid = false;
    bool Spent = false;
};

void Haptic(int ms, int amplitude) {
    if (Game::Feedback::I) Game::Feedback::I->Haptic(ms, amplitude);
}

void Connect() {
    if (Game::Feedback::I) Game::Feedback::I->Connect();
}

// Marks the boxes of a whole subtree for redrawing, the node itself included. Used after a copy or
// a resize; null is accepted, so callers can pass the result of a lookup directly.
void RedrawBoxes(Node* node) {
    if (!node) return;
    if (auto* box = node->GetComponent<DesignBox>()) box->SetVerticesDirty();
    for (size_t i = 0; i < node->ChildCount(); ++i) RedrawBoxes(node->Child(i));
}

Platform::UIImage* ImageOf(Node* node) {
    Node* img = node ? node->FindChild("Img") : nullptr;
    return img ? img->GetComponent<Platform::UIImage>() : nullptr;
}

// The lit and the unlit star pictures: the first image under a "Star…" node whose name says lit
// ("点亮") or unlit ("未点亮").
struct StarLooks {
    std::shared_ptr<Platform::Texture> Lit, Unlit;
};

// Walks the tree depth first and fills a slot only while it is empty, so the first picture found
// in document order wins. The name tested is that of the image's parent, not of the image node.
void FindStarLooks(Node* node, StarLooks& looks) {
    if (!node) return;
    for (size_t i = 0; i < node->ChildCount(); ++i) {
        Node* child = node->Child(i);
        auto* image = child->GetComponent<Platform::UIImage>();
        const std::string& parent = node->Name();
        if (image && parent.starts_with("Star") && parent.find("点亮") != std::string::npos) {
            // "未点亮" contains "点亮", so the test above accepts both kinds and the "未" has to tell
            // them apart. A name with "未" that lacks the full "未点亮" fills neither slot.
            const bool unlit = parent.find("未") != std::string::npos;
            std::shared_ptr<Platform::Texture>& slot = unlit ? looks.Unlit : looks.Lit;
            if (!slot && (!unlit || parent.find("未点亮") != std::string::npos)) slot = image->GetTexture();
        }
        FindStarLooks(child, looks);
    }
}

// Each lit star grows in on its turn and lands with a click and a tap of the motor.
void ShowStars(const DesignUI::Screen& s, int stars) {
    StarLooks looks;
    // Both looks are collected before the loop, which overwrites the textures they are found by.
    FindStarLooks(s.Root, looks);
    for (int i = 0; i < 3; ++i) {
        Node* star = App::FindPrefix(s, "Star " + std::to_string(i + 1));
        if (!star) continue;
        const bool lit = i < stars;
        const std::shared_ptr<Platform::Texture>& look = lit ? looks.Lit : looks.Unlit;
        if (Platform::UIImage* image = ImageOf(star); image && look) image->SetTexture(look);
        if (!lit) continue;
        // Set at once so that the star stays hidden during its delay. The delays are 0.3, 0.55 and
        // 0.8 s, and the taps on landing grow in strength from 120 through 160 to 200.
        star->LocalScale = {0, 0, 1};
        Anim::To(
            star, 0.36f,
            [star](float k) {
                star->LocalScale = {k, k, 1};
            },
            Ease::OutBack, 0.3f + 0.25f * i,
            [i] {
                Connect();
                Haptic(15, 120 + 40 * i);
            });
    }
}

void BloomIn(const DesignUI::Screen& s) {
    const std::vector<Node*> rings = s.FindAll("Bloom Ring");
    for (size_t i = 0; i < rings.size(); ++i) {
        Node* ring = rings[i];
        Platform::UICanvasGroup* group = Anim::Group(ring);
        // The starting look is applied now, or the ring would stand at its drawn size and opacity
        // until its delay has passed.
        group->Alpha = 0;
        ring->LocalScale = {0.6f, 0.6f, 1};
        Anim::To(
            ring, 1.2f,
            [ring, group](float k) {
                const float scale = 0.6f + 0.4f * k;
                ring->LocalScale = {scale, scale, 1};
                // The ring flares and then settles: alpha is 0 at k = 0, 0.2 + 0.6 = 0.8 at k =
                // 0.5, and 0.4 at k = 1, where it stays.
                group->Alpha = 0.4f * k + 0.6f * std::sin(std::numbers::pi_v<float> * k);
            },
            Ease::OutCubic, 0.1f + 0.12f * static_cast<float>(i));
    }
    Anim::RiseIn(s.Find("Headline"), 0.05f, 30, 0.3f);
}

// Puts a copy of `look` in the row's place and hides the row; the copy is the row from now on.
Node* Replace(Node* row, Node* look) {
    Node* parent = row->Parent();
    Node* copy = NodeCopy::Copy(look, parent);
    copy->SetActive(true);
    copy->SetSiblingIndex(row->SiblingIndex());
    if (UIRect* to = UIRect::Of(copy); to && UIRect::Of(row))
        to->AnchoredPosition = UIRect::Of(row)->AnchoredPosition;
    RedrawBoxes(copy);
    // The old row is hidden, not destroyed, so pointers to it in the caller's list stay valid.
    // Callers must go on with the returned copy, as changes to the old row no longer show.
    row->SetActive(false);
    return copy;
}

std::string TimeGoal(const Ending& e, float time, bool inTime, bool& near) {
    if (e.Aid) return "援助局不计「限时」星";
    // `near` is written only past the aid check, so the caller has to start it at false. With a
    // par of 60 s the limit is 72 s: a win at 70 s is near, one at 75 s is not.
    near = !inTime && time <= e.Def->Par * NearMiss;
    return App::Clock(e.Def->Par) + " 内获胜（本次 " + App::Clock(time) + (near ? "，差一点！" : "") + "）";
}

// The goals as rows: the first design row is the look of a met goal, the third that of a missed
// one; every other row takes a copy of the look its goal needs.
void ShowGoals(const DesignUI::Screen& s, const Ending& e, float time, const Game::WinResult& result) {
    std::vector<Node*> rows = s.FindAll("Row");
    // With fewer than three rows there is no missed look to copy, and the design is left as drawn.
    if (rows.size() < 3) return;
    Node* holder = DesignUI::NewRect(s.Root, "Row Looks");
    holder->SetActive(false);
    // Both looks are taken before the loop changes any text, and the hidden holder keeps them off
    // the screen.
    Node* metLook = NodeCopy::Copy(rows[0], holder);
    Node* missedLook = NodeCopy::Copy(rows[2], holder);
    // The first goal is winning itself, and this runs for won matches only, so it is met by
    // definition.
    const std::array<bool, 3> met = {true, result.NoLoss, result.InTime};
    bool near = false;
    // Building this array also sets `near`, which the loop reads for its last row.
    const std::array<std::string, 3> texts = {"赢得对局", "没有任何细胞失守",
                                              TimeGoal(e, time, result.InTime, near)};
    for (size_t i = 0; i < met.size(); ++i) {
        Node* row = rows[i];
        const bool designMet = i == 0;
        const bool designMissed = i == 2;
        // The first row already looks met and the third already looks missed, so those two can
        // stay; the middle one is replaced either way. With no loss but too slow a win, only row
        // two is replaced, by the met look.
        if ((met[i] && !designMet) || (!met[i] && !designMissed))
            row = Replace(row, met[i] ? metLook : missedLook);
        if (UIText* label = DesignUI::Screen::TextOf(DesignUI::Screen::FindIn(row, "T"))) {
            label->SetText(texts[i]);
            App::FitOneLine(label, 0.7f);
        }
        if (i == 2 && near) Anim::Delay(row, 1.2f, [row] { Anim::Shake(row, 6, 0.4f); });
    }
}

// Counts the red and orange cells still in the world as it stands now. Without a view or a world
// the answer is 0.
int EnemyCells(Game::GameView* view) {
    if (!view || !view->World()) return 0;
    const auto& cells = view->World()->Cells;
    return static_cast<int>(std::count_if(cells.begin(), cells.end(), [](const Core::Cell& c) {
        return c.Faction == Core::Fac::Red || c.Faction == Core::Fac::Orange;
    }));
}

// Two or more tips, each a different one, drawn at random.
void ShowTips(const DesignUI::Screen& s) {
    std::vector<const char*> tips(App::LoseTips.begin(), App::LoseTips.end());
    Core::Rng rng = Core::Rng::FromClock();
    const std::vector<Node*> rows = s.FindAll("Row");
    // A tip is erased once drawn, which rules out repeats but shrinks the list. When it runs out
    // before the rows do, the remaining rows keep their drawn text.
    for (size_t i = 0; i < rows.size() && !tips.empty(); ++i) {
        const auto pick = static_cast<size_t>(rng.Next(static_cast<int32_t>(tips.size())));
        DesignUI::Screen::SetTextIn(rows[i], "T", tips[pick]);
        tips.erase(tips.begin() + static_cast<std::ptrdiff_t>(pick));
        Anim::FadeIn(rows[i], 0.35f + 0.15f * static_cast<float>(i), 0.25f);
    }
}

// One blink: bright, dim, bright, dim over 0.48 s, then bright. Started after the rise-in, it steps
// after it in each frame, so the blink's alpha is the one shown while both run.
void BlinkHeadline(const DesignUI::Screen& s) {
    Node* headline = s.Find("Headline");
    if (!headline) return;
    Platform::UICanvasGroup* group = Anim::Group(headline);
    Anim::To(
        headline, 0.48f,
        [group](float k) {
            // Each quarter lasts 0.12 s, the odd ones dim. At k = 1 the product is 4, which would
            // count as a bright fifth step; the cap holds it at 3, and the closing callback
            // restores full alpha.
            const int quarter = std::min(3, static_cast<int>(k * 4));
            group->Alpha = quarter % 2 == 0 ? 1 : HeadlineDim;
        },
        Ease::Linear, 0.15f, [group] { group->Alpha = 1; });
}

// The button's name differs between designs. The exact name is tried quietly, as its absence is
// expected, before falling back to the prefix.
Node* RetryButton(const DesignUI::Screen& s) {
    Node* retry = s.FindQuiet("再来一次");
    return retry ? retry : App::FindPrefix(s, "Btn · 再来一次");
}

// The remaining amount is read at the time of the call. OpenLoss calls this after Forfeit, so the
// note shows the balance left after that step.
std::string CostNote(const Ending& e) {
    if (!e.Spent) return "本局没有消耗培养液";
    return "本局消耗 1 培养液 · 剩余 " + std::to_string(Game::Stamina::Value()) + " / " +
           std::to_string(Game::Stamina::Max);
}

void ShowStreakNote(const DesignUI::Screen& s, const Ending& e) {
    Node* note = s.Find("Streak Note");
    if (!note) return;
    const Game::SaveData& d = Game::Save::Data();
    // Both flags come from the save as it stands after RecordLoss. Comparing the level keeps a
    // free retry earned on another level from being announced here.
    const bool shown = !e.Bounty && d.freeRetry && d.lossLevel == e.Level;
    note->SetActive(shown);
    if (shown) Anim::PopIn(note, 0.6f, 0.8f, 0.3f);
}

void BindWinButtons(App& app, const DesignUI::Screen& s, const Ending& e, const App::Action& menu) {
    const int level = e.Level;
    Node* next = s.Find("下一关");
    // `next` shows the cost of the following level, `replay` that of the one just played.
    App::SetCost(DesignUI::Screen::FindIn(next, "Cost ⚡1"), level + 1);
    Node* replay = s.Find("重玩");
    App::SetCost(DesignUI::Screen::FindIn(replay, "Cost ⚡1"), level);
    DesignButton::Make(s.Find("菜单"), menu);
    if (e.Bounty) {
        // After a bounty, "next" leads back to the bounty list instead of a level, and "replay"
        // goes through StartBounty with the card's index.
        DesignUI::Screen::SetTextIn(next, "Label", "返回赏金");
        DesignButton::Make(next, [&app] { app.ShowBounty(); });
        DesignButton::Make(replay, [&app, idx = e.BountyIdx] { app.StartBounty(idx); });
        return;
    }
    DesignButton::Make(next, [&app, level] {
        // Levels count from 0, so after the last one, index Count - 1, there is nothing to start
        // and the level list opens instead.
        if (level + 1 < Core::Levels::Count)
            app.StartLevel(level + 1, false);
        else
            app.ShowLevels(-1);
    });
    DesignButton::Make(replay, [&app, level] { app.StartLevel(level, true); });
}

void OpenWin(App& app, const Ending& e, float time, Game::GameView* view, const App::Action& menu) {
    // A match played with aid never earns the time star, however fast it was. RecordWin receives
    // the flag with that already applied.
    const bool inTime = time <= e.Def->Par && !e.Aid;
    // Without a view there is no proof that all cells were held, so the goal counts as missed.
    const bool noLoss = view && !view->PlayerLostCell();
    const Game::WinResult result = Game::Save::RecordWin(e.Level, noLoss, inTime, time);
    // The win is already recorded here. If CompleteBounty accepts it, the bounty's own dialog
    // takes the place of this one; otherwise the usual win dialog follows, with a subtitle saying
    // the condition was not met.
    if (e.Bounty && app.CompleteBounty()) {
        app.ShowBountyDone(e.BountyIdx);
        return;
    }
    if (!e.Bounty && Game::Stamina::RefundIfSpent())
        Anim::Delay(app.ModalLayer(), RefundToastDelay, [&app] { app.Toast("培养液已返还 +1"); });
    DesignUI::Screen s = app.OpenModal("win2", ResultParts, menu, "Result Column");
    if (!s.Root) return;
    BloomIn(s);
    s.SetText("Sub", std::string(e.Bounty ? "赏金条件未达成 · " : "菌落已全面占领 · ") +
                         App::Two(e.Level + 1) + " " + e.Def->Name);
    ShowGoals(s, e, time, result);
    s.SetText("V", App::Clock(time));
    UIText* coinV = DesignUI::Screen::TextOf(DesignUI::Screen::FindIn(s.Find("Stat / 获得金币"), "V"));
    if (coinV) {
        // The count starts after a second, so the drawn example figure is replaced by "+0" for the
        // wait.
        coinV->SetText("+0");
        Anim::Count(coinV, 0, result.Coins, 0.6f, "+", 1.0f);
    }
    app.BindDoubleCoins(s, result.Coins, coinV);
    ShowStars(s, result.Stars);
    BindWinButtons(app, s, e, menu);
}

void BindLossButtons(App& app, const DesignUI::Screen& s, const Ending& e, const App::Action& menu) {
    const int level = e.Level;
    DesignButton::Make(s.Find("菜单"), menu);
    DesignButton* next =
        DesignButton::Make(s.Find("下一关 · 未解锁"), [&app, level] { app.StartLevel(level + 1, false); });
    // The next level may be played after a loss if it was unlocked earlier. `unlocked` is compared
    // with a zero-based index: losing level 4 enables level 5 only when `unlocked` is at least 6.
    // A bounty keeps the button disabled.
    if (next)
        next->SetInteractable(!e.Bounty && level + 1 < Core::Levels::Count &&
                              Game::Save::Data().unlocked > level + 1);
    Node* retry = RetryButton(s);
    App::SetCost(DesignUI::Screen::FindIn(retry, "Cost ⚡1"), level);
    if (!e.Bounty) {
        DesignButton::Make(retry, [&app, level] { app.StartLevel(level, true); });
        return;
    }
    const std::vector<Game::BountyCard> cards = Game::Bounty::Cards();
    // The index is checked against today's cards before use. An unknown one gives no tries left,
    // so the button turns into the way back to the bounty list.
    const bool known = e.BountyIdx >= 0 && e.BountyIdx < static_cast<int>(cards.size());
    const int left = known ? Game::Bounty::MaxTries - cards[static_cast<size_t>(e.BountyIdx)].tries : 0;
    DesignUI::Screen::SetTextIn(retry, "Label", left > 0 ? "再试一次" : "返回赏金");
    // `left` is the count from when the dialog was bound, so the action matches the label chosen
    // above.
    DesignButton::Make(retry, [&app, left, idx = e.BountyIdx] {
        if (left > 0)
            app.StartBounty(idx);
        else
            app.ShowBounty();
    });
}

void OpenLoss(App& app, const Ending& e, float time, Game::GameView* view, const App::Action& menu) {
    // The loss has to be recorded first: the streak it returns, this loss included, decides on the
    // aid offer below.
    const int losses = Game::Save::RecordLoss(e.Level);
    if (!e.Bounty) Game::Stamina::Forfeit();
    // Aid is offered for ordinary matches played without it, once the losing streak reaches the
    // level's threshold, as long as an aid ad is left today and aid is not already set for this
    // level.
    const bool aidOffer = !e.Bounty && !e.Aid && losses >= Game::Save::AidThreshold(e.Level) &&
                          Game::Ads::Left(Game::AdSlot::Aid) >= 1 && app.AidLevel() != e.Level;
    std::vector<std::string> parts = ResultParts;
    parts.insert(parts.end(), {"Help Card · 援助菌株", "Label · 消耗说明"});
    // The aid design needs its help card and cost label named among the parts; the plain one is
    // opened with an empty list.
    DesignUI::Screen s = aidOffer ? app.OpenModal("loseaid", parts, menu, "Result Column")
                                  : app.OpenModal("lose", {}, menu, "Result Column");
    if (!s.Root) return;
    BloomIn(s);
    BlinkHeadline(s);
    s.SetText("Sub", std::string(e.Bounty ? "赏金挑战失败 · " : "你的菌落被吞噬了 · ") +
                         App::Two(e.Level + 1) + " " + e.Def->Name);
    ShowTips(s);
    App::SetStatValue(s, s.Find("Stat / 坚持时间"), App::Clock(time));
    App::SetStatValue(s, s.Find("Stat / 剩余敌方细胞"), std::to_string(EnemyCells(view)));
    BindLossButtons(app, s, e, menu);
    ShowStreakNote(s, e);
    // Looked up quietly, as the label may be absent from the design in use.
    if (UIText* cost = DesignUI::Screen::TextOf(s.FindQuiet("Label · 消耗说明"))) cost->SetText(CostNote(e));
    if (aidOffer) app.BindAidCard(s);
}

}  // namespace

void App::OnMatchEnded(int r, float time) {
    Game::GameView* view = View();
    // A revive needs an ordinary or bounty match that has not used one yet, a last lost cell to
    // bring back, and a way to pay for it: an item or an ad.
    const bool canRevive =
        _match && _match->Mode != Match::Daily && !_match->Revived && view && view->LastLost() &&
        (Game::Items::Have(Game::Items::Revive) > 0 || Game::Ads::Left(Game::AdSlot::Revive) > 0);
    // Only a negative result can lead to a revive. Zero goes on to ShowResult, where anything not
    // above zero is treated as a loss.
    if (r < 0 && canRevive) {
        ShowRevive(time);
        return;
    }
    ShowResult(r > 0, time);
}

// The match's outcome is saved when the dialog opens, before any button is pressed. A bounty match
// counts as a play of its level like any other: won, it records the level's stars, best time and
// coins whether or not the card's condition was met (the card pays its own reward); lost, it
// counts towards the level's losing streak.
void App::ShowResult(bool win, float time) {
    // Daily matches have a result dialog of their own and leave before anything is recorded here.
    if (_match && _match->Mode == Match::Daily) {
        ShowChallengeResult(win, time);
        return;
    }
    if (_level < 0 || _level >= Core::Levels::Count) return;
    Ending e;
    e.Level = _level;
    e.Def = &Core::Levels::All()[static_cast<size_t>(_level)];
    // With no match set, the Ending keeps its defaults and is handled as an ordinary match without
    // aid or spent stamina.
    if (_match) {
        e.Bounty = _match->Mode == Match::BountyMode;
        e.BountyIdx = _match->BountyIdx;
        e.Aid = _match->Aid;
        e.Spent = _match->Spent;
    }
    SetBack(nullptr);
    const int chapter = Core::Chapters::Of(e.Level).Index;
    // The chapter is worked out beforehand and copied in, so the menu returns to the chapter of
    // the level played even if `_level` changes while the dialog is open.
    Action menu = [this, bounty = e.Bounty, chapter] {
        if (bounty)
            ShowBounty();
        else
            ShowLevels(chapter);
    };
    if (win)
        OpenWin(*this, e, time, View(), menu);
    else
        OpenLoss(*this, e, time, View(), menu);
}

// Without coins to double or ads left, the offer goes and the dialog closes up around it.
void App::BindDoubleCoins(const Screen& m, int coins, UIText* coinV) {
    Node* row = m.Find("Double Coins Row");
    UIRect* rowRect = UIRect::Of(row);
    if (!rowRect) return;
    if (coins <= 0 || Game::Ads::Left(DoubleSlot) <= 0) {
        row->SetActive(false);
        // The space to close is the row plus one gap. For a row 96 high, g is 120: the panel loses
        // 120 in height, while the buttons move up and the body down by 60 each.
        const float g = rowRect->Size().Y + RowGap;
        // The panel closes in from both edges, its frosted backdrop with it.
        if (Node* panel = m.Find("Result Panel")) {
            for (Node* n : {panel, panel->Parent()->FindChild(panel->Name() + " Backdrop")}) {
                if (UIRect* rect = UIRect::Of(n)) rect->SizeDelta.Y -= g;
                RedrawBoxes(n);
            }
        }
        if (UIRect* buttons = UIRect::Of(m.Find("Buttons"))) buttons->AnchoredPosition.Y += g / 2;
        if (UIRect* body = UIRect::Of(m.Find("Body"))) body->AnchoredPosition.Y -= g / 2;
        return;
    }
    auto remaining = [row] {
        Screen::SetTextIn(row, "Value · 剩余次数",
                          "今日剩余 " + std::to_string(Game::Ads::Left(DoubleSlot)) + " / " +
                              std::to_string(Game::Ads::Limit(DoubleSlot)));
    };
    Screen::SetTextIn(row, "Value · 当前金币", "+" + std::to_string(coins));
    Screen::SetTextIn(row, "Value · 翻倍后", "+" + std::to_string(2 * coins));
    remaining();
    Node* btn = m.Find("Btn · 看广告金币×2");
    DesignButton* button = DesignButton::Make(btn, nullptr);
    if (!button) return;
    // The ad ends later, perhaps after the dialog has gone. The refs tell whether the nodes still
    // exist, and `button` and `coinV` are used in the callback only after their ref has been
    // checked.
    Platform::NodeRef btnRef = btn->Ref();
    Platform::NodeRef coinRef = coinV ? coinV->GetNode()->Ref() : Platform::NodeRef();
    Node* stat = m.Find("Stat / 获得金币");
    // Shared by the click handler and the ad's callback, so one dialog pays out once at the most,
    // even if the callback were to run twice.
    auto paid = std::make_shared<bool>(false);
    button->OnClick = [this, button, btnRef, coinRef, coinV, stat, coins, remaining, paid] {
        // Another ad still loading would swallow this request and leave the button dead.
        if (*paid || Game::Ads::Busy()) return;
        button->SetInteractable(false);
        Game::Ads::Show(DoubleSlot, [this, button, btnRef, coinRef, coinV, stat, coins, remaining,
                                     paid](Game::AdResult r) {
            if (!btnRef || *paid) return;
            if (!Game::Ads::Granted(r)) {
                // Without a reward the button becomes usable again for another try. Only an ad
                // closed early gets a message here.
                button->SetInteractable(true);
                if (r == Game::AdResult::Closed) Toast("完整观看才能领取奖励");
                return;
            }
            *paid = true;
            Game::SaveData& d = Game::Save::Data();
            // Adds the amount once, not twice: the win's own coins were recorded by RecordWin, and
            // this is the second half. The sum saturates instead of overflowing, and it is written
            // out before the animations start.
            d.coins = Game::Saturating::Add(d.coins, coins);
            Game::Save::Write();
            Screen::SetTextIn(btnRef.Get(), "Label", "已翻倍");
            if (coinRef) Anim::Count(coinV, coins, 2 * coins, 0.6f, "+");
            remaining();
            Connect();
            if (stat)
                Anim::To(
                    stat, 0.4f,
                    [stat](float k) {
                        // A single swell: the scale runs from 1 up to 1.15 halfway through and
                        // back to 1, so nothing has to be reset afterwards.
                        const float s = 1 + 0.15f * std::sin(std::numbers::pi_v<float> * k);
                        stat->LocalScale = {s, s, 1};
                    },
                    Ease::Linear);
        });
    };
}

}  // namespace Ovalisk::UI
