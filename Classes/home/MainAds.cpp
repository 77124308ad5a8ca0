// The home scene's advertisements: the house-ad button, the rabbit's
// rewarded-video offer and the sheep's full-screen-advertisement offer.

#include <string>
#include <vector>

#include "characters/Sheep.h"
#include "core/AudioManager.h"
#include "core/DataManager.h"
#include "core/NativeCodeLauncher.h"
#include "core/TranslateManager.h"
#include "core/Utils.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Actions.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "home/Main.h"
#include "home/MainParts.h"
#include "home/ZarnAdManager.h"
#include "ui/Header.h"
#include "ui/Modal.h"

using engine::Vec2;
using mainparts::addFrame;
using mainparts::addText;

namespace {

const engine::Color3B kLight(255, 250, 240);
constexpr const char* kNumberFont = "fonts/logotypejp_mp_b_1.1.ttf";
constexpr int kBodySize = 30;  // the offer windows' body texts
// The same constant pays the coins and labels the coin picture, so the amount shown and the amount
// given stay equal. The interstitial's constant below works the same way.
constexpr int kVideoCoins = 150;
constexpr int kInterstitialCoins = 20;

// Tells by the running scene's name whether home is on stage; no running scene counts as no. The
// two offer buttons ask this first, because they are also refreshed from callbacks that may come
// late.
bool homeIsRunning() {
  engine::Scene* running = engine::Director::getInstance()->getRunningScene();
  return running && running->getName() == Main::kName;
}

// The coin picture with the amount on it.
void addCoinPicture(engine::Node* parent, const Vec2& at, int amount) {
  engine::Sprite* coin = addFrame(parent, "main_ad_coin.png", at);
  if (!coin) return;
  engine::Label* number =
      TranslateManager::getInstance()->getLabel(std::to_string(amount), 30, kLight, kNumberFont);
  if (!number) return;
  const engine::Size size = coin->getContentSize();
  number->setAnchorPoint(Vec2(0.5f, 0.5f));
  // The number is a child of the coin, so this is in the coin's own coordinates: the middle of the
  // picture, moved 20 to the right.
  number->setPosition(size.width / 2 + 20, size.height / 2);
  coin->addChild(number);
}

// An invisible box of `size` that is both pictures of a menu item.
engine::MenuItemSprite* touchBox(const engine::Size& size, engine::MenuItem::Callback callback) {
  engine::Sprite* box = engine::Sprite::create();
  box->setTextureRect(engine::Rect(0, 0, size.width, size.height));
  box->setColor(engine::Color3B(128, 128, 128));
  box->setOpacity(0);
  // Callers hang the balloon on this item's normal image, so the size of the tap area is
  // independent of the size of the art.
  return engine::MenuItemSprite::create(box, box, std::move(callback));
}

// The coins go through the header, which counts them up; without a header
// they still reach the store.
void giveCoins(engine::Node* home, int amount) {
  if (auto* header = home->getChildByTag<Header*>(Header::kTag))
    header->addCoin(amount, false);
  else
    DataManager::getInstance()->addCoin(amount);
}

}  // namespace

// --- House advertisement --------------------------------------------------------------

