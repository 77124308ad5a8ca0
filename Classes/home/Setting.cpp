/*
 * Fills the settings window with a grid of buttons, a version label and text links, and acts on
 * their taps. A tap goes from the button's listener into tapBtn, which changes the stored state
 * and calls showBtn to draw that one button again from it. The on/off switches live in
 * UserDefault, with switchKey mapping a button to its key, so the window holds no copy that could
 * drift. Windows added to this one use kWindowTag, by which the confirmation's buttons find it
 * again to close it.
 */
#include "home/Setting.h"

#include <cstdio>

#include "core/AudioManager.h"
#include "core/DataManager.h"
#include "core/NativeCodeLauncher.h"
#include "core/TranslateManager.h"
#include "core/Utils.h"
#include "engine/base/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/WebView.h"
#include "home/CloudSave.h"
#include "home/HomeHost.h"
#include "home/SelectLanguage.h"

using namespace engine;

namespace {

const Color3B kDark(94, 75, 63);

std::string numbered(const char* pattern, int n) {
  char text[32];
  std::snprintf(text, sizeof text, pattern, n);
  return text;
}

// Flushes at once, so a changed switch does not wait for some later save.
void storeSwitch(const char* key, int value) {
  UserDefault& defaults = UserDefault::getInstance();
  defaults.setIntegerForKey(key, value);
  defaults.flush();
}

// A title-only button in the system font.
ui::Button* textButton(const std::string& title, int size) {
  auto* button = ui::Button::create();
  button->setTitleFontName(TranslateManager::getInstance()->getFontName());
  button->setTitleFontSize(static_cast<float>(size));
  button->setTitleColor(kDark);
  button->setTitleText(title);
  return button;
}

// A window with a 500 x 600 web view on the modal itself.
Modal* webPage(Node* parent, int tag, const std::string& url, float dy) {
  // Gives null when there is no parent to hold the page, as for a settings window that is no
  // longer attached.
  Modal* page = Modal::create();
  if (!page || !parent) return nullptr;
  parent->addChild(page, tag, tag);
  const Vec2 c = Utils::visibleCentre();
  page->createWindow(Size(550, 800), true);
  auto* view = ui::WebView::create();
  view->setContentSize(Size(500, 600));
  view->setPosition(Vec2(c.x, c.y + dy));
  view->setName("webview");
  page->addChild(view);
  view->loadURL(url);
  return page;
}

}  // namespace

Setting* Setting::create() { return createRef<Setting>(); }

// Builds the content before the window joins the home node. Gives null without a home node or when
// the window cannot be created, and adds nothing in either case.
Setting* Setting::open(Node* home) {
  if (!home) return nullptr;
  Setting* window = create();
  if (!window) return nullptr;
  window->createWindow();
  home->addChild(window, kTag, kTag);
  return window;
}

// Null marks a button that has no on/off state; showBtn then draws no off mark on it.
const char* Setting::switchKey(int b) {
  switch (b) {
    case Music:
      return "keybgm";
    case Sound:
      return "keyse";
    case PiggyBank:
      return "keypig";
    default:
      return nullptr;
  }
}

// A key never stored reads as 1, so every switch starts out on.
bool Setting::isSwitchOn(const char* key) { return UserDefault::getInstance().getIntegerForKey(key, 1) == 1; }

std::string Setting::termsUrl() { return appServerUrl() + "/kiyakuw/"; }

std::string Setting::privacyUrl() { return std::string(kMakerSite) + "/privacy/"; }

void Setting::createWindow() {
  const Vec2 c = Utils::visibleCentre();
  createWindow(Size(580, 640), c, true, true, true);
  setTitle(TranslateManager::getInstance()->getString("setting"));
  for (int b = 0; b <= Cloud; ++b) showBtn(b);

  Director* d = Director::getInstance();
  const Vec2 origin = d->getVisibleOrigin();
  const Size visible = d->getVisibleSize();
  const std::string version =
      "Ver." + NativeCodeLauncher::getStoreVersionNo() + "-" + NativeCodeLauncher::getVersionNo() + "-p";
  Label* label = TranslateManager::getInstance()->getLabel(version, 20, Color3B(255, 255, 255), "");
  label->setAnchorPoint(Vec2(1, 0));
  label->setPosition(origin.x + visible.width - 10, origin.y + 10);
  getChildLayer()->addChild(label, kVersionTag, kVersionTag);

  kiyaku();
  privacyPolicy();
}

