/*
 * Runs the sign-in, save and load flows as short steps that hand over to each other through
 * windows, bridge calls and events. Init builds the fixed nodes and the listeners; entering the
 * scene opens the progress window and asks for the last save time, and the answering event removes
 * that window and refreshes the buttons. Save and load each pass a confirm window, and load then
 * waits for the clock check. Confirm, progress and notice windows share one tag, so opening one
 * removes the other.
 */
#include "home/CloudSave.h"

#include "core/AudioManager.h"
#include "core/BootRoute.h"
#include "core/DataManager.h"
#include "core/DeviceTimeChecker.h"
#include "core/HomeRoute.h"
#include "core/NativeCodeLauncher.h"
#include "core/TranslateManager.h"
#include "core/Utils.h"
#include "engine/base/EngineQueue.h"
#include "engine/base/Log.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/EventListener.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "ui/Error.h"
#include "ui/Modal.h"

using namespace engine;

namespace {

const Color3B kWhite(255, 255, 255);
const Color3B kDark(94, 75, 63);

void click() { AudioManager::getInstance()->playSE("se/click.mp3", 1, false); }

Label* text(const std::string& key, int size, const Color3B& colour) {
  return TranslateManager::getInstance()->getTLabel(key, size, colour, "");
}

EventDispatcher* events() { return Director::getInstance()->getEventDispatcher(); }

}  // namespace

CloudSave* CloudSave::scene() { return createRef<CloudSave>(); }

// Covers a scene that was set up but never entered, for which onExit does not run. After a normal
// exit the pointers are already null and the call does nothing.
CloudSave::~CloudSave() { removeListeners(); }

std::string CloudSave::lastSaveText() {
  const int time = DataManager::getInstance()->getCloudSaveTime();
  TranslateManager* tm = TranslateManager::getInstance();
  // Only a time above 0 is a date; 0 and -1 both fall through to the "no_data" text.
  if (time > 0) return Utils::intToDateTime(time, tm->getLocale());
  return tm->getString("no_data");
}

// The result is both a flag and a text key: callers test it for empty and otherwise pass it
// straight to showNotice.
std::string CloudSave::uploadRefusal() {
  // The store writes nothing while the tutorial runs: the file would be an
  // old or a blank game.
  if (!DataManager::getInstance()->getTutorialEndFlg()) return "cloud_save_tutorial";
  return "";
}

bool CloudSave::init() {
  if (!Scene::init()) return false;
  click();
  Director* d = Director::getInstance();
  const Vec2 origin = d->getVisibleOrigin();
  const Size visible = d->getVisibleSize();
  center = origin + Vec2(visible.width / 2, visible.height / 2);
  const Vec2 c = center;

  if (auto* backdrop = LayerColor::create(Color4B(26, 26, 26, 255))) addChild(backdrop, 0);

  if (Sprite* image = Sprite::createWithSpriteFrameName("window_x.png")) {
    auto* item = MenuItemSprite::create(image, image, [](Ref*) {
      click();
      HomeRoute::go(false);
    });
    item->setPosition(origin.x + visible.width - 50, c.y + 430);
    item->setName(kCloseName);
    Menu* menu = Menu::create(item);
    menu->setPosition(Vec2::ZERO);
    addChild(menu);
  }

  // One rule lies under the title (370 against 400 above the centre), the other over the note
  // heading (250 against 300 below it).
  for (float dy : {370.0f, -250.0f}) {
    if (Sprite* rule = Sprite::createWithSpriteFrameName("window_line2.png")) {
      rule->setPosition(c.x, c.y + dy);
      addChild(rule);
    }
  }

  // This first call builds the buttons. It places them around center, which therefore has to be
  // set before it.
  showBtn();

  Label* title = text("migrate_data", 36, kWhite);
  title->setPosition(c.x, c.y + 400);
  addChild(title);
  Label* saveCaption = text("save", 26, kWhite);
  saveCaption->setPosition(c.x - 130, c.y - 70);
  addChild(saveCaption);
  Label* loadCaption = text("load", 26, kWhite);
  loadCaption->setPosition(c.x + 130, c.y - 70);
  addChild(loadCaption);
  Label* note = text("note", 26, kWhite);
  note->setPosition(c.x, c.y - 300);
  addChild(note);
  Label* connection = text("good_internet_connection", 26, kWhite);
  connection->setMaxLineWidth(500);
  connection->setAlignment(TextHAlignment::LEFT);
  // Anchored at its top edge, so a longer translation grows downwards from here and not up into
  // the note heading.
  connection->setAnchorPoint(Vec2(0.5f, 1));
  connection->setPosition(c.x, c.y - 330);
  addChild(connection);

  // The handlers hold a weak reference: a listener does not keep the scene alive, and an event
  // that comes after its end finds null and does nothing.
  WeakRef<CloudSave> self(this);
  // A finished sign-in only asks for the save time; the refresh of the screen follows from the
  // event that answers this request.
  connectedListener = events()->addCustomEventListener(
      "on_connected_play_game", [](EventCustom*) { NativeCodeLauncher::loadCloudSaveTime(); });
  cloudTimeListener = events()->addCustomEventListener("load_cloud_save_time", [self](EventCustom*) {
    CloudSave* scene = self.get();
    if (!scene) return;
    scene->removeChildByTag(kWindowTag);
    // The same event answers the request made on entering, which shows the scene's own progress
    // window, and the one made after a sign-in, which shows the bridge's. Both are taken down
    // here, whichever is up.
    NativeCodeLauncher::dissmissProgress();
    scene->showBtn();
  });
  cloudLoadListener = events()->addCustomEventListener("cloudLoadSuccees", [self](EventCustom*) {
    if (CloudSave* scene = self.get()) scene->cloudLoaded();
  });
  return true;
}