void Main::showZarnAd() {
  ZarnAdManager* manager = ZarnAdManager::getInstance();
  // Reshuffles the list, also during the tutorial.
  if (!manager->checkZarnAd()) return;
  if (!DataManager::getInstance()->getTutorialEndFlg()) return;
  const std::vector<ZarnAd> offered = manager->getNotInstallZarnAds();
  if (offered.empty()) return;
  // A copy, because the touch listener below keeps the ad by value and outlives the local list.
  const ZarnAd ad = offered.front();
  // A button only from a picture on disk that loads.
  if (ad.imagePaths.empty() || ad.imagePaths.front().empty()) return;
  const std::string picture = ad.imagePaths.front();
  // Loading the picture here as well as finding it means a broken file ends in a log line, not in
  // an empty button.
  if (!engine::FileUtils::getInstance().isFileExist(picture) ||
      !engine::TextureCache::getInstance().addImage(picture)) {
    engine::log("house ad: no picture for %.64s yet", ad.urlschemes.c_str());
    return;
  }
  auto* button = engine::ui::Button::create(picture, "", "", engine::ui::Widget::TextureResType::LOCAL);
  if (!button) return;
  engine::Director* director = engine::Director::getInstance();
  const Vec2 origin = director->getVisibleOrigin();
  const engine::Size visible = director->getVisibleSize();
  // Measured from the visible area's lower right corner: with an origin of (0, 0) and a width of
  // 768 the button sits at (678, 100).
  button->setPosition(Vec2(origin.x + visible.width - 90, origin.y + 100));
  // The listener is stored in the button itself, so a strong reference would make the button keep
  // itself alive.
  engine::WeakRef<engine::ui::Button> weak(button);
  button->addTouchEventListener([weak, ad](engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    engine::ui::Button* b = weak.get();
    if (!b) return;
    // Disabled for one second after a tap, so quick repeated taps open the link and send the event
    // once. The delay runs as the button's own action.
    b->setEnabled(false);
    b->runAction(engine::Sequence::create(engine::DelayTime::create(1.0f), engine::CallFunc::create([weak] {
                                            if (auto* again = weak.get()) again->setEnabled(true);
                                          })));
    AudioManager::getInstance()->playSE("se/click.mp3", 1, false);
    // Only a store link is opened; the opener never goes through a shell.
    if (ZarnAdManager::isStoreLink(ad.androidurl))
      NativeCodeLauncher::openUrl(ad.androidurl);
    else
      engine::log("house ad: link of %.64s is not a store link, not opened", ad.urlschemes.c_str());
    // The click event is sent for a refused link too; it counts taps, not opened stores.
    NativeCodeLauncher::sendScreen(ZarnAdManager::clickEventName(ad));
  });
  addChild(button, kZarnAdTag, kZarnAdTag);
}

// --- Rewarded video -------------------------------------------------------------------

void Main::showMovieBtn() {
  if (!homeIsRunning()) return;
  engine::Node* rabbit = getChildByName(kRabbitName);
  if (!rabbit) return;
  // The old balloon goes before the conditions are checked. Calling this method again is therefore
  // the way to refresh: it leaves one balloon when a video can be offered and none when it cannot.
  rabbit->removeChildByTag(kMovieBalloonTag);
  if (!DataManager::getInstance()->isShowMovie() || !NativeCodeLauncher::isPreparedMovie()) return;
  engine::WeakRef<Main> self(this);
  engine::MenuItemSprite* item = touchBox(engine::Size(100, 200), [self](engine::Ref*) {
    Main* home = self.get();
    if (!home) return;
    AudioManager::getInstance()->playSE("se/usa_tap.mp3", 1, false);
    home->showMovieWindow();
  });
  // In the box's coordinates: halfway across its width of 100 and 40 below its top edge, so at
  // (50, 160).
  addFrame(item->getNormalImage(), "chara_balloon_admove.png", Vec2(50, 200 - 40));
  auto* menu = engine::Menu::create(item);
  menu->setPosition(Vec2(0, 110));
  rabbit->addChild(menu, kMovieBalloonTag, kMovieBalloonTag);
}

// Offers the video. The right button plays it and leaves this window up; the left one turns this
// same window into the farewell through showMovieWindowNo. Both ways end by starting the movie
// timer and then refreshing the rabbit's balloon.
void Main::showMovieWindow() {
  const Vec2 c = Utils::visibleCentre();
  Modal* window = Modal::create();
  if (!window) return;
  addChild(window, kWindowTag, kWindowTag);
  window->createWindow(engine::Size(580, 400), Vec2(c.x, c.y - 100), false, false, true);
  engine::Layer* layer = window->getChildLayer();
  addFrame(layer, "main_ad_video_img_0.png", Vec2(c.x, c.y + 150));
  addText(layer, "video_ad_1", kBodySize, Vec2(c.x, c.y - 100), 400);
  TranslateManager* texts = TranslateManager::getInstance();
  engine::WeakRef<Main> self(this);
  // The video may end after the window or the whole scene has gone, so the callbacks hold both
  // weakly and test each one before use.
  engine::WeakRef<Modal> offer(window);
  window->setRButton(texts->getString("show_movie"), [self, offer] {
    // The window stays open while the video plays; only a video watched to
    // the end calls back.
    NativeCodeLauncher::playMovie([self, offer] {
      Main* home = self.get();
      if (!home) {
        // The player has earned the coins even if home has gone meanwhile, so they are booked
        // straight to the store and the timer still starts; there is just no window to show.
        DataManager::getInstance()->addCoin(kVideoCoins);
        DataManager::getInstance()->startMovieTimer();
        return;
      }
      giveCoins(home, kVideoCoins);
      if (Modal* open = offer.get()) open->close(true);
      // The timer has to start before showMovieBtn runs, since that method asks the store whether
      // a video may be offered and should see the new state.
      DataManager::getInstance()->startMovieTimer();
      home->showMovieWindowComp();
      home->showMovieBtn();
    });
  });
  window->setLButton(texts->getString("rejection"), [self] {
    Main* home = self.get();
    if (!home) return;
    // Refusing starts the same timer as watching, and again before the balloon is refreshed. No
    // coins are given on this path.
    DataManager::getInstance()->startMovieTimer();
    home->showMovieWindowNo();
    home->showMovieBtn();
  });
}

