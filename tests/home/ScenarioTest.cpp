// The story player: its screen, what each key of a tap entry does, and how
// it ends.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "StoryFixture.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

namespace storytest {
namespace {

using engine::Color3B;
using engine::Node;
using engine::Sprite;
using engine::Vec2;

// Runs the story player on short property-list files that each test writes, then reads back the
// nodes it built, its entry index and how it left the scene. Most tests go through addPlayer,
// which loads the file, sets the callback and starts the player, so the first entry is already
// handled and the index is 1 when a test gets the pointer. From there taps on an empty spot or on
// a button move the story on, and advancing the driver lets the animations run. Tests that look at
// a player after it has left the scene hold a RefPtr to it, since the scene's own hold is gone by
// then.
const std::string kRabbit = "chara_usa_00.png";
const std::string kRival = "chara_03.png";

// Takes the first child of the tagged menu on the talk layer. The result is null when the menu is
// absent, has no children, or holds something other than a MenuItem.
engine::MenuItem* itemOf(Scenario* player, int menuTag) {
  Node* menu = player->getTalkLayer()->getChildByTag(menuTag);
  if (!menu || menu->getChildren().empty()) return nullptr;
  return dynamic_cast<engine::MenuItem*>(menu->getChildren()[0]);
}

// Gathers the direct children in their child order. Balloons share one tag and so do tap markers,
// so a lookup that yields a single node could not count them.
std::vector<Node*> childrenTagged(Node* parent, int tag) {
  std::vector<Node*> out;
  for (Node* child : parent->getChildren())
    if (child->getTag() == tag) out.push_back(child);
  return out;
}

TEST_F(StoryTest, SetUpBuildsTheDimLayerBandAndButtons) {
  // No time passes between the start and the first checks, which is why the talk layer and the
  // close button are still at a tenth of their size below.
  Scenario* player = addPlayer(writeStory("one.plist", {str("balloon", "balloon_0.png")}));
  EXPECT_EQ(player->getName(), "scenario");
  EXPECT_EQ(player->getColor(), Color3B(0, 0, 0));
  EXPECT_EQ(player->getOpacity(), 200);

  auto* band = dynamic_cast<Sprite*>(player->getChildByTag(Scenario::kBandTag));
  ASSERT_NE(band, nullptr);
  EXPECT_EQ(band->getLocalZOrder(), 0);
  EXPECT_EQ(band->getContentSize(), engine::Size(709, 130));
  EXPECT_EQ(band->getColor(), Color3B(94, 75, 63));
  EXPECT_EQ(band->getAnchorPoint(), Vec2(0.5f, 0));
  // 354.5 is half of the 709 width, so with the anchor at its bottom middle the band covers the
  // full width along the lower edge.
  EXPECT_EQ(band->getPosition(), Vec2(354.5f, 0));

  Node* talk = player->getChildByTag(Scenario::kTalkLayerTag);
  ASSERT_EQ(talk, player->getTalkLayer());
  EXPECT_EQ(talk->getLocalZOrder(), 1);
  EXPECT_FLOAT_EQ(talk->getScale(), 0.1f) << "pops in from a tenth";

  engine::MenuItem* skip = itemOf(player, Scenario::kSkipMenuTag);
  ASSERT_NE(skip, nullptr);
  EXPECT_EQ(skip->getAnchorPoint(), Vec2(0.5f, 0));
  EXPECT_EQ(skip->getPosition(), Vec2(354.5f, 0));
  engine::MenuItem* close = itemOf(player, Scenario::kCloseMenuTag);
  ASSERT_NE(close, nullptr);
  // The close button sits 60 in from the right and the top, at (649, 1476). Its position is fixed
  // from the start and only its scale animates.
  EXPECT_EQ(close->getPosition(), Vec2(709 - 60, 1536 - 60));
  EXPECT_FLOAT_EQ(close->getScale(), 0.1f);

  // Both pop-in animations must be over by 0.45 s. Later tests wait about as long before they tap,
  // so a slower pop-in would affect them too.
  driver_->advance(0.45);
  EXPECT_FLOAT_EQ(talk->getScale(), 1.0f);
  EXPECT_FLOAT_EQ(close->getScale(), 1.0f);
  EXPECT_EQ(floor_->touches, 0);
  driver_->tap(emptySpot());
  EXPECT_EQ(floor_->touches, 0) << "the player swallows every touch";
}

// Each case becomes the first entry of a fresh two-entry story, and start alone shows it. The
// second entry is never reached; the checks concern what one entry leaves on the talk layer.
TEST_F(StoryTest, ABalloonEntryShowsItsTextInsideAndATapMarker) {
  struct Case {
    const char* what;
    std::vector<std::string> keys;
    bool balloon;
    const char* text;  // nullptr: no label
    bool flipped;
    // Kept apart from the balloon flag because the two can differ: a balloon name whose image is
    // missing still gives a marker, while an empty or absent name gives neither.
    bool marker;
  };
  // In the backslash-n case the file holds two characters, a backslash and an n, and the label
  // must show one line break. The next case puts a real line break in the file and must end with
  // the same string.
  const Case cases[] = {
      {"balloon and text",
       {str("balloon", "balloon_0.png"), str("text", "Hello")},
       true,
       "Hello",
       false,
       true},
      {"backslash-n breaks",
       {str("balloon", "balloon_0.png"), str("text", "one\\ntwo")},
       true,
       "one\ntwo",
       false,
       true},
      {"a real line break",
       {str("balloon", "balloon_1.png"), str("text", "one\ntwo")},
       true,
       "one\ntwo",
       false,
       true},
      {"mirrored, text not",
       {str("balloon", "balloon_2.png"), num("reverse", 1), str("text", "Hi")},
       true,
       "Hi",
       true,
       true},
      {"reverse 0",
       {str("balloon", "balloon_0.png"), num("reverse", 0), str("text", "Hi")},
       true,
       "Hi",
       false,
       true},
      {"no text: an empty balloon", {str("balloon", "balloon_0.png")}, true, nullptr, false, true},
      {"text without a balloon", {str("text", "Lost words")}, false, nullptr, false, false},
      {"an empty balloon name",
       {str("balloon", ""), str("text", "Lost words")},
       false,
       nullptr,
       false,
       false},
      {"a missing balloon image",
       {str("balloon", "balloon_9.png"), str("text", "Lost")},
       false,
       nullptr,
       false,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string first;
    // The keys are joined into the body of one dictionary, so they all belong to a single entry
    // rather than to one entry each.
    for (const std::string& key : c.keys) first += key;
    Scenario* player = addPlayer(writeStory("balloon.plist", {first, str("balloon", "balloon_0.png")}));
    Node* talk = player->getTalkLayer();
    EXPECT_EQ(player->getStoryIndex(), 1) << "the tap counts";
    std::vector<Node*> balloons = childrenTagged(talk, Scenario::kBalloonTag);
    // Fatal on a mismatch, because balloons[0] is read below whenever the case expects a balloon.
    ASSERT_EQ(balloons.size(), c.balloon ? 1u : 0u);
    EXPECT_EQ(player->getBalloons().size(), balloons.size());
    EXPECT_EQ(childrenTagged(talk, Scenario::kTapMarkerTag).size(), c.marker ? 1u : 0u);
    if (c.balloon) {
      auto* balloon = dynamic_cast<Sprite*>(balloons[0]);
      EXPECT_EQ(balloon->getLocalZOrder(), 4);
      EXPECT_EQ(balloon->getPosition(), Vec2(354.5f, 650));
      // Only the sprite is mirrored by a non-zero reverse; a value of 0 acts as if the key were
      // absent.
      EXPECT_EQ(balloon->isFlippedX(), c.flipped);
      EXPECT_EQ(balloon->getColor(), Color3B::WHITE);
      engine::Label* label = labelIn(balloon);
      if (!c.text) {
        EXPECT_EQ(label, nullptr);
      } else {
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), c.text);
        EXPECT_EQ(label->getColor(), Color3B::WHITE);
        EXPECT_EQ(label->getDimensions().width, 410);
        EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 1));
        const engine::Size& size = balloon->getContentSize();
        // The label hangs from its top middle, 80 below the balloon's top edge, so longer text
        // grows downwards. The fit check over the shipped stories relies on the same 80.
        EXPECT_EQ(label->getPosition(), Vec2(size.width / 2, size.height - 80));
      }
    } else {
      // Text is shown only inside a balloon, so without one the words are dropped and do not land
      // on the talk layer itself.
      EXPECT_TRUE(uitest::labelTexts(talk).empty()) << "no text shows";
    }
    if (c.marker) {
      Node* marker = childrenTagged(talk, Scenario::kTapMarkerTag)[0];
      // The marker stands 250 right of the centre and 70 below the new balloon's position, at
      // (604.5, 580).
      EXPECT_EQ(marker->getPosition(), Vec2(354.5f + 250, 580));
      ASSERT_EQ(marker->getChildrenCount(), 1u);
      Node* hand = marker->getChildren()[0];
      EXPECT_EQ(hand->getAnchorPoint(), Vec2(0, 0));
      driver_->advance(0.5);
      EXPECT_FLOAT_EQ(hand->getScaleY(), 0.6f) << "the marker's hand presses";
    }
    // The next case adds a player under the same tag, and this one would swallow its touches, so
    // it has to be off the scene first.
    player->removeFromParent();
    driver_->tick();
  }
}

