/*
 * Lays out the rating window and turns one tap on a star into a final rating. show builds the
 * content and names the message, the stars and their tap menus; starTapped later finds them again
 * by those names on the child layer, so the name patterns in both methods must stay the same. A
 * rating of four or five continues to the store page through a delayed call, a lower one ends with
 * a changed message.
 */
#include "home/Review.h"

#include <cstdio>
#include <string>

#include "core/AudioManager.h"
#include "core/NativeCodeLauncher.h"
#include "core/TranslateManager.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

using engine::Vec2;

namespace {

const engine::Color3B kDark(94, 75, 63);
constexpr int kStars = 5;

std::string numbered(const char* pattern, int n) {
  char text[32];
  std::snprintf(text, sizeof text, pattern, n);
  return text;
}

}  // namespace

Review* Review::create() { return engine::createRef<Review>(); }

void Review::show() {
  engine::Director* director = engine::Director::getInstance();
  const Vec2 c = director->getVisibleOrigin() +
                 Vec2(director->getVisibleSize().width / 2, director->getVisibleSize().height / 2);
  createWindow(engine::Size(550, 480), Vec2(c.x, c.y - 100), true, true, true);
  engine::Layer* layer = getChildLayer();
  TranslateManager* texts = TranslateManager::getInstance();
  auto addFrame = [layer](const std::string& frame, const Vec2& at) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    if (sprite) {
      sprite->setPosition(at);
      layer->addChild(sprite);
    }
    return sprite;
  };
  auto addText = [layer, texts](const std::string& text, int size, const Vec2& at) {
    engine::Label* label = texts->getLabel(text, size, kDark, texts->getFontName());
    if (label) {
      label->setAnchorPoint(Vec2(0.5f, 0.5f));
      label->setAlignment(engine::TextHAlignment::CENTER);
      label->setPosition(at);
      layer->addChild(label);
    }
    return label;
  };

  addFrame("main_review_usa.png", Vec2(c.x, c.y + 150));
  // The name is what lets starTapped swap this text for the reply to a low rating.
  if (engine::Label* message = addText(texts->getString("review_txt_0"), 26, Vec2(c.x, c.y - 60)))
    message->setName("text");
  addFrame("window_line.png", Vec2(c.x, c.y - 120));
  addText(texts->getString("evaluation"), 34, Vec2(c.x, c.y - 150));
  addFrame("window_line.png", Vec2(c.x, c.y - 180));

  for (int i = 0; i < kStars; ++i) {
    // The row is centred: i = 0 gives c.x - 200, i = 2 gives c.x and i = 4 gives c.x + 200.
    const float x = c.x - 200 + 100 * i;
    if (engine::Sprite* star = addFrame("main_review_star_0.png", Vec2(x, c.y - 250)))
      star->setName(numbered("star_%d", i));
    addText(std::to_string(i + 1), 20, Vec2(x, c.y - 310));
    // The tap area is a fully transparent 70 x 100 box over the star, kept apart from the star
    // sprite so that the menu can be removed while the star stays visible.
    engine::Sprite* box = engine::Sprite::create();
    box->setTextureRect(engine::Rect(0, 0, 70, 100));
    box->setOpacity(0);
    // The callback holds the window weakly, so a tap does nothing once the window is gone.
    engine::WeakRef<Review> self(this);
    auto* item = engine::MenuItemSprite::create(box, box, [self, i](engine::Ref*) {
      if (Review* window = self.get()) window->starTapped(i);
    });
    item->setPosition(Vec2(x, c.y - 250));
    auto* menu = engine::Menu::create(item);
    menu->setPosition(Vec2::ZERO);
    menu->setName(numbered("btn_%d", i));
    layer->addChild(menu);
  }
}

void Review::starTapped(int index) {
  AudioManager::getInstance()->playSE("se/click.mp3", 1, false);
  rating = index + 1;
  engine::Layer* layer = getChildLayer();
  for (int i = 0; i < kStars; ++i) {
    // A tap on index 2 fills stars 0 to 2, leaves 3 and 4 empty and gives a rating of 3.
    if (auto* star = layer->getChildByName<engine::Sprite*>(numbered("star_%d", i)))
      star->setSpriteFrame(i <= index ? "main_review_star_1.png" : "main_review_star_0.png");
    // The rating is final: no star takes another tap.
    layer->removeChildByName(numbered("btn_%d", i));
  }
  if (rating <= 3) {
    if (auto* message = layer->getChildByName<engine::Label*>("text"))
      message->setString(TranslateManager::getInstance()->getString("review_txt_1"));
    return;
  }
  // The wait of a second leaves the filled stars on show before the store page opens.
  scheduleOnce(
      [this](float) {
        NativeCodeLauncher::showReview(kPackageId);
        close(true);
      },
      1.0f, kScheduleKey);
}
