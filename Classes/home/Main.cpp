/*
 * Builds the home scene from the data store when it is entered, then turns taps, the back key and
 * late results into windows or the next stage. Entry settles the saved stage stamp first, places
 * the nodes next, and ends with at most one delayed prompt and one tutorial branch. Nodes are
 * found again by tag or name instead of through kept pointers, so a badge is refreshed by removing
 * its button and building it again from the store. Work that waits for a delay, an event or the
 * clock check mostly holds a weak handle to the scene and tests it before acting.
 */
#include "home/Main.h"

#include <cstdio>
#include <string>
#include <utility>

#include "board/BlocksManager.h"
#include "board/FrameManager.h"
#include "characters/Enemy.h"
#include "characters/Rabit.h"
#include "core/AreaOpenRoute.h"
#include "core/AudioManager.h"
#include "core/DataManager.h"
#include "core/DeviceTimeChecker.h"
#include "core/HomeRoute.h"
#include "core/NativeCodeLauncher.h"
#include "core/TranslateManager.h"
#include "core/Utils.h"
#include "engine/base/Log.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/EventListener.h"
#include "engine/ui/Button.h"
#include "home/AreaOpen.h"
#include "home/Collection.h"
#include "home/Iris.h"
#include "home/LoginBonus.h"
#include "home/MailBox.h"
#include "home/Scenario.h"
#include "home/Setting.h"
#include "home/Shop.h"
#include "home/StoryList.h"
#include "play/Booster.h"
#include "play/Loading.h"
#include "ui/Error.h"
#include "ui/Header.h"
#include "ui/Help.h"
#include "ui/Lock.h"
#include "ui/Modal.h"

namespace {

// Boosters introduced before the stage that first needs them.
struct BoosterIntro {
  // Compared for equality with the stage on the play button, so a player who is already past that
  // stage does not get the introduction.
  int stage;
  // Help page to open; its help flag also tells whether the introduction is still due.
  int page;
  // Item that is topped up by four when the page opens.
  int item;
};
// Example: with stage 17 on the play button and page 21 not yet seen, a tap opens page 21 and adds
// four of item 5.
constexpr BoosterIntro kBoosterIntros[] = {{12, 18, 4}, {17, 21, 5}, {22, 25, 6}, {28, 28, 7}};

// The help page that explains the tent, shown before its first opening.
constexpr int kTentHelpPage = 7;
// Stars needed before the tent button can carry its "new" mark.
constexpr int kStoryPrice = 3;
// Inclusive bound: the review prompt can come from clear level 23 on.
constexpr int kReviewClearLevel = 23;
// Exclusive bound: at clear level 28 there is still no pig, at 29 there is.
constexpr int kPigClearLevel = 28;
constexpr float kRearmSeconds = 1.0f;
// Shared by the review prompt, the life window and the tutorial step of state 3.
constexpr float kDelayedWindowSeconds = 2.0f;

const char* const kNumberFont = "fonts/logotypejp_mp_b_1.1.ttf";
const engine::Color3B kLight(255, 250, 240);
const engine::Color3B kDark(94, 75, 63);

// Windows the back key may close; the one drawn on top goes first.
const char* const kBackKeyOrder[] = {"helpwindow", "Collection",  "helplist",   "scenario", "storylist",
                                     "max_life",   "modal_layer", "LoginBonus", "pig",      "item_shop"};

// Linked in with the home scene: the screens it leads to come back by it,
// and a won stage that opens an area goes through the area opening.
[[maybe_unused]] const bool homeRouteSet =
    (HomeRoute::set([](bool flag) -> engine::Scene* { return Main::create(flag); }), true);
// The comma expression performs the registration while the statics are initialised and yields
// true; the constant itself is never read, hence the attribute.
[[maybe_unused]] const bool areaOpenRouteSet =
    (AreaOpenRoute::set([]() -> engine::Scene* { return AreaOpen::createScene(); }), true);

// The visible rectangle in scene coordinates. Its origin need not be (0, 0), so the edges add it
// in: origin (0, 100) with size 640 x 960 gives centre (320, 580) and top 1060.
struct VisibleArea {
  engine::Vec2 origin;
  engine::Size size;
  engine::Vec2 centre() const { return {origin.x + size.width / 2, origin.y + size.height / 2}; }
  float left() const { return origin.x; }
  float right() const { return origin.x + size.width; }
  float bottom() const { return origin.y; }
  float top() const { return origin.y + size.height; }
};

VisibleArea visibleArea() {
  engine::Director* director = engine::Director::getInstance();
  return {director->getVisibleOrigin(), director->getVisibleSize()};
}

// Disabled at once, enabled again 1 s later: the guard against a double tap.
void rearmLater(engine::ui::Button* button) {
  // The delay runs as an action of the button itself, the same object that the callback captures
  // by plain pointer.
  button->setEnabled(false);
  button->runAction(
      engine::Sequence::create(engine::DelayTime::create(kRearmSeconds),
                               engine::CallFunc::create([button] { button->setEnabled(true); })));
}

void clickSound() { AudioManager::getInstance()->playSE("se/click.mp3", 1, false); }

}  // namespace

