#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "app/dev/tour/Journey.h"
#include "app/dev/tour/TourState.h"
#include "core/Cell.h"
#include "core/Fac.h"
#include "core/Tentacle.h"
#include "core/World.h"
#include "game/match/GameView.h"
#include "game/progress/Save.h"
#include "game/progress/SaveData.h"
#include "platform/Texture.h"
#include "platform/UIImage.h"
#include "platform/UIText.h"
#include "ui/DesignUI.h"
#include "ui/ImageInfo.h"

namespace Ovalisk::Game::Tour {

namespace {

using UI::App;
using Platform::Node;
using Platform::Vec2;

constexpr int BotPause = 20;
constexpr int MatchFrames = 60 * 240;
// What a cell keeps to join an attack it could not make alone: a cell drained to nothing is lost
// to the first acid rain.
constexpr float JoinEnergy = 15;

Vec2 ScreenOf(GameView& view, const Core::Cell& c) {
    return view.WorldToScreen(c.X, c.Y);
}

// A cell already attacking or taking over another cell; a link to an own cell does not count.
bool Attacking(const Core::World& w, const Core::Cell& c) {
    for (const auto& t : w.Tentacles) {
        if (t->Src == &c && t->Faction == Core::Fac::Player && t->Dst->Faction != Core::Fac::Player) return true;
    }
    return false;
}

// The player's tentacle from `c` into one of the player's own cells, or none.
const Core::Tentacle* Feeding(const Core::World& w, const Core::Cell& c) {
    for (const auto& t : w.Tentacles) {
        if (t->Src == &c && t->Faction == Core::Fac::Player && t->Dst->Faction == Core::Fac::Player) return t;
    }
    return nullptr;
}

// The nearest cell the player does not own and `from` can take: one with clearly less energy.
const Core::Cell* NearestBeatable(const Core::World& w, const Core::Cell& from) {
    constexpr float Margin = 8;
    const Core::Cell* best = nullptr;
    float bestD = 0;
    for (const Core::Cell& c : w.Cells) {
        if (c.Faction == Core::Fac::Player || c.Energy + Margin >= from.Energy) continue;
        const float d = std::hypot(c.X - from.X, c.Y - from.Y);
        if (!best || d < bestD) {
            best = &c;
            bestD = d;
        }
    }
    return best;
}

// The player's cells hold more than twice what all the others hold: together they take any cell,
// even one that no cell of theirs could take alone.
bool Leading(const Core::World& w) {
    float own = 0, others = 0;
    for (const Core::Cell& c : w.Cells) (c.Faction == Core::Fac::Player ? own : others) += c.Energy;
    return own > 2 * others;
}

bool MatchOver(ShellHarness& h) {
    GameView* view = h.Shell().View();
    return !view || view->Ended();
}

// The strongest cell of the opponents, or none.
const Core::Cell* StrongestEnemy(const Core::World& w) {
    const Core::Cell* best = nullptr;
    for (const Core::Cell& c : w.Cells) {
        if (c.Faction == Core::Fac::Player || c.Faction == Core::Fac::Neutral) continue;
        if (!best || c.Energy > best->Energy) best = &c;
    }
    return best;
}

// Throws the player's energy at the opponent's strongest cell until the player has no cell left.
bool PlayToLose(ShellHarness& h) {
    h.FastForward(true);
    for (int frame = 0; frame < MatchFrames && !MatchOver(h); frame += BotPause) {
        GameView* view = h.Shell().View();
        const Core::World& w = *view->World();
        const Core::Cell* target = StrongestEnemy(w);
        for (size_t i = 0; target && i < w.Cells.size() && !MatchOver(h); ++i) {
            const Core::Cell& c = w.Cells[i];
            if (c.Faction == Core::Fac::Player && !Attacking(w, c))
                h.Drag(ScreenOf(*view, c), ScreenOf(*view, *target));
        }
        h.Frames(BotPause);
    }
    h.FastForward(false);
    return MatchOver(h);
}

// The gold star pictures of a dialog's design, and how many of its three stars show one.
void GoldStars(Node* node, std::vector<const Platform::Texture*>& gold) {
    for (size_t i = 0; i < node->ChildCount(); ++i) {
        Node* child = node->Child(i);
        auto* image = child->GetComponent<Platform::UIImage>();
        auto* info = child->GetComponent<UI::ImageInfo>();
        if (image && info && node->Name().starts_with("Star") && info->Avg.Z < 0.6f)
            gold.push_back(image->GetTexture().get());
        GoldStars(child, gold);
    }
}

const Platform::UIImage* ImageUnder(Node* n) {
    if (auto* image = n->GetComponent<Platform::UIImage>()) return image;
    for (size_t i = 0; i < n->ChildCount(); ++i) {
        if (const Platform::UIImage* image = ImageUnder(n->Child(i))) return image;
    }
    return nullptr;
}

int LitStars(const UI::DesignUI::Screen& s) {
    std::vector<const Platform::Texture*> gold;
    GoldStars(s.Root, gold);
    int lit = 0;
    for (int k = 1; k <= 3; ++k) {
        Node* star = App::FindPrefix(s, "Star " + std::to_string(k));
        const Platform::UIImage* image = star ? ImageUnder(star) : nullptr;
        if (image && std::find(gold.begin(), gold.end(), image->GetTexture().get()) != gold.end()) ++lit;
    }
    return lit;
}

std::string TextIn(Node* parent, const std::string& name) {
    Platform::UIText* t = UI::DesignUI::Screen::TextOf(UI::DesignUI::Screen::FindIn(parent, name));
    return t ? t->Text() : std::string();
}

}  // namespace

// As a player would: an idle cell waits until it can take its nearest beatable cell (or, once the
// player leads, any nearest cell), then attacks it; a link feeding a cell already taken holds the tentacle slot the attack needs, so it is cut
// first, which also throws what it carries into that cell.
bool PlayToWin(ShellHarness& h) {
    h.FastForward(true);
    for (int frame = 0; frame < MatchFrames && !MatchOver(h); frame += BotPause) {
        GameView* view = h.Shell().View();
        const Core::World& w = *view->World();
        for (size_t i = 0; i < w.Cells.size() && !MatchOver(h); ++i) {
            const Core::Cell& c = w.Cells[i];
            if (c.Faction != Core::Fac::Player || Attacking(w, c)) continue;
            const Core::Cell* target = NearestBeatable(w, c);
            if (!target && c.Energy >= JoinEnergy && Leading(w)) target = NearestOther(w, c);
            if (!target) continue;
            if (const Core::Tentacle* feed = Feeding(w, c))
                CutAcross(h, ScreenOf(*view, *feed->Src), ScreenOf(*view, *feed->Dst));
            else
                h.Drag(ScreenOf(*view, c), ScreenOf(*view, *target));
        }
        h.Frames(BotPause);
    }
    h.FastForward(false);
    return MatchOver(h);
}

void Tutorial(ShellHarness& h, Journey& j) {
    SaveData& d = Save::Data();
    d.tutorialDone = false;
    d.chaptersSeen = {0, 1, 2};
    Save::Write();
    h.Shell().ShowLevels(0);
    j.Check("the first chapter's map opens", j.Await(h, "levels"));
    j.Check("level 1 taps through for a new player", h.Tap(OnScreen(h, "Level 1")));
    GameView* view = h.Shell().View();
    j.Check("the match opens its HUD (showing \"" + Showing(h.Shell()) + "\")",
            Showing(h.Shell()) == "hud" && view && !view->Demo());
    j.Check("the lesson freezes the opponent", view && view->AIFrozen());
    Node* tip = OnScreen(h, "Tutorial Tip Row");
    j.Check("the first step shows its tip", tip && tip->ActiveInHierarchy());
    const std::optional<LessonPair> pair = FindLessonPair(h);
    const float clock = view ? view->World()->Time : 0;
    j.Check("the player's cell and the neutral one exist", pair.has_value());
    if (!pair) return;
    j.Check("a link made by dragging moves the lesson to the cut", LessonLink(h, *pair));
    j.Check("the match clock stands still during the lesson", view->World()->Time == clock);
    j.Check("a cut moves the lesson to the enemy", LessonCut(h, *pair));
    h.Frames(40);
    j.Check("the last tip's button taps through", h.Tap(OnScreen(h, "Got It")));
    j.Check("the lesson is stored as done", StoredIs("tutorialDone", true));
    j.Check("the opponent plays after the lesson", !h.Shell().View()->AIFrozen());
}

void WinAndGoOn(ShellHarness& h, Journey& j) {
    const int coins = Save::Data().coins;
    j.Check("level 1 is played to its end by dragging on the field", PlayToWin(h));
    j.Check("the win opens the result dialog", j.Await(h, "win2"));
    h.Frames(150);
    const int stars = Save::Data().stars.empty() ? 0 : Save::Data().stars[0];
    const UI::DesignUI::Screen& dialog = h.Shell().Modals().back().S;
    j.Check("the dialog's lit stars are the stored stars", stars > 0 && LitStars(dialog) == stars);
    const int gained = Save::Data().coins - coins;
    j.Check("the dialog counts the stored coins", TextIn(dialog.Find("Stat / 获得金币"), "V") == "+" + std::to_string(gained));
    j.Check("the next level taps through", h.Tap(OnTop(h, "下一关")));
    const auto& match = h.Shell().CurrentMatch();
    j.Check("the next level starts", match && match->Level == 1 && Showing(h.Shell()) == "hud");
}

void PauseByBackKey(ShellHarness& h, Journey& j) {
    h.PressBack();
    GameView* view = h.Shell().View();
    j.Check("back in a match opens the pause dialog", Showing(h.Shell()) == "pause" && view && view->Paused);
    const float clock = view ? view->World()->Time : 0;
    h.Frames(60);
    j.Check("the match stands still while paused", view && view->World()->Time == clock);
    h.PressBack();
    j.Check("back again resumes the match", h.Shell().Modals().empty() && view && !view->Paused);
}

void LoseAndRetry(ShellHarness& h, Journey& j) {
    // The last level, whose two opponents play their hardest.
    constexpr int Last = 49;
    Save::Data().stamina = 5;
    h.Shell().StartLevel(Last, true);
    h.Frames(10);
    j.Check("the last level starts", Showing(h.Shell()) == "hud");
    const bool over = PlayToLose(h);
    j.Check("a player who throws everything at the strongest enemy loses the match", over && h.Shell().View() && h.Shell().View()->World()->Result() < 0);
    j.Check("the loss offers a revive", j.Await(h, "revive"));
    j.Check("giving up taps through", h.Tap(OnTop(h, "Btn · 放弃")));
    j.Check("giving up opens the loss dialog", j.Await(h, "lose") || Showing(h.Shell()) == "loseaid");
    Node* retry = OnTop(h, "再来一次");
    if (!retry) retry = App::FindPrefix(h.Shell().Modals().back().S, "Btn · 再来一次");
    j.Check("retry taps through", h.Tap(retry));
    const auto& match = h.Shell().CurrentMatch();
    j.Check("retry starts the same level again", match && match->Level == Last && Showing(h.Shell()) == "hud" &&
                                                     h.Shell().View() && !h.Shell().View()->Ended());
}

}  // namespace Ovalisk::Game::Tour
