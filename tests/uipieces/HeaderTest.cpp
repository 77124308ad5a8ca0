// The status header: lives and their countdown, the coin count-up, shakes,
// the star counter and the delayed removal.

#include <set>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "ui/Header.h"

using namespace uitest;
using engine::Label;
using engine::Node;

namespace {

// Runs a status header on a headless scene over a store filled from rows, and checks what its
// life, coin and star counters show as time passes. start() keeps the rows, builds the store from
// them and adds a header; a test then calls the header or dispatches an event, moves time on and
// reads the result back by tag or name. Two clocks are in play: life times are set against now_,
// while driver_ runs the frames and actions, so a countdown test moves both. A counter has to be
// shown before its label is looked up, as the label lookups dereference the button or node around
// it.
class HeaderTest : public UiTest {
 protected:
  // Gives the rows of the last start(), so none before a test has called it.
  savetest::Rows rows() const override { return rows_; }
  // The parameter is empty after the move, so the store is built from rows_. An earlier header is
  // not removed here: a test that calls this in a loop takes its header off the scene itself.
  void start(savetest::Rows rows) {
    rows_ = std::move(rows);
    store_ = playingStore(rows_);
    header_ = addHeader(scene_);
  }

  engine::ui::Button* lifeButton() const { return header_->getChildByTag<engine::ui::Button*>(8367); }
  Label* countdown() const { return lifeButton()->getChildByTag<Label*>(3434); }
  Label* lifeCount() const { return lifeButton()->getChildByTag<Label*>(3435); }
  engine::ui::Button* coinButton() const { return header_->getChildByTag<engine::ui::Button*>(8365); }
  Label* coinLabel() const { return coinButton()->getChildByName<Label*>("label"); }
  // Looked up anew on each call, because showStar() replaces the counter and a kept pointer would
  // go stale.
  Label* starLabel() const { return header_->getChildByTag(8366)->getChildByName<Label*>("label"); }
  // Grey means drawn with the shared grayscale program from the cache. Null, a node that is no
  // sprite and a sprite without a program all give false.
  static bool isGrey(Node* node) {
    auto* sprite = dynamic_cast<engine::Sprite*>(node);
    return sprite && sprite->getGLProgram() &&
           sprite->getGLProgram() == engine::GLProgramCache::getInstance().getGLProgram(
                                         engine::GLProgram::SHADER_NAME_POSITION_GRAYSCALE);
  }

