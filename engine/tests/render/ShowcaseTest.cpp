// A screen that uses every drawing node at once, drawn offscreen at the
// design size and kept as build/<flavour>/render_showcase.png for a look.
// The checks are coarse: each part put some ink where it should.

#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/Label.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/render/gl/GLRenderer.h"
#include "engine/render/gl/GLViewImpl.h"
#include "engine/render/gl/ReadPixels.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

// Composes two screens offscreen at 709 x 1536, runs them through the Director's main loop and
// saves each as a PNG in the folder named by KAMBRI_BINARY_DIR. The first screen is mostly made of
// pictures painted by gradient(), and its PNG is loaded back to check a few pixels. The second
// draws from the sprite sheets and checks that enough frames load, that names resolve and that the
// capture succeeds. A capture reports through a callback on a later tick, so the loop has to run
// on after the request. Both tests use the Director singleton and the autorelease pool, and clear
// them at the end.
Texture2D* gradient(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  Bitmap bm(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = bm.at(x, y);
      // Runs from 0 in the first row to just under 1 in the last, so each channel climbs from 60%
      // to nearly its full value: 250 starts at about 150.
      float t = static_cast<float>(y) / h;
      p[0] = static_cast<uint8_t>(r * (0.6f + 0.4f * t));
      p[1] = static_cast<uint8_t>(g * (0.6f + 0.4f * t));
      p[2] = static_cast<uint8_t>(b * (0.6f + 0.4f * t));
      // Rounded corners so blending and clipping show.
      int cx = std::min(x, w - 1 - x), cy = std::min(y, h - 1 - y);
      // Cuts what lies more than 12 pixels from the corner circle's centre. At cx = cy = 0 the sum
      // is 144 + 144 = 288, which is cut; at cx = cy = 4 it is 64 + 64 = 128, which stays.
      bool cut = cx < 12 && cy < 12 && (12 - cx) * (12 - cx) + (12 - cy) * (12 - cy) > 144;
      p[3] = cut ? 0 : 255;
    }
  return Texture2D::createWithBitmap(std::move(bm));
}

