// The life window and the item shop that the status header opens.

#include <string>

#include "UiFixture.h"
#include "engine/render/Label.h"
#include "engine/ui/Button.h"
#include "ui/Header.h"
#include "ui/ItemButtonHost.h"
#include "ui/Modal.h"

using namespace uitest;
using engine::Label;
using engine::Node;
using engine::Vec2;

namespace {

// A stand-in for the play scene: a layer that shows item buttons.
class ItemScene : public engine::Layer, public ItemButtonHost {
 public:
  static ItemScene* create() { return engine::createRef<ItemScene>(); }
  // Only notes the item number, so a test can see which buttons were refreshed, how often and in
  // what order.
  void showItemBtn(int item) override { shown.push_back(item); }
  std::vector<int> shown;
};

// Opens the life window or the item shop from a header and checks prices, purchases and what
// closes afterwards. The window is a sibling of the header, not its child: window() looks for it
// under the header's parent. The helpers for buttons and labels dereference what window() finds,
// so they may be called only while a window is open.
class LifeShopTest : public UiTest {
 protected:
  savetest::Rows rows() const override { return rows_; }
  // Without a parent the header goes straight onto the scene. The play scene tests pass their own
  // layer, which then holds both header and window.
  void start(savetest::Rows rows, Node* parent = nullptr) {
    rows_ = std::move(rows);
    store_ = playingStore(rows_);
    header_ = addHeader(parent ? parent : scene_);
  }
  // Null when no window is open, and also when the header has left its parent, so a test that
  // removes both must take the window first.
  Modal* window() const {
    Node* parent = header_ ? header_->getParent() : scene_;
    return parent ? parent->getChildByTag<Modal*>(Header::kWindowTag) : nullptr;
  }
  Node* layer() const { return window()->getChildLayer(); }
  engine::ui::Button* fullButton() const { return layer()->getChildByName<engine::ui::Button*>("lbutton"); }
  std::string fullText(const char* name) const {
    return fullButton()->getChildByName<Label*>(name)->getString();
  }
  // The panel has tag 8364 and holds the countdown under 8347 and the number of lives under 8348.
  Label* panelCountdown() const { return layer()->getChildByTag(8364)->getChildByTag<Label*>(8347); }
  std::string panelLives() const {
    return layer()->getChildByTag(8364)->getChildByTag<Label*>(8348)->getString();
  }

