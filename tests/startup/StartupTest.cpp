// From the launch handler to the first scene, and the app's trips to the
// background and back, headless on the virtual clock.

#include <gmock/gmock.h>

#include <array>

#include "StartupFixture.h"
#include "characters/Sheep.h"
#include "core/InitLoading.h"
#include "engine/base/LogCapture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Transition.h"
#include "home/ZarnAdManager.h"

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace startuptest {
namespace {

// Built as a vector of strings in list order, so that ElementsAreArray in the tests checks the
// order of the loads as well as the names.
std::vector<std::string> bootSounds() { return {InitLoading::LOAD_SE.begin(), InitLoading::LOAD_SE.end()}; }
std::vector<std::string> launchSounds() {
  return {AppDelegate::kLaunchSounds.begin(), AppDelegate::kLaunchSounds.end()};
}

// Looks at direct children only and passes a null scene through as null. The tests use it both
// ways: non-null while the splash is up, null once it has been replaced.
Splash* splashIn(engine::Scene* scene) {
  if (!scene) return nullptr;
  for (engine::Node* child : scene->getChildren())
    if (auto* splash = dynamic_cast<Splash*>(child)) return splash;
  return nullptr;
}

// The boot layer is found only between the end of the splash and the first scene. Tests that want
// it stop at exactly Splash::kShowSeconds; the two further ticks in launchToFirstScene already go
// past it.
InitLoading* bootLayerIn(engine::Scene* scene) {
  if (!scene) return nullptr;
  for (engine::Node* child : scene->getChildren())
    if (auto* layer = dynamic_cast<InitLoading*>(child)) return layer;
  return nullptr;
}

// State 7 sends the boot to the home scene, while 0, 3 and 6 lead to the opening. Tests that need
// more rows append them to a copy.
const savetest::Rows kReturningPlayer = {{"_tutorialState", "7"}};

}  // namespace

TEST_F(StartupTest, LaunchSetsUpTheViewAndShowsTheLaunchImage) {
  // All seven values differ from the ones expected below, so the check passes only if the launch
  // handler itself overwrites every one of them.
  engine::GLView::setGLContextAttrs({1, 1, 1, 1, 1, 1, 4});
  ASSERT_TRUE(launch());

  const engine::GLContextAttrs& attrs = engine::GLView::getGLContextAttrs();
  EXPECT_EQ((std::array<int, 7>{attrs.redBits, attrs.greenBits, attrs.blueBits, attrs.alphaBits,
                                attrs.depthBits, attrs.stencilBits, attrs.multisamplingCount}),
            (std::array<int, 7>{8, 8, 8, 8, 24, 8, 0}));
  engine::Director* director = engine::Director::getInstance();
  EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60);
  engine::GLView* view = director->getOpenGLView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view, driver_->view()) << "an existing view is kept";
  EXPECT_EQ(view->getDesignResolutionSize(), engine::Size(709, 1536));
  EXPECT_EQ(view->getResolutionPolicy(), engine::ResolutionPolicy::NO_BORDER);

  driver_->tick();
  Splash* splash = splashIn(scene());
  ASSERT_NE(splash, nullptr) << driver_->dumpTree();
  ASSERT_EQ(splash->getChildrenCount(), 1u);
  auto* image = dynamic_cast<engine::Sprite*>(splash->getChildren()[0]);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->getLocalZOrder(), 0);
  EXPECT_EQ(image->getContentSize(), engine::Size(709, 1536)) << "the launch image was found";
  // The visible origin has to be added because NO_BORDER may crop the design area and shift the
  // visible part. With the whole 709 x 1536 visible from (0, 0) the centre is (354.5, 768).
  const engine::Vec2 centre =
      director->getVisibleOrigin() +
      engine::Vec2(director->getVisibleSize().width / 2, director->getVisibleSize().height / 2);
  EXPECT_EQ(image->getPosition(), centre);
}

TEST_F(StartupTest, LaunchMakesTheViewWhenThereIsNone) {
  // Takes away the view that the driver installed in SetUp, so the launch handler has to create
  // its own. The view name below tells the new one apart.
  engine::Director::getInstance()->setOpenGLView(nullptr);
  ASSERT_TRUE(launch());
  engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->getViewName(), "Kambri");
  EXPECT_EQ(view->getDesignResolutionSize(), engine::Size(709, 1536));
}

