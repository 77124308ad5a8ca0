// A test screen with a button, a scroll view and an animated skeleton,
// drawn offscreen at the design size and kept as
// build/<flavour>/widgets_showcase.png for a look. The checks are coarse:
// each part put its colour where it should, and the scroll view clipped
// its rows to the view.

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/base/AutoreleasePool.h"
#include "engine/platform/Bitmap.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Label.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/render/gl/GLViewImpl.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/spine/SkeletonLoader.h"
#include "engine/spine/SkeletonNode.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

Bitmap solid(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  Bitmap bm(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint8_t* p = bm.at(x, y);
      p[0] = r, p[1] = g, p[2] = b, p[3] = 255;
    }
  }
  return bm;
}

// A little figure: an orange body with a green head on a neck bone that
// waves, and a blue arm; the atlas picture holds the three parts side by side.
void writeFigure(const fs::path& dir) {
  Bitmap sheet(96, 64);
  auto paint = [&](int x0, int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    for (int y = 0; y < h; ++y) {
      for (int x = x0; x < x0 + w; ++x) {
        uint8_t* p = sheet.at(x, y);
        p[0] = r, p[1] = g, p[2] = b, p[3] = 255;
      }
    }
  };
  paint(0, 32, 64, 240, 140, 30);  // body
  paint(32, 32, 32, 60, 200, 90);  // head
  paint(64, 32, 16, 50, 90, 230);  // arm
  ASSERT_TRUE(sheet.save((dir / "figure.png").string()));
  std::ofstream(dir / "figure.atlas") << R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>texture</key><string>figure.png</string>
  <key>frames</key><dict>
    <key>body</key><dict><key>x</key><integer>0</integer><key>y</key><integer>0</integer><key>w</key><integer>32</integer><key>h</key><integer>64</integer></dict>
    <key>head</key><dict><key>x</key><integer>32</integer><key>y</key><integer>0</integer><key>w</key><integer>32</integer><key>h</key><integer>32</integer></dict>
    <key>arm</key><dict><key>x</key><integer>64</integer><key>y</key><integer>0</integer><key>w</key><integer>32</integer><key>h</key><integer>16</integer></dict>
  </dict>
</dict></plist>)";
  std::ofstream(dir / "figure.json") << R"({
  "format": 1,
  "bones": [
    { "name": "root" },
    { "name": "body", "parent": "root", "y": 32 },
    { "name": "neck", "parent": "body", "y": 32 },
    { "name": "arm", "parent": "body", "x": 16, "y": 16 }
  ],
  "slots": [
    { "name": "body", "bone": "body", "attachment": "body", "attachments": { "body": {} } },
    { "name": "arm", "bone": "arm", "attachment": "arm", "attachments": { "arm": { "x": 16 } } },
    { "name": "head", "bone": "neck", "attachment": "head", "attachments": { "head": { "y": 16 } } }
  ],
  "animations": {
    "wave": {
      "bones": {
        "arm":  { "rotate": [ { "time": 0, "angle": -30 }, { "time": 0.5, "angle": 30 }, { "time": 1, "angle": -30 } ] },
        "neck": { "rotate": [ { "time": 0, "angle": -10 }, { "time": 0.5, "angle": 10 }, { "time": 1, "angle": -10 } ] }
      }
    }
  }
})";
}

