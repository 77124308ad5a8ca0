#pragma once
// The invisible tap button the rabbit and the rivals carry: a transparent
// grey rectangle as a menu item in a menu of its own at the character's
// origin, so it moves with the character.

#include <functional>

#include "engine/math/Geometry.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Node.h"

class CharaButton {
 public:
  static constexpr int kMenuTag = 7001;
  // Adds the button to `character`; `onTap` runs on a touch that begins and
  // ends on it.
  static void attach(engine::Node* character, const engine::Size& hitArea, const engine::Vec2& position,
                     std::function<void()> onTap);
};
