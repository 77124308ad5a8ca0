#pragma once
// Main: the home scene, the hub between stages.
//
// Every screen that returns home builds a new one with `create`; nothing of
// an earlier home scene survives. On entry it charges the life of a stage
// that was left unfinished (a set game-end stamp) with the iris opening over
// the screen, builds the background of the player's area, the play button
// for the next stage, the header and footer buttons with their badges, the
// walking rabbit and the rivals met so far, the status header and the tent,
// and then dispatches the tutorial, the review prompt or the life window.
//
// Windows that other screens open on the running home scene go through the
// show... operations below; each rebuilds its node, so it may be called any
// number of times.
//
// Results that arrive later (the server clock check) hold the scene that
// asked through a weak handle and act only while that very scene is still
// the running one (`stillRunning`): a new home scene, or another object
// allocated where the old one was, never matches.

#include <functional>
#include <string>

#include "engine/base/Ref.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Scene.h"
#include "home/HomeHost.h"

namespace engine {
class EventListenerCustom;
class Node;
namespace ui {
class Button;
}
}  // namespace engine

class Main : public engine::Scene, public HomeHost {
 public:
  // A new home scene named "Main"; nullptr when its set-up fails.
  // `lifeWindowFlg` asks for the life window when no life is left (only the
  // retry path passes true).
  static Main* create(bool lifeWindowFlg);

  ~Main() override;
  void onEnter() override;
  void onExit() override;
  bool init() override;

  bool getLifeWindowFlg() const { return lifeWindowFlg; }

  // The scene behind `asked` when it is still alive and the running scene;
  // nullptr otherwise (the player left it, or it is gone).
  static Main* stillRunning(const engine::WeakRef<Main>& asked);

  // Removes the status header and the camera, settings, help, mailbox, tent
  // and login-bonus buttons that are present, by tag.
  void removeAllBtn();
  // --- first-time tutorial (MainTutorial.cpp) --------------------------------
  // Carries out the step of the current tutorial state; nothing in states
  // 0, 2 and 7.
  void tutorial();
  // A dark veil over the visible area with a mask-shaped hole at `point`;
  // it catches no touches.
  void showTutorialMask(const engine::Vec2& point, float scale);
  // The end window with the starting gift; "OK" and the back key both give it.
  void showTutorialEndWindow();
  // The pulsing hand at the centre of the visible area.
  void showHand();

  // --- buttons and characters (each removes its earlier node first, unless
  // noted) ---------------------------------------------------------------------
  void showPigBtn() override;
  void showCameraBtn();   // once at entry
  void showHelpBtn();     // once at entry
  void showSettingBtn();  // once at entry
  void showLoginBonusBtn() override;
  void showMailBoxBtn() override;
  void showTentBtn() override;
  void showRabit() override;
  void showCarrot();  // once at entry
  // --- advertisements (MainAds.cpp) ------------------------------------------
  // The house-ad button, when an ad's picture is cached and its app is not
  // installed; reshuffles the feed's ads every time.
  void showZarnAd();
  // The rabbit's balloon offering a rewarded video, when one is due.
  void showMovieBtn();
  void showMovieWindow();
  void showMovieWindowNo();
  void showMovieWindowComp();
  // Brings in or removes the sheep that offers a full-screen advertisement.
  void showSheep();
  void showInterstitialBtn();
  void showInterstitialWindow();
  void showInterstitialComp();

  // --- screenshot sharing (MainShare.cpp) ------------------------------------
  // Captures the next frame into the external folder.
  void screenShot() override;
  // The captured picture in a window with the share button.
  void screenShotShareWindow(const std::string& path);

  // --- windows the buttons open ------------------------------------------------
  void showTentWindow();
  void showMailBox();
  void loginBonus();
  void showSetting();
  void showHelpList();
  void showStoryList();
  void showCollection();
  // The piggy-bank window, once the device clock was confirmed.
  void showPigWindow();
  // --- small windows (MainWindows.cpp) ---------------------------------------
  // The one-time piggy-bank introduction.
  void startPigWindow();
  // Only while the clear level is 2 or less.
  void showNotificationConfirmWindow();
  // The review prompt; the caller has set the review flag.
  void showReview();

  // The back key: closes the topmost of the windows it knows by name (the
  // one drawn on top), or ends the app when none is open and the tutorial
  // is finished.
  void onBackKey();

  // Always (0, 0).
  engine::Vec2 gp(int index) const;
  void menuCloseCallback(engine::Ref* sender);

  static constexpr const char* kName = "Main";
  static constexpr int kBackgroundTag = 0;
  static constexpr int kCoverTag = 1;
  static constexpr int kFinishedMapTag = 4320;
  static constexpr int kTentTag = 4321;
  static constexpr int kPlayButtonTag = 4323;
  static constexpr int kMailBoxTag = 4325;
  static constexpr int kPigTag = 4326;
  static constexpr int kLoginBonusTag = 4327;
  static constexpr int kCameraTag = 4329;
  static constexpr int kSettingTag = 4330;
  static constexpr int kHelpTag = 4331;
  static constexpr int kZarnAdTag = 4332;
  static constexpr int kSheepTag = 4333;
  static constexpr int kMovieBalloonTag = 8350;
  static constexpr int kSheepBalloonTag = 8351;
  static constexpr int kShareTag = 8371;
  static constexpr int kCharaTag = 4334;
  static constexpr int kWindowTag = 8356;
  static constexpr int kPigWindowTag = 8358;
  static constexpr int kSettingWindowTag = 8368;
  static constexpr int kStoryTag = 8370;
  static constexpr int kWarningTag = 8375;
  static constexpr int kHandTag = 8378;
  static constexpr int kTutorialMaskTag = 8369;
  static constexpr int kStageLabelTag = 3435;
  static constexpr int kBadgeLabelTag = 1;
  static constexpr const char* kRabbitName = "rabit";
  static constexpr const char* kMarkName = "new";
  static constexpr const char* kBadgeName = "badge";
  static constexpr const char* kTentStoryName = "story";
  static constexpr const char* kTentCollectionName = "collection";
  // Piggy-bank coins from which the button shows a full pig, and the "new" mark.
  static constexpr int kPigFullCoins = 7000;
  static constexpr int kPigReadyCoins = 12000;

  // Ground buttons' local z-order: they stand in depth order with the
  // walking characters (integer part of 6334 - bottom edge).
  static int groundDepth(const engine::Node* node);

 private:
  // The play button for the next stage (the last one once all are cleared).
  void showPlayButton(const engine::Vec2& centre, const engine::Vec2& origin);
  void playButtonTouched(engine::ui::Button* button, int stage);
  // The pre-stage window for `stage`.
  void showBooster(int stage);
  void pigTouched();
  // A button from a sheet frame whose touch-ended disables it for 1 s, then
  // runs `onTap`.
  engine::ui::Button* makeButton(const std::string& frame, std::function<void()> onTap);
  void openUnfinishedStageIris();

  bool lifeWindowFlg = false;
  engine::EventListenerCustom* videoReloadListener = nullptr;
  engine::EventListenerCustom* interstitialReloadListener = nullptr;
};
