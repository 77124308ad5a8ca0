#pragma once
// What nodes, scenes and the view reach in the engine around them: the clock,
// the nodes' actions and listeners, the event dispatcher, the window size and
// the running scene. The director owns these and installs them here, so the
// scene graph never includes the director that sits on top of it.
//
// Engine thread only.

#include <cstddef>

#include "engine/math/Geometry.h"

namespace engine {

class Action;
class EventDispatcher;
class Node;
class Scene;
class Scheduler;

// The action manager as a node drives it (runAction, stopAction*, pause...).
class NodeActions {
 public:
  virtual void addAction(Action* action, Node* target, bool paused) = 0;
  virtual void removeAction(Action* action) = 0;
  virtual void removeAllActionsFromTarget(Node* target) = 0;
  virtual void removeActionByTag(int tag, Node* target) = 0;
  virtual void removeAllActionsByTag(int tag, Node* target) = 0;
  virtual Action* getActionByTag(int tag, const Node* target) const = 0;
  virtual size_t getNumberOfRunningActionsInTarget(const Node* target) const = 0;
  virtual size_t getNumberOfRunningActionsByTag(const Node* target, int tag) const = 0;
  virtual void pauseTarget(Node* target) = 0;
  virtual void resumeTarget(Node* target) = 0;

 protected:
  ~NodeActions() = default;
};

// The event dispatcher's listeners bound to a node, driven by its life cycle.
class NodeListeners {
 public:
  virtual void removeEventListenersForTarget(Node* target, bool recursive = false) = 0;
  virtual void pauseEventListenersForTarget(Node* target, bool recursive = false) = 0;
  virtual void resumeEventListenersForTarget(Node* target, bool recursive = false) = 0;

 protected:
  ~NodeListeners() = default;
};

struct EngineServices {
  Scheduler* scheduler = nullptr;
  NodeActions* actions = nullptr;
  NodeListeners* listeners = nullptr;
  EventDispatcher* eventDispatcher = nullptr;
  Size (*winSize)() = nullptr;
  Scene* (*runningScene)() = nullptr;

  // The services, made on first use (by the director, which creates itself).
  static EngineServices& get();
  // The services if they exist (never creates them).
  static EngineServices* peek();

  // Director use: installs (or, with nullptr, withdraws) the services, and
  // the function that makes them on first use.
  static void install(EngineServices* services);
  static void setMaker(void (*maker)());
};

}  // namespace engine
