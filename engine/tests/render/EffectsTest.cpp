// Drawing nodes beyond plain sprites: nine-patches, clipping, progress
// timers, render textures, labels, particles and screen capture.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>

#include "RenderFixture.h"
#include "engine/base/EngineQueue.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/Label.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Actions.h"
#include "engine/scene/Layer.h"
#include "engine/scene/NullRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/testing/HeadlessDriver.h"

namespace engine::testing {
namespace {

const Pixel kBlack{0, 0, 0, 255};
const Pixel kRed{255, 0, 0, 255};
const Pixel kGreen{0, 255, 0, 255};
const Pixel kBlue{0, 0, 255, 255};
const Pixel kWhite{255, 255, 255, 255};

using EffectsTest = RenderFixture;

// A 30 x 30 frame: 10-pixel red corners, green edges, blue centre.
SpriteFrame* ninePatchFrame() {
  Bitmap b(30, 30);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 30; ++x) {
      // Two edge flags pick the colour: both set is a corner, one is an edge, none is the centre.
      // At (5, 15) edgeX alone holds, so the pixel is green.
      bool edgeX = x < 10 || x >= 20, edgeY = y < 10 || y >= 20;
      uint8_t* p = b.at(x, y);
      p[0] = edgeX && edgeY ? 255 : 0;
      p[1] = edgeX != edgeY ? 255 : 0;
      p[2] = !edgeX && !edgeY ? 255 : 0;
      p[3] = 255;
    }
  Texture2D* t = Texture2D::createWithBitmap(std::move(b));
  // Sampling without smoothing keeps stretched parts in pure colours, so the tests can compare
  // pixels exactly.
  t->setAliasTexParameters();
  return SpriteFrame::createWithTexture(t, Rect(0, 0, 30, 30));
}

TEST_F(EffectsTest, NinePatchKeepsItsCornersAtAnySize) {
  struct Case {
    float w, h;
  };
  for (const Case& c : {Case{30, 30}, Case{160, 60}, Case{60, 180}}) {
    SCOPED_TRACE(::testing::Message() << c.w << " x " << c.h);
    root_->removeAllChildren();
    Scale9Sprite* s = Scale9Sprite::createWithSpriteFrame(ninePatchFrame(), Rect(10, 10, 10, 10));
    ASSERT_TRUE(s);
    s->setContentSize(Size(c.w, c.h));
    s->setAnchorPoint(Vec2::ZERO);
    s->setPosition(10, 10);
    root_->addChild(s);
    Bitmap b = render();
    // First and last pixel of the sprite on each axis: 160 x 60 at (10, 10) covers x 10 to 169 and
    // y 10 to 69.
    int x0 = 10, y0 = 10, x1 = 10 + static_cast<int>(c.w) - 1, y1 = 10 + static_cast<int>(c.h) - 1;
    // Corners are 10 points whatever the size.
    for (auto [x, y] : {std::pair{x0 + 1, y0 + 1},
                        {x1 - 1, y0 + 1},
                        {x0 + 1, y1 - 1},
                        {x1 - 1, y1 - 1},
                        {x0 + 8, y0 + 8},
                        {x1 - 8, y1 - 8}}) {
      // Offset 8 is the ninth pixel of a corner, so a cap of eight pixels or fewer fails here.
      EXPECT_EQ(at(b, x, y), kRed) << x << ", " << y;
    }
    EXPECT_EQ(at(b, x0 + 2, (y0 + y1) / 2), kGreen);  // left edge stretched along y only
    EXPECT_EQ(at(b, (x0 + x1) / 2, (y0 + y1) / 2), kBlue);
    EXPECT_EQ(at(b, (x0 + x1) / 2, y0 + 2), kGreen);  // bottom edge stretched along x only
    EXPECT_EQ(at(b, x1 + 2, y0 + 2), kBlack);
  }
}

// The two caps on an axis ask for 20 units but only 10 are there, so they must shrink to share it.
// The sprite covers 50 to 59: 51 and 58 both fall in red corners, and 61 lies outside.
TEST_F(EffectsTest, NinePatchTooSmallForItsCapsShrinksThem) {
  Scale9Sprite* s = Scale9Sprite::createWithSpriteFrame(ninePatchFrame(), Rect(10, 10, 10, 10));
  s->setContentSize(Size(10, 10));
  s->setAnchorPoint(Vec2::ZERO);
  s->setPosition(50, 50);
  root_->addChild(s);
  Bitmap b = render();
  EXPECT_EQ(at(b, 51, 51), kRed);
  EXPECT_EQ(at(b, 58, 58), kRed);
  EXPECT_EQ(at(b, 61, 61), kBlack);
}

TEST_F(EffectsTest, ClippingShowsInsideOrOutsideTheStencil) {
  struct Case {
    const char* what;
    bool inverted;
    float threshold;
    // Expected colours at three probes: in the opaque part of the stencil, outside it, and in its
    // transparent third.
    Pixel inside, outside, inTransparentPart;
  };
  const Case cases[] = {
      {"plain", false, 1.0f, kWhite, kBlack, kWhite},
      {"inverted", true, 1.0f, kBlack, kWhite, kBlack},
      {"inverted, alpha threshold 0", true, 0.0f, kBlack, kWhite, kWhite},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    root_->removeAllChildren();
    // Stencil: a 60 x 60 square whose right third is fully transparent.
    Bitmap mask(60, 60);
    // Centred on (100, 100), the mask covers 70 to 129 on each axis and is opaque up to x = 109,
    // so the probe at x = 125 falls in the transparent third.
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 60; ++x) mask.at(x, y)[3] = x < 40 ? 255 : 0;
    Sprite* stencil = Sprite::createWithTexture(Texture2D::createWithBitmap(std::move(mask)));
    stencil->setPosition(100, 100);
    ClippingNode* clip = ClippingNode::create(stencil);
    clip->setInverted(c.inverted);
    // At threshold 1 the transparent third still counts as stencil; at 0 it does not. With
    // inversion and threshold 0, x = 125 is therefore outside the stencil and shows white.
    clip->setAlphaThreshold(c.threshold);
    LayerColor* veil = LayerColor::create(Color4B::WHITE, kW, kH);
    clip->addChild(veil);
    root_->addChild(clip);
    Bitmap b = render();
    EXPECT_EQ(at(b, 90, 100), c.inside);
    EXPECT_EQ(at(b, 20, 20), c.outside);
    EXPECT_EQ(at(b, 125, 100), c.inTransparentPart);
  }
}