  savetest::Rows rows_;
  Header* header_ = nullptr;
};

// --- Lives ------------------------------------------------------------------------

TEST_F(HeaderTest, FullLivesShowMaxAndStopRefreshing) {
  // Five lives are the maximum, so the 100 s since the last life time start no countdown.
  start({{"_lifeNum", "5"}, {"_lastLifeTime", std::to_string(now_ - 100)}});
  header_->showLife();
  EXPECT_EQ(countdown()->getString(), "Max");
  EXPECT_EQ(lifeCount()->getString(), "5");
  EXPECT_FALSE(lifeButton()->isEnabled());
  EXPECT_TRUE(isGrey(lifeButton()->getChildByName("plus")));
  EXPECT_EQ(countdown()->getNumberOfRunningActions(), 1u) << "one refresh runs after building";
  // One refresh fits into the 0.12 s used by the tests below, so 0.2 s is enough for it to run,
  // find the lives full and end.
  driver_->advance(0.2);
  EXPECT_EQ(countdown()->getNumberOfRunningActions(), 0u) << "and then it stops";
  EXPECT_EQ(countdown()->getString(), "Max");
  // 354.5 is half the design width of 709 and 1536 is its height: 220 left of the middle, 150
  // below the top.
  EXPECT_EQ(lifeButton()->getPosition(), engine::Vec2(354.5f - 220, 1536 - 150));
}

TEST_F(HeaderTest, AnUnlimitedPeriodShowsInfinityAndItsRemainingTime) {
  // Only one life is stored, so the infinity sign and the disabled button come from the period
  // that ends in 600 s, shown as 10:00.
  start({{"_lifeNum", "1"},
         {"_lastLifeTime", std::to_string(now_)},
         {"_infiniteLifeTime", std::to_string(now_ + 600)}});
  header_->showLife();
  EXPECT_EQ(lifeCount()->getString(), "∞");
  EXPECT_EQ(countdown()->getString(), "10:00");
  EXPECT_FALSE(lifeButton()->isEnabled());
  // The second passes on now_ alone; the 0.12 s on the driver merely let the refresh run and read
  // 599 s.
  now_ += 1;
  driver_->advance(0.12);
  EXPECT_EQ(countdown()->getString(), "09:59") << "keeps ticking";
  EXPECT_EQ(countdown()->getNumberOfRunningActions(), 1u);
}

TEST_F(HeaderTest, TheCountdownFollowsTheNextLife) {
  // A life takes 1800 s to come back. One second has gone, which leaves 1799 s, or 29:59.
  start({{"_lifeNum", "4"}, {"_lastLifeTime", std::to_string(now_ - 1)}});
  header_->showLife();
  EXPECT_EQ(countdown()->getString(), "29:59");
  EXPECT_EQ(lifeCount()->getString(), "4");
  EXPECT_TRUE(lifeButton()->isEnabled());
  EXPECT_FALSE(isGrey(lifeButton()->getChildByName("plus")));
  now_ += 1;
  driver_->advance(0.12);
  EXPECT_EQ(countdown()->getString(), "29:58");
  // With the second before the start and the one above, this makes 1 + 1 + 1798 = 1800 s, the very
  // moment the life is due.
  now_ += 1798;  // the fifth life is back
  driver_->advance(0.12);
  EXPECT_EQ(countdown()->getString(), "Max");
  EXPECT_EQ(lifeCount()->getString(), "5");
  EXPECT_FALSE(lifeButton()->isEnabled());
  driver_->advance(0.2);
  EXPECT_EQ(countdown()->getNumberOfRunningActions(), 0u);
  // A later call starts it again, once.
  header_->showLifeTime();
  header_->showLifeTime();
  // At most one rather than exactly one, since with full lives the refresh may end by itself.
  EXPECT_LE(countdown()->getNumberOfRunningActions(), 1u);
}

TEST_F(HeaderTest, StartingTheCountdownAgainDoesNotDoubleIt) {
  start({{"_lifeNum", "3"}, {"_lastLifeTime", std::to_string(now_)}});
  header_->showLife();
  // showLife() has started the refresh already, and with three lives it has a reason to go on, so
  // a doubled one would show in the count.
  header_->showLifeTime();
  header_->showLifeTime();
  EXPECT_EQ(countdown()->getNumberOfRunningActions(), 1u);
}

// --- Coins ------------------------------------------------------------------------

TEST_F(HeaderTest, CoinCounterSitsRightOrInTheLivesPlace) {
  for (bool atRight : {true, false}) {
    start({{"_coin", "1234567"}});
    header_->showCoin(atRight);
    EXPECT_EQ(coinButton()->getPositionX(), atRight ? 354.5f + 40 : 354.5f - 220);
    EXPECT_EQ(coinLabel()->getString(), "1,234,567");
    EXPECT_EQ(coinLabel()->getAnchorPoint(), engine::Vec2(1, 0.5f));
    // This goes past the header, so the label keeps the old number until showCoin() reads the
    // balance again.
    store_->addCoin(1);
    header_->showCoin(!atRight);
    EXPECT_EQ(coinLabel()->getString(), "1,234,568") << "a second call refreshes the number only";
    EXPECT_EQ(driver_->findAllByTag(8365).size(), 1u);
    // The next pass adds another header to the same scene; if this one stayed, the search for tag
    // 8365 would find its counter too.
    header_->removeFromParent();
  }
}

// Every label text seen, one per tick, until the count ends.
std::vector<std::string> watchCount(engine::HeadlessDriver& driver, Label* label, double seconds) {
  std::vector<std::string> seen;
  for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
    driver.tick();
    // A text is kept only when it differs from the one before, so the size counts changes, not
    // ticks, and a label that stands still gives one entry.
    if (seen.empty() || seen.back() != label->getString()) seen.push_back(label->getString());
  }
  return seen;
}

// The thousands commas have to go first: std::stoi stops at the first one and would read "1,234"
// as 1.
int parse(std::string s) {
  s.erase(std::remove(s.begin(), s.end(), ','), s.end());
  return std::stoi(s);
}

