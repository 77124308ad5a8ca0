// The costume collection over a stand-in home scene: costumes bought with
// stars in order and worn, the rival list, the strips and the header's star.

#include <gtest/gtest.h>

#include <string>

#include "MetaFixture.h"
#include "characters/Enemy.h"
#include "characters/Rabit.h"
#include "core/DataManager.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Menu.h"
#include "engine/ui/ScrollView.h"
#include "home/Collection.h"
#include "ui/Header.h"

namespace metatest {
namespace {

using engine::Node;
using engine::Vec2;

// Builds the store's key for an owned costume, so owned(2) is "_openRabit_2". A row with this key
// and the value "1" makes the costume owned from the start.
std::string owned(int i) { return "_openRabit_" + std::to_string(i); }

class CollectionTest : public MetaTest {
 protected:
  Collection* openCollection() {
    // Opens on the costume being worn, so the first title and figure follow from the store's
    // current rabbit.
    Collection* window = Collection::open(home_, store_->getCurrentRabit());
    EXPECT_NE(window, nullptr);
    settle();
    return window;
  }

  static engine::ui::ScrollView* strip(Collection* window) {
    return window->getChildLayer()->getChildByTag<engine::ui::ScrollView*>(Collection::kListTag);
  }
  static engine::ui::Button* wearButton(Collection* window) {
    return window->getChildLayer()->getChildByName<engine::ui::Button*>(Collection::kWearName);
  }
  static std::string title(Collection* window) {
    auto* label = window->getChildLayer()->getChildByName<engine::Label*>(Collection::kTitleName);
    return label ? label->getString() : "<no title>";
  }
  static Node* figure(Collection* window) {
    return window->getChildLayer()->getChildByName(Collection::kFigureName);
  }

  // Taps entry i of the strip, scrolling it into view first.
  void tapEntry(Collection* window, int i) {
    engine::ui::ScrollView* list = strip(window);
    ASSERT_NE(list, nullptr);
    // Only the rival list has arrows, so the left arrow tells which list is showing: rivals stand
    // 130 apart and costumes 120.
    const float spacing = window->getChildLayer()->getChildByTag(Collection::kLeftArrowTag) ? 130.0f : 120.0f;
    const float x = 100 + spacing * static_cast<float>(i);
    // Entries up to x = 600 are tapped where they are, which expects the list to be at its start.
    // Further ones are moved to 600: costume 8 lies at 100 + 8 * 120 = 1060, so the container goes
    // to -460.
    if (x > 600) list->setInnerContainerPosition(Vec2(600 - x, 0));
    Node* entry = list->getChildByName("entry_" + std::to_string(i));
    ASSERT_NE(entry, nullptr) << i;
    driver_->tap(entry);
    settle();
  }
};

TEST_F(CollectionTest, WithOnlyTheFirstCostumeTheListShowsOneRabbitAndTwentyPreviews) {
  startWith({});
  Collection* window = openCollection();
  EXPECT_EQ(window->getName(), "Collection");
  EXPECT_EQ(window->getLocalZOrder(), Collection::kTag);
  EXPECT_EQ(title(window), tr("rabit_0"));
  EXPECT_EQ(wearButton(window), nullptr) << "the worn costume has no button";
  EXPECT_NE(dynamic_cast<Rabit*>(figure(window)), nullptr);

  engine::ui::ScrollView* list = strip(window);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->getContentSize(), engine::Size(709, 170));
  // The 21 costumes at a spacing of 120, with two more spacings for the margins, give 23 * 120 =
  // 2760.
  EXPECT_EQ(list->getInnerContainerSize(), engine::Size(2760, 170));
  EXPECT_EQ(list->getPosition(), Vec2(354.5f, 768 - 450));
  EXPECT_NE(window->getChildLayer()->getChildByTag(Collection::kStripTag), nullptr) << "the striped band";
  int rabbits = 0, previews = 0;
  for (int i = 0; i < Collection::kCostumeCount; ++i) {
    // Owned costumes appear as a full rabbit figure under "rabit_" and the others as a small
    // picture under "preview_", so counting both kinds shows how the list was built.
    if (dynamic_cast<Rabit*>(list->getChildByName("rabit_" + std::to_string(i)))) ++rabbits;
    if (Node* p = list->getChildByName("preview_" + std::to_string(i))) {
      ++previews;
      EXPECT_EQ(p->getPosition(), Vec2(100 + 120.0f * i, 0));
      EXPECT_FLOAT_EQ(p->getScale(), 0.4f);
    }
  }
  EXPECT_EQ(rabbits, 1);
  EXPECT_EQ(previews, 20);

