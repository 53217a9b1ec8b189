/*
 * Builds the daily challenge screen and its result dialog, and fills the daily challenge and
 * bounty cards of a screen passed in. The numbers come from Challenge, Ads, Bounty and the save
 * data, and are written as text, colours and animations onto design nodes found by name. A start
 * button sends a match stamped with its date to BeginMatch, and the result dialog compares that
 * stamp with today before it records the score. Recording has to come before the best score,
 * streak, week and attempts left are read, because the dialog shows them as they stand after the
 * match. While the screen is open, a tick renews its countdown and rebuilds it once the date
 * changes.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/shell/App.h"
#include "core/Fac.h"
#include "game/match/GameView.h"
#include "game/progress/Ads.h"
#include "game/progress/Bounty.h"
#include "game/progress/Challenge.h"
#include "game/progress/Meta.h"
#include "game/progress/Save.h"
#include "game/progress/SaveData.h"
#include "platform/UICanvasGroup.h"
#include "platform/UIRect.h"
#include "platform/UIText.h"
#include "ui/DesignBox.h"
#include "ui/DesignButton.h"
#include "ui/Ease.h"
#include "ui/NodeCopy.h"
#include "ui/UIVector.h"

namespace Ovalisk::UI {

using Game::Challenge;
using Platform::Node;
using Platform::UIRect;
using Platform::UIText;
using Platform::Vec2;
using Platform::Vec4;

namespace {

constexpr float DisabledAlpha = 0.5f;
constexpr float PreviewMargin = 40;
// The highlight is one long tween and not a loop, so this is also how long today keeps breathing
// after the week is bound.
constexpr float TodayPulseSeconds = 600;
// Later than the start of the last score row, which begins to fade in at 0.86 s.
constexpr float RewardToastDelay = 1.4f;
constexpr Vec4 DotUsed{1, 1, 1, 0.12f};
// Compared with the rule's Name, so the two strings must stay identical or the rain layer of the
// map remains hidden.
constexpr const char* AcidRain = "酸雨";

// Uses just the colour channels of `c`; the opacity comes from `alpha`, whatever alpha is packed
// in `c`.
Vec4 Rgba(uint32_t c, float alpha) {
    return {Game::Theme::R(c) / 255.0f, Game::Theme::G(c) / 255.0f, Game::Theme::B(c) / 255.0f, alpha};
}

// Asks for the faction colour at time 0, which gives the interface a fixed shade, while the live
// map passes its running clock.
Vec4 PlayerColor(float alpha = 1) {
    return Rgba(Game::Theme::FactionColor(Core::Fac::Player, 0), alpha);
}

std::string N0(int64_t v) {
    return Anim::Thousands(v);
}

std::string Num(int v) {
    return std::to_string(v);
}

// A button that can be pressed only while `on`, drawn at half strength otherwise.
void Enable(DesignButton* button, bool on) {
    if (!button) return;
    button->SetInteractable(on);
    Anim::Group(button->GetNode())->Alpha = on ? 1 : DisabledAlpha;
}

// "12 月 24 日" of a "yyyy-MM-dd" date.
std::pair<int, int> MonthDay(const std::string& ymd) {
    // The zeros remain for whatever cannot be parsed, so an empty date gives {0, 0}. Reading with
    // %d also drops leading zeros: a month written 03 comes out as 3.
    int year = 0, month = 0, day = 0;
    std::sscanf(ymd.c_str(), "%d-%d-%d", &year, &month, &day);
    return {month, day};
}

// The rule cards of the screen, left to right as they stand.
std::vector<Node*> RuleCards(const DesignUI::Screen& s) {
    std::vector<Node*> cards;
    if (!s.Doc) return cards;
    for (const DesignUI::Node& n : s.Doc->nodes) {
        if (!n.name.starts_with("Modifier ·")) continue;
        for (Node* node : s.FindAll(n.name)) {
            // Several design nodes may share one name, and FindAll then returns the same cards
            // again for each of them.
            if (std::find(cards.begin(), cards.end(), node) == cards.end()) cards.push_back(node);
        }
    }
    // Cards are matched to rules by index, so the order must be the visual one and not that of the
    // document. The comparison reads the UIRect of each card, which therefore has to exist.
    std::stable_sort(cards.begin(), cards.end(), [](Node* a, Node* b) {
        return UIRect::Of(a)->AnchoredPosition.X < UIRect::Of(b)->AnchoredPosition.X;
    });
    return cards;
}

// Gives rule i to the i-th card from the left. Cards without a rule are hidden, and rules beyond
// the last card are not shown.
void BindRuleCards(const DesignUI::Screen& s, const std::vector<Game::ChallengeRule>& rules) {
    std::vector<Node*> cards = RuleCards(s);
    for (size_t i = 0; i < cards.size(); ++i) {
        Node* card = cards[i];
        if (i >= rules.size()) {
            card->SetActive(false);
            continue;
        }
        DesignUI::Screen::SetTextIn(card, "Label · 词条名", rules[i].Name);
        DesignUI::Screen::SetTextIn(card, "Desc", rules[i].Desc);
        App::SetArt(App::FindStartIn(card, "Art ·"), rules[i].Icon);
        Anim::PopIn(card, 0.15f + 0.08f * static_cast<float>(i), 0.85f, 0.3f);
    }
    // A single rule would leave its card at the left-hand place of a row, so it is moved to X 0.
    if (cards.size() >= 2 && rules.size() == 1) UIRect::Of(cards[0])->AnchoredPosition.X = 0;
}

// Today's map, breathing: obstacles, then cells by faction and energy, capped cells ringed.
void BuildChallengeMap(Node* preview, const Core::LevelDef& level, bool acid) {
    UIRect* rect = UIRect::Of(preview);
    if (!rect) return;
    // The painted children make way for the live map. The tag stays, and the rain layer shows just
    // on a day with the acid rule.
    for (size_t i = 0; i < preview->ChildCount(); ++i) {
        Node* child = preview->Child(i);
        child->SetActive(child->Name() == "Tag" || (acid && child->Name() == "Acid Rain"));
    }
    DesignUI::Screen::SetTextIn(DesignUI::Screen::FindIn(preview, "Tag"), "T",
                                "今日地图 · 随机生成 #" + Num(Challenge::Number()));
    UIVector* map = App::NewVector(preview, "Live Map");
    if (!map) return;
    map->GetNode()->SetSiblingIndex(1);
    // Largest distance of a cell from the origin on each axis. Starting at 1 keeps the division
    // below away from zero when there are no cells or all of them lie at 0.
    float bx = 1, by = 1;
    for (const Core::CellDef& c : level.Cells) {
        bx = std::max(bx, std::fabs(c.X));
        by = std::max(by, std::fabs(c.Y));
    }
    const Vec2 size = rect->Size();
    // One scale for both axes keeps the proportions, and the tighter axis decides. For a 600 x 400
    // preview with bx 520 and by 200 the candidates are 260 / 520 = 0.5 and 160 / 200 = 0.8, so k
    // is 0.5.
    const float k = std::min((size.X / 2 - PreviewMargin) / bx, (size.Y / 2 - PreviewMargin) / by);
    auto t = std::make_shared<float>(0);
    // Drawing goes on after this function has returned, so the level is captured by value. The
    // clock sits behind a shared pointer so that it keeps its value from one call to the next.
    map->Draw = [level, k, t](Game::VectorMesh& m, float dt) {
        *t += dt;
        // Obstacles go into the mesh before the cells, and a minimum radius of 4 keeps small ones
        // visible after scaling.
        for (const Core::ObstacleDef& o : level.Obstacles)
            m.Circle(k * o.X, k * o.Y, std::max(4.0f, k * o.R), Game::PackRgba(40, 50, 66, 255));
        for (const Core::CellDef& c : level.Cells) {
            const uint32_t col = Game::Theme::FactionColor(c.F, *t);
            // Energy sets the size, independent of the map scale: 0 gives a radius of 6, 40 gives
            // 10, and 80 or more gives 14.
            const float b = 6 + 8 * std::clamp(c.E / 80, 0.0f, 1.0f);
            // Swells by up to five percent. The cell's X shifts the phase, so that cells at
            // different X do not all swell in step.
            const float r = b * (1 + 0.05f * std::sin(c.X + 2 * *t));
            const float x = k * c.X, y = k * c.Y;
            if (c.F != Core::Fac::Neutral) {
                m.GlowCircle(x, y, r, 6, Game::Theme::A(col, 0.5f));
                m.Circle(x, y, r, col);
            } else {
                m.Circle(x, y, r, Game::Theme::A(col, 0.75f));
            }
            // Built on b and not on the breathing r, so the ring stands still. r exceeds b by 0.7
            // at most, which the offset of 3 covers.
            if (c.Cap > 0) m.Ring(x, y, b + 3, 2, Game::Theme::A(col, 0.8f));
        }
    };
}

// What the challenge screen rewrites while it is open.
struct DailyNodes {
    // The pointers are borrowed from the open screen and may be null where the design lacks a
    // node. The struct is copied into callbacks, which must check that the screen still exists
    // before they use it.
    UIText* Sub = nullptr;
    UIText* Free = nullptr;
    UIText* Ads = nullptr;
    std::vector<Node*> Dots;
    DesignButton* Start = nullptr;
    Node* StartNode = nullptr;
    Node* Ad = nullptr;
};

// Reads the clock on each call, so setting the text again is all the countdown needs.
std::string SubLine() {
    return "DAILY CHALLENGE · " + App::TodayLabel() + " · 刷新 " +
           Game::Meta::Hms(Game::Meta::SecondsToMidnight(), true);
}

// Reads every count afresh, so it can be called again after anything that changes them, such as a
// bonus attempt. `free` drives the counter and the dots, while `plays` decides whether a match can
// start, since it may be above zero when the free attempts are gone.
void RefreshDaily(const DailyNodes& n) {
    const int free = Challenge::FreeLeft();
    const int plays = Challenge::PlaysLeft();
    const int ads = Game::Ads::Left(Game::AdSlot::Challenge);
    if (n.Free) n.Free->SetText(Num(free) + " / " + Num(Challenge::FreePlays));
    for (size_t i = 0; i < n.Dots.size(); ++i) {
        auto* box = n.Dots[i]->GetComponent<DesignBox>();
        if (!box) continue;
        box->HasFill = true;
        // The first `free` dots are lit: with 2 free attempts left, dots 0 and 1 take the player's
        // colour and the others go faint.
        box->Fill = static_cast<int>(i) < free ? PlayerColor() : DotUsed;
        box->SetVerticesDirty();
    }
    if (n.Ads) n.Ads->SetText("广告加次数 剩 " + Num(ads));
    // Reached before ten levels are cleared (from a dialog that links here), the screen shows the
    // day's challenge but does not start it.
    const bool open = Challenge::Unlocked();
    // The first condition that holds wins, so the lock hides the state of the attempts. Once open,
    // free 0 with plays 1 gives the extra-attempt label with a 1, and free 2 gives the plain start
    // label.
    const std::string label = !open        ? "通关第 " + Num(Challenge::UnlockLevel) + " 关解锁"
                              : plays <= 0 ? "今日次数已用完"
                              : free <= 0  ? "开始挑战（加赛 " + Num(plays) + "）"
                                           : "开始挑战";
    DesignUI::Screen::SetTextIn(n.StartNode, "Label", label);
    Enable(n.Start, open && plays > 0);
    // The ad takes over when the start button has nothing left to offer, and only while the ad
    // slot has views left.
    App::SetActive(n.Ad, open && plays <= 0 && ads > 0);
    if (n.Sub) n.Sub->SetText(SubLine());
}

// An extra attempt today for watching an ad.
App::AdOffer ExtraPlayOffer(App::Action done) {
    App::AdOffer o;
    o.Slot = Game::AdSlot::Challenge;
    o.Title = "每日挑战加赛";
    o.Icon = "每日挑战";
    o.Name = "挑战次数";
    o.Amount = "+1";
    o.Desc = "看一段广告，今天多挑战一次（取最高分）";
    o.Grant = [] { Challenge::AddBonusPlay(); };
    o.Claimed = "挑战次数 +1";
    // A function and not a finished string, because the bonus attempt has not been added yet when
    // the offer is made.
    o.After = [] { return "今日还可挑战 " + Num(Challenge::PlaysLeft()) + " 次"; };
    o.Done = std::move(done);
    return o;
}

// The score counting up and the four rows it is made of, fading in one after another.
void BindScore(const DesignUI::Screen& m, const Challenge::ScoreParts& parts, bool win) {
    if (UIText* score = m.Text("Value · 本次分数")) {
        // Replaces the sample number of the design at once, before the count begins.
        score->SetText("0");
        Anim::Count(score, 0, parts.Total, 1, "", 0.3f);
    }
    struct Row {
        const char* Name;
        std::string Formula;
        std::string Value;
    };
    // The names must match the rows of the design. After a loss the troop and time formulas are
    // blank but the values are still written, and the last row gets its plus sign just for a bonus
    // above 0.
    const std::vector<Row> rows = {
        {"Row · 胜利基础分", "", N0(parts.Base)},
        {"Row · 剩余总兵力", win ? Num(parts.Troops) + " × " + Num(Challenge::PerTroop) : "",
         N0(parts.TroopPts)},
        {"Row · 剩余时间", win ? Num(parts.TimeLeft) + " 秒 × " + Num(Challenge::PerSecond) : "",
         N0(parts.TimePts)},
        {"Row · 全程无细胞失守", "", (parts.NoLoss > 0 ? "+" : "") + N0(parts.NoLoss)},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        Node* row = m.Find(rows[i].Name);
        DesignUI::Screen::SetTextIn(row, "Formula", rows[i].Formula);
        DesignUI::Screen::SetTextIn(row, "Value", rows[i].Value);
        Anim::FadeIn(row, 0.5f + 0.12f * static_cast<float>(i), 0.25f);
    }
}

// The line that follows the result: the check-in's pay, or why nothing was recorded.
std::string ResultNote(bool stale, const std::optional<Challenge::Outcome>& outcome) {
    // A stale match has no outcome, so it is asked about first. An empty string tells the caller
    // to show no toast, as for a second clear on the same day or a check-in that paid nothing.
    if (stale) return "已过零点，本局成绩不计入今日";
    if (!outcome || !outcome->FirstClearToday || (outcome->Coins <= 0 && outcome->Wild <= 0)) return "";
    std::string note = "打卡奖励：" + N0(outcome->Coins) + " 金币";
    if (outcome->Wild > 0) note += " + " + Num(outcome->Wild) + " 万能碎片";
    return note;
}

// The seven-day week's highlight of today: a rim and a glow in the player's colour, breathing.
void MarkToday(Node* day) {
    if (auto* box = day->GetComponent<DesignBox>()) {
        box->StrokeWidth = 2;
        box->StrokeColor = PlayerColor();
        // Adds to the box's shadows and does not replace them, so this should run once per box.
        // BindWeek calls it for a single day.
        box->Shadows.push_back({0, PlayerColor(0.5f), {0, 0}, 14, 0});
        box->SetVerticesDirty();
    }
    // Each step scales from this saved size and not from the current one, so the pulse cannot
    // drift.
    const Platform::Vec3 base = day->LocalScale;
    Anim::To(
        day, TodayPulseSeconds,
        [day, base](float k) {
            // With linear easing, TodayPulseSeconds * k is the elapsed time, so one breath takes
            // 2π / 3, about 2.1 s, and the scale swings between 0.96 and 1.04. Another easing
            // would change the tempo along the way.
            const float s = 1 + 0.04f * std::sin(3 * TodayPulseSeconds * k);
            day->LocalScale = {base.X * s, base.Y * s, base.Z};
        },
        Ease::Linear);
}

// A copy of `tpl` standing where `at` stands, under the same parent.
Node* CopyOver(Node* tpl, Node* at, const std::string& name) {
    // Takes anchors and position from `at`, while the size stays that of the template. Both nodes
    // need a UIRect. `at` itself remains visible, so the caller has to hide it.
    Node* copy = NodeCopy::Copy(tpl, at->Parent());
    copy->SetName(name);
    copy->SetActive(true);
    UIRect* to = UIRect::Of(copy);
    const UIRect* from = UIRect::Of(at);
    to->SetAnchor(from->AnchorMin);
    to->AnchorMax = from->AnchorMax;
    to->AnchoredPosition = from->AnchoredPosition;
    return copy;
}

}  // namespace

// The date is taken when the match is started. ShowChallengeResult reads it back to notice a match
// that ran past midnight.
App::Match App::DailyMatch() {
    Match m;
    m.Mode = Match::Daily;
    m.Day = Game::Meta::Today();
    return m;
}

// Builds everything from the current state, so the same call serves as the way back from the
// result dialog and as the restart at midnight.
void App::ShowChallenge() {
    EnsureDemo();
    Screen s =
        OpenScreen("daily", {"Scrim", "Header", "Top Right · 培养液 + 金币", "Today Card", "Right Column"});
    SetBack([this] { ShowMenu(); });
    DesignButton::Make(s.Find("Btn · 返回"), [this] { ShowMenu(); });
    BindTopChips(s);
    // The way back to the menu is set before this check, so the player can leave even when the
    // screen has no root.
    if (!s.Root) return;

    const std::vector<Game::ChallengeRule> rules = Challenge::TodayRules();
    const bool acid =
        std::any_of(rules.begin(), rules.end(), [](const auto& r) { return r.Name == AcidRain; });
    BuildChallengeMap(s.Find("Map Preview · 今日地图"), Challenge::TodayLevel(), acid);
    BindRuleCards(s, rules);

    const int streak = Challenge::StreakNow();
    s.SetText("Value · 连续天数",
              streak <= 0 ? "今天完成一次挑战即可打卡" : "已连续打卡 " + Num(streak) + " 天");
    BindWeek(s.Find("Streak · 本周打卡"), false);
    const int best = Challenge::Best();
    s.SetText("Value · 今日最佳", best <= 0 ? "—" : N0(best));

    DailyNodes n;
    n.Sub = Screen::TextOf(Screen::FindIn(s.Find("Header"), "Sub"));
    n.Free = s.Text("Value · 免费剩余");
    n.Ads = s.Text("Value · 广告剩余");
    n.Dots = s.FindAll("Dot");
    n.StartNode = s.Find("Btn · 开始挑战");
    // Asks again at the press, since the button's state dates from the last refresh.
    n.Start = DesignButton::Make(n.StartNode, [this] {
        if (Challenge::Unlocked() && Challenge::PlaysLeft() > 0) BeginMatch(DailyMatch());
    });
    n.Ad = s.Find("Btn · 看广告加次数");
    const Platform::NodeRef root = s.Root->Ref();
    // Copies `n`, so all of its fields must be filled by now; one set later would still be null in
    // the copy.
    DesignButton::Make(n.Ad, [this, n, root] {
        ShowAdOffer(ExtraPlayOffer([this, n, root] {
            // The ad may end after the player has moved on. The pointers in `n` belong to this
            // root, so it must still exist, and the daily screen must be the one open.
            if (root && _screenName == "daily") RefreshDaily(n);
        }));
    });
    RefreshDaily(n);

    // Once a second the countdown moves on. At local midnight the day's map, rules and attempts
    // are another day's, so the screen is built afresh (after any dialog over it is closed).
    auto acc = std::make_shared<float>(0);
    SetTick([this, sub = n.Sub, acc, day = Game::Meta::Today()](float dt) {
        *acc += dt;
        // The remainder over a second is dropped, but the countdown does not fall behind, because
        // SubLine reads the clock and does not count ticks.
        if (*acc <= 1) return;
        *acc = 0;
        if (Game::Meta::Today() != day && !HasModal()) {
            // This sets up a new screen and a new tick, so `sub` must not be touched afterwards.
            ShowChallenge();
            return;
        }
        if (sub) sub->SetText(SubLine());
    });
    Anim::RiseIn(s.Find("Today Card"), 0.05f, 40, 0.32f);
    Anim::RiseIn(s.Find("Right Column"), 0.12f, 40, 0.32f);
}

// A challenge result counts for the day its attempt was counted on. After local midnight the
// attempt belongs to a day that is over: the score is shown but neither recorded as the new
// day's best nor paid as its check-in. A match that does not know its day counts for today.
void App::ShowChallengeResult(bool win, float time) {
    Game::GameView* view = View();
    // A loss, or a match without a view, scores with 0 troops. Without a view the no-loss flag
    // below is false as well.
    const float troops = win && view ? view->Power(Core::Fac::Player) : 0;
    const bool noLoss = view && !view->PlayerLostCell();
    const Challenge::ScoreParts parts = Challenge::Score(win, troops, time, noLoss);
    const std::string today = Game::Meta::Today();
    const bool daily = _match && _match->Mode == Match::Daily;
    const bool stale = daily && !_match->Day.empty() && _match->Day != today;
    // A match started on the 24th and finished on the 25th is headed with the 24th and gets no
    // outcome.
    const std::string playedOn = stale ? _match->Day : today;
    std::optional<Challenge::Outcome> outcome;
    // Has to run before Best, StreakNow, BindWeek and PlaysLeft below, which would otherwise show
    // the state before this match. Losses are recorded too.
    if (daily && !stale) outcome = Challenge::Record(parts.Total);

    Screen m = OpenModal(
        "dailyresult", {"Scrim", "Score Panel", "Right Column"}, [this] { ShowChallenge(); }, "Score Panel");
    // The score is recorded by now, so a dialog without a root costs just the display.
    if (!m.Root) return;
    const auto [month, day] = MonthDay(playedOn);
    m.SetText("Eyebrow", "DAILY · " + Num(month) + " 月 " + Num(day) + " 日");
    m.SetText("Title", win ? "挑战完成！" : "挑战失败");
    const bool newBest = win && outcome && outcome->NewBest;
    Node* tag = m.Find("Tag · 新纪录");
    SetActive(tag, newBest);
    if (newBest) Anim::PopIn(tag, 1.2f, 0.5f, 0.4f);
    BindScore(m, parts, win);

    m.SetText("Value · 今日最佳", N0(Challenge::Best()));
    // The day's first score has nothing to improve on, hence the check on PrevBest. Going from
    // 2500 to 3000 shows a gain of 500, while 3000 after 0 shows no tag.
    const bool raised = outcome && outcome->NewBest && outcome->PrevBest > 0;
    Node* up = m.Find("Tag · 提升");
    SetActive(up, raised);
    if (raised) Screen::SetTextIn(up, "T", "↑ " + N0(outcome->Score - outcome->PrevBest));
    const int streak = Challenge::StreakNow();
    m.SetText("Value · 连续天数", streak <= 0 ? "今天还没打卡" : "已连续 " + Num(streak) + " 天");
    BindWeek(m.Find("Check-in Calendar"), true);

    const std::string note = ResultNote(stale, outcome);
    if (!note.empty()) Anim::Delay(m.Root, RewardToastDelay, [this, note] { Toast(note); });

    Node* again = m.Find("Btn · 再挑战");
    const int left = Challenge::PlaysLeft();
    Screen::SetTextIn(
        again, "Label",
        left <= 0 ? "今日次数已用完" : "再挑战（剩 " + Num(left) + "/" + Num(Challenge::FreePlays) + "）");
    // The number of attempts was read when the dialog opened, so the press checks it again.
    Enable(DesignButton::Make(again,
                              [this] {
                                  if (Challenge::PlaysLeft() > 0) BeginMatch(DailyMatch());
                              }),
           left > 0);
    DesignButton::Make(m.Find("Btn · 完成"), [this] { ShowChallenge(); });
    Anim::RiseIn(m.Find("Right Column"), 0.2f, 40, 0.32f);
}

// Redraws the week by copying two painted samples, Day 1 for a checked day and Day 4 or Day 5 for
// an open one, depending on the layout. Days 3 and 7 keep their own node and just switch their
// claimed label. If either sample is missing, the week stays as designed.
void App::BindWeek(Node* root, bool big) {
    if (!root) return;
    const int cal = Challenge::CalendarToday();
    const bool checked = Challenge::CheckedToday();
    Node* checkedDesign = Screen::FindIn(root, "Day 1");
    Node* openDesign = Screen::FindIn(root, big ? "Day 5" : "Day 4");
    if (!checkedDesign || !openDesign) return;
    // Looked up before the templates are added under the same root, since those may carry the same
    // names. Index 0 is unused, so that day i sits at i.
    std::array<Node*, 8> days{};
    for (int i = 1; i <= 7; ++i) days[static_cast<size_t>(i)] = Screen::FindIn(root, "Day " + Num(i));
    Node* holder = DesignUI::NewRect(root, "Day Templates");
    // Keeps the templates out of view. CopyOver puts each copy under the day's own parent and
    // switches it on.
    holder->SetActive(false);
    Node* checkedTpl = NodeCopy::Copy(checkedDesign, holder);
    Node* openTpl = NodeCopy::Copy(openDesign, holder);
    for (int i = 1; i <= 7; ++i) {
        Node* day = days[static_cast<size_t>(i)];
        if (!day) continue;
        // With cal 4, days 1 to 3 are on and day 4 joins them once today is checked in. Day 4 is
        // highlighted either way.
        const bool on = i < cal || (i == cal && checked);
        if (i == 3 || i == 7) {
            SetActive(Screen::FindIn(day, "Label · 已领取"), on);
        } else {
            Node* copy = CopyOver(on ? checkedTpl : openTpl, day, "Day " + Num(i) + " *");
            Screen::SetTextIn(copy, "N", Num(i));
            Screen::SetTextIn(copy, "Label", "第 " + Num(i) + " 天");
            Screen::SetTextIn(copy, "Value · 奖励", "+" + Num(Challenge::StreakCoins(i)));
            day->SetActive(false);
            // The original is hidden now, so the highlight below has to go to the copy.
            day = copy;
        }
        if (i == cal) MarkToday(day);
    }
}

void App::BindActivityCards(const Screen& s) {
    if (!s.Find("Activity Cards")) return;
    // `unlocked` counts the level that is open but not yet cleared, so a value of 8 means 7
    // cleared.
    const int cleared = Game::Save::Data().unlocked - 1;
    Screen looks;
    // The locked look of a card: its twin in "menunew", or the menu's own card without one.
    auto lockedCard = [&](Node* card) {
        // Built for the first locked card and reused for the next; with both features open it is
        // not built at all. It stays hidden and serves as a source of copies.
        if (!looks.Root) {
            looks = DesignUI::Build("menunew", s.Root, true, {"Activity Cards"});
            SetActive(looks.Root, false);
        }
        Node* look = looks.Root ? looks.FindQuiet(card->Name()) : nullptr;
        if (!look) return card;
        Node* copy = CopyOver(look, card, card->Name() + " *");
        card->SetActive(false);
        return copy;
    };
    // `fill` and `target` are used for an open card only. A locked one shows its condition and
    // progress, and a press shakes it and repeats the condition.
    auto bind = [&](const char* name, bool open, int needed, const std::function<void(Node*)>& fill,
                    Action target) {
        Node* card = s.Find(name);
        if (!card) return;
        if (open) {
            fill(card);
            DesignButton::Make(card, std::move(target));
            return;
        }
        Node* look = lockedCard(card);
        const std::string unlock = "通关第 " + Num(needed) + " 关解锁";
        Screen::SetTextIn(look, "Line 1", unlock);
        // The clamp keeps the progress between 0 and the goal: 7 cleared of 10 needed reads 7 /
        // 10.
        Screen::SetTextIn(look, "Line 2",
                          "进度 " + Num(std::clamp(cleared, 0, needed)) + " / " + Num(needed));
        DesignButton::Make(look, [this, look, unlock] {
            Anim::Shake(look, 8, 0.3f);
            Toast(unlock);
        });
    };

    bind(
        "Entry · 每日挑战", Challenge::Unlocked(), Challenge::UnlockLevel,
        [](Node* card) {
            std::string names;
            for (const Game::ChallengeRule& r : Challenge::TodayRules())
                names += (names.empty() ? "" : " · ") + r.Name;
            Screen::SetTextIn(card, "Line 1", "今日：" + names);
            const int best = Challenge::Best();
            Screen::SetTextIn(card, "Line 2",
                              "免费 " + Num(Challenge::FreeLeft()) + "/" + Num(Challenge::FreePlays) +
                                  (best > 0 ? " · 最佳 " + N0(best) : ""));
            // The card counts nothing a badge could show.
            SetActive(Screen::FindInQuiet(card, "Badge"), false);
        },
        [this] { ShowChallenge(); });

    bind(
        "Entry · 赏金任务", Game::Bounty::Unlocked(), Game::Bounty::UnlockLevel,
        [](Node* card) {
            // Rewards waiting to be claimed take precedence over the number of finished tasks in
            // the line, and the badge appears just for them.
            const int claimable = Game::Bounty::Claimable();
            Screen::SetTextIn(card, "Line 1",
                              claimable > 0 ? "今日 3 张 · " + Num(claimable) + " 张可领取"
                                            : "今日 3 张 · 已完成 " + Num(Game::Bounty::Done()));
            Node* badge = Screen::FindIn(card, "Badge");
            SetActive(badge, claimable > 0);
            if (claimable > 0) Screen::SetTextIn(badge, "T", Num(claimable));
        },
        [this] { ShowBounty(); });
}

}  // namespace Ovalisk::UI