// A new balloon appears at height 650 and moves each older one up by 150, so the first goes from
// 650 to 800 and then to 950. The third of the four entries has no balloon, which shows that the
// lift depends on a new balloon and not on the tap.
TEST_F(StoryTest, EachNewBalloonGreysAndLiftsTheOlderOnes) {
  Scenario* player = addPlayer(
      writeStory("three.plist", {str("balloon", "balloon_0.png") + str("text", "First"),
                                 str("balloon", "balloon_1.png") + str("text", "Second"), str("r_chara", ""),
                                 str("balloon", "balloon_0.png") + str("text", "Third")}));
  driver_->advance(0.4);
  driver_->tap(emptySpot());
  driver_->advance(0.3);
  // This refers to the player's own list, not to a copy, so the size of 3 checked further down
  // appears without asking for the list again.
  const std::vector<Sprite*>& balloons = player->getBalloons();
  ASSERT_EQ(balloons.size(), 2u);
  EXPECT_EQ(balloons[0]->getColor(), Color3B(166, 166, 166));
  EXPECT_EQ(labelIn(balloons[0])->getColor(), Color3B::WHITE) << "the text keeps its colour";
  EXPECT_EQ(balloons[0]->getPosition(), Vec2(354.5f, 800));
  EXPECT_EQ(balloons[1]->getColor(), Color3B::WHITE);
  EXPECT_EQ(balloons[1]->getPosition(), Vec2(354.5f, 650));
  // The older marker is not taken away when the next one comes: two balloons, two markers.
  EXPECT_EQ(childrenTagged(player->getTalkLayer(), Scenario::kTapMarkerTag).size(), 2u);

  // An entry without a balloon leaves them where they are.
  driver_->tap(emptySpot());
  driver_->advance(0.3);
  EXPECT_EQ(balloons[1]->getColor(), Color3B::WHITE);
  EXPECT_EQ(balloons[1]->getPosition(), Vec2(354.5f, 650));

  driver_->tap(emptySpot());
  driver_->advance(0.3);
  ASSERT_EQ(balloons.size(), 3u);
  EXPECT_EQ(balloons[0]->getPosition(), Vec2(354.5f, 950));
  EXPECT_EQ(balloons[1]->getPosition(), Vec2(354.5f, 800));
  EXPECT_EQ(balloons[1]->getColor(), Color3B(166, 166, 166));
  // All four entries count, including the one that brought no balloon.
  EXPECT_EQ(player->getStoryIndex(), 4);
}

