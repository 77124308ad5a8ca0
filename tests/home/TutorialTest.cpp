// A new player's tutorial at home: the opening story, the hand and the veil
// on the play button, stage 1, the help pages and the end window with its
// gift, up to the normal home; nothing reaches the save file until the end.

#include <gtest/gtest.h>

#include <string>

#include "HomeFixture.h"
#include "core/DataManager.h"
#include "engine/render/ClippingNode.h"
#include "home/Scenario.h"
#include "ui/Header.h"
#include "ui/Help.h"
#include "ui/Modal.h"

namespace hometest {
namespace {

// Plays the home scene's tutorial with simulated taps, the back key and stepped time, and checks
// the state number in the store after each step. Each test builds its store with atState before
// calling enterHome, because the number held at entry decides which step starts. Seen across the
// tests, the state goes from 0 to 1 on entry, 2 once the story has left, 4 with help page 4, 5
// with the end window, 6 with help page 5 and 7 when that page closes. The helpers look up the
// story, the help pages and the end window among the home's children by tag.
class TutorialTest : public HomeTest {
 protected:
  // A store from a save file whose tutorial stands at `state`.
  DataManager* atState(int state) {
    store_ = storeWith({{"_tutorialState", std::to_string(state)}});
    TranslateManager::getInstance()->load();
    return store_;
  }

  // Taps the story through to its end and lets it leave.
  void finishStory(Main* home) {
    // The story and the help pages share kStoryTag, so the cast is what tells them apart; a help
    // page found here gives null and stops the helper.
    auto* story = dynamic_cast<Scenario*>(home->getChildByTag(Main::kStoryTag));
    ASSERT_NE(story, nullptr) << driver_->dumpTree();
    driver_->advance(0.5);
    // The limit of 200 taps, 0.1 s apart, makes a story that never ends fail at the check below
    // after 20 s of stepped time instead of looping for ever.
    for (int tap = 0; tap < 200 && !story->isLeaving(); ++tap) {
      driver_->tap(engine::Vec2(200, 1100));
      driver_->advance(0.1);
    }
    ASSERT_TRUE(story->isLeaving());
    // isLeaving() turns true when the exit begins, so the close time still has to pass; the extra
    // 0.1 s steps clear of the boundary.
    driver_->advance(Scenario::kCloseSeconds + 0.1);
  }

