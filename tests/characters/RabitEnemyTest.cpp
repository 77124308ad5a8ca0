// The rabbit and the rivals: skeleton files and name tables, entry, walking
// in, tap reactions, hit areas, the collection cycle and the play-scene poses.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "CharacterFixture.h"
#include "characters/CharaButton.h"
#include "characters/Enemy.h"
#include "characters/Rabit.h"
#include "characters/Sheep.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Action.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

using engine::Vec2;
using Names = std::vector<std::string>;

namespace {

// Returns the first item of the menu that carries the button tag. The result is null without such
// a menu, with an empty one, or if its first child is not a menu item, so callers assert on it
// before use.
engine::MenuItem* buttonOf(engine::Node* chara) {
  auto* menu = chara->getChildByTag(CharaButton::kMenuTag);
  if (!menu || menu->getChildren().empty()) return nullptr;
  return dynamic_cast<engine::MenuItem*>(menu->getChildren().front());
}

// Counts direct sprite children only. The hit area's image hangs below the menu and is therefore
// not taken for a balloon.
int balloonsOn(engine::Node* chara) {
  int n = 0;
  for (auto* c : chara->getChildren())
    if (dynamic_cast<engine::Sprite*>(c)) ++n;
  return n;
}

// Names that startAnimation picks for one state over many calls.
template <class C>
std::set<std::string> picks(C* chara, CharaBase::State state) {
  std::set<std::string> seen;
  // If the four names are equally likely, one given name is missed in 200 draws with a chance of
  // 0.75 to the power 200, which is practically zero. The comparison with the full set can
  // therefore be exact.
  for (int i = 0; i < 200; ++i) {
    chara->setAnimation(0, "walk_1", false);  // a known name in every skeleton, so a no-op shows
    chara->setState(state);
    chara->startAnimation();
    std::string now = chara->getCurrentAnimationName();
    EXPECT_FALSE(chara->getAnimationState()->currentLoops());
    // For Walk, walk_1 can be a real pick and is kept under its own name. In any other state it
    // means that startAnimation() left the animation alone.
    seen.insert(now == "walk_1" && state != CharaBase::Walk ? "(unchanged)" : now);
  }
  return seen;
}

}  // namespace

class RabitEnemyTest : public CharacterStage {
 protected:
  void SetUp() override {
    // The base class comes first because it sets the search path on which the sprite sheets below
    // are found.
    CharacterStage::SetUp();
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("spsheets/main0.plist");
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("spsheets/main1.plist");
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("spsheets/main2.plist");
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("spsheets/main3.plist");
  }
};

TEST_F(RabitEnemyTest, NameTablesAndSkeletonFiles) {
  // The order matters as well as the content: collection mode steps through these tables by index.
  EXPECT_EQ(Rabit::NAMES, (Names{"idle_0", "idle_1", "idle_2", "idle_3", "tap_0", "walk_0", "walk_1",
                                 "walk_2", "lose_0", "battle_0", "battle_1", "battle_2", "battle_3"}));
  EXPECT_EQ(Enemy::NAMES, (Names{"idle_0", "idle_1", "idle_2", "idle_3", "walk_0", "lose_0", "battle_0",
                                 "battle_1", "battle_2", "battle_3", "tap_3"}));
  struct File {
    std::string got, want;
  };
  // Numbers are padded to two digits, so 7 becomes "07" and 20 stays "20". The rabbit's files
  // differ from the rivals' by the "usa_" part.
  for (const File& f : {File{Rabit::skeletonFile(0), "spine/talk_usa_00.json"},
                        File{Rabit::atlasFile(20), "spine/talk_usa_20.atlas"},
                        File{Enemy::skeletonFile(7), "spine/talk_07.json"},
                        File{Enemy::atlasFile(10), "spine/talk_10.atlas"}})
    EXPECT_EQ(f.got, f.want);
}

