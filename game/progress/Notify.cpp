/*
 * Keeps a single pending notification in step with the stamina value. Init creates the channel and
 * subscribes to stamina changes, and each change then plans the reminder afresh.
 */
#include "game/progress/Notify.h"

#include <string>

#include "game/progress/Meta.h"
#include "game/progress/Save.h"
#include "game/progress/Stamina.h"
#include "platform/Notifications.h"

namespace Ovalisk::Game {

using Platform::Notifications;

bool Notify::_inited = false;

void Notify::Init() {
    if (_inited) return;
    _inited = true;
    Notifications::CreateChannel(
        {Channel, "培养液恢复", "培养液恢复满时提醒", Notifications::Importance::Default});
    Notifications::RemoveDisplayed();
    Stamina::Changed.Subscribe([] { ScheduleStaminaFull(); });
}

void Notify::ScheduleStaminaFull() {
    // Cancelled before any check, so that each early return leaves no outdated reminder pending.
    Notifications::Cancel(StaminaId);
    if (!Save::Data().staminaRemind || Stamina::Value() >= Stamina::Max || Stamina::Unlimited()) return;
    if (!Notifications::PermissionGranted()) {
        // Nothing is scheduled on this call; the reminder waits for a later call that finds the
        // permission granted.
        Notifications::RequestPermission();
        return;
    }
    Notifications::Notification n;
    n.Id = StaminaId;
    n.ChannelId = Channel;
    n.Title = "培养液已恢复满";
    std::string full = std::to_string(Stamina::Max);
    n.Text = full + " / " + full + " 培养液已就绪，回来继续战斗吧！";
    n.FireTime = Meta::Now() + Stamina::SecondsToFull();
    Notifications::Schedule(n);
}

void Notify::OnResume() {
    Notifications::RemoveDisplayed();
}

}  // namespace Ovalisk::Game