  // Null means either that no child has the tag or that the child is of another type, such as the
  // story.
  Help* helpPage(Main* home) const { return dynamic_cast<Help*>(home->getChildByTag(Main::kStoryTag)); }
  Modal* endWindow(Main* home) const { return dynamic_cast<Modal*>(home->getChildByTag(Main::kWindowTag)); }
};

TEST_F(TutorialTest, ANewPlayerIsLedFromTheOpeningStoryToThePlayButton) {
  DataManager* store = atState(0);
  Main* home = enterHome();
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(store->getTutorialState(), 1);
  finishStory(home);
  driver_->advance(1.1);

  EXPECT_EQ(store->getTutorialState(), 2);
  engine::Node* play = home->getChildByTag(Main::kPlayButtonTag);
  ASSERT_NE(play, nullptr);
  engine::Node* hand = play->getChildByTag(Main::kHandTag);
  ASSERT_NE(hand, nullptr) << "the hand sits on the play button";
  EXPECT_EQ(hand->getLocalZOrder(), Main::kHandTag);
  EXPECT_EQ(hand->getPosition(), engine::Vec2(100, 20));
  EXPECT_EQ(hand->getAnchorPoint(), engine::Vec2(0, 0));
  EXPECT_EQ(hand->getNumberOfRunningActions(), 1) << "it pulses for ever";
  auto* veil = dynamic_cast<engine::ClippingNode*>(home->getChildByTag(Main::kTutorialMaskTag));
  ASSERT_NE(veil, nullptr);
  EXPECT_EQ(veil->getLocalZOrder(), Main::kTutorialMaskTag);
  ASSERT_NE(veil->getStencil(), nullptr);
  EXPECT_EQ(veil->getStencil()->getPosition(),
            engine::Vec2(play->getPositionX() + 10, play->getPositionY() + 50));
  EXPECT_FLOAT_EQ(veil->getStencil()->getScale(), 0.55f);

  // The veil lets the tap through: the play button goes straight to stage 1.
  driver_->tap(play);
  driver_->tick();
  EXPECT_NE(runningHome(), home) << "the home scene leaves for the stage";
  // The store was loaded with "0", so either no entry or an unchanged "0" shows that states 1 and
  // 2 were not written.
  EXPECT_TRUE(fileMap().count("_tutorialState") == 0 || fileMap()["_tutorialState"] == "0")
      << "nothing is saved during the tutorial";
}

TEST_F(TutorialTest, AfterStageOneTheHelpPagesAndTheEndWindowGiveTheGiftAndFinish) {
  // The play scene raised the state to 3 when stage 1 began.
  DataManager* store = atState(3);
  // Read before entering, so that the gift can be checked as a difference whatever the starting
  // balance is.
  const int coins = store->getCoin();
  Main* home = enterHome();
  ASSERT_NE(home, nullptr);
  // The looks at 1.9 s and 2.1 s bracket the two-second delay: a page that comes too early fails
  // the first and one that comes too late fails the second.
  at(1.9);
  EXPECT_EQ(helpPage(home), nullptr);
  at(2.1);
  Help* page4 = helpPage(home);
  ASSERT_NE(page4, nullptr) << "help page 4 two seconds after entry";
  EXPECT_EQ(store->getTutorialState(), 4);
  page4->close(true);

  // No time is stepped after page4->close(true), so the window has to be opened within that call.
  Modal* window = endWindow(home);
  ASSERT_NE(window, nullptr) << driver_->dumpTree();
  EXPECT_EQ(store->getTutorialState(), 5);
  ASSERT_NE(driver_->findByName("win", window), nullptr);
  EXPECT_EQ(driver_->findByName("win", window)->getContentSize(), engine::Size(550, 600));
  // A tap outside the window leaves it open.
  driver_->advance(0.5);
  driver_->tap(engine::Vec2(30, 30));
  driver_->advance(0.1);
  EXPECT_TRUE(window->getCloseOkFlg());
  EXPECT_EQ(store->getCoin(), coins);
  EXPECT_FALSE(store->isInfiniteLifeTime());

  driver_->tap(driver_->findByName("rbutton", window));
  driver_->advance(0.1);
  EXPECT_FALSE(window->getCloseOkFlg());
  EXPECT_EQ(store->getCoin(), coins + 2000);
  EXPECT_TRUE(store->isInfiniteLifeTime());
  // 30 * 60 is 1800 seconds; the tolerance of 2 allows for time that passes between the gift and
  // this check.
  EXPECT_NEAR(store->getInfiniteLifeTime(), 30 * 60, 2);
  EXPECT_EQ(helpPage(home), nullptr);
  driver_->advance(1.0);
  Help* page5 = helpPage(home);
  ASSERT_NE(page5, nullptr) << "help page 5 one second after the end window";
  EXPECT_EQ(store->getTutorialState(), 6);
  EXPECT_FALSE(store->getTutorialEndFlg());
  // Saving is asked for outright in state 6, yet the file keeps the "3" that atState put there;
  // the same call in state 7 below does write.
  store->save(store->getSaveData());
  EXPECT_EQ(fileMap()["_tutorialState"], "3") << "nothing is saved before the end";

  page5->close(true);
  EXPECT_EQ(store->getTutorialState(), 7);
  EXPECT_TRUE(store->getTutorialEndFlg());
  store->save(store->getSaveData());
  EXPECT_EQ(fileMap()["_tutorialState"], "7");
  EXPECT_EQ(fileMap()["_coin"], std::to_string(coins + 2000));
  driver_->advance(2);
  EXPECT_EQ(store->getCoin(), coins + 2000) << "the gift is given once";

  // The next entry is the normal home: no tutorial step any more.
  Main* normal = enterHome();
  ASSERT_NE(normal, nullptr);
  at(3);
  EXPECT_EQ(helpPage(normal), nullptr);
  EXPECT_EQ(endWindow(normal), nullptr);
  EXPECT_EQ(store->getTutorialState(), 7);
}

TEST_F(TutorialTest, TheBackKeyClosesTheEndWindowWithTheSameGift) {
  DataManager* store = atState(4);
  const int coins = store->getCoin();
  Main* home = enterHome();
  ASSERT_NE(home, nullptr);
  at(3);
  EXPECT_EQ(endWindow(home), nullptr) << "entering in state 4 starts no step";
  // Runs the step for state 4 directly, where the previous test reached it by closing help page 4.
  home->tutorial();
  ASSERT_NE(endWindow(home), nullptr);
  driver_->advance(0.5);
  driver_->pressBack();
  driver_->advance(0.1);
  EXPECT_EQ(store->getCoin(), coins + 2000);
  EXPECT_TRUE(store->isInfiniteLifeTime());
  driver_->advance(1.0);
  EXPECT_NE(helpPage(home), nullptr);
  EXPECT_EQ(store->getTutorialState(), 6);
}

TEST_F(TutorialTest, StatesWithoutAStepOfTheirOwnShowNothing) {
  for (int state : {2, 5, 7}) {
    SCOPED_TRACE("state " + std::to_string(state));
    DataManager* store = atState(state);
    Main* home = enterHome();
    ASSERT_NE(home, nullptr);
    at(3);
    EXPECT_EQ(helpPage(home), nullptr);
    EXPECT_EQ(endWindow(home), nullptr);
    EXPECT_EQ(home->getChildByTag(Main::kTutorialMaskTag), nullptr);
    // State 5 is checked on entry only; for 2 and 7 a direct call must also leave the state as it
    // was.
    if (state != 5) home->tutorial();
    EXPECT_EQ(store->getTutorialState(), state);
  }
}

}  // namespace
}  // namespace hometest