TEST_F(HeaderTest, ACoinCountStepsInFiftiethsAndEndsOnTheBalance) {
  struct Case {
    int balance, amount;
    std::string first, last;
  };
  // The steps are -30, 30, 0 and -1. The last case shows the rounding: -99 / 50 is -1, fifty of
  // those reach only 50, and the label still has to end on 1.
  const Case cases[] = {
      {5000, -1500, "5,000", "3,500"},
      {5000, 1500, "5,000", "6,500"},
      {1000, 30, "1,000", "1,030"},  // a step of 0: stays, then jumps
      {100, -99, "100", "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    start({{"_coin", std::to_string(c.balance)}});
    header_->showCoin(true);
    // Drops the sounds recorded so far, so that the count below covers addCoin() alone.
    audio_->clearCalls();
    header_->addCoin(c.amount, false);
    EXPECT_EQ(store_->getCoin(), c.balance + c.amount) << "the coins change at once";
    // While a count runs this is the balance it started from; once it has ended the value is 0.
    EXPECT_EQ(header_->getShownCoin(), c.balance);
    EXPECT_EQ(starts("se/coin.mp3"), 1);
    EXPECT_EQ(coinLabel()->getString(), c.first);

    const int step = c.amount / 50;
    // The watch stops at 0.95 s, just short of the end of the count, so the jump to the final
    // balance is not among the texts. The 0.1 s further down takes the label past it.
    std::vector<std::string> seen = watchCount(*driver_, coinLabel(), 0.95);
    for (const std::string& text : seen) {
      const int value = parse(text);
      // A step of 0 is replaced by 1 because a remainder by zero is undefined. For -1500 a text of
      // 4,970 gives -30 % -30 = 0.
      EXPECT_EQ((value - c.balance) % (step ? step : 1), 0) << text << " is a whole number of steps";
      if (c.amount < 0) EXPECT_GE(value, c.balance + c.amount);
    }
    if (step == 0)
      EXPECT_EQ(seen, std::vector<std::string>{c.first});
    else
      EXPECT_GE(seen.size(), 40u) << "the label counts";
    driver_->advance(0.1);
    EXPECT_EQ(coinLabel()->getString(), c.last);
    EXPECT_EQ(header_->getShownCoin(), 0);
    header_->removeFromParent();
  }
}

TEST_F(HeaderTest, ASecondCountStopsTheFirstAndStartsFromBetween) {
  start({{"_coin", "5000"}});
  header_->showCoin(true);
  header_->addCoin(-1500, false);
  driver_->advance(0.5);
  const int between = parse(coinLabel()->getString());
  EXPECT_GT(between, 3500);
  EXPECT_LT(between, 5000);
  header_->addCoin(1000, false);
  // 3500 is 5000 - 1500, the end of the first count, not the number the label had reached when it
  // was interrupted.
  EXPECT_EQ(header_->getShownCoin(), 3500) << "the second count starts from the balance between the two";
  driver_->advance(0.5);
  const int later = parse(coinLabel()->getString());
  EXPECT_GE(later, 3500);
  EXPECT_LT(later, 4500);
  // The second count moves by 1000 / 50 = 20 from 3500. Steps of -30 from a first count still
  // running would break this pattern.
  EXPECT_EQ((later - 3500) % 20, 0);
  driver_->advance(0.6);
  EXPECT_EQ(coinLabel()->getString(), "4,500");
}

TEST_F(HeaderTest, CoinsChangeWithoutACounterToo) {
  start({{"_coin", "300"}});
  // showCoin() was not called, so there is no counter to flash or count on; only the store and the
  // shown value can be checked.
  header_->addCoin(-200, true);
  EXPECT_EQ(store_->getCoin(), 100);
  driver_->advance(1.1);
  EXPECT_EQ(header_->getShownCoin(), 0);
}

TEST_F(HeaderTest, TheEffectFlashesTheCoinCounter) {
  start({{"_coin", "300"}});
  header_->showCoin(true);
  const size_t before = coinButton()->getChildrenCount();
  header_->addCoin(100, true);
  EXPECT_GT(coinButton()->getChildrenCount(), before);
  driver_->advance(2.0);
  // The flash sprite removes itself after its blinks.
  for (Node* child : coinButton()->getChildren()) {
    auto* sprite = dynamic_cast<engine::Sprite*>(child);
    // A leftover flash is recognised as a sprite without a name at opacity 0, which tells it from
    // the button's own parts.
    if (sprite && child->getName().empty() && child->getOpacity() == 0) ADD_FAILURE() << "flash left behind";
  }
}

// --- Shakes --------------------------------------------------------------------------

TEST_F(HeaderTest, AShakeIsNeverRestartedWhileItRuns) {
  start({{"_coin", "10"}, {"_star", "3"}});
  header_->showCoin(true);
  header_->showStar(false);
  // Both members are calls, so the label is fetched when its case runs. Each label serves two
  // cases, one by method and one by event.
  struct Case {
    const char* name;
    std::function<void()> shake;
    std::function<Label*()> label;
  };
  const Case cases[] = {
      {"coin", [&] { header_->errorCoin(); }, [&] { return coinLabel(); }},
      {"star", [&] { header_->errorStar(); }, [&] { return starLabel(); }},
      {"coin by event", [&] { events()->dispatchCustomEvent("error_coin"); }, [&] { return coinLabel(); }},
      {"star by event", [&] { events()->dispatchCustomEvent("error_star"); }, [&] { return starLabel(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Label* label = c.label();
    const engine::Color3B colour = label->getColor();
    audio_->clearCalls();
    c.shake();
    driver_->tick();
    EXPECT_EQ(label->getColor(), engine::Color3B(255, 0, 0));
    driver_->advance(0.15);
    // This second call comes while the shake is still running. It must neither play the sound
    // again nor begin anew, and the raised scale below shows the first one going on.
    c.shake();
    EXPECT_EQ(starts("se/error.mp3"), 1) << "one shake, one error sound";
    EXPECT_GT(label->getScaleY(), 1.0f);
    driver_->advance(0.3);
    EXPECT_EQ(label->getColor(), colour);
    EXPECT_FLOAT_EQ(label->getScaleY(), 1.0f);
    EXPECT_EQ(label->getNumberOfRunningActions(), 0u);
  }
}

TEST_F(HeaderTest, EveryHeaderPresentAnswersTheEventsUntilItLeaves) {
  start({{"_coin", "10"}});
  Header* second = addHeader(scene_);
  header_->showCoin(true);
  second->showCoin(true);
  events()->dispatchCustomEvent("error_coin");
  EXPECT_GT(coinLabel()->getNumberOfRunningActions(), 0u);
  EXPECT_GT(second->getChildByTag(8365)->getChildByName("label")->getNumberOfRunningActions(), 0u);
  // Taken as a baseline, so the checks below compare differences and need no fixed number of
  // listeners.
  const size_t listening = events()->countCustomListeners("error_coin");
  second->removeFromParent();
  EXPECT_EQ(events()->countCustomListeners("error_coin"), listening - 1);
  EXPECT_EQ(events()->countCustomListeners("show_star"), listening - 1);
  // A header that never reached a stage lets go of its listeners when dropped.
  auto* loose = new Header();
  // init() registers the listeners without a parent: the header still on the scene and this one
  // bring the count back to the baseline.
  ASSERT_TRUE(loose->init());
  EXPECT_EQ(events()->countCustomListeners("error_star"), listening);
  loose->release();
  EXPECT_EQ(events()->countCustomListeners("error_star"), listening - 1);
  events()->dispatchCustomEvent("error_star");  // nothing left pointing at freed headers
}

// --- Stars ---------------------------------------------------------------------------

TEST_F(HeaderTest, ShowStarReplacesTheCounterAndKeepsItsGlobalZ) {
  start({{"_star", "12"}});
  header_->showStar(false);
  EXPECT_EQ(starLabel()->getString(), "12");
  Node* star = header_->getChildByName("headerStar");
  ASSERT_NE(star, nullptr);
  // The node and its label have a global z each, so both are set here and both must be carried
  // over to the new counter.
  star->setGlobalZOrder(1);
  starLabel()->setGlobalZOrder(1);
  store_->addStar(3);
  events()->dispatchCustomEvent("show_star");
  EXPECT_EQ(driver_->findAllByName("headerStar").size(), 1u);
  EXPECT_EQ(starLabel()->getString(), "15");
  // The counter is looked up again because the pointer in star belongs to the one that was
  // replaced.
  EXPECT_EQ(header_->getChildByTag(8366)->getGlobalZOrder(), 1);
  EXPECT_EQ(starLabel()->getGlobalZOrder(), 1);
  EXPECT_EQ(header_->getChildByTag(8366)->getPosition(), engine::Vec2(354.5f + 260, 1536 - 150));
  // A flash ends faded out and stays.
  header_->showStar(true);
  driver_->advance(2.0);
  EXPECT_EQ(driver_->findAllByName("headerStar").size(), 1u);
}

// --- Delayed removal --------------------------------------------------------------------

TEST_F(HeaderTest, DelayedCloseWaitsForARunningCount) {
  start({{"_coin", "5000"}});
  header_->showCoin(true);
  // The extra reference keeps the header alive after it leaves the scene, so its parent can still
  // be read; the release() below pairs with it.
  header_->retain();
  header_->addCoin(-100, false);
  driver_->advance(0.5);
  header_->setDelayClose();
  EXPECT_FALSE(coinButton()->isEnabled());
  EXPECT_TRUE(isGrey(coinButton()->getChildByName("plus")));
  // The delay runs from setDelayClose(), not from the start or end of the count: 1.1 s later the
  // count is long over and the header still there, at 1.25 s it is gone.
  driver_->advance(1.1);
  EXPECT_EQ(header_->getParent(), scene_);
  driver_->advance(0.15);
  EXPECT_EQ(header_->getParent(), nullptr) << "gone 1.2 s later";
  header_->release();

  header_ = addHeader(scene_);
  header_->setDelayClose();
  // Asked of the scene and not of header_, since the removal may have freed the header.
  EXPECT_EQ(scene_->getChildByTag(Header::kTag), nullptr) << "no count running: gone at once";
}

}  // namespace
