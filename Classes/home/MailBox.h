#pragma once
// MailBox: the window of life mails. The first day of the login bonus puts
// three of them in the save store's mail count; each row turns one mail into
// one life, but only while the player has fewer than five (an unlimited-life
// period counts as five). With full lives a small notice "max_life" opens
// over the mailbox on the home scene and the mail stays.
//
//   MailBox::open(home);    // create, add at z and tag 8356, createWindow
//
// The list is rebuilt from the mail count after every receipt, and the home
// scene rebuilds its mailbox button (HomeHost::showMailBoxBtn). Receipts
// change the save store in memory only. Engine thread only.

#include "ui/Modal.h"

namespace engine {
class Node;
namespace ui {
class Button;
}
}  // namespace engine

class MailBox : public Modal {
 public:
  static constexpr int kTag = 8356;
  static constexpr int kListTag = 3911;
  static constexpr const char* kNoticeName = "max_life";
  static constexpr int kMaxLife = 5;

  static MailBox* create();
  // A new mailbox on `home` at z and tag 8356, built; nullptr when it
  // cannot be made.
  static MailBox* open(engine::Node* home);

  using Modal::createWindow;
  // The 580 x 640 window with its title "post" and the list.
  void createWindow();
  // Builds (or rebuilds) the list: one row per mail, "mail_not_found" when
  // there is none, nothing for a negative count.
  void showScroll();

 private:
  void receive(engine::ui::Button* button);
  void showMaxLifeNotice();
};
