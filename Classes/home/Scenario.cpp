/*
 * Plays a story map entry by entry, with storyIndex as the cursor that start and each tap move
 * forward through story. An entry is split over showBalloon, showCharacter and showEmotion, which
 * put their sprites on talkLayer under fixed tags, so a later entry can replace a side's picture.
 * init has to run first because it makes talkLayer, and loadFile has to come before start, or the
 * story counts as empty and closes at once. close and skip both pass through leave, which lets
 * only the first of them continue.
 */
#include "home/Scenario.h"

#include <utility>

#include "core/AudioManager.h"
#include "core/TranslateManager.h"
#include "core/Utils.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/EventListener.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

using namespace engine;

namespace {

const Color3B kGreyBalloon(166, 166, 166);
const Color3B kShade(130, 130, 130);
const Color3B kBand(94, 75, 63);
constexpr float kBandHeight = 130;
constexpr float kBalloonY = 650;
// Distance an earlier balloon moves up per new one: starting at 650 above the visible bottom, it
// goes to 800, then 950.
constexpr float kBalloonRise = 150;
constexpr float kTextWidth = 410;
constexpr float kTextTopInset = 80;
constexpr float kEmotionDx = 73;
constexpr float kEmotionY = 300;

// Images of a story live under "scenario/" as single files.
Sprite* storyImage(const std::string& name) {
  Sprite* sprite = Sprite::create("scenario/" + name);
  if (!sprite) log("story: image scenario/%s missing", name.c_str());
  return sprite;
}

// Null means the key is absent, which the callers treat differently from an empty string. The
// pointer leads into the map itself and is good only while that map stays unchanged.
const Value* find(const ValueMap& entry, const char* key) {
  auto it = entry.find(key);
  return it == entry.end() ? nullptr : &it->second;
}

}  // namespace

Scenario::Scenario() = default;

Scenario::~Scenario() = default;

bool Scenario::init() {
  if (!initWithColor(Color4B(0, 0, 0, 200))) return false;
  Director* director = Director::getInstance();
  visibleSize = director->getVisibleSize();
  winSize = director->getWinSize();
  visibleOrigin = director->getVisibleOrigin();

  auto* listener = EventListenerTouchOneByOne::create();
  // Swallowing keeps taps from reaching what lies beneath the player.
  listener->setSwallowTouches(true);
  // Keeps swallowing while the player leaves; `story` ignores those taps.
  listener->onTouchBegan = [this](Touch*, Event*) {
    story();
    return true;
  };
  director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);

  // The pictures and both menus go on this layer, apart from the player, so that close can slide
  // them away while the player itself stays in place until its removal.
  talkLayer = Layer::create();
  addChild(talkLayer, kTalkLayerTag, kTalkLayerTag);
  // Pops in from a tenth of its size, past full size to 1.2 and back to 1.0, in 0.2 s altogether.
  talkLayer->setScale(0.1f);
  talkLayer->runAction(Sequence::create(ScaleTo::create(0.1f, 1.2f), ScaleTo::create(0.1f, 1.0f)));

  showBg();
  showSkip();

  if (Sprite* image = Sprite::createWithSpriteFrameName("window_x.png")) {
    auto* item = MenuItemSprite::create(image, image, [this](Ref*) {
      // Stops the click sound from playing on the way out; leave would already refuse the second
      // close.
      if (leaving) return;
      AudioManager::getInstance()->playSE("se/click.mp3", 1, false);
      close(true);
    });
    item->setPosition(visibleOrigin.x + visibleSize.width - 60, visibleOrigin.y + visibleSize.height - 60);
    item->setScale(0.1f);
    // Waits out the 0.2 s pop of the talk layer, then does its own.
    item->runAction(
        Sequence::create(DelayTime::create(0.2f), ScaleTo::create(0.1f, 1.1f), ScaleTo::create(0.1f, 1.0f)));
    Menu* menu = Menu::create(item);
    menu->setPosition(Vec2::ZERO);
    talkLayer->addChild(menu, kCloseMenuTag, kCloseMenuTag);
  } else {
    log("story: close button window_x.png missing");
  }

  setName(kName);
  return true;
}

void Scenario::showBg() {
  auto* band = Sprite::create();
  band->setTextureRect(Rect(0, 0, visibleSize.width + visibleOrigin.x, kBandHeight));
  band->setColor(kBand);
  band->setAnchorPoint(Vec2(0.5f, 0));
  band->setPosition(visibleOrigin.x + visibleSize.width / 2, visibleOrigin.y);
  addChild(band, 0, kBandTag);
}

