// The shipped story files, read by the game's own property-list reader and
// played through by the real player: every episode in every language has a
// title and entries of the known keys, names only pictures that exist, fits
// its lines into the balloon, and tells the same scene in all four languages.

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "StoryFixture.h"
#include "engine/base/LogCapture.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/PropertyList.h"

namespace storytest {
namespace {

// Goes through 32 episodes in four languages, 128 files in all, from the plain form of the data to
// a full playthrough. The first three tests only read the files: one checks types, keys and
// picture names, one holds every language against the English entries, and one looks for repeated
// titles. The last test hands each file to the player and measures the labels it lays out.
const char* const kLocales[] = {"en", "zh-tw", "ja", "ko"};
// Episodes are numbered from 0, so the last is 31. Raising this needs a new file in each of the
// four languages, or read reports it as not shipped.
constexpr int kEpisodes = 32;

// Episode 3 in zh-tw gives story/_story_03_zh-tw.plist. The number is padded to two digits.
std::string storyFile(int episode, const std::string& locale) {
  char name[64];
  std::snprintf(name, sizeof name, "story/_story_%02d_%s.plist", episode, locale.c_str());
  return name;
}

// The pictures and switches of one entry: what must agree across languages.
std::string shape(const engine::ValueMap& entry) {
  std::string out;
  for (const auto& [key, value] : entry)
    if (key != "text") out += key + "=" + value.asString() + ";";
  // Only the presence of a text counts, since its wording differs by language. A balloon_0.png
  // entry with the text Hello becomes balloon=balloon_0.png;text; here.
  if (entry.count("text")) out += "text;";
  return out;
}

class StoryFilesTest : public StoryTest {
 protected:
  // Resolves the name through the engine's file lookup before parsing. The check on the path
  // cannot be fatal, because gtest's ASSERT macros need a function that returns void; a missing
  // file is reported and the reading goes on.
  engine::ValueMap read(int episode, const std::string& locale) const {
    const std::string path = engine::FileUtils::getInstance().fullPathForFilename(storyFile(episode, locale));
    EXPECT_FALSE(path.empty()) << storyFile(episode, locale) << " is shipped";
    return engine::readPropertyListMap(path);
  }
};

TEST_F(StoryFilesTest, EveryEpisodeHasATitleAndEntriesOfKnownKeys) {
  const std::set<std::string> strings = {"balloon", "text", "r_chara", "l_chara", "r_emotion", "l_emotion"};
  const std::set<std::string> integers = {"reverse", "r_shade", "l_shade"};
  // The keys whose values name a picture: every string key except text.
  const std::set<std::string> images = {"balloon", "r_chara", "l_chara", "r_emotion", "l_emotion"};
  for (int episode = 0; episode < kEpisodes; ++episode)
    for (const std::string locale : kLocales) {
      const std::string name = storyFile(episode, locale);
      SCOPED_TRACE(name);
      engine::ValueMap story = read(episode, locale);
      // A missing key makes the map's operator[] add an empty value, so the type check fails here
      // before anything tries to read it as a string.
      ASSERT_EQ(story["title"].getType(), engine::Value::Type::STRING);
      EXPECT_FALSE(story["title"].asString().empty());
      ASSERT_EQ(story["scenario"].getType(), engine::Value::Type::VECTOR);
      const engine::ValueVector& entries = story["scenario"].asValueVector();
      EXPECT_GE(entries.size(), 6u) << "a scene, not a line";
      for (size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(entries[i].getType(), engine::Value::Type::MAP);
        const engine::ValueMap& entry = entries[i].asValueMap();
        EXPECT_TRUE(entry.count("balloon") && !entry.at("balloon").asString().empty())
            << "every tap shows a line";
        EXPECT_TRUE(entry.count("text") && !entry.at("text").asString().empty());
        for (const auto& [key, value] : entry) {
          if (strings.count(key)) {
            EXPECT_EQ(value.getType(), engine::Value::Type::STRING) << key;
          } else if (integers.count(key)) {
            EXPECT_EQ(value.getType(), engine::Value::Type::INTEGER) << key;
          } else {
            ADD_FAILURE() << "unknown key " << key;
          }
          // An empty name is allowed for characters and emotions, where it means that the old
          // picture goes away. An empty balloon name has already failed above.
          if (images.count(key) && !value.asString().empty())
            EXPECT_TRUE(engine::FileUtils::getInstance().isFileExist("scenario/" + value.asString()))
                << "scenario/" << value.asString();
        }
      }
    }
}

TEST_F(StoryFilesTest, TheFourLanguagesTellTheSameScenes) {
  for (int episode = 0; episode < kEpisodes; ++episode) {
    SCOPED_TRACE(episode);
    std::vector<std::string> english;
    engine::ValueMap source = read(episode, "en");
    // English is the yardstick. It is also compared with itself in the loop below, which costs
    // little and lets its title join the set.
    for (const auto& e : source["scenario"].asValueVector()) english.push_back(shape(e.asValueMap()));
    std::set<std::string> titles;
    for (const std::string locale : kLocales) {
      SCOPED_TRACE(locale);
      engine::ValueMap story = read(episode, locale);
      titles.insert(story["title"].asString());
      std::vector<std::string> shapes;
      for (const auto& e : story["scenario"].asValueVector()) shapes.push_back(shape(e.asValueMap()));
      // Comparing the whole lists also catches a language with more or fewer entries.
      EXPECT_EQ(shapes, english) << "same pictures, moods and sides, tap by tap";
    }
    // A set drops duplicates, so four titles remain only when all four differ.
    EXPECT_EQ(titles.size(), 4u) << "each language has its own title";
  }
}

TEST_F(StoryFilesTest, TitlesDifferBetweenEpisodes) {
  for (const std::string locale : kLocales) {
    SCOPED_TRACE(locale);
    std::map<std::string, int> seen;
    for (int episode = 0; episode < kEpisodes; ++episode) {
      const std::string title = read(episode, locale)["title"].asString();
      EXPECT_EQ(seen.count(title), 0u) << "episodes " << seen[title] << " and " << episode << ": " << title;
      seen[title] = episode;
    }
  }
}

// Played tap by tap through the real player: nothing is missing, and every
// line stays inside its balloon (three lines at most above the tail).
TEST_F(StoryFilesTest, EveryEpisodePlaysToItsEndAndItsLinesFitTheBalloons) {
  for (int episode = 0; episode < kEpisodes; ++episode)
    for (const std::string locale : kLocales) {
      const std::string name = storyFile(episode, locale);
      SCOPED_TRACE(name);
      // Capturing starts before the player is made, so messages from loading and from the first
      // entry are included.
      engine::LogCapture log;
      int callbacks = 0;
      Scenario* player = addPlayer(name, &callbacks);
      engine::RefPtr<Scenario> watch(player);
      const int n = static_cast<int>(player->getStoryData().at("scenario").asValueVector().size());
      // Start has already shown entry 0, so each pass measures the current entry and then moves
      // on. With 6 entries story is called 7 times: the sixth call closes the scene and the
      // seventh comes while it is leaving, which must not run the callback again.
      for (int tap = 0; tap <= n; ++tap) {
        if (tap < n) {
          ASSERT_FALSE(player->getBalloons().empty());
          // The newest balloon is last in the list and holds the line of the current entry.
          engine::Sprite* balloon = player->getBalloons().back();
          engine::Label* label = labelIn(balloon);
          ASSERT_NE(label, nullptr);
          // A label of no height would pass the fit check below without proving anything.
          ASSERT_GT(label->getContentSize().height, 20) << "the line was measured";
          const float top = balloon->getContentSize().height - 80;
          const float bottom = top - label->getContentSize().height;
          // The text starts 80 below the top and must end at least 70 above the bottom. In a
          // balloon 300 high that leaves 150 for the lines.
          EXPECT_GE(bottom, 70) << "entry " << tap << " overflows: " << label->getString();
        }
        player->story();
      }
      driver_->tick();
      EXPECT_EQ(callbacks, 1);
      EXPECT_FALSE(log.contains("missing")) << "entry pictures";
      EXPECT_FALSE(log.contains("has no story"));
      player->removeFromParent();
      driver_->tick();
    }
}

}  // namespace
}  // namespace storytest
