#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Ovalisk::Platform {

// Local notifications of the device. The desktop has no notification centre the game may use, so
// here every request is recorded (tests read the record) and nothing is shown; the permission to
// post is reported as granted unless a test says otherwise.
class Notifications {
public:
    enum class Importance { Low, Default, High };

    struct Channel {
        std::string Id;
        std::string Name;
        std::string Description;
        Importance Level = Importance::Default;
    };

    struct Notification {
        int32_t Id = 0;
        std::string ChannelId;
        std::string Title;
        std::string Text;
        int64_t FireTime = 0;  // UTC Unix seconds
    };

    // Registers a channel; registering an id again replaces its description.
    static void CreateChannel(const Channel& channel);
    // Plans a notification; one already planned under the same id is replaced.
    static void Schedule(const Notification& notification);
    // Withdraws the planned notification with this id, if any.
    static void Cancel(int32_t id);
    // Takes every notification of the game off the display.
    static void RemoveDisplayed();
    static bool PermissionGranted();
    // Asks the player for the permission; answered later by the system.
    static void RequestPermission();

    // What the desktop recorded.
    static const std::vector<Channel>& Channels();
    static const std::vector<Notification>& Scheduled();
    // The planned notification with this id, or null.
    static const Notification* Pending(int32_t id);
    static int32_t RemoveDisplayedCalls();
    static int32_t PermissionRequests();

    // For tests: the answer of the permission query, and a clean record.
    static void SetPermission(bool granted);
    static void ResetRecord();
};

}  // namespace Ovalisk::Platform