// The scene is handed to autorelease only after init succeeds, which is why a failed one is
// deleted directly. The life window flag is stored before the scene is returned, because onEnter
// reads it later.
Main* Main::create(bool lifeWindowFlg) {
  auto* scene = new Main();
  if (!scene->init()) {
    delete scene;
    return nullptr;
  }
  scene->autorelease();
  scene->setName(kName);
  scene->lifeWindowFlg = lifeWindowFlg;
  return scene;
}

Main::~Main() = default;

// Being alive is not enough: a scene that was replaced may still be held somewhere, so it is also
// compared with the director's running scene. A missing director counts as not running.
Main* Main::stillRunning(const engine::WeakRef<Main>& asked) {
  Main* home = asked.get();
  if (!home) return nullptr;
  engine::Director* director = engine::Director::peekInstance();
  if (!director || director->getRunningScene() != home) return nullptr;
  return home;
}

// Does only what does not depend on the player's data: music, ad requests and the back key. The
// nodes wait for onEnter, which reads the store at the moment the scene is shown.
bool Main::init() {
  if (!engine::Scene::init()) return false;
  AudioManager::getInstance()->playBGM("bgm/main.mp3", true);
  // A video and a full-screen ad get ready while the player is at home.
  NativeCodeLauncher::requestRewardedVideo();
  NativeCodeLauncher::initInterstitial();
  auto* keys = engine::EventListenerKeyboard::create();
  // Acts on release, so holding the key down closes no more than one window. The listener is bound
  // to this node through its scene graph priority and is not kept in a member.
  keys->onKeyReleased = [this](engine::EventKeyboard::KeyCode key, engine::Event*) {
    if (key == engine::EventKeyboard::KeyCode::KEY_BACK) onBackKey();
  };
  engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
  return true;
}