// The entries walk through the meanings of a key. A name puts a new picture in place, an empty
// string removes the old one, an absent key leaves it alone, and a name without an image removes
// the old one and adds nothing. The last entry is an empty dictionary.
TEST_F(StoryTest, CharactersAndEmotionsChangeOnlyWhenTheirKeyIsPresent) {
  Scenario* player = addPlayer(writeStory(
      "cast.plist", {str("r_chara", kRabbit) + str("l_chara", kRival) + num("l_shade", 1) +
                         str("r_emotion", "emo_heart.png") + str("l_emotion", "emo_note.png") +
                         str("balloon", "balloon_0.png"),
                     str("r_chara", "") + num("r_shade", 1), str("l_emotion", ""),
                     str("r_chara", kRabbit) + num("r_shade", 1) + str("l_chara", "chara_missing.png"), ""}));
  Node* talk = player->getTalkLayer();
  auto* right = dynamic_cast<Sprite*>(talk->getChildByTag(Scenario::kRightCharaTag));
  auto* left = dynamic_cast<Sprite*>(talk->getChildByTag(Scenario::kLeftCharaTag));
  // A dynamic_cast of null is null, so these assertions catch both a missing child and one that is
  // not a sprite.
  ASSERT_NE(right, nullptr);
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(right->getLocalZOrder(), 2);
  EXPECT_EQ(right->getAnchorPoint(), Vec2(1, 0));
  // Each character stands in its own corner: the right one is anchored by its lower right at x
  // 709, the left one by its lower left at 0. The left one is mirrored.
  EXPECT_EQ(right->getPosition(), Vec2(709, 0));
  EXPECT_FALSE(right->isFlippedX());
  EXPECT_EQ(right->getColor(), Color3B::WHITE);
  EXPECT_EQ(left->getLocalZOrder(), 3);
  EXPECT_EQ(left->getAnchorPoint(), Vec2(0, 0));
  EXPECT_EQ(left->getPosition(), Vec2(0, 0));
  EXPECT_TRUE(left->isFlippedX());
  // Only l_shade was given, so the left character is darkened to 130 while the right one stays
  // white.
  EXPECT_EQ(left->getColor(), Color3B(130, 130, 130));
  auto* rightEmotion = dynamic_cast<Sprite*>(talk->getChildByTag(Scenario::kRightEmotionTag));
  auto* leftEmotion = dynamic_cast<Sprite*>(talk->getChildByTag(Scenario::kLeftEmotionTag));
  ASSERT_NE(rightEmotion, nullptr);
  ASSERT_NE(leftEmotion, nullptr);
  EXPECT_EQ(rightEmotion->getLocalZOrder(), 5);
  EXPECT_EQ(rightEmotion->getAnchorPoint(), Vec2(0.5f, 0));
  // The emotions sit 73 to either side of the centre, at x 427.5 and 281.5. The left one is
  // mirrored like its character.
  EXPECT_EQ(rightEmotion->getPosition(), Vec2(354.5f + 73, 300));
  EXPECT_FALSE(rightEmotion->isFlippedX());
  EXPECT_EQ(leftEmotion->getLocalZOrder(), 6);
  EXPECT_EQ(leftEmotion->getPosition(), Vec2(354.5f - 73, 300));
  EXPECT_TRUE(leftEmotion->isFlippedX());
  driver_->advance(0.4);

  // An empty right character removes it; the shade has nothing to darken.
  driver_->tap(emptySpot());
  EXPECT_EQ(talk->getChildByTag(Scenario::kRightCharaTag), nullptr);
  // Comparing pointers proves that the node was left in place, not rebuilt with the same picture.
  EXPECT_EQ(talk->getChildByTag(Scenario::kLeftCharaTag), left);
  EXPECT_EQ(talk->getChildByTag(Scenario::kRightEmotionTag), rightEmotion);
  EXPECT_EQ(player->getBalloons()[0]->getColor(), Color3B::WHITE) << "no balloon this tap: none greyed";

  driver_->tap(emptySpot());
  EXPECT_EQ(talk->getChildByTag(Scenario::kLeftEmotionTag), nullptr);
  EXPECT_EQ(talk->getChildByTag(Scenario::kRightEmotionTag), rightEmotion);

  // A new right character, darkened; a missing left image leaves the old one gone.
  driver_->tap(emptySpot());
  auto* shaded = dynamic_cast<Sprite*>(talk->getChildByTag(Scenario::kRightCharaTag));
  ASSERT_NE(shaded, nullptr);
  // The shade key comes in the same entry as the new character, so it has to act on the new sprite
  // and not on the one being replaced.
  EXPECT_EQ(shaded->getColor(), Color3B(130, 130, 130));
  EXPECT_EQ(talk->getChildByTag(Scenario::kLeftCharaTag), nullptr);

  // An entry with no keys changes nothing.
  driver_->tap(emptySpot());
  EXPECT_EQ(talk->getChildByTag(Scenario::kRightCharaTag), shaded);
  EXPECT_EQ(player->getStoryIndex(), 5);
}

