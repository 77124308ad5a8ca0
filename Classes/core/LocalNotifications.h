#pragma once
// What the save store needs to schedule the phone's local notifications: their
// texts in the player's language and the phone's scheduler. The Java bridge
// provides the phone's (NativeCodeLauncher.cpp), so the store needs neither
// the bridge nor the string tables.

#include <string>

class LocalNotifications {
 public:
  virtual ~LocalNotifications() = default;

  // The text of notification `id` ("android_push_<id>").
  virtual std::string text(int id) const = 0;
  // Notification `id` with `text`, `delay` seconds from now.
  virtual void schedule(const std::string& text, int delay, int id) const = 0;
  virtual void cancel(int id) const = 0;
  virtual void clearBadge() const = 0;

  static const LocalNotifications& phone();
};
