/*
 * Pauses the running match and offers to resume, restart or leave it. ShowPause freezes the view,
 * opens the panel and binds its buttons according to the match mode. Leaving forfeits the match
 * before the next screen opens.
 */
#include <cmath>
#include <string>

#include "app/shell/App.h"
#include "core/Chapters.h"
#include "core/Levels.h"
#include "core/World.h"
#include "game/match/GameView.h"
#include "game/progress/Stamina.h"
#include "ui/DesignButton.h"

namespace Ovalisk::UI {

using Platform::Node;

namespace {

constexpr const char* PauseDesign = "pause";
constexpr float NucleusPulse = 0.04f;
constexpr float NucleusRate = 3;

}  // namespace

void App::ShowPause() {
    Game::GameView* view = View();
    // The panel needs a match still in play, with a world to read the time from, and does not open
    // over another modal.
    if (!view || view->Ended() || HasModal() || !view->World()) return;
    view->Paused = true;
    // Serves both the modal's own callback and the resume button, so both close the panel and let
    // the view run on.
    auto resume = [this] {
        for (const Modal& m : _modals) {
            if (m.S.Name != PauseDesign) continue;
            // CloseModal gets a copy and the loop ends right after, because closing changes the
            // list that m refers to.
            CloseModal(Screen(m.S));
            break;
        }
        if (Game::GameView* v = View()) v->Paused = false;
    };
    Screen s = OpenModal(PauseDesign, {}, resume, "Pause Panel");
    if (!s.Root) {
        // If the panel cannot open, the pause is undone; otherwise the match would stand still
        // with nothing to resume it.
        view->Paused = false;
        return;
    }
    Node* nucleus = s.Find("Nucleus Tab");
    if (nucleus && !_modals.empty()) {
        // The tick belongs to the modal just opened, the last in the list. The scale swings
        // between 0.96 and 1.04.
        _modals.back().Tick_ = [tab = nucleus->Ref(), t = 0.0f](float dt) mutable {
            t += dt;
            const float k = 1 + NucleusPulse * std::sin(NucleusRate * t);
            if (Node* n = tab.Get()) n->LocalScale = {k, k, 1};
        };
    }

    // Without a stored match the level counts as a main one, and its name comes from the level
    // table.
    const int mode = _match ? _match->Mode : Match::Main;
    const std::string played = " · 已用时 " + Clock(view->World()->Time);
    if (mode == Match::Daily) {
        s.SetText("Sub", "每日挑战" + played);
    } else {
        const std::string& name = _match ? _match->Def.Name : Core::Levels::All()[static_cast<size_t>(_level)].Name;
        s.SetText("Sub", Two(_level + 1) + " · " + name + played);
    }
    BindToggles(s, {"Toggle Card / 音效", "Toggle Card / 音乐", "Toggle Card / 震动"});

    DesignButton::Make(s.Find("继续"), resume);
    // A daily challenge goes back to its screen, where a new attempt is started; a bounty match
    // starts its card again (another attempt) or goes back to the board.
    if (mode == Match::BountyMode) {
        DesignButton::Make(s.Find("重新开始"), [this, idx = _match->BountyIdx] { StartBounty(idx); });
        DesignButton::Make(s.Find("返回菜单"), [this] {
            Game::Stamina::Forfeit();
            ShowBounty();
        });
        return;
    }
    if (mode == Match::Daily) {
        DesignButton::Make(s.Find("重新开始"), [this] { ShowChallenge(); });
        DesignButton::Make(s.Find("返回菜单"), [this] {
            Game::Stamina::Forfeit();
            ShowChallenge();
        });
        return;
    }
    // A mode not handled above keeps only the resume button.
    if (mode != Match::Main) return;
    DesignButton::Make(s.Find("重新开始"), [this] {
        Game::Stamina::Forfeit();
        // The quick start skips the preparation screen, and StartLevel builds a new match without
        // copying the old one's items.
        StartLevel(_level, true);
    });
    DesignButton::Make(s.Find("返回菜单"), [this] {
        Game::Stamina::Forfeit();
        ShowLevels(Core::Chapters::Of(_level).Index);
    });
}

}  // namespace Ovalisk::UI
