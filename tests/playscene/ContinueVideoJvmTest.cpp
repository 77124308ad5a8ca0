// The continue offer's rewarded video with the desktop activity in a Java VM:
// the video plays on the activity's side and its end comes back from the
// activity's own thread. Watched while the offer is up it earns a continue;
// arriving after the offer or the whole play scene has gone it changes
// nothing and reaches no destroyed node.

#include <chrono>
#include <string>
#include <thread>

#include "JvmFixture.h"
#include "PlaySceneFixture.h"
#include "board/BlocksManager.h"
#include "core/NativeCodeLauncher.h"
#include "engine/base/EngineQueue.h"
#include "engine/base/Ref.h"
#include "engine/platform/jni/JniHelper.h"
#include "play/Booster.h"
#include "ui/Header.h"
#include "ui/Modal.h"

namespace playtest {
namespace {

class ContinueVideoTest : public PlaySceneTest {
 protected:
  savetest::Rows rows() const override {
    return {{"_lifeNum", "5"}, {"_coin", "5000"}, {"_helpFlg_6", "1"}, {"_clearLevel", "5"}};
  }

  void SetUp() override {
    PlaySceneTest::SetUp();
    if (HasFatalFailure()) return;
    jvmtest::startVm();
    if (HasFatalFailure()) return;
    jvmtest::resetStandIn(data_.path() + "activity");
    // No reward left waiting from an earlier test.
    NativeCodeLauncher::didCompleteShowMovie();
  }

  void TearDown() override {
    engine::JniHelper::callStaticVoid(KAMBRI_STAND_IN_CLASS, "reset", "()V");
    engine::EngineQueue::shared().clear();
    PlaySceneTest::TearDown();
  }

  // The stage lost for want of moves, the offer up with its video button
  // (the scene asked for a video on creation; the activity answers).
  void lose() {
    puzzle_ = start(0);
    ASSERT_TRUE(jvmtest::waitForQueued(1)) << "the activity loads a video";
    at(6.0);
    ASSERT_TRUE(NativeCodeLauncher::isPreparedMovie());
    BlocksManager::getInstance()->setLoseState(2);
    puzzle_->showContinueWindow(true);
    ASSERT_NE(offer(), nullptr);
    ASSERT_NE(inOffer("movie_btn"), nullptr) << "a ready video gives the second button";
    driver_->advance(0.5);
  }

  // Starts the video; its end comes back `delayMs` later.
  void watch(const char* delayMs) {
    jvmtest::standInSet("delay.ms", delayMs);
    driver_->tap(inOffer("movie_btn"));
    EXPECT_NE(puzzle_->getChildByTag(Puzzle::kTagLock), nullptr) << "a short lock while the video starts";
  }

  Modal* offer() const { return dynamic_cast<Modal*>(puzzle_->getChildByName("continue")); }
  engine::Node* inOffer(const std::string& name) const {
    return offer() ? driver_->findByName(name, offer()) : nullptr;
  }

  TestPuzzle* puzzle_ = nullptr;
};

TEST_F(ContinueVideoTest, AVideoWatchedToTheEndEarnsTheContinueWithoutCoins) {
  lose();
  watch("5");
  ASSERT_TRUE(jvmtest::waitForQueued(1));
  driver_->tick();
  EXPECT_EQ(puzzle_->getContinueCount(), 1);
  EXPECT_EQ(BlocksManager::getInstance()->getLoseState(), 0);
  EXPECT_EQ(store_->getCoin(), 5000) << "the video paid for it";
  EXPECT_EQ(starts("se/puzzle_restart.mp3"), 1);
  driver_->advance(2.5);
  EXPECT_EQ(puzzle_->getCurrentTurn(), 5);
  EXPECT_EQ(offer(), nullptr);
  EXPECT_EQ(puzzle_->getChildByTag(Header::kTag), nullptr) << "the offer's header went with it";
}

TEST_F(ContinueVideoTest, AVideoEndingAfterTheOfferWasDeclinedChangesNothing) {
  lose();
  watch("3000");
  driver_->advance(1.1);  // the lock goes; the video is still playing
  ASSERT_EQ(puzzle_->getChildByTag(Puzzle::kTagLock), nullptr);
  driver_->tap(offer()->getChildLayer()->getChildByTag(Modal::kCloseMenuTag)->getChildren().front());
  driver_->advance(1.0);
  ASSERT_EQ(offer(), nullptr);
  engine::Node* retry = puzzle_->getChildByTag(Booster::kRetryTag);
  ASSERT_NE(retry, nullptr);

  ASSERT_TRUE(jvmtest::waitForQueued(1)) << "the video's end arrives late";
  driver_->tick();
  driver_->advance(3.0);
  EXPECT_EQ(puzzle_->getContinueCount(), 0);
  EXPECT_EQ(BlocksManager::getInstance()->getLoseState(), 0) << "the retry window's fresh board model";
  EXPECT_EQ(puzzle_->getCurrentTurn(), 0);
  EXPECT_EQ(starts("se/puzzle_restart.mp3"), 0);
  EXPECT_EQ(puzzle_->getChildByTag(Booster::kRetryTag), retry) << "the retry window stays";
  EXPECT_EQ(store_->getCoin(), 5000);
  EXPECT_EQ(store_->getLifeNum(), 5);
}

TEST_F(ContinueVideoTest, AVideoEndingAfterTheSceneWasLeftChangesNothing) {
  lose();
  watch("3000");
  engine::WeakRef<Puzzle> gone(puzzle_);
  driver_->director()->replaceScene(engine::Scene::create());
  driver_->tick(3);
  puzzle_ = nullptr;
  ASSERT_EQ(gone.get(), nullptr) << "the play scene is destroyed";
  const int stamp = store_->getGameEndTime();

  ASSERT_TRUE(jvmtest::waitForQueued(1)) << "the video's end arrives late";
  driver_->tick();
  driver_->advance(3.0);
  EXPECT_EQ(starts("se/puzzle_restart.mp3"), 0);
  EXPECT_EQ(store_->getCoin(), 5000);
  EXPECT_EQ(store_->getLifeNum(), 5);
  EXPECT_EQ(store_->getGameEndTime(), stamp);
  EXPECT_EQ(BlocksManager::getInstance()->getLoseState(), 2) << "nothing continued the lost stage";
}

TEST_F(ContinueVideoTest, AnAbandonedVideoLeavesTheOfferUpOnceTheShortLockGoes) {
  lose();
  jvmtest::standInSet("movie", "abandoned");
  watch("5");
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the activity gives up on it
  driver_->advance(1.1);
  EXPECT_EQ(puzzle_->getChildByTag(Puzzle::kTagLock), nullptr);
  EXPECT_NE(offer(), nullptr);
  EXPECT_TRUE(offer()->getCloseOkFlg());
  EXPECT_EQ(puzzle_->getContinueCount(), 0);
  EXPECT_EQ(BlocksManager::getInstance()->getLoseState(), 2);
  EXPECT_EQ(store_->getCoin(), 5000);
  driver_->tap(inOffer("coin_btn"));
  EXPECT_EQ(store_->getCoin(), 4000) << "the coins still buy the continue";
  EXPECT_EQ(puzzle_->getContinueCount(), 1);
}

}  // namespace
}  // namespace playtest
