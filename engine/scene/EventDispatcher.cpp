/*
 * Keeps a registry of touch, key and custom-event listeners and calls their handlers synchronously
 * when an event is dispatched. A registration retains the listener and enters it in the set of
 * live listeners, in a per-node index if it is bound to a node, and in the list its type is
 * delivered from. Dispatches may nest: a depth counter makes changes to the delivery lists wait in
 * two queues, which are applied when the outermost dispatch ends. Touches and keys are put in
 * order once per event, while custom events follow their list as it stands. Each touch listener
 * also holds the touches it has claimed, which decides who receives the later phases.
 */
#include "engine/scene/EventDispatcher.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/EngineServices.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Touch.h"

namespace engine {

// --- listeners -------------------------------------------------------------------

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
  return createRef<EventListenerTouchOneByOne>();
}

EventListenerTouchOneByOne::~EventListenerTouchOneByOne() { unclaimAll(); }

// Copies handlers and the swallow setting only. Claims and registration state stay with the
// source, so the copy can be registered on its own.
void EventListenerTouchOneByOne::copyInto(EventListenerTouchOneByOne* other) const {
  other->onTouchBegan = onTouchBegan;
  other->onTouchMoved = onTouchMoved;
  other->onTouchEnded = onTouchEnded;
  other->onTouchCancelled = onTouchCancelled;
  other->swallowTouches_ = swallowTouches_;
}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::clone() {
  auto* copy = create();
  if (copy) copyInto(copy);
  return copy;
}

// Compares addresses, so a claim matches only if the later phases arrive with the same Touch
// object that began.
bool EventListenerTouchOneByOne::hasClaimed(const Touch* touch) const {
  return std::find(claimed_.begin(), claimed_.end(), touch) != claimed_.end();
}

// One retain per entry: the duplicate check keeps a second claim from adding a reference that
// unclaim would not give back.
void EventListenerTouchOneByOne::claim(Touch* touch) {
  if (hasClaimed(touch)) return;
  touch->retain();
  claimed_.push_back(touch);
}

// A touch that was not claimed is ignored, so this can be called on any listener. The release
// comes last because it may destroy the touch.
void EventListenerTouchOneByOne::unclaim(Touch* touch) {
  auto it = std::find(claimed_.begin(), claimed_.end(), touch);
  if (it == claimed_.end()) return;
  claimed_.erase(it);
  touch->release();
}

void EventListenerTouchOneByOne::unclaimAll() {
  for (Touch* t : claimed_) t->release();
  claimed_.clear();
}

EventListenerKeyboard* EventListenerKeyboard::create() { return createRef<EventListenerKeyboard>(); }

EventListenerKeyboard* EventListenerKeyboard::clone() {
  auto* copy = create();
  copy->onKeyPressed = onKeyPressed;
  copy->onKeyReleased = onKeyReleased;
  return copy;
}

EventListenerCustom* EventListenerCustom::create(const std::string& eventName,
                                                 std::function<void(EventCustom*)> callback) {
  return createRef<EventListenerCustom>(eventName, std::move(callback));
}

// The event name becomes the listener ID, which is the key listFor uses to pick the list for this
// name.
bool EventListenerCustom::init(const std::string& eventName, std::function<void(EventCustom*)> callback) {
  setListenerID(eventName);
  onCustomEvent = std::move(callback);
  return true;
}

EventListenerCustom* EventListenerCustom::clone() { return create(getListenerID(), onCustomEvent); }

