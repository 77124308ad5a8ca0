// The back key of the play scene, case by case: the touch lock, the start
// blocker, windows opening, open and closing, and the quit window.

#include <functional>

#include "PlaySceneFixture.h"
#include "ui/Help.h"
#include "ui/Modal.h"

namespace playtest {
namespace {

class BackKeyTest : public PlaySceneTest {};

// A plain modal window with a frame and close button, at the scene's window tag.
Modal* openWindow(Puzzle* puzzle, const char* name) {
  Modal* window = Modal::create();
  puzzle->addChild(window, Puzzle::kTagWindow, Puzzle::kTagWindow);
  window->createWindow(engine::Size(580, 400), true);
  if (name) window->setName(name);
  return window;
}

TEST_F(BackKeyTest, ClosesTheTopWindowOrOpensTheQuitWindow) {
  struct Case {
    const char* name;
    double pressAt;  // seconds after entry
    // Opens what the case needs; returns the window the key may close.
    std::function<Modal*(TestPuzzle*)> setUp;
    double settle;  // seconds between the set-up and the key
    bool closes;
    int quitWindows;
  };
  const Case cases[] = {
      {"first second: the start blocker stays", 0.5, [](TestPuzzle* p) { return p->getStartModal(); }, 0,
       false, 1},
      {"start animation: the blocker stays", 2.0, [](TestPuzzle* p) { return p->getStartModal(); }, 0, false,
       1},
      {"touch lock: nothing at all", 5.2,
       [](TestPuzzle* p) {
         Modal* w = openWindow(p, nullptr);
         p->lock(10);
         return w;
       },
       0.5, false, 0},
      {"an open window closes", 5.2, [](TestPuzzle* p) { return openWindow(p, nullptr); }, 0.5, true, 0},
      {"a window popping in is passed over", 5.2, [](TestPuzzle* p) { return openWindow(p, nullptr); }, 0,
       false, 1},
      {"the continue offer closes", 5.2, [](TestPuzzle* p) { return openWindow(p, "continue"); }, 0.5, true,
       0},
      {"a tutorial help page closes", 5.2,
       [](TestPuzzle* p) {
         p->showHelpWindow(5);
         return p->getChildByName<Modal*>("helpwindow");
       },
       0.5, true, 0},
      {"a stage's help page stays", 5.2,
       [](TestPuzzle* p) {
         Help* help = Help::create();
         p->addChild(help, Puzzle::kTagWindow, Puzzle::kTagWindow);
         help->createWindow(9);
         return static_cast<Modal*>(help);
       },
       0.5, false, 1},
      {"the item shop closes", 5.2,
       [](TestPuzzle* p) {
         p->showItemNotFoundWindow(0);
         return p->getChildByName<Modal*>("item_shop");
       },
       0.5, true, 0},
      {"nothing open: the quit window", 5.2, [](TestPuzzle*) { return static_cast<Modal*>(nullptr); }, 0,
       false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BlocksManager::destroyInstance();
    FrameManager::destroyInstance();
    engine::RefPtr<TestPuzzle> puzzle(TestPuzzle::create(1));
    driver_->runWithScene(puzzle.get());
    if (!puzzle->isRunning()) driver_->tick();
    entered_ = driver_->now();
    at(c.pressAt);
    engine::RefPtr<Modal> window(c.setUp(puzzle.get()));
    if (c.settle > 0) driver_->advance(c.settle);
    driver_->pressBack();
    if (window) {
      EXPECT_EQ(!window->getCloseOkFlg(), c.closes);
    }
    EXPECT_EQ(puzzle->quitWindows, c.quitWindows);
    if (window && window.get() == puzzle->getStartModal()) {
      // The start goes on as if nothing happened.
      at(5.15);
      EXPECT_TRUE(puzzle->isRivalReady());
      EXPECT_EQ(puzzle->hints, 1);
      EXPECT_EQ(window->getParent(), nullptr) << "removed by the start sequence";
      EXPECT_EQ(starts("bgm/puzzle.mp3"), 1);
      audio_->clearCalls();
      AudioManager::getInstance()->playBGM("bgm/main.mp3");
    }
  }
}

class TutorialBackKeyTest : public BackKeyTest {
 protected:
  savetest::Rows rows() const override { return {{"_tutorialState", "3"}}; }
};

TEST_F(TutorialBackKeyTest, DoesNothingWithNoWindowOpen) {
  TestPuzzle* puzzle = start(1);
  at(5.2);
  driver_->pressBack();
  EXPECT_EQ(puzzle->quitWindows, 0);
}

}  // namespace
}  // namespace playtest