TEST_F(StartupTest, SoundsArePreloadedOnlyWhileSoundEffectsAreOn) {
  // The two lists belong to two separate moments: atLaunch is loaded inside launch(), atBoot when
  // the boot layer replaces the splash. The recorded calls are cleared in between, so neither list
  // can hide in the other.
  struct Case {
    bool on;
    std::vector<std::string> atLaunch, atBoot;
  };
  const Case cases[] = {{true, launchSounds(), bootSounds()}, {false, {}, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.on ? "sound effects on" : "sound effects off");
    // The framework has already run SetUp once, so each case tears that down before building a new
    // fixture, and the framework's own TearDown matches the last SetUp. Everything set per case
    // must follow SetUp, and audio_ is a new object from then on.
    TearDown();
    SetUp();
    setSoundEffects(c.on);
    ASSERT_TRUE(launch());
    EXPECT_THAT(loads(), ElementsAreArray(c.atLaunch));
    audio_->clearCalls();
    driver_->advance(Splash::kShowSeconds);
    ASSERT_NE(bootLayerIn(scene()), nullptr) << driver_->dumpTree();
    EXPECT_THAT(loads(), ElementsAreArray(c.atBoot));
    // Switching them on later loads nothing afterwards.
    audio_->clearCalls();
    setSoundEffects(true);
    // Three seconds carry the game well past the boot layer, so this also covers the entry of the
    // first scene.
    driver_->advance(3);
    EXPECT_THAT(loads(), IsEmpty());
  }
}

TEST_F(StartupTest, EverySoundTheBootLayerNamesIsShipped) {
  // With the setting off nothing would be loaded and the isLoaded checks would fail, so it is
  // switched on before the launch.
  setSoundEffects(true);
  // Capturing starts before the launch, so a failed load of a launch sound is noticed too,
  // although the loop below asks only for the boot layer's list.
  engine::LogCapture log;
  ASSERT_TRUE(launch());
  driver_->advance(Splash::kShowSeconds);
  for (const std::string& path : bootSounds()) EXPECT_TRUE(audio_->isLoaded(path)) << path;
  EXPECT_FALSE(log.contains("cannot load"));
}

TEST_F(StartupTest, TheBootLayerLoadsTheFourSpriteSheets) {
  ASSERT_TRUE(launch());
  driver_->advance(Splash::kShowSeconds);
  engine::SpriteFrameCache& frames = engine::SpriteFrameCache::getInstance();
  for (const char* base : InitLoading::LOAD_IMAGE)
    EXPECT_TRUE(frames.isSpriteFramesWithFileLoaded(std::string(base) + ".plist")) << base;
  // One frame of each sheet, as the later screens ask for them.
  for (const char* name : {"main_footer_puzzle.png", "mask.png"})
    EXPECT_NE(frames.getSpriteFrameByName(name), nullptr) << name;
  InitLoading* layer = bootLayerIn(scene());
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->getColor(), engine::Color3B(0, 0, 0));
  EXPECT_EQ(layer->getOpacity(), 255);
}

TEST_F(StartupTest, TheLaunchPictureLeavesTheCacheWithTheSplash) {
  ASSERT_TRUE(launch());
  engine::TextureCache& cache = engine::TextureCache::getInstance();
  // The lookup must not load the picture by itself: the same call has to give null once the splash
  // is gone.
  EXPECT_NE(cache.getTextureForKey(Splash::kImage), nullptr);
  driver_->advance(Splash::kShowSeconds);
  EXPECT_EQ(splashIn(scene()), nullptr) << driver_->dumpTree();
  EXPECT_EQ(cache.getTextureForKey(Splash::kImage), nullptr);
}

TEST_F(StartupTest, TheBootLayerParksASheepOffScreen) {
  ASSERT_TRUE(launch());
  driver_->advance(Splash::kShowSeconds);
  InitLoading* layer = bootLayerIn(scene());
  ASSERT_NE(layer, nullptr);
  auto* sheep = dynamic_cast<Sheep*>(layer->getChildByTag(InitLoading::kSheepTag));
  ASSERT_NE(sheep, nullptr) << driver_->dumpTree();
  EXPECT_EQ(sheep->getLocalZOrder(), 4333);
  // The design area starts at 0 on both axes, so -500 puts the sheep's position well to the left
  // of it and below it.
  EXPECT_EQ(sheep->getPosition(), engine::Vec2(-500, -500));
}

