/*
 * Looks up texts for the stored language and makes labels from them. Text lookups funnel into
 * getString, including the numbered ones, which first build their key from a pattern. Labels
 * funnel into getLabel, so the font fallback and the colour are handled in one place. The position
 * and skill lookups read two tables of their own and answer (0, 0) or an empty text for an index
 * out of range.
 */
#include "core/TranslateManager.h"

#include <cstdio>
#include <cstdlib>

#include "core/DataManager.h"
#include "core/Utils.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Label.h"

namespace {
TranslateManager* gInstance = nullptr;
}  // namespace

TranslateManager* TranslateManager::getInstance() {
  if (!gInstance) {
    gInstance = new TranslateManager();
    gInstance->load();
  }
  return gInstance;
}

void TranslateManager::load() {
  char name[64];
  // The longest code, "zh-tw", gives "plists/strings_zh-tw.plist", 26 characters, so the buffer
  // has room to spare; snprintf would cut a longer name, not overrun the buffer.
  std::snprintf(name, sizeof name, "plists/strings_%s.plist", getLocale().c_str());
  _strings = engine::FileUtils::getInstance().getValueMapFromFile(name);
}

std::string TranslateManager::localeFor(int languageType) {
  switch (languageType) {
    case 1:
      return "zh-tw";
    case 9:
      return "ja";
    case 8:
      return "ko";
    default:
      return "en";
  }
}

std::string TranslateManager::getLocale() const {
  return localeFor(DataManager::getInstance()->getLanguageType());
}

std::string TranslateManager::getString(std::string key) const {
  auto it = _strings.find(key);
  if (it == _strings.end()) return key;
  std::string text = it->second.asString();
  // The replacement works on a copy, so the table keeps its raw text and each lookup converts it
  // again.
  Utils::strReplace(text, "\\n", "\n");
  return text;
}

engine::Label* TranslateManager::getLabel(const std::string& text, int size, const engine::Color3B& colour,
                                          const std::string& fontName) const {
  const float points = static_cast<float>(size);
  engine::Label* label =
      fontName.empty()
          ? engine::Label::createWithSystemFont(text, "", points, engine::Size::ZERO,
                                                engine::TextHAlignment::LEFT, engine::TextVAlignment::TOP)
          : engine::Label::createWithTTF(text, fontName, points, engine::Size::ZERO,
                                         engine::TextHAlignment::LEFT, engine::TextVAlignment::TOP);
  // Also reached when the system font itself gave no label; the same call is then simply tried a
  // second time.
  if (!label) {
    engine::log("font %s missing, using the system font", fontName.c_str());
    label = engine::Label::createWithSystemFont(text, "", points, engine::Size::ZERO,
                                                engine::TextHAlignment::LEFT, engine::TextVAlignment::TOP);
  }
  // Without any usable font there is no label; callers leave the text out.
  if (label) label->setColor(colour);
  return label;
}

engine::Label* TranslateManager::getTLabel(const std::string& key, int size, const engine::Color3B& colour,
                                           const std::string& fontName) const {
  return getLabel(getString(key), size, colour, fontName);
}

std::string TranslateManager::getFontName() const { return ""; }

std::vector<std::string> TranslateManager::numberedStrings(const char* pattern, int count) const {
  std::vector<std::string> out;
  // Utils::format swaps "%d" as plain text, so a width such as "%02d" in the pattern would not be
  // filled.
  for (int i = 0; i < count; ++i) out.push_back(getString(Utils::format(pattern, i)));
  return out;
}

std::vector<std::string> TranslateManager::getTrophieTitles() const {
  return numberedStrings("trophie_title_%d", 12);
}
std::vector<std::string> TranslateManager::getDailyMissionTitles() const {
  return numberedStrings("daily_mission_title_%d", 6);
}
std::vector<std::string> TranslateManager::getDailyMissionDetails() const {
  return numberedStrings("daily_mission_detail_%d", 6);
}
std::string TranslateManager::getMissionDetail(int n) const {
  return getString(Utils::format("mission_%d", n));
}

std::string TranslateManager::getLvTitle(int level) const {
  static const int bounds[] = {25, 50, 100, 200, 300, 400, 500, 700, 1000, 2000, 3000, 4000, 5000};
  // Each bound is the last level of its title: level 25 gives player_title_0, level 26 gives
  // player_title_1, and level 5001 passes all thirteen bounds and keeps 13. Zero and negative
  // levels stop at the first bound and get title 0.
  int title = 13;
  for (int i = 0; i < 13; ++i) {
    if (level <= bounds[i]) {
      title = i;
      break;
    }
  }
  return getString(Utils::format("player_title_%d", title));
}

engine::Vec2 TranslateManager::getPosition(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= _positions.size()) return engine::Vec2(0, 0);
  std::vector<std::string> parts = Utils::split(_positions[index].asString(), ',');
  // A missing or non-numeric piece reads as 0, so "12" gives (12, 0) and "12,x" does too.
  auto part = [&parts](std::size_t i) { return i < parts.size() ? std::atoi(parts[i].c_str()) : 0; };
  return engine::Vec2(static_cast<float>(part(0)), static_cast<float>(part(1)));
}

std::string TranslateManager::skillEntry(int i, const char* name) const {
  if (i < 0 || static_cast<std::size_t>(i) >= _skills.size()) return "";
  return engine::valueForKey(_skills[i].asValueMap(), name).asString();
}

std::string TranslateManager::getActiveSkillName(int i) const { return skillEntry(i, "name"); }
std::string TranslateManager::getActiveSkillUnit(int i) const { return skillEntry(i, "unit"); }

int TranslateManager::getActiveSkillUpPercent(int type, int level) {
  // Level 0 counts as level 1, so type 0 gives 100 for both. The formulas are linear from there:
  // type 2 at level 3 gives 3 * 2 + 13 = 19, and an unknown type gives 0 at any level.
  if (level == 0) level = 1;
  switch (type) {
    case 0:
      return level * 100;
    case 1:
    case 3:
      return level * 20 + 80;
    case 2:
    case 5:
      return level * 2 + 13;
    case 4:
      return level * 20 + 30;
    default:
      return 0;
  }
}
