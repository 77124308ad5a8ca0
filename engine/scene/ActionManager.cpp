/*
 * Keeps one Element per node, found through elements_ and advanced through order_, whose pointers
 * stay valid because each Element has its own heap allocation. Adding retains and starts an action
 * at once, while removing flags its slot and cancels it. compact() later erases flagged slots and
 * releases their actions, and purgeDead() drops emptied elements. Both return early while
 * updating_ is above zero, so update() can walk order_ and the slots by index while steps add or
 * remove actions.
 */
#include "engine/scene/ActionManager.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/Action.h"
#include "engine/scene/Node.h"

namespace engine {

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
  removeAllActions();
  compact();
  purgeDead();
}

ActionManager::Element* ActionManager::find(const Node* target) const {
  auto it = elements_.find(target);
  return (it == elements_.end() || it->second->removed) ? nullptr : it->second.get();
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
  if (!action || !target) return;
  // An action object holds a single target and a single progress, so it can't serve two runs at
  // once.
  if (action->managed_) {
    log("ActionManager: this action is already running; run a clone() of it instead");
    return;
  }
  auto& slot = elements_[target];
  if (!slot) {
    slot = std::make_unique<Element>();
    slot->target = target;
    slot->paused = paused;
    order_.push_back(slot.get());
  } else if (slot->removed) {
    // A node at the address of a node that is gone; the element is still
    // in order_ until purged.
    slot->removed = false;
    slot->paused = paused;
    slot->target = target;
  }
  Element& e = *slot;
  action->retain();
  // An earlier run may have left root_ pointing at a container or cancelled_ set; either would
  // make isCancelled() answer for the old run.
  action->root_ = nullptr;
  action->cancelled_ = false;
  action->managed_ = true;
  // The loop in update() reads slots.size() anew each round and would reach this slot in the same
  // tick if it weren't marked fresh.
  e.slots.push_back({action, false, updating_ > 0});
  if (updating_ > 0) freshElements_.push_back(&e);
  ++e.live;
  action->startWithTarget(target);
}

void ActionManager::markDirty(Element& e) {
  if (e.dirty) return;
  e.dirty = true;
  dirty_.push_back(&e);
}

// Flags and counts change before stop() is called, so code run by stop() already finds the action
// gone, and a second removal of this slot returns early. The manager's reference is given up
// later, in compact().
void ActionManager::removeSlot(Element& e, size_t index) {
  Slot& s = e.slots[index];
  if (s.removed) return;
  s.removed = true;
  --e.live;
  markDirty(e);
  s.action->cancelled_ = true;
  s.action->managed_ = false;
  Action* action = s.action;  // stop() may run code that adds slots
  action->stop();
}

void ActionManager::removeAction(Action* action) {
  if (!action) return;
  // The original target is used because stop() clears target_ but leaves originalTarget_ set.
  Node* target = action->getOriginalTarget();
  Element* e = target ? find(target) : nullptr;
  if (!e) return;
  for (size_t i = 0; i < e->slots.size(); ++i) {
    if (e->slots[i].action == action && !e->slots[i].removed) {
      removeSlot(*e, i);
      break;
    }
  }
  compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
  auto it = elements_.find(target);
  if (it == elements_.end()) return;
  Element& e = *it->second;
  // The size is read again each round, so an action added by one of the stop() calls is removed
  // too.
  for (size_t i = 0; i < e.slots.size(); ++i) removeSlot(e, i);
  markDirty(e);
  compact();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
  Element* e = find(target);
  if (!e) return;
  for (size_t i = 0; i < e->slots.size(); ++i) {
    if (!e->slots[i].removed && e->slots[i].action->getTag() == tag) {
      removeSlot(*e, i);
      break;
    }
  }
  compact();
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
  Element* e = find(target);
  if (!e) return;
  for (size_t i = 0; i < e->slots.size(); ++i)
    if (!e->slots[i].removed && e->slots[i].action->getTag() == tag) removeSlot(*e, i);
  compact();
}

