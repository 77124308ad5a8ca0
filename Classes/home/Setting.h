#pragma once
// Setting: the home scene's settings window: six buttons (music, sound
// effects, language, piggy bank, rate the app, cloud save), the app's version
// in the screen's corner, the privacy-policy link and, for Japanese players
// only, the link to the legal notice on commercial transactions.
//
//   Setting::open(home);   // create, createWindow, add at z and tag 8368
//
// The three switches live in the user defaults as integers, 1 = on, default
// 1: "keybgm" (music), "keyse" (sound effects), "keypig" (piggy bank shown);
// every change is flushed at once. Windows opened from here sit on this
// window at z and tag 8356 (language, piggy-bank confirmation, legal-notice
// page); the privacy page goes on the home scene at 8378. The piggy-bank
// button exists from clear level 29 on.
//
// Engine thread only.

#include <string>

#include "ui/Modal.h"

namespace engine {
class Node;
}

class Setting : public Modal {
 public:
  static constexpr int kTag = 8368;
  static constexpr int kButtonTag = 8336;  // + button 0-5
  static constexpr int kVersionTag = 8376;
  static constexpr int kLegalTag = 8378;
  static constexpr int kWindowTag = 8356;
  static constexpr int kPrivacyTag = 8378;
  static constexpr int kPigClearLevel = 29;
  static constexpr const char* kOffMarkName = "off";
  static constexpr const char* kPrivacyName = "privacy";
  // The maker's web site, home of the privacy page.
  static constexpr const char* kMakerSite = "https://www.zarn.jp";

  enum Button { Music = 0, Sound = 1, Language = 2, PiggyBank = 3, Rate = 4, Cloud = 5 };

  static Setting* create();
  // A new settings window built and added to `home` at z and tag 8368.
  static Setting* open(engine::Node* home);

  using Modal::createWindow;
  void createWindow();
  // Builds or rebuilds button b (0-5).
  void showBtn(int b);
  // The action of button b.
  void tapBtn(int b);
  // Asks before the piggy bank is switched off.
  void showPig();
  void kiyaku();
  void privacyPolicy();
  void kiyakuWebView();
  void privacyPolicyWebView();

  static std::string termsUrl();
  static std::string privacyUrl();
  // The switch of button b (music, sound effects, piggy bank): 1 on.
  static const char* switchKey(int b);
  static bool isSwitchOn(const char* key);
};
