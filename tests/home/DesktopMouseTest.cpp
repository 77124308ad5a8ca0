// The home scene in a real desktop window, played with the mouse: clicks
// queued as SDL mouse events in window points on a window half the design
// size reach the buttons under them, and Escape is the back key. Without a
// display the window opens on SDL's offscreen video driver.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "SaveStoreFixture.h"
#include "board/FrameManager.h"
#include "core/TranslateManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/HeadlessAudio.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/render/gl/GLViewImpl.h"
#include "engine/scene/Director.h"
#include "home/Main.h"
#include "ui/Modal.h"

namespace {

using engine::Director;

class DesktopMouseTest : public savetest::SaveStoreTest {
 protected:
  void SetUp() override {
    savetest::SaveStoreTest::SetUp();
    const char* build = std::getenv("KAMBRI_BINARY_DIR");
    ASSERT_NE(build, nullptr);
    engine::FileUtils::getInstance().addSearchPath(std::string(build) + "/Resources");
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::AudioEngine::setBackend(std::make_shared<engine::HeadlessAudio>(0.05f));
    FrameManager::destroyInstance();
    // Half the design size: window points are not design points.
    view_ = engine::gl::GLViewImpl::createWindow("home", 354, 768, false);
    ASSERT_TRUE(view_) << "a window is required (a display, or SDL's offscreen driver)";
    Director::getInstance()->setOpenGLView(view_);
    view_->setDesignResolutionSize(709, 1536, engine::ResolutionPolicy::NO_BORDER);
    for (const char* sheet :
         {"spsheets/main0.plist", "spsheets/main1.plist", "spsheets/main2.plist", "spsheets/main3.plist"})
      ASSERT_GT(engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet), 0u);
  }
  void TearDown() override {
    Director::destroyInstance();
    engine::AudioEngine::setBackend(nullptr);
    FrameManager::destroyInstance();
    engine::SpriteFrameCache::getInstance().removeSpriteFrames();
    engine::TextureCache::getInstance().removeAllTextures();
    engine::AutoreleasePool::defaultPool().clear();
    savetest::SaveStoreTest::TearDown();
  }

  static void run(int ticks) {
    for (int t = 0; t < ticks; ++t) {
      Director::getInstance()->getOpenGLView()->pollEvents();
      Director::getInstance()->mainLoop(1.0 / 60);
    }
  }

  // Window points of a design point (the window is half size, y down).
  static void click(const engine::Vec2& design) {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    ASSERT_NE(window, nullptr);
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    const int x = static_cast<int>(design.x * w / 709);
    const int y = static_cast<int>((1536 - design.y) * h / 1536);
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event e{};
      e.type = type;
      e.button.windowID = SDL_GetWindowID(window);
      e.button.which = 0;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.x = x;
      e.button.y = y;
      SDL_PushEvent(&e);
    }
  }

  static void escape() {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
      SDL_Event e{};
      e.type = type;
      e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
      e.key.keysym.sym = SDLK_ESCAPE;
      e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
      SDL_PushEvent(&e);
    }
  }

  engine::gl::GLViewImpl* view_ = nullptr;
};

TEST_F(DesktopMouseTest, ClicksOpenTheTentAndEscapeClosesIt) {
  playingStore({{"_clearLevel", "3"}, {"_reviewFlg", "1"}});
  DataManager::getInstance()->setHelpFlg(7, true);
  TranslateManager::getInstance()->load();
  Main* home = Main::create(false);
  Director::getInstance()->runWithScene(home);
  run(30);

  // The tent stands in the bottom-left corner.
  click(engine::Vec2(110, 90));
  run(30);
  Modal* tent = home->getChildByTag<Modal*>(Main::kWindowTag);
  ASSERT_NE(tent, nullptr) << "the click reached the tent";
  EXPECT_TRUE(tent->getCloseOkFlg());

  escape();
  run(2);
  EXPECT_FALSE(tent->getCloseOkFlg()) << "Escape is the back key";
  run(30);
  EXPECT_EQ(home->getChildByTag(Main::kWindowTag), nullptr);

  // The help button at the top left.
  click(engine::Vec2(54.5f, 1476));
  run(30);
  EXPECT_NE(home->getChildByTag(Main::kStoryTag), nullptr) << "the help list";
}

}  // namespace