// --- registration ----------------------------------------------------------------

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() {
  // With the depth at zero, the removals below erase and release at once instead of queueing.
  // Listeners already queued for erasure are no longer in registered_, so the loop after it
  // releases them.
  dispatching_ = 0;
  removeAllEventListeners();
  for (EventListener* l : toErase_) l->release();
  toErase_.clear();
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
  if (!listener || !node) {
    log("EventDispatcher: scene-graph listener needs a listener and a node");
    return;
  }
  // The flag lives in the listener and the set in this dispatcher, so a listener registered with
  // another dispatcher is refused as well.
  if (listener->registered_ || registered_.count(listener)) {
    log("EventDispatcher: listener already registered; clone() it to register a copy");
    return;
  }
  listener->node_ = node;
  listener->fixedPriority_ = 0;
  // Bound to a node that is not running yet, the listener starts paused and receives nothing until
  // resumeEventListenersForTarget is called for that node.
  listener->paused_ = !node->isRunning() || node->isPaused();
  registerListener(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
  if (!listener) return;
  if (fixedPriority == 0) {
    log("EventDispatcher: fixed priority 0 is reserved for scene-graph listeners; using 1");
    fixedPriority = 1;
  }
  if (listener->registered_ || registered_.count(listener)) {
    log("EventDispatcher: listener already registered; clone() it to register a copy");
    return;
  }
  // Without a node the listener is never entered in nodeListeners_, so pausing or resuming a
  // target cannot reach it.
  listener->node_ = nullptr;
  listener->fixedPriority_ = fixedPriority;
  listener->paused_ = false;
  registerListener(listener);
}

// The priority of 1 only marks the listener as unbound: dispatchCustom does not sort by priority.
// The returned pointer can be handed to removeEventListener later.
EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                             std::function<void(EventCustom*)> callback) {
  auto* listener = EventListenerCustom::create(eventName, std::move(callback));
  addEventListenerWithFixedPriority(listener, 1);
  return listener;
}

void EventDispatcher::registerListener(EventListener* listener) {
  if (!listener->checkAvailable()) {
    log("EventDispatcher: listener has no handler set; set it before adding");
    return;
  }
  // This is the dispatcher's own reference. It is given back in eraseNow, or in
  // removeEventListener if the listener is still waiting in toAdd_.
  listener->retain();
  listener->registered_ = true;
  listener->registrationOrder_ = nextOrder_++;
  // The set and the node index are updated even during a dispatch, so a waiting listener can
  // already be counted, paused or removed. Only the delivery list has to wait.
  registered_.insert(listener);
  if (listener->node_) nodeListeners_[listener->node_].push_back(listener);
  if (dispatching_ > 0)
    toAdd_.push_back(listener);
  else
    addNow(listener);
}

std::vector<EventListener*>* EventDispatcher::listFor(const EventListener* listener) {
  switch (listener->type_) {
    case EventListener::Type::TOUCH_ONE_BY_ONE:
      return &touchListeners_;
    case EventListener::Type::KEYBOARD:
      return &keyboardListeners_;
    case EventListener::Type::CUSTOM:
      // operator[] creates the list on the first use of a name; eraseNow drops it again once it is
      // empty.
      return &customListeners_[listener->listenerID_];
  }
  return nullptr;
}

void EventDispatcher::addNow(EventListener* listener) { listFor(listener)->push_back(listener); }

void EventDispatcher::eraseNow(EventListener* listener) {
  auto* list = listFor(listener);
  auto it = std::find(list->begin(), list->end(), listener);
  if (it != list->end()) list->erase(it);
  if (listener->type_ == EventListener::Type::CUSTOM && list->empty())
    customListeners_.erase(listener->listenerID_);
  // Last, because the release may destroy the listener, and its type and ID are still needed
  // above.
  listener->release();
}

