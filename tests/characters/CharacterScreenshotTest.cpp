// A home-like test screen with the rabbit, the sheep and two rivals
// mid-walk, drawn offscreen and kept as build/<flavour>/characters_walk.png
// for a look. The checks are coarse: each character drew itself where it
// stands, and the walkers are ordered by height.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "CharacterFixture.h"
#include "characters/Enemy.h"
#include "characters/Rabit.h"
#include "characters/Sheep.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/Bitmap.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Random.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/gl/GLViewImpl.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/spine/SkeletonLoader.h"

using namespace engine;

TEST(CharacterScreenshot, RabbitSheepAndTwoRivalsMidWalk) {
  const char* build = std::getenv("KAMBRI_BINARY_DIR");
  // generatedResources() falls back to the current directory, but the saved picture has no
  // fallback, so the test stops here without the variable.
  ASSERT_NE(build, nullptr);
  FileUtils::getInstance().setSearchPaths({generatedResources().string()});
  // A fixed seed makes the random choices of the walkers repeat from run to run.
  Random::seed(7);
  auto* view = gl::GLViewImpl::createOffscreen("characters", 709, 1536);
  ASSERT_TRUE(view) << "offscreen GL is required (Mesa EGL surfaceless)";
  Director* director = Director::getInstance();
  director->setOpenGLView(view);
  view->setDesignResolutionSize(709, 1536, ResolutionPolicy::NO_BORDER);
  SpriteFrameCache::getInstance().addSpriteFramesWithFile("spsheets/main0.plist");

  Scene* scene = Scene::create();
  const Color4B sky(170, 215, 240, 255), grass(120, 190, 110, 255);
  scene->addChild(LayerColor::create(sky), -10);
  // The grass lies over the sky and covers the lower 950 of 1536 points. The chosen spots, from y
  // 380 to 860, are all on it.
  scene->addChild(LayerColor::create(grass, 709, 950), -9);

  auto* rabbit = Rabit::create(0, 0.4f);
  auto* sheep = Sheep::create(0.4f);
  auto* rivalA = Enemy::create(2, 0.4f);
  auto* rivalB = Enemy::create(8, 0.4f);
  struct Walker {
    CharaBase* chara;
    Vec2 at;
  };
  std::vector<Walker> walkers = {
      {rabbit, {180, 420}}, {sheep, {520, 380}}, {rivalA, {470, 760}}, {rivalB, {200, 860}}};
  for (auto& w : walkers) scene->addChild(w.chara);
  director->runWithScene(scene);
  director->mainLoop(1.0 / 60);

  // Walk in, then start again from a chosen spot so every one is on screen.
  rabbit->move();
  sheep->move();
  rivalA->move();
  rivalB->move();
  for (auto& w : walkers) {
    w.chara->setPosition(w.at);
    if (w.chara == sheep)
      sheep->loopRandomWalk();
    else
      w.chara->move2(true);
  }
  // 45 frames of 1/60 s are 0.75 s of walking. The walkers have left their spots by then, so the
  // checks below ask each one for its current box and position.
  for (int i = 0; i < 45; ++i) director->mainLoop(1.0 / 60);

  std::string file = std::string(build) + "/characters_walk.png";
  bool saved = false;
  // The callback writes to a local by reference and runs during a later frame, so both frames
  // below must pass before saved is read.
  director->getRenderer()->captureScreen(file, [&](bool ok, const std::string&) { saved = ok; });
  director->mainLoop(1.0 / 60);
  director->mainLoop(1.0 / 60);
  ASSERT_TRUE(saved);

  Bitmap shot = Bitmap::load(file);
  ASSERT_EQ(shot.width, 709);
  ASSERT_EQ(shot.height, 1536);
  for (auto& w : walkers) {
    EXPECT_EQ(w.chara->getState() == CharaBase::Walk || w.chara == sheep, true);
    std::string anim = w.chara->getCurrentAnimationName();
    // rfind with start 0 can match at index 0 alone, which makes this a "starts with" test.
    EXPECT_EQ(anim.rfind("walk_", 0), 0u) << anim;
    // Pixels inside the skeleton's box that are neither sky nor grass.
    Rect box = w.chara->getBoundingBox();
    int painted = 0, total = 0;
    // Every third pixel in both directions is enough for a coarse check and reads about a ninth of
    // the box.
    for (int y = static_cast<int>(box.getMinY()); y < static_cast<int>(box.getMaxY()); y += 3) {
      for (int x = static_cast<int>(box.getMinX()); x < static_cast<int>(box.getMaxX()); x += 3) {
        // Points off the picture are skipped before they are counted, so a box partly off screen
        // is judged by its visible part. The test also keeps at() inside the bitmap.
        if (x < 0 || y < 0 || x >= 709 || y >= 1536) continue;
        // Scene y grows upwards and bitmap rows grow downwards: y 0 is row 1535, y 1535 is row 0.
        const uint8_t* p = shot.at(x, 1535 - y);
        bool background = (p[0] == sky.r && p[1] == sky.g && p[2] == sky.b) ||
                          (p[0] == grass.r && p[1] == grass.g && p[2] == grass.b);
        painted += background ? 0 : 1;
        ++total;
      }
    }
    ASSERT_GT(total, 0);
    EXPECT_GT(painted, total / 5) << "character " << w.chara->getCharaNumber() << " barely drew";
    // A character lower on the screen gets a higher order and covers those behind it: y 420 gives
    // 5914, y 860 gives 5474.
    EXPECT_EQ(w.chara->getLocalZOrder(), 6334 - static_cast<int>(w.chara->getPositionY()));
  }

  // This test sets up the director itself, without the fixture, so it must hand back the global
  // state by hand: director, pooled objects, search paths, skeleton cache and random source.
  Director::destroyInstance();
  AutoreleasePool::defaultPool().clear();
  FileUtils::getInstance().resetSearchPaths();
  spine::clearSkeletonCache();
  Random::useSystemSource();
}
