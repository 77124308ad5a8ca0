#pragma once
// HeadlessDriver: runs the engine on a virtual clock for scene tests.
//
// Constructing a driver starts from a fresh director with a headless view
// (frame and design size the application's, no-border, null renderer)
// unless the options say otherwise; destroying it purges every scene and service, so
// tests do not leak into each other. One driver at a time.
//
//   HeadlessDriver driver;
//   driver.runWithScene(MyScene::create());
//   driver.advance(1.5);                       // 90 ticks of 1/60 s
//   driver.tap({354.5f, 768});                 // design coordinates
//   ASSERT_TRUE(driver.runUntil([&] { return driver.findByName("win"); }, 5.0));
//   driver.pressBack();
//
// Time: tick(n) runs n director ticks of exactly tickSeconds; advance(s)
// runs the number of ticks that covers s seconds (rounding to the nearest
// tick, so 1.5 s is 90 ticks and 0.98 s is 59). now() is the virtual time.
//
// Finding: searches start at the content scene (the running scene, or the
// incoming scene while a transition plays), depth first in draw order, and
// return the first match. Paths are '/'-separated steps from the scene,
// each a name or "#tag": "modal/#8356/win/rbutton". Each step looks at the
// children of the previous node only.

#include <functional>
#include <string>
#include <vector>

#include "engine/base/AppIdentity.h"
#include "engine/math/Geometry.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Event.h"
#include "engine/scene/GLView.h"

namespace engine {

class Application;
class Director;
class NullRenderer;
class Node;
class Scene;

class HeadlessDriver {
 public:
  struct Options {
    Size frameSize = appIdentity().designSize;
    Size designSize = appIdentity().designSize;
    ResolutionPolicy policy = ResolutionPolicy::NO_BORDER;
    double tickSeconds = 1.0 / 60;
    // Leave the design resolution unset (the game sets its own at launch).
    bool setDesignResolution = true;
  };

  HeadlessDriver();
  explicit HeadlessDriver(const Options& options);
  ~HeadlessDriver();
  HeadlessDriver(const HeadlessDriver&) = delete;
  HeadlessDriver& operator=(const HeadlessDriver&) = delete;

  Director* director() const;
  GLView* view() const { return view_; }
  NullRenderer* renderer() const;

  // --- the application ------------------------------------------------------------
  // Starts an application object as the launcher would: context attributes,
  // then the launch handler (the driver's view already exists). Returns what
  // the launch handler returned.
  bool launch(Application& app);
  // The app goes to the background / comes back (the app's own handlers
  // usually stop and start the animation).
  void enterBackground(Application& app);
  void enterForeground(Application& app);

  // --- scenes -----------------------------------------------------------------
  void runWithScene(Scene* scene);
  // The director's running scene (a transition while one plays).
  Scene* runningScene() const;
  // The running scene, or the incoming scene of a transition.
  Scene* contentScene() const;

  // --- time -------------------------------------------------------------------
  void tick(int count = 1);
  void advance(double seconds);
  // Ticks until `condition` holds (checked before each tick) or `maxSeconds`
  // of virtual time pass. Returns whether the condition held.
  bool runUntil(const std::function<bool()>& condition, double maxSeconds);
  double now() const { return now_; }
  uint64_t ticks() const { return ticks_; }
  double tickSeconds() const { return options_.tickSeconds; }

  // --- input (design coordinates) ---------------------------------------------
  void touchDown(const Vec2& point, int id = 0);
  void touchMove(const Vec2& point, int id = 0);
  void touchUp(const Vec2& point, int id = 0);
  void touchCancel(const Vec2& point, int id = 0);
  // Down then up at one point, no tick between.
  void tap(const Vec2& point, int id = 0);
  // Tap at the centre of a node's box (see centreOf). A null node taps nothing.
  void tap(const Node* node, int id = 0);
  // Down at `from`, `steps` moves along the line (one tick after each), up at `to`.
  void drag(const Vec2& from, const Vec2& to, int steps = 5, int id = 0);
  // Back key: pressed then released.
  void pressBack();
  void pressKey(EventKeyboard::KeyCode key);
  // Keyboard text for the edit box being edited (see ui/TextInput.h): typed
  // UTF-8 text, the backspace key and the return key.
  void typeText(const std::string& utf8);
  void pressBackspace();
  void pressReturn();

  // --- finding ------------------------------------------------------------------
  Node* findByTag(int tag, Node* root = nullptr) const;
  Node* findByName(const std::string& name, Node* root = nullptr) const;
  std::vector<Node*> findAllByName(const std::string& name, Node* root = nullptr) const;
  std::vector<Node*> findAllByTag(int tag, Node* root = nullptr) const;
  Node* findPath(const std::string& path, Node* root = nullptr) const;
  template <class T>
  T* findByNameAs(const std::string& name, Node* root = nullptr) const {
    return dynamic_cast<T*>(findByName(name, root));
  }
  template <class T>
  T* findByTagAs(int tag, Node* root = nullptr) const {
    return dynamic_cast<T*>(findByTag(tag, root));
  }
  // Centre of a node's bounding box in scene (design) coordinates: where to tap it.
  Vec2 centreOf(const Node* node) const;
  // On the running stage with it and every ancestor visible (opacity aside).
  bool isShown(const Node* node) const;
  // One line per node, indented by depth: a picture of the tree for failure messages.
  std::string dumpTree(Node* root = nullptr) const;

 private:
  Node* searchRoot(Node* root) const;
  Options options_;
  GLView* view_ = nullptr;  // retained
  double now_ = 0;
  uint64_t ticks_ = 0;
};

}  // namespace engine