TEST(ShowcaseTest, EveryDrawingNodeOnOneScreen) {
  auto* view = gl::GLViewImpl::createOffscreen("showcase", 709, 1536);
  ASSERT_TRUE(view);
  Director* director = Director::getInstance();
  director->setOpenGLView(view);
  view->setDesignResolutionSize(709, 1536, ResolutionPolicy::NO_BORDER);
  Scene* scene = Scene::create();
  scene->addChild(LayerColor::create(Color4B(40, 44, 60, 255)));

  // A window: nine-patch frame with a wrapped title.
  Scale9Sprite* window = Scale9Sprite::createWithSpriteFrame(
      SpriteFrame::createWithTexture(gradient(96, 96, 250, 240, 220), Rect(0, 0, 96, 96)),
      Rect(30, 30, 36, 36));
  // The inner rectangle above leaves a 30-pixel border on each side (30 + 36 + 30 = 96). The
  // corners keep that size while the rest stretches to fill the window.
  window->setContentSize(Size(580, 420));
  window->setPosition(354.5f, 1200);
  scene->addChild(window);
  Label* title = Label::createWithSystemFont(
      "Lives are full again! ライフが回復しました。생명이 회복되었습니다. 生命已恢復。", "", 30);
  title->setMaxLineWidth(450);
  title->setAlignment(TextHAlignment::CENTER);
  title->setColor(Color3B(94, 75, 63));
  // Measured inside the window, where 290 is half of the 580 width. Lines wrapped at 450 leave 65
  // free on either side.
  title->setPosition(290, 260);
  window->addChild(title);

  // Tinted, flipped and glowing sprites.
  for (int i = 0; i < 5; ++i) {
    Sprite* s = Sprite::createWithTexture(gradient(90, 90, 255, 255, 255));
    s->setPosition(110 + i * 120.0f, 900);
    // At i = 4 red is 255 - 160 = 95 and green 120 + 120 = 240, so both stay within a byte.
    s->setColor(Color3B(static_cast<uint8_t>(255 - i * 40), static_cast<uint8_t>(120 + i * 30), 200));
    s->setRotation(i * 15.0f);
    if (i == 4) s->setBlendFunc(BlendFunc::ADDITIVE);
    scene->addChild(s);
  }

  // Gauges: a bar filling upward and a radial timer.
  ProgressTimer* bar = ProgressTimer::create(Sprite::createWithTexture(gradient(60, 240, 255, 80, 80)));
  bar->setType(ProgressTimer::Type::BAR);
  // Together with the change rate below, this makes the bar grow in y only, starting from its
  // bottom edge.
  bar->setMidpoint(Vec2(0, 0));
  bar->setBarChangeRate(Vec2(0, 1));
  bar->setPercentage(65);
  bar->setPosition(120, 600);
  scene->addChild(bar);
  ProgressTimer* radial = ProgressTimer::create(Sprite::createWithTexture(gradient(200, 200, 80, 200, 255)));
  // No type is set because a new timer is already radial.
  radial->setPercentage(70);
  radial->setPosition(354.5f, 600);
  scene->addChild(radial);

  // An iris: a black veil with a round hole (inverted clip, alpha threshold 0).
  Bitmap hole(160, 160);
  for (int y = 0; y < 160; ++y)
    for (int x = 0; x < 160; ++x) {
      // 79.5 is the middle of pixels 0 to 159, which keeps the disc symmetric.
      float dx = x - 79.5f, dy = y - 79.5f;
      hole.at(x, y)[3] = dx * dx + dy * dy < 80 * 80 ? 255 : 0;
    }
  Sprite* stencil = Sprite::createWithTexture(Texture2D::createWithBitmap(std::move(hole)));
  stencil->setPosition(580, 600);
  ClippingNode* iris = ClippingNode::create(stencil);
  // Inverting makes the veil draw where the stencil's alpha is not above the threshold, which is
  // outside the disc.
  iris->setInverted(true);
  iris->setAlphaThreshold(0);
  LayerColor* veil = LayerColor::create(Color4B(0, 0, 0, 200), 240, 240);
  // A layer is placed by its bottom-left corner: 460 + 120 = 580 and 480 + 120 = 600 put the
  // veil's middle on the stencil.
  veil->setPosition(460, 480);
  iris->addChild(veil);
  scene->addChild(iris);

  // A picture composed in a render texture, shown upright.
  RenderTexture* rt = RenderTexture::create(200, 120);
  Sprite* a = Sprite::createWithTexture(gradient(200, 120, 120, 220, 120));
  // Flipped while composing because the sprite that shows the finished texture has no flip of its
  // own.
  a->setFlippedY(true);
  a->setPosition(100, 60);
  Sprite* b = Sprite::createWithTexture(gradient(80, 60, 255, 210, 60));
  b->setFlippedY(true);
  b->setPosition(40, 30);
  // Drawing into the texture has to happen between this call and end(). The transparent clear lets
  // the screen show through the cut corners.
  rt->beginWithClear(0, 0, 0, 0);
  rt->visitNode(a);
  rt->visitNode(b);
  rt->end();
  Sprite* combined =
      Sprite::createWithSpriteFrame(SpriteFrame::createWithTexture(rt->getTexture(), Rect(0, 0, 200, 120)));
  combined->setPosition(354.5f, 300);
  scene->addChild(combined);

  // Numbers in the number font and a particle burst.
  const char* build = std::getenv("KAMBRI_BINARY_DIR");
  ASSERT_NE(build, nullptr);
  Label* numbers = Label::createWithTTF("12,345  x 3  ∞",
                                        std::string(build) + "/Resources/fonts/logotypejp_mp_b_1.1.ttf", 50);
  ASSERT_TRUE(numbers);
  numbers->setAdditionalKerning(-2);
  numbers->setPosition(354.5f, 120);
  scene->addChild(numbers);
  ParticleConfig burst;
  burst.maxParticles = 60;
  burst.life = 1.5f;
  burst.angleVariance = 180;
  burst.speed = 120;
  burst.startSize = 24;
  burst.startColor = Color4F(1, 0.85f, 0.2f, 1);
  burst.additive = true;
  ParticleSystemQuad* fx = ParticleSystemQuad::createWithConfig(burst);
  fx->setPosition(600, 160);
  scene->addChild(fx);

  director->runWithScene(scene);
  // Half a second of game time against a particle life of 1.5 seconds, so the burst is in flight
  // when captured.
  for (int i = 0; i < 30; ++i) director->mainLoop(1.0 / 60);
  std::string file = std::string(build) + "/render_showcase.png";
  bool saved = false;
  // The callback writes to a local by reference, so it has to run before the test returns. The two
  // ticks below draw the frame and deliver the report.
  director->getRenderer()->captureScreen(file, [&](bool ok, const std::string&) { saved = ok; });
  director->mainLoop(1.0 / 60);
  director->mainLoop(1.0 / 60);  // the capture reports at the start of the next tick
  EXPECT_TRUE(saved);

  Bitmap shot = Bitmap::load(file);
  ASSERT_EQ(shot.width, 709);
  ASSERT_EQ(shot.height, 1536);
  auto px = [&](int x, int y) {  // design point, y up
    // Image rows run top first: y = 1200 is row 335.
    const uint8_t* p = shot.at(x, 1535 - y);
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  EXPECT_GT(px(354, 1200)[0], 150);                   // the window's light inside
  // The bare background is (40, 44, 60), so red plus green is 84. Under the veil red drops to 40 *
  // 55 / 255, about 8, which is why 30 and 20 separate hole from veil.
  EXPECT_LT(px(580, 600)[0] + px(580, 600)[1], 400);  // through the iris hole: the dark background...
  EXPECT_GT(px(580, 600)[0], 30);                     // ...not the veil's near-black
  EXPECT_LT(px(470, 490)[0], 20);                     // the veil outside the hole
  // The bar spans y 480 to 720 and 65% of 240 is 156, so it is filled up to 636: 540 lies inside
  // and 710 above.
  EXPECT_GT(px(120, 540)[0], 150);                    // the lower part of the bar is filled
  EXPECT_LT(px(120, 710)[0], 60);                     // its top part is not

  // The director goes first, so that whatever its teardown leaves to the pool is freed by the
  // clear.
  Director::destroyInstance();
  AutoreleasePool::defaultPool().clear();
}

// The generated sprite sheets, as the boot layer loads them, on one screen.
TEST(ShowcaseTest, GeneratedSheetsLoadAndDraw) {
  SpriteFrameCache& frames = SpriteFrameCache::getInstance();
  size_t loaded = 0;
  for (const char* base : {"spsheets/main0", "spsheets/main1", "spsheets/main2", "spsheets/main3"}) {
    loaded += frames.addSpriteFramesWithFile(std::string(base) + ".plist", std::string(base) + ".png");
  }
  // No frames from all four lists means the sheets are absent, which skips the test before any
  // view or director exists. Once something loads, the total must pass 100.
  if (loaded == 0) GTEST_SKIP() << "the asset generator has not produced the sheets in this build";
  EXPECT_GT(loaded, 100u);

  auto* view = gl::GLViewImpl::createOffscreen("sheets", 709, 1536);
  ASSERT_TRUE(view);
  Director* director = Director::getInstance();
  director->setOpenGLView(view);
  view->setDesignResolutionSize(709, 1536, ResolutionPolicy::NO_BORDER);
  Scene* scene = Scene::create();
  scene->addChild(LayerColor::create(Color4B(250, 245, 235, 255)));
  // Looks the name up among the frames loaded above, so the sheets must be in the cache before
  // this point.
  Scale9Sprite* window = Scale9Sprite::createWithSpriteFrameName("window_waku.png", Rect(90, 90, 90, 90));
  ASSERT_TRUE(window);
  window->setContentSize(Size(580, 700));
  window->setPosition(354.5f, 900);
  scene->addChild(window);
  Label* text = Label::createWithSystemFont("ライフが回復しました！ Lives are full again.", "", 30);
  text->setMaxLineWidth(450);
  text->setColor(Color3B(94, 75, 63));
  text->setPosition(290, 560);
  window->addChild(text);
  for (int kind = 0; kind < 8; ++kind) {
    char name[32];
    std::snprintf(name, sizeof name, "bean_%02d.png", kind);
    Sprite* bean = Sprite::createWithSpriteFrameName(name);
    ASSERT_TRUE(bean) << name;
    // Two rows of four: kind 5 lands at x = 80 + 90 + 100 = 270, y = 820 - 90 = 730.
    bean->setPosition(80 + (kind % 4) * 90.0f + 100, 820 - (kind / 4) * 90.0f);
    scene->addChild(bean);
  }
  for (const char* name : {"header_st_life.png", "header_st_coin.png", "header_st_star.png"}) {
    ASSERT_TRUE(frames.getSpriteFrameByName(name)) << name;
  }
  Sprite* coin = Sprite::createWithSpriteFrameName("header_st_coin.png");
  coin->setPosition(354.5f, 1400);
  scene->addChild(coin);
  director->runWithScene(scene);
  const char* build = std::getenv("KAMBRI_BINARY_DIR");
  ASSERT_NE(build, nullptr);
  std::string file = std::string(build) + "/render_sheets.png";
  bool saved = false;
  director->getRenderer()->captureScreen(file, [&](bool ok, const std::string&) { saved = ok; });
  director->mainLoop(1.0 / 60);
  director->mainLoop(1.0 / 60);
  EXPECT_TRUE(saved);
  Director::destroyInstance();
  // Both caches are singletons and would otherwise carry these frames and textures into a later
  // test that has a different GL context.
  frames.removeSpriteFrames();
  TextureCache::getInstance().removeAllTextures();
  AutoreleasePool::defaultPool().clear();
}

}  // namespace
}  // namespace engine