// 89 ticks are 89/60 = 1.483 s, just short of the splash's time, and the 90th reaches 1.5 s. The
// taps land in the middle of the 709 x 1536 design area.
TEST_F(StartupTest, TheSplashIsReplacedOnceAtOneAndAHalfSecondsWhateverIsTouched) {
  startFrom(kReturningPlayer);
  ASSERT_TRUE(launch());
  // 89 ticks of 1/60 s: the splash is still up, however often it is touched.
  for (int i = 0; i < 89; ++i) {
    driver_->tap({354.5f, 768});
    driver_->pressBack();
    driver_->tick();
  }
  EXPECT_NE(splashIn(scene()), nullptr);
  driver_->tick();  // 1.5 s
  EXPECT_EQ(splashIn(scene()), nullptr);
  EXPECT_NE(bootLayerIn(scene()), nullptr) << driver_->dumpTree();
  // Five more seconds of taps would bring out a second replacement, if touching the splash had
  // queued one: it would boot again and raise both the request count and the start count above 1.
  for (int i = 0; i < 300; ++i) {
    driver_->tap({354.5f, 768});
    driver_->tick();
  }
  EXPECT_NE(dynamic_cast<Main*>(scene()), nullptr);
  // One boot: one feed request.
  EXPECT_EQ(requests_.size(), 1u);
  EXPECT_EQ(DataManager::getInstance()->getStartNum(), 1);
}

TEST_F(StartupTest, TheTutorialDecidesBetweenTheOpeningAndTheHomeScene) {
  struct Case {
    const char* state;
    bool home;
  };
  // The border lies between 6 and 7, so both neighbours are in the table.
  for (const Case& c : {Case{"0", false}, Case{"3", false}, Case{"6", false}, Case{"7", true}}) {
    SCOPED_TRACE(std::string("tutorial state ") + c.state);
    TearDown();
    SetUp();
    // The rows must be in place before the launch. startFrom drops the DataManager instance, and
    // the boot then builds the store from the file.
    startFrom({{"_tutorialState", c.state}});
    launchToFirstScene();
    engine::Scene* first = scene();
    if (c.home) {
      auto* home = dynamic_cast<Main*>(first);
      ASSERT_NE(home, nullptr) << driver_->dumpTree();
      EXPECT_EQ(home->getName(), "Main");
      EXPECT_FALSE(home->getLifeWindowFlg());
    } else {
      ASSERT_NE(dynamic_cast<Opening*>(first), nullptr) << driver_->dumpTree();
    }
    // No transition on the way.
    EXPECT_FALSE(driver_->runningScene()->isTransition());
  }
}

// The desktop launcher's developer scenes: a start scene asked for comes
// after the loading in place of home or the opening, once; the next boot
// (a cloud load restarts here) is the game's own again.
TEST_F(StartupTest, AStartSceneAskedForComesOnceAfterTheLoading) {
  startFrom(kReturningPlayer);
  int made = 0;
  // The function keeps a reference to the local counter, so it must not be called after this test
  // ends. The first boot uses it up, which the unchanged count after the second boot confirms.
  InitLoading::setStartScene([&made] {
    ++made;
    engine::Scene* dev = engine::Scene::create();
    dev->setName("DevStart");
    return dev;
  });
  launchToFirstScene();
  ASSERT_NE(scene(), nullptr);
  EXPECT_EQ(scene()->getName(), "DevStart") << driver_->dumpTree();
  EXPECT_EQ(made, 1);
  EXPECT_NE(engine::SpriteFrameCache::getInstance().getSpriteFrameByName("bean_00.png"), nullptr)
      << "the sheets were loaded first";

  // Enters the boot layer directly, with no splash before it, so two ticks are enough to reach the
  // first scene.
  driver_->runWithScene(InitLoading::scene());
  driver_->tick(2);
  EXPECT_NE(dynamic_cast<Main*>(scene()), nullptr) << driver_->dumpTree();
  EXPECT_EQ(made, 1);
}

