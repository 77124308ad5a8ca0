// The piggy-bank window over a stand-in home scene: how full it looks, and
// the payout that moves every saved coin into the balance and saves at once.

#include <gtest/gtest.h>

#include <string>

#include "MetaFixture.h"
#include "core/DataManager.h"
#include "engine/render/ProgressTimer.h"
#include "home/Shop.h"
#include "ui/Header.h"

namespace metatest {
namespace {

using engine::Node;

class ShopTest : public MetaTest {
 protected:
  Shop* openShop() {
    Shop* shop = Shop::open(home_);
    EXPECT_NE(shop, nullptr);
    settle();
    return shop;
  }
  static engine::ui::Button* openButton(Shop* shop) {
    return shop->getChildLayer()->getChildByName<engine::ui::Button*>(Shop::kOpenName);
  }
};

TEST_F(ShopTest, TheWindowShowsHowFullThePiggyBankIs) {
  struct Case {
    int coins;
    const char* body;
    float percent;
    bool canOpen;
    bool mark7000;
    bool mark12000;
  };
  // The cases sit on both sides of the two limits, which are inclusive: 6999 is locked and 7000
  // opens, 11999 lacks the second mark and 12000 has it. The percentage is taken of 12000, so 6999
  // gives 58.325.
  for (const Case& c : {Case{0, "piggy_body_0.png", 0, false, false, false},
                        Case{6999, "piggy_body_0.png", 58.325f, false, false, false},
                        Case{7000, "piggy_body_1.png", 58.3333f, true, true, false},
                        Case{11999, "piggy_body_1.png", 99.99167f, true, true, false},
                        Case{12000, "piggy_body_1.png", 100, true, true, true}}) {
    SCOPED_TRACE(c.coins);
    startWith({{"_pigCoin", std::to_string(c.coins)}});
    Shop* shop = openShop();
    Node* layer = shop->getChildLayer();
    EXPECT_EQ(shop->getName(), "pig");
    EXPECT_EQ(shop->getLocalZOrder(), Shop::kTag);
    EXPECT_TRUE(shows(layer->getChildByName(Shop::kBodyName), c.body));
    auto* gauge = layer->getChildByName<engine::ProgressTimer*>(Shop::kGaugeName);
    ASSERT_NE(gauge, nullptr);
    // The tolerance is finer than one coin, which is worth about 0.0083 percent.
    EXPECT_NEAR(gauge->getPercentage(), c.percent, 0.001);
    EXPECT_EQ(gauge->getType(), engine::ProgressTimer::Type::BAR);
    // Midpoint and change rate together make the bar grow along x from the left edge at full
    // height.
    EXPECT_EQ(gauge->getMidpoint(), engine::Vec2(0, 0));
    EXPECT_EQ(gauge->getBarChangeRate(), engine::Vec2(1, 0));
    ASSERT_NE(openButton(shop), nullptr);
    EXPECT_EQ(openButton(shop)->isEnabled(), c.canOpen);
    // Each mark has a plain and a "_c" picture. Counting both proves that one replaces the other
    // and that they are not stacked.
    EXPECT_EQ(spritesShowing(layer, "piggy_hammer_0_c.png"), c.mark7000 ? 1 : 0);
    EXPECT_EQ(spritesShowing(layer, "piggy_hammer_0.png"), c.mark7000 ? 0 : 1);
    EXPECT_EQ(spritesShowing(layer, "piggy_hammer_1_c.png"), c.mark12000 ? 1 : 0);
    EXPECT_EQ(spritesShowing(layer, "piggy_hammer_1.png"), c.mark12000 ? 0 : 1);
    EXPECT_EQ(uitest::labelTexts(find("amount", shop)), std::vector<std::string>{std::to_string(c.coins)});
    shop->removeFromParent();
    driver_->tick();
  }
}

TEST_F(ShopTest, BreakingItOpenPaysEverySavedCoinAndSavesAtOnce) {
  for (int coins : {7000, 9876, 12000}) {
    SCOPED_TRACE(coins);
    // The home scene is shared by the three rounds, so its counters are reset for the expected
    // single showPigBtn call.
    home_->calls.clear();
    startWith({{"_pigCoin", std::to_string(coins)}, {"_coin", "300"}});
    // The header has to be on the home scene before the payout, since the coin sound checked below
    // comes from it.
    Header* header = uitest::addHeader(home_);
    header->showCoin(true);
    Shop* shop = openShop();
    audio_->clearCalls();
    driver_->tap(openButton(shop));
    // No time passes between the tap and these checks, so the payout may not wait for an
    // animation: with 7000 saved, the balance is 7300 at once.
    EXPECT_EQ(store_->getCoin(), 300 + coins);
    EXPECT_EQ(store_->getPigCoin(), 0);
    EXPECT_EQ(fileMap()["_coin"], std::to_string(300 + coins)) << "written at once";
    EXPECT_EQ(fileMap()["_pigCoin"], "0");
    EXPECT_EQ(starts("se/coin.mp3"), 1) << "the header counts the coins up";
    EXPECT_EQ(home_->count("showPigBtn"), 1);
    // The window is already on its way out, and the settle below lets it disappear.
    EXPECT_FALSE(shop->getCloseOkFlg());
    settle();
    EXPECT_EQ(home_->getChildByTag(Shop::kTag), nullptr);
    // The next round adds a header of its own, so this one is removed.
    header->removeFromParent();
    driver_->tick();

    // Opened again: empty.
    Shop* again = openShop();
    EXPECT_FALSE(openButton(again)->isEnabled());
    again->removeFromParent();
    driver_->tick();
  }
}

TEST_F(ShopTest, WithoutAStatusHeaderThePayoutStillReachesTheBalance) {
  startWith({{"_pigCoin", "8000"}, {"_coin", "5"}});
  Shop* shop = openShop();
  // With no header to count the coins up, the balance must still go from 5 to 8005, both in the
  // store and in the file.
  driver_->tap(openButton(shop));
  EXPECT_EQ(store_->getCoin(), 8005);
  EXPECT_EQ(store_->getPigCoin(), 0);
  EXPECT_EQ(fileMap()["_coin"], "8005");
}

TEST_F(ShopTest, BelowSevenThousandNothingIsPaid) {
  startWith({{"_pigCoin", "6999"}, {"_coin", "10"}});
  Shop* shop = openShop();
  const auto before = fileMap();
  // The button is disabled at this amount, so the method is called directly to test its own limit.
  shop->openPig();
  EXPECT_EQ(store_->getCoin(), 10);
  EXPECT_EQ(store_->getPigCoin(), 6999);
  EXPECT_TRUE(shop->getCloseOkFlg());
  // The whole file is compared, so a change to any other saved value would fail as well.
  EXPECT_EQ(fileMap(), before);
}

}  // namespace
}  // namespace metatest