// The order matters: the language is loaded before any label is made, and the unfinished stage is
// charged before the header and the life check read the number of lives.
void Main::onEnter() {
  engine::Scene::onEnter();
  DataManager* store = DataManager::getInstance();
  const VisibleArea area = visibleArea();
  const engine::Vec2 centre = area.centre();

  // The language may have changed just before.
  TranslateManager::getInstance()->load();

  // A stage left unfinished (lost, abandoned, or the app killed in it)
  // costs its life as of the moment it was last seen.
  const int stamp = store->getGameEndTime();
  // Zero means that no stage was left open. Resetting the stamp after the charge keeps the next
  // entry from taking a life for the same stage again.
  if (stamp >= 1) {
    store->decLife(stamp);
    store->setGameEndTime(0);
    openUnfinishedStageIris();
  }

  showZarnAd();

  // The number is padded to four digits: background 7 gives "images/bg_0007.png". If the picture
  // cannot be loaded, the scene goes on without a background.
  char background[32];
  std::snprintf(background, sizeof background, "images/bg_%04d.png", store->getBgNum());
  if (auto* bg = engine::Sprite::create(background)) {
    bg->setPosition(centre);
    addChild(bg, 0, kBackgroundTag);
  }
  if (auto* cover = engine::Sprite::create("images/main_bg_cover.png")) {
    // Anchored at its top centre, so the cover hangs from the upper edge whatever the screen
    // height.
    cover->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    cover->setPosition(centre.x, area.top());
    addChild(cover, 1, kCoverTag);
  }

  showPlayButton(centre, area.origin);
  showPigBtn();
  showCameraBtn();
  showHelpBtn();
  showRabit();
  showCarrot();

  // The header is optional: when its init fails it is deleted here, and later code looks it up by
  // tag and tests the result before using it.
  auto* header = new Header();
  if (header->init()) {
    header->autorelease();
    addChild(header, Header::kTag, Header::kTag);
    header->showLife();
    header->showCoin(true);
    header->showStar(false);
  } else {
    engine::log("home: the status header could not be set up");
    delete header;
  }

  // One window a little after entry: the review prompt wins over the life window.
  engine::WeakRef<Main> self(this);
  // The flag is set when the prompt opens, not when it is scheduled, so an entry that ends before
  // the two seconds are over does not use up the prompt.
  if (store->getReviewFlg() == 0 && store->getClearLevel() >= kReviewClearLevel) {
    runAction(engine::Sequence::create(engine::DelayTime::create(kDelayedWindowSeconds),
                                       engine::CallFunc::create([self] {
                                         if (Main* home = self.get()) {
                                           DataManager::getInstance()->setReviewFlg(1);
                                           home->showReview();
                                         }
                                       })));
  } else if (store->getLifeNum() <= 0 && lifeWindowFlg) {
    // Needs both an empty life count and the flag given to create. When the review prompt is due,
    // this branch is skipped even with no life left.
    runAction(engine::Sequence::create(engine::DelayTime::create(kDelayedWindowSeconds),
                                       engine::CallFunc::create([self] {
                                         Main* home = self.get();
                                         if (!home) return;
                                         // The header is looked up when the delay ends, since
                                         // removeAllBtn may have taken it away in the meantime.
                                         if (auto* h = home->getChildByTag<Header*>(Header::kTag))
                                           h->showLifeWindow();
                                       })));
  }

  showLoginBonusBtn();
  showMailBoxBtn();
  showSettingBtn();

  // Read once, so raising the state inside the story branch does not lead into another branch
  // during the same entry.
  const int tutorialState = store->getTutorialState();
  if (tutorialState == 0) {
    // The opening story; its end (or a skip) leads on to the tutorial.
    const std::string pattern = "_story_00_%s.plist";
    // With locale "ja" the path becomes "_story_00_ja.plist". The store is given the unreplaced
    // pattern instead, so the story counts as seen in whichever language it was shown.
    std::string path = pattern;
    Utils::strReplace(path, "%s", TranslateManager::getInstance()->getLocale());
    auto* story = new Scenario();
    if (story->init()) {
      story->autorelease();
      story->loadFile("story/" + path);
      store->setShowStoryFile(pattern);
      addChild(story, kStoryTag, kStoryTag);
      // Raised before the story starts: the callback's call to tutorial() then finds state 1,
      // whereas state 0 would make it do nothing.
      store->incTutorialState();
      // Two stages, each with its own check of the weak handle: the story's end starts a one
      // second delay on the scene, and the end of that delay runs the tutorial step.
      story->setCallBack([self] {
        if (Main* home = self.get())
          home->runAction(
              engine::Sequence::create(engine::DelayTime::create(1.0f), engine::CallFunc::create([self] {
                                         if (Main* again = self.get()) again->tutorial();
                                       })));
      });
      story->start();
      // Comes after the buttons were built above, so that the story plays without the header and
      // the controls this removes.
      removeAllBtn();
    } else {
      engine::log("home: the opening story could not be set up");
      delete story;
    }
  } else if (tutorialState == 3) {
    runAction(engine::Sequence::create(engine::DelayTime::create(kDelayedWindowSeconds),
                                       engine::CallFunc::create([self] {
                                         if (Main* home = self.get()) home->tutorial();
                                       })));
  } else if (store->getTutorialEndFlg()) {
    NativeCodeLauncher::sendScreen("main");
    engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
    // Kept in a member because onExit has to remove it; the dispatcher would otherwise go on
    // calling it after the player left.
    videoReloadListener = events->addCustomEventListener("video_reload", [self](engine::EventCustom*) {
      engine::log("home: a rewarded video is ready");
      if (Main* home = self.get()) home->showMovieBtn();
    });
    // The event reports only videos that become ready from now on. One that was ready before the
    // listener existed is found by this query; the full-screen ad below follows the same pattern.
    if (NativeCodeLauncher::isPreparedMovie()) showMovieBtn();
    interstitialReloadListener =
        events->addCustomEventListener("interstitial_reload", [self](engine::EventCustom*) {
          engine::log("home: a full-screen ad is ready");
          if (Main* home = self.get()) home->showInterstitialBtn();
        });
    if (NativeCodeLauncher::isPreparedInterstitial()) showInterstitialBtn();
  }

  showTentBtn();
}

