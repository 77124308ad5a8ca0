// What a piece draws: the picture of its kind, a special's loop, overlays,
// tints, the glow and the selection mark, on both boards.

#include <climits>

#include "PieceFixture.h"
#include "engine/scene/Actions.h"

namespace piecetest {
namespace {

using engine::SpriteFrameCache;

// A null sprite counts as not showing the frame, so the result of a failed cast or a missing child
// can be passed straight in.
bool shows(engine::Sprite* sprite, const std::string& frame) {
  return sprite && sprite->isFrameDisplayed(SpriteFrameCache::getInstance().getSpriteFrameByName(frame));
}

// Two digits are the minimum width, not a limit: kind 4 gives bean_04.png, while kind 101 is
// written in full as bean_101.png.
std::string bean(int kind) {
  char name[32];
  std::snprintf(name, sizeof name, "bean_%02d.png", kind);
  return name;
}

// The frame animation behind a special's tag-20 loop.
engine::Animate* loopOf(BlockBase* piece) {
  // The layers are taken off from the outside in: Speed holds Repeat, which holds Animate. A
  // failed cast at any layer gives nullptr, so a piece without a loop and one wrapped in another
  // way look the same to the caller.
  auto* speed = dynamic_cast<engine::Speed*>(piece->getActionByTag(BlockBase::kActionLoop));
  if (!speed) return nullptr;
  auto* repeat = dynamic_cast<engine::Repeat*>(speed->getInnerAction());
  return repeat ? dynamic_cast<engine::Animate*>(repeat->getInnerAction()) : nullptr;
}

class PieceSpriteTest : public PieceTest {
 protected:
  // The cell's grid sets the position, the z-order and the tag alike, so grid 10 ends up at
  // kTagBlock + 10 for both. A kind that Block::create refuses comes back as nullptr with nothing
  // added to the host.
  Block* add(BlockStruct cell) {
    Block* p = Block::create(cell);
    if (!p) return nullptr;
    p->setPosition(at(cell.grid));
    host_->addChild(p, kTagBlock + cell.grid, kTagBlock + cell.grid);
    return p;
  }
};

TEST_F(PieceSpriteTest, EveryPlainKindShowsItsBeanPicture) {
  for (int kind : {0, 1, 2, 3, 4, 5, 6, 7, 9, 63, 90, 101, 102, 103, 111, 112, 121, 122}) {
    SCOPED_TRACE(kind);
    Block* p = add({10, kind, 0, 0});
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(shows(p, bean(kind))) << bean(kind);
    EXPECT_EQ(p->getActionByTag(BlockBase::kActionLoop), nullptr);
    // Every kind is placed on grid 10 and so gets the same tag; the piece has to leave before the
    // next one arrives.
    p->removeFromParent();
  }
}

TEST_F(PieceSpriteTest, SpecialsLoopTheirFiftySixFramesAtTheirPace) {
  const struct {
    int kind;
    float delay;
  } cases[] = {{10, 0.08f}, {11, 0.08f}, {20, 0.08f}, {30, 0.07f}, {50, 0.08f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    Block* p = add({10, c.kind, 0, 0});
    ASSERT_NE(p, nullptr);
    const std::string first = "piece_special_" + std::to_string(c.kind) + "_i_0.png";
    EXPECT_TRUE(shows(p, first));
    engine::Animate* loop = loopOf(p);
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(loop->getAnimation()->getFrames().size(), 56u);
    EXPECT_FLOAT_EQ(loop->getAnimation()->getDelayPerUnit(), c.delay);
    // The repeat count is the largest unsigned value, so the loop has no practical end: at 0.08 s
    // a frame, one round of 56 frames alone takes 4.48 s.
    EXPECT_EQ(
        dynamic_cast<engine::Repeat*>(dynamic_cast<engine::Speed*>(p->getActionByTag(20))->getInnerAction())
            ->getTimes(),
        UINT_MAX);
    // Ten and a half delays end in the middle of the frame with index 10. At 0.08 s that is 0.84
    // s, between 0.80 and 0.88, so a small timing error to either side still meets the same
    // picture.
    driver_->advance(c.delay * 10.5);
    const std::string tenth = "piece_special_" + std::to_string(c.kind) + "_i_10.png";
    EXPECT_TRUE(shows(p, tenth)) << "the loop has reached its eleventh frame";
    p->removeFromParent();
  }
}

TEST_F(PieceSpriteTest, ANewSpecialKindReplacesTheLoopAndAPlainKindEndsIt) {
  Block* p = add({10, 10, 0, 0});
  ASSERT_NE(p, nullptr);
  p->changeColor(20);
  // The running actions are counted because a lookup by tag would also succeed with the old loop
  // still running beside the new one.
  EXPECT_EQ(p->getNumberOfRunningActionsByTag(BlockBase::kActionLoop), 1u);
  driver_->tick(3);
  EXPECT_EQ(p->getBlockStruct().color, 20);
  EXPECT_TRUE(shows(p, "piece_special_20_i_0.png"));
  p->changeColor(4);
  // Half a second spans several frames of 0.08 s, so a loop that had survived the change would
  // have replaced the bean picture by now.
  driver_->advance(0.5);
  EXPECT_EQ(p->getNumberOfRunningActionsByTag(BlockBase::kActionLoop), 0u);
  EXPECT_TRUE(shows(p, "bean_04.png"));
}

TEST_F(PieceSpriteTest, ACrossKeepsThePictureItHad) {
  Block* p = add({10, 3, 0, 0});
  ASSERT_NE(p, nullptr);
  p->changeColor(12);
  EXPECT_EQ(p->getBlockStruct().color, 12);
  // Only the record moves to 12, so the picture on screen is no proof of a piece's kind.
  EXPECT_TRUE(shows(p, "bean_03.png"));
}

TEST_F(PieceSpriteTest, AKindWithoutAPictureMakesNoPlayerPiece) {
  // Creation fails for kind 12 although changeColor accepts it: a new piece has no earlier picture
  // to keep. Callers have to check for null.
  EXPECT_EQ(Block::create({10, 12, 0, 0}), nullptr);
  EXPECT_EQ(Block::create({10, 100, 0, 0}), nullptr);
}

TEST_F(PieceSpriteTest, ARivalPieceShowsTheFirstBeanUntilItEntersTheStage) {
  EBlock* p = EBlock::create({30, 63, 0, 0});
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(shows(p, "bean_00.png"));
  // The scale matches the boards: 0.35 of the player's 75-unit cell is 26.25, the rival's cell
  // pitch.
  EXPECT_FLOAT_EQ(p->getScale(), 0.35f);
  EXPECT_EQ(p->getBaseTag(), 1819);
  EXPECT_TRUE(p->isEnemy());
  // Joining the host is what swaps the picture; no tick is needed between this call and the check.
  host_->addChild(p, kTagEBlock + 30, kTagEBlock + 30);
  EXPECT_TRUE(shows(p, "bean_63.png"));
}

TEST_F(PieceSpriteTest, OverlaysShowTheHitsLeft) {
  const struct {
    // The type picks the family of picture and the stage its closing number. Stage 0 draws nothing
    // even for type 3, and type 7 shares the chain pictures of type 1.
    int type, stage;
    const char* frame;  // nullptr: no overlay
  } cases[] = {{1, 2, "on_chain_2.png"},  {1, 1, "on_chain_1.png"}, {2, 2, "on_frozen_2.png"},
               {2, 1, "on_frozen_1.png"}, {3, 3, "on_jelly_3.png"}, {3, 0, nullptr},
               {0, 0, nullptr},           {7, 1, "on_chain_1.png"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << "/" << c.stage);
    Block* p = add({10, 2, c.type, c.stage});
    ASSERT_NE(p, nullptr);
    auto* overlay = dynamic_cast<engine::Sprite*>(p->getChildByTag(BlockBase::kTagOverlay));
    if (c.frame) {
      ASSERT_NE(overlay, nullptr);
      EXPECT_TRUE(shows(overlay, c.frame));
      EXPECT_EQ(overlay->getPosition(), engine::Vec2(37.5f, 37.5f));
    } else {
      EXPECT_EQ(overlay, nullptr);
    }
    p->removeFromParent();
  }
}

TEST_F(PieceSpriteTest, EachHitOnAChainShowsOneLevelLessUntilItIsGone) {
  Block* p = add({10, 2, 1, 2});
  ASSERT_NE(p, nullptr);
  p->removeChain();
  auto* overlay = dynamic_cast<engine::Sprite*>(p->getChildByTag(BlockBase::kTagOverlay));
  EXPECT_TRUE(shows(overlay, "on_chain_1.png"));
  // The type stays 1 while a level is left. The last hit clears type and stage together, so the
  // record never reads as a chain with no levels.
  EXPECT_EQ(p->getBlockStruct(), (BlockStruct{10, 2, 1, 1}));
  p->removeChain();
  EXPECT_EQ(p->getChildByTag(BlockBase::kTagOverlay), nullptr);
  EXPECT_EQ(p->getBlockStruct(), (BlockStruct{10, 2, 0, 0}));
  EXPECT_EQ(model_->getBlock(10, false).grid, -1) << "the piece's own copy only";
}

TEST_F(PieceSpriteTest, TintsByKind) {
  // Kinds without a tint of their own, here 8, 12, 101 and -1, get white, which leaves the colours
  // of a tinted sprite as they are.
  const struct {
    int kind;
    engine::Color3B colour;
  } cases[] = {{0, {248, 61, 4}},     {1, {114, 202, 238}},  {2, {241, 153, 13}},  {3, {109, 190, 29}},
               {4, {171, 88, 193}},   {5, {243, 203, 64}},   {6, {255, 195, 131}}, {7, {255, 197, 189}},
               {9, {124, 98, 81}},    {63, {241, 222, 186}}, {8, {255, 255, 255}}, {12, {255, 255, 255}},
               {-1, {255, 255, 255}}, {101, {255, 255, 255}}};
  for (const auto& c : cases) {
    engine::Color3B got = BlockBase::getBeanColor(c.kind);
    EXPECT_TRUE(got.r == c.colour.r && got.g == c.colour.g && got.b == c.colour.b) << "kind " << c.kind;
  }
}

TEST_F(PieceSpriteTest, TheGlowAddsThePiecesStillPicture) {
  Block* bomb = add({10, 30, 0, 0});
  Block* beanPiece = add({11, 5, 0, 0});
  ASSERT_TRUE(bomb && beanPiece);
  bomb->light();
  bomb->light();
  beanPiece->light();
  size_t glows = 0;
  // The children are walked by hand because getChildByTag hands back a single match and could not
  // tell one glow from two.
  for (engine::Node* child : bomb->getChildren())
    if (child->getTag() == BlockBase::kTagGlow) ++glows;
  EXPECT_EQ(glows, 2u) << "each call adds one";
  auto* glow = dynamic_cast<engine::Sprite*>(bomb->getChildByTag(BlockBase::kTagGlow));
  // A special glows with the first frame of its loop, a plain piece with its bean.
  EXPECT_TRUE(shows(glow, "piece_special_30_i_0.png"));
  EXPECT_EQ(glow->getBlendFunc(), engine::BlendFunc::ADDITIVE);
  EXPECT_TRUE(
      shows(dynamic_cast<engine::Sprite*>(beanPiece->getChildByTag(BlockBase::kTagGlow)), "bean_05.png"));
}

TEST_F(PieceSpriteTest, TheSelectionMarkBlinksOnceHoweverOftenItIsShown) {
  Block* p = add({10, 1, 0, 0});
  ASSERT_NE(p, nullptr);
  p->visibleSelectedMark(true);
  engine::Node* mark = p->getChildByTag(BlockBase::kTagMark);
  ASSERT_NE(mark, nullptr);
  // At 0.75 s the mark is a quarter second into its fade. Only such a partly faded value can
  // reveal a restart, which would bring the opacity back up.
  driver_->advance(0.75);
  const uint8_t fading = mark->getOpacity();
  EXPECT_LT(fading, 255) << "waits 0.5 s, then fades out";
  p->visibleSelectedMark(true);
  EXPECT_EQ(p->getChildByTag(BlockBase::kTagMark), mark);
  EXPECT_EQ(mark->getOpacity(), fading) << "the blinking was not restarted";
  // Hiding the mark removes the node, so the pointer held in `mark` must not be used after this
  // call.
  p->visibleSelectedMark(false);
  EXPECT_EQ(p->getChildByTag(BlockBase::kTagMark), nullptr);
}

TEST_F(PieceSpriteTest, ReTaggingKeepsZOrderAndRecord) {
  Block* p = add({10, 1, 0, 0});
  ASSERT_NE(p, nullptr);
  // changeTag takes a grid and adds kTagBlock itself. Afterwards the tag names cell 40 while the
  // z-order and the record still name cell 10, so the three cannot stand in for each other.
  p->changeTag(40);
  EXPECT_EQ(p->getTag(), kTagBlock + 40);
  EXPECT_EQ(p->getLocalZOrder(), kTagBlock + 10);
  EXPECT_EQ(p->getBlockStruct().grid, 10);
}

}  // namespace
}  // namespace piecetest