void ActionManager::removeAllActions() {
  for (auto& [target, e] : elements_) {
    for (size_t i = 0; i < e->slots.size(); ++i) removeSlot(*e, i);
    markDirty(*e);
  }
  compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
  Element* e = find(target);
  if (!e) return nullptr;
  for (const Slot& s : e->slots)
    if (!s.removed && s.action->getTag() == tag) return s.action;
  return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
  Element* e = find(target);
  // live leaves out flagged slots, which can still sit in the vector until compact().
  return e ? e->live : 0;
}

size_t ActionManager::getNumberOfRunningActionsByTag(const Node* target, int tag) const {
  Element* e = find(target);
  if (!e) return 0;
  size_t n = 0;
  for (const Slot& s : e->slots)
    if (!s.removed && s.action->getTag() == tag) ++n;
  return n;
}

size_t ActionManager::getNumberOfRunningActions() const {
  size_t n = 0;
  for (auto& [target, e] : elements_)
    if (!e->removed) n += e->live;
  return n;
}

void ActionManager::pauseTarget(Node* target) {
  if (Element* e = find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
  if (Element* e = find(target)) e->paused = false;
}

void ActionManager::update(double dt) {
  // This must come before the counter goes up, since purgeDead() does nothing during an update.
  if (dead_ > 0) purgeDead();
  ++updating_;
  // Elements and slots appended during the loop are fresh and wait a tick.
  const size_t count = order_.size();
  for (size_t i = 0; i < count; ++i) {
    Element* e = order_[i];
    if (e->removed || e->paused || e->live == 0) continue;
    Node* target = e->target;
    target->retain();
    for (size_t j = 0; j < e->slots.size(); ++j) {
      if (e->slots[j].removed || e->slots[j].fresh) continue;
      // The slot is looked up by index again after advance(), because a step that adds an action
      // can make the vector reallocate.
      Action* action = e->slots[j].action;
      double left = action->advance(dt);
      if (e->slots[j].removed) {
        // Stopped from inside its own step.
      } else if (left >= 0) {
        // The action finished by itself. Its leftover time is dropped, as a top-level action has
        // no next step to receive it.
        removeSlot(*e, j);
      }
      if (e->removed || e->paused) break;
    }
    // May destroy the node (removed by its own step), which marks e removed.
    target->release();
  }
  --updating_;
  for (Element* e : freshElements_)
    for (Slot& s : e->slots) s.fresh = false;
  freshElements_.clear();
  compact();
}

void ActionManager::compact() {
  if (updating_ > 0 || dirty_.empty()) return;
  std::vector<Element*> dirty;
  // Working on a local list leaves dirty_ empty for removals that the releases below may trigger.
  dirty.swap(dirty_);
  std::vector<Action*> released;
  for (Element* e : dirty) {
    e->dirty = false;
    auto& slots = e->slots;
    for (const Slot& s : slots)
      if (s.removed) released.push_back(s.action);
    slots.erase(std::remove_if(slots.begin(), slots.end(), [](const Slot& s) { return s.removed; }),
                slots.end());
    if (slots.empty() && !e->removed) {
      e->removed = true;
      ++dead_;
    }
  }
  // Purging waits until dead elements are both numerous and the majority: 70 dead of 130 are
  // purged, 70 of 200 are not.
  if (dead_ > 64 && dead_ * 2 > order_.size()) purgeDead();
  // Released last: an action's destructor may release a node whose
  // destructor comes back here.
  for (Action* a : released) a->release();
}

void ActionManager::purgeDead() {
  if (updating_ > 0) return;
  dead_ = 0;
  // order_ is filtered first, while the elements it points to still exist. Dirty elements stay
  // because dirty_ still holds pointers to them.
  order_.erase(
      std::remove_if(order_.begin(), order_.end(), [](const Element* e) { return e->removed && !e->dirty; }),
      order_.end());
  std::erase_if(elements_, [](const auto& kv) { return kv.second->removed && !kv.second->dirty; });
}

}  // namespace engine
