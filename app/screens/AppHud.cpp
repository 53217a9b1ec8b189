/*
 * Builds the HUD of a match and keeps it current. BuildHud hangs the state on the screen's root
 * and sets one tick, which each frame updates the clock, then the force bar and its legends, then
 * the extra ticks of the bounty hint and item bar, and last the battle tick. The clock, legends
 * and segments remember what they last showed, so an unchanged value is not written again.
 * ShowHintTip keeps its timer in the battle tick's slot, which BuildHud empties, so a tip has to
 * be shown after its HUD is built.
 */
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/App.h"
#include "core/Fac.h"
#include "core/World.h"
#include "game/match/Feedback.h"
#include "game/match/GameView.h"
#include "game/progress/Bounty.h"
#include "game/progress/Challenge.h"
#include "platform/UICanvasGroup.h"
#include "platform/UIImage.h"
#include "platform/UIRect.h"
#include "platform/UIText.h"
#include "ui/DesignBox.h"
#include "ui/DesignButton.h"
#include "ui/Ease.h"

namespace Ovalisk::UI {

using Core::Fac;
using Platform::Node;
using Platform::UIRect;
using Platform::UIText;

namespace {

// The force bar's order, left to right: the player, the two enemies, the neutral cells.
constexpr std::array<int, 4> Facs = {Fac::Player, Fac::Red, Fac::Orange, Fac::Neutral};
// These names and the legend names below run parallel to Facs: index k means the same faction in
// all three arrays and in the arrays of Hud.
constexpr std::array<const char*, 4> SegmentNames = {"Seg 你", "Seg 红菌", "Seg 橙菌", "Seg 中立"};
constexpr std::array<const char*, 4> LegendNames = {"Me", "红菌", "橙菌", "中立"};
// Used when the design has no "Bar" node to measure.
constexpr float DefaultBarWidth = 860;
constexpr float SegmentGap = 4;
// A segment at or below this width is hidden and takes no gap.
constexpr float SegmentMin = 1.5f;
// Time constant of the bar's easing: after this long a segment has covered about 63% of the way to
// its target.
constexpr float SmoothSeconds = 0.1f;
// A segment that moved less than this (far below a pixel at any screen size) keeps its box as
// drawn, so a settled bar costs no redraw.
constexpr float Unchanged = 0.05f;
// The daily match counts down from here and its clock stays at zero afterwards; other modes count
// up.
constexpr float DailySeconds = 240;

constexpr const char* TipRow = "Tutorial Tip Row";
constexpr float TipSeconds = 14;
constexpr float TipTitleMin = 22;
constexpr float TipLineHeight = 80;
constexpr float TipButtonGap = 24;
constexpr float TipFadeOut = 0.25f;

// Index into Game::Bounty::Conditions of the condition that gets a warning before it fails.
constexpr int RiskCondition = 2;
constexpr Platform::Vec4 FailedRed{1, 0.42f, 0.48f, 1};

// Holds the box as last drawn. Width starts at -1, which no visible segment can match, so the
// first placement is written.
struct Segment {
    Node* Box = nullptr;
    float Width = -1;
    float X = 0;
};

// Shown starts at INT_MIN so that the first value, even zero, reaches the label.
struct Legend {
    Node* Box = nullptr;
    UIText* Value = nullptr;
    int Shown = INT_MIN;
};

// What the HUD keeps between frames. It lives on the HUD's root, so it goes with the screen, and
// the HUD tick, cleared with the screen, is the only holder of its pointer.
struct Hud {
    bool Countdown = false;
    UIText* Clock = nullptr;
    long long ClockShown = -1;
    float BarWidth = DefaultBarWidth;
    std::array<Segment, 4> Segments;
    std::array<Legend, 4> Legends;
    // The eased widths on screen, in the bar's units; these are not the powers themselves.
    std::array<float, 4> Shown{};
    // Whether the level starts with a cell of the faction, set once when the HUD is built.
    std::array<bool, 4> Present{};
    std::vector<App::Tick> Extra;
};

// Owns the state through a pointer, so the raw Hud* taken by the tick stays valid for as long as
// the component lives.
struct HudOwner : Platform::Component {
    std::unique_ptr<Hud> State = std::make_unique<Hud>();
};

// State of the bounty panel. Failed is never reset, so a broken condition stays broken for the
// rest of the match even if its test would pass again.
struct BountyHint {
    int Cond = 0;
    Platform::NodeRef Panel;
    UIText* Value = nullptr;
    Node* Warn = nullptr;
    UIText* WarnLabel = nullptr;
    UIText* Tag = nullptr;
    bool AtRisk = false;
    bool Failed = false;
};

struct BountyHintOwner : Platform::Component {
    std::unique_ptr<BountyHint> State = std::make_unique<BountyHint>();
};

void Haptic(int ms, int amplitude) {
    if (Game::Feedback::I) Game::Feedback::I->Haptic(ms, amplitude);
}

// Needs h.Present filled in first. The player's legend, k = 0, stays visible in any case; a
// faction the level does not start with is hidden from the beginning.
void BindLegends(Hud& h, const App::Screen& s) {
    for (size_t k = 0; k < LegendNames.size(); ++k) {
        Legend& legend = h.Legends[k];
        legend.Box = s.Find(LegendNames[k]);
        legend.Value = App::Screen::TextOf(App::Screen::FindIn(legend.Box, "V"));
        if (k > 0 && !h.Present[k]) App::SetActive(legend.Box, false);
    }
}

// Segments start hidden and appear when the first tick gives them a width.
void BindBar(Hud& h, const App::Screen& s) {
    if (UIRect* bar = UIRect::Of(s.Find("Bar"))) h.BarWidth = bar->Size().X;
    for (size_t k = 0; k < SegmentNames.size(); ++k) {
        h.Segments[k].Box = s.Find(SegmentNames[k]);
        App::SetActive(h.Segments[k].Box, false);
    }
}

void PlaceSegment(Segment& seg, bool on, float left, float width) {
    if (!seg.Box) return;
    if (seg.Box->ActiveSelf() != on) seg.Box->SetActive(on);
    if (!on) return;
    // The position written is the middle of the segment: a left edge of -430 and a width of 200
    // give -330.
    const float x = left + width / 2;
    if (std::fabs(width - seg.Width) < Unchanged && std::fabs(x - seg.X) < Unchanged) return;
    seg.Width = width;
    seg.X = x;
    UIRect* rect = UIRect::Of(seg.Box);
    rect->SizeDelta.X = width;
    rect->AnchoredPosition.X = x;
    if (auto* box = seg.Box->GetComponent<DesignBox>()) box->SetVerticesDirty();
}

void ShowInt(Legend& legend, int v) {
    if (!legend.Value || v == legend.Shown) return;
    legend.Shown = v;
    legend.Value->SetText(std::to_string(v));
}

// Shares the bar's width by power, with gaps taken out first. With a width of 860 and powers 30,
// 10, 10 and 0, three factions hold, so two gaps leave a span of 852 and the player's target is
// 852 * 30 / 50 = 511.2. Once settled, the next segment starts at -430 + 511.2 + 4 = 85.2.
void ForceBar(Hud& h, const Game::GameView& view, float dt) {
    std::array<float, 4> power{};
    float sum = 0;
    int holding = 0;
    for (size_t k = 0; k < Facs.size(); ++k) {
        power[k] = std::max(0.0f, view.Power(Facs[k]));
        sum += power[k];
        // A faction that has just lost its power still counts while its segment shrinks, so the
        // gap it occupies is not given away early.
        if (h.Shown[k] > 1 || power[k] > 0) ++holding;
    }
    // The exponential makes the easing independent of the frame rate: a dt of 0.1 moves 63% of the
    // way, and six steps of a sixth of that end at the same place. The clamp stops a negative dt
    // from pushing widths away from their target.
    const float follow = std::clamp(1 - std::exp(-dt / SmoothSeconds), 0.0f, 1.0f);
    const float span = h.BarWidth - SegmentGap * static_cast<float>(std::max(holding - 1, 0));
    float x = -h.BarWidth / 2;
    for (size_t k = 0; k < Facs.size(); ++k) {
        // With no power on the board the targets are zero, which also avoids dividing by zero.
        const float target = sum > 0 ? span * power[k] / sum : 0;
        h.Shown[k] += follow * (target - h.Shown[k]);
        const bool on = h.Shown[k] > SegmentMin;
        PlaceSegment(h.Segments[k], on, x, h.Shown[k]);
        // Hidden segments do not advance x, so the visible ones close up without a hole.
        if (on) x += h.Shown[k] + SegmentGap;
    }
    for (size_t k = 0; k < Facs.size(); ++k) {
        Legend& legend = h.Legends[k];
        // A faction wiped out leaves the legend for good, even if a cell of its colour came back.
        if (k > 0 && h.Present[k] && power[k] <= 0 && legend.Box && legend.Box->ActiveSelf())
            legend.Box->SetActive(false);
        ShowInt(legend, static_cast<int>(std::nearbyint(power[k])));
    }
}

void MatchClock(Hud& h, float t) {
    const double shown = h.Countdown ? std::max(0.0, DailySeconds - static_cast<double>(t)) : t;
    // Compares whole seconds, cut off rather than rounded: a daily match at t = 10.5 has 229.5
    // left and counts as 229. The label is set when this number changes, not each frame. A time
    // that is not finite counts as 0, since converting it to an integer would be undefined.
    const long long whole = std::isfinite(shown) && shown > 0 ? static_cast<long long>(shown) : 0;
    if (!h.Clock || whole == h.ClockShown) return;
    h.ClockShown = whole;
    h.Clock->SetText(App::Clock(shown));
}

// Shrinks a wrapped label from its design size towards minSize until its lines fit its box.
void FitWrapped(UIText* label, float minSize) {
    UIRect* rect = UIRect::Of(label->GetNode());
    const Platform::Vec2 box = rect->Size();
    // Goes down one unit at a time and ends exactly on the minimum: 24.5, 23.5, 22.5, 22. At the
    // minimum the loop stops even if the text is still too tall.
    float size = label->Settings().FontSize;
    while (size > minSize && label->PreferredHeight(box.X) > box.Y) {
        size = std::max(minSize, size - 1);
        label->SetFontSize(size);
    }
}

// The title's box becomes one line across the row, from where it starts to just short of the
// button, and the title fills it.
void LayTipTitle(const App::Screen& tip, const std::string& hint) {
    Node* titleNode = tip.Find("Title");
    UIText* title = App::Screen::TextOf(titleNode);
    if (!title) return;
    if (UIRect* line = UIRect::Of(titleNode->Parent())) {
        const float width = line->Size().X;
        // Finds the left edge from the pivot: a box 400 wide at x = 0 with pivot 0.5 starts at
        // -200. It must be read before the size changes below.
        const float left = line->AnchoredPosition.X - width * line->Pivot.X;
        float right = left + width;
        Node* button = tip.Find("Got It");
        // The button limits the line only if both have the same parent, since otherwise their
        // positions are not in the same coordinates. Without such a button the line keeps its old
        // right edge.
        if (UIRect* b = button && button->Parent() == line->GetNode()->Parent() ? UIRect::Of(button) : nullptr)
            right = b->AnchoredPosition.X - b->Size().X * b->Pivot.X - TipButtonGap;
        line->SetAnchor({0.5f, 0.5f});
        line->SizeDelta = {std::max(0.0f, right - left), TipLineHeight};
        // Adds the pivot's share of the new width, so the left edge stays where it was measured.
        line->AnchoredPosition = {left + line->SizeDelta.X * line->Pivot.X, 0};
    }
    // The title must fill the line and hold its text before FitWrapped runs, because the fit
    // measures both.
    DesignUI::Stretch(titleNode);
    title->SetWrap(true);
    title->SetAlignment(Platform::TextAlignH::Left, Platform::TextAlignV::Middle);
    title->SetText(hint);
    FitWrapped(title, TipTitleMin);
}

// The picture may sit on the icon node itself or on a child named "Img". If the texture or the
// node is not found, the design's own picture stays.
void SetTipIcon(const App::Screen& tip) {
    Node* icon = App::Screen::FindIn(tip.Find("Step Cell"), "Icon");
    std::shared_ptr<Platform::Texture> bulb = DesignUI::IconTex("lose", "lightbulb");
    if (!icon || !bulb) return;
    auto* image = icon->GetComponent<Platform::UIImage>();
    if (!image) {
        Node* img = App::Screen::FindInQuiet(icon, "Img");
        image = img ? img->GetComponent<Platform::UIImage>() : nullptr;
    }
    if (image) image->SetTexture(std::move(bulb));
}

// The row stops taking touches at once and fades away; a row already going is left alone.
void HideTip(Node* row) {
    if (!row || !row->ActiveSelf()) return;
    Platform::UICanvasGroup* group = Anim::Group(row);
    // BlocksRaycasts doubles as the mark of a fade under way, so a second call, from the button or
    // the timer, does not start another.
    if (!group->BlocksRaycasts) return;
    group->BlocksRaycasts = false;
    group->Interactable = false;
    // Fading from the present alpha avoids a jump when the row is not at full strength.
    const float from = group->Alpha;
    Anim::To(
        row, TipFadeOut, [group, from](float k) { group->Alpha = from * (1 - k); }, Ease::OutQuad, 0,
        [row] { row->SetActive(false); });
}

// Tier 0 is bronze and 1 is silver; any other value gets the third picture.
const char* BountyArt(int tier) {
    switch (tier) {
        case 0: return "赏金令·铜";
        case 1: return "赏金令·银";
        default: return "赏金令";
    }
}

// The text is written only when the warning comes on, so callers may pass any text when turning it
// off.
void ShowWarning(BountyHint& b, bool on, const char* text) {
    if (b.WarnLabel && on) b.WarnLabel->SetText(text);
    App::SetActive(b.Warn, on);
}

// Runs each frame with a view whose World() the caller has checked. The progress text is refreshed
// before the failure test, so it shows the value that broke the condition and goes on updating
// afterwards.
void BountyFrame(BountyHint& b, const Game::BountyCond& cond, const Game::GameView& view) {
    const Game::BountyView v{*view.World(), view.PlayerLostCell()};
    if (b.Value && cond.Progress) b.Value->SetText(cond.Progress(v));
    if (b.Failed) return;
    if (cond.Broken && cond.Broken(v)) {
        b.Failed = true;
        ShowWarning(b, true, "条件已失败 · 本局不计赏金");
        if (b.Tag) {
            b.Tag->SetText("已失败");
            b.Tag->SetColor(FailedRed);
        }
        Anim::Shake(b.Panel.Get(), 8, 0.35f);
        Haptic(30, 70);
        return;
    }
    if (b.Cond != RiskCondition) return;
    // Two tentacles are already the edge: one more fails the bounty, as the warning says. The
    // warning goes away again when the count drops below two.
    const bool risk = Game::Bounty::CurrentTentacles(v) >= 2;
    if (risk == b.AtRisk) return;
    b.AtRisk = risk;
    ShowWarning(b, risk, "再伸 1 条触手赏金将失败");
}

}  // namespace

App::Screen App::BuildHud(const Match& m) {
    Screen s = OpenScreen("hud", {"Top Fade", "Bottom Fade", "Top Left", "Force Bar"});
    SetBack([this] { ShowPause(); });
    DesignButton::Make(s.Find("Pause"), [this] { ShowPause(); });
    // Drops the battle tick of the previous match before a new one can be set.
    _battleTick = nullptr;
    if (!s.Root) return s;
    s.SetText("Name", m.Mode == Match::Daily ? std::string("每日挑战") : Two(m.Level + 1) + " · " + m.Def.Name);

    Hud* hud = s.Root->AddComponent<HudOwner>()->State.get();
    hud->Countdown = m.Mode == Match::Daily;
    hud->Clock = Screen::TextOf(Screen::FindIn(s.Find("Timer"), "T"));
    // Has to come before BindLegends, which hides legends by these flags.
    for (size_t k = 0; k < Facs.size(); ++k) {
        hud->Present[k] = std::any_of(m.Def.Cells.begin(), m.Def.Cells.end(),
                                      [k](const Core::CellDef& c) { return c.F == Facs[k]; });
    }
    BindBar(*hud, s);
    BindLegends(*hud, s);
    SetTick([this, hud](float dt) {
        Game::GameView* view = View();
        // Without a live world nothing in the HUD moves, the extra ticks and the battle tick
        // included.
        if (!view || !view->World()) return;
        MatchClock(*hud, view->World()->Time);
        ForceBar(*hud, *view, dt);
        for (Tick& extra : hud->Extra) extra(dt);
        // Moved out while it runs, so it may replace itself (the tutorial's steps do).
        if (!_battleTick) return;
        Tick battle = std::move(_battleTick);
        _battleTick = nullptr;
        battle(dt);
        // Put back only if the slot is still empty, so a replacement set during the call wins.
        // Leaving the slot empty does not end a tick; it is restored and runs again next frame.
        if (!_battleTick) _battleTick = std::move(battle);
    });

    Anim::RiseIn(s.Find("Top Left"), 0.05f, -30, 0.3f);
    Anim::RiseIn(s.Find("Force Bar"), 0.12f, -30, 0.3f);
    if (m.Aid) BuildAidBadge(s);
    if (m.Mode == Match::BountyMode) {
        // The builders return an empty Tick when they have nothing to show, and that must not
        // enter Extra, where each entry is called unchecked.
        if (Tick hint = BuildBountyHint(s, m.BountyIdx)) hud->Extra.push_back(std::move(hint));
    }
    if (Tick bar = BuildItemBar(s, m)) hud->Extra.push_back(std::move(bar));
    return s;
}

void App::BuildAidBadge(const Screen& hud) {
    if (!hud.Root) return;
    Screen b = DesignUI::Build("hudaid", hud.Root, true, {"Badge · 援助中"});
    Anim::FadeIn(b.Find("Badge · 援助中"), 0.3f, 0.25f);
}

// Builds the panel for card idx and returns the tick that drives it, or an empty one if the index
// is out of range or the design has no panel.
App::Tick App::BuildBountyHint(const Screen& hud, int idx) {
    const std::vector<Game::BountyCard> cards = Game::Bounty::Cards();
    if (!hud.Root || idx < 0 || idx >= static_cast<int>(cards.size())) return nullptr;
    // The card is copied because the list is local to this function; cond refers into the
    // Conditions table, and the returned tick keeps its address.
    const Game::BountyCard card = cards[static_cast<size_t>(idx)];
    const Game::BountyCond& cond = Game::Bounty::Conditions[static_cast<size_t>(card.cond)];
    Screen s = DesignUI::Build("hudaid", hud.Root, true, {"Bounty Hint · 赏金条件"});
    Node* panel = s.Find("Bounty Hint · 赏金条件");
    if (!panel) return nullptr;

    SetArt(FindPrefix(s, "Art ·"), BountyArt(card.tier));
    s.SetText("Label · 赏金等级", "赏金令 · " + Game::Bounty::TierShort[static_cast<size_t>(card.tier)]);
    s.SetText("Label · 条件", cond.Text);
    BountyHint* hint = panel->AddComponent<BountyHintOwner>()->State.get();
    hint->Cond = card.cond;
    hint->Panel = panel->Ref();
    Node* value = s.Find("Value · 当前");
    // A condition without a Progress function has no running value, so its field is hidden.
    SetActive(value, static_cast<bool>(cond.Progress));
    hint->Value = cond.Progress ? Screen::TextOf(value) : nullptr;
    hint->Warn = FindPrefix(s, "Bounty Warn");
    hint->WarnLabel = Screen::TextOf(Screen::FindIn(hint->Warn, "Label"));
    SetActive(hint->Warn, false);
    hint->Tag = Screen::TextOf(Screen::FindIn(s.Find("Tag · 状态"), "T"));
    Anim::RiseIn(panel, 0.2f, -20, 0.3f);

    // The hint belongs to the panel, so ref is checked before hint is touched: once the panel is
    // gone, the pointer is too.
    return [this, hint, ref = panel->Ref(), c = &cond](float) {
        Game::GameView* view = View();
        if (!ref || !view || !view->World()) return;
        BountyFrame(*hint, *c, *view);
    };
}

// Joins today's rules as name and description, with a separator between rules and none at the
// ends. No rules give an empty string.
std::string App::RulesText() {
    std::string text;
    for (const Game::ChallengeRule& rule : Game::Challenge::TodayRules()) {
        if (!text.empty()) text += "；";
        text += rule.Name + "：" + rule.Desc;
    }
    return text;
}

// Takes over the battle tick, so a tick set earlier, such as a tutorial step, is replaced.
void App::ShowHintTip(const Screen& hud, const std::string& hint) {
    if (!hud.Root) return;
    Screen tip = DesignUI::Build("hud", hud.Root, true, {TipRow});
    Node* row = tip.Find(TipRow);
    if (!row) return;
    SetActive(tip.Find("Desc"), false);
    SetActive(tip.Find("Step"), false);
    SetTipIcon(tip);
    LayTipTitle(tip, hint);
    Anim::RiseIn(row, 0.6f, 120, 0.32f);
    // The button and the timer hold a reference instead of the node, because the row may be
    // destroyed before they run.
    Platform::NodeRef ref = row->Ref();
    DesignButton::Make(tip.Find("Got It"), [ref] { HideTip(ref.Get()); });
    // The hint's time runs with the match: a paused match keeps it up.
    _battleTick = [this, ref, up = 0.0f](float dt) mutable {
        Game::GameView* view = View();
        if (view && view->Paused) return;
        up += dt;
        // Past the limit this is called each frame; HideTip returns at once for a row that is
        // fading or hidden.
        if (up >= TipSeconds) HideTip(ref.Get());
    };
}

}  // namespace Ovalisk::UI
