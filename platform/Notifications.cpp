/*
 * Records notification channels, planned notifications and request counts in memory and hands them
 * back on demand. The state is static and shared by the whole process without a lock, so calls
 * from several threads must not overlap. Channels and planned notifications are each kept unique
 * by id.
 */
#include "platform/Notifications.h"

#include <algorithm>

namespace Ovalisk::Platform {

namespace {

std::vector<Notifications::Channel> _channels;
std::vector<Notifications::Notification> _scheduled;
int32_t _removeDisplayedCalls = 0;
int32_t _permissionRequests = 0;
bool _granted = true;

}  // namespace

void Notifications::CreateChannel(const Channel& channel) {
    auto same = [&](const Channel& c) { return c.Id == channel.Id; };
    auto it = std::find_if(_channels.begin(), _channels.end(), same);
    // Overwrites every field, the name and level included, and keeps the channel's place in the
    // list.
    if (it != _channels.end()) {
        *it = channel;
    } else {
        _channels.push_back(channel);
    }
}

void Notifications::Schedule(const Notification& notification) {
    // Cancelling first keeps the id unique; a replaced notification moves to the end of the list.
    Cancel(notification.Id);
    _scheduled.push_back(notification);
}

void Notifications::Cancel(int32_t id) {
    std::erase_if(_scheduled, [id](const Notification& n) { return n.Id == id; });
}

void Notifications::RemoveDisplayed() {
    ++_removeDisplayedCalls;
}

bool Notifications::PermissionGranted() {
    return _granted;
}

// Only counts the request; the answer in _granted stays as it was.
void Notifications::RequestPermission() {
    ++_permissionRequests;
}

const std::vector<Notifications::Channel>& Notifications::Channels() {
    return _channels;
}

const std::vector<Notifications::Notification>& Notifications::Scheduled() {
    return _scheduled;
}

// The result points into _scheduled, so it must not be kept across a later Schedule, Cancel or
// ResetRecord.
const Notifications::Notification* Notifications::Pending(int32_t id) {
    for (const Notification& n : _scheduled) {
        if (n.Id == id) return &n;
    }
    return nullptr;
}

int32_t Notifications::RemoveDisplayedCalls() {
    return _removeDisplayedCalls;
}

int32_t Notifications::PermissionRequests() {
    return _permissionRequests;
}

void Notifications::SetPermission(bool granted) {
    _granted = granted;
}

void Notifications::ResetRecord() {
    _channels.clear();
    _scheduled.clear();
    _removeDisplayedCalls = 0;
    _permissionRequests = 0;
    _granted = true;
}

}  // namespace Ovalisk::Platform