void Main::openUnfinishedStageIris() {
  // Touches are swallowed until the scene is open.
  if (Lock* lock = Lock::create(10)) addChild(lock, Lock::kTag, Lock::kTag);
  // The lock is already a child when the iris starts, and the iris is given its tag. If no lock
  // could be made, the iris still opens.
  Iris::open(this, Lock::kTag);
}

// The lower a node stands on the screen, the larger its z-order and the further in front it is
// drawn. A node at y 280 with height 100 gets 6334 - (280 - 50) = 6104. Position and size are read
// at the time of the call, so callers set the position first.
int Main::groundDepth(const engine::Node* node) {
  return static_cast<int>(6334 - (node->getPositionY() - node->getContentSize().height / 2));
}

// The name refers to a frame in a loaded sprite sheet, not to a file. Callers test for nullptr and
// leave the button out, so a missing picture costs one button and not the scene.
engine::ui::Button* Main::makeButton(const std::string& frame, std::function<void()> onTap) {
  auto* button = engine::ui::Button::create(frame, "", "", engine::ui::Widget::TextureResType::PLIST);
  if (!button) {
    engine::log("home: no button picture \"%s\"", frame.c_str());
    return nullptr;
  }
  button->addTouchEventListener(
      [button, onTap = std::move(onTap)](engine::Ref*, engine::ui::Widget::TouchEventType type) {
        if (type != engine::ui::Widget::TouchEventType::ENDED) return;
        // Done before the action runs, because the action may rebuild or remove this very button;
        // the button is not touched after it.
        rearmLater(button);
        if (onTap) onTap();
      });
  return button;
}

// The number on the button is the cleared level plus one, capped at the last shipped stage. With
// 60 stages, 41 cleared offers 42, while 60 cleared offers 60 again and adds the map sprite beside
// the button.
void Main::showPlayButton(const engine::Vec2& centre, const engine::Vec2& origin) {
  const int cleared = DataManager::getInstance()->getClearLevel();
  const int shipped = FrameManager::getInstance()->getMaxStageFile();
  int next = cleared + 1;
  if (cleared >= shipped) {
    // Every stage is cleared: the last one is offered again.
    next = shipped;
    if (auto* map = engine::Sprite::createWithSpriteFrameName("main_footer_map.png")) {
      map->setAnchorPoint(engine::Vec2(0.5f, 0));
      map->setPosition(centre.x - 120, origin.y + 50);
      addChild(map, groundDepth(map), kFinishedMapTag);
    }
  }
  auto* button =
      engine::ui::Button::create("main_footer_puzzle.png", "", "", engine::ui::Widget::TextureResType::PLIST);
  if (!button) return;
  button->setAnchorPoint(engine::Vec2(0.5f, 0));
  button->setPosition(centre.x + 30, origin.y + 30);
  if (engine::Label* number =
          TranslateManager::getInstance()->getLabel(std::to_string(next), 30, kLight, kNumberFont)) {
    number->setPosition(210, 45);
    number->setRotation(15);
    button->addChild(number, kStageLabelTag, kStageLabelTag);
  }
  // The stage is captured by value, so a tap plays the number printed on the button. The handler
  // disables the button itself, which is why makeButton is not used here.
  button->addTouchEventListener([this, button, next](engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type == engine::ui::Widget::TouchEventType::ENDED) playButtonTouched(button, next);
  });
  addChild(button, groundDepth(button), kPlayButtonTag);
}

