// Menus on the headless driver: which touch sequences activate an item.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/EventListener.h"
#include "engine/scene/Scene.h"
#include "engine/testing/HeadlessDriver.h"
#include "engine/ui/Menu.h"

namespace engine {
namespace {

// Menu items are touched at chosen points, and the tests count how often their callbacks run. The
// fixture puts one menu with one item on a scene, and tests that need other items add menus of
// their own at other points or after removing the first. Items are made from plain sized nodes,
// since only their size, visibility and opacity matter here. Besides activation, the tests cover
// which image shows, who else receives the touch, and how a column is laid out.
Node* box(float w, float h) {
  Node* n = Node::create();
  n->setContentSize(Size(w, h));
  return n;
}

class UiMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    scene = Scene::create();
    driver.runWithScene(scene);
    driver.tick();
    // A 100 x 100 item centred at (200, 300): it covers 150-250 x 250-350.
    Node* image = box(100, 100);
    item = MenuItemSprite::create(image, image, [this](Ref*) { ++activations; });
    item->setPosition(200, 300);
    menu = Menu::create(item);
    scene->addChild(menu, 10);
  }

  HeadlessDriver driver;
  Scene* scene = nullptr;
  Menu* menu = nullptr;
  MenuItemSprite* item = nullptr;
  int activations = 0;
};

TEST_F(UiMenu, TouchSequencesAgainstAnItem) {
  struct Row {
    const char* what;
    std::vector<Vec2> points;  // down, moves..., up
    int activations;
  };
  // edge lies one point inside the item's corner at (250, 350).
  const Vec2 in{200, 300}, edge{249, 349}, out{400, 300};
  const Row rows[] = {
      {"tap inside", {in, in}, 1},
      {"tap on the edge", {edge, edge}, 1},
      {"begin inside, end outside", {in, out}, 0},
      {"begin outside, end inside", {out, in}, 0},
      {"begin inside, wander out and back, end inside", {in, out, in, in}, 1},
      {"begin inside, wander out, end outside", {in, in, out, out}, 0},
  };
  for (const Row& r : rows) {
    activations = 0;
    driver.touchDown(r.points.front());
    // Sends only the points between the first and the last, so a row with two points has no moves.
    // Writing i + 1 < size() also avoids subtracting from an unsigned size.
    for (size_t i = 1; i + 1 < r.points.size(); ++i) driver.touchMove(r.points[i]);
    driver.touchUp(r.points.back());
    driver.tick();
    EXPECT_EQ(activations, r.activations) << r.what;
    // Selection has to be cleared however the touch ended, also when it lifted outside.
    EXPECT_FALSE(item->isSelected()) << r.what;
  }
}

TEST_F(UiMenu, HiddenDisabledOrTransparentItems) {
  struct Row {
    const char* what;
    // A plain function pointer is enough because the lambdas in the rows capture nothing.
    void (*setUp)(Menu*, MenuItem*);
    int activations;
  };
  const Row rows[] = {
      {"disabled item", [](Menu*, MenuItem* i) { i->setEnabled(false); }, 0},
      {"invisible item", [](Menu*, MenuItem* i) { i->setVisible(false); }, 0},
      {"invisible menu", [](Menu* m, MenuItem*) { m->setVisible(false); }, 0},
      {"disabled menu", [](Menu* m, MenuItem*) { m->setEnabled(false); }, 0},
      {"item at opacity 0", [](Menu*, MenuItem* i) { i->setOpacity(0); }, 1},
  };
  menu->removeFromParent();  // each row brings its own menu
  for (const Row& r : rows) {
    activations = 0;
    Node* image = box(100, 100);
    auto* fresh = MenuItemSprite::create(image, image, [this](Ref*) { ++activations; });
    fresh->setPosition(200, 300);
    Menu* m = Menu::create(fresh);
    scene->addChild(m, 20);
    r.setUp(m, fresh);
    driver.tap({200, 300});
    EXPECT_EQ(activations, r.activations) << r.what;
    // All rows use the same spot, so a menu left behind would lie under the next one.
    m->removeFromParent();
  }
}