TEST_F(RabitEnemyTest, EveryCostumeAndRivalLoadsWithItsAnimations) {
  for (int costume = 0; costume <= 20; ++costume) {
    auto* r = Rabit::create(costume, 0.4f);
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->isLoaded()) << "costume " << costume;
    EXPECT_EQ(r->getCharaNumber(), costume);
    EXPECT_EQ(r->getState(), CharaBase::Idle);
    // The cursor points at the next pose to play. Collection mode opens with entry 0, so the first
    // tap plays entry 1.
    EXPECT_EQ(r->getCollectionCursor(), 1);
    EXPECT_FALSE(r->isWalking());
    for (const auto& name : Rabit::NAMES) EXPECT_TRUE(r->hasAnimation(name)) << costume << " " << name;
  }
  for (int rival = 0; rival <= 10; ++rival) {
    auto* e = Enemy::create(rival, 0.4f);
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->isLoaded()) << "rival " << rival;
    EXPECT_EQ(e->getCharaNumber(), rival);
    for (const auto& name : Enemy::NAMES) EXPECT_TRUE(e->hasAnimation(name)) << rival << " " << name;
    // The rivals' skeletons have tap_0 although their table does not list it. The tap reaction
    // plays it, so it is checked apart from the loop.
    EXPECT_TRUE(e->hasAnimation("tap_0"));
  }
  // A number without files still gives an object, so a caller has to ask isLoaded() and cannot
  // rely on a null check.
  auto* missing = Rabit::create(99, 0.4f);
  ASSERT_NE(missing, nullptr);
  EXPECT_FALSE(missing->isLoaded());
}

TEST_F(RabitEnemyTest, EnteringSetsMixesAndStartsNothing) {
  auto* r = Rabit::create(0, 0.4f);
  auto* e = Enemy::create(3, 0.4f);
  scene()->addChild(r);
  scene()->addChild(e);
  // Pairs of different names from the table blend over 0.1 s in both directions. An animation
  // followed by itself, or one outside the table, keeps a mix of 0.
  EXPECT_FLOAT_EQ(r->getAnimationState()->getMix("idle_0", "battle_3"), 0.1f);
  EXPECT_FLOAT_EQ(r->getAnimationState()->getMix("battle_3", "idle_0"), 0.1f);
  EXPECT_FLOAT_EQ(r->getAnimationState()->getMix("tap_0", "tap_0"), 0.0f);
  EXPECT_FLOAT_EQ(e->getAnimationState()->getMix("tap_3", "walk_0"), 0.1f);
  EXPECT_FLOAT_EQ(e->getAnimationState()->getMix("walk_0", "tap_0"), 0.0f)
      << "tap_0 is not in the rival table";
  EXPECT_EQ(r->getCurrentAnimationName(), "");
  EXPECT_EQ(e->getCurrentAnimationName(), "");
  EXPECT_FALSE(r->isFlippedX());
  EXPECT_TRUE(e->isFlippedX());
  // A second of running time shows that no delayed start is waiting either.
  driver().advance(1.0);
  EXPECT_EQ(r->getCurrentAnimationName(), "");
}

TEST_F(RabitEnemyTest, AnimationPerState) {
  auto* r = Rabit::create(0, 0.4f);
  auto* e = Enemy::create(0, 0.4f);
  auto* s = Sheep::create(0.4f);
  for (auto* c : std::vector<engine::Node*>{r, e, s}) scene()->addChild(c);
  using Set = std::set<std::string>;
  EXPECT_EQ(picks(r, CharaBase::Battle), (Set{"battle_0", "battle_1", "battle_2", "battle_3"}));
  EXPECT_EQ(picks(r, CharaBase::Walk), (Set{"walk_0", "walk_1", "walk_2"}));
  EXPECT_EQ(picks(r, CharaBase::Idle), (Set{"idle_0", "idle_1", "idle_2", "idle_3"}));
  // In the Lose state startAnimation() does nothing, so whatever was playing stays.
  EXPECT_EQ(picks(r, CharaBase::Lose), (Set{"(unchanged)"}));
  EXPECT_EQ(picks(e, CharaBase::Battle), (Set{"battle_0", "battle_1", "battle_2", "battle_3"}));
  EXPECT_EQ(picks(e, CharaBase::Walk), (Set{"walk_0"}));
  EXPECT_EQ(picks(e, CharaBase::Idle), (Set{"idle_0", "idle_1", "idle_2", "idle_3"}));
  EXPECT_EQ(picks(e, CharaBase::Lose), (Set{"(unchanged)"}));
  // The sheep draws from the same two walks whatever its state is.
  for (auto state : {CharaBase::Battle, CharaBase::Walk, CharaBase::Idle, CharaBase::Lose}) {
    Set got = picks(s, state);
    got.erase("(unchanged)");  // walk_1 drawn again looks unchanged
    got.insert("walk_1");
    EXPECT_EQ(got, (Set{"walk_0", "walk_1"})) << "sheep state " << state;
  }
}

