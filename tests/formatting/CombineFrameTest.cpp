// Merging two sprite frames through a render texture, checked on the
// offscreen GL renderer.

#include "RenderFixture.h"
#include "core/Utils.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"

namespace {

using engine::testing::Pixel;

const Pixel kRed{255, 0, 0, 255};
const Pixel kGreen{0, 255, 0, 255};
const Pixel kBlue{0, 0, 255, 255};

class CombineFrameTest : public engine::testing::RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    auto& cache = engine::SpriteFrameCache::getInstance();
    // A: 60 x 40 red with a blue top-left quarter; B: 20 x 10 green.
    engine::Texture2D* a = solidTexture(60, 40, kRed, kBlue);
    a->setAliasTexParameters();
    cache.addSpriteFrame(engine::SpriteFrame::createWithTexture(a, engine::Rect(0, 0, 60, 40)), "test_a.png");
    engine::Texture2D* b = solidTexture(20, 10, kGreen);
    cache.addSpriteFrame(engine::SpriteFrame::createWithTexture(b, engine::Rect(0, 0, 20, 10)), "test_b.png");
  }
  void TearDown() override {
    engine::SpriteFrameCache::getInstance().removeSpriteFrames();
    RenderFixture::TearDown();
  }
};

TEST_F(CombineFrameTest, BSitsOnATopLeftCornersTogether) {
  engine::SpriteFrame* combined = Utils::getCombineSpriteFrame("test_a.png", "test_b.png");
  ASSERT_NE(combined, nullptr);
  EXPECT_EQ(combined->getRect().size.width, 60);
  EXPECT_EQ(combined->getRect().size.height, 40);
  EXPECT_TRUE(combined->getTexture()->getTexParameters().linear);

  engine::Sprite* shown = engine::Sprite::createWithSpriteFrame(combined);
  shown->setAnchorPoint(engine::Vec2::ZERO);
  shown->setPosition(10, 10);
  root_->addChild(shown);
  engine::Bitmap picture = render();
  // Shown at (10, 10)-(70, 50), y up: B covers x 10-30, y 40-50.
  EXPECT_EQ(at(picture, 15, 45), kGreen);
  EXPECT_EQ(at(picture, 35, 45), kBlue);  // A's top-left quarter beside B
  EXPECT_EQ(at(picture, 15, 35), kBlue);  // and below it
  EXPECT_EQ(at(picture, 15, 15), kRed);   // A's bottom-left
  EXPECT_EQ(at(picture, 65, 45), kRed);   // A's top-right
}

TEST_F(CombineFrameTest, AMissingFrameGivesNothing) {
  EXPECT_EQ(Utils::getCombineSpriteFrame("test_a.png", "missing.png"), nullptr);
  EXPECT_EQ(Utils::getCombineSpriteFrame("missing.png", "test_b.png"), nullptr);
}

}  // namespace