void EventDispatcher::removeEventListener(EventListener* listener) {
  // Looked up by address before touching it: a stale handle is ignored.
  if (!listener || !registered_.count(listener)) return;
  // From here on usable() rejects the listener, so a running dispatch skips it although the
  // delivery list still holds it and its reference until endDispatch.
  registered_.erase(listener);
  listener->registered_ = false;
  if (listener->type_ == EventListener::Type::TOUCH_ONE_BY_ONE)
    static_cast<EventListenerTouchOneByOne*>(listener)->unclaimAll();
  if (listener->node_) {
    auto it = nodeListeners_.find(listener->node_);
    if (it != nodeListeners_.end()) {
      auto& v = it->second;
      v.erase(std::remove(v.begin(), v.end(), listener), v.end());
      if (v.empty()) nodeListeners_.erase(it);
    }
    listener->node_ = nullptr;
  }
  // Still waiting to be added: drop it from the pending list.
  auto pending = std::find(toAdd_.begin(), toAdd_.end(), listener);
  if (pending != toAdd_.end()) {
    toAdd_.erase(pending);
    listener->release();
    return;
  }
  if (dispatching_ > 0)
    toErase_.push_back(listener);
  else
    eraseNow(listener);
}

void EventDispatcher::removeEventListenersForTarget(Node* target, bool recursive) {
  if (!target) return;
  auto it = nodeListeners_.find(target);
  if (it != nodeListeners_.end()) {
    // Works on a copy because removeEventListener edits this vector and erases the map entry with
    // its last element.
    std::vector<EventListener*> copy = it->second;
    for (EventListener* l : copy) removeEventListener(l);
  }
  if (recursive)
    for (Node* child : target->getChildren()) removeEventListenersForTarget(child, true);
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
  auto it = customListeners_.find(eventName);
  std::vector<EventListener*> copy;
  if (it != customListeners_.end()) copy = it->second;
  // Listeners added during the current dispatch are not in customListeners_ yet, so they are
  // collected from the waiting queue. Entries already removed but not yet erased may be in the
  // copy too; removeEventListener ignores them.
  for (EventListener* l : toAdd_)
    if (l->type_ == EventListener::Type::CUSTOM && l->listenerID_ == eventName) copy.push_back(l);
  for (EventListener* l : copy) removeEventListener(l);
}

void EventDispatcher::removeAllEventListeners() {
  // Removal erases from registered_, which would invalidate a loop over the set itself, so the
  // pointers are copied out first.
  std::vector<EventListener*> all(registered_.size());
  std::transform(registered_.begin(), registered_.end(), all.begin(),
                 [](const EventListener* l) { return const_cast<EventListener*>(l); });
  for (EventListener* l : all) removeEventListener(l);
}

void EventDispatcher::pauseEventListenersForTarget(Node* target, bool recursive) {
  auto it = nodeListeners_.find(target);
  if (it != nodeListeners_.end())
    for (EventListener* l : it->second) l->paused_ = true;
  if (recursive)
    for (Node* child : target->getChildren()) pauseEventListenersForTarget(child, true);
}

// The paused state is a flag, not a count: one resume undoes any number of pauses. It is cleared
// without looking at the node's own state.
void EventDispatcher::resumeEventListenersForTarget(Node* target, bool recursive) {
  auto it = nodeListeners_.find(target);
  if (it != nodeListeners_.end())
    for (EventListener* l : it->second) l->paused_ = false;
  if (recursive)
    for (Node* child : target->getChildren()) resumeEventListenersForTarget(child, true);
}

size_t EventDispatcher::countCustomListeners(const std::string& eventName) const {
  size_t n = 0;
  // Counts from the set rather than from customListeners_, which during a dispatch still holds
  // removed listeners and lacks added ones.
  for (const EventListener* l : registered_)
    if (l->type_ == EventListener::Type::CUSTOM && l->listenerID_ == eventName) ++n;
  return n;
}

// --- dispatch --------------------------------------------------------------------

void EventDispatcher::endDispatch() {
  // A nested dispatch returns here with the queues untouched, since the outer one is still under
  // way.
  if (--dispatching_ > 0) return;
  // Removals first: a listener removed and re-added is a new registration.
  std::vector<EventListener*> erase;
  erase.swap(toErase_);
  for (EventListener* l : erase) eraseNow(l);
  std::vector<EventListener*> add;
  add.swap(toAdd_);
  for (EventListener* l : add) addNow(l);
}