TEST_F(EffectsTest, ClippingFollowsItsStencilsScale) {
  Sprite* stencil = Sprite::createWithTexture(solidTexture(20, 20, kWhite));
  stencil->setPosition(100, 100);
  ClippingNode* clip = ClippingNode::create(stencil);
  clip->addChild(LayerColor::create(Color4B::RED, kW, kH));
  root_->addChild(clip);
  // At scale 1 the stencil spans 90 to 109 and misses x = 125; at scale 3 it spans 70 to 129 and
  // covers it.
  EXPECT_EQ(at(render(), 125, 100), kBlack);
  stencil->setScale(3);
  EXPECT_EQ(at(render(), 125, 100), kRed);
  // Nothing of the stencil itself shows, and drawing after the clip is unclipped.
  Sprite* after = Sprite::createWithTexture(solidTexture(10, 10, kGreen));
  after->setPosition(10, 10);
  // Added later, so it is drawn after the clip; were the clipping still in force, (10, 10) would
  // stay black, being outside the hole.
  root_->addChild(after);
  Bitmap b = render();
  EXPECT_EQ(at(b, 10, 10), kGreen);
  EXPECT_EQ(at(b, 100, 100), kRed);
}

TEST_F(EffectsTest, TheHoleMovesWithTheClipAndItsParentOnTheStage) {
  Sprite* stencil = Sprite::createWithTexture(solidTexture(20, 20, kWhite));
  stencil->setPosition(100, 100);
  ClippingNode* clip = ClippingNode::create(stencil);
  clip->addChild(LayerColor::create(Color4B::RED, kW, kH));
  Node* holder = Node::create();
  holder->addChild(clip);
  Scene* scene = Scene::create();
  scene->addChild(holder);
  Director* director = Director::getInstance();
  director->runWithScene(scene);
  director->mainLoop(0);
  EXPECT_EQ(at(gl::readPixels(0, 0, kW, kH), 100, 100), kRed);
  // The stencil's place is relative to the clip, so the hole goes from (100, 100) to (50, 100),
  // then to (50, 140) when the holder is raised by 40.
  clip->setPosition(-50, 0);
  director->mainLoop(1.0 / 60);
  Bitmap b = gl::readPixels(0, 0, kW, kH);
  EXPECT_EQ(at(b, 100, 100), kBlack);
  EXPECT_EQ(at(b, 50, 100), kRed);
  holder->setPosition(0, 40);
  director->mainLoop(1.0 / 60);
  b = gl::readPixels(0, 0, kW, kH);
  EXPECT_EQ(at(b, 50, 100), kBlack);
  EXPECT_EQ(at(b, 50, 140), kRed);
}