// Serves both for the first build and for a redraw: the old button under the same tag is removed
// first, so calling it again after a change leaves one button, not two.
void Setting::showBtn(int b) {
  if (b < 0 || b > Cloud) return;
  // Below the required clear level the piggy bank button is left out and its place in the grid
  // stays empty.
  if (b == PiggyBank && DataManager::getInstance()->getClearLevel() < kPigClearLevel) return;
  Node* layer = getChildLayer();
  layer->removeChildByTag(kButtonTag + b);

  const Vec2 c = Utils::visibleCentre();
  const std::string key = numbered("setting_%d", b);
  auto* button = ui::Button::create(key + ".png", "", "", ui::Widget::TextureResType::PLIST);
  // Three to a row, 180 apart: b = 0 is at c.x - 180, c.y + 70, and b = 4 is in column 1 of row 1,
  // at c.x, c.y - 110.
  button->setPosition(
      Vec2(c.x - 180 + 180.0f * static_cast<float>(b % 3), c.y + 70 - 180.0f * static_cast<float>(b / 3)));
  // The listener belongs to a button inside this window; a weak reference avoids the window
  // keeping itself alive through it.
  WeakRef<Setting> self(this);
  button->addTouchEventListener([self, b](Ref*, ui::Widget::TouchEventType type) {
    if (type != ui::Widget::TouchEventType::ENDED) return;
    if (Setting* window = self.get()) window->tapBtn(b);
  });
  layer->addChild(button, kButtonTag + b, kButtonTag + b);
  const Size& size = button->getContentSize();

  if (const char* sw = switchKey(b); sw && !isSwitchOn(sw)) {
    if (Sprite* off = Sprite::createWithSpriteFrameName("main_setting_icon_off.png")) {
      off->setPosition(size.width / 2, size.height / 2);
      off->setName(kOffMarkName);
      button->addChild(off);
    }
  }
  Label* caption = TranslateManager::getInstance()->getTLabel(key, 26, kDark, "");
  caption->setAlignment(TextHAlignment::CENTER);
  caption->setPosition(size.width / 2, 0);
  caption->setName("caption");
  button->addChild(caption);
}

void Setting::tapBtn(int b) {
  // Taps are ignored while the window may not be closed, which also keeps a second action from
  // starting then.
  if (!getCloseOkFlg()) return;
  // The cloud scene replaces this one: nothing below may touch the window.
  RefPtr<Setting> keep(this);
  switch (b) {
    case Music:
      // Switching on stores the key before the music restarts, so code that reads the switch
      // during the restart already finds it on.
      if (isSwitchOn("keybgm")) {
        AudioManager::getInstance()->stopBGM();
        storeSwitch("keybgm", 0);
      } else {
        storeSwitch("keybgm", 1);
        AudioManager::getInstance()->restartBGM();
      }
      showBtn(Music);
      break;
    case Sound:
      // Only a stored 0 turns into 1. On a new installation the key reads as 1, so the first tap
      // stores 0 and switches the sound off.
      storeSwitch("keyse", UserDefault::getInstance().getIntegerForKey("keyse", 1) == 0 ? 1 : 0);
      showBtn(Sound);
      break;
    case Language:
      if (SelectLanguage* window = SelectLanguage::create()) {
        // Attached first and built second, the order in which the language window is meant to be
        // used.
        addChild(window, kWindowTag, kWindowTag);
        window->showWindow();
      }
      break;
    case PiggyBank:
      // Switching off goes through a yes/no window and changes nothing yet; switching on takes
      // effect at once.
      if (isSwitchOn("keypig")) {
        showPig();
      } else {
        storeSwitch("keypig", 1);
        showBtn(PiggyBank);
        // A parent that is not a HomeHost gives null here; the switch is still stored and only the
        // home refresh is skipped.
        if (auto* home = dynamic_cast<HomeHost*>(getParent())) home->showPigBtn();
      }
      break;
    case Rate:
      // Rating from here also sets the flag behind the one-time rating prompt.
      DataManager::getInstance()->setReviewFlg(1);
      NativeCodeLauncher::showReview("jp.zarn.kambri");
      break;
    case Cloud:
      // On failure the settings window simply stays open and the cause is logged.
      if (Scene* cloud = CloudSave::scene())
        Director::getInstance()->replaceScene(cloud);
      else
        log("settings: the cloud save screen could not be set up");
      break;
    default:
      // Leaves before the click sound, so an unknown button stays silent.
      return;
  }
  AudioManager::getInstance()->playSE("se/click.mp3", 1, false);
}

