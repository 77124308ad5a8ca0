/*
 * Plays the opening story: music, a darkened background and a text that scrolls upwards by itself,
 * followed by the home scene. Everything is set up once in init, and from then on two things can
 * end the scene. A timed action as long as the scroll fades over to home, while the skip button
 * switches at once without a fade. Both create home with the same argument, false.
 */
#include "home/Opening.h"

#include "core/AudioManager.h"
#include "core/TranslateManager.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Transition.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "home/Main.h"

namespace {

// The view shows 680 of these 2300, so the scroll covers 2300 - 680 = 1620 over the scene's
// running time. A change to either height changes the speed of the text.
constexpr float kTextAreaHeight = 2300;
constexpr float kTextViewHeight = 680;
constexpr float kShadeHeight = 800;
const engine::Color3B kTextColour(255, 250, 240);
const engine::Color3B kSkipColour(235, 158, 131);
const char* kNumberFont = "fonts/logotypejp_mp_b_1.1.ttf";

}  // namespace

engine::Scene* Opening::createScene() { return Opening::create(); }

Opening::~Opening() = default;

bool Opening::init() {
  if (!engine::Scene::init()) return false;
  setName(kName);
  engine::Director* director = engine::Director::getInstance();
  const engine::Size visible = director->getVisibleSize();
  const engine::Vec2 origin = director->getVisibleOrigin();
  const engine::Vec2 centre(origin.x + visible.width / 2, origin.y + visible.height / 2);

  AudioManager::getInstance()->playBGM("bgm/op.mp3", true);

  if (auto* bg = engine::Sprite::create("help/op_bg.png")) {
    bg->setPosition(centre);
    addChild(bg, 0);
  }
  // All children share the drawing order 0, so the order of the addChild calls decides:
  // background, shade, text, skip button. The shade must come before the text or it would darken
  // it.
  auto* shade = engine::Sprite::create();
  shade->setTextureRect(engine::Rect(0, 0, visible.width, kShadeHeight));
  shade->setColor(engine::Color3B(0, 0, 0));
  shade->setOpacity(100);
  shade->setPosition(centre);
  addChild(shade, 0);

  auto* view = engine::ui::ScrollView::create();
  view->setName(kTextViewName);
  view->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
  view->setScrollBarEnabled(false);
  view->setContentSize(engine::Size(visible.width, kTextViewHeight));
  view->setInnerContainerSize(engine::Size(visible.width, kTextAreaHeight));
  view->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  view->setPosition(engine::Vec2(centre.x, centre.y + 20));
  addChild(view, 0);
  if (auto* text = TranslateManager::getInstance()->getTLabel("op", 30, kTextColour, "")) {
    text->setAlignment(engine::TextHAlignment::CENTER);
    // Leaves a margin of 50 on each side of the centred text.
    text->setMaxLineWidth(visible.width - 100);
    text->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    // The text's top is at 2300 - 700 = 1600, while the view first shows 1620 to 2300, so it
    // starts 20 below the lower edge. Text taller than 1600 would run out of the area at the
    // bottom.
    text->setPosition(engine::Vec2(centre.x, kTextAreaHeight - 700));
    view->addChild(text);
  }
  // From the top of the area, where the text is still below the view, to
  // its bottom: the text rises through the view at an even speed.
  view->jumpToTop();
  view->scrollToBottom(kShowSeconds, false);

  // Waits exactly as long as the scroll takes, so the two must keep sharing kShowSeconds. If home
  // cannot be created, this scene simply stays.
  runAction(engine::Sequence::create(engine::DelayTime::create(kShowSeconds), engine::CallFunc::create([] {
                                       if (Main* home = Main::create(false))
                                         engine::Director::getInstance()->replaceScene(
                                             engine::TransitionFade::create(kFadeSeconds, home));
                                     })));

  auto* skip = engine::ui::Button::create();
  skip->setName(kSkipButtonName);
  skip->setTitleText("x SKIP x");
  skip->setTitleFontName(kNumberFont);
  skip->setTitleFontSize(36);
  skip->setTitleColor(kSkipColour);
  // The view's lower edge is at centre.y + 20 - 340 = centre.y - 320, so the button sits just
  // beneath it and still on the shade, which reaches down to centre.y - 400.
  skip->setPosition(engine::Vec2(centre.x, centre.y - 350));
  skip->addTouchEventListener([skip](engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    // Blocks further taps for a second, so that a double tap does not create home twice.
    skip->setEnabled(false);
    skip->runAction(engine::Sequence::create(engine::DelayTime::create(1.0f),
                                             engine::CallFunc::create([skip] { skip->setEnabled(true); })));
    engine::Director::getInstance()->replaceScene(Main::create(false));
  });
  addChild(skip, 0);
  return true;
}
