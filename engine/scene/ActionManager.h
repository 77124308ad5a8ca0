#pragma once
// The action manager runs every node's actions; the director owns one and
// the scheduler advances it before any node update (time scale applies).
//
// Nodes talk to it through runAction/stopAction*/getActionByTag; use it
// directly only for engine code. It retains the actions it runs and retains a
// node only while that node's actions are being advanced, so a node removed
// inside its own action step stays alive until the step returns. A node's
// actions are paused while it is off the stage (Node::onEnter/onExit).
//
// Per node, actions advance in the order they were run. An action run during
// a tick starts counting at the next tick. Removal inside a tick is deferred
// internally but takes effect at once for every query.

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/EngineServices.h"

namespace engine {

class Action;
class Node;

class ActionManager : public Ref, public NodeActions {
 public:
  ActionManager();
  ~ActionManager() override;

  void addAction(Action* action, Node* target, bool paused) override;
  void removeAction(Action* action) override;
  void removeAllActionsFromTarget(Node* target) override;
  // The first action with this tag (in run order).
  void removeActionByTag(int tag, Node* target) override;
  void removeAllActionsByTag(int tag, Node* target) override;
  void removeAllActions();

  Action* getActionByTag(int tag, const Node* target) const override;
  size_t getNumberOfRunningActionsInTarget(const Node* target) const override;
  size_t getNumberOfRunningActionsByTag(const Node* target, int tag) const override;
  size_t getNumberOfRunningActions() const;

  void pauseTarget(Node* target) override;
  void resumeTarget(Node* target) override;

  void update(double dt);

 private:
  struct Slot {
    Action* action;
    bool removed;
    bool fresh;
  };
  struct Element {
    Node* target = nullptr;
    bool paused = false;
    bool removed = false;
    bool dirty = false;  // has removed slots waiting for compaction
    size_t live = 0;
    std::vector<Slot> slots;
  };
  Element* find(const Node* target) const;
  void removeSlot(Element& e, size_t index);
  void markDirty(Element& e);
  // Drops removed slots of dirty elements (and dead elements when many).
  void compact();
  // Forgets dead elements: O(elements), so run only now and then.
  void purgeDead();

  std::unordered_map<const Node*, std::unique_ptr<Element>> elements_;
  std::vector<Element*> order_;
  std::vector<Element*> freshElements_;
  std::vector<Element*> dirty_;
  size_t dead_ = 0;
  int updating_ = 0;
};

}  // namespace engine
