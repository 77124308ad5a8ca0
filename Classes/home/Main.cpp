#include "home/Main.h"

#include <cstdio>
#include <string>

#include "core/DataManager.h"
#include "core/TranslateManager.h"
#include "core/Utils.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/EventListener.h"
#include "home/Scenario.h"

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