// The checks run from strongest to weakest: the tutorial stage, an unfinished tutorial, no life
// left, a booster introduction that is due, and only then the usual pre-stage window.
void Main::playButtonTouched(engine::ui::Button* button, int stage) {
  rearmLater(button);
  DataManager* store = DataManager::getInstance();
  if (store->getTutorialState() == 2) {
    // The tutorial's first stage: no life check, no pre-stage window.
    clickSound();
    // The board manager is dropped before the loading scene is made, so that no board state held
    // by the old instance reaches the tutorial stage.
    BlocksManager::destroyInstance();
    engine::Director::getInstance()->replaceScene(Loading::create(1));
    return;
  }
  // In any other unfinished tutorial state the tap has no effect beyond disabling the button for a
  // second.
  if (!store->getTutorialEndFlg()) return;
  if (store->getLifeNum() == 0) {
    if (auto* header = getChildByTag<Header*>(Header::kTag)) header->showLifeWindow();
    return;
  }
  // A booster introduced before its first stage: the page and four of it.
  for (const BoosterIntro& intro : kBoosterIntros) {
    // Skips entries for other stages and pages already seen, so at most one introduction opens per
    // tap.
    if (intro.stage != stage || store->getHelpFlg(intro.page)) continue;
    Help* help = Help::create();
    // Without a help window the loop ends and the pre-stage window opens straight away; the stage
    // stays playable, but no boosters are given.
    if (!help) break;
    addChild(help, kStoryTag, kStoryTag);
    help->createWindow(intro.page);
    // Given when the page opens, so the gift does not depend on how or whether the page is closed.
    store->addItemNum(intro.item, 4);
    engine::WeakRef<Main> self(this);
    // Closing the page continues to the pre-stage window for the same stage, so the player need
    // not tap play again.
    help->setCloseCallback([self, stage] {
      if (Main* home = self.get()) home->showBooster(stage);
    });
    return;
  }
  showBooster(stage);
}

void Main::showBooster(int stage) {
  Booster* window = Booster::create(stage);
  if (!window) return;
  addChild(window, Booster::kHomeTag, Booster::kHomeTag);
  window->createWindow(false);
}

// --- header buttons ---------------------------------------------------------------

void Main::showHelpBtn() {
  const VisibleArea area = visibleArea();
  auto* button = makeButton("header_help.png", [this] { showHelpList(); });
  if (!button) return;
  // The three header buttons are offset from the centre, not from the side edges, so their spacing
  // stays the same on wider screens: -300 here, +220 for the camera and +300 for the settings.
  button->setPosition(area.centre().x - 300, area.top() - 60);
  addChild(button, kHelpTag, kHelpTag);
}

void Main::showCameraBtn() {
  const VisibleArea area = visibleArea();
  auto* button = makeButton("header_camera.png", [this] { screenShot(); });
  if (!button) return;
  button->setPosition(area.centre().x + 220, area.top() - 60);
  addChild(button, kCameraTag, kCameraTag);
}

void Main::showSettingBtn() {
  const VisibleArea area = visibleArea();
  auto* button = makeButton("header_setting.png", [this] { showSetting(); });
  if (!button) return;
  button->setPosition(area.centre().x + 300, area.top() - 60);
  addChild(button, kSettingTag, kSettingTag);
}

// --- footer buttons ---------------------------------------------------------------

void Main::showPigBtn() {
  DataManager* store = DataManager::getInstance();
  if (store->getClearLevel() <= kPigClearLevel) return;
  // The flag is raised before the window is scheduled, so a rebuild of the button within that
  // second does not schedule a second introduction.
  if (store->getStartPigFlg() == 0) {
    // The introduction comes once, whether or not the button is shown.
    store->setStartPigFlg(1);
    scheduleOnce([this](float) { startPigWindow(); }, 1.0f, "pigwindow");
  }
  removeChildByTag(kPigTag);
  // The key counts as 1 while nothing is stored. Since the old button is already removed at this
  // point, a stored 0 makes a rebuild take the button away.
  if (engine::UserDefault::getInstance().getIntegerForKey("keypig", 1) == 0) return;

  const int coins = store->getPigCoin();
  const VisibleArea area = visibleArea();
  // Two thresholds apply: 6999 coins show the first picture, 7000 the full pig, and from 12000 the
  // "new" mark is added. With 8000 coins the pig is full but unmarked.
  auto* button = makeButton(coins >= kPigFullCoins ? "main_footer_pig_1.png" : "main_footer_pig_0.png",
                            [this] { pigTouched(); });
  if (!button) return;
  button->setPosition(area.left() + 70, area.bottom() + 390);
  if (coins >= kPigReadyCoins) {
    if (auto* mark = engine::Sprite::createWithSpriteFrameName("main_footer_new_pig.png")) {
      mark->setPosition(button->getContentSize().width / 2, 100);
      mark->setName(kMarkName);
      button->addChild(mark);
    }
  }
  addChild(button, groundDepth(button), kPigTag);
}

