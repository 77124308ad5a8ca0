// The home scene's small windows: the piggy bank's introduction, the
// notification explanation and the opening of the review prompt.

#include <string>

#include "core/DataManager.h"
#include "core/NativeCodeLauncher.h"
#include "core/TranslateManager.h"
#include "core/Utils.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Actions.h"
#include "engine/scene/Director.h"
#include "home/Main.h"
#include "home/MainParts.h"
#include "home/Review.h"
#include "ui/Modal.h"

using engine::Vec2;
using mainparts::addFrame;
using mainparts::addText;

namespace {

// Compared with a strict "greater than": clear levels up to and including 2 still see the
// explanation, 3 does not.
constexpr int kNotificationMaxClearLevel = 2;

}  // namespace

void Main::startPigWindow() {
  const Vec2 c = Utils::visibleCentre();
  Modal* window = Modal::create();
  if (!window) return;
  addChild(window, kWindowTag, kWindowTag);
  window->createWindow(engine::Size(550, 480), Vec2(c.x, c.y - 200), true, true, true);
  engine::Layer* layer = window->getChildLayer();
  addFrame(layer, "window_line.png", Vec2(c.x, c.y - 180));
  addText(layer, "pig_chance", 34, Vec2(c.x, c.y - 150), 0);
  // addText centres the label on its point; the new anchor and position below replace that, so the
  // position given here has no lasting effect.
  if (engine::Label* body = addText(layer, "pig_chance_txt", 26, Vec2(c.x, c.y - 260), 450)) {
    // Hung from its top line, so a longer text grows downwards.
    body->setAnchorPoint(Vec2(0.5f, 1.0f));
    body->setPosition(Vec2(c.x, c.y - 210));
  }
  // The rays turn 60 degrees a second, a full turn in six seconds. They are added before the piggy
  // so that it is drawn over them.
  if (engine::Sprite* rays = addFrame(layer, "piggy_bg.png", Vec2(c.x, c.y + 50)))
    rays->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.0f, 60)));
  addFrame(layer, "piggy_body_0.png", Vec2(c.x, c.y + 50));
  addFrame(layer, "piggy_balloon.png", Vec2(c.x + 190, c.y + 130));
}

void Main::showNotificationConfirmWindow() {
  DataManager* store = DataManager::getInstance();
  // Returning here also leaves the stored notification mark and the platform's registration
  // untouched.
  if (store->getClearLevel() > kNotificationMaxClearLevel) return;
  const Vec2 c = Utils::visibleCentre();
  Modal* window = Modal::create();
  if (!window) return;
  addChild(window, kWindowTag, kWindowTag);
  engine::Layer* layer = window->getChildLayer();
  addFrame(layer, "main_push.png", Vec2(c.x, c.y + 100));
  window->createWindow(engine::Size(550, 400), Vec2(c.x, c.y - 200), true, true, true);
  addText(layer, "push_confirm", 26, Vec2(c.x, c.y - 200), 450);
  // The window keeps this button callback, so it refers to the window weakly and does not hold
  // itself alive.
  engine::WeakRef<Modal> weak(window);
  window->setRButton("OK", [weak] {
    if (Modal* open = weak.get()) open->close(true);
  });
  window->centeringRButton();
  // However it closes, the platform is asked to register.
  window->setCloseCallback([] { NativeCodeLauncher::showRegisterNotification(); });
  // Marked as soon as the window is up, without waiting for it to be closed.
  store->setIosNotification(1);
}

// Uses the same tag as the other windows, so checks such as the one in showInterstitialWindow see
// the review prompt as an open window.
void Main::showReview() {
  Review* window = Review::create();
  if (!window) return;
  addChild(window, kWindowTag, kWindowTag);
  window->show();
}
