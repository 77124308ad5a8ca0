// Buttons on the headless driver: pictures from frames, the touch table,
// zoom on press, disabled and touch-disabled buttons, title-only buttons.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"
#include "engine/testing/HeadlessDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/Menu.h"
#include "engine/ui/ScrollView.h"

namespace engine::ui {
namespace {

// Drives buttons with simulated touches and compares the events, clicks and visible pictures that
// result. SetUp registers three named frames, make() builds a button from them in the running
// scene, and its two listeners record into events and clicks. Those records last for a whole test,
// so a test that uses several buttons has to reset them or account for earlier taps. The frames go
// into a shared cache and are removed again in TearDown.
class UiButton : public ::testing::Test {
 protected:
  void SetUp() override {
    scene = Scene::create();
    driver.runWithScene(scene);
    driver.tick();
    Texture2D* texture = Texture2D::createWithBitmap(Bitmap(256, 64));
    // All three names share one texture area, so the tests tell the pictures apart by renderer and
    // visibility, not by content or size.
    for (const char* name : {"btn.png", "btn_on.png", "btn_off.png"}) {
      SpriteFrameCache::getInstance().addSpriteFrame(
          SpriteFrame::createWithTexture(texture, Rect(0, 0, 120, 60)), name);
    }
  }
  void TearDown() override {
    for (const char* name : {"btn.png", "btn_on.png", "btn_off.png"}) {
      SpriteFrameCache::getInstance().removeSpriteFrameByName(name);
    }
  }

  // A button from frames centred at (300, 300): it covers 240-360 x 270-330.
  Button* make(const std::string& pressed = "", const std::string& disabled = "btn_off.png") {
    // PLIST makes the names refer to cached sprite frames instead of picture files.
    Button* b = Button::create("btn.png", pressed, disabled, Widget::TextureResType::PLIST);
    b->setPosition(300, 300);
    b->addTouchEventListener([this](Ref*, Widget::TouchEventType t) { events.push_back(t); });
    b->addClickEventListener([this](Ref*) { ++clicks; });
    scene->addChild(b);
    return b;
  }