void Scenario::showSkip() {
  auto* item = MenuItemImage::create("scenario/map_talk_skip.png", "scenario/map_talk_skip.png",
                                     [this](Ref*) { skip(); });
  if (!item) {
    log("story: skip button scenario/map_talk_skip.png missing");
    return;
  }
  item->setAnchorPoint(Vec2(0.5f, 0));
  item->setPosition(visibleOrigin.x + visibleSize.width / 2, visibleOrigin.y);
  Menu* menu = Menu::create(item);
  menu->setPosition(Vec2::ZERO);
  talkLayer->addChild(menu, kSkipMenuTag, kSkipMenuTag);
}

void Scenario::setCallBack(std::function<void()> callback) { callBack = std::move(callback); }

void Scenario::loadFile(const std::string& path) {
  storyData = FileUtils::getInstance().getValueMapFromFile(path);
  if (storyData.empty()) log("story: %s has no story", path.c_str());
}

// A map without the "scenario" key counts as zero entries, so story can compare against it before
// looking the key up.
int Scenario::entryCount() const {
  const Value* entries = find(storyData, "scenario");
  return entries ? static_cast<int>(entries->asValueVector().size()) : 0;
}

void Scenario::start() { story(); }

// With three entries, start shows entry 0 and two taps show 1 and 2, leaving the index at 3; the
// next tap finds it equal to the count and closes. An index beyond the count matches neither
// branch, which is the state leave sets to make taps harmless.
void Scenario::story() {
  const int n = entryCount();
  if (storyIndex < n) {
    const Value& entry = find(storyData, "scenario")->asValueVector()[static_cast<size_t>(storyIndex)];
    // Moved on before the entry is shown, so the index names the next entry while this one is
    // being built.
    ++storyIndex;
    showEntry(entry.asValueMap());
  } else if (storyIndex == n) {
    close(true);
  }
}

// An empty function tells the caller that the player is already leaving and it must stop. When no
// callback was set, a do-nothing one is returned instead, so the first caller still gets something
// that tests true and carries on with its animation.
std::function<void()> Scenario::leave() {
  if (leaving) return nullptr;
  leaving = true;
  // Past the last entry, so no later tap shows anything on the way out.
  storyIndex = entryCount() + 1;
  // Disables the items of both menus, so neither button can be pressed during the closing
  // animation. A menu whose image was missing was never added, hence the null test.
  for (int tag : {kSkipMenuTag, kCloseMenuTag})
    if (Node* menu = talkLayer->getChildByTag(tag))
      for (Node* child : menu->getChildren())
        if (auto* item = dynamic_cast<MenuItem*>(child)) item->setEnabled(false);
  return callBack ? callBack : [] {};
}

void Scenario::close(bool) {
  std::function<void()> callback = leave();
  if (!callback) return;
  // A strong reference here would be held by an action that the player's own child runs; the weak
  // one leaves the player's lifetime alone.
  WeakRef<Scenario> self(this);
  talkLayer->runAction(Sequence::create(CallFunc::create([self, callback] {
                                          if (Scenario* player = self.get()) {
                                            // Holds the player for the length of the callback,
                                            // which may remove it from its parent.
                                            RefPtr<Scenario> keep(player);
                                            callback();
                                          }
                                        }),
                                        MoveBy::create(0.5f, Vec2(0, visibleSize.height + visibleOrigin.y))));
  // Runs on the player, not on the talk layer, and at 0.9 s outlasts the 0.5 s slide, so the
  // removal does not cut it short.
  runAction(Sequence::create(DelayTime::create(kCloseSeconds), RemoveSelf::create()));
}

void Scenario::skip() {
  std::function<void()> callback = leave();
  if (!callback) return;
  WeakRef<Scenario> self(this);
  // After the callback the player is squashed to a tenth of its height, then to a tenth of its
  // width, 0.1 s each, and removed.
  runAction(Sequence::create(CallFunc::create([self, callback] {
                               if (Scenario* player = self.get()) {
                                 RefPtr<Scenario> keep(player);
                                 callback();
                               }
                             }),
                             ScaleTo::create(0.1f, 1.0f, 0.1f), ScaleTo::create(0.1f, 0.1f, 0.1f),
                             RemoveSelf::create()));
}

void Scenario::showEntry(const ValueMap& entry) {
  showBalloon(entry);
  showCharacter(entry, "r_chara", "r_shade", kRightCharaTag, false);
  showEmotion(entry, "r_emotion", kRightEmotionTag, false);
  showCharacter(entry, "l_chara", "l_shade", kLeftCharaTag, true);
  showEmotion(entry, "l_emotion", kLeftEmotionTag, true);
}

