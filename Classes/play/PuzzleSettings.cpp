// The play scene's settings panel (back to the quit window, music and sound
// switches, close) and the quit window that leaves the stage for home.

#include <string>

#include "core/AudioManager.h"
#include "core/HomeRoute.h"
#include "core/TranslateManager.h"
#include "core/Utils.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Actions.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "play/Puzzle.h"
#include "ui/Modal.h"

using engine::Vec2;

namespace {

const engine::Color3B kDark(94, 75, 63);

void click() { AudioManager::getInstance()->playSE("se/click.mp3", 1); }

// Disabled now, enabled again a second later.
void restFor1s(engine::ui::Button* button) {
  // The delay runs on the button itself, so it ends with the button if the panel is removed first,
  // and the bare pointer in the callback is not used after that.
  button->setEnabled(false);
  button->runAction(engine::Sequence::create(
      engine::DelayTime::create(1.0f), engine::CallFunc::create([button] { button->setEnabled(true); })));
}

engine::ui::Button* iconButton(engine::Node* panel, const std::string& frame, float x,
                               const std::string& name, std::function<void(engine::ui::Button*)> action) {
  // Returns null when the button can't be created, and the panel then simply lacks that icon. The
  // x is in the panel's own coordinates, and the height is always its middle.
  auto* button = engine::ui::Button::create(frame, "", "", engine::ui::Widget::TextureResType::PLIST);
  if (!button) return nullptr;
  button->setName(name);
  button->setPosition(Vec2(x, panel->getContentSize().height / 2));
  panel->addChild(button);
  button->addTouchEventListener(
      [button, action = std::move(action)](engine::Ref*, engine::ui::Widget::TouchEventType type) {
        // Reacts to a touch released on the button; one that begins there and is dragged off does
        // nothing.
        if (type == engine::ui::Widget::TouchEventType::ENDED) action(button);
      });
  return button;
}

void drawIcon(engine::Node* button, bool grey) {
  // The cast turns a null or foreign node into null, so a caller may pass the result of a name
  // lookup unchecked. The normal shader has to be set explicitly too, or an icon once greyed would
  // stay grey.
  auto* b = dynamic_cast<engine::ui::Button*>(button);
  engine::Sprite* picture = b ? b->getRendererNormal() : nullptr;
  if (!picture) return;
  picture->setGLProgram(engine::GLProgramCache::getInstance().getGLProgram(
      grey ? engine::GLProgram::SHADER_NAME_POSITION_GRAYSCALE
           : engine::GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR));
}

}  // namespace

void Puzzle::showSetting() {
  // Opening again replaces the panel, so there is never a second one under this tag.
  removeChildByTag(kTagSettingPanel);
  engine::Sprite* panel = engine::Sprite::createWithSpriteFrameName("puzzle_setting_bg.png");
  if (!panel) return;
  engine::Director* d = engine::Director::getInstance();
  const Vec2 origin = d->getVisibleOrigin();
  const engine::Size visible = d->getVisibleSize();
  // With the anchor in the panel's top right corner, the position below is that corner: the right
  // edge of the visible area, 3 above its top.
  panel->setAnchorPoint(Vec2(1, 1));
  panel->setPosition(origin.x + visible.width, origin.y + visible.height + 3);
  addChild(panel, kTagSettingPanel, kTagSettingPanel);

  const float w = panel->getContentSize().width;
  // The button callbacks hold the scene weakly, so they neither keep it alive nor call into it
  // once it is gone.
  engine::WeakRef<Puzzle> self(this);
  // The four icons sit 50 left of each quarter's end. In a panel 400 wide they would stand at 50,
  // 150, 250 and 350, the middle of each quarter.
  iconButton(panel, "puzzle_setting_icon_back.png", w / 4 - 50, "back_btn", [self](engine::ui::Button* b) {
    restFor1s(b);
    if (Puzzle* scene = self.get()) scene->showQuitWindow();
    click();
  });
  iconButton(panel, "puzzle_setting_icon_bgm.png", w / 2 - 50, "bgm_btn", [self](engine::ui::Button*) {
    engine::UserDefault& defaults = engine::UserDefault::getInstance();
    AudioManager* audio = AudioManager::getInstance();
    // A key that was never stored reads as 1, so music and sound count as on until they are
    // switched off.
    if (defaults.getIntegerForKey("keybgm", 1) == 0) {
      defaults.setIntegerForKey("keybgm", 1);
      defaults.flush();
      audio->restartBGM();
    } else {
      audio->stopBGM();
      defaults.setIntegerForKey("keybgm", 0);
      defaults.flush();
    }
    if (Puzzle* scene = self.get()) scene->showSettingOffIcon();
    click();
  });
  iconButton(panel, "puzzle_setting_icon_se.png", 3 * w / 4 - 50, "se_btn", [self](engine::ui::Button*) {
    engine::UserDefault& defaults = engine::UserDefault::getInstance();
    defaults.setIntegerForKey("keyse", defaults.getIntegerForKey("keyse", 1) == 0 ? 1 : 0);
    defaults.flush();
    if (Puzzle* scene = self.get()) scene->showSettingOffIcon();
    click();
  });
  iconButton(panel, "puzzle_setting_icon_x.png", w - 50, "close_btn", [self](engine::ui::Button* b) {
    restFor1s(b);
    if (Puzzle* scene = self.get()) scene->removeChildByTag(kTagSettingPanel);
    click();
  });
  // Comes last because it finds the buttons by the names given above.
  showSettingOffIcon();
}