// Checked again just before each call, not only when the order is built, because an earlier
// handler may have removed, disabled or paused a later listener.
bool EventDispatcher::usable(const EventListener* l) const {
  return l->registered_ && l->enabled_ && !l->paused_;
}

// Builds the order as negative priorities, then scene-graph listeners, then positive ones.
// Priorities 3, -1, a node listener, 1 and -5 come out as -5, -1, node, 1, 3; equal priorities
// keep registration order.
std::vector<EventListener*> EventDispatcher::ordered(const std::vector<EventListener*>& list) const {
  std::vector<EventListener*> before, graph, after;
  for (EventListener* l : list) {
    if (!usable(l)) continue;
    if (l->node_)
      graph.push_back(l);
    else
      (l->fixedPriority_ < 0 ? before : after).push_back(l);
  }
  auto byPriority = [](const EventListener* a, const EventListener* b) {
    if (a->fixedPriority_ != b->fixedPriority_) return a->fixedPriority_ < b->fixedPriority_;
    return a->registrationOrder_ < b->registrationOrder_;
  };
  std::stable_sort(before.begin(), before.end(), byPriority);
  std::stable_sort(after.begin(), after.end(), byPriority);

  std::vector<EventListener*> result = before;
  // peek() avoids creating the services just to sort. Without them, or without a running scene,
  // scene-graph listeners are left out and the fixed ones still receive.
  EngineServices* services = EngineServices::peek();
  Scene* scene = services && services->runningScene ? services->runningScene() : nullptr;
  if (!graph.empty() && scene && !scene->isTransition()) {
    // Number the nodes that carry listeners in draw-walk order.
    std::unordered_map<const Node*, uint32_t> walkIndex;
    uint32_t counter = 0;
    // Children with negative local z are numbered before their parent, the others after it. The
    // split relies on the child list being sorted by local z. A parent P with children A (z -1)
    // and B (z 0) gives A 0, P 1, B 2, so the descending sort below delivers to B, P, A.
    std::function<void(const Node*)> walk = [&](const Node* node) {
      const auto& children = node->getChildren();
      size_t i = 0;
      for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) walk(children[i]);
      if (nodeListeners_.count(node)) walkIndex[node] = counter;
      ++counter;
      for (; i < children.size(); ++i) walk(children[i]);
    };
    walk(scene);
    struct Keyed {
      EventListener* listener;
      float globalZ;
      uint32_t index;
    };
    std::vector<Keyed> keyed;
    for (EventListener* l : graph) {
      auto it = walkIndex.find(l->node_);
      if (it == walkIndex.end()) continue;  // not on the running scene
      keyed.push_back({l, l->node_->getGlobalZOrder(), it->second});
    }
    // Global z outranks the walk index, so a node with global z 1 precedes all those with 0
    // wherever it sits in the tree. Listeners on the same node share an index and run in
    // registration order.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
      if (a.globalZ != b.globalZ) return a.globalZ > b.globalZ;
      if (a.index != b.index) return a.index > b.index;
      return a.listener->registrationOrder_ < b.listener->registrationOrder_;
    });
    for (const Keyed& k : keyed) result.push_back(k.listener);
  }
  result.insert(result.end(), after.begin(), after.end());
  return result;
}

// The type tag selects the cast, so an event must be of the class that belongs to its tag.
// Disabling the dispatcher from a handler does not stop the dispatch already running.
void EventDispatcher::dispatchEvent(Event* event) {
  if (!enabled_ || !event) return;
  switch (event->getType()) {
    case Event::Type::TOUCH:
      dispatchTouch(static_cast<EventTouch*>(event));
      break;
    case Event::Type::KEYBOARD:
      dispatchKeyboard(static_cast<EventKeyboard*>(event));
      break;
    case Event::Type::CUSTOM:
      dispatchCustom(static_cast<EventCustom*>(event));
      break;
  }
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
  EventCustom event(eventName, userData);
  dispatchEvent(&event);
}

