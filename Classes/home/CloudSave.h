#pragma once
// CloudSave: the screen on which the player signs in to the phone's game
// service, uploads the whole save database to the cloud, or replaces the
// local save by the cloud copy. The settings window opens it in place of the
// home scene; its close button leads back to a new home scene.
//
// Every call goes through the Java activity bridge (NativeCodeLauncher); the
// answers come back as custom events this scene listens to from set-up to
// exit: "on_connected_play_game" (signed in), "load_cloud_save_time" (the time
// of the last cloud save is stored, see DataManager::getCloudSaveTime: above
// 0 a cloud save exists, 0 none known, -1 a sign-in is under way) and
// "cloudLoadSuccees" (the save store took the cloud copy).
//
// Safe forms:
// - Saving is refused, with a notice, while the tutorial runs (the store
//   writes nothing then, so the file would be stale) and whenever the store
//   could not write the player's state; nothing is sent in either case.
// - The device-clock answer to a load acts only while this scene is still
//   the running one.
// - After a cloud load the store is rebuilt on the next tick, never inside
//   the store's own call that announced the load; then the lives are emptied
//   (unless an unlimited-life period runs), the boot loading scene replaces
//   this one, and a full-screen advertisement shows when one is ready.
//
// Nodes: "button1" sign-in, "button2" save, "button3" load, "time_saved"
// the last-save text; tag 8356 the open window (confirm, progress or
// notice; a new one replaces the old), 8375 the warning window.
// Engine thread only.

#include <string>

#include "core/DeviceTimeCheckerResult.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Scene.h"

namespace engine {
class EventListenerCustom;
}

class CloudSave : public engine::Scene {
 public:
  static constexpr int kWindowTag = 8356;
  static constexpr int kWarningTag = 8375;
  static constexpr float kProgressSeconds = 10;
  static constexpr const char* kSignInName = "button1";
  static constexpr const char* kSaveName = "button2";
  static constexpr const char* kLoadName = "button3";
  static constexpr const char* kTimeName = "time_saved";
  static constexpr const char* kCloseName = "close";

  // The scene, set up; nullptr when that fails. The caller runs it.
  static CloudSave* scene();
  ~CloudSave() override;
  bool init() override;
  void onEnter() override;
  void onExit() override;

  // Builds the buttons and the last-save text once, refreshes them later.
  void showBtn();
  // Replaces the window at tag 8356 by the progress window (10 s at most).
  void execWindow();
  void showSaveConfirmWindow();
  void showLoadConfirmWindow();

  // The last-save text: "no_data" translated, or the date and time.
  static std::string lastSaveText();
  // Why an upload cannot start now (a text key), or "" when it can.
  static std::string uploadRefusal();

 private:
  void signInTapped();
  void save();
  void load();
  void timeChecked(DeviceTimeCheckerResult result);
  void cloudLoaded();
  void showNotice(const std::string& key);
  void removeListeners();
  // The store rebuilt from the new file and the game restarted.
  static void restartAfterLoad();

  engine::Vec2 center;
  engine::EventListenerCustom* connectedListener = nullptr;
  engine::EventListenerCustom* cloudTimeListener = nullptr;
  engine::EventListenerCustom* cloudLoadListener = nullptr;
  bool restartQueued = false;
};
