#pragma once
// Pieces the home scene's windows are built from: a sprite frame put on a
// parent and a translated dark text.

#include <string>

#include "engine/math/Vec2.h"

namespace engine {
class Label;
class Node;
class Sprite;
}  // namespace engine

namespace mainparts {

// The frame's sprite at `at` on `parent`; null when the frame is missing.
engine::Sprite* addFrame(engine::Node* parent, const std::string& frame, const engine::Vec2& at);

// The text of `key` in the window's dark ink, centred on `at`; `wrap` 0
// leaves it on one line.
engine::Label* addText(engine::Node* parent, const std::string& key, int size, const engine::Vec2& at,
                       float wrap);

}  // namespace mainparts