  HeadlessDriver driver;
  Scene* scene = nullptr;
  std::vector<Widget::TouchEventType> events;
  int clicks = 0;
};

using T = Widget::TouchEventType;

TEST_F(UiButton, PicturesFromFramesSetTheSize) {
  Button* b = make();
  EXPECT_EQ(b->getContentSize(), Size(120, 60));
  ASSERT_NE(b->getRendererNormal(), nullptr);
  EXPECT_EQ(b->getRendererClicked(), nullptr) << "no pressed picture unless given";
  ASSERT_NE(b->getRendererDisabled(), nullptr);
  EXPECT_FALSE(b->getRendererDisabled()->isVisible());
  // A missing frame leaves the picture out but still makes a button.
  Button* missing = Button::create("no_such_frame.png", "", "", Widget::TextureResType::PLIST);
  ASSERT_NE(missing, nullptr);
  EXPECT_EQ(missing->getRendererNormal(), nullptr);
}

TEST_F(UiButton, TouchSequences) {
  struct Row {
    const char* what;
    void (*setUp)(Button*);
    Vec2 down, up;
    std::vector<T> events;
    int clicks;
  };
  const Vec2 in{300, 300}, out{500, 300};
  auto none = [](Button*) {};
  // The point (500, 300) lies to the right of the button's edge at 360. A touch belongs to the
  // button only if it begins inside, and leaving before release turns the end into CANCELED
  // without a click. Opacity 0 and hidden differ: a fully transparent button still takes touches,
  // an invisible one does not.
  const Row rows[] = {
      {"tap", none, in, in, {T::BEGAN, T::ENDED}, 1},
      {"begin inside, end outside", none, in, out, {T::BEGAN, T::MOVED, T::CANCELED}, 0},
      {"begin outside, end inside", none, out, in, {}, 0},
      {"disabled", [](Button* b) { b->setEnabled(false); }, in, in, {}, 0},
      {"touch disabled", [](Button* b) { b->setTouchEnabled(false); }, in, in, {}, 0},
      {"opacity 0", [](Button* b) { b->setOpacity(0); }, in, in, {T::BEGAN, T::ENDED}, 1},
      {"hidden", [](Button* b) { b->setVisible(false); }, in, in, {}, 0},
  };
  for (const Row& r : rows) {
    // The records are shared by all rows, so leftovers would be counted against the next one.
    events.clear();
    clicks = 0;
    Button* b = make();
    r.setUp(b);
    driver.touchDown(r.down);
    // A move to the release point is sent even for a plain tap, which is why a tap can yield three
    // events.
    driver.touchMove(r.up);
    driver.touchUp(r.up);
    // A move that stays inside is reported too; drop it to compare the rest.
    if (r.down == r.up && events.size() == 3) events.erase(events.begin() + 1);
    EXPECT_EQ(events, r.events) << r.what;
    EXPECT_EQ(clicks, r.clicks) << r.what;
    // Without this, the old button would stay at the same spot and could take part in the next
    // row's touches.
    b->removeFromParent();
  }
}

TEST_F(UiButton, DisabledShowsItsPictureAndComesBack) {
  Button* b = make();
  b->setEnabled(false);
  EXPECT_TRUE(b->getRendererDisabled()->isVisible());
  EXPECT_FALSE(b->getRendererNormal()->isVisible());
  driver.tap({300, 300});
  EXPECT_EQ(clicks, 0);
  b->setEnabled(true);
  EXPECT_TRUE(b->getRendererNormal()->isVisible());
  driver.tap({300, 300});
  EXPECT_EQ(clicks, 1);
  // Touch-disabled buttons keep their normal look.
  b->setTouchEnabled(false);
  EXPECT_TRUE(b->getRendererNormal()->isVisible());
}

TEST_F(UiButton, ZoomOnPress) {
  struct Row {
    const char* what;
    float zoom;
    const char* pressed;
    float scaleWhilePressed;
    bool pressedShown;
  };
  // Zoom is an amount added to 1, so a scale of 1.1 while pressed stands for a zoom of 0.1. The
  // last row sets 0.1 too but has a pressed picture, which replaces the zoom and leaves the scale
  // at 1.
  const Row rows[] = {
      {"default zoom", Button::kDefaultZoomScale, "", 1.1f, false},
      {"zoom 0 (header buttons)", 0, "", 1.0f, false},
      {"pressed picture instead of zoom", 0.1f, "btn_on.png", 1.0f, true},
  };
  for (const Row& r : rows) {
    Button* b = make(r.pressed);
    b->setZoomScale(r.zoom);
    driver.touchDown({300, 300});
    EXPECT_NEAR(b->getRendererNormal()->getScale(), r.scaleWhilePressed, 1e-5f) << r.what;
    // A button made without a pressed picture has no clicked renderer, so it may be queried only
    // for rows that gave one.
    if (r.pressedShown) {
      EXPECT_TRUE(b->getRendererClicked()->isVisible()) << r.what;
      EXPECT_FALSE(b->getRendererNormal()->isVisible()) << r.what;
    }
    EXPECT_FLOAT_EQ(b->getScale(), 1.0f) << "the button itself keeps its scale";
    // Release must undo both effects: the scale returns to 1 and the normal picture is shown
    // again.
    driver.touchUp({300, 300});
    EXPECT_FLOAT_EQ(b->getRendererNormal()->getScale(), 1.0f) << r.what;
    EXPECT_TRUE(b->getRendererNormal()->isVisible()) << r.what;
    b->removeFromParent();
  }
}

TEST_F(UiButton, TitleOnlyButtonIsAsLargeAsItsTitle) {
  Button* b = Button::create();
  b->setTitleFontSize(36);
  b->setTitleText("x SKIP x");
  b->setTitleColor(Color3B(255, 255, 0));
  ASSERT_NE(b->getTitleRenderer(), nullptr);
  Size title = b->getTitleRenderer()->getContentSize();
  EXPECT_GT(title.width, 0);
  // With no pictures, the title alone sets the size and so the touch area.
  EXPECT_EQ(b->getContentSize(), title);
  b->setPosition(354, 100);
  b->addClickEventListener([this](Ref*) { ++clicks; });
  scene->addChild(b);
  driver.tap({354, 100});
  EXPECT_EQ(clicks, 1);
  // The button is centred at x = 354, so its edge is half a title width away. This tap lands a
  // full width away and must miss.
  driver.tap({354 + title.width, 100});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(b->getTitleText(), "x SKIP x");
}

TEST_F(UiButton, OpacityAndTintReachThePictures) {
  // An invisible hit area: a picture button at opacity 0 draws nothing and still takes taps.
  Button* b = make("btn_on.png");
  b->setTitleText("link");
  b->setOpacity(0);
  b->setColor(Color3B(146, 146, 146));
  // The casts give the list one element type, since pictures and title are different node classes.
  for (Node* n : {static_cast<Node*>(b->getRendererNormal()), static_cast<Node*>(b->getRendererClicked()),
                  static_cast<Node*>(b->getRendererDisabled()), static_cast<Node*>(b->getTitleRenderer())}) {
    EXPECT_EQ(n->getOpacity(), 0);
  }
  EXPECT_EQ(b->getRendererNormal()->getColor(), Color3B(146, 146, 146));
  // The picture is replaced after the opacity was set, so the new renderer has to take over the
  // button's current opacity when it is created.
  b->loadTextureNormal("btn.png", Widget::TextureResType::PLIST);  // a new picture follows too
  EXPECT_EQ(b->getRendererNormal()->getOpacity(), 0);
  driver.tap({300, 300});
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiButton, CallersChildrenDrawAbovePictures) {
  Button* b = make();
  Node* label = Node::create();
  b->addChild(label);
  const auto& children = b->getChildren();
  // Only the order in the child list is checked: the caller's node has to come last.
  EXPECT_EQ(children.back(), label);
}

TEST_F(UiButton, ButtonInAScrollViewFiresOnTapNotAfterADrag) {
  ScrollView* list = ScrollView::create();
  list->setContentSize(Size(500, 500));
  list->setInnerContainerSize(Size(500, 1000));
  list->setPosition(100, 100);  // view 100-600 x 100-600
  scene->addChild(list);
  Button* b = Button::create("btn.png", "", "", Widget::TextureResType::PLIST);
  b->setPosition(250, 750);  // view y 250: scene (350, 350)
  b->addClickEventListener([this](Ref*) { ++clicks; });
  list->addChild(b);
  // The touch starts on the button and travels 100 points up in 5 steps. Content that follows the
  // finger can keep the button under it until release, so being inside at the end is not enough
  // for a click.
  driver.drag({350, 350}, {350, 450}, 5);
  EXPECT_EQ(clicks, 0);
  // Two seconds let any scrolling left over from the drag run out; the jump then puts the button
  // back at (350, 350) for the tap.
  driver.advance(2);
  list->jumpToTop();
  driver.tap({350, 350});
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiButton, MenuItemFromTwoFiles) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("kambri_close_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  ASSERT_TRUE(Bitmap(40, 40).save((dir / "CloseNormal.png").string()));
  ASSERT_TRUE(Bitmap(40, 40).save((dir / "CloseSelected.png").string()));
  FileUtils::getInstance().setSearchPaths({dir.string()});

  // The selected picture exists, so the null result is due to the missing normal one.
  EXPECT_EQ(MenuItemImage::create("Missing.png", "CloseSelected.png"), nullptr)
      << "no normal picture, no item";
  auto* close = MenuItemImage::create("CloseNormal.png", "CloseSelected.png", [this](Ref*) { ++clicks; });
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->getContentSize(), Size(40, 40));
  close->setPosition(650, 50);
  scene->addChild(Menu::create(close));
  // The touch is held between down and up so that the swap to the selected picture can be seen
  // before release fires the callback.
  driver.touchDown({650, 50});
  EXPECT_TRUE(close->getSelectedImage()->isVisible());
  EXPECT_FALSE(close->getNormalImage()->isVisible());
  driver.touchUp({650, 50});
  EXPECT_EQ(clicks, 1);

  // This test sets the search path itself, and the fixture's TearDown removes only frames, so the
  // path and folder are cleaned up here.
  FileUtils::getInstance().resetSearchPaths();
  fs::remove_all(dir);
}

}  // namespace
}  // namespace engine::ui
