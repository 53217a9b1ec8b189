#pragma once

#include <cstdint>

namespace Ovalisk::Game {

// The one local reminder that the stamina bar is full again.
class Notify {
public:
    static constexpr const char* Channel = "stamina";
    static constexpr int32_t StaminaId = 1001;

    // Once at start-up, after the save record is loaded; later calls do nothing.
    static void Init();
    // Re-plans the reminder for the moment the bar will be full, or withdraws it.
    static void ScheduleStaminaFull();
    // Back in the foreground: displayed reminders have done their work.
    static void OnResume();

private:
    static bool _inited;
};

}  // namespace Ovalisk::Game