TEST_F(EffectsTest, StencilRunsItsActionsLikeAChild) {
  // The iris: the stencil grows by an action while the clip is on the stage.
  Sprite* stencil = Sprite::createWithTexture(solidTexture(20, 20, kWhite));
  stencil->setPosition(100, 100);
  // At scale 0 the stencil covers nothing, and the inverted clip shows black everywhere, even at
  // its centre.
  stencil->setScale(0);
  // The action is started before the stencil is on the stage. The test never adds the stencil as a
  // child, so the clip has to pass entering and leaving the stage on to it.
  stencil->runAction(ScaleTo::create(1.0f, 5.0f));
  ClippingNode* iris = ClippingNode::create(stencil);
  iris->setInverted(true);
  iris->addChild(LayerColor::create(Color4B::BLACK, kW, kH));
  Scene* scene = Scene::create();
  scene->addChild(LayerColor::create(Color4B::WHITE, kW, kH));
  scene->addChild(iris);
  Director* director = Director::getInstance();
  director->runWithScene(scene);
  director->mainLoop(0);
  EXPECT_EQ(at(gl::readPixels(0, 0, kW, kH), 100, 100), kBlack);  // closed
  // 61 steps of 1/60 pass the action's one second, with one step to spare for rounding.
  for (int i = 0; i < 61; ++i) director->mainLoop(1.0 / 60);
  EXPECT_FLOAT_EQ(stencil->getScale(), 5.0f);
  Bitmap open = gl::readPixels(0, 0, kW, kH);
  // Scale 5 makes the hole 100 wide, 50 to 149: x = 145 is open and (5, 5) still black.
  EXPECT_EQ(at(open, 100, 100), kWhite);
  EXPECT_EQ(at(open, 145, 100), kWhite);
  EXPECT_EQ(at(open, 5, 5), kBlack);
  // Leaving the stage stops the stencil's actions with the clip's.
  RefPtr<ClippingNode> keep(iris);
  // Half of this one-second action would run in the 30 steps below if it were not stopped; an
  // unchanged scale of 5 shows it did not.
  stencil->runAction(ScaleTo::create(1.0f, 1.0f));
  iris->removeFromParent();
  for (int i = 0; i < 30; ++i) director->mainLoop(1.0 / 60);
  EXPECT_FLOAT_EQ(stencil->getScale(), 5.0f);
}

TEST_F(EffectsTest, NestedClipsShowOnlyWhereBothAllow) {
  // Outer clip: the left half of the screen; inner clip (inverted): a square
  // in the middle. Content shows in the left half, outside the square.
  Sprite* half = Sprite::createWithTexture(solidTexture(100, 200, kWhite));
  half->setAnchorPoint(Vec2::ZERO);
  ClippingNode* outer = ClippingNode::create(half);
  Sprite* square = Sprite::createWithTexture(solidTexture(40, 40, kWhite));
  square->setPosition(100, 100);
  ClippingNode* inner = ClippingNode::create(square);
  // A pixel must pass both tests: left of x = 100 for the outer clip, outside the 80 to 119 square
  // for the inner one. (90, 100) passes the first only, (150, 30) the second only, and (110, 100)
  // neither.
  inner->setInverted(true);
  inner->addChild(LayerColor::create(Color4B::RED, kW, kH));
  outer->addChild(inner);
  root_->addChild(outer);
  Bitmap b = render();
  EXPECT_EQ(at(b, 30, 30), kRed);     // left half, outside the square
  EXPECT_EQ(at(b, 90, 100), kBlack);  // inside the square
  EXPECT_EQ(at(b, 150, 30), kBlack);  // right half
  EXPECT_EQ(at(b, 110, 100), kBlack);
}

TEST_F(EffectsTest, GroupOpacityFadesAWholeSceneAsTheCrossFadeDoes) {
  Sprite* s = Sprite::createWithTexture(solidTexture(60, 60, kWhite));
  s->setPosition(100, 100);
  FrameInfo info;
  info.visibleRect = Rect(0, 0, kW, kH);
  // The frame is driven by hand here, without the director. The push and pop must pair up inside
  // one frame, with the group's drawing between them.
  renderer_->beginFrame(info);
  renderer_->pushGroupOpacity(128);
  s->visit(renderer_, AffineTransform::IDENTITY, Node::FLAGS_TRANSFORM_DIRTY);
  renderer_->popGroupOpacity();
  renderer_->endFrame();
  Bitmap b = gl::readPixels(0, 0, kW, kH);
  // 128 of 255 over black turns white into about 128; near() leaves room for rounding.
  EXPECT_TRUE(near(at(b, 100, 100), Pixel{128, 128, 128, 255}));
}