// The window opens only after the device clock has been checked, and the answer arrives in a
// callback, so the progress display covers the wait.
void Main::pigTouched() {
  NativeCodeLauncher::showProgress();
  // The answer may come after the player left this scene, or after it is
  // gone: it acts only on this very scene while it still runs.
  engine::WeakRef<Main> asked(this);
  DeviceTimeChecker::getInstance()->check([asked](DeviceTimeCheckerResult result) {
    // Dismissed before the scene is tested, otherwise the progress display would stay up when the
    // player has already left home.
    NativeCodeLauncher::dissmissProgress();
    Main* home = stillRunning(asked);
    if (!home) {
      engine::log("home: the clock check came back after the home scene was left; dropped");
      return;
    }
    if (result == DeviceTimeCheckerResult::OK) {
      home->showPigWindow();
      return;
    }
    // An earlier warning is removed first, so repeated failures do not stack windows.
    home->removeChildByTag(kWarningTag);
    Error* warning = Error::create();
    if (!warning) return;
    home->addChild(warning, kWarningTag, kWarningTag);
    // NG selects the warning about the device time; every other result that is not OK is reported
    // as a network problem.
    warning->showWindow(result == DeviceTimeCheckerResult::NG ? Error::DeviceTimeWarning
                                                              : Error::NetworkWarning);
  });
}

void Main::showLoginBonusBtn() {
  removeChildByTag(kLoginBonusTag);
  const VisibleArea area = visibleArea();
  auto* button = makeButton("main_footer_box_daily.png", [this] { loginBonus(); });
  if (!button) return;
  button->setPosition(area.right() - 90, area.bottom() + 240);
  // The mark is a child of the button and reflects the moment of building; once the bonus is
  // taken, it goes when the button is built again.
  if (DataManager::getInstance()->canReceiveLoginBonus()) {
    if (auto* mark = engine::Sprite::createWithSpriteFrameName("main_footer_new_daily.png")) {
      mark->setPosition(110, 140);
      mark->setName(kMarkName);
      button->addChild(mark);
    }
  }
  addChild(button, groundDepth(button), kLoginBonusTag);
}

// The picture and the badge are fixed at the count read here, so whoever changes the number of
// mails has to call this again.
void Main::showMailBoxBtn() {
  removeChildByTag(kMailBoxTag);
  const int mails = DataManager::getInstance()->getMailNum();
  const VisibleArea area = visibleArea();
  auto* button =
      makeButton(mails > 0 ? "main_footer_post_1.png" : "main_footer_post_0.png", [this] { showMailBox(); });
  if (!button) return;
  button->setPosition(area.left() + 80, area.bottom() + 250);
  if (mails > 0) {
    if (auto* badge = engine::Sprite::createWithSpriteFrameName("badge_0.png")) {
      badge->setPosition(100, 100);
      badge->setName(kBadgeName);
      button->addChild(badge);
      // Three characters need a smaller font to fit the badge: 99 mails show "99" at size 24, 100
      // show "99+" at size 16.
      const bool many = mails >= 100;
      if (engine::Label* count = TranslateManager::getInstance()->getLabel(
              many ? "99+" : std::to_string(mails), many ? 16 : 24, kLight, kNumberFont)) {
        count->setPosition(badge->getContentSize().width / 2, badge->getContentSize().height / 2);
        badge->addChild(count, kBadgeLabelTag, kBadgeLabelTag);
      }
    }
  }
  addChild(button, groundDepth(button), kMailBoxTag);
}

