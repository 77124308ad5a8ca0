#pragma once
// Writes "event <name>" to the debug log whenever one of the Java bridge's
// custom events is dispatched, so that tests read events, callbacks and log
// lines as one sequence, with the thread each came on.

#include <vector>

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"

class EventLog {
 public:
  EventLog() {
    static const char* const kNames[] = {
        "video_reload",     "interstitial_reload", "on_connected_play_game", "load_cloud_save_time",
        "cloudSaveSuccees", "syncFailed",          "cloudLoadSuccees"};
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    for (const char* name : kNames) {
      listeners_.push_back(dispatcher->addCustomEventListener(name, [name](engine::EventCustom* event) {
        engine::log("event %s%s", name, event->getUserData() ? " with data" : "");
      }));
    }
  }
  ~EventLog() {
    if (engine::Director* director = engine::Director::peekInstance())
      for (auto* listener : listeners_) director->getEventDispatcher()->removeEventListener(listener);
  }
  EventLog(const EventLog&) = delete;
  EventLog& operator=(const EventLog&) = delete;

 private:
  std::vector<engine::EventListenerCustom*> listeners_;
};