// Reuses the open offer, found by its tag, instead of stacking a second window: the layer is reset
// and the window created again at 580 by 270 in place of 580 by 400. Does nothing if no window is
// there.
void Main::showMovieWindowNo() {
  auto* window = getChildByTag<Modal*>(kWindowTag);
  if (!window) return;
  window->initLayer();
  const Vec2 c = Utils::visibleCentre();
  window->createWindow(engine::Size(580, 270), Vec2(c.x, c.y - 100), true, true, false);
  // Fetched after initLayer and createWindow, so the new contents go onto the layer the rebuilt
  // window uses.
  engine::Layer* layer = window->getChildLayer();
  addFrame(layer, "main_ad_video_img_2.png", Vec2(c.x, c.y + 100));
  addText(layer, "to_leave", kBodySize, Vec2(c.x, c.y - 130), 0);
}

// Shows the reward without paying it: the video callback has already given the coins.
// showInterstitialComp differs here, as it pays by itself.
void Main::showMovieWindowComp() {
  const Vec2 c = Utils::visibleCentre();
  Modal* window = Modal::create();
  if (!window) return;
  addChild(window, kWindowTag, kWindowTag);
  window->createWindow(engine::Size(580, 400), Vec2(c.x, c.y - 100), true, true, true);
  engine::Layer* layer = window->getChildLayer();
  addFrame(layer, "main_ad_video_img_1.png", Vec2(c.x, c.y + 150));
  addText(layer, "video_ad_2", kBodySize, Vec2(c.x, c.y - 100), 400);
  addCoinPicture(layer, Vec2(c.x, c.y - 100 - 100), kVideoCoins);
}

// --- Full-screen advertisement --------------------------------------------------------

void Main::showSheep() {
  DataManager* store = DataManager::getInstance();
  if (!store->getTutorialEndFlg()) return;
  // Without an advertisement to offer, a sheep from an earlier call is taken away, and its balloon
  // goes with it as its child.
  if (!store->isShowInterstitial() || !NativeCodeLauncher::isPreparedInterstitial()) {
    removeChildByTag(kSheepTag);
    return;
  }
  // A sheep that is already there stays and keeps its place, so repeated calls neither duplicate
  // it nor send it back to the start.
  if (getChildByTag(kSheepTag)) return;
  Sheep* sheep = Sheep::create(0.4f);
  if (!sheep) return;
  const Vec2 c = Utils::visibleCentre();
  sheep->setPosition(Vec2(c.x, c.y - 100));
  addChild(sheep, kSheepTag, kSheepTag);
  sheep->move();
}