TEST_F(StartupTest, TheHomeSceneShowsTheBackgroundOfThePlayersArea) {
  struct Case {
    const char* clearLevel;
    engine::Size bgSize;
  };
  startFrom({{"_tutorialState", "7"}, {"_clearLevel", "0"}});
  launchToFirstScene();
  auto* home = dynamic_cast<Main*>(scene());
  ASSERT_NE(home, nullptr);
  // A missing child and a child of another type both end as null here, and the assertions below
  // stop the test before either pointer is used.
  auto* bg = dynamic_cast<engine::Sprite*>(home->getChildByTag(Main::kBackgroundTag));
  auto* cover = dynamic_cast<engine::Sprite*>(home->getChildByTag(Main::kCoverTag));
  ASSERT_NE(bg, nullptr);
  ASSERT_NE(cover, nullptr);
  EXPECT_EQ(bg->getContentSize(), engine::Size(709, 1536)) << "images/bg_0000.png was found";
  EXPECT_EQ(bg->getLocalZOrder(), 0);
  EXPECT_EQ(bg->getPosition(), engine::Vec2(354.5f, 768));
  EXPECT_EQ(cover->getLocalZOrder(), 1);
  // With the anchor at the middle of the top edge, the cover's y position is its upper edge. It
  // therefore has to equal the top of the visible area, for example 0 + 1536 when nothing is
  // cropped.
  EXPECT_EQ(cover->getAnchorPoint(), engine::Vec2(0.5f, 1.0f));
  const engine::Director* director = engine::Director::getInstance();
  EXPECT_FLOAT_EQ(cover->getPositionY(), director->getVisibleOrigin().y + director->getVisibleSize().height);
  EXPECT_GT(cover->getContentSize().width, 0);
}

TEST_F(StartupTest, TheOpeningShowsItsPictureAndGoesHomeAfterTwentySeconds) {
  startFrom({{"_tutorialState", "0"}});
  launchToFirstScene();
  auto* opening = dynamic_cast<Opening*>(scene());
  ASSERT_NE(opening, nullptr);
  auto* bg = dynamic_cast<engine::Sprite*>(opening->getChildren().at(0));
  ASSERT_NE(bg, nullptr);
  EXPECT_EQ(bg->getContentSize(), engine::Size(709, 1536)) << "help/op_bg.png was found";
  EXPECT_EQ(bg->getPosition(), engine::Vec2(354.5f, 768));
  EXPECT_NE(driver_->findByName(Opening::kSkipButtonName), nullptr);

  // Stops 0.1 s (six ticks) short of the timer and then steps 0.2 s across it. The margin absorbs
  // the ticks the opening has already had in launchToFirstScene.
  driver_->advance(Opening::kShowSeconds - 0.1);
  EXPECT_EQ(scene(), opening);
  driver_->advance(0.2);
  // During the fade the running scene is the transition, while scene() already gives the home
  // scene being faded in. The test needs both calls to tell a fade from a plain replacement.
  EXPECT_TRUE(driver_->runningScene()->isTransition()) << "a cross-fade";
  EXPECT_NE(dynamic_cast<Main*>(scene()), nullptr);
  driver_->advance(Opening::kFadeSeconds + 0.1);
  EXPECT_FALSE(driver_->runningScene()->isTransition());
  EXPECT_NE(dynamic_cast<Main*>(scene()), nullptr);
}

TEST_F(StartupTest, TheOpeningsSkipButtonGoesHomeAtOnce) {
  startFrom({{"_tutorialState", "0"}});
  launchToFirstScene();
  ASSERT_NE(dynamic_cast<Opening*>(scene()), nullptr);
  driver_->advance(3);
  driver_->tap(driver_->findByName(Opening::kSkipButtonName));
  driver_->tick();
  EXPECT_FALSE(driver_->runningScene()->isTransition());
  auto* home = dynamic_cast<Main*>(scene());
  ASSERT_NE(home, nullptr);
  // The opening's 20 s timer went with it.
  driver_->advance(Opening::kShowSeconds);
  // Comparing pointers catches more than a type check would: a timer that survived would put up
  // another Main, which is still a Main but not this one.
  EXPECT_EQ(scene(), home);
}