void Scenario::showBalloon(const ValueMap& entry) {
  const Value* name = find(entry, "balloon");
  // Without a balloon name the entry leaves the older balloons where they are and its "text" is
  // not read.
  if (!name || name->asString().empty()) return;
  // Runs before the new balloon joins the list, so that one keeps its colour and place.
  for (Sprite* old : balloons) {
    old->setColor(kGreyBalloon);
    old->runAction(MoveBy::create(0.2f, Vec2(0, kBalloonRise)));
  }
  const float cx = visibleOrigin.x + visibleSize.width / 2;
  const float bottom = visibleOrigin.y;

  if (Sprite* marker = storyImage("main_talk_tap_bg.png")) {
    marker->setPosition(cx + 250, bottom + 580);
    talkLayer->addChild(marker, kTapMarkerTag, kTapMarkerTag);
    if (Sprite* hand = storyImage("main_talk_tap.png")) {
      hand->setAnchorPoint(Vec2::ZERO);
      hand->setPosition(Vec2::ZERO);
      marker->addChild(hand);
      hand->runAction(
          RepeatForever::create(Sequence::create(ScaleTo::create(0.5f, 0.9f, 0.6f), DelayTime::create(0.2f),
                                                 ScaleTo::create(0.1f, 1.0f), DelayTime::create(0.1f))));
    }
  }

  Sprite* balloon = storyImage(name->asString());
  // With the image missing the line of text is left out too, though the older balloons have
  // already moved up.
  if (!balloon) return;
  balloons.push_back(balloon);
  balloon->setPosition(cx, bottom + kBalloonY);
  const Value* reverse = find(entry, "reverse");
  if (reverse && reverse->asInt() != 0) balloon->setFlippedX(true);
  if (const Value* text = find(entry, "text")) {
    std::string line = text->asString();
    // The story text holds a backslash followed by the letter n as two characters; they become one
    // real line break here.
    Utils::strReplace(line, "\\n", "\n");
    Label* label = TranslateManager::getInstance()->getLabel(line, 30, Color3B::WHITE, "");
    // A fixed width with height 0 wraps the line and lets the label grow as tall as it needs.
    label->setDimensions(kTextWidth, 0);
    label->setAlignment(TextHAlignment::LEFT);
    // Anchored at the top centre, the text grows downwards from 80 below the balloon's top edge:
    // in a balloon 300 high its top is at 220, however many lines follow.
    label->setAnchorPoint(Vec2(0.5f, 1));
    const Size& size = balloon->getContentSize();
    label->setPosition(size.width / 2, size.height - kTextTopInset);
    balloon->addChild(label);
  }
  talkLayer->addChild(balloon, kBalloonTag, kBalloonTag);
}

void Scenario::showCharacter(const ValueMap& entry, const char* key, const char* shadeKey, int tag,
                             bool left) {
  const Value* name = find(entry, key);
  // An absent key keeps the present character, while an empty name gets past this point and only
  // removes it.
  if (!name) return;
  talkLayer->removeChildByTag(tag);
  if (name->asString().empty()) return;
  Sprite* chara = storyImage(name->asString());
  if (!chara) return;
  // Each side is anchored by its own lower corner, so images of different widths stay flush with
  // the screen edge.
  if (left) {
    chara->setAnchorPoint(Vec2::ZERO);
    chara->setPosition(visibleOrigin.x, visibleOrigin.y);
    chara->setFlippedX(true);
  } else {
    chara->setAnchorPoint(Vec2(1, 0));
    chara->setPosition(visibleOrigin.x + visibleSize.width, visibleOrigin.y);
  }
  // Read only when a new character is placed, so an entry with a shade key alone does not darken
  // the one on screen.
  const Value* shade = find(entry, shadeKey);
  if (shade && shade->asInt() == 1) chara->setColor(kShade);
  talkLayer->addChild(chara, tag, tag);
}

void Scenario::showEmotion(const ValueMap& entry, const char* key, int tag, bool left) {
  const Value* name = find(entry, key);
  if (!name) return;
  talkLayer->removeChildByTag(tag);
  if (name->asString().empty()) return;
  Sprite* emotion = storyImage(name->asString());
  if (!emotion) return;
  const float cx = visibleOrigin.x + visibleSize.width / 2;
  emotion->setAnchorPoint(Vec2(0.5f, 0));
  // Both emotions stand 300 above the visible bottom, 73 either side of the centre: with a centre
  // at 320, at 247 and 393.
  emotion->setPosition(left ? cx - kEmotionDx : cx + kEmotionDx, visibleOrigin.y + kEmotionY);
  if (left) emotion->setFlippedX(true);
  talkLayer->addChild(emotion, tag, tag);
}
