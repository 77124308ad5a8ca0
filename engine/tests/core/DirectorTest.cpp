/*
 * Drives the Director through HeadlessDriver and checks scene changes, cross fades, shutdown,
 * clock control, work posted from other threads, audio time and the mapping from window to design
 * area. Scene tests use recording scenes that append enter and exit lines to a Log, so one
 * comparison checks both the events and their order. Requests such as replaceScene and end take
 * effect at a later tick, so a test makes the request, ticks, and then looks.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "Recorder.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/HeadlessAudio.h"
#include "engine/base/EngineQueue.h"
#include "engine/scene/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/NullRenderer.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/Transition.h"
#include "engine/testing/HeadlessDriver.h"

namespace {

using namespace engine;
using enginetest::Log;
using enginetest::RecLayer;
using enginetest::RecScene;

// fade picks the path: 0 passes the new scene directly, a positive value wraps it in a
// TransitionFade of that many seconds.
struct SceneChangeCase {
  const char* name;
  float fade;  // 0: no transition
  // Log from the replace request to the end of the change.
  Log expected;
};

class DirectorSceneChangeTest : public ::testing::TestWithParam<SceneChangeCase> {};

TEST_P(DirectorSceneChangeTest, OldSceneExitsAndNewSceneEntersInTheReliedOnOrder) {
  Log log;  // outlives the driver, whose teardown still logs exits
  HeadlessDriver driver;
  auto* play = RecScene::create("play", &log);
  play->addChild(RecLayer::create("board", &log));
  driver.runWithScene(play);
  auto* home = RecScene::create("home", &log);
  // Records what the Director reports as running while home is entering: home itself on a direct
  // change, the transition during a fade.
  home->onEnterHook = [&] {
    Scene* running = Director::getInstance()->getRunningScene();
    log.push_back(std::string("running:") + (running->isTransition() ? "transition" : running->getName()));
  };
  log.clear();
  const SceneChangeCase& c = GetParam();
  Director::getInstance()->replaceScene(c.fade > 0 ? static_cast<Scene*>(TransitionFade::create(c.fade, home))
                                                   : home);
  EXPECT_TRUE(log.empty()) << "a replace is never carried out inside the caller";
  driver.tick();
  if (c.fade > 0) {
    // Splits the log: lines before the marker come from the tick that starts the fade, those after
    // it from the rest. The old scene must not exit in that first tick.
    log.push_back("fade started");
    driver.advance(c.fade);
  }
  EXPECT_EQ(log, c.expected);
  EXPECT_EQ(Director::getInstance()->getRunningScene(), home);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DirectorSceneChangeTest,
    ::testing::Values(
        SceneChangeCase{"WithoutTransition", 0, {"exit:play", "exit:board", "enter:home", "running:home"}},
        SceneChangeCase{"WithCrossFade",
                        1.0f,
                        {"enter:home", "running:transition", "fade started", "exit:play", "exit:board"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DirectorTest, AReplaceAskedForTwiceInOneTickRunsOnceWithTheLatest) {
  Log log;  // outlives the driver, whose teardown still logs exits
  HeadlessDriver driver;
  driver.runWithScene(RecScene::create("first", &log));
  Director::getInstance()->replaceScene(RecScene::create("a", &log));
  Director::getInstance()->replaceScene(RecScene::create("b", &log));
  Director::getInstance()->replaceScene(nullptr);  // a failed create: ignored
  // "a" is replaced before a tick could carry it out, so it neither enters nor exits; the null
  // request leaves "b" in place.
  driver.tick(3);
  EXPECT_EQ(log, (Log{"enter:first", "exit:first", "enter:b"}));
}

TEST(DirectorTest, AReplaceFromAnEnterHookTakesEffectAtTheNextTick) {
  Log log;  // outlives the driver, whose teardown still logs exits
  HeadlessDriver driver;
  auto* boot = RecScene::create("boot", &log);
  auto* home = RecScene::create("home", &log);
  boot->onEnterHook = [&] { Director::getInstance()->replaceScene(home); };
  driver.runWithScene(boot);
  // runWithScene has already entered boot; the request made in its hook is still waiting.
  EXPECT_EQ(driver.runningScene(), boot);
  driver.tick();
  EXPECT_EQ(driver.runningScene(), home);
  EXPECT_EQ(log, (Log{"enter:boot", "exit:boot", "enter:home"}));
}

TEST(DirectorTest, TheIncomingSceneRunsItsTimetableDuringTheFade) {
  HeadlessDriver driver;
  driver.runWithScene(Scene::create());
  Scene* play = Scene::create();
  double startedAt = -1;
  auto* hook = RecScene::create("play", nullptr);
  hook->onEnterHook = [&] {
    // The delay starts on entry, at the beginning of the fade. If the scene were paused until the
    // fade ended, the call would come about a second late.
    hook->runAction(
        Sequence::create(DelayTime::create(1.0f), CallFunc::create([&] { startedAt = driver.now(); })));
  };
  (void)play;
  Director::getInstance()->replaceScene(TransitionFade::create(1.0f, hook));
  driver.tick();  // fade starts, entry runs
  double entered = driver.now();
  driver.advance(1.0);
  EXPECT_NEAR(startedAt - entered, 1.0, 1e-9);
}

TEST(DirectorTest, AReplaceDuringAFadeWaitsForItsEnd) {
  Log log;  // outlives the driver, whose teardown still logs exits
  HeadlessDriver driver;
  driver.runWithScene(RecScene::create("loading", &log));
  Director::getInstance()->replaceScene(TransitionFade::create(1.0f, RecScene::create("play", &log)));
  driver.tick();
  Director::getInstance()->replaceScene(RecScene::create("home", &log));
  driver.advance(0.5);
  EXPECT_TRUE(driver.runningScene()->isTransition());
  // Brings the total to 1.1 s, past the 1 s fade: play first takes over from loading, then gives
  // way to home.
  driver.advance(0.6);
  EXPECT_EQ(driver.runningScene()->getName(), "home");
  EXPECT_EQ(log, (Log{"enter:loading", "enter:play", "exit:loading", "exit:play", "enter:home"}));
}

TEST(DirectorTest, ShuttingDownMidFadeExitsBothScenes) {
  Log log;
  {
    // The inner scope destroys the driver mid-fade, while log lives on to take the exits written
    // during teardown.
    HeadlessDriver driver;
    driver.runWithScene(RecScene::create("loading", &log));
    Director::getInstance()->replaceScene(TransitionFade::create(1.0f, RecScene::create("play", &log)));
    driver.advance(0.5);
  }
  EXPECT_EQ(log, (Log{"enter:loading", "enter:play", "exit:loading", "exit:play"}));
}

TEST(DirectorTest, CrossFadeDrawsBothScenesWithTheIncomingFadingIn) {
  HeadlessDriver driver;
  driver.renderer()->setRecordDraws(true);
  Scene* old = Scene::create();
  // Red 1 and red 2 serve as labels that tell the two scenes' rects apart in the record.
  old->addChild(LayerColor::create(Color4B(1, 0, 0, 255)));
  driver.runWithScene(old);
  Scene* next = Scene::create();
  next->addChild(LayerColor::create(Color4B(2, 0, 0, 255)));
  Director::getInstance()->replaceScene(TransitionFade::create(1.0f, next));
  driver.tick();
  driver.advance(0.5);
  const auto& rects = driver.renderer()->solidRects();
  ASSERT_EQ(rects.size(), 2u);
  // Drawing order matters: the outgoing scene comes first at full opacity, then the incoming one
  // over it at about half, 0.5 x 255 = 127.5.
  EXPECT_EQ(rects[0].color.r, 1);
  EXPECT_EQ(rects[0].groupOpacity, 255);
  EXPECT_EQ(rects[1].color.r, 2);
  EXPECT_NEAR(rects[1].groupOpacity, 128, 2);
}

TEST(DirectorTest, StoppedAnimationFreezesTicksAndRestartsWithAZeroStep) {
  HeadlessDriver driver;
  Scene* scene = Scene::create();
  driver.runWithScene(scene);
  int fired = 0;
  scene->scheduleOnce([&](float) { ++fired; }, 0.5f, "t");
  driver.advance(0.25);
  Director::getInstance()->stopAnimation();
  driver.advance(10);
  EXPECT_EQ(fired, 0);
  Director::getInstance()->startAnimation();
  driver.tick();
  EXPECT_EQ(Director::getInstance()->getDeltaTime(), 0.0f);
  // 14 ticks, which leave the timer one tick short of 0.5 s because the restart tick added
  // nothing; the next tick completes it.
  driver.advance(0.25 - 1.0 / 60);
  EXPECT_EQ(fired, 0);
  driver.tick();
  EXPECT_EQ(fired, 1);
}

TEST(DirectorTest, WorkPostedFromOtherThreadsRunsAtTheStartOfTheNextTickInOrder) {
  HeadlessDriver driver;
  Scene* scene = Scene::create();
  driver.runWithScene(scene);
  std::vector<int> order;
  std::thread worker([&] {
    // i is copied, since the loop will have moved on by the time the work runs. order needs no
    // lock, as the worker only posts and the push happens on the engine thread.
    for (int i = 0; i < 5; ++i) runOnEngineThread([&order, i] { order.push_back(i); });
  });
  worker.join();
  EXPECT_TRUE(order.empty());
  // Before the tick's timers: a timer due this tick sees the posted work done.
  bool sawWork = false;
  // Delay 0 makes the timer due in the very tick that also runs the posted work.
  scene->scheduleOnce([&](float) { sawWork = order.size() == 5; }, 0, "t");
  driver.tick();
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_TRUE(sawWork);
}

TEST(DirectorTest, EndExitsTheRunningSceneAtTheNextTick) {
  Log log;  // outlives the driver, whose teardown still logs exits
  HeadlessDriver driver;
  driver.runWithScene(RecScene::create("main", &log));
  Director::getInstance()->end();
  EXPECT_FALSE(Director::getInstance()->hasEnded());
  driver.tick();
  EXPECT_TRUE(Director::getInstance()->hasEnded());
  EXPECT_EQ(log, (Log{"enter:main", "exit:main"}));
}

TEST(DirectorTest, FrameCallbacksGetTheUnscaledTickTime) {
  HeadlessDriver driver;
  Director::getInstance()->getScheduler()->setTimeScale(4);
  double total = 0;
  int id = Director::getInstance()->addFrameCallback([&](float dt) { total += dt; });
  driver.advance(1.0);
  Director::getInstance()->removeFrameCallback(id);
  driver.advance(1.0);
  // Scaled time would total 4, and a callback still registered during the second advance would
  // make it 2.
  EXPECT_NEAR(total, 1.0, 1e-4);
}

TEST(DirectorTest, SoundsFollowTheUnscaledTicksAndWaitWhileStopped) {
  HeadlessDriver driver;
  auto audio = std::make_shared<HeadlessAudio>();
  audio->setClipLength("se/tap.mp3", 0.5f);
  AudioEngine::setBackend(audio);
  Director::getInstance()->getScheduler()->setTimeScale(4);
  int id = AudioEngine::play2d("se/tap.mp3");
  ASSERT_GE(id, 0);
  bool finished = false;
  AudioEngine::setFinishCallback(id, [&](int, const std::string&) { finished = true; });
  // With the time scale of 4 applied, the 0.5 s clip would already have ended in this stretch.
  driver.advance(0.25);
  Director::getInstance()->stopAnimation();
  driver.advance(5);
  EXPECT_FALSE(finished);
  Director::getInstance()->startAnimation();
  driver.advance(0.25 + 1.0 / 60);  // the first tick after a restart counts 0
  EXPECT_TRUE(finished);
  // The backend is shared static state; it is taken out so that it does not carry over into the
  // next test.
  AudioEngine::end();
  AudioEngine::setBackend(nullptr);
}

// A window size and the part of the design it should show. The scale is the larger of frameW / 709
// and frameH / 1536, and the origin is half of what is cut off. For 1080 x 1920 the width decides:
// visible height 1920 x 709 / 1080 = 1260.444, origin y (1536 - 1260.444) / 2 = 137.778.
struct ViewCase {
  float frameW, frameH;
  float visibleW, visibleH;
  float originX, originY;
};

class DirectorViewTest : public ::testing::TestWithParam<ViewCase> {};

TEST_P(DirectorViewTest, NoBorderKeepsTheVisibleAreaCentredOnTheDesign) {
  const ViewCase& c = GetParam();
  HeadlessDriver::Options options;
  options.frameSize = Size(c.frameW, c.frameH);
  HeadlessDriver driver(options);
  Director* d = Director::getInstance();
  // The design size stays the same for each window; only the visible part varies.
  EXPECT_EQ(d->getWinSize(), Size(709, 1536));
  EXPECT_NEAR(d->getVisibleSize().width, c.visibleW, 0.01);
  EXPECT_NEAR(d->getVisibleSize().height, c.visibleH, 0.01);
  EXPECT_NEAR(d->getVisibleOrigin().x, c.originX, 0.01);
  EXPECT_NEAR(d->getVisibleOrigin().y, c.originY, 0.01);
  // The centre of the window is the centre of the design area.
  Vec2 centre = d->getOpenGLView()->frameToDesign(c.frameW / 2, c.frameH / 2);
  EXPECT_NEAR(centre.x, 354.5, 0.01);
  EXPECT_NEAR(centre.y, 768, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Sizes, DirectorViewTest,
                         ::testing::Values(ViewCase{709, 1536, 709, 1536, 0, 0},
                                           // 16:9 phone is wider than the design: top and bottom cut
                                           ViewCase{1080, 1920, 709, 1260.444f, 0, 137.778f},
                                           // 20:9 phone is narrower: the sides are cut
                                           ViewCase{1080, 2400, 691.2f, 1536, 8.9f, 0},
                                           // wide window: top and bottom cut
                                           ViewCase{1536, 1536, 709, 709, 0, 413.5f},
                                           ViewCase{1418, 3072, 709, 1536, 0, 0}));

}  // namespace