void CloudSave::onEnter() {
  Scene::onEnter();
  // The window goes up before the request, so even an answer given at once would find it and
  // remove it.
  execWindow();
  NativeCodeLauncher::loadCloudSaveTime();
}

void CloudSave::onExit() {
  // From here on no event reaches the scene. The listeners are made in init and not in onEnter, so
  // one scene object serves for one showing.
  removeListeners();
  Scene::onExit();
}

void CloudSave::removeListeners() {
  // The null test covers a destructor that runs when no director is left. The pointers are cleared
  // either way, so calling this twice is fine.
  Director* d = Director::peekInstance();
  for (EventListenerCustom** listener : {&connectedListener, &cloudTimeListener, &cloudLoadListener}) {
    if (*listener && d) d->getEventDispatcher()->removeEventListener(*listener);
    *listener = nullptr;
  }
}

// Whether the sign-in button is found by name decides between building and refreshing. All three
// buttons are made in the same pass, so when it exists the other two do as well, and the code at
// the end uses them without a null test.
void CloudSave::showBtn() {
  auto* signIn = getChildByName<ui::Button*>(kSignInName);
  auto* saveButton = getChildByName<ui::Button*>(kSaveName);
  auto* loadButton = getChildByName<ui::Button*>(kLoadName);
  const std::string saved = lastSaveText();
  const Vec2 c = center;

  if (signIn) {
    // signInTapped switches this button off; a refresh is what switches it on again.
    signIn->setEnabled(true);
    if (auto* label = getChildByName<Label*>(kTimeName)) label->setString(saved);
  } else {
    WeakRef<CloudSave> self(this);
    // The three buttons differ only in picture, name, place and the member function to run, which
    // is passed as a pointer and called on the scene when the touch ends.
    auto makeButton = [this, self](const char* frame, const char* name, const Vec2& at,
                                   void (CloudSave::*tap)()) {
      auto* button = ui::Button::create(frame, "", "", ui::Widget::TextureResType::PLIST);
      button->setPosition(at);
      button->setName(name);
      button->addTouchEventListener([self, tap](Ref*, ui::Widget::TouchEventType type) {
        if (type != ui::Widget::TouchEventType::ENDED) return;
        if (CloudSave* scene = self.get()) (scene->*tap)();
      });
      addChild(button);
      return button;
    };
    signIn = makeButton("setting_cloud_game_icon.png", kSignInName, Vec2(c.x, c.y + 200),
                        &CloudSave::signInTapped);
    saveButton = makeButton("setting_cloud_save.png", kSaveName, Vec2(c.x - 130, c.y + 20),
                            &CloudSave::showSaveConfirmWindow);
    loadButton = makeButton("setting_cloud_load.png", kLoadName, Vec2(c.x + 130, c.y + 20),
                            &CloudSave::showLoadConfirmWindow);
    Label* heading = text("time_last_saved", 30, kWhite);
    heading->setPosition(c.x, c.y - 150);
    addChild(heading);
    // getLabel takes finished text, while text() takes a key to translate; the saved time is
    // already in its final wording.
    Label* label = TranslateManager::getInstance()->getLabel(saved, 30, kWhite, "");
    label->setPosition(c.x, c.y - 190);
    label->setName(kTimeName);
    addChild(label);
  }

  if (NativeCodeLauncher::isPlayGameLoggedIn()) {
    signIn->loadTextureNormal("setting_cloud_game_icon.png", ui::Widget::TextureResType::PLIST);
    saveButton->setEnabled(true);
    // Loading needs a known cloud save: with a time of 0 or -1 the button stays off, from 1 on it
    // works.
    loadButton->setEnabled(DataManager::getInstance()->getCloudSaveTime() >= 1);
  } else {
    signIn->loadTextureNormal("setting_cloud_game_icon_1.png", ui::Widget::TextureResType::PLIST);
    saveButton->setEnabled(false);
    loadButton->setEnabled(false);
  }
}