void Main::showTentBtn() {
  removeChildByTag(kTentTag);
  DataManager* store = DataManager::getInstance();
  const VisibleArea area = visibleArea();
  auto* button = makeButton("main_footer_tent.png", [this] { showTentWindow(); });
  if (!button) return;
  button->setAnchorPoint(engine::Vec2(0, 0));
  button->setPosition(area.origin);
  // Stays true for an empty list, so without stories there is no mark; the first unseen story ends
  // the search.
  bool allSeen = true;
  for (const std::string& pattern : store->getStoryFileNames()) {
    if (!store->isShowStoryFile(pattern)) {
      allSeen = false;
      break;
    }
  }
  // Both conditions are needed: three stars with one unseen story show the mark, two stars do not,
  // and neither do many stars once all stories are seen.
  if (store->getStar() >= kStoryPrice && !allSeen) {
    if (auto* mark = engine::Sprite::createWithSpriteFrameName("main_footer_new_gacha.png")) {
      mark->setPosition(80, 100);
      mark->setName(kMarkName);
      button->addChild(mark);
    }
  }
  addChild(button, groundDepth(button), kTentTag);
}

void Main::removeAllBtn() {
  // The play button, the pig and the characters are not in this list and stay on the scene.
  for (int tag : {Header::kTag, kCameraTag, kSettingTag, kHelpTag, kMailBoxTag, kTentTag, kLoginBonusTag})
    removeChildByTag(tag);
}

// --- characters -----------------------------------------------------------------

void Main::showRabit() {
  DataManager* store = DataManager::getInstance();
  // The rabbit appears from tutorial state 3 on; in earlier states an existing one is left as it
  // is.
  if (store->getTutorialState() < 3) return;
  // Looked up by name because the rivals share the rabbit's tag: removal by tag could take a rival
  // instead.
  if (engine::Node* old = getChildByName(kRabbitName)) removeChild(old);
  const engine::Vec2 centre = visibleArea().centre();
  Rabit* rabbit = Rabit::create(store->getCurrentRabit(), 0.4f);
  if (!rabbit) {
    engine::log("home: the rabbit's skeleton could not be read");
    return;
  }
  rabbit->setPosition(centre.x, centre.y - 100);
  addChild(rabbit, kCharaTag, kCharaTag);
  rabbit->setName(kRabbitName);
  rabbit->move();
}

// Nothing is removed first, so a second call on the same scene would add a second set of rivals.
void Main::showCarrot() {
  DataManager* store = DataManager::getInstance();
  if (store->getTutorialState() <= 2) return;
  const int c = store->getClearLevel();
  const int n = DataManager::getEnemyNum(c);
  const engine::Vec2 centre = visibleArea().centre();
  // The upper bound is inclusive, so rival 0 is tried even when n is 0. At clear level 40 the test
  // below leaves out rivals 3 and 4, while 5 stays until the level passes 71.
  for (int i = 0; i <= n; ++i) {
    // Earlier rivals step aside as later ones are met.
    if ((i == 3 && c > 34) || (i == 4 && c > 39) || (i == 5 && c > 71) || (i == 6 && c > 75) ||
        (i == 8 && c > 131) || (i == 7 && c > 141))
      continue;
    Enemy* rival = Enemy::create(i, 0.4f);
    if (!rival) {
      // A rival that cannot be loaded is skipped and the remaining ones still appear.
      engine::log("home: rival %d's skeleton could not be read", i);
      continue;
    }
    rival->setPosition(centre.x, centre.y - 100);
    addChild(rival, kCharaTag, kCharaTag);
    rival->move();
  }
}

// --- the tent ---------------------------------------------------------------------

void Main::showTentWindow() {
  DataManager* store = DataManager::getInstance();
  // The first opening detours through the help page, whose close callback calls this method again.
  // The page's flag has to be set by then, or the page would open once more instead of the window.
  if (!store->getHelpFlg(kTentHelpPage)) {
    Help* help = Help::create();
    if (!help) return;
    addChild(help, kStoryTag, kStoryTag);
    help->createWindow(kTentHelpPage);
    engine::WeakRef<Main> self(this);
    help->setCloseCallback([self] {
      if (Main* home = self.get()) home->showTentWindow();
    });
    return;
  }
  Modal* window = Modal::create();
  if (!window) return;
  addChild(window, kWindowTag, kWindowTag);
  const engine::Vec2 centre = visibleArea().centre();
  window->createWindow(engine::Size(550, 450), centre, true, true, true);
  TranslateManager* texts = TranslateManager::getInstance();
  window->setTitle(texts->getString("tent"));

  struct Choice {
    const char* frame;
    // Serves twice: as the node name of the button and as the text key of the label below it.
    const char* name;
    float dx;
    // Pointer to the member function that the button runs on this scene.
    void (Main::*open)();
  };
  const Choice choices[] = {{"main_tent_story.png", kTentStoryName, -130, &Main::showStoryList},
                            {"main_tent_collection.png", kTentCollectionName, 130, &Main::showCollection}};
  for (const Choice& choice : choices) {
    // Copied out of the array so that the tap handler captures the pointer by value; the array is
    // gone by the time the button is touched.
    void (Main::*open)() = choice.open;
    auto* button = makeButton(choice.frame, [this, open] {
      clickSound();
      (this->*open)();
    });
    if (!button) continue;
    button->setName(choice.name);
    button->setPosition(centre.x + choice.dx, centre.y);
    if (engine::Label* label = texts->getTLabel(choice.name, 30, kDark, "")) {
      label->setPosition(button->getContentSize().width / 2, -30);
      button->addChild(label);
    }
    window->getChildLayer()->addChild(button);
  }
}