TEST(ViewTest, NoBorderShowsTheVisibleCentreAtTheFrameCentre) {
  struct Case {
    float frameW, frameH;
  };
  // Taller and wider screens than the design: one axis is cut, the centre stays.
  for (const Case& c : {Case{100, 300}, Case{300, 300}}) {
    auto* view =
        gl::GLViewImpl::createOffscreen("view", static_cast<int>(c.frameW), static_cast<int>(c.frameH));
    ASSERT_TRUE(view);
    Director* director = Director::getInstance();
    director->setOpenGLView(view);
    view->setDesignResolutionSize(709, 1536, ResolutionPolicy::NO_BORDER);
    Scene* scene = Scene::create();
    Sprite* dot = Sprite::create();
    // The sprite has no picture, so the rectangle gives it its size and the tint its colour.
    dot->setTextureRect(Rect(0, 0, 40, 40));
    dot->setColor(Color3B(0, 255, 0));
    // At 100 x 300 the scale is the larger of 100/709 and 300/1536, about 0.195, so the visible
    // width is 512 of 709 starting at 98.5; 98.5 + 256 gives 354.5. At 300 x 300 the height is cut
    // instead: 709 of 1536 from 413.5, with its centre at 768.
    Vec2 centre = director->getVisibleOrigin() +
                  Vec2(director->getVisibleSize().width / 2, director->getVisibleSize().height / 2);
    EXPECT_NEAR(centre.x, 354.5f, 0.01);
    EXPECT_NEAR(centre.y, 768, 0.01);
    dot->setPosition(centre);
    scene->addChild(dot);
    director->runWithScene(scene);
    director->mainLoop(1.0 / 60);
    Bitmap b = gl::readPixels(0, 0, static_cast<int>(c.frameW), static_cast<int>(c.frameH));
    const uint8_t* mid = b.at(static_cast<int>(c.frameW / 2), static_cast<int>(c.frameH / 2));
    EXPECT_EQ(mid[1], 255);
    // The dot stays small on screen, about 8 pixels at the first scale, so the corner shows no
    // green.
    EXPECT_EQ(b.at(1, 1)[1], 0);
    // This test has no fixture, so each round takes down its director itself; clearing the pool
    // then lets go of autoreleased objects before the next view is made.
    Director::destroyInstance();
    AutoreleasePool::defaultPool().clear();
  }
}