  savetest::Rows rows_;
  Header* header_ = nullptr;
};

// --- Life window ---------------------------------------------------------------------

TEST_F(LifeShopTest, PricesFollowTheLivesLeft) {
  struct Case {
    int lives;
    std::string price, restore;
  };
  // Each missing life out of five costs 200: with two left, three are missing, which makes 600 and
  // "x 3".
  const Case cases[] = {{0, "1000", "x 5"}, {2, "600", "x 3"}, {4, "200", "x 1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lives);
    start({{"_lifeNum", std::to_string(c.lives)}, {"_lastLifeTime", std::to_string(now_)}, {"_coin", "500"}});
    header_->showLifeWindow();
    EXPECT_EQ(fullText("price_label"), c.price);
    EXPECT_EQ(fullText("life_label"), c.restore);
    EXPECT_EQ(panelLives(), std::to_string(c.lives));
    EXPECT_EQ(panelCountdown()->getString(), "30:00");
    // The 500 coins cover neither 1000 nor 600, yet the button stays enabled; a shortage shows
    // only when it is tapped.
    EXPECT_TRUE(fullButton()->isEnabled());
    // The order matters: window() goes through the header's parent and would give null once the
    // header is off the scene.
    window()->removeFromParent();
    header_->removeFromParent();
  }
}

TEST_F(LifeShopTest, NotEnoughCoinsShakesTheCounterAndChangesNothing) {
  // Three lives cost 600, so the balance is 100 short.
  start({{"_lifeNum", "2"}, {"_lastLifeTime", std::to_string(now_)}, {"_coin", "500"}});
  header_->showLife();
  header_->showCoin(true);
  driver_->tap(driver_->centreOf(header_->getChildByTag(8367)));
  ASSERT_NE(window(), nullptr) << "the lives button opens the life window";
  driver_->advance(0.5);
  driver_->tap(driver_->centreOf(fullButton()));
  EXPECT_GT(header_->getChildByTag(8365)->getChildByName("label")->getNumberOfRunningActions(), 0u)
      << "shake";
  EXPECT_EQ(store_->getCoin(), 500);
  EXPECT_EQ(store_->getLifeNum(), 2);
  EXPECT_TRUE(window()->getCloseOkFlg());
}

TEST_F(LifeShopTest, AFullRecoveryTakesTheCoinsAndCloses) {
  start({{"_lifeNum", "2"}, {"_lastLifeTime", std::to_string(now_)}, {"_coin", "700"}});
  header_->showLife();
  header_->showCoin(true);
  header_->showLifeWindow();
  driver_->advance(0.5);
  audio_->clearCalls();
  driver_->tap(driver_->centreOf(fullButton()));
  // 700 less 3 x 200 for the missing lives.
  EXPECT_EQ(store_->getCoin(), 100);
  EXPECT_EQ(store_->getLifeNum(), 5);
  EXPECT_FALSE(fullButton()->isEnabled());
  EXPECT_FALSE(window()->getCloseOkFlg());
  EXPECT_EQ(starts("se/coin.mp3"), 1) << "the counter counts down";
  // The store already has the new balance of 100, while the counter still reports the 700 it
  // counts down from.
  EXPECT_EQ(header_->getShownCoin(), 700);
  driver_->advance(0.4);
  EXPECT_EQ(window(), nullptr);
  // Together with the 0.4 s above this is 1.1 s, past the end of the one second count, so the
  // label has reached the balance.
  driver_->advance(0.7);
  EXPECT_EQ(header_->getChildByTag(8365)->getChildByName<Label*>("label")->getString(), "100");
}

TEST_F(LifeShopTest, TheWindowFollowsLivesComingBack) {
  // A life needs 1800 s and 1795 have passed, so the next one is 5 s away. Two are missing, hence
  // the price of 400.
  start({{"_lifeNum", "3"}, {"_lastLifeTime", std::to_string(now_ - 1795)}, {"_coin", "5000"}});
  header_->showLifeWindow();
  EXPECT_EQ(panelCountdown()->getString(), "00:05");
  EXPECT_EQ(fullText("price_label"), "400");
  now_ += 5;  // the fourth life
  driver_->advance(0.12);
  EXPECT_EQ(panelLives(), "4");
  EXPECT_EQ(fullText("life_label"), "x 1");
  EXPECT_EQ(fullText("price_label"), "200");
  // A new life starts the next wait from the full half hour, as one is still missing.
  EXPECT_EQ(panelCountdown()->getString(), "30:00");
  now_ += 1800;  // the fifth
  driver_->advance(0.12);
  EXPECT_EQ(panelCountdown()->getString(), "Max");
  // With nothing left to restore the price falls to 0, and the button must go off so that no empty
  // purchase can be made.
  EXPECT_EQ(fullText("price_label"), "0");
  EXPECT_EQ(fullText("life_label"), "x 0");
  EXPECT_FALSE(fullButton()->isEnabled());
  driver_->advance(0.2);
  EXPECT_EQ(panelCountdown()->getNumberOfRunningActions(), 0u) << "the refresh stops";
}

TEST_F(LifeShopTest, WithoutAVideoOnlyTheCentredButtonShows) {
  // No video can be ready here (no activity answers): the offer is left out.
  start({{"_lifeNum", "1"}, {"_lastLifeTime", std::to_string(now_)}});
  header_->showLifeWindow();
  EXPECT_EQ(fullButton()->getAnchorPoint(), Vec2(0.5f, 0.5f));
  // The middle of the width, and 768 - 120 - 275 + 40 = 413 in height.
  EXPECT_EQ(fullButton()->getPosition(), Vec2(354.5f, 768 - 120 - 275 + 40));
  int buttons = 0;
  for (Node* child : layer()->getChildren())
    if (dynamic_cast<engine::ui::Button*>(child)) ++buttons;
  EXPECT_EQ(buttons, 1);
}

TEST_F(LifeShopTest, AnOpenWindowIsRebuiltInPlace) {
  start({{"_lifeNum", "1"}, {"_lastLifeTime", std::to_string(now_)}});
  Modal* other = Modal::create();
  // Opened by hand under the tag that window() looks for, so showLifeWindow() meets a window that
  // is already there and has to fill it.
  scene_->addChild(other, 8356, 8356);
  other->createWindow(engine::Size(580, 400), true);
  header_->showLifeWindow();
  EXPECT_EQ(window(), other);
  EXPECT_EQ(driver_->findAllByTag(8356).size(), 1u);
  EXPECT_NE(layer()->getChildByTag(8364), nullptr);
  // A window already closing is not reused: a new one opens.
  other->close(false);
  header_->showLifeWindow();
  // The closing window stays on the scene until its closing has run, so for a moment two share the
  // tag. After the 0.35 s below only the new one is left for window() to find.
  EXPECT_EQ(driver_->findAllByTag(8356).size(), 2u);
  driver_->advance(0.35);
  ASSERT_NE(window(), nullptr);
  // The old pointer is only compared here, not dereferenced, as its window may be gone by now.
  EXPECT_NE(window(), other);
  EXPECT_NE(panelCountdown(), nullptr);
}

// --- Item shop ---------------------------------------------------------------------------

TEST_F(LifeShopTest, EveryItemHasItsPriceAndTitle) {
  // Indexed by item number, 0 to 7.
  const int prices[8] = {1500, 3000, 2500, 2000, 1500, 1500, 1000, 1500};
  for (int item = 0; item < 8; ++item) {
    SCOPED_TRACE(item);
    // The shop opens and shows its price with an empty purse too.
    start({{"_coin", "0"}});
    header_->showItemShop(item);
    Modal* shop = window();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getName(), "item_shop");
    const std::vector<std::string> texts = labelTexts(shop);
    EXPECT_NE(std::find(texts.begin(), texts.end(), std::to_string(prices[item])), texts.end());
    // Items 2 and 6 have a title in the texts in use here; the others show the key itself.
    const std::string title = item == 2   ? "Colour Sweep"
                              : item == 6 ? "Colour Bomb"
                                          : "item_name_" + std::to_string(item);
    EXPECT_NE(std::find(texts.begin(), texts.end(), title), texts.end());
    // One purchase is three pieces, which the stock checks further down rely on.
    EXPECT_NE(std::find(texts.begin(), texts.end(), "x 3"), texts.end());
    shop->removeFromParent();
    header_->removeFromParent();
  }
}

// The buy button: the one button of the shop.
engine::ui::Button* buyButton(Modal* shop) {
  // Takes the first button among the direct children of the window's layer, and gives null when
  // there is none.
  for (Node* child : shop->getChildLayer()->getChildren())
    if (auto* b = dynamic_cast<engine::ui::Button*>(child)) return b;
  return nullptr;
}

TEST_F(LifeShopTest, ShortOfCoinsTheShopComplainsAndStays) {
  // Item 6 costs 1000, so this is one coin short, right at the limit.
  start({{"_coin", "999"}});
  header_->showCoin(true);
  int complaints = 0;
  // The listener writes to a local variable by reference, so it has to be removed before the test
  // returns.
  auto* listener =
      events()->addCustomEventListener("error_coin", [&](engine::EventCustom*) { ++complaints; });
  header_->showItemShop(6);
  driver_->advance(0.5);
  driver_->tap(driver_->centreOf(buyButton(window())));
  EXPECT_EQ(complaints, 1);
  EXPECT_GT(header_->getChildByTag(8365)->getChildByName("label")->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(store_->getCoin(), 999);
  EXPECT_TRUE(window()->getCloseOkFlg());
  events()->removeEventListener(listener);
}

TEST_F(LifeShopTest, BuyingABoosterOnTheHomeSceneKeepsItsHeader) {
  // The name marks the home scene and is set before the shop opens. The two play scene tests below
  // leave it out and expect the header to go.
  scene_->setName("Main");
  start({{"_coin", "1000"}, {"_itemNum_6", "-1"}});
  header_->showCoin(true);
  header_->showItemShop(6);
  driver_->advance(0.5);
  driver_->tap(driver_->centreOf(buyButton(window())));
  EXPECT_EQ(store_->getCoin(), 0);
  // The stored -1 stands for an item never owned. Adding three to it directly would give 2; it has
  // to count as 0, which gives 3.
  EXPECT_EQ(store_->getItemNum(6), 3 - 1 + 1) << "never had counts from zero";
  driver_->advance(0.4);
  EXPECT_EQ(window(), nullptr) << "the shop closes";
  // 1.9 s after buying, well past the 1.2 s after which a delayed close would have removed the
  // header.
  driver_->advance(1.5);
  EXPECT_EQ(scene_->getChildByTag(Header::kTag), header_) << "the home scene's header stays";
}

TEST_F(LifeShopTest, BuyingAnItemOnThePlaySceneRefreshesItsButtonAndDropsTheHeader) {
  ItemScene* play = ItemScene::create();
  scene_->addChild(play);
  start({{"_coin", "3000"}, {"_itemNum_2", "1"}}, play);
  header_->showItemShop(2);
  // showCoin() was not called here: the shop brings the counter itself, on the left.
  ASSERT_NE(header_->getChildByTag(8365), nullptr) << "the coin counter takes the lives' place";
  EXPECT_EQ(header_->getChildByTag(8365)->getPositionX(), 354.5f - 220);
  driver_->advance(0.5);
  driver_->tap(driver_->centreOf(buyButton(window())));
  // One entry only, so the purchase refreshed the bought item's button once and no other.
  EXPECT_EQ(play->shown, std::vector<int>{2});
  EXPECT_EQ(store_->getItemNum(2), 4);
  // Item 2 costs 2500 out of 3000, and the stock above went from 1 to 4.
  EXPECT_EQ(store_->getCoin(), 500);
  driver_->advance(0.4);
  EXPECT_EQ(window(), nullptr);
  driver_->advance(0.6);
  // 1.0 s after buying, so the header is still inside its delay, with the coin button switched
  // off. The next 0.4 s pass the 1.2 s mark.
  ASSERT_NE(play->getChildByTag(Header::kTag), nullptr) << "still counting";
  EXPECT_FALSE(play->getChildByTag(8359)->getChildByTag<engine::ui::Button*>(8365)->isEnabled());
  driver_->advance(0.4);
  EXPECT_EQ(play->getChildByTag(Header::kTag), nullptr) << "gone about 1.2 s after buying";
}

TEST_F(LifeShopTest, ClosingAPlaySceneShopWithoutBuyingDropsTheHeader) {
  ItemScene* play = ItemScene::create();
  scene_->addChild(play);
  start({{"_coin", "0"}}, play);
  header_->showItemShop(1);
  driver_->advance(0.5);
  driver_->tap({354.5f, 1400});  // outside the window
  // Checked right after the tap without moving time on, so the header must not wait for the window
  // to finish closing.
  EXPECT_EQ(play->getChildByTag(Header::kTag), nullptr) << "no count running: at once";
}

TEST_F(LifeShopTest, OpeningTheShopCancelsADelayedClose) {
  start({{"_coin", "5000"}});
  header_->showCoin(true);
  // A running count makes the next call wait; without one setDelayClose() would remove the header
  // at once and there would be nothing to cancel.
  header_->addCoin(-10, false);
  header_->setDelayClose();
  header_->showItemShop(5);
  // Longer than the 1.2 s delay, so a removal still pending would have taken the header away by
  // now.
  driver_->advance(2.0);
  EXPECT_EQ(scene_->getChildByTag(Header::kTag), header_);
}

}  // namespace