TEST_F(RabitEnemyTest, WalkersComeInFromBeyondAnEdge) {
  std::set<float> starts;
  for (int i = 0; i < 16; ++i) {
    // Odd turns make rabbits in costumes 1 to 15. Even turns make rivals, and the remainder by 11
    // keeps them in range: turn 14 gives rival 3.
    CharaBase* c = i % 2 ? static_cast<CharaBase*>(Rabit::create(i, 0.4f)) : Enemy::create(i % 11, 0.4f);
    scene()->addChild(c);
    if (auto* r = dynamic_cast<Rabit*>(c))
      r->move();
    else
      static_cast<Enemy*>(c)->move();
    starts.insert(c->getPositionX());
    // 909 is 200 points past the right edge of a screen 709 wide, just as -200 is 200 points past
    // the left edge.
    EXPECT_TRUE(c->getPositionX() == -200 || c->getPositionX() == 909) << c->getPositionX();
    EXPECT_GE(c->getPositionY(), 300);
    EXPECT_LT(c->getPositionY(), 918);
    EXPECT_EQ(c->getState(), CharaBase::Walk);
    EXPECT_TRUE(c->isWalking());
    EXPECT_NE(buttonOf(c), nullptr);
    // One action under this tag means one walk at a time. A second would move the character twice
    // per frame.
    EXPECT_EQ(c->getNumberOfRunningActionsByTag(CharaBase::kBehaviourTag), 1u);
  }
  // With a fair choice, sixteen starts on the same side have a chance of 2 in 65536, and the fixed
  // seed makes the outcome repeat.
  EXPECT_EQ(starts.size(), 2u) << "both edges are used";
  driver().advance(10.0);
  for (auto* child : scene()->getChildren()) {
    // After 10 s all of them are on screen, at least 100 points from either edge of the 709.
    EXPECT_GE(child->getPositionX(), 100);
    EXPECT_LT(child->getPositionX(), 609);
  }
}

// One expected button. `number` is a costume or a rival depending on `rabbit`, and `position` is
// relative to the character.
struct HitCase {
  const char* name;
  bool rabbit;
  int number;
  bool home;
  Vec2 position;
  float width, height;  // 0: the skeleton's box (height factor in `boxHeights`)
  float boxHeights;
};

TEST_F(RabitEnemyTest, HitAreasPerCostumeAndRival) {
  // The rows sit on both sides of each change. The home button rises from 50 to 100 between
  // costumes 14 and 15. Rivals 7 and 10 have it at 20, 0 and 9 at 80, and 8 at 120 with twice the
  // box height. In the collection both kinds get 300 by 300.
  const HitCase cases[] = {
      {"rabbit home", true, 0, true, {0, 50}, 100, 100, 0},
      {"rabbit home 14", true, 14, true, {0, 50}, 100, 100, 0},
      {"rabbit home 15", true, 15, true, {0, 100}, 100, 100, 0},
      {"rabbit collection", true, 15, false, {0, 100}, 300, 300, 0},
      {"rival 8 home", false, 8, true, {0, 120}, 0, 0, 2},
      {"rival 7 home", false, 7, true, {0, 20}, 0, 0, 1},
      {"rival 10 home", false, 10, true, {0, 20}, 0, 0, 1},
      {"rival 0 home", false, 0, true, {0, 80}, 0, 0, 1},
      {"rival 9 home", false, 9, true, {0, 80}, 0, 0, 1},
      {"rival collection", false, 8, false, {0, 120}, 300, 300, 0},
  };
  for (const HitCase& c : cases) {
    SCOPED_TRACE(c.name);
    CharaBase* chara =
        c.rabbit ? static_cast<CharaBase*>(Rabit::create(c.number, 0.4f)) : Enemy::create(c.number, 0.4f);
    scene()->addChild(chara);
    // Measured before setBtn(), which in collection mode starts an animation and could change the
    // box.
    engine::Rect box = chara->getSkeletonBounds();
    if (c.rabbit)
      static_cast<Rabit*>(chara)->setBtn(c.home);
    else
      static_cast<Enemy*>(chara)->setBtn(c.home);
    auto* item = buttonOf(chara);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getPosition(), c.position);
    // With the menu at the character's origin, the item's position is also its offset from the
    // character. The tap tests add that offset to getPosition().
    EXPECT_EQ(item->getParent()->getPosition(), Vec2::ZERO);
    float w = c.width ? c.width : box.size.width;
    float h = c.height ? c.height : box.size.height * c.boxHeights;
    // Guards the two comparisons below: with an empty box they would agree on 0 and prove nothing.
    EXPECT_GT(w, 20);
    EXPECT_FLOAT_EQ(item->getContentSize().width, w);
    EXPECT_FLOAT_EQ(item->getContentSize().height, h);
    auto* image = dynamic_cast<engine::MenuItemSprite*>(item)->getNormalImage();
    // The button's picture is fully transparent, so the hit area takes taps without being seen.
    EXPECT_EQ(image->getOpacity(), 0);
    if (!c.home) {
      EXPECT_EQ(chara->getCurrentAnimationName(), "idle_0");
      EXPECT_TRUE(chara->getAnimationState()->currentLoops());
      // Without a completion listener nothing replaces idle_0, and it loops until the next tap.
      EXPECT_FALSE(chara->getAnimationState()->hasCompletionListener());
    }
    // Takes this button out of the scene before the next case adds its own character.
    chara->removeFromParent();
  }
}