// Redraws both switches from the stored values. The old marks are removed first, so it can be
// called after every change without piling them up, and it does nothing when the panel is closed.
void Puzzle::showSettingOffIcon() {
  engine::Node* panel = getChildByTag(kTagSettingPanel);
  if (!panel) return;
  panel->removeChildByName("bgm_off");
  panel->removeChildByName("se_off");
  const engine::Size size = panel->getContentSize();
  engine::UserDefault& defaults = engine::UserDefault::getInstance();
  struct Switch {
    const char* key;
    const char* button;
    const char* mark;
    float x;
  };
  // The x values repeat those of the two buttons in showSetting and have to change together with
  // them.
  const Switch switches[] = {{"keybgm", "bgm_btn", "bgm_off", size.width / 2 - 50},
                             {"keyse", "se_btn", "se_off", 3 * size.width / 4 - 50}};
  for (const Switch& s : switches) {
    const bool on = defaults.getIntegerForKey(s.key, 1) != 0;
    // Done before the early continue, since a switch that is on needs its colour back as well.
    drawIcon(panel->getChildByName(s.button), !on);
    if (on) continue;
    if (engine::Sprite* off = engine::Sprite::createWithSpriteFrameName("puzzle_setting_icon_off.png")) {
      off->setName(s.mark);
      off->setPosition(s.x, size.height / 2);
      panel->addChild(off);
    }
  }
}

void Puzzle::showQuitWindow() {
  Modal* window = Modal::create();
  if (!window) return;
  // A child under kTagWindow also counts as an open window in update, which passes that on to the
  // test of whether the rival's clock runs.
  addChild(window, kTagWindow, kTagWindow);
  const Vec2 c = Utils::visibleCentre();
  // The window's centre, 100 below the middle of the screen. The contents below are placed from
  // it, so moving the window means changing this point alone.
  const Vec2 w(c.x, c.y - 100);
  window->createWindow(engine::Size(580, 480), w, true, true, true);
  TranslateManager* texts = TranslateManager::getInstance();
  window->setTitle(texts->getString("do_quit"));
  // The window keeps this callback itself, so a strong reference in it would make the window hold
  // on to itself.
  engine::WeakRef<Modal> self(window);
  window->setRButton(texts->getString("continue"), [self] {
    if (Modal* m = self.get()) m->close(true);
  });
  window->setLButton(texts->getString("quit"), [] { HomeRoute::go(false); });

  engine::Layer* layer = window->getChildLayer();
  if (engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName("puzzle_continue_img.png")) {
    picture->setPosition(w.x, w.y + 300);
    layer->addChild(picture);
    if (engine::Label* minus = texts->getLabel("-1", 40, kDark, "")) {
      // In the picture's coordinates, not the window's, as the label is a child of the picture;
      // without the picture there is no label either.
      minus->setPosition(345, 165);
      picture->addChild(minus);
    }
  }
  if (engine::Sprite* panel = engine::Sprite::createWithSpriteFrameName("puzzle_continue_mission_bg.png")) {
    panel->setPosition(w.x, w.y + 60);
    layer->addChild(panel);
  }
  // Added after the panel so that the progress is drawn over it, and added even when the panel's
  // picture is missing.
  addGoalProgress(layer, w);
  if (engine::Label* life = texts->getTLabel("life1", 26, kDark, "")) {
    life->setPosition(w.x, w.y - 80);
    layer->addChild(life);
  }
}
