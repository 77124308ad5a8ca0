// A won stage drawn offscreen and kept as build/<flavour>/playscene/clear_<moment>.png
// for a look: the stamp window, the coin count-up, the bonus sweep turning
// the moves left into specials, the piggy window and the result window. The
// checks are coarse: each window puts its own colours where they belong.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "SaveStoreFixture.h"
#include "board/BlocksManager.h"
#include "board/FrameManager.h"
#include "core/TranslateManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/HeadlessAudio.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/Bitmap.h"
#include "engine/platform/Random.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/render/gl/GLViewImpl.h"
#include "engine/scene/Director.h"
#include "engine/scene/Renderer.h"
#include "play/Puzzle.h"

namespace {

namespace fs = std::filesystem;
using engine::Director;

class ClearScreenshotTest : public savetest::SaveStoreTest {
 protected:
  void SetUp() override {
    savetest::SaveStoreTest::SetUp();
    const char* build = std::getenv("KAMBRI_BINARY_DIR");
    ASSERT_NE(build, nullptr);
    build_ = build;
    engine::FileUtils::getInstance().addSearchPath(build_ + "/Resources");
    playingStore({{"_clearLevel", "40"},
                  {"_coin", "2300"},
                  {"_star", "12"},
                  {"_pigCoin", "5200"},
                  {"_helpFlg_11", "1"}});
    engine::UserDefault::getInstance().setIntegerForKey("keypig", 1);
    TranslateManager::getInstance()->load();
    BlocksManager::destroyInstance();
    FrameManager::destroyInstance();
    engine::Random::seed(11);
    engine::AudioEngine::setBackend(std::make_shared<engine::HeadlessAudio>(0.05f));
    view_ = engine::gl::GLViewImpl::createOffscreen("playscene", 709, 1536);
    ASSERT_TRUE(view_) << "offscreen GL is required (Mesa EGL surfaceless)";
    Director::getInstance()->setOpenGLView(view_);
    view_->setDesignResolutionSize(709, 1536, engine::ResolutionPolicy::NO_BORDER);
    for (const char* sheet : {"spsheets/main0", "spsheets/main1", "spsheets/main2", "spsheets/main3"})
      ASSERT_GT(
          engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(std::string(sheet) + ".plist"), 0u);
  }
  void TearDown() override {
    Director::destroyInstance();
    engine::AudioEngine::setBackend(nullptr);
    engine::UserDefault::destroyInstance();
    BlocksManager::destroyInstance();
    FrameManager::destroyInstance();
    engine::Random::useSystemSource();
    engine::SpriteFrameCache::getInstance().removeSpriteFrames();
    engine::TextureCache::getInstance().removeAllTextures();
    engine::AutoreleasePool::defaultPool().clear();
    savetest::SaveStoreTest::TearDown();
  }

  void run(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i)
      Director::getInstance()->mainLoop(1.0 / 60);
  }

  engine::Bitmap shoot(const std::string& name) {
    fs::create_directories(build_ + "/playscene");
    const std::string file = build_ + "/playscene/" + name + ".png";
    bool saved = false;
    Director::getInstance()->getRenderer()->captureScreen(file,
                                                          [&](bool ok, const std::string&) { saved = ok; });
    Director::getInstance()->mainLoop(1.0 / 60);
    Director::getInstance()->mainLoop(1.0 / 60);
    EXPECT_TRUE(saved) << file;
    return engine::Bitmap::load(file);
  }

  static std::array<int, 3> px(const engine::Bitmap& shot, float x, float y) {
    const uint8_t* p = shot.at(static_cast<int>(x), shot.height - 1 - static_cast<int>(y));
    return {p[0], p[1], p[2]};
  }

  std::string build_;
  engine::gl::GLViewImpl* view_ = nullptr;
};

// A replay of stage 1 past stage 28, won with six moves left. Stage 1 holds
// no special bean, so the sweep turns the moves left at once.
TEST_F(ClearScreenshotTest, FromTheStampToTheResultWindow) {
  Puzzle* puzzle = Puzzle::create(1, false);
  ASSERT_NE(puzzle, nullptr);
  Director::getInstance()->runWithScene(puzzle);
  run(6.0);
  const engine::Vec2 c(709 / 2.0f, 1536 / 2.0f);
  puzzle->setRivalWaitTime(1e6f);
  puzzle->setCurrentTurn(6);
  puzzle->showCurrentTurn(false);
  puzzle->setGoalCount(0, false, 12);
  puzzle->showConditions();
  ASSERT_EQ(BlocksManager::getInstance()->getClearState(), 1);
  puzzle->showClearWindow0();

  run(1.0);
  engine::Bitmap stamp = shoot("clear_stamp");
  ASSERT_EQ(stamp.width, 709);
  const auto red = px(stamp, c.x, c.y + 120);
  EXPECT_GT(red[0], 150) << "the stamp's red ring over the dimmed board";
  EXPECT_GT(red[0], red[2] + 60);

  run(1.6);
  engine::Bitmap count = shoot("clear_countup");
  EXPECT_NE(puzzle->getChildByTag(Puzzle::kTagClearCoinWindow), nullptr);

  // The sweep: 1.5 s after the count-up began, then 0.25 s real to the
  // turn, whose pieces glow and change over the next 0.4 s.
  run(0.9 + 0.25 + 0.2);
  engine::Bitmap sweep = shoot("clear_sweep");
  EXPECT_EQ(puzzle->getCurrentTurn(), 0);
  run(0.6);
  engine::Bitmap specials = shoot("clear_sweep_specials");

  ASSERT_TRUE([&] {
    for (int i = 0; i < 60 * 60 && BlocksManager::getInstance()->getClearState() != 4; ++i)
      Director::getInstance()->mainLoop(1.0 / 60);
    return BlocksManager::getInstance()->getClearState() == 4;
  }());
  run(2.5);
  engine::Bitmap piggy = shoot("clear_piggy");
  const auto pink = px(piggy, c.x - 240, c.y - 150);
  EXPECT_GT(pink[0], 200) << "the piggy window's light panel";

  run(2.0);
  engine::Bitmap result = shoot("clear_result");
  const auto star = px(result, c.x, c.y + 100);
  EXPECT_GT(star[0], 180) << "the star in the middle of the result window";
  EXPECT_GT(star[1], 140);
  EXPECT_LT(star[2], 140);
}

}  // namespace
