// The mailbox over a stand-in home scene: life mails turned into lives
// while fewer than five are left, the full-lives notice otherwise.

#include <gtest/gtest.h>

#include <string>

#include "MetaFixture.h"
#include "core/DataManager.h"
#include "engine/ui/ScrollView.h"
#include "home/MailBox.h"

namespace metatest {
namespace {

using engine::Node;

// Each test sets mails and lives, opens the mailbox and taps the first row. With room for a life,
// a tap moves one from the mails to the lives, rebuilds the list and refreshes the home's badge.
// With full lives it opens a notice on the home and leaves the mail alone. Since a tap can replace
// the rows, they are fetched again from the list before each use and not kept.
class MailBoxTest : public MetaTest {
 protected:
  // Lives are set as `lives` left out of five, none recovering yet.
  void startWith(int mails, int lives, const savetest::Rows& more = {}) {
    // A start time of now means that no waiting time has passed which could add a life during the
    // test.
    savetest::Rows rows = {{"_mailNum", std::to_string(mails)},
                           {"_lifeNum", std::to_string(lives)},
                           {"_lastLifeTime", std::to_string(now_)}};
    rows.insert(rows.end(), more.begin(), more.end());
    // The base class must be named, because this class's startWith hides the one that takes rows.
    MetaTest::startWith(rows);
  }
  MailBox* openBox() {
    MailBox* box = MailBox::open(home_);
    EXPECT_NE(box, nullptr);
    settle();
    return box;
  }
  static engine::ui::ScrollView* list(MailBox* box) {
    return box->getChildLayer()->getChildByTag<engine::ui::ScrollView*>(MailBox::kListTag);
  }
  static std::vector<engine::ui::Button*> rows(MailBox* box) {
    std::vector<engine::ui::Button*> out;
    // The cast keeps the buttons and drops other children, such as the text shown when there is no
    // mail.
    for (Node* child : list(box)->getChildren())
      if (auto* b = dynamic_cast<engine::ui::Button*>(child)) out.push_back(b);
    return out;
  }
  static std::vector<std::string> texts(MailBox* box) {
    return uitest::labelTexts(list(box)->getInnerContainer());
  }
  // Gives null when no notice is open, which the tests use to show that a tap did not raise one.
  Modal* notice() const { return findAs<Modal>(MailBox::kNoticeName); }
};

TEST_F(MailBoxTest, ThreeMailsFillTwoLivesUpToFive) {
  startWith(3, 2);
  MailBox* box = openBox();
  EXPECT_EQ(box->getLocalZOrder(), MailBox::kTag);
  Node* win = box->getChildLayer()->getChildByName("win");
  ASSERT_NE(win, nullptr);
  EXPECT_EQ(win->getContentSize(), engine::Size(580, 640));
  EXPECT_EQ(uitest::labelTexts(box->getChildLayer())[0], tr("post"));
  ASSERT_EQ(rows(box).size(), 3u);
  EXPECT_EQ(texts(box), std::vector<std::string>(3, tr("receive_life")));
  // The first row lies 70 points under the top of the 500-point list, at y = 430.
  EXPECT_EQ(rows(box)[0]->getPosition(), engine::Vec2(385, 500 - 70));
  EXPECT_EQ(list(box)->getInnerContainerSize(), engine::Size(500, 500));

  // Lives and mails add up to five throughout. At 3 lives, 2 mails and 2 rows are left and the
  // badge has been refreshed once; at 5 lives, none are left and it has been refreshed three
  // times.
  for (int expected : {3, 4, 5}) {
    SCOPED_TRACE(expected);
    // Cleared at each step so that exactly one click is counted per tap.
    audio_->clearCalls();
    driver_->tap(rows(box).front());
    EXPECT_EQ(store_->getLifeNum(), expected);
    EXPECT_EQ(store_->getMailNum(), 5 - expected);
    EXPECT_EQ(home_->count("showMailBoxBtn"), expected - 2) << "the badge follows each step";
    EXPECT_EQ(rows(box).size(), static_cast<size_t>(5 - expected));
    EXPECT_EQ(starts("se/click.mp3"), 1);
    settle(0.1);
  }
  EXPECT_EQ(texts(box), std::vector<std::string>{tr("mail_not_found")});
  // Reaching five lives does not raise the notice. It takes a tap made when they are already full.
  EXPECT_EQ(notice(), nullptr);
}

TEST_F(MailBoxTest, WithFullLivesTheNoticeOpensAndTheMailStays) {
  struct Case {
    const char* what;
    int lives;
    bool unlimited;
    int livesAfterFirstTap;
  };
  // With four lives the first tap still receives, leaving 2 of 3 mails, and the second meets the
  // full state. The unlimited period has a stored count of 1 but reports 5, so its first tap is
  // refused.
  for (const Case& c : {Case{"four lives", 4, false, 5}, Case{"five lives", 5, false, 5},
                        Case{"an unlimited-life period", 1, true, 5}}) {
    SCOPED_TRACE(c.what);
    savetest::Rows more;
    // The period ends 1800 after the test's present time, so it is still running at the tap.
    if (c.unlimited) more.push_back({"_infiniteLifeTime", std::to_string(now_ + 1800)});
    startWith(3, c.lives, more);
    MailBox* box = openBox();
    const int before = store_->getMailNum();
    const bool firstTapReceives = c.lives < 5 && !c.unlimited;
    driver_->tap(rows(box).front());
    driver_->tick();
    EXPECT_EQ(store_->getLifeNum(), c.livesAfterFirstTap);
    EXPECT_EQ(store_->getMailNum(), before - (firstTapReceives ? 1 : 0));
    if (firstTapReceives) {
      EXPECT_EQ(notice(), nullptr);
      driver_->tap(rows(box).front());
      driver_->tick();
    }
    Modal* n = notice();
    ASSERT_NE(n, nullptr);
    // The notice hangs on the home and not on the mailbox, so removing the box leaves it behind.
    // Both are removed at the end of the round.
    EXPECT_EQ(n->getParent(), home_);
    EXPECT_EQ(n->getTag(), 8356);
    EXPECT_EQ(uitest::labelTexts(n->getChildLayer()), std::vector<std::string>{tr("max_life")});
    EXPECT_EQ(store_->getMailNum(), before - (firstTapReceives ? 1 : 0)) << "no mail used";
    EXPECT_EQ(rows(box).size(), static_cast<size_t>(store_->getMailNum()));
    box->removeFromParent();
    n->removeFromParent();
    driver_->tick();
  }
}

TEST_F(MailBoxTest, TheListGrowsAHundredPointsPerMail) {
  struct Case {
    int mails;
    float height;
    size_t rows;
  };
  // The height is 100 per mail but at least the visible 500, so five mails still fit and the sixth
  // makes it 600.
  for (const Case& c :
       {Case{0, 500, 0}, Case{5, 500, 5}, Case{6, 600, 6}, Case{12, 1200, 12}, Case{-2, 500, 0}}) {
    SCOPED_TRACE(c.mails);
    startWith(c.mails, 1);
    MailBox* box = openBox();
    EXPECT_EQ(list(box)->getInnerContainerSize().height, c.height);
    EXPECT_EQ(rows(box).size(), c.rows);
    // The content hangs from its top edge. With 12 mails it starts at 500 - 1200 = -700, which
    // brings the first row into view.
    EXPECT_EQ(list(box)->getInnerContainerPosition().y, 500 - c.height) << "shows its top";
    // The last of 12 rows lies at 1200 - 70 - 1100 = 30, the same height above the bottom as the
    // last of five.
    if (c.rows > 0) EXPECT_EQ(rows(box)[c.rows - 1]->getPositionY(), c.height - 70 - 100.0f * (c.rows - 1));
    if (c.mails < 0) EXPECT_TRUE(texts(box).empty()) << "a negative count shows nothing";
    box->removeFromParent();
    driver_->tick();
  }
}

TEST_F(MailBoxTest, ReceivingChangesTheStoreInMemoryOnly) {
  startWith(2, 1);
  // Read before the mailbox opens, so that a write made by opening it would be noticed as well as
  // one made by the tap.
  const auto before = fileMap();
  MailBox* box = openBox();
  driver_->tap(rows(box).front());
  EXPECT_EQ(store_->getMailNum(), 1);
  EXPECT_EQ(fileMap(), before);
}

TEST_F(MailBoxTest, ARowLeftFromACountEmptiedMeanwhileGivesNothing) {
  startWith(1, 2);
  MailBox* box = openBox();
  ASSERT_EQ(rows(box).size(), 1u);
  // Empties the count behind the open window, whose row is still there to be tapped. The tap must
  // go by the store, or it would give a life for no mail and take the count below zero.
  store_->setMailNum(0);
  driver_->tap(rows(box).front());
  EXPECT_EQ(store_->getLifeNum(), 2);
  EXPECT_EQ(store_->getMailNum(), 0);
  EXPECT_EQ(texts(box), std::vector<std::string>{tr("mail_not_found")}) << "the list follows the count";
}

}  // namespace
}  // namespace metatest