TEST_F(StoryTest, TheTapAfterTheLastEntryClosesTheScene) {
  int callbacks = 0;
  Scenario* player =
      addPlayer(writeStory("one.plist", {str("balloon", "balloon_0.png") + str("text", "Bye")}), &callbacks);
  // Keeps the player alive once the scene drops it, so its parent and index can still be read at
  // the end.
  engine::RefPtr<Scenario> watch(player);
  EXPECT_EQ(player->getBalloons().size(), 1u) << "start shows the first entry";
  driver_->advance(0.4);
  driver_->tap(emptySpot());
  driver_->tick();
  // The callback runs as soon as the closing begins, long before the player is removed. Code hung
  // on it must expect the player to be on the scene still.
  EXPECT_EQ(callbacks, 1);
  // One entry was shown and the closing tap counts as well, which makes 2.
  EXPECT_EQ(player->getStoryIndex(), 2);
  EXPECT_TRUE(player->isLeaving());
  // The talk scene slides off the top in 0.5 s; the dim layer stays until 0.9 s.
  driver_->advance(0.55);
  // 1536 is the screen height, so the talk layer has moved up by one whole screen.
  EXPECT_FLOAT_EQ(player->getTalkLayer()->getPositionY(), 1536);
  driver_->tap(emptySpot());
  EXPECT_EQ(floor_->touches, 0) << "still swallowed while leaving";
  EXPECT_EQ(player->getParent(), scene_);
  // 0.55 s and 0.35 s make up the 0.9 s after which the dim layer goes.
  driver_->advance(0.35);
  EXPECT_EQ(player->getParent(), nullptr);
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(player->getStoryIndex(), 2);
}

