#pragma once
// LoginBonus: the daily login bonus window: a stamp card with one stamp per
// bonus taken in the current five-day cycle, the present of the day with its
// quantity, and the receive button. The bonus is granted once per UTC day,
// and only after the device clock agreed with the server's (DeviceTimeChecker);
// the cycle's rules live in the save store (getLoginBonusDay,
// canReceiveLoginBonus, receiveLoginBonus).
//
//   LoginBonus::open(home);   // create, add at z and tag 8356, createWindow
//
// The clock check answers later. Its answer grants the bonus only while the
// home scene ("Main") is still running with this very window open at its
// tag 8356 and the day's bonus still waits; otherwise it changes nothing.
// Closing the window has the home scene rebuild its mailbox and login-bonus
// buttons. Nothing is written to the save file here. Engine thread only.

#include <string>

#include "core/DeviceTimeCheckerResult.h"
#include "ui/Modal.h"

namespace engine {
class Node;
}

class LoginBonus : public Modal {
 public:
  static constexpr int kTag = 8356;
  static constexpr const char* kName = "LoginBonus";
  static constexpr const char* kHomeName = "Main";
  static constexpr const char* kCardName = "card";
  static constexpr const char* kReceiveName = "receive";
  static constexpr const char* kPresentName = "present";
  static constexpr const char* kQuantityName = "quantity";

  static LoginBonus* create();
  static LoginBonus* open(engine::Node* home);

  using Modal::createWindow;
  // Builds the window; the caller has added it to the home scene first.
  void createWindow();

  // "x 3" for present 0, "x 1" for 4 and above, else "x 2".
  static std::string quantityText(int present);
  // Where stamp `day` (0-4) sits on the card, in the card's space.
  static engine::Vec2 stampPosition(int day);

 private:
  void receive();
  void granted(DeviceTimeCheckerResult result);
};