// One button serves both directions, chosen by the present login state. The stored time is changed
// before showBtn runs, because that reads it: signing out sets 0 and signing in sets -1, and both
// show "no_data" and keep the load button off until a real time arrives.
void CloudSave::signInTapped() {
  if (auto* button = getChildByName<ui::Button*>(kSignInName)) button->setEnabled(false);
  DataManager* store = DataManager::getInstance();
  if (NativeCodeLauncher::isPlayGameLoggedIn()) {
    store->setCloudSaveTime(0);
    NativeCodeLauncher::playGameLogOut();
    showBtn();
  } else {
    store->setCloudSaveTime(-1);
    NativeCodeLauncher::playGameLogIn();
    showBtn();
    NativeCodeLauncher::showProgress();
  }
}

void CloudSave::execWindow() {
  removeChildByTag(kWindowTag);
  Modal* progress = Modal::create();
  if (!progress) return;
  addChild(progress, kWindowTag, kWindowTag);
  const Vec2 c = center;
  progress->createWindow(Size(250, 250), c, false, false, false);
  // The window takes itself away after 10 s, so an answer that never comes cannot leave the screen
  // covered. An earlier answer removes it through the shared tag.
  progress->runAction(Sequence::create(DelayTime::create(kProgressSeconds), RemoveSelf::create()));
  progress->setName("progress");
  if (Sprite* spinner = Sprite::createWithSpriteFrameName("loading.png")) {
    spinner->setPosition(c.x, c.y + 30);
    spinner->runAction(RepeatForever::create(RotateBy::create(2.0f, 360)));
    progress->getChildLayer()->addChild(spinner);
  }
  Label* wait = text("please_wait", 20, kDark);
  wait->setAlignment(TextHAlignment::CENTER);
  wait->setPosition(c.x, c.y - 70);
  progress->getChildLayer()->addChild(wait);
}

// A window asking before an upload or a download; `description` wraps when
// `wrap` is above 0.
static Modal* confirmWindow(Scene* scene, const Vec2& c, const std::string& titleKey,
                            const std::string& description, float wrap) {
  // The tag is cleared first so that the new window is its only holder; the "no" handlers find the
  // window to close by this tag.
  scene->removeChildByTag(CloudSave::kWindowTag);
  Modal* window = Modal::create();
  if (!window) return nullptr;
  scene->addChild(window, CloudSave::kWindowTag, CloudSave::kWindowTag);
  window->createWindow(Size(580, 550), c, false, false, true);
  TranslateManager* tm = TranslateManager::getInstance();
  window->setTitle(tm->getString(titleKey));
  Label* body = text(description, 26, kDark);
  body->setAlignment(TextHAlignment::CENTER);
  if (wrap > 0) body->setMaxLineWidth(wrap);
  body->setPosition(c.x, c.y + 30);
  window->getChildLayer()->addChild(body);
  Label* heading = text("time_last_saved", 30, kDark);
  heading->setPosition(c.x, c.y - 100);
  window->getChildLayer()->addChild(heading);
  Label* saved = tm->getLabel(CloudSave::lastSaveText(), 30, kDark, "");
  saved->setPosition(c.x, c.y - 140);
  window->getChildLayer()->addChild(saved);
  return window;
}

void CloudSave::showSaveConfirmWindow() {
  // Switched off against a second tap. The window that follows, confirm or notice, calls showBtn
  // from its close callback, and that sets the button state anew.
  if (auto* button = getChildByName<ui::Button*>(kSaveName)) button->setEnabled(false);
  const std::string refusal = uploadRefusal();
  if (!refusal.empty()) {
    showNotice(refusal);
    return;
  }
  Modal* window = confirmWindow(this, center, "save_game", "save_game_description", 450);
  if (!window) return;
  WeakRef<CloudSave> self(this);
  window->setCloseCallback([self] {
    if (CloudSave* scene = self.get()) scene->showBtn();
  });
  TranslateManager* tm = TranslateManager::getInstance();
  // The window is looked up by tag at the moment of the tap, so the handler keeps no pointer to a
  // window that may have been replaced.
  window->setLButton(tm->getString("no"), [self] {
    if (CloudSave* scene = self.get())
      if (auto* open = scene->getChildByTag<Modal*>(kWindowTag)) open->close(true);
  });
  // "Yes" does not close this window itself: each way through save ends in a progress window or a
  // notice, and both take over the shared tag.
  window->setRButton(tm->getString("yes"), [self] {
    if (CloudSave* scene = self.get()) scene->save();
  });
}