// --- the background and the foreground ---------------------------------------------

TEST_F(StartupTest, TheBackgroundMovesASetStampToNowAndSavesIt) {
  struct Case {
    const char* situation;
    int stampOffset;  // from now; 0: no stamp
    int expectedStamp;
  };
  // Read once, before the loop. The second row expects now + 100 although the first has already
  // moved now_ by 100, so the table relies on SetUp setting the clock back to the same start.
  const int now = static_cast<int>(now_);
  const Case cases[] = {
      {"outside a stage", 0, 0},
      {"during a stage", -500, now + 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.situation);
    TearDown();
    SetUp();
    startFrom(kReturningPlayer);
    launchToFirstScene();
    // The stamp is set only after the home scene has been entered, because that scene clears a
    // positive stamp and charges a life for it. Put in the save rows, it would be 0 by the time
    // the game goes to the background.
    DataManager* store = DataManager::getInstance();
    // A stage running: the home scene is left behind.
    if (c.stampOffset) store->setGameEndTime(now + c.stampOffset);
    // Separates the time of going to the background from the time of the launch: a stamp of now -
    // 500 must become now + 100, not now. A stamp of 0 must stay 0.
    now_ += 100;
    driver_->enterBackground(*app_);
    EXPECT_EQ(store->getGameEndTime(), c.expectedStamp);
    EXPECT_EQ(fileMap()["_gameEndTime"], std::to_string(c.expectedStamp));
  }
}

TEST_F(StartupTest, TheBackgroundWritesTheWholeStateOnceTheTutorialIsOver) {
  startFrom(kReturningPlayer);
  launchToFirstScene();
  DataManager* store = DataManager::getInstance();
  store->addCoin(250);
  store->addItemNum(3, 2);
  // Makes sure that the added coins are so far only in memory. If the file already held them,
  // finding them there after enterBackground would prove nothing.
  ASSERT_NE(fileMap()["_coin"], std::to_string(store->getCoin()));
  driver_->enterBackground(*app_);
  auto file = fileMap();
  EXPECT_EQ(file["_coin"], std::to_string(store->getCoin()));
  EXPECT_EQ(file["_itemNum_3"], std::to_string(store->getItemNum(3)));
  EXPECT_EQ(file["_startNum"], "1") << "the feed request's count reaches the file too";
  // Equal sizes show that the file holds as many rows as the full save data, not just the values
  // changed above.
  EXPECT_EQ(file.size(), store->getSaveData().size());
}

TEST_F(StartupTest, BeforeTheTutorialEndsTheBackgroundWritesNothingButStillStops) {
  // 6 is the highest state in these tests that still counts as before the end of the tutorial. The
  // coins and the stamp below change memory only, so a write on the way to the background would
  // show up as a difference in the file.
  startFrom({{"_tutorialState", "6"}, {"_coin", "40"}});
  launchToFirstScene();
  DataManager* store = DataManager::getInstance();
  store->addCoin(500);
  store->setGameEndTime(static_cast<int>(now_) - 30);
  const auto before = fileRows();
  // An empty file before and after would compare equal without showing anything, so there must be
  // rows to begin with.
  ASSERT_FALSE(before.empty());
  // The opening's music plays.
  ASSERT_EQ(audio_->callsOf("start").size(), 1u);
  audio_->clearCalls();

  driver_->enterBackground(*app_);
  EXPECT_EQ(fileRows(), before);
  EXPECT_FALSE(engine::Director::getInstance()->isAnimating());
  EXPECT_EQ(audio_->callsOf("pause").size(), 1u);

  // While stopped, time does not move the scenes on.
  engine::Scene* shown = scene();
  driver_->advance(Opening::kShowSeconds + 5);
  EXPECT_EQ(scene(), shown);
}