TEST_F(EffectsTest, ProgressBarsFillFromTheirMidpoint) {
  struct Case {
    const char* what;
    Vec2 rate;
    float percent;
    std::pair<int, int> filled, empty;  // design points inside the 100 x 100 picture at (50, 50)
  };
  // The 100 x 100 picture starts at (50, 50). At 30% upward the fill ends at y = 80, so y = 70 is
  // white and 90 black; at 25% rightward it ends at x = 75, between 65 and 80. For the full bar
  // the empty point (40, 40) lies outside the picture.
  const Case cases[] = {
      {"upward at 30%", Vec2(0, 1), 30, {140, 70}, {60, 90}},
      {"rightward at 25%", Vec2(1, 0), 25, {65, 140}, {80, 60}},
      {"full", Vec2(0, 1), 100, {60, 145}, {40, 40}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    root_->removeAllChildren();
    ProgressTimer* bar = ProgressTimer::create(Sprite::createWithTexture(solidTexture(100, 100, kWhite)));
    bar->setType(ProgressTimer::Type::BAR);
    // Midpoint (0, 0) anchors the fill at the left and bottom; the rate says which axis grows with
    // the percentage, while an axis of rate 0 stays full.
    bar->setMidpoint(Vec2(0, 0));
    bar->setBarChangeRate(c.rate);
    bar->setPercentage(c.percent);
    bar->setAnchorPoint(Vec2::ZERO);
    bar->setPosition(50, 50);
    root_->addChild(bar);
    Bitmap b = render();
    EXPECT_EQ(at(b, c.filled.first, c.filled.second), kWhite);
    EXPECT_EQ(at(b, c.empty.first, c.empty.second), kBlack);
  }
}

TEST_F(EffectsTest, RadialProgressSweepsClockwiseFromTwelve) {
  ProgressTimer* radial = ProgressTimer::create(Sprite::createWithTexture(solidTexture(100, 100, kWhite)));
  radial->setPosition(100, 100);
  radial->setPercentage(25);  // the top-right quarter
  root_->addChild(radial);
  Bitmap b = render();
  EXPECT_EQ(at(b, 130, 130), kWhite);
  EXPECT_EQ(at(b, 70, 130), kBlack);
  EXPECT_EQ(at(b, 130, 70), kBlack);
  // 62.5% of the circle is 225 degrees. Seen from the centre, (75, 60) is at about 212 degrees
  // clockwise from twelve, just inside; (70, 130) is at 315, still empty.
  radial->setPercentage(62.5f);  // past six o'clock, up to the bottom-left corner
  b = render();
  EXPECT_EQ(at(b, 130, 70), kWhite);
  EXPECT_EQ(at(b, 75, 60), kWhite);
  EXPECT_EQ(at(b, 70, 130), kBlack);
  radial->setPercentage(0);
  EXPECT_EQ(at(render(), 130, 130), kBlack);
}

TEST_F(EffectsTest, RenderTexturePictureIsCompleteBeforeItIsSampled) {
  RenderTexture* rt = RenderTexture::create(80.9f, 40.2f);  // truncated to 80 x 40
  ASSERT_TRUE(rt);
  EXPECT_EQ(rt->getTexture()->getPixelsWide(), 80);
  EXPECT_EQ(rt->getTexture()->getPixelsHigh(), 40);
  // Outside any frame: a red left half, a green top-right quarter.
  Sprite* left = Sprite::createWithTexture(solidTexture(40, 40, kRed));
  left->setPosition(20, 20);
  Sprite* corner = Sprite::createWithTexture(solidTexture(40, 20, kGreen));
  corner->setPosition(60, 30);
  // No screen frame is open, so begin and end have to set up and finish their own drawing; the
  // contents must be ready once end() returns.
  rt->beginWithClear(0, 0, 1, 1);
  rt->visitNode(left);
  rt->visitNode(corner);
  rt->end();
  // A sprite of the texture, flipped to read upright, samples it in the same frame.
  Sprite* shown = Sprite::createWithTexture(rt->getTexture());
  shown->setFlippedY(true);
  shown->setAnchorPoint(Vec2::ZERO);
  shown->setPosition(10, 10);
  root_->addChild(shown);
  Bitmap b = render();
  // The sprite stands at (10, 10), so screen (80, 45) is texture point (70, 35), in the green
  // corner, and (80, 15) is (70, 5), which neither sprite touched.
  EXPECT_EQ(at(b, 20, 20), kRed);
  EXPECT_EQ(at(b, 80, 45), kGreen);
  EXPECT_EQ(at(b, 80, 15), kBlue);  // the clear colour
}

TEST_F(EffectsTest, RenderTextureKeepsOnlyTheLastDrawAndStaysTransparentWhenEmpty) {
  RenderTexture* rt = RenderTexture::create(50, 50);
  Sprite* red = Sprite::createWithTexture(solidTexture(20, 20, kRed));
  red->setPosition(10, 10);
  Sprite* green = Sprite::createWithTexture(solidTexture(20, 20, kGreen));
  green->setPosition(40, 40);
  // Drawn from inside a frame, twice: each pass clears first.
  FrameInfo info;
  info.visibleRect = Rect(0, 0, kW, kH);
  renderer_->beginFrame(info);
  // Both passes nest inside the open screen frame and must be ended before endFrame().
  rt->beginWithClear(0, 0, 0, 0);
  rt->visitNode(red);
  rt->end();
  rt->beginWithClear(0, 0, 0, 0);
  rt->visitNode(green);
  rt->end();
  renderer_->endFrame();
  rt->setPosition(0, 0);
  // Lies below the texture, so a transparent texel reads as blue, which neither sprite contains.
  root_->addChild(LayerColor::create(Color4B(0, 0, 255, 255), kW, kH));
  root_->addChild(rt);  // shows its own (upright) sprite
  Bitmap b = render();
  EXPECT_EQ(at(b, 10, 10), kBlue);  // the first draw is gone; transparent shows the layer below
  EXPECT_EQ(at(b, 40, 40), kGreen);
  rt->clear(0, 0, 0, 0);
  EXPECT_EQ(at(render(), 40, 40), kBlue);
}

TEST_F(EffectsTest, WrappedLabelAtWidth450HasSeveralLines) {
  Label* label = Label::createWithSystemFont(
      "You have run out of lives. Wait until they refill, or use an item to keep playing.", "", 30);
  ASSERT_TRUE(label);
  float oneLineHeight = label->getContentSize().height;
  label->setMaxLineWidth(450);
  EXPECT_GT(label->getStringNumLines(), 1);
  EXPECT_LE(label->getContentSize().width, 450);
  // More than one and a half times the single line means the wrapped lines count in the size.
  EXPECT_GT(label->getContentSize().height, oneLineHeight * 1.5f);
}

TEST_F(EffectsTest, LabelsInEveryLanguageInkTheScreenInTheirColour) {
  struct Case {
    const char* language;
    const char* text;
  };
  const Case cases[] = {{"Japanese", "ハートが足りません"},
                        {"Korean", "하트가 부족합니다"},
                        {"traditional Chinese", "愛心不足"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    root_->removeAllChildren();
    Label* label = Label::createWithSystemFont(c.text, "", 30);
    ASSERT_TRUE(label);
    label->setColor(Color3B(254, 215, 0));
    label->setPosition(100, 100);
    root_->addChild(label);
    Bitmap b = render();
    int inked = 0;
    for (int y = 80; y < 120; ++y)
      for (int x = 0; x < kW; ++x) {
        Pixel p = at(b, x, y);
        // The bounds sit a little off the pure colour (254, 215, 0), so edge pixels softened by
        // smoothing may fall out of the count without failing it.
        if (p[0] > 200 && p[1] > 160 && p[2] < 40) ++inked;
      }
    EXPECT_GT(inked, 150);
  }
}

TEST_F(EffectsTest, TtfLabelFromAMissingFontIsRefused) {
  EXPECT_EQ(Label::createWithTTF("12", "fonts/no_such_font.ttf", 30), nullptr);
  const char* build = std::getenv("KAMBRI_BINARY_DIR");
  // A std::string must not be built from a null pointer, so the test stops here if the variable is
  // unset.
  ASSERT_NE(build, nullptr);
  Label* numbers =
      Label::createWithTTF("12,345", std::string(build) + "/Resources/fonts/logotypejp_mp_b_1.1.ttf", 30);
  ASSERT_TRUE(numbers);
  float width = numbers->getContentSize().width;
  numbers->setAdditionalKerning(-2);
  // The text has six characters, and -2 on each of them, the last included, takes 12 off the
  // width; five gaps alone would take 10 and miss the tolerance of 1.
  EXPECT_NEAR(numbers->getContentSize().width, width - 12, 1);
}

TEST_F(EffectsTest, ParticlesBurstFadeAndRemoveThemselves) {
  ParticleConfig config;
  config.maxParticles = 20;
  config.duration = 0.1f;
  config.life = 0.5f;
  config.speed = 0;
  config.startSize = 40;
  config.startColor = Color4F(1, 1, 1, 1);
  config.endColor = Color4F(1, 1, 1, 1);
  config.additive = true;
  ParticleSystemQuad* fx = ParticleSystemQuad::createWithConfig(config);
  ASSERT_TRUE(fx);
  fx->setAutoRemoveOnFinish(true);
  fx->setPosition(100, 100);
  fx->setName("effect");
  root_->addChild(fx);
  // Six steps of 1/60 use up the 0.1 s duration: emission is over, so isActive() is false, while
  // particles of 0.5 s life remain.
  for (int i = 0; i < 6; ++i) fx->update(1.0f / 60);  // 0.1 s of emission
  EXPECT_GT(fx->getParticleCount(), 0u);
  EXPECT_FALSE(fx->isActive());
  EXPECT_GT(at(render(), 100, 100)[0], 100);  // a glow at the emitter
  // Up to 40 steps, 0.67 s, outlast the remaining life. The name is looked up before each step
  // because the system removes itself when done, and fx may then point at a destroyed object.
  for (int i = 0; i < 40 && root_->getChildByName("effect"); ++i) fx->update(1.0f / 60);
  EXPECT_EQ(root_->getChildByName("effect"), nullptr);
  // A fresh system from a missing file is refused rather than drawn empty.
  EXPECT_EQ(ParticleSystemQuad::create("particles/no_such_system.plist"), nullptr);
}

TEST(ParticleConfigTest, ReadsItsPropertyListWithDefaults) {
  auto dir = std::filesystem::temp_directory_path() / ("kambri_particles_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "burst.plist") << R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>maxParticles</key><integer>40</integer>
  <key>duration</key><real>0.3</real>
  <key>angleVariance</key><real>180</real>
  <key>gravityY</key><real>-300</real>
  <key>startColor</key><array><real>1</real><real>0.5</real><real>0.25</real><real>1</real></array>
  <key>textureFileName</key><string>missing_star.png</string>
  <key>additive</key><true/>
</dict></plist>)";
  bool ok = false;
  // Keys absent from the file keep their defaults, such as angle 90 here; ok reports whether the
  // file itself was read.
  ParticleConfig c = ParticleConfig::fromFile((dir / "burst.plist").string(), &ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(c.maxParticles, 40);
  EXPECT_FLOAT_EQ(c.duration, 0.3f);
  EXPECT_FLOAT_EQ(c.angle, 90);  // default
  EXPECT_FLOAT_EQ(c.angleVariance, 180);
  EXPECT_FLOAT_EQ(c.gravity.y, -300);
  EXPECT_FLOAT_EQ(c.startColor.g, 0.5f);
  EXPECT_FLOAT_EQ(c.endColor.a, 0);  // default fade-out
  EXPECT_TRUE(c.additive);
  // A missing particle picture falls back to the built-in dot.
  ParticleSystemQuad* fx = ParticleSystemQuad::create((dir / "burst.plist").string());
  ASSERT_TRUE(fx);
  EXPECT_NE(fx->getTexture(), nullptr);
  std::filesystem::remove_all(dir);
}

TEST(ParticleConfigTest, AnAbsurdParticleCountIsCapped) {
  auto dir = std::filesystem::temp_directory_path() / ("kambri_particles_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // 1e12 exceeds an int, and casting that or a NaN to int is undefined in C++, so the value has to
  // be checked while it is still floating point. All three must end between 0 and 10000.
  for (const char* count : {"1e12", "-5", "nan"}) {
    SCOPED_TRACE(count);
    std::ofstream(dir / "huge.plist")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<plist version=\"1.0\"><dict><key>maxParticles</key><real>" << count << "</real></dict></plist>";
    ParticleConfig c = ParticleConfig::fromFile((dir / "huge.plist").string());
    EXPECT_GE(c.maxParticles, 0);
    EXPECT_LE(c.maxParticles, 10000);
    EXPECT_TRUE(ParticleSystemQuad::create((dir / "huge.plist").string()));
  }
  ParticleConfig config;
  // A config made in code skips fromFile and its range check, so creation has to cope with two
  // billion by itself.
  config.maxParticles = 2000000000;
  EXPECT_TRUE(ParticleSystemQuad::createWithConfig(config));
  std::filesystem::remove_all(dir);
}

TEST(ParticleConfigTest, NumbersWithoutAFiniteValueTakeTheirDefaults) {
  auto dir = std::filesystem::temp_directory_path() / ("kambri_particles_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // 1e400 overflows a double, while 1e39 fits a double but not a float, so a value must still be
  // finite after narrowing. Each number is judged alone: gravityY keeps its -12 beside a rejected
  // gravityX, and the 0.5 in startColor stays while its neighbours fall back to 1.
  std::ofstream(dir / "odd.plist") << R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>life</key><real>nan</real>
  <key>speed</key><real>inf</real>
  <key>angle</key><real>1e400</real>
  <key>gravityX</key><real>1e39</real>
  <key>gravityY</key><real>-12</real>
  <key>startColor</key><array><real>nan</real><real>-inf</real><real>0.5</real><string>nan</string></array>
  <key>endColorVariance</key><array><real>0.1</real><real>nan</real><real>0</real><real>0</real></array>
</dict></plist>)";
  ParticleConfig c = ParticleConfig::fromFile((dir / "odd.plist").string());
  EXPECT_FLOAT_EQ(c.life, 1);
  EXPECT_FLOAT_EQ(c.speed, 100);
  EXPECT_FLOAT_EQ(c.angle, 90);
  EXPECT_FLOAT_EQ(c.gravity.x, 0);
  EXPECT_FLOAT_EQ(c.gravity.y, -12);
  EXPECT_FLOAT_EQ(c.startColor.r, 1);
  EXPECT_FLOAT_EQ(c.startColor.g, 1);
  EXPECT_FLOAT_EQ(c.startColor.b, 0.5f);
  EXPECT_FLOAT_EQ(c.startColor.a, 1);
  EXPECT_FLOAT_EQ(c.endColorVariance.r, 0.1f);
  EXPECT_FLOAT_EQ(c.endColorVariance.g, 0);
  std::filesystem::remove_all(dir);
}

TEST_F(EffectsTest, ParticlesOfANaNColourDrawNothingRatherThanGarbage) {
  // A system made in code has no file to check; the drawer holds the colour.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  ParticleConfig config;
  config.maxParticles = 10;
  config.duration = -1;
  config.speed = 0;
  config.startSize = 40;
  // Green and alpha are NaN from birth to end, so no part of the fade has a usable alpha.
  config.startColor = Color4F(1, nan, 1, nan);
  config.endColor = config.startColor;
  ParticleSystemQuad* fx = ParticleSystemQuad::createWithConfig(config);
  ASSERT_TRUE(fx);
  fx->setPosition(100, 100);
  root_->addChild(fx);
  for (int i = 0; i < 6; ++i) fx->update(1.0f / 60);
  // Living particles must exist, or a black pixel would prove nothing.
  ASSERT_GT(fx->getParticleCount(), 0u);
  EXPECT_EQ(at(render(), 100, 100), kBlack) << "a NaN alpha is transparent";
}

TEST(ParticleConfigTest, TextureIsFoundInThePlistsFolderOfAnotherSearchPath) {
  // Authored plists and generated pictures live in different trees.
  auto root =
      std::filesystem::temp_directory_path() / ("kambri_particle_paths_" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "authored/particles");
  std::filesystem::create_directories(root / "generated/particles");
  std::ofstream(root / "authored/particles/fx.plist")
      << "<plist version=\"1.0\"><dict><key>textureFileName</key><string>dot.png</string></dict></plist>";
  Bitmap dot(4, 4);
  ASSERT_TRUE(saveImage(dot, (root / "generated/particles/dot.png").string()));
  FileUtils& files = FileUtils::getInstance();
  // The plist is found under authored. No dot.png lies beside it there, so the name has to be
  // tried in particles/ under the other search path.
  files.setSearchPaths({(root / "authored").string(), (root / "generated").string()});
  ParticleConfig c = ParticleConfig::fromFile("particles/fx.plist");
  // Put back before the check, since the search paths are shared by the whole process.
  files.resetSearchPaths();
  EXPECT_EQ(c.texturePath, (root / "generated/particles/dot.png").string());
  std::filesystem::remove_all(root);
}

TEST_F(EffectsTest, ScreenCaptureWritesAPngAndCallsBackOnTheEngineThread) {
  auto dir = std::filesystem::temp_directory_path() / ("kambri_capture_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::string file = (dir / "screenshot.png").string();
  root_->addChild(LayerColor::create(Color4B(10, 200, 30, 255), kW, kH));
  bool called = false, succeeded = false;
  std::string reported;
  // The queue is shared, so tasks left by earlier tests are dropped before counting on what
  // drain() runs.
  EngineQueue::shared().clear();
  // The callback writes to locals by reference, so it has to run before the test returns; drain()
  // sees to that.
  renderer_->captureScreen(file, [&](bool ok, const std::string& path) {
    called = true;
    succeeded = ok;
    reported = path;
  });
  render();
  EXPECT_FALSE(called);  // not inside the frame: at the next drain of the engine queue
  EngineQueue::shared().drain();
  EXPECT_TRUE(called);
  EXPECT_TRUE(succeeded);
  EXPECT_EQ(reported, file);
  Bitmap shot = Bitmap::load(file);
  ASSERT_EQ(shot.width, kW);
  EXPECT_EQ(shot.at(5, 5)[1], 200);
  // An unwritable place reports failure the same way.
  called = false;
  // succeeded is still true from the first capture, so a false below comes from this callback.
  renderer_->captureScreen("/nonexistent/folder/shot.png", [&](bool ok, const std::string&) {
    called = true;
    succeeded = ok;
  });
  render();
  EngineQueue::shared().drain();
  EXPECT_TRUE(called);
  EXPECT_FALSE(succeeded);
  std::filesystem::remove_all(dir);
}

TEST_F(EffectsTest, CaptureThroughTheDirectorTakesTheNextDrawnFrame) {
  auto dir = std::filesystem::temp_directory_path() / ("kambri_capture_d_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  Scene* scene = Scene::create();
  scene->addChild(LayerColor::create(Color4B(200, 10, 10, 255)));
  Director* director = Director::getInstance();
  director->runWithScene(scene);
  std::vector<std::pair<bool, std::string>> reports;
  std::string file = (dir / "screenshot.png").string();
  utils::captureScreen([&](bool ok, const std::string& path) { reports.push_back({ok, path}); }, file);
  director->mainLoop(1.0 / 60);  // draws and writes
  EXPECT_TRUE(reports.empty());
  director->mainLoop(1.0 / 60);  // the report arrives at the start of the next tick
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_TRUE(reports[0].first);
  EXPECT_EQ(reports[0].second, file);
  Bitmap shot = Bitmap::load(file);
  ASSERT_FALSE(shot.empty());
  EXPECT_EQ(shot.at(3, 3)[0], 200);
  std::filesystem::remove_all(dir);
}

TEST(NullCaptureTest, WithoutGlTheCaptureReportsFailure) {
  HeadlessDriver driver;
  driver.runWithScene(Scene::create());
  int calls = 0;
  // Starts true, so the false below shows that the callback set it.
  bool ok = true;
  utils::captureScreen(
      [&](bool succeeded, const std::string&) {
        ++calls;
        ok = succeeded;
      },
      "screenshot.png");
  driver.tick(2);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(ok);
}

}  // namespace
}  // namespace engine::testing
