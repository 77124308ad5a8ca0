#pragma once
// SelectLanguage: the window where the player picks one of the four
// languages, opened by the settings window (added to it at z and tag 8356).
// Each language shows its own name, never translated; the current one is
// marked and cannot be chosen again. Choosing stores the language in the
// save store (memory only, until the next save), reloads the texts and
// replaces the running scene by a new home scene, so every text on the
// screen is in the new language at once.
//
//   auto* w = SelectLanguage::create();
//   setting->addChild(w, 8356, 8356);
//   w->showWindow();
//
// Engine thread only.

#include <string>

#include "ui/Modal.h"

namespace engine {
class Label;
}

class SelectLanguage : public Modal {
 public:
  struct Entry {
    const char* name;
    int languageType;
    float dy;  // from the visible centre
  };
  static constexpr Entry kEntries[4] = {
      {"English", 0, 120}, {"繁體中文", 1, 20}, {"日本語", 9, -80}, {"한국어", 8, -180}};

  static SelectLanguage* create();
  // Builds the window: title "Language" and the four entries.
  void showWindow();
  // A label of `text` as written, brown, in the system font.
  static engine::Label* getLabel(const std::string& text, int size);
  // Switches the game to `languageType` (see kEntries).
  void select(int languageType);

 private:
  int languageType = 0;
};
