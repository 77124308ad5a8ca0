/*
 * Builds a sprite or a translated label, positions it and hangs it on the given parent, returning
 * it so that callers can adjust it further or null if it could not be made.
 */
#include "home/MainParts.h"

#include "core/TranslateManager.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"

using engine::Vec2;

namespace mainparts {

engine::Sprite* addFrame(engine::Node* parent, const std::string& frame, const Vec2& at) {
  engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
  if (!sprite) return nullptr;
  sprite->setPosition(at);
  parent->addChild(sprite);
  return sprite;
}

engine::Label* addText(engine::Node* parent, const std::string& key, int size, const Vec2& at, float wrap) {
  const engine::Color3B dark(94, 75, 63);
  TranslateManager* texts = TranslateManager::getInstance();
  engine::Label* label = texts->getTLabel(key, size, dark, texts->getFontName());
  if (!label) return nullptr;
  // With 0 or less no limit is set; 450, for example, breaks lines at that width.
  if (wrap > 0) label->setMaxLineWidth(wrap);
  label->setAlignment(engine::TextHAlignment::CENTER);
  label->setAnchorPoint(Vec2(0.5f, 0.5f));
  label->setPosition(at);
  parent->addChild(label);
  return label;
}

}  // namespace mainparts