TEST_F(StartupTest, TheForegroundStartsTheAnimationAndTheAudioAgain) {
  startFrom({{"_tutorialState", "0"}});
  launchToFirstScene();
  engine::Scene* opening = scene();
  // Each stay in the background lasts 30 s, longer than the opening's 20 s, so if frozen time
  // counted the first round would already leave the opening. Clearing the calls each time allows
  // exactly one pause and one resume per round.
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    audio_->clearCalls();
    driver_->enterBackground(*app_);
    driver_->advance(30);
    driver_->enterForeground(*app_);
    EXPECT_TRUE(engine::Director::getInstance()->isAnimating());
    EXPECT_EQ(audio_->callsOf("pause").size(), 1u);
    EXPECT_EQ(audio_->callsOf("resume").size(), 1u);
    EXPECT_EQ(scene(), opening) << "the frozen time did not count";
  }
  // The timer carries on from where it stood, so the full show time plus the fade is enough to
  // reach the home scene.
  driver_->advance(Opening::kShowSeconds + Opening::kFadeSeconds + 0.5);
  EXPECT_NE(dynamic_cast<Main*>(scene()), nullptr);
}

// --- the home scene's entry rule ---------------------------------------------------

TEST_F(StartupTest, TheHomeSceneChargesOneLifeForASetStampAndClearsIt) {
  const int now = static_cast<int>(now_);
  // Only a stamp above 0 counts as a stage left: 0 and -5 cost nothing, and -5 is kept as it is. A
  // save without _lifeNum starts at 5 lives, so one charge gives 4, and 3 lives become 2. An
  // unlimited period lasting until now + 600 saves the life, but the stamp is still cleared.
  struct Case {
    const char* situation;
    savetest::Rows rows;
    int lives;
    int stamp;
  };
  const std::string earlier = std::to_string(now - 60);
  const Case cases[] = {
      {"no stamp", {{"_gameEndTime", "0"}}, 5, 0},
      {"a negative stamp", {{"_gameEndTime", "-5"}}, 5, -5},
      {"a stage left a minute ago", {{"_gameEndTime", earlier}}, 4, 0},
      {"three lives and a stage left",
       {{"_gameEndTime", earlier}, {"_lifeNum", "3"}, {"_lastLifeTime", earlier}},
       2,
       0},
      {"during an unlimited period",
       {{"_gameEndTime", earlier}, {"_infiniteLifeTime", std::to_string(now + 600)}},
       5,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.situation);
    TearDown();
    SetUp();
    savetest::Rows rows = kReturningPlayer;
    // The tutorial row has to stay in: without state 7 the boot would not go straight to the home
    // scene, and it is the entry of that scene that charges the life.
    rows.insert(rows.end(), c.rows.begin(), c.rows.end());
    startFrom(rows);
    launchToFirstScene();
    ASSERT_NE(dynamic_cast<Main*>(scene()), nullptr);
    DataManager* store = DataManager::getInstance();
    EXPECT_EQ(store->getLifeNum(), c.lives);
    EXPECT_EQ(store->getGameEndTime(), c.stamp);
  }
}

TEST_F(StartupTest, TheHomeSceneListensForTheAdsOnlyWhileOnTheStageAfterTheTutorial) {
  struct Case {
    const char* state;
    bool listens;
  };
  for (const Case& c : {Case{"7", true}, Case{"2", false}}) {
    SCOPED_TRACE(std::string("tutorial state ") + c.state);
    TearDown();
    SetUp();
    startFrom({{"_tutorialState", c.state}});
    ASSERT_TRUE(launch());
    // Stops at the boot layer instead of using launchToFirstScene, because with state 2 the boot
    // would go on to the opening and not to the home scene this test needs.
    driver_->advance(Splash::kShowSeconds);
    // Straight to a home scene, as the opening would go.
    Main* home = Main::create(false);
    ASSERT_NE(home, nullptr);
    engine::Director::getInstance()->replaceScene(home);
    driver_->tick(2);
    ASSERT_EQ(scene(), home);
    engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
    {
      // The log lines are the only sign used here that a listener ran. The inner block ends this
      // capture before the next one starts, so the lines of the two phases stay apart.
      engine::LogCapture log;
      events->dispatchCustomEvent("video_reload");
      events->dispatchCustomEvent("interstitial_reload");
      EXPECT_EQ(log.contains("home: a rewarded video is ready"), c.listens);
      EXPECT_EQ(log.contains("home: a full-screen ad is ready"), c.listens);
    }
    // An empty scene pushes the home scene out, and home is not used after this. The new capture
    // starts only after the ticks, so whatever the change of scene logs does not count against the
    // empty log expected below.
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    driver_->tick(2);
    engine::LogCapture log;
    events->dispatchCustomEvent("video_reload");
    events->dispatchCustomEvent("interstitial_reload");
    EXPECT_EQ(log.size(), 0u) << "the listeners left with the scene";
  }
}