  // Costume 1: for sale, a star and "5" on the button.
  tapEntry(window, 1);
  EXPECT_EQ(title(window), tr("rabit_1"));
  EXPECT_TRUE(shows(figure(window), "main_collection_usa_01.png"));
  engine::ui::Button* buy = wearButton(window);
  ASSERT_NE(buy, nullptr);
  // The button is enabled although no stars were stored. The price is checked only when it is
  // tapped.
  EXPECT_TRUE(buy->isEnabled());
  EXPECT_NE(buy->getChildByName("star"), nullptr);
  EXPECT_EQ(uitest::labelTexts(buy), std::vector<std::string>{"5"});
  EXPECT_EQ(window->getSelectedIndex(), 1);

  // Costume 2: locked.
  tapEntry(window, 2);
  // Just the costume after the owned ones is for sale. Those behind it hide their name and have a
  // disabled button with a lock.
  EXPECT_EQ(title(window), "??????????????");
  engine::ui::Button* locked = wearButton(window);
  ASSERT_NE(locked, nullptr);
  EXPECT_FALSE(locked->isEnabled());
  EXPECT_NE(locked->getChildByName("lock"), nullptr);
  EXPECT_TRUE(shows(locked->getRendererDisabled(), "window_button_2.png"));
}

TEST_F(CollectionTest, FiveStarsBuyTheNextCostumeWithItsBurst) {
  startWith({{"_star", "5"}});
  Collection* window = openCollection();
  tapEntry(window, 1);
  // The entry tap has made a click of its own; clearing the calls leaves only the sounds of the
  // purchase.
  audio_->clearCalls();
  driver_->tap(wearButton(window));
  // Kept short, because the burst is looked for below and must not have run out by then.
  settle(0.1);

  EXPECT_EQ(store_->getStar(), 0);
  EXPECT_TRUE(store_->isOpenRabit(1));
  EXPECT_EQ(store_->getCurrentRabit(), 0) << "bought, not worn";
  EXPECT_EQ(sent_, std::vector<std::string>{"show_star"});
  EXPECT_EQ(home_->count("showTentBtn"), 1);
  EXPECT_EQ(starts("se/collection_star.mp3"), 1);
  EXPECT_EQ(starts("se/click.mp3"), 0) << "the rebuilt window opens without its click";
  EXPECT_NE(dynamic_cast<engine::ParticleSystemQuad*>(window->getChildLayer()->getChildByName("effect")),
            nullptr);
  EXPECT_FALSE(window->isNewlyOpened());
  EXPECT_NE(dynamic_cast<Rabit*>(figure(window)), nullptr);
  engine::ui::Button* wear = wearButton(window);
  ASSERT_NE(wear, nullptr);
  // After the purchase the same button offers to wear the costume, since buying alone does not
  // change the current rabbit.
  EXPECT_EQ(uitest::labelTexts(wear), std::vector<std::string>{tr("change_clothes")});
  EXPECT_NE(dynamic_cast<Rabit*>(strip(window)->getChildByName("rabit_1")), nullptr);

  // Costume 2 is next in line now.
  tapEntry(window, 2);
  // Owning costume 1 moves the sale on by one: 2 now shows its name and price, and 3 is still
  // locked.
  EXPECT_EQ(title(window), tr("rabit_2"));
  EXPECT_NE(wearButton(window)->getChildByName("star"), nullptr);
  EXPECT_TRUE(wearButton(window)->isEnabled());
  EXPECT_TRUE(store_->isLockRabit(3));
}

TEST_F(CollectionTest, TooFewStarsSendErrorStarAndSpendNothing) {
  // One star short of the price of 5. The refusal must leave the stars, the costume and the home
  // scene as they were.
  startWith({{"_star", "4"}});
  Collection* window = openCollection();
  tapEntry(window, 1);
  driver_->tap(wearButton(window));
  settle();
  EXPECT_EQ(sent_, std::vector<std::string>{"error_star"});
  EXPECT_EQ(store_->getStar(), 4);
  EXPECT_FALSE(store_->isOpenRabit(1));
  EXPECT_EQ(home_->count("showTentBtn"), 0);
  EXPECT_EQ(title(window), tr("rabit_1")) << "the same view, rebuilt";
  EXPECT_NE(wearButton(window)->getChildByName("star"), nullptr);
  EXPECT_TRUE(wearButton(window)->isEnabled());
}

TEST_F(CollectionTest, WearingClosesTheCollectionAndTheTentAndRedressesTheRabbit) {
  struct Case {
    const char* what;
    bool tent;
  };
  for (const Case& c : {Case{"over the tent window", true}, Case{"alone", false}}) {
    SCOPED_TRACE(c.what);
    home_->calls.clear();
    startWith({{owned(1), "1"}, {owned(2), "1"}});
    Modal* tent = nullptr;
    if (c.tent) {
      // A plain window under the tag 8356 stands for the tent. Wearing a costume has to close it
      // together with the collection, and must also work when it is absent.
      tent = Modal::create();
      home_->addChild(tent, 8356, 8356);
      tent->createWindow(engine::Size(580, 400), true);
    }
    Collection* window = openCollection();
    tapEntry(window, 2);
    driver_->tap(wearButton(window));
    EXPECT_EQ(store_->getCurrentRabit(), 2);
    EXPECT_EQ(home_->count("showRabit"), 1);
    // Read directly after the tap, when both windows have begun to close but still exist. After
    // the wait below they are looked up by tag, because the pointers are no longer valid.
    EXPECT_FALSE(window->getCloseOkFlg());
    if (tent) EXPECT_FALSE(tent->getCloseOkFlg());
    settle(0.5);
    EXPECT_EQ(home_->getChildByTag(Collection::kTag), nullptr);
    EXPECT_EQ(home_->getChildByTag(8356), nullptr);
  }
}

TEST_F(CollectionTest, ATappedEntryKeepsTheListInPlaceAndATabSwitchReturnsItToTheStart) {
  startWith({{owned(1), "1"}});
  Collection* window = openCollection();
  engine::ui::ScrollView* list = strip(window);
  // Entry 8 lies at 1060 in the list, so this scroll brings it to 360, well inside the view.
  list->setInnerContainerPosition(Vec2(-700, 0));
  Node* entry = list->getChildByName("entry_8");
  ASSERT_NE(entry, nullptr);
  driver_->tap(entry);
  // A single tick and no settle(), so the rebuilt entry is caught while it is still larger than
  // its resting size.
  driver_->tick();
  EXPECT_EQ(window->getSelectedIndex(), 8);
  engine::ui::ScrollView* rebuilt = strip(window);
  EXPECT_EQ(rebuilt->getInnerContainerPosition(), Vec2(-700, 0));
  Node* pulsing = rebuilt->getChildByName("preview_8");
  ASSERT_NE(pulsing, nullptr);
  EXPECT_GT(pulsing->getScale(), 0.4f) << "the tapped entry jumps";
  settle(0.2);
  EXPECT_FLOAT_EQ(pulsing->getScale(), 0.4f);

  // An owned entry pulses from 1.1.
  rebuilt->setInnerContainerPosition(Vec2::ZERO);
  driver_->tap(rebuilt->getChildByName("entry_1"));
  driver_->tick();
  EXPECT_GT(strip(window)->getChildByName("rabit_1")->getScale(), 1.0f);

  Node* rivalTab = window->getChildByName(Collection::kRivalTabName);
  ASSERT_NE(rivalTab, nullptr);
  // Scrolled away from the start first; otherwise the return to zero after the tab switch could
  // not be seen.
  strip(window)->setInnerContainerPosition(Vec2(-200, 0));
  driver_->tap(rivalTab);
  settle();
  // A tab switch clears the selection to -1. The window then shows a default, rival 0 on this tab
  // and the worn costume on the other.
  EXPECT_EQ(window->getSelectedIndex(), -1);
  EXPECT_EQ(strip(window)->getInnerContainerPosition(), Vec2::ZERO);
  EXPECT_EQ(window->getChildByName(Collection::kRivalTabName)->getOpacity(), 255);
  EXPECT_EQ(window->getChildByName(Collection::kCostumeTabName)->getOpacity(), 100);

  driver_->tap(window->getChildByName(Collection::kCostumeTabName));
  settle();
  EXPECT_EQ(title(window), tr("rabit_0")) << "back on the worn costume";
  EXPECT_EQ(window->getChildByName(Collection::kCostumeTabName)->getOpacity(), 255);
  EXPECT_EQ(window->getChildByName(Collection::kRivalTabName)->getOpacity(), 100);
}

TEST_F(CollectionTest, TheRivalTabListsTheRivalsMetSoFar) {
  struct Case {
    int clearLevel;
    int lastRival;
  };
  // The pairs give the cleared level and the last rival listed for it. Levels 0 and 9 both stop at
  // rival 2, while 14 already adds rival 3.
  for (const Case& c : {Case{0, 2}, Case{9, 2}, Case{14, 3}, Case{60, 6}, Case{142, 10}}) {
    SCOPED_TRACE(c.clearLevel);
    startWith({{"_clearLevel", std::to_string(c.clearLevel)}});
    Collection* window = openCollection();
    driver_->tap(window->getChildByName(Collection::kRivalTabName));
    settle();
    engine::ui::ScrollView* list = strip(window);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getContentSize(), engine::Size(709, 280));
    // The width is (last rival + 2) * 130 but never less than the view: rival 2 gives 520, which
    // is raised to 709, and rival 6 gives 1040.
    EXPECT_EQ(list->getInnerContainerSize().width, std::max(709.0f, (c.lastRival + 2) * 130.0f));
    // Runs one past 10, the highest last rival of the cases, so an entry too many is noticed as
    // well as a missing one.
    for (int i = 0; i <= 11; ++i) {
      auto* rival = dynamic_cast<Enemy*>(list->getChildByName("sub_" + std::to_string(i)));
      EXPECT_EQ(rival != nullptr, i <= c.lastRival) << i;
      if (rival) EXPECT_EQ(rival->getPosition(), Vec2(100 + 130.0f * i, 80));
    }
    EXPECT_EQ(title(window), tr("sub_0"));
    EXPECT_EQ(uitest::labelTexts(window->getChildLayer()->getChildByName("text")),
              std::vector<std::string>{tr("sub_txt_0")});
    EXPECT_NE(dynamic_cast<Enemy*>(figure(window)), nullptr);

    // Another rival, then the arrows: straight to either end.
    tapEntry(window, c.lastRival);
    EXPECT_EQ(title(window), tr("sub_" + std::to_string(c.lastRival)));
    list = strip(window);
    audio_->clearCalls();
    auto arrow = [&](int tag) {
      auto* menu = window->getChildLayer()->getChildByTag<engine::Menu*>(tag);
      EXPECT_NE(menu, nullptr);
      driver_->tap(menu->getChildren().front());
    };
    arrow(Collection::kRightArrowTag);
    // The right end is the view's width minus the list's: 709 - 1040 = -331 for rival 6. A list
    // that just fills the view gives 0, and the arrow then leaves it in place.
    const float right = 709 - list->getInnerContainerSize().width;
    EXPECT_EQ(strip(window)->getInnerContainerPosition().x, right);
    settle(0.1);
    arrow(Collection::kLeftArrowTag);
    EXPECT_EQ(strip(window)->getInnerContainerPosition().x, 0);
    EXPECT_EQ(starts("se/puzzle_move.mp3"), 2);
    // The home scene lives on through the loop, so the window is taken away before the next round
    // opens a new one.
    window->removeFromParent();
    driver_->tick();
  }
}