TEST_F(UiMenu, ItemOpacityReachesItsImages) {
  item->setOpacity(0);
  // Opacity is passed down to the images but does not affect touches, unlike visibility.
  EXPECT_EQ(item->getNormalImage()->getOpacity(), 0);
  driver.tap({200, 300});
  EXPECT_EQ(activations, 1) << "still takes taps";
}

TEST_F(UiMenu, InvisibleAncestorHidesTheMenu) {
  Node* holder = Node::create();
  scene->addChild(holder, 30);
  Node* image = box(100, 100);
  int hits = 0;
  auto* other = MenuItemSprite::create(image, image, [&](Ref*) { ++hits; });
  other->setPosition(500, 500);
  holder->addChild(Menu::create(other));
  // Only the grandparent of the item is hidden; the menu and the item keep their own flags.
  // Showing the holder again must bring the taps back.
  holder->setVisible(false);
  driver.tap({500, 500});
  EXPECT_EQ(hits, 0);
  holder->setVisible(true);
  driver.tap({500, 500});
  EXPECT_EQ(hits, 1);
}

TEST_F(UiMenu, SelectedImageShowsWhilePressed) {
  Node* normal = box(80, 40);
  Node* pressed = box(80, 40);
  Node* disabled = box(80, 40);
  // No callback is needed, as only the visibility of the three images is checked.
  auto* two = MenuItemSprite::create(normal, pressed, disabled, nullptr);
  two->setPosition(500, 800);
  scene->addChild(Menu::create(two), 40);
  EXPECT_TRUE(normal->isVisible());
  EXPECT_FALSE(pressed->isVisible());
  driver.touchDown({500, 800});
  EXPECT_FALSE(normal->isVisible());
  EXPECT_TRUE(pressed->isVisible());
  driver.touchMove({700, 800});  // off the item: back to normal
  EXPECT_TRUE(normal->isVisible());
  // Lifts off the item, so the touch is over before the item is disabled.
  driver.touchUp({700, 800});
  two->setEnabled(false);
  EXPECT_TRUE(disabled->isVisible());
  EXPECT_FALSE(normal->isVisible());
}

TEST_F(UiMenu, ATouchOnAnItemIsSwallowedOthersPassBelow) {
  // A claim-everything listener on the scene, below the menu, not swallowing.
  int below = 0;
  auto* listener = EventListenerTouchOneByOne::create();
  // Claims every touch offered to it, so below counts exactly those the menu let through.
  listener->onTouchBegan = [&](Touch*, Event*) {
    ++below;
    return true;
  };
  Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);
  driver.tap({200, 300});
  EXPECT_EQ(activations, 1);
  EXPECT_EQ(below, 0);
  // Far from the item, so the menu leaves this touch to the scene.
  driver.tap({600, 1000});
  EXPECT_EQ(below, 1);
}

TEST_F(UiMenu, CallbackMayRemoveTheMenu) {
  item->setCallback([this](Ref*) {
    ++activations;
    // The menu is taken out of the scene while its own item is still handling the touch.
    menu->removeFromParent();
  });
  driver.tap({200, 300});
  driver.tick();
  EXPECT_EQ(activations, 1);
  // The menu was the only child SetUp added.
  EXPECT_EQ(scene->getChildrenCount(), 0u);
  driver.tap({200, 300});
  EXPECT_EQ(activations, 1);
}

TEST_F(UiMenu, ItemsLaidOutInAColumn) {
  Menu* column = Menu::create(MenuItem::create(), MenuItem::create(), MenuItem::create());
  // These items have no images to take a size from, so they are sized by hand before the layout.
  for (Node* child : column->getChildren()) child->setContentSize(Size(50, 20));
  column->alignItemsVertically(10);
  const auto& c = column->getChildren();
  // Three items of 20 and two gaps of 10 make 80, centred on 0. The top is at 40, the first item's
  // middle at 40 - 10 = 30, and each next one 30 lower.
  EXPECT_FLOAT_EQ(c[0]->getPositionY(), 30);
  EXPECT_FLOAT_EQ(c[1]->getPositionY(), 0);
  EXPECT_FLOAT_EQ(c[2]->getPositionY(), -30);
}

}  // namespace
}  // namespace engine