void Main::showStoryList() {
  StoryList* list = StoryList::create();
  if (!list) return;
  addChild(list, StoryList::kTag, StoryList::kTag);
  list->setName(StoryList::kName);
  list->createLayer();
}

// --- windows of the buttons --------------------------------------------------------

void Main::showHelpList() {
  Help* help = Help::create();
  if (!help) return;
  addChild(help, kStoryTag, kStoryTag);
  help->showList();
}

void Main::showMailBox() { MailBox::open(this); }

void Main::loginBonus() { LoginBonus::open(this); }

void Main::showSetting() { Setting::open(this); }

void Main::showCollection() { Collection::open(this, DataManager::getInstance()->getCurrentRabit()); }

void Main::showPigWindow() {
  // Two answers to two taps open one window.
  if (!getChildByTag(Shop::kTag)) Shop::open(this);
}

// --- back key -----------------------------------------------------------------------

void Main::onBackKey() {
  // Of the windows the list names, the one drawn on top closes first: the
  // share window (8371) lies above the collection it was taken from (8370),
  // a help page above the window that opened it. Among equal z-orders the
  // later one lies on top.
  engine::Node* top = nullptr;
  // Goes through all children and keeps the best candidate. A name match only admits a child; the
  // position of the name in the list has no influence on which window closes.
  for (engine::Node* child : getChildren()) {
    bool named = false;
    for (const char* name : kBackKeyOrder) named = named || child->getName() == name;
    // A window still closing runs its removal: passed over.
    if (!named || child->getNumberOfRunningActions() > 0) continue;
    // Stories and modal windows say in different ways whether they may be closed: a story must not
    // be leaving already, and a modal must allow closing. A named child of another type is
    // ignored.
    if (auto* story = dynamic_cast<Scenario*>(child)) {
      if (story->isLeaving()) continue;
    } else if (auto* window = dynamic_cast<Modal*>(child)) {
      if (!window->getCloseOkFlg()) continue;
    } else {
      continue;
    }
    // With "at least" instead of "greater", a tie goes to the later child: of two windows at z
    // 8370 the second one is chosen.
    if (!top || child->getLocalZOrder() >= top->getLocalZOrder()) top = child;
  }
  // When nothing was chosen, top is null and both casts give null, so control falls through to the
  // request to end the app.
  if (auto* story = dynamic_cast<Scenario*>(top)) {
    story->close(true);
    return;
  }
  if (auto* window = dynamic_cast<Modal*>(top)) {
    window->close(true);
    return;
  }
  if (DataManager::getInstance()->getTutorialEndFlg()) NativeCodeLauncher::applicationFinish();
}

engine::Vec2 Main::gp(int index) const { return TranslateManager::getInstance()->getPosition(index); }

void Main::menuCloseCallback(engine::Ref*) { engine::Director::getInstance()->end(); }

// The listeners exist only if onEnter took the finished-tutorial branch, hence the tests. Clearing
// the pointers keeps a later exit from removing a listener twice.
void Main::onExit() {
  engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
  if (videoReloadListener) {
    events->removeEventListener(videoReloadListener);
    videoReloadListener = nullptr;
  }
  if (interstitialReloadListener) {
    events->removeEventListener(interstitialReloadListener);
    interstitialReloadListener = nullptr;
  }
  engine::Scene::onExit();
}