void CloudSave::showLoadConfirmWindow() {
  if (auto* button = getChildByName<ui::Button*>(kLoadName)) button->setEnabled(false);
  // A wrap of 0 sets no line width, so the text breaks only where its translation does.
  Modal* window = confirmWindow(this, center, "load_game_data", "load_data", 0);
  if (!window) return;
  WeakRef<CloudSave> self(this);
  window->setCloseCallback([self] {
    if (CloudSave* scene = self.get()) scene->showBtn();
  });
  TranslateManager* tm = TranslateManager::getInstance();
  window->setLButton(tm->getString("no"), [self] {
    if (CloudSave* scene = self.get())
      if (auto* open = scene->getChildByTag<Modal*>(kWindowTag)) open->close(true);
  });
  // Here too the confirm window goes when load puts the progress window at the same tag.
  window->setRButton(tm->getString("yes"), [self] {
    if (CloudSave* scene = self.get()) scene->load();
  });
}

void CloudSave::showNotice(const std::string& key) {
  removeChildByTag(kWindowTag);
  Modal* notice = Modal::create();
  if (!notice) return;
  addChild(notice, kWindowTag, kWindowTag);
  notice->setName("notice");
  notice->createWindow(Size(580, 300), center, true, true, true);
  Label* body = text(key, 26, kDark);
  body->setMaxLineWidth(450);
  body->setAlignment(TextHAlignment::CENTER);
  body->setPosition(center);
  notice->getChildLayer()->addChild(body);
  // The save button was switched off on the way here; closing the notice brings it back through
  // showBtn.
  WeakRef<CloudSave> self(this);
  notice->setCloseCallback([self] {
    if (CloudSave* scene = self.get()) scene->showBtn();
  });
}

void CloudSave::save() {
  // Checked again: nothing may go up that is not the player's state now.
  const std::string refusal = uploadRefusal();
  if (!refusal.empty()) {
    showNotice(refusal);
    return;
  }
  DataManager* store = DataManager::getInstance();
  // The order is fixed: write the present state, encode it, send it. A failed write or an empty
  // payload ends in the same notice before the bridge is called.
  if (!store->save({})) {
    showNotice("cloud_save_failed");
    return;
  }
  const std::string payload = store->base64Encode();
  if (payload.empty()) {
    showNotice("cloud_save_failed");
    return;
  }
  NativeCodeLauncher::cloudSave(payload);
  // Takes the place of the confirm window until a "load_cloud_save_time" event or the 10 s limit
  // removes it.
  execWindow();
}

void CloudSave::load() {
  execWindow();
  WeakRef<CloudSave> self(this);
  DeviceTimeChecker::getInstance()->check([self](DeviceTimeCheckerResult result) {
    CloudSave* scene = self.get();
    // Being alive is not enough, because something may still hold the scene after another has
    // replaced it. Without the second test a late OK would start a download for a player who has
    // already left.
    if (!scene || scene != Director::getInstance()->getRunningScene()) {
      log("cloud save: the clock check answered after the screen was left; nothing is loaded");
      return;
    }
    scene->timeChecked(result);
  });
}

void CloudSave::timeChecked(DeviceTimeCheckerResult result) {
  // The progress window stays up in this case, as the download follows directly. Any other result
  // ends the load: both windows are cleared, then NG shows the clock warning and the rest show the
  // network warning.
  if (result == DeviceTimeCheckerResult::OK) {
    NativeCodeLauncher::loadCloudSaveGameData();
    return;
  }
  removeChildByTag(kWindowTag);
  removeChildByTag(kWarningTag);
  Error* warning = Error::create();
  if (!warning) return;
  addChild(warning, kWarningTag, kWarningTag);
  warning->showWindow(result == DeviceTimeCheckerResult::NG ? Error::DeviceTimeWarning
                                                            : Error::NetworkWarning);
}

void CloudSave::cloudLoaded() {
  // The store announces the load as the last step of its own call: it is
  // rebuilt only once that call is over.
  if (restartQueued) return;
  // A second event before the queued call runs would otherwise rebuild the store twice. The flag
  // is not reset, since the restart replaces this scene.
  restartQueued = true;
  // The queued call captures nothing and its target is static, so it does not matter whether this
  // scene still exists by then.
  runOnEngineThread([] { restartAfterLoad(); });
}

void CloudSave::restartAfterLoad() {
  // The cloud's time was stored on the store that is about to go.
  const int cloudTime = DataManager::getInstance()->getCloudSaveTime();
  // Pointers to the store taken before this line are dead after it. The next getInstance builds
  // the new store, which then gets the time saved above.
  DataManager::destroyInstance();
  DataManager* fresh = DataManager::getInstance();
  fresh->setCloudSaveTime(cloudTime);
  fresh->zeroLife();
  BootRoute::go();
  if (NativeCodeLauncher::isPreparedInterstitial()) NativeCodeLauncher::showInterstitial([] {});
}
