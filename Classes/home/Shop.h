#pragma once
// Shop: the piggy-bank window. The stage clears put coins into the piggy
// bank, up to 12000; from 7000 on the player may break it open: every saved
// coin moves into the balance, the piggy bank starts again from 0 and the
// whole player state is written to the save file at once.
//
//   Shop::open(home);   // create, add at z and tag 8358, showPig
//
// The home scene opens it only once the device clock was confirmed.
//
// The payout goes through the home scene's status header (tag 8359) so that
// the coin counter counts up; without a header the coins go straight into
// the save store, never lost. Engine thread only.

#include "ui/Modal.h"

namespace engine {
class Node;
}

class Shop : public Modal {
 public:
  static constexpr int kTag = 8358;
  static constexpr const char* kName = "pig";
  static constexpr const char* kOpenName = "open";
  static constexpr const char* kGaugeName = "gauge";
  static constexpr const char* kBodyName = "body";
  static constexpr int kOpenCoins = 7000;
  static constexpr int kFullCoins = 12000;

  static Shop* create();
  // A new piggy-bank window on `home` at z and tag 8358, built.
  static Shop* open(engine::Node* home);

  // Builds the window; the caller has added it first.
  void showPig();
  // Pays the saved coins out when there are 7000 or more.
  void openPig();
};
