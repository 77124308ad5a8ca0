// The touch lock and the modal window base over a test scene.

#include <vector>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "ui/Lock.h"
#include "ui/Modal.h"

using namespace uitest;
using engine::Vec2;

namespace {

// Adds nothing to UiTest. The tests work through its scene_, its driver_, which supplies both taps
// and passing time, and floor_, whose touch count shows what got past the nodes above it.
class LockTest : public UiTest {};
// Shares one way of opening a modal, so that every test using open() relies on the same frame
// geometry.
class ModalTest : public UiTest {
 protected:
  // A modal added as most callers add theirs, with a 580 x 400 frame in the middle.
  Modal* open(bool closeButton = true) {
    Modal* m = Modal::create();
    // 8356 is both the z order and the tag, so several open modals share the tag. Tests can
    // therefore count them with findAllByTag, but a lookup by tag cannot tell one from another.
    scene_->addChild(m, 8356, 8356);
    m->createWindow(engine::Size(580, 400), closeButton);
    return m;
  }
  // Frame at (354.5, 768): x 64.5..644.5, y 568..968.
  Vec2 closeButtonAt() const { return {354.5f + 290 - 50, 768 + 200 - 50}; }
};

// --- Lock ---------------------------------------------------------------------------

TEST_F(LockTest, SwallowsEveryTouchForItsTimeThenIsGone) {
  scene_->addChild(Lock::create(1.0f), Lock::kTag, Lock::kTag);
  driver_->tap({100, 100});
  // 0.9 s is still inside the 1 s lock, so the next tap must be swallowed too. The later 0.15 s
  // brings the total to 1.05 s, just past the end.
  driver_->advance(0.9);
  driver_->tap(centre());
  EXPECT_EQ(floor_->touches, 0) << "taps during the lock reach nothing";
  ASSERT_NE(scene_->getChildByTag(Lock::kTag), nullptr);
  driver_->advance(0.15);
  EXPECT_EQ(scene_->getChildByTag(Lock::kTag), nullptr) << "the lock removes itself";
  driver_->tap(centre());
  EXPECT_EQ(floor_->touches, 1) << "a tap after the lock works normally";
}

TEST_F(LockTest, AReplacedLockCountsOnlyTheNewestTimer) {
  scene_->addChild(Lock::create(1.0f), Lock::kTag, Lock::kTag);
  driver_->advance(0.6);
  // The old lock goes before the new one is added: both carry kTag, so a removal by tag afterwards
  // could not tell them apart.
  scene_->removeChildByTag(Lock::kTag);
  scene_->addChild(Lock::create(1.0f), Lock::kTag, Lock::kTag);
  EXPECT_EQ(driver_->findAllByTag(Lock::kTag).size(), 1u) << "replaced, never stacked";
  // The first lock would have ended at 1.0 s and the second runs from 0.6 s to 1.6 s. At 1.2 s
  // touches must still be blocked, and at 1.7 s, after the next 0.5 s, they must pass.
  driver_->advance(0.6);  // past the first lock's end
  driver_->tap(centre());
  EXPECT_EQ(floor_->touches, 0);
  ASSERT_NE(scene_->getChildByTag(Lock::kTag), nullptr);
  driver_->advance(0.5);
  EXPECT_EQ(scene_->getChildByTag(Lock::kTag), nullptr);
  driver_->tap(centre());
  EXPECT_EQ(floor_->touches, 1);
}

TEST_F(LockTest, NodesDrawnAboveTheLockStillGetTouches) {
  scene_->addChild(Lock::create(5.0f), Lock::kTag, Lock::kTag);
  // A sibling with a higher z, and a window opened later on top of the lock.
  Floor* above = Floor::create();
  above->setContentSize(engine::Size(200, 200));
  // Only the z order is given, and it lies above the lock's. The lock is meant to stop what is
  // drawn beneath it, not the whole screen.
  scene_->addChild(above, 9000);
  driver_->tap({100, 100});
  EXPECT_EQ(above->touches, 1);
  Modal* window = Modal::create();
  scene_->addChild(window, 9500, 8356);
  window->createWindow(engine::Size(580, 400), true);
  driver_->advance(0.5);
  driver_->tap({354.5f, 1300});  // outside the frame: the window takes it and closes
  // The flag is true while the modal can still be closed and turns false as soon as a close
  // begins, so false here means that the tap was accepted.
  EXPECT_FALSE(window->getCloseOkFlg());
  EXPECT_EQ(floor_->touches, 0);
  EXPECT_EQ(above->touches, 1);
}

// --- Modal: backdrops -------------------------------------------------------------

TEST_F(ModalTest, OnlyTheNewestModalShowsItsBackdrop) {
  struct Case {
    int open;
    std::vector<int> opacities;  // oldest first
  };
  // With three open, the two older modals are fully clear and only the newest dims the screen, so
  // the backdrops never add up to a darker one.
  const Case cases[] = {{1, {200}}, {2, {0, 200}}, {3, {0, 0, 200}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.open);
    std::vector<Modal*> modals;
    // Opening in index order keeps modals[i] in step with opacities[i], oldest first.
    for (int i = 0; i < c.open; ++i) modals.push_back(open());
    driver_->advance(0.2);
    for (int i = 0; i < c.open; ++i) EXPECT_EQ(modals[i]->getOpacity(), c.opacities[i]) << "modal " << i;

    // Closing the topmost gives every remaining one its backdrop back, 0.3 s after the close began.
    modals.back()->close(false);
    // 0.25 s is short of the 0.3 s at which the backdrops return. The 0.1 s that follows makes
    // 0.35 s, just past it.
    driver_->advance(0.25);
    // The bound i + 1 < c.open leaves out the last entry, the modal being closed, which must not
    // be touched once it has left the scene. With one modal open the loop does nothing.
    for (int i = 0; i + 1 < c.open; ++i)
      EXPECT_EQ(modals[i]->getOpacity(), 0) << "modal " << i << " too early";
    driver_->advance(0.1);
    EXPECT_EQ(driver_->findAllByTag(8356).size(), static_cast<size_t>(c.open - 1))
        << "the closed one is gone";
    // Every remaining modal is back at 200, not just the new topmost one. With three opened and
    // one closed, both of the others show their backdrop.
    for (int i = 0; i + 1 < c.open; ++i) EXPECT_EQ(modals[i]->getOpacity(), 200) << "modal " << i;
    // The leftovers are taken out directly, without a close, so that the next case counts only its
    // own modals under the shared tag.
    for (int i = 0; i + 1 < c.open; ++i) modals[i]->removeFromParent();
    driver_->tick();
  }
}

TEST_F(ModalTest, AModalRemovedWithoutClosingStillGivesTheBackdropBack) {
  Modal* first = open();
  bool called = false;
  Modal* second = open();
  second->setCloseCallback([&] { called = true; });
  EXPECT_EQ(first->getOpacity(), 0);
  audio_->clearCalls();
  // Taking the node out of the tree bypasses close(). The backdrop must come back at once, with no
  // time advanced, while the callback and the click sound belong to close() and stay out.
  second->removeFromParent();
  EXPECT_EQ(first->getOpacity(), 200);
  EXPECT_FALSE(called);
  EXPECT_EQ(starts("se/click.mp3"), 0);
}

// --- Modal: closing ---------------------------------------------------------------

TEST_F(ModalTest, ClosingTwiceRunsTheCallbackAndTheSoundOnce) {
  Modal* m = open();
  int calls = 0;
  m->setCloseCallback([&] { ++calls; });
  driver_->advance(0.5);
  // Sounds made before this point are dropped, so the count below covers the two close calls
  // alone.
  audio_->clearCalls();
  m->close(true);
  EXPECT_EQ(calls, 1) << "the callback runs at once, before any animation";
  // At 0.06 s the first close is still animating, so the second call meets a modal that exists but
  // has its flag already down.
  driver_->advance(0.06);
  m->close(true);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(starts("se/click.mp3"), 1);
  EXPECT_FALSE(m->getCloseOkFlg());
  driver_->advance(0.1);
  // At 0.16 s the window layer has left the tree, yet the modal must still hold it, because the
  // layer is read through getChildLayer() here.
  EXPECT_EQ(m->getChildLayer()->getParent(), nullptr) << "the window has shrunk away";
  EXPECT_EQ(m->getParent(), scene_) << "the backdrop stays a little longer";
  driver_->advance(0.2);
  // At 0.36 s the modal is gone, so the check asks the scene by tag and no longer uses m.
  EXPECT_EQ(scene_->getChildByTag(8356), nullptr);
}

TEST_F(ModalTest, CloseWithoutCallbackAndSilentClose) {
  Modal* m = open();
  int calls = 0;
  m->setCloseCallback([&] { ++calls; });
  m->setCloseSE(false);
  audio_->clearCalls();
  // The argument decides whether the callback runs, and setCloseSE decides the sound. The callback
  // is set above to show that false really skips it.
  m->close(false);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(starts("se/click.mp3"), 0);
  driver_->advance(0.35);
  EXPECT_EQ(scene_->getChildByTag(8356), nullptr);
}

TEST_F(ModalTest, ABackdropKeepsSwallowingWhileItCloses) {
  Modal* m = open();
  driver_->advance(0.5);
  m->close(true);
  // At 0.15 s the window has shrunk but the backdrop is still in the scene. A tap let through now
  // would hit the screen below by accident. After 0.35 s in all the same tap gets through.
  driver_->advance(0.15);
  driver_->tap({100, 100});
  EXPECT_EQ(floor_->touches, 0);
  driver_->advance(0.2);
  driver_->tap({100, 100});
  EXPECT_EQ(floor_->touches, 1);
}

// --- Modal: taps --------------------------------------------------------------------

TEST_F(ModalTest, TapsOutsideAndInsideTheFrame) {
  struct Case {
    const char* name;
    bool closeButton;
    bool tapClose;  // set after createWindow
    Vec2 at;
    bool closes;
  };
  // The edge rows sit a few points either side of the frame: x 60 is left of 64.5 and counts as
  // outside, while x 640 is short of 644.5 and counts as inside.
  const Case cases[] = {
      {"outside, with a close button", true, true, {354.5f, 1300}, true},
      {"just outside the left edge", true, true, {60, 768}, true},
      {"outside, without a close button", false, false, {354.5f, 1300}, false},
      {"outside, tap-close switched off", true, false, {354.5f, 1300}, false},
      {"outside, no close button but tap-close set again", false, true, {354.5f, 1300}, true},
      {"inside, away from every control", true, true, {200, 700}, false},
      {"inside, just within the right edge", true, true, {640, 768}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Modal* m = Modal::create();
    scene_->addChild(m, 8356, 8356);
    m->createWindow(engine::Size(580, 400), c.closeButton);
    // createWindow gives tap-close the same value as the close button. The setter is called only
    // where a row differs, so the other rows test that default.
    if (c.tapClose != c.closeButton) m->setTapClose(c.tapClose);
    int calls = 0;
    m->setCloseCallback([&] { ++calls; });
    driver_->advance(0.5);
    driver_->tap(c.at);
    EXPECT_EQ(!m->getCloseOkFlg(), c.closes);
    // A tap outside closes with the callback, as close(true) does.
    EXPECT_EQ(calls, c.closes ? 1 : 0);
    EXPECT_EQ(floor_->touches, 0) << "nothing below the window gets the touch";
    // No time has passed since the tap, so even a modal that is closing is still in the scene and
    // m can be used.
    m->removeFromParent();
    driver_->tick();
  }
}

TEST_F(ModalTest, TheCloseButtonClosesAndCanBeHidden) {
  Modal* m = open();
  driver_->advance(0.5);
  engine::Node* menu = m->getChildLayer()->getChildByTag(Modal::kCloseMenuTag);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->getLocalZOrder(), Modal::kCloseMenuTag);
  m->setVisibleCloseBtn(false);
  // The point is (594.5, 918): 290 - 50 right of the middle and 200 - 50 above it. It lies inside
  // the frame, so with the button hidden the tap-outside rule does not close the window either.
  driver_->tap(closeButtonAt());
  EXPECT_TRUE(m->getCloseOkFlg()) << "a hidden close button takes no tap (the tap is inside the frame)";
  m->setVisibleCloseBtn(true);
  driver_->tap(closeButtonAt());
  EXPECT_FALSE(m->getCloseOkFlg());
  // Without a close button there is nothing to hide.
  Modal* bare = open(false);
  // There is no menu to find here, so the call has to cope with its absence.
  bare->setVisibleCloseBtn(false);
  EXPECT_EQ(bare->getChildLayer()->getChildByTag(Modal::kCloseMenuTag), nullptr);
}

TEST_F(ModalTest, TheCloseButtonPopsInAfterTheWindow) {
  Modal* m = open();
  // The menu's first child is the button itself, and the pop-in scales that child.
  engine::Node* item = m->getChildLayer()->getChildByTag(Modal::kCloseMenuTag)->getChildren().at(0);
  EXPECT_FLOAT_EQ(item->getScale(), 0.1f);
  EXPECT_FLOAT_EQ(m->getChildLayer()->getScale(), 0.5f);
  driver_->advance(0.2);
  EXPECT_FLOAT_EQ(m->getChildLayer()->getScale(), 1.0f) << "the window has popped in";
  EXPECT_NEAR(item->getScale(), 0.1f, 0.05f) << "the button waits 0.2 s";
  // 0.45 s in all: the 0.2 s wait and then the button's own growth, which must be over by now.
  driver_->advance(0.25);
  EXPECT_FLOAT_EQ(item->getScale(), 1.0f);
  EXPECT_EQ(item->getPosition(), closeButtonAt());
}

// --- Modal: bottom buttons and title ---------------------------------------------

TEST_F(ModalTest, BottomButtonsHangPastTheFrameAndLockThemselvesForASecond) {
  Modal* m = open();
  int right = 0, left = 0;
  m->setTitle("Quit?");
  m->setRButton("Continue", [&] { ++right; });
  m->setLButton("Quit", [&] { ++left; });
  driver_->advance(0.5);
  auto* r = dynamic_cast<engine::ui::Button*>(m->getChildLayer()->getChildByName("rbutton"));
  ASSERT_NE(r, nullptr);
  // The anchor (1, 0.5) puts the button's right edge at x 648.5, which is 4 past the frame's edge
  // at 644.5. Its middle is at y 608.
  EXPECT_EQ(r->getPosition(), Vec2(644.5f + 4, 568 + 40));
  EXPECT_EQ(r->getAnchorPoint(), Vec2(1, 0.5f));
  Vec2 rAt = driver_->centreOf(r);
  audio_->clearCalls();
  driver_->tap(rAt);
  EXPECT_EQ(right, 1);
  EXPECT_FALSE(r->isEnabled());
  EXPECT_EQ(starts("se/click.mp3"), 1);
  driver_->advance(0.5);
  driver_->tap(rAt);
  EXPECT_EQ(right, 1) << "a second tap within 1 s has no effect";
  // 1.05 s after the first tap, just past the 1 s lock. The tap at 0.5 s must not have restarted
  // that second.
  driver_->advance(0.55);
  EXPECT_TRUE(r->isEnabled());
  driver_->tap(rAt);
  EXPECT_EQ(right, 2);
  EXPECT_TRUE(m->getCloseOkFlg()) << "a bottom button does not close the window by itself";

  // The left button mirrors it; its centre lies left of the frame's middle.
  Vec2 lAt = {64.5f - 4 + 130, 568 + 40};
  // The point is (190.5, 608), worked out by hand from the left edge at 60.5 plus 130.
  driver_->tap(lAt);
  EXPECT_EQ(left, 1);

  m->centeringRButton();
  // Centring has to change the anchor as well as the position. With the old right-edge anchor, x
  // 354.5 would leave the button wholly in the left half.
  EXPECT_EQ(r->getPosition(), Vec2(354.5f, 568 + 40));
  EXPECT_EQ(r->getAnchorPoint(), Vec2(0.5f, 0.5f));
  EXPECT_EQ(floor_->touches, 0);
}

TEST_F(ModalTest, AButtonWithoutCallbackOnlyClicksAndWaits) {
  Modal* m = open();
  // A null callback is allowed: the click sound and the 1 s lock do not depend on it.
  m->setRButton("OK", nullptr);
  driver_->advance(0.5);
  auto* r = dynamic_cast<engine::ui::Button*>(m->getChildLayer()->getChildByName("rbutton"));
  audio_->clearCalls();
  driver_->tap(driver_->centreOf(r));
  EXPECT_FALSE(r->isEnabled());
  EXPECT_EQ(starts("se/click.mp3"), 1);
  EXPECT_TRUE(m->getCloseOkFlg());
}

TEST_F(ModalTest, ControlsNeedAFrame) {
  Modal* m = Modal::create();
  scene_->addChild(m, 8356, 8356);
  m->setTitle("No frame");
  m->setRButton("OK", [] {});
  m->centeringRButton();
  // createWindow was never called, so the title and button calls must add nothing and must not
  // fail. The layer itself already exists, only empty.
  EXPECT_EQ(m->getChildLayer()->getChildrenCount(), 0u);
  driver_->advance(0.5);
  driver_->tap({20, 20});
  EXPECT_TRUE(m->getCloseOkFlg()) << "no frame, no tap-outside rule";
}

TEST_F(ModalTest, InitLayerRebuildsOnlyWhileOpen) {
  Modal* m = open();
  m->setTitle("First");
  engine::Layer* before = m->getChildLayer();
  m->initLayer();
  engine::Layer* after = m->getChildLayer();
  // The old layer's pointer is only compared, never followed, since the rebuild may have freed it.
  EXPECT_NE(after, before);
  EXPECT_EQ(after->getChildrenCount(), 0u);
  EXPECT_FLOAT_EQ(after->getScale(), 1.0f) << "a rebuilt layer does not pop in";
  EXPECT_EQ(after->getParent(), m);
  m->close(true);
  m->initLayer();
  // close() has taken the flag down, and initLayer then leaves the closing layer alone instead of
  // putting a new one in its place.
  EXPECT_EQ(m->getChildLayer(), after) << "initLayer after close changes nothing";
}

TEST_F(ModalTest, NameAndDefaultBackdrop) {
  Modal* m = open();
  EXPECT_EQ(m->getName(), "modal_layer");
  EXPECT_EQ(m->getColor(), engine::Color3B(0, 0, 0));
  EXPECT_EQ(m->getOpacity(), 200);
  engine::Node* win = m->getChildLayer()->getChildByName("win");
  ASSERT_NE(win, nullptr);
  EXPECT_EQ(win->getContentSize(), engine::Size(580, 400));
  // The setters do not touch the backdrop already on show, which keeps its opacity of 200.
  m->setWindowOpacity(10);
  m->setWindowColor(engine::Color3B(1, 2, 3));
  EXPECT_EQ(m->getOpacity(), 200) << "stored only";
}

}  // namespace
