#pragma once
// The device's local notifications: permission, scheduling and cancelling by id.
//
// The desktop has no notification system the game can schedule into while it is closed, so it
// reports `Unavailable`: the permission answer comes back at once, and nothing is scheduled.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/services/installed.h"

namespace platform {

enum class NotificationPermission { Allowed, Denied, DeniedForever, Blocked, Unavailable };

class DeviceNotifications {
 public:
  virtual ~DeviceNotifications() = default;
  virtual NotificationPermission Permission() = 0;
  // Asks the user where the system needs to; `answered` is always called, once.
  virtual void RequestPermission(std::function<void(NotificationPermission)> answered) = 0;
  // Schedules a notification under `id` (replacing one with that id) to show after
  // `delaySeconds`. False when nothing was scheduled.
  virtual bool Schedule(int32_t id, const std::string& channel, const std::string& title,
                        const std::string& text, int32_t delaySeconds) = 0;
  // Cancels and removes the notification of `id`, if there is one.
  virtual void Cancel(int32_t id) = 0;
};

template <>
std::unique_ptr<DeviceNotifications> MakeDesktopService<DeviceNotifications>();

}  // namespace platform
