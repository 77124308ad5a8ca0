#pragma once
// TranslateManager: the player's language.
//
// Holds one string table, read from "plists/strings_<locale>.plist" of the
// current language, and answers key lookups; a key the table lacks shows
// itself. The locale code ("en", "zh-tw", "ja", "ko") always follows the
// language stored in the save store; the table follows it only at `load`
// (the home scene's entry and the language window call it).
//
// One instance, created on first use and kept for the process. Engine
// thread only.

#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"

namespace engine {
class Label;
}

class TranslateManager {
 public:
  static TranslateManager* getInstance();

  // Replaces the table with the string file of the current language. A
  // missing or unreadable file leaves the table empty.
  void load();

  // Locale code of the language stored now: 1 "zh-tw", 9 "ja", 8 "ko", else "en".
  std::string getLocale() const;
  static std::string localeFor(int languageType);

  // The text of `key` with every literal backslash-n turned into a newline,
  // or the key itself when the table lacks it.
  std::string getString(std::string key) const;

  // A new label showing `text` as it stands, sized to the text, aligned
  // left and top, in `colour`: a TTF label with `fontName`, or the system
  // font when `fontName` is empty. Owned by the autorelease pool until a
  // parent takes it. A font file that cannot be opened falls back to the
  // system font (logged), so a screen never loses its text.
  engine::Label* getLabel(const std::string& text, int size, const engine::Color3B& colour,
                          const std::string& fontName) const;
  // getLabel of the text of `key`.
  engine::Label* getTLabel(const std::string& key, int size, const engine::Color3B& colour,
                           const std::string& fontName) const;

  // The system font: callers pass it to getLabel for texts.
  std::string getFontName() const;

  // --- Lookups no screen uses -----------------------------------------------
  // Entry `index` of the position table ("x,y"), or (0, 0) past its end.
  engine::Vec2 getPosition(int index) const;
  std::vector<std::string> getTrophieTitles() const;        // "trophie_title_0".."11"
  std::vector<std::string> getDailyMissionTitles() const;   // "daily_mission_title_0".."5"
  std::vector<std::string> getDailyMissionDetails() const;  // "daily_mission_detail_0".."5"
  std::string getMissionDetail(int n) const;                // "mission_%d"
  std::string getLvTitle(int level) const;                  // "player_title_0".."13" by level
  // Entries of the skill table, which nothing fills: "" for a missing one.
  std::string getActiveSkillName(int i) const;
  std::string getActiveSkillUnit(int i) const;
  static int getActiveSkillUpPercent(int type, int level);

 private:
  TranslateManager() = default;
  std::vector<std::string> numberedStrings(const char* pattern, int count) const;
  std::string skillEntry(int i, const char* name) const;

  engine::ValueMap _strings;
  engine::ValueVector _positions;  // "x,y" texts; never filled
  engine::ValueVector _skills;     // maps with "name" and "unit"; never filled
};