// Brings the sheep up to date first and then looks it up by tag, so a missing sheep means there is
// nothing to offer. Call it again whenever the interstitial's state changes; the old balloon is
// replaced each time.
void Main::showInterstitialBtn() {
  if (!homeIsRunning()) return;
  showSheep();
  engine::Node* sheep = getChildByTag(kSheepTag);
  if (!sheep) return;
  sheep->removeChildByTag(kSheepBalloonTag);
  engine::WeakRef<Main> self(this);
  engine::WeakRef<engine::Node> walker(sheep);
  engine::MenuItemSprite* item = touchBox(engine::Size(120, 190), [self, walker](engine::Ref*) {
    engine::Node* s = walker.get();
    if (!s || !self.get()) return;
    // The tap makes the sheep swell to 1.1 for 0.05 seconds, and the window opens after that. Both
    // scales are absolute, so several quick taps cannot make it grow step by step. The sequence
    // runs on the sheep, so if the sheep is removed in between, the weak references keep the later
    // steps from touching it.
    s->runAction(engine::Sequence::create(engine::ScaleTo::create(0.05f, 1.1f),
                                          engine::CallFunc::create([walker] {
                                            if (engine::Node* again = walker.get()) again->setScale(1.0f);
                                          }),
                                          engine::CallFunc::create([self] {
                                            Main* home = self.get();
                                            if (!home) return;
                                            AudioManager::getInstance()->playSE("se/sheep_tap.mp3", 1, false);
                                            home->showInterstitialWindow();
                                          })));
  });
  // Anchored at its top centre, the balloon hangs from (60, 210): the middle of the box's width of
  // 120 and 20 above its height of 190.
  if (engine::Sprite* balloon =
          addFrame(item->getNormalImage(), "chara_balloon_admove2.png", Vec2(60, 190 + 20)))
    balloon->setAnchorPoint(Vec2(0.5f, 1.0f));
  auto* menu = engine::Menu::create(item);
  menu->setPosition(Vec2(0, 105));
  sheep->addChild(menu, 0, kSheepBalloonTag);
}

void Main::showInterstitialWindow() {
  // Any window under the shared tag blocks the offer. This also catches a second tap whose
  // swelling animation ends after the first one has opened the window.
  if (getChildByTag(kWindowTag)) return;
  const Vec2 c = Utils::visibleCentre();
  Modal* window = Modal::create();
  if (!window) return;
  addChild(window, kWindowTag, kWindowTag);
  window->createWindow(engine::Size(580, 400), Vec2(c.x, c.y - 100), false, false, true);
  engine::Layer* layer = window->getChildLayer();
  addFrame(layer, "main_ad_inst_img.png", Vec2(c.x, c.y + 100));
  addText(layer, "interstitial_ad_1", kBodySize, Vec2(c.x, c.y - 100), 400);
  TranslateManager* texts = TranslateManager::getInstance();
  engine::WeakRef<Main> self(this);
  engine::WeakRef<Modal> offer(window);
  window->setRButton(texts->getString("look"), [self, offer] {
    // The coins wait for the advertisement's callback, which opens the reward window. The
    // statements after this call do not wait for it: they reset the state and close the offer.
    NativeCodeLauncher::showInterstitial([self] {
      if (Main* home = self.get()) home->showInterstitialComp();
    });
    // Reset before the refresh, because showInterstitialBtn reads this state to decide whether the
    // sheep stays.
    DataManager::getInstance()->resetInterstitial();
    if (Main* home = self.get()) home->showInterstitialBtn();
    // Closed through its own reference and not by tag, since the reward window carries the same
    // tag.
    if (Modal* open = offer.get()) open->close(true);
  });
  window->setLButton(texts->getString("notlook"), [self, offer] {
    // Declining resets the interstitial just as accepting does, so the sheep is judged afresh in
    // both cases.
    DataManager::getInstance()->resetInterstitial();
    if (Main* home = self.get()) home->showInterstitialBtn();
    if (Modal* open = offer.get()) open->close(true);
  });
}

void Main::showInterstitialComp() {
  const Vec2 c = Utils::visibleCentre();
  Modal* window = Modal::create();
  if (!window) return;
  addChild(window, kWindowTag, kWindowTag);
  window->createWindow(engine::Size(580, 300), Vec2(c.x, c.y - 100), true, true, true);
  // Paid here and not by the caller, so each call of this method gives the coins once more.
  giveCoins(this, kInterstitialCoins);
  engine::Layer* layer = window->getChildLayer();
  // Text and picture lie 50 above and 50 below the window's middle, which is at c.y - 100.
  addText(layer, "int_ad", kBodySize, Vec2(c.x, c.y - 100 + 50), 450);
  addCoinPicture(layer, Vec2(c.x, c.y - 100 - 50), kInterstitialCoins);
}
