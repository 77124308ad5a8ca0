#pragma once
// Scene: the root of what the director shows. A scene covers the design
// area: content size = the director's window size, position (0, 0) at the
// bottom-left, and it scales and rotates about its centre.

#include "engine/scene/Node.h"

namespace engine {

class Scene : public Node {
 public:
  ENGINE_CREATE_FUNC(Scene)
  Scene();
  bool init() override;
  // True for transitions (the cross-fade), which are running scenes only while they play.
  virtual bool isTransition() const { return false; }
  std::string getDescription() const override;

 protected:
  Scene* asScene() override { return this; }
};

}  // namespace engine