TEST_F(StoryTest, AStoryWithoutEntriesClosesAtStart) {
  // Written by hand because writeStory puts a scenario array into every file it makes.
  writeAsset("story/empty_key.plist",
             "<?xml version=\"1.0\"?><plist "
             "version=\"1.0\"><dict><key>title</key><string>T</string></dict></plist>");
  writeAsset("story/broken.plist", "<plist><dict><key>scenario</key><array><dict>");
  struct Case {
    const char* what;
    std::string path;
  };
  const Case cases[] = {
      {"an empty scenario", writeStory("empty.plist", {})},
      {"no scenario key", "story/empty_key.plist"},
      {"a malformed file", "story/broken.plist"},
      {"no file at all", "story/none.plist"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int callbacks = 0;
    // These stories close inside start, so the callback must be set before it. addPlayer keeps
    // that order; setting it afterwards would miss the call.
    Scenario* player = addPlayer(c.path, &callbacks);
    engine::RefPtr<Scenario> watch(player);
    driver_->tick();
    EXPECT_EQ(callbacks, 1);
    EXPECT_TRUE(player->isLeaving());
    EXPECT_TRUE(player->getBalloons().empty());
    driver_->advance(Scenario::kCloseSeconds + 0.05);
    EXPECT_EQ(player->getParent(), nullptr);
    EXPECT_EQ(callbacks, 1);
  }
}

TEST_F(StoryTest, CloseAndSkipButtonsEndTheSceneWithoutShowingAnEntry) {
  struct Case {
    const char* what;
    int menuTag;
    double removedAfter;
    // True for the button that squashes the whole player vertically, to a tenth of its height,
    // before it is removed.
    bool folds;
  };
  const Case cases[] = {{"close button", Scenario::kCloseMenuTag, Scenario::kCloseSeconds, false},
                        {"skip button", Scenario::kSkipMenuTag, Scenario::kSkipSeconds, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Sound starts are counted per case, so the calls left by the case before must be cleared.
    audio_->clearCalls();
    int callbacks = 0;
    Scenario* player =
        addPlayer(writeStory("two.plist", {str("balloon", "balloon_0.png"), str("balloon", "balloon_1.png")}),
                  &callbacks);
    engine::RefPtr<Scenario> watch(player);
    driver_->advance(0.45);
    driver_->tap(itemOf(player, c.menuTag));
    driver_->tick();
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(player->getBalloons().size(), 1u) << "the button's tap is not a story tap";
    // The close button clicks once; the skip button plays no click.
    EXPECT_EQ(starts("se/click.mp3"), c.folds ? 0 : 1);
    // Two checks bracket the removal: the player is still on the scene 0.1 s before its time and
    // gone 0.05 s after it.
    driver_->advance(c.removedAfter - 0.1);
    EXPECT_EQ(player->getParent(), scene_);
    if (c.folds) {
      EXPECT_FLOAT_EQ(player->getScaleY(), 0.1f);
    }
    driver_->advance(0.15);
    EXPECT_EQ(player->getParent(), nullptr);
    EXPECT_EQ(callbacks, 1);
  }
}

// Whatever ends the scene, and whatever comes after while it leaves, the
// callback runs once and nothing more is shown.
TEST_F(StoryTest, CloseAndSkipActOnceAndTheCallbackRunsOnce) {
  // Tap hits the empty spot, the two buttons are tapped through their menu items, and CloseCall
  // goes straight to close(true) without any touch.
  enum Step { Tap, CloseButton, SkipButton, CloseCall };
  struct Case {
    const char* what;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"close button twice", {CloseButton, CloseButton}},
      {"close button, then skip", {CloseButton, SkipButton}},
      {"skip, then close button", {SkipButton, CloseButton}},
      {"skip twice", {SkipButton, SkipButton}},
      {"skip, then taps", {SkipButton, Tap, Tap}},
      {"close button, then taps", {CloseButton, Tap, Tap}},
      {"the back key's close twice", {CloseCall, CloseCall}},
      {"the back key's close, then skip", {CloseCall, SkipButton}},
      {"the last tap, then taps and buttons", {Tap, Tap, Tap, CloseButton, SkipButton, CloseCall}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    audio_->clearCalls();
    int callbacks = 0;
    // Two entries: the first shows at start, a tap shows the second; the
    // steps come after that.
    Scenario* player =
        addPlayer(writeStory("two.plist", {str("balloon", "balloon_0.png"),
                                           str("balloon", "balloon_1.png") + str("r_chara", kRabbit)}),
                  &callbacks);
    engine::RefPtr<Scenario> watch(player);
    driver_->advance(0.45);
    driver_->tap(emptySpot());
    // Both entries must be showing before the steps begin; otherwise a Tap step would show an
    // entry instead of closing.
    ASSERT_EQ(player->getBalloons().size(), 2u);
    for (Step step : c.steps) {
      switch (step) {
        case Tap:  // the first one, past the last entry, closes
          driver_->tap(emptySpot());
          break;
        case CloseButton:
          driver_->tap(itemOf(player, Scenario::kCloseMenuTag));
          break;
        case SkipButton:
          driver_->tap(itemOf(player, Scenario::kSkipMenuTag));
          break;
        case CloseCall:
          player->close(true);
          break;
      }
      // The pauses are short so that the later steps arrive while the player is still leaving: six
      // steps in the longest case wait 0.3 s in all, against 0.9 s for that close.
      driver_->advance(0.05);
    }
    EXPECT_EQ(callbacks, 1);
    EXPECT_TRUE(player->isLeaving());
    EXPECT_EQ(player->getBalloons().size(), 2u) << "nothing shown on the way out";
    // Two entries and one for the closing make 3, whichever step closed the scene. Steps that
    // follow must not raise it further.
    EXPECT_EQ(player->getStoryIndex(), 3);
    // An upper bound, because the cases differ: one that begins with the skip button may have no
    // click at all.
    EXPECT_LE(starts("se/click.mp3"), 1);
    driver_->advance(1.0);
    EXPECT_EQ(player->getParent(), nullptr);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(floor_->touches, 0);
  }
}

// Builds the player by hand to call loadFile a second time on a running one. Start takes the index
// to 1 and story to 2; the second load swaps the data only.
TEST_F(StoryTest, LoadFileReplacesTheStoryButKeepsTheIndex) {
  auto* player = new Scenario();
  ASSERT_TRUE(player->init());
  player->autorelease();
  scene_->addChild(player, Scenario::kTag, Scenario::kTag);
  player->loadFile(writeStory("a.plist", {str("text", "a1"), str("text", "a2"), str("text", "a3")}, "A"));
  player->start();
  player->story();
  EXPECT_EQ(player->getStoryIndex(), 2);
  player->loadFile(writeStory("b.plist", {str("balloon", "balloon_0.png")}, "B"));
  EXPECT_EQ(player->getStoryData().at("title").asString(), "B");
  EXPECT_EQ(player->getStoryIndex(), 2);
  // The new story's only entry has a balloon, so an empty list proves that loading did not show
  // it.
  EXPECT_TRUE(player->getBalloons().empty()) << "loading shows nothing";
}

}  // namespace
}  // namespace storytest
