#pragma once
// Header: the status bar across the top of a screen: the lives button (lives
// left and the countdown to the next life), the coin counter and the star
// counter, each built on demand.
//
// The one displayed object without a static create: its owner builds it,
// runs init (discarding it if that fails), hands it to reference counting
// and adds it to the scene with z-order and tag 8359:
//   auto* header = new Header();
//   if (!header->init()) { delete header; } else {
//     header->autorelease();
//     scene->addChild(header, Header::kTag, Header::kTag);
//     header->showLife(); header->showCoin(true); header->showStar(false);
//   }
//
// It animates coin changes (action tag 1 on the header), shakes a counter in
// red when the player cannot afford something, flashes the star counter, and
// opens the life window and the item shop (both `Modal`s with tag 8356) on
// its parent. Every header present answers the custom events "error_coin",
// "error_star" and "show_star" from init until it leaves the stage.
//
// Nodes, found again by tag or name: lives button 8367 (count label 3435,
// countdown 3434, "plus"); coin button 8365 ("plus", "label"); star sprite
// 8366 "headerStar" ("label"); particle effects "effect".
//
// Engine thread only.

#include "engine/scene/Layer.h"

namespace engine {
class EventListenerCustom;
class Label;
class Node;
}  // namespace engine

class Modal;

class Header : public engine::Layer {
 public:
  static constexpr int kTag = 8359;
  static constexpr int kWindowTag = 8356;
  // Coins for three uses of each item 0-7.
  static constexpr int kItemPrices[8] = {1500, 3000, 2500, 2000, 1500, 1500, 1000, 1500};
  static constexpr int kLifePrice = 200;  // coins per life restored

  Header() = default;
  ~Header() override;
  bool init() override;
  void onEnter() override;
  void onExit() override;

  // --- Lives ---------------------------------------------------------------------
  // The lives button with its count, plus icon and countdown.
  void showLife();
  // Refreshes the countdown and the count; keeps itself running every 0.1 s
  // while a life recovers or an unlimited-life period runs. Lives full: "Max",
  // the button disabled and its plus icon grey.
  void showLifeTime();

  // --- Coins and stars ---------------------------------------------------------------
  // Builds the coin counter (at the right, or in the lives button's place),
  // or refreshes its number.
  void showCoin(bool atRight);
  // Changes the coins by `amount` at once and counts the label over 0.98 s
  // in 49 equal steps, then shows the exact balance. A new call stops the
  // count still running.
  void addCoin(int amount, bool withEffect);
  void disabledCoinBtn();
  // Builds the star counter, replacing any present (keeping its global z).
  void showStar(bool flash);
  // Shake the coin or star number in red with the error sound; a shake is
  // never restarted while one runs.
  void errorCoin();
  void errorStar();
  // Removes the header now, or 1.2 s later while a coin count runs.
  void setDelayClose();

  // --- Windows on the parent (tag 8356) ----------------------------------------------
  // The life window: lives, time to the next life, full recovery for coins
  // and, when allowed and ready, one life for a video.
  void showLifeWindow();
  void showWindowLifeTime();
  // Three more of `item` (0-7) for coins. Items 0-3 belong to the play
  // scene, which is asked to show the new count.
  void showItemShop(int item);

  // The value the coin label shows while a count runs; 0 when none runs.
  int getShownCoin() const { return shownCoin; }

 private:
  // The newest open-or-closing window with tag 8356 on the parent.
  Modal* currentWindow() const;
  engine::Label* coinLabel() const;
  void shake(engine::Label* label);
  void buyItem(int item, Modal* shop, engine::Node* button);

  engine::EventListenerCustom* errorCoinListener = nullptr;
  engine::EventListenerCustom* errorStarListener = nullptr;
  engine::EventListenerCustom* showStarListener = nullptr;
  int shownCoin = 0;
};