TEST_F(RabitEnemyTest, TappingTheRabbitStopsTheWalkShowsTheBalloonAndResumes) {
  auto* r = Rabit::create(0, 0.4f);
  scene()->addChild(r);
  r->move();
  driver().advance(3.0);
  ASSERT_EQ(r->getState(), CharaBase::Walk);
  Vec2 at = r->getPosition();
  // 50 above the character is the centre of the home button for costume 0.
  driver().tap(at + Vec2(0, 50));
  EXPECT_EQ(sounds(), Names{"se/usa_tap.mp3"});
  EXPECT_EQ(r->getState(), CharaBase::Idle);
  EXPECT_EQ(r->getCurrentAnimationName(), "tap_0");
  EXPECT_EQ(balloonsOn(r), 1);
  Vec2 stopped = r->getPosition();
  EXPECT_NEAR(stopped.x, at.x, 3);  // the tap took a tick or two
  // The pulse grows to 1.1 in 0.3 s and shrinks back in another 0.3 s.
  driver().advance(0.3);
  EXPECT_NEAR(r->getScale(), 1.1f, 0.01f);
  driver().advance(0.3);
  EXPECT_NEAR(r->getScale(), 1.0f, 0.01f);
  EXPECT_EQ(r->getPosition(), stopped) << "the rabbit went on walking";
  // tap_0 lasts 0.8 s; the completion then plays idles until the cycle resumes.
  driver().advance(0.4);
  std::string idle = r->getCurrentAnimationName();
  EXPECT_EQ(idle.rfind("idle_", 0), 0u) << idle;
  driver().advance(0.9);  // 1.9 s after the tap
  EXPECT_EQ(balloonsOn(r), 1);
  EXPECT_EQ(r->getPosition(), stopped);
  // 2.1 s after the tap. The balloon was still there at 1.9 s, so its life of about 2 s is pinned
  // from both sides.
  driver().advance(0.2);
  EXPECT_EQ(balloonsOn(r), 0);
  driver().advance(0.6);  // 2.7 s: pulse (0.6) + 2 s, the cycle runs again
  EXPECT_EQ(r->getNumberOfRunningActionsByTag(CharaBase::kBehaviourTag), 1u);
  // Ten seconds later, the wander cycle has walked at least once more or paused.
  bool moved = false;
  // Polls for up to 40 * 0.5 = 20 s and stops at the first change, since the resumed cycle may
  // start with a pause.
  for (int i = 0; i < 40 && !moved; ++i) {
    driver().advance(0.5);
    moved = r->getPosition() != stopped;
  }
  EXPECT_TRUE(moved);
}