TEST_F(CollectionTest, TheShareButtonAsksTheHomeForAScreenshotOnceASecond) {
  startWith({});
  Collection* window = openCollection();
  auto* share = window->getChildLayer()->getChildByName<engine::ui::Button*>(Collection::kShareName);
  ASSERT_NE(share, nullptr);
  EXPECT_EQ(share->getPosition(), Vec2(354.5f - 240, 768 - 70));
  driver_->tap(share);
  // The first tap disables the button at once, so this one in the same moment is ignored. After a
  // little more than a second the button works again and the count reaches 2.
  driver_->tap(share);
  EXPECT_EQ(home_->count("screenShot"), 1);
  EXPECT_FALSE(share->isEnabled());
  driver_->advance(1.05);
  EXPECT_TRUE(share->isEnabled());
  driver_->tap(share);
  EXPECT_EQ(home_->count("screenShot"), 2);
}

TEST_F(CollectionTest, TheHeaderStarIsRaisedAboveTheDimmingWhileTheWindowIsOpen) {
  startWith({{"_star", "12"}});
  Header* header = uitest::addHeader(home_);
  // The star is shown before the collection opens, so the window finds it in the header and can
  // raise it.
  header->showStar(false);
  Node* star = header->getChildByName("headerStar");
  ASSERT_NE(star, nullptr);
  Collection* window = openCollection();
  // A node with global order 1 is drawn after those at 0, and so above the window's dimming. The
  // label has a value of its own and is checked separately, and closing the window must set both
  // back to 0.
  EXPECT_EQ(star->getGlobalZOrder(), 1);
  EXPECT_EQ(star->getChildByName("label")->getGlobalZOrder(), 1);
  window->close(true);
  settle();
  EXPECT_EQ(home_->getChildByTag(Collection::kTag), nullptr);
  EXPECT_EQ(star->getGlobalZOrder(), 0);
  EXPECT_EQ(star->getChildByName("label")->getGlobalZOrder(), 0);
}

}  // namespace
}  // namespace metatest
