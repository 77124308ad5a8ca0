#pragma once
// HomeHost: what the home scene's windows ask of the scene they were opened
// on. The collection, mailbox, login-bonus, settings and piggy-bank windows
// are added straight to the home scene and find it as their parent (the
// settings window's own windows through the settings window); a parent that
// is no HomeHost (a bare test scene) simply hears nothing.
//
// The windows open through one call each, which the home scene's buttons use:
//   Collection::open(home, costume)   MailBox::open(home)
//   LoginBonus::open(home)            Setting::open(home)
//   Shop::open(home)                  (the piggy bank, after the clock check)
// Each rebuilds the single button of the home scene that its change touched.

class HomeHost {
 public:
  virtual ~HomeHost() = default;

  // The walking rabbit again, in the costume now worn.
  virtual void showRabit() = 0;
  // The tent button (its badge follows what can be bought).
  virtual void showTentBtn() = 0;
  // The mailbox button and its mail-count badge.
  virtual void showMailBoxBtn() = 0;
  // The login-bonus button (its mark follows whether today's bonus waits).
  virtual void showLoginBonusBtn() = 0;
  // The piggy-bank button: present only while the switch "keypig" is on.
  virtual void showPigBtn() = 0;
  // Captures the screen and offers it in the share window.
  virtual void screenShot() = 0;
};