// Both flag values are tried because the boot itself only ever shows false, as the tutorial test
// checks.
TEST_F(StartupTest, AHomeSceneIsNamedMainAndKeepsItsFlag) {
  for (bool flag : {false, true}) {
    Main* home = Main::create(flag);
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->getName(), "Main");
    EXPECT_EQ(home->getLifeWindowFlg(), flag);
  }
}

// --- the house-advertisement feed request -----------------------------------------

TEST_F(StartupTest, EachBootSendsTheFeedRequestWithTheStartCount) {
  startFrom(kReturningPlayer);
  // A good reply with one entry makes the game ask for the entry's picture too. That is why the
  // requests are filtered by path below, where other tests can simply count requests_.
  replyOk_ = true;
  replyBody_ = R"({"zarnad": [{"imageurl1": "http://127.0.0.1:9/a.png"}]})";
  // The feed's own requests; its picture is asked for besides.
  auto feedRequests = [this] {
    std::vector<engine::HttpRequest> out;
    for (const engine::HttpRequest& r : requests_)
      if (r.url.find("/kambri/info.php") != std::string::npos) out.push_back(r);
    return out;
  };
  launchToFirstScene();
  ASSERT_EQ(feedRequests().size(), 1u);
  // The number after the question mark is the start count before this boot is added: the first
  // boot sends 0 and leaves 1, the second sends 1 and leaves 2.
  EXPECT_EQ(feedRequests()[0].url, "http://127.0.0.1:9/kambri/info.php?0");
  EXPECT_THAT(feedRequests()[0].headers, ElementsAreArray({"Content-Type: application/json; charset=utf-8"}));
  EXPECT_EQ(engine::HttpClient::getInstance().getTimeoutForConnect(), 5);
  EXPECT_EQ(DataManager::getInstance()->getStartNum(), 1);

  // A cloud load restarts the game at the boot loading layer: another request.
  engine::Director::getInstance()->replaceScene(InitLoading::scene());
  driver_->tick(3);
  ASSERT_EQ(feedRequests().size(), 2u);
  EXPECT_EQ(feedRequests()[1].url, "http://127.0.0.1:9/kambri/info.php?1");
  EXPECT_EQ(DataManager::getInstance()->getStartNum(), 2);
  EXPECT_NE(dynamic_cast<Main*>(scene()), nullptr);
}

TEST_F(StartupTest, AFeedReplyOfAnyKindIsTakenSafely) {
  struct Case {
    const char* situation;
    bool ok;
    std::string body;
    bool failureLine;
  };
  // The body with a NUL is given an explicit length, since a string made from the bare literal
  // would end at the NUL. Only the failed connection is expected to log the failure line; an
  // unusable body that arrives with status 200 is not.
  const Case cases[] = {
      {"no connection", false, "", true},
      {"not JSON", true, "<html>", false},
      {"a NUL in the body", true, std::string("{\"tweets\":[\0\"x\"]}", 18), false},
      {"an empty object", true, "{}", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.situation);
    TearDown();
    SetUp();
    startFrom(kReturningPlayer);
    // SetUp does not reset the reply fields, so each case sets both. The fake transport reads them
    // when a request arrives, so setting them after SetUp but before the launch is early enough.
    replyOk_ = c.ok;
    replyBody_ = c.body;
    engine::LogCapture log;
    launchToFirstScene();
    driver_->tick(3);
    // Exactly one request means that no picture was asked for, which fits the empty ad list
    // checked at the end.
    ASSERT_EQ(requests_.size(), 1u);
    EXPECT_EQ(log.contains("http false=============="), c.failureLine);
    EXPECT_NE(dynamic_cast<Main*>(scene()), nullptr);
    EXPECT_THAT(ZarnAdManager::getInstance()->getAllZarnAd(), IsEmpty());
  }
}

}  // namespace startuptest
