// Going to the background with the desktop activity in a real Java VM: the
// notifications the activity is asked to schedule, and none at all before
// the tutorial is finished.

#include <gmock/gmock.h>

#include <memory>

#include "StoreJvmFixture.h"
#include "core/AppDelegate.h"
#include "core/AudioManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/HeadlessAudio.h"
#include "engine/scene/Director.h"

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

class BackgroundJvmTest : public StoreJvmTest {
 protected:
  // The base fixture is set up first; the audio manager is dropped only once the new backend is in
  // place, so the next one made counts against that backend.
  void SetUp() override {
    StoreJvmTest::SetUp();
    engine::AudioEngine::setBackend(std::make_shared<engine::HeadlessAudio>());
    AudioManager::destroyInstance();  // its counts wait for the old backend's copies
  }
  void TearDown() override {
    // The app goes before the audio backend and the base fixture's state are taken away.
    app_.reset();
    engine::AudioEngine::setBackend(nullptr);
    StoreJvmTest::TearDown();
  }
  std::unique_ptr<AppDelegate> app_ = std::make_unique<AppDelegate>();
};

TEST_F(BackgroundJvmTest, TheBackgroundSchedulesTheRemindersOnceTheTutorialIsOver) {
  playingStore({{"_lifeNum", "5"}});
  // The result is dropped on purpose: what was recorded while the store was set up must not count
  // as the background's doing.
  jvmtest::journal();
  driver_->enterBackground(*app_);
  // The order matters too: ids 1 to 4 are cancelled first, then 2, 3 and 4 are scheduled at one,
  // two and three days in seconds (86400, 172800, 259200). Id 1 is not scheduled again with this
  // store.
  EXPECT_THAT(jvmtest::journal(), ElementsAreArray({
                                      "cancelLocalNotification\t1",
                                      "cancelLocalNotification\t2",
                                      "cancelLocalNotification\t3",
                                      "cancelLocalNotification\t4",
                                      "showLocalNotification\tThe rabbit misses you.\t86400\t2",
                                      "showLocalNotification\tTwo days without a duel?\t172800\t3",
                                      "showLocalNotification\tCome back and play!\t259200\t4",
                                  }));
  EXPECT_FALSE(engine::Director::getInstance()->isAnimating());
}

TEST_F(BackgroundJvmTest, BeforeTheTutorialEndsTheActivityHearsNothing) {
  // The tutorial's very start and a late state that is still unfinished.
  for (const char* state : {"0", "6"}) {
    SCOPED_TRACE(state);
    storeWith({{"_tutorialState", state}, {"_lifeNum", "2"}});
    jvmtest::journal();
    driver_->enterBackground(*app_);
    EXPECT_THAT(jvmtest::journal(), IsEmpty());
    EXPECT_FALSE(engine::Director::getInstance()->isAnimating());
    // Back to the foreground so that the next state begins with the director running; otherwise
    // its check that animation has stopped would pass whatever the background did.
    driver_->enterForeground(*app_);
    EXPECT_TRUE(engine::Director::getInstance()->isAnimating());
  }
}

}  // namespace