TEST(WidgetShowcase, ButtonScrollViewAndSkeletonOnOneScreen) {
  const char* build = std::getenv("KAMBRI_BINARY_DIR");
  ASSERT_NE(build, nullptr);
  fs::path dir = fs::temp_directory_path() / ("kambri_showcase_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  writeFigure(dir);
  FileUtils::getInstance().setSearchPaths({dir.string()});

  auto* view = gl::GLViewImpl::createOffscreen("widgets", 709, 1536);
  ASSERT_TRUE(view) << "offscreen GL is required (Mesa EGL surfaceless)";
  Director* director = Director::getInstance();
  director->setOpenGLView(view);
  view->setDesignResolutionSize(709, 1536, ResolutionPolicy::NO_BORDER);
  Scene* scene = Scene::create();
  scene->addChild(LayerColor::create(Color4B(40, 44, 60, 255)));

  // A button from a sprite frame, with a title.
  SpriteFrameCache::getInstance().addSpriteFrame(
      SpriteFrame::createWithTexture(Texture2D::createWithBitmap(solid(240, 90, 230, 60, 90)),
                                     Rect(0, 0, 240, 90)),
      "showcase_button.png");
  ui::Button* button = ui::Button::create("showcase_button.png", "", "", ui::Widget::TextureResType::PLIST);
  ASSERT_NE(button->getRendererNormal(), nullptr);
  button->setTitleFontSize(40);
  button->setTitleText("PLAY");
  button->setPosition(354.5f, 1350);
  scene->addChild(button);

  // A scroll view, 500 x 400, over twelve coloured rows 100 high, with a white bar.
  ui::ScrollView* list = ui::ScrollView::create();
  list->setContentSize(Size(500, 400));
  list->setInnerContainerSize(Size(500, 1200));
  list->setPosition(104.5f, 750);  // view 104-604 x 750-1150
  list->setScrollBarWidth(5);
  list->setScrollBarPositionFromCorner(Vec2(5, 5));
  list->setScrollBarColor(Color3B::WHITE);
  list->setScrollBarOpacity(255);
  for (int i = 0; i < 12; ++i) {
    ui::Layout* row = ui::Layout::create();
    row->setContentSize(Size(600, 96));  // wider than the view: the clip cuts it
    row->setBackGroundColorType(ui::Layout::BackGroundColorType::SOLID);
    row->setBackGroundColor(i % 2 ? Color3B(90, 200, 120) : Color3B(250, 220, 80));
    row->setPosition(0, 1200 - 100.0f * (i + 1));
    Label* label = Label::createWithSystemFont("Row " + std::to_string(i), "", 30);
    label->setColor(Color3B(30, 30, 30));
    label->setPosition(120, 48);
    row->addChild(label);
    list->addChild(row);
  }
  scene->addChild(list);

  // An animated skeleton.
  SkeletonNode* figure = SkeletonNode::create("figure.json", "figure.atlas", 2.0f);
  ASSERT_TRUE(figure->isLoaded());
  figure->setAnimation(0, "wave", true);
  figure->setPosition(354.5f, 250);
  scene->addChild(figure);

  director->runWithScene(scene);
  for (int i = 0; i < 30; ++i) director->mainLoop(1.0 / 60);
  std::string file = std::string(build) + "/widgets_showcase.png";
  bool saved = false;
  director->getRenderer()->captureScreen(file, [&](bool ok, const std::string&) { saved = ok; });
  director->mainLoop(1.0 / 60);
  director->mainLoop(1.0 / 60);  // the capture reports at the start of the next tick
  EXPECT_TRUE(saved);

  Bitmap shot = Bitmap::load(file);
  ASSERT_EQ(shot.width, 709);
  ASSERT_EQ(shot.height, 1536);
  auto px = [&](float x, float y) {  // design point, y up
    const uint8_t* p = shot.at(static_cast<int>(x), 1535 - static_cast<int>(y));
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  auto near = [](std::array<int, 3> got, std::array<int, 3> want) {
    for (int i = 0; i < 3; ++i) {
      if (std::abs(got[i] - want[i]) > 12) return false;
    }
    return true;
  };
  const std::array<int, 3> background{40, 44, 60};
  EXPECT_TRUE(near(px(250, 1350), {230, 60, 90})) << "button picture";
  EXPECT_TRUE(near(px(300, 1140), {250, 220, 80})) << "first row at the top of the list";
  EXPECT_TRUE(near(px(300, 1040), {90, 200, 120})) << "second row";
  EXPECT_TRUE(near(px(650, 1100), background)) << "rows are clipped at the view's right edge";
  EXPECT_TRUE(near(px(300, 700), background)) << "rows below the view are clipped";
  EXPECT_TRUE(near(px(598, 1130), {255, 255, 255})) << "scroll bar at the top right";
  // The figure: body at the origin's upper side, head above it.
  EXPECT_TRUE(near(px(354, 250 + 60), {240, 140, 30})) << "skeleton body";
  EXPECT_TRUE(near(px(354, 250 + 150), {60, 200, 90})) << "skeleton head";

  Director::destroyInstance();
  AutoreleasePool::defaultPool().clear();
  FileUtils::getInstance().resetSearchPaths();
  spine::clearSkeletonCache();
  fs::remove_all(dir);
}

}  // namespace
}  // namespace engine