void EventDispatcher::dispatchCustom(EventCustom* event) {
  auto it = customListeners_.find(event->getEventName());
  if (it == customListeners_.end()) return;
  beginDispatch();
  // Snapshot: the handlers may add or remove listeners of this very name.
  std::vector<EventListener*> snapshot = it->second;
  for (EventListener* l : snapshot) {
    if (!usable(l)) continue;
    RefPtr<EventListener> keep(l);
    event->setCurrentTarget(l->node_);
    auto* custom = static_cast<EventListenerCustom*>(l);
    if (custom->onCustomEvent) custom->onCustomEvent(event);
    if (event->isStopped()) break;
  }
  endDispatch();
}

void EventDispatcher::dispatchKeyboard(EventKeyboard* event) {
  beginDispatch();
  std::vector<EventListener*> order = ordered(keyboardListeners_);
  for (EventListener* l : order) {
    if (!usable(l)) continue;
    RefPtr<EventListener> keep(l);
    event->setCurrentTarget(l->node_);
    auto* k = static_cast<EventListenerKeyboard*>(l);
    auto& handler = event->isPressed() ? k->onKeyPressed : k->onKeyReleased;
    if (handler) {
      // Calls a copy, so the handler may replace or clear its own callback while it runs.
      auto fn = handler;
      fn(event->getKeyCode(), event);
    }
    if (event->isStopped()) break;
  }
  endDispatch();
}

void EventDispatcher::dispatchTouch(EventTouch* event) {
  beginDispatch();
  // The order is computed once and serves every touch in the event; listeners unusable at this
  // moment are left out even if a handler resumes them.
  std::vector<EventListener*> order = ordered(touchListeners_);
  for (Touch* touch : event->getTouches()) {
    RefPtr<Touch> keepTouch(touch);
    for (EventListener* l : order) {
      if (!usable(l)) continue;
      auto* t = static_cast<EventListenerTouchOneByOne*>(l);
      RefPtr<EventListener> keep(l);
      event->setCurrentTarget(l->node_);
      // Read before the handler runs, so a change the handler makes to the setting does not affect
      // this delivery.
      bool swallow = t->swallowTouches_;
      if (event->getEventCode() == EventTouch::EventCode::BEGAN) {
        auto fn = t->onTouchBegan;
        bool claimed = fn && fn(touch, event);
        // The handler may have removed its own listener, which drops its claims; claiming now
        // would leave a retained touch on an unregistered listener. The touch still counts as
        // claimed for swallowing below.
        if (claimed && t->registered_) t->claim(touch);
        if (claimed && swallow) break;
      } else {
        if (!t->hasClaimed(touch)) continue;
        switch (event->getEventCode()) {
          case EventTouch::EventCode::MOVED:
            if (auto fn = t->onTouchMoved) fn(touch, event);
            break;
          case EventTouch::EventCode::ENDED:
            // The claim ends before the handler runs, so the handler already finds the touch
            // unclaimed. keepTouch holds the object through the call even if the claim was the
            // last other reference.
            t->unclaim(touch);
            if (auto fn = t->onTouchEnded) fn(touch, event);
            break;
          case EventTouch::EventCode::CANCELLED:
            t->unclaim(touch);
            if (auto fn = t->onTouchCancelled) fn(touch, event);
            break;
          default:
            break;
        }
        // Reached only by a listener that claimed the touch: if it swallows, claimers further down
        // do not get this phase.
        if (swallow) break;
      }
      if (event->isStopped()) break;
    }
    // A claimer that left the stage mid-touch still lets go of it.
    if (event->getEventCode() == EventTouch::EventCode::ENDED ||
        event->getEventCode() == EventTouch::EventCode::CANCELLED) {
      // Goes over the full list, not the computed order, since paused or off-scene listeners are
      // skipped above and would keep their claim and its reference.
      for (EventListener* l : touchListeners_) static_cast<EventListenerTouchOneByOne*>(l)->unclaim(touch);
    }
  }
  endDispatch();
}

}  // namespace engine