TEST_F(RabitEnemyTest, TwoQuickTapsGiveTwoBalloonsEachOnItsOwnTimer) {
  auto* r = Rabit::create(3, 0.4f);
  scene()->addChild(r);
  r->move();
  driver().advance(2.0);
  driver().tap(r->getPosition() + Vec2(0, 50));
  driver().advance(0.5);
  driver().tap(r->getPosition() + Vec2(0, 50));
  EXPECT_EQ(balloonsOn(r), 2);
  EXPECT_EQ(sounds().size(), 2u);
  // The second tap replaces the pending reaction. If it were added beside the first, the cycle
  // would resume twice.
  EXPECT_EQ(r->getNumberOfRunningActionsByTag(CharaBase::kBehaviourTag), 1u);
  // The balloons end 2 s after their own taps, at 2.0 s and 2.5 s. At 2.05 s one is left, at 2.55
  // s none.
  driver().advance(1.55);  // 2.05 s after the first
  EXPECT_EQ(balloonsOn(r), 1);
  driver().advance(0.5);
  EXPECT_EQ(balloonsOn(r), 0);
  // The second tap restarted the reaction: the cycle resumes 2.6 s after it.
  EXPECT_EQ(r->getState(), CharaBase::Idle);
}

TEST_F(RabitEnemyTest, TappingARivalStopsTheWalkAndResumesThreeSecondsLater) {
  auto* e = Enemy::create(2, 0.4f);
  scene()->addChild(e);
  e->move();
  driver().advance(2.0);
  Vec2 at = e->getPosition();
  driver().tap(at + Vec2(0, 80));
  EXPECT_EQ(sounds(), Names{"se/cha_tap.mp3"});
  EXPECT_EQ(e->getState(), CharaBase::Idle);
  EXPECT_EQ(e->getCurrentAnimationName(), "tap_0");
  // A rival answers with sound and animation alone, without the rabbit's balloon and pulse.
  EXPECT_EQ(balloonsOn(e), 0);
  EXPECT_FLOAT_EQ(e->getScale(), 1.0f);
  Vec2 stopped = e->getPosition();
  driver().advance(2.9);
  EXPECT_EQ(e->getPosition(), stopped);
  EXPECT_EQ(e->getState(), CharaBase::Idle);
  driver().advance(0.2);
  // 3.1 s have passed since the tap, so a step begun at the 3 s mark is about 0.1 s old. An
  // elapsed time under 0.25 s rules out an older step that simply kept running.
  auto* step = dynamic_cast<engine::ActionInterval*>(e->getActionByTag(CharaBase::kBehaviourTag));
  ASSERT_NE(step, nullptr);
  EXPECT_LT(step->getElapsed(), 0.25) << "no fresh step after 3 s";
  EXPECT_EQ(e->getNumberOfRunningActionsByTag(CharaBase::kBehaviourTag), 1u);
}

TEST_F(RabitEnemyTest, TapOutsideTheHitAreaDoesNothing) {
  auto* r = Rabit::create(0, 0.4f);
  scene()->addChild(r);
  r->setPosition(300, 500);
  r->setBtn(true);
  // The area is 100 by 100 around y 550, so its top edge is at 600 and this tap at 610 misses it.
  // The second tap is 40 off the centre both ways, inside the 50 allowed.
  driver().tap(Vec2(300, 500 + 50 + 60));
  EXPECT_TRUE(sounds().empty());
  EXPECT_EQ(balloonsOn(r), 0);
  driver().tap(Vec2(340, 500 + 50 + 40));
  EXPECT_EQ(balloonsOn(r), 1);
}