// Asks before the piggy bank is switched off. Nothing is stored until "yes" is tapped, so "no"
// only closes the question.
void Setting::showPig() {
  Modal* confirm = Modal::create();
  if (!confirm) return;
  addChild(confirm, kWindowTag, kWindowTag);
  const Vec2 c = Utils::visibleCentre();
  confirm->createWindow(Size(600, 400), c, true, true, true);
  Label* text = TranslateManager::getInstance()->getTLabel("setting_pig_text", 26, kDark, "");
  // Wraps the text at 450 to keep it inside the 600 wide window.
  text->setMaxLineWidth(450);
  text->setAlignment(TextHAlignment::LEFT);
  text->setPosition(c);
  confirm->getChildLayer()->addChild(text);

  TranslateManager* tm = TranslateManager::getInstance();
  WeakRef<Setting> self(this);
  confirm->setRButton(tm->getString("yes"), [self] {
    Setting* window = self.get();
    if (!window) return;
    // Stored before the two redraws below, because showBtn reads the key to decide on the off
    // mark.
    storeSwitch("keypig", 0);
    window->showBtn(PiggyBank);
    if (auto* home = dynamic_cast<HomeHost*>(window->getParent())) home->showPigBtn();
    // The question is looked up by its tag instead of being captured, so if it is already gone
    // there is nothing to close.
    if (auto* open = window->getChildByTag<Modal*>(kWindowTag)) open->close(true);
  });
  confirm->setLButton(tm->getString("no"), [self] {
    Setting* window = self.get();
    if (!window) return;
    if (auto* open = window->getChildByTag<Modal*>(kWindowTag)) open->close(true);
  });
}

// Adds the link for the Japanese locale only; for other locales the space below the privacy link
// stays empty.
void Setting::kiyaku() {
  if (TranslateManager::getInstance()->getLocale() != "ja") return;
  const Vec2 c = Utils::visibleCentre();
  ui::Button* link = textButton("特定商取引法に関して", 24);
  link->setPosition(Vec2(c.x, c.y - 290));
  WeakRef<Setting> self(this);
  link->addTouchEventListener([self](Ref*, ui::Widget::TouchEventType type) {
    if (type != ui::Widget::TouchEventType::ENDED) return;
    if (Setting* window = self.get()) window->kiyakuWebView();
  });
  getChildLayer()->addChild(link, kLegalTag, kLegalTag);
}

void Setting::privacyPolicy() {
  const Vec2 c = Utils::visibleCentre();
  ui::Button* link = textButton("Privacy Policy", 24);
  // At 250 below the centre, this link sits 40 above the one kiyaku adds at 290.
  link->setPosition(Vec2(c.x, c.y - 250));
  link->setName(kPrivacyName);
  WeakRef<Setting> self(this);
  link->addTouchEventListener([self](Ref*, ui::Widget::TouchEventType type) {
    if (type != ui::Widget::TouchEventType::ENDED) return;
    if (Setting* window = self.get()) window->privacyPolicyWebView();
  });
  getChildLayer()->addChild(link);
}

// This page is a child of the settings window and goes away together with it.
void Setting::kiyakuWebView() { webPage(this, kWindowTag, termsUrl(), -30); }

// This one is added to the parent under a tag of its own, next to the settings window, so it does
// not depend on that window staying open.
void Setting::privacyPolicyWebView() { webPage(getParent(), kPrivacyTag, privacyUrl(), -10); }
