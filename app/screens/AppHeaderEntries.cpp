/*
 * Sets up the daily challenge and bounty entries on a screen that has them. Both go through one
 * helper, which gives the entry its strength and one of two tap handlers: open the dialog, or
 * shake and show a toast. The bounty entry also carries a badge with the number of claimable
 * rewards.
 */
#include <string>

#include "app/shell/App.h"
#include "game/progress/Bounty.h"
#include "game/progress/Challenge.h"
#include "platform/UICanvasGroup.h"
#include "ui/DesignButton.h"

namespace Ovalisk::UI {

using Platform::Node;

namespace {

constexpr float LockedAlpha = 0.5f;

}  // namespace

// A locked entry stays in view at half strength and says, when tapped, which level opens it.
void App::BindHeaderEntries(const Screen& s) {
    auto bind = [this](Node* entry, bool open, const std::string& locked, Action target) {
        // A screen whose design lacks this entry is passed over, so the caller need not check
        // first.
        if (!entry) return;
        Anim::Group(entry)->Alpha = open ? 1 : LockedAlpha;
        if (!open) {
            DesignButton::Make(entry, [this, entry, locked] {
                Anim::Shake(entry, 8, 0.3f);
                Toast(locked);
            });
        } else {
            DesignButton::Make(entry, std::move(target));
        }
    };
    bind(s.Find("Entry · 每日挑战"), Game::Challenge::Unlocked(),
         "通关第 " + std::to_string(Game::Challenge::UnlockLevel) + " 关解锁每日挑战",
         [this] { ShowChallenge(); });

    Node* bounty = s.Find("Entry · 赏金任务");
    const bool bountyOpen = Game::Bounty::Unlocked();
    // A locked board counts as zero, which also keeps the badge hidden on an entry that cannot be
    // opened yet.
    const int claimable = bountyOpen ? Game::Bounty::Claimable() : 0;
    Node* badge = Screen::FindIn(bounty, "Badge");
    SetActive(badge, claimable > 0);
    if (claimable > 0) Screen::SetTextIn(badge, "T", std::to_string(claimable));
    bind(bounty, bountyOpen, "通关第 " + std::to_string(Game::Bounty::UnlockLevel) + " 关解锁赏金任务",
         [this] { ShowBounty(); });
}

}  // namespace Ovalisk::UI
