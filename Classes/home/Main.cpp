#include "home/Main.h"

#include <cstdio>
#include <string>

#include "board/BlocksManager.h"
#include "board/FrameManager.h"
#include "core/AudioManager.h"
#include "core/DataManager.h"
#include "core/HomeRoute.h"
#include "core/TranslateManager.h"
#include "core/Utils.h"
#include "engine/base/Log.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/EventListener.h"
#include "engine/ui/Button.h"
#include "home/Scenario.h"
#include "play/Booster.h"
#include "play/Loading.h"
#include "ui/Header.h"
#include "ui/Help.h"

namespace {

// Boosters introduced before the stage that first needs them.
struct BoosterIntro {
  int stage;
  int page;
  int item;
};
constexpr BoosterIntro kBoosterIntros[] = {{12, 18, 4}, {17, 21, 5}, {22, 25, 6}, {28, 28, 7}};

// Linked in with the home scene: the screens it leads to come back by it.
[[maybe_unused]] const bool homeRouteSet =
    (HomeRoute::set([](bool flag) -> engine::Scene* { return Main::create(flag); }), true);

}  // namespace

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

bool Main::init() { return engine::Scene::init(); }

void Main::onEnter() {
  engine::Scene::onEnter();
  DataManager* store = DataManager::getInstance();
  engine::Director* director = engine::Director::getInstance();
  const engine::Size visible = director->getVisibleSize();
  const engine::Vec2 origin = director->getVisibleOrigin();
  const engine::Vec2 centre(origin.x + visible.width / 2, origin.y + visible.height / 2);

  // The language may have changed just before.
  TranslateManager::getInstance()->load();

  // A stage left unfinished (lost, abandoned, or the app killed in it)
  // costs its life as of the moment it was last seen.
  const int stamp = store->getGameEndTime();
  if (stamp >= 1) {
    store->decLife(stamp);
    store->setGameEndTime(0);
  }

  char background[32];
  std::snprintf(background, sizeof background, "images/bg_%04d.png", store->getBgNum());
  if (auto* bg = engine::Sprite::create(background)) {
    bg->setPosition(centre);
    addChild(bg, 0, kBackgroundTag);
  }
  if (auto* cover = engine::Sprite::create("images/main_bg_cover.png")) {
    cover->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    cover->setPosition(centre.x, origin.y + visible.height);
    addChild(cover, 1, kCoverTag);
  }

  showPlayButton(centre, origin);

  if (store->getTutorialState() == 0) {
    // The opening story; its end (or a skip) leads on to the tutorial.
    const std::string pattern = "_story_00_%s.plist";
    std::string path = pattern;
    Utils::strReplace(path, "%s", TranslateManager::getInstance()->getLocale());
    auto* story = new Scenario();
    if (story->init()) {
      story->autorelease();
      story->loadFile("story/" + path);
      store->setShowStoryFile(pattern);
      addChild(story, kStoryTag, kStoryTag);
      store->incTutorialState();
      engine::WeakRef<Main> self(this);
      story->setCallBack([self] {
        if (Main* home = self.get())
          home->runAction(
              engine::Sequence::create(engine::DelayTime::create(1.0f), engine::CallFunc::create([self] {
                                         if (Main* again = self.get()) again->tutorial();
                                       })));
      });
      story->start();
      removeAllBtn();
    } else {
      delete story;
    }
  } else if (store->getTutorialEndFlg()) {
    engine::EventDispatcher* events = director->getEventDispatcher();
    videoReloadListener = events->addCustomEventListener(
        "video_reload", [](engine::EventCustom*) { engine::log("home: a rewarded video is ready"); });
    interstitialReloadListener = events->addCustomEventListener(
        "interstitial_reload", [](engine::EventCustom*) { engine::log("home: a full-screen ad is ready"); });
  }
}

// Ground buttons stand in depth order with the walking characters.
static int groundDepth(const engine::Node* node) {
  return static_cast<int>(6334 - (node->getPositionY() - node->getContentSize().height / 2));
}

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
  if (engine::Label* number = TranslateManager::getInstance()->getLabel(
          std::to_string(next), 30, engine::Color3B(255, 250, 240), "fonts/logotypejp_mp_b_1.1.ttf")) {
    number->setPosition(210, 45);
    number->setRotation(15);
    button->addChild(number, kStageLabelTag, kStageLabelTag);
  }
  button->addTouchEventListener([this, button, next](engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type == engine::ui::Widget::TouchEventType::ENDED) playButtonTouched(button, next);
  });
  addChild(button, groundDepth(button), kPlayButtonTag);
}

void Main::playButtonTouched(engine::ui::Button* button, int stage) {
  // The only guard against a double tap.
  button->setEnabled(false);
  button->runAction(engine::Sequence::create(
      engine::DelayTime::create(1.0f), engine::CallFunc::create([button] { button->setEnabled(true); })));
  DataManager* store = DataManager::getInstance();
  if (store->getTutorialState() == 2) {
    // The tutorial's first stage: no life check, no pre-stage window.
    AudioManager::getInstance()->playSE("se/click.mp3", 1, false);
    BlocksManager::destroyInstance();
    engine::Director::getInstance()->replaceScene(Loading::create(1));
    return;
  }
  if (!store->getTutorialEndFlg()) return;
  if (store->getLifeNum() == 0) {
    auto* header = getChildByTag<Header*>(Header::kTag);
    if (!header) {
      header = new Header();
      if (!header->init()) {
        delete header;
        return;
      }
      header->autorelease();
      addChild(header, Header::kTag, Header::kTag);
    }
    header->showLifeWindow();
    return;
  }
  // A booster introduced before its first stage: the page and four of it.
  for (const BoosterIntro& intro : kBoosterIntros) {
    if (intro.stage != stage || store->getHelpFlg(intro.page)) continue;
    Help* help = Help::create();
    if (!help) break;
    addChild(help, kStoryTag, kStoryTag);
    help->createWindow(intro.page);
    store->addItemNum(intro.item, 4);
    help->setCloseCallback([this, stage] { showBooster(stage); });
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

void Main::removeAllBtn() {
  for (int tag : {8359, 4329, 4330, 4331, 4325, 4321, 4327}) removeChildByTag(tag);
}

void Main::tutorial() {}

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
