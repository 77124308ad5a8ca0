/*
 * Runs the engine without a window, step by step, for tests. The constructor tears down the old
 * director and wires a headless view into a new one; the destructor takes both down again. Virtual
 * time moves only through tick, which advance, runUntil and drag call, while touches and keys go
 * straight to the view without a tick of their own. The finding methods walk the node tree from
 * the content scene unless given another root, and the nodes they return can be passed to tap.
 */
#include "engine/testing/HeadlessDriver.h"

#include <cmath>
#include <sstream>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/EngineQueue.h"
#include "engine/platform/TextInput.h"
#include "engine/scene/Application.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/NullRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/Transition.h"

namespace engine {

HeadlessDriver::HeadlessDriver() : HeadlessDriver(Options{}) {}

HeadlessDriver::HeadlessDriver(const Options& options) : options_(options) {
  // The old director goes first, so that whatever its teardown leaves in the queue or the pool is
  // dropped before the new view and director exist.
  Director::destroyInstance();
  EngineQueue::shared().clear();
  AutoreleasePool::defaultPool().clear();
  view_ = GLView::createHeadless(appIdentity().name, options_.frameSize);
  // This reference belongs to the driver and is paired with the release in the destructor. It
  // keeps view_ usable for input calls whatever the director does with its own reference.
  view_->retain();
  if (options_.setDesignResolution)
    view_->setDesignResolutionSize(options_.designSize.width, options_.designSize.height, options_.policy);
  Director* d = Director::getInstance();
  d->setOpenGLView(view_);
  d->setAnimationInterval(options_.tickSeconds);
}

HeadlessDriver::~HeadlessDriver() {
  // The director is destroyed while the driver still holds the view, so scenes that are torn down
  // here can still reach it.
  Director::destroyInstance();
  EngineQueue::shared().clear();
  view_->release();
}

Director* HeadlessDriver::director() const { return Director::getInstance(); }

// Null if the view has some other kind of renderer.
NullRenderer* HeadlessDriver::renderer() const { return dynamic_cast<NullRenderer*>(view_->getRenderer()); }

bool HeadlessDriver::launch(Application& app) {
  app.initGLContextAttrs();
  return app.applicationDidFinishLaunching();
}

void HeadlessDriver::enterBackground(Application& app) { app.applicationDidEnterBackground(); }
void HeadlessDriver::enterForeground(Application& app) { app.applicationWillEnterForeground(); }

void HeadlessDriver::runWithScene(Scene* scene) { director()->runWithScene(scene); }

Scene* HeadlessDriver::runningScene() const { return director()->getRunningScene(); }

Scene* HeadlessDriver::contentScene() const {
  Scene* s = runningScene();
  // The static_cast is valid only because isTransition() was checked first.
  if (s && s->isTransition()) return static_cast<TransitionScene*>(s)->getInScene();
  return s;
}

// --- time ------------------------------------------------------------------------

void HeadlessDriver::tick(int count) {
  for (int i = 0; i < count; ++i) {
    // The clock reads the end of the tick while the tick runs.
    now_ += options_.tickSeconds;
    ++ticks_;
    director()->mainLoop(options_.tickSeconds);
  }
}

void HeadlessDriver::advance(double seconds) {
  if (seconds <= 0) return;
  // Less than half a tick rounds down to nothing: 0.005 s at 1/60 s is 0.3 of a tick, so no tick
  // runs.
  tick(static_cast<int>(std::llround(seconds / options_.tickSeconds)));
}

bool HeadlessDriver::runUntil(const std::function<bool()>& condition, double maxSeconds) {
  // The half tick absorbs the rounding error that builds up in now_. The loop stops once now_
  // reaches the start plus maxSeconds minus half a tick: for 0.1 s at 1/60 s, five ticks give
  // 0.083, below the limit of 0.092, and the sixth gives 0.1 and stops.
  double end = now_ + maxSeconds + options_.tickSeconds / 2;
  while (true) {
    if (condition()) return true;
    // The condition is evaluated again on the way out, so it should not count its calls or have
    // side effects. An ended director stops the wait early, since further ticks would be
    // pointless.
    if (now_ >= end - options_.tickSeconds || director()->hasEnded()) return condition();
    tick();
  }
}

// --- input -----------------------------------------------------------------------

void HeadlessDriver::touchDown(const Vec2& p, int id) {
  view_->handleTouchAtPoint(EventTouch::EventCode::BEGAN, id, p);
}
void HeadlessDriver::touchMove(const Vec2& p, int id) {
  view_->handleTouchAtPoint(EventTouch::EventCode::MOVED, id, p);
}
void HeadlessDriver::touchUp(const Vec2& p, int id) {
  view_->handleTouchAtPoint(EventTouch::EventCode::ENDED, id, p);
}
void HeadlessDriver::touchCancel(const Vec2& p, int id) {
  view_->handleTouchAtPoint(EventTouch::EventCode::CANCELLED, id, p);
}

void HeadlessDriver::tap(const Vec2& p, int id) {
  touchDown(p, id);
  touchUp(p, id);
}

void HeadlessDriver::tap(const Node* node, int id) {
  if (node) tap(centreOf(node), id);
}

void HeadlessDriver::drag(const Vec2& from, const Vec2& to, int steps, int id) {
  touchDown(from, id);
  // At least one move is sent, which also keeps the division below away from zero. With 5 steps
  // from x = 0 to x = 100 the moves land on 20, 40, 60, 80 and 100, so the last one is already at
  // the release point.
  steps = std::max(1, steps);
  for (int i = 1; i <= steps; ++i) {
    float t = static_cast<float>(i) / steps;
    touchMove(from + (to - from) * t, id);
    tick();
  }
  touchUp(to, id);
}

void HeadlessDriver::pressBack() { pressKey(EventKeyboard::KeyCode::KEY_BACK); }

void HeadlessDriver::typeText(const std::string& utf8) { TextInput::injectText(utf8); }
void HeadlessDriver::pressBackspace() { TextInput::injectBackspace(); }
void HeadlessDriver::pressReturn() { TextInput::injectReturn(); }

void HeadlessDriver::pressKey(EventKeyboard::KeyCode key) {
  view_->handleKey(key, true);
  view_->handleKey(key, false);
}

// --- finding ---------------------------------------------------------------------

Node* HeadlessDriver::searchRoot(Node* root) const { return root ? root : contentScene(); }

namespace {

// Tests a child before its descendants and finishes one branch before the next. The starting node
// itself is not tested, so a search cannot return its own root.
Node* findFirst(Node* node, const std::function<bool(Node*)>& match) {
  for (Node* child : node->getChildren()) {
    if (match(child)) return child;
    if (Node* found = findFirst(child, match)) return found;
  }
  return nullptr;
}

// Walks in the same order as findFirst but goes on below a match, so nested nodes that both match
// are both listed, the outer one first.
void findAll(Node* node, const std::function<bool(Node*)>& match, std::vector<Node*>& out) {
  for (Node* child : node->getChildren()) {
    if (match(child)) out.push_back(child);
    findAll(child, match, out);
  }
}

}  // namespace

Node* HeadlessDriver::findByTag(int tag, Node* root) const {
  Node* r = searchRoot(root);
  return r ? findFirst(r, [tag](Node* n) { return n->getTag() == tag; }) : nullptr;
}

Node* HeadlessDriver::findByName(const std::string& name, Node* root) const {
  Node* r = searchRoot(root);
  return r ? findFirst(r, [&name](Node* n) { return n->getName() == name; }) : nullptr;
}

std::vector<Node*> HeadlessDriver::findAllByName(const std::string& name, Node* root) const {
  std::vector<Node*> out;
  if (Node* r = searchRoot(root))
    findAll(
        r, [&name](Node* n) { return n->getName() == name; }, out);
  return out;
}

std::vector<Node*> HeadlessDriver::findAllByTag(int tag, Node* root) const {
  std::vector<Node*> out;
  if (Node* r = searchRoot(root))
    findAll(
        r, [tag](Node* n) { return n->getTag() == tag; }, out);
  return out;
}

Node* HeadlessDriver::findPath(const std::string& path, Node* root) const {
  Node* node = searchRoot(root);
  std::stringstream in(path);
  std::string step;
  while (node && std::getline(in, step, '/')) {
    // Leading and doubled slashes are ignored: "/modal//win" takes the steps modal and win. An
    // empty path returns the starting node.
    if (step.empty()) continue;
    // A number must follow the '#', because std::stoi throws when it finds none. A child whose
    // name begins with '#' cannot be reached by name here.
    if (step[0] == '#')
      node = node->getChildByTag(std::stoi(step.substr(1)));
    else
      node = node->getChildByName(step);
  }
  return node;
}

Vec2 HeadlessDriver::centreOf(const Node* node) const {
  if (!node) return Vec2();
  Size s = node->getContentSize();
  // The middle is taken in the node's own coordinates, (50, 20) for a 100 by 40 node, and then
  // converted, so the scale and position of its ancestors count.
  return node->convertToWorldSpace(Vec2(s.width / 2, s.height / 2));
}

bool HeadlessDriver::isShown(const Node* node) const {
  if (!node || !node->isRunning()) return false;
  for (const Node* n = node; n; n = n->getParent())
    if (!n->isVisible()) return false;
  return true;
}

std::string HeadlessDriver::dumpTree(Node* root) const {
  std::ostringstream out;
  // Held in a std::function because the lambda has to call itself by name. Each level indents by
  // two spaces, so a grandchild of the root gets four.
  std::function<void(Node*, int)> dump = [&](Node* n, int depth) {
    out << std::string(static_cast<size_t>(depth) * 2, ' ') << n->getDescription() << "\n";
    for (Node* c : n->getChildren()) dump(c, depth + 1);
  };
  if (Node* r = searchRoot(root)) dump(r, 0);
  return out.str();
}

}  // namespace engine