TEST_F(RabitEnemyTest, CollectionCyclesThroughTheTable) {
  auto* r = Rabit::create(0, 0.5f);
  auto* e = Enemy::create(4, 0.5f);
  scene()->addChild(r);
  scene()->addChild(e);
  // Both areas are 300 wide, so they cover x 50 to 350 and 350 to 650 and do not overlap.
  r->setPosition(200, 600);
  e->setPosition(500, 600);
  r->setBtn(false);
  e->setBtn(false);
  // Clips of 0.1 s have ended before the next tap 0.3 s later, so effects from successive taps do
  // not overlap.
  audio_->setClipLength("se/usa_tap.mp3", 0.1f);
  audio_->setClipLength("se/cha_tap.mp3", 0.1f);
  auto cycle = [&](CharaBase* c, const Names& table, Vec2 button) {
    Names played;
    // One tap more than the table has entries, to show the wrap. Play starts at entry 1, so the
    // last two taps give idle_0 and idle_1 again.
    for (size_t i = 0; i <= table.size(); ++i) {
      driver().tap(c->getPosition() + button);
      played.push_back(c->getCurrentAnimationName());
      EXPECT_TRUE(c->getAnimationState()->currentLoops());
      // The scale jumps to about 1.2 on the tap and must be back at exactly 1 after 0.3 s, so
      // repeated taps do not make the character grow.
      EXPECT_NEAR(c->getScale(), 1.2f, 0.05f);
      driver().advance(0.3);
      EXPECT_FLOAT_EQ(c->getScale(), 1.0f);
    }
    return played;
  };
  EXPECT_EQ(cycle(r, Rabit::NAMES, Vec2(0, 100)),
            (Names{"idle_1", "idle_2", "idle_3", "tap_0", "walk_0", "walk_1", "walk_2", "lose_0", "battle_0",
                   "battle_1", "battle_2", "battle_3", "idle_0", "idle_1"}));
  EXPECT_EQ(cycle(e, Enemy::NAMES, Vec2(0, 120)),
            (Names{"idle_1", "idle_2", "idle_3", "walk_0", "lose_0", "battle_0", "battle_1", "battle_2",
                   "battle_3", "tap_3", "idle_0", "idle_1"}));
  // 14 taps on the rabbit (13 names plus one) and 12 on the rival (11 plus one) make 26 sounds.
  EXPECT_EQ(sounds().size(), 26u);
}

TEST_F(RabitEnemyTest, PlaySceneAndAreaOpeningPoses) {
  auto* r = Rabit::create(0, 0.19f);
  scene()->addChild(r);
  r->win();
  // Five seconds is several rounds of tap_0, so a switch to another animation at the end of a
  // round would show.
  driver().advance(5.0);
  EXPECT_EQ(r->getCurrentAnimationName(), "tap_0");
  EXPECT_TRUE(r->getAnimationState()->currentLoops());

  r->stay();
  EXPECT_EQ(r->getState(), CharaBase::Idle);
  EXPECT_EQ(r->getCurrentAnimationName(), "idle_0");
  std::set<std::string> idles;
  // 60 samples 0.5 s apart cover 30 s, long enough for many idles to finish and be followed by a
  // new draw.
  for (int i = 0; i < 60; ++i) {
    driver().advance(0.5);
    idles.insert(r->getCurrentAnimationName());
  }
  for (const auto& n : idles) EXPECT_EQ(n.rfind("idle_", 0), 0u) << n;
  EXPECT_GT(idles.size(), 1u) << "the completion keeps drawing idles";

  r->startBattleAnimation();
  EXPECT_EQ(r->getCurrentAnimationName().rfind("battle_", 0), 0u);
  driver().advance(3.0);
  EXPECT_EQ(r->getCurrentAnimationName().rfind("battle_", 0), 0u);
  // Called while battle animations are still replacing one another. Three seconds later no further
  // battle animation may have taken over from lose_0.
  r->lose();
  driver().advance(3.0);
  EXPECT_EQ(r->getCurrentAnimationName(), "lose_0") << "lost characters hold the pose";

  auto* opening = Rabit::create(2, 0.8f);
  scene()->addChild(opening);
  opening->areaOpen();
  EXPECT_EQ(opening->getCurrentAnimationName(), "tap_0");
  // The opening pose has no completion listener and no behaviour action, so after one pulse the
  // rabbit stays on tap_0 and does not wander off.
  EXPECT_FALSE(opening->getAnimationState()->hasCompletionListener());
  driver().advance(0.3);
  EXPECT_NEAR(opening->getScale(), 1.1f, 0.01f);
  driver().advance(2.0);
  EXPECT_EQ(opening->getCurrentAnimationName(), "tap_0");
  EXPECT_FLOAT_EQ(opening->getScale(), 1.0f);
  EXPECT_EQ(opening->getNumberOfRunningActionsByTag(CharaBase::kBehaviourTag), 0u);
}

TEST_F(RabitEnemyTest, RivalsWalkMirroredByDirection) {
  auto* e = Enemy::create(1, 0.4f);
  scene()->addChild(e);
  EXPECT_TRUE(e->isFlippedX());
  e->setPosition(909, 500);
  // From x 909, beyond the right edge, a walk back onto the screen has to go left. A rival starts
  // out mirrored, so the flag must be cleared here.
  e->randomWalk(nullptr);
  driver().tick();
  EXPECT_FALSE(e->isFlippedX()) << "walking left is the skeleton's own facing";
}
