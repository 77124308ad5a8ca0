#pragma once
// Small fixtures shared by the core tests: a node that writes its life-cycle
// hooks into a log, and helpers to read that log.

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace enginetest {

using Log = std::vector<std::string>;

// Records "enter:<name>" after the engine's entry and "exit:<name>" before
// the engine's exit, noting whether the parent was still set on exit.
template <class Base>
class Recording : public Base {
 public:
  static Recording* create(const std::string& name, Log* log) {
    auto* n = new Recording();
    if (!n->init()) {
      delete n;
      return nullptr;
    }
    n->setName(name);
    n->log_ = log;
    n->autorelease();
    return n;
  }
  void onEnter() override {
    Base::onEnter();
    if (log_) log_->push_back("enter:" + this->getName());
    if (onEnterHook) onEnterHook();
  }
  void onExit() override {
    // Scenes have no parent; other nodes must still have theirs here.
    bool orphan = !this->getParent() && !std::is_base_of_v<engine::Scene, Base>;
    if (log_) log_->push_back(std::string("exit:") + this->getName() + (orphan ? "(no parent)" : ""));
    if (onExitHook) onExitHook();
    Base::onExit();
  }
  std::function<void()> onEnterHook;
  std::function<void()> onExitHook;

 private:
  Log* log_ = nullptr;
};

using RecNode = Recording<engine::Node>;
using RecScene = Recording<engine::Scene>;
using RecLayer = Recording<engine::Layer>;

}  // namespace enginetest
