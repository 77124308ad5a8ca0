// The help pages and list, and the warning window.

#include <algorithm>
#include <string>

#include "UiFixture.h"
#include "engine/render/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "ui/Error.h"
#include "ui/Help.h"

using namespace uitest;
using engine::Label;
using engine::Node;
using engine::Vec2;

namespace {

// Builds the help list, its pages and the warning window on the fixture's scene and checks their
// texts, places and closing. Which pages were seen is kept in the store, so a test that needs some
// seen sets rows_ and replaces store_ before it opens the list. openList() then builds the list,
// and rowsOf() and rowButton() find its rows by their height in the scroll view. The tests that
// tap let 0.5 s pass after opening, then follow the close flag, which turns false as soon as a
// window starts to close.
class HelpTest : public UiTest {
 protected:
  savetest::Rows rows() const override { return rows_; }
  // The list's row texts, top first.
  std::vector<std::string> rowsOf(Help* list) const {
    // A row can be a plain label or a button with a title, so both kinds are collected with their
    // height; other children are skipped.
    auto* book = list->getChildLayer()->getChildByName<engine::ui::ScrollView*>("book");
    std::vector<std::pair<float, std::string>> rows;
    for (Node* child : book->getInnerContainer()->getChildren()) {
      if (auto* label = dynamic_cast<Label*>(child))
        rows.emplace_back(child->getPositionY(), label->getString());
      if (auto* button = dynamic_cast<engine::ui::Button*>(child))
        rows.emplace_back(child->getPositionY(), button->getTitleText());
    }
    // The order of the children says nothing about the order on screen. Heights grow upwards, so
    // the largest y is the top row.
    std::sort(rows.begin(), rows.end(), [](auto& a, auto& b) { return a.first > b.first; });
    std::vector<std::string> out;
    for (auto& r : rows) out.push_back(r.second);
    return out;
  }
  // Counts rows from 0 at y = 3370, 100 apart, so row 1 is at 3270 and row 33 at 70. Whole numbers
  // of this size are exact in a float, so == is fine here. Gives null when nothing sits there or
  // the row is not a button.
  engine::ui::Button* rowButton(Help* list, int n) const {
    auto* book = list->getChildLayer()->getChildByName<engine::ui::ScrollView*>("book");
    for (Node* child : book->getInnerContainer()->getChildren())
      if (child->getPositionY() == 3370 - 100.0f * n) return dynamic_cast<engine::ui::Button*>(child);
    return nullptr;
  }
  // The list is put on the scene first and filled afterwards, with the same constant as z order
  // and tag.
  Help* openList() {
    Help* list = Help::create();
    scene_->addChild(list, Help::kTag, Help::kTag);
    list->showList();
    return list;
  }
  savetest::Rows rows_;
};

// What a row shows in place of its title until its page has been seen.
const std::string kUnseen = "?????????????";

TEST_F(HelpTest, TheListShowsTheSeenPagesOnly) {
  // Pages count from 0, so flags 4 and 5 open the fifth and sixth rows, and the other 32 stay
  // hidden.
  rows_ = {{"_helpFlg_4", "1"}, {"_helpFlg_5", "1"}};
  store_ = playingStore(rows_);
  Help* list = openList();
  EXPECT_EQ(list->getName(), "helplist");
  const std::vector<std::string> rows = rowsOf(list);
  ASSERT_EQ(rows.size(), 34u);
  for (int n = 0; n < 34; ++n) {
    const std::string want = n == 4 ? "Stars" : n == 5 ? "Costumes" : kUnseen;
    EXPECT_EQ(rows[n], want) << "row " << n + 1;
  }
  auto* book = list->getChildLayer()->getChildByName<engine::ui::ScrollView*>("book");
  // All 34 rows lie in a strip 3450 high, of which 620 show at a time; the top row at 3370 leaves
  // 80 above it.
  EXPECT_EQ(book->getInnerContainerSize(), engine::Size(500, 3450));
  EXPECT_EQ(book->getContentSize(), engine::Size(500, 620));
  EXPECT_EQ(book->getPosition(), Vec2(354.5f, 768 - 40));
}

TEST_F(HelpTest, APageIsMarkedSeenAndJoinsTheList) {
  Help* page = Help::create();
  scene_->addChild(page, Help::kTag, Help::kTag);
  EXPECT_FALSE(store_->getHelpFlg(7));
  // Building the page is what marks it seen; it need not be closed first.
  page->createWindow(7);
  EXPECT_TRUE(store_->getHelpFlg(7));
  const std::vector<std::string> texts = labelTexts(page);
  for (const char* text : {"The tent", "Stories and costumes wait in the tent.", "OK"})
    EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text;
  const std::vector<keyValue> saved = store_->getSaveData();
  EXPECT_EQ(std::count(saved.begin(), saved.end(), keyValue{"_helpFlg_7", "1"}), 1)
      << "written with the next save";
  // Page and list use the same tag, so the page leaves before the list comes.
  page->removeFromParent();
  Help* list = openList();
  EXPECT_EQ(rowsOf(list)[7], "The tent") << "row 8";
}

TEST_F(HelpTest, OnlyOkClosesAPage) {
  Help* page = Help::create();
  scene_->addChild(page, Help::kTag, Help::kTag);
  page->createWindow(7);
  driver_->advance(0.5);
  driver_->tap({354.5f, 1400});
  driver_->tap({20, 20});
  // The flag stays true while the window is open and able to close, so true here means that
  // neither tap began a close.
  EXPECT_TRUE(page->getCloseOkFlg()) << "a tap outside does nothing";
  // Both taps were kept by the window and did not reach the layer beneath.
  EXPECT_EQ(floor_->touches, 0);
  Node* ok = nullptr;
  for (Node* child : page->getChildLayer()->getChildren())
    if (dynamic_cast<engine::ui::Button*>(child)) ok = child;
  ASSERT_NE(ok, nullptr);
  // The height works out as 758 - 440 + 40 = 358.
  EXPECT_EQ(ok->getPosition(), Vec2(354.5f, 758 - 440 + 40));
  audio_->clearCalls();
  driver_->tap(driver_->centreOf(ok));
  EXPECT_FALSE(page->getCloseOkFlg());
  EXPECT_EQ(starts("se/click.mp3"), 1);
}

TEST_F(HelpTest, ARowTappedTwiceOpensOnePageAndTheListStaysUsable) {
  rows_ = {{"_helpFlg_0", "1"}, {"_helpFlg_1", "1"}};
  store_ = playingStore(rows_);
  Help* list = openList();
  driver_->advance(0.5);
  engine::ui::Button* row = rowButton(list, 0);
  ASSERT_NE(row, nullptr);
  // Worked out before the first tap, so that both taps land on the same spot even though a page
  // has opened over it.
  const Vec2 at = driver_->centreOf(row);
  driver_->tap(at);
  driver_->tap(at);
  EXPECT_EQ(driver_->findAllByName("helpwindow").size(), 1u);
  // The tapped row is switched off while its page is open and has to come back once the page has
  // closed, as checked below.
  EXPECT_FALSE(row->isEnabled());
  Help* page = dynamic_cast<Help*>(driver_->findByName("helpwindow"));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->getTag(), Help::kTag);
  EXPECT_EQ(list->getOpacity(), 0) << "the page's backdrop replaces the list's";

  // OK on the page: the list is back, with its backdrop, and opens pages again.
  Node* ok = nullptr;
  for (Node* child : page->getChildLayer()->getChildren())
    if (dynamic_cast<engine::ui::Button*>(child)) ok = child;
  driver_->tap(driver_->centreOf(ok));
  // Gives the page time to finish closing; only then are the list's flag, backdrop and row
  // expected back.
  driver_->advance(1.0);
  EXPECT_EQ(driver_->findByName("helpwindow"), nullptr);
  EXPECT_TRUE(list->getCloseOkFlg());
  EXPECT_EQ(list->getOpacity(), 200);
  EXPECT_TRUE(row->isEnabled());
  // A different row this time, which shows that the whole list takes taps again and not just the
  // row used before.
  driver_->tap(driver_->centreOf(rowButton(list, 1)));
  EXPECT_EQ(driver_->findAllByName("helpwindow").size(), 1u);
}

TEST_F(HelpTest, PagesOutsideTheBookAreRefused) {
  Help* page = Help::create();
  scene_->addChild(page, Help::kTag, Help::kTag);
  // The pages run from 0 to 33, so these are the first number past each end. Both calls must leave
  // the layer empty.
  page->createWindow(34);
  page->createWindow(-1);
  EXPECT_EQ(page->getChildLayer()->getChildrenCount(), 0u);
}

TEST_F(HelpTest, CreateLayerEndsAsTheList) {
  Help* list = Help::create();
  scene_->addChild(list, Help::kTag, Help::kTag);
  list->createLayer();
  // One frame and one book: the call must not leave a second set behind.
  EXPECT_EQ(driver_->findAllByName("win").size(), 1u);
  EXPECT_EQ(driver_->findAllByName("book").size(), 1u);
}

// --- Warning window -------------------------------------------------------------

class ErrorTest : public UiTest {
 protected:
  savetest::Rows rows() const override { return rows_; }
  savetest::Rows rows_;
};

TEST_F(ErrorTest, EachCodeShowsItsTextUnderAnUntranslatedHeading) {
  struct Case {
    Error::Code code;
    int language;
    const char* message;
  };
  // The table for language 9 holds the two messages and no entry for the heading, so the heading
  // has to read ERROR in both languages.
  writeAsset("plists/strings_ja.plist",
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
             "<key>network_warning</key><string>通信できません</string>"
             "<key>device_time_warning</key><string>端末の時刻が正しくありません</string></dict></plist>\n");
  const Case cases[] = {
      {Error::NetworkWarning, 0, "No network. Please try again later."},
      {Error::DeviceTimeWarning, 0, "Your device clock is wrong."},
      {Error::NetworkWarning, 9, "通信できません"},
      {Error::DeviceTimeWarning, 9, "端末の時刻が正しくありません"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    rows_ = {{"_languageType", std::to_string(c.language)}};
    store_ = playingStore(rows_);
    // The language comes from the store, so the texts are loaded again once the new store is in
    // place; otherwise a case would be read with the table of the one before.
    TranslateManager::getInstance()->load();
    Error* w = Error::create();
    w->showWindow(c.code);  // before it is added: either order works
    scene_->addChild(w, Error::kTag, Error::kTag);
    const std::vector<std::string> texts = labelTexts(w);
    // Heading and message are the only labels, in this order; the checks by index below depend on
    // it.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "ERROR");
    EXPECT_EQ(texts[1], c.message);
    Node* frame = w->getChildLayer()->getChildren().at(0);
    EXPECT_EQ(frame->getContentSize(), engine::Size(700, 140));
    EXPECT_EQ(frame->getPosition(), Vec2(354.5f, 768));
    auto* heading = dynamic_cast<Label*>(frame->getChildren().at(0));
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->getColor(), engine::Color3B(254, 215, 0));
    // Relative to the frame, which is 140 high: the heading sits on its top edge, 10 in from the
    // left.
    EXPECT_EQ(heading->getPosition(), Vec2(10, 140));
    w->removeFromParent();
  }
}

TEST_F(ErrorTest, TheCloseButtonPopsInAndCloses) {
  Error* w = Error::create();
  scene_->addChild(w, Error::kTag, Error::kTag);
  w->showWindow(Error::NetworkWarning);
  Node* menu = w->getChildLayer()->getChildByTag(Modal::kCloseMenuTag);
  ASSERT_NE(menu, nullptr);
  Node* item = menu->getChildren().at(0);
  EXPECT_EQ(item->getPosition(), Vec2(354.5f + 330, 768 + 100));
  // The button starts at a tenth of its size and has grown to full size within the 0.5 s below,
  // before it is tapped.
  EXPECT_FLOAT_EQ(item->getScale(), 0.1f);
  driver_->advance(0.5);
  EXPECT_FLOAT_EQ(item->getScale(), 1.0f);
  // A tap elsewhere does nothing: the window has no frame named "win".
  driver_->tap({20, 20});
  EXPECT_TRUE(w->getCloseOkFlg());
  driver_->tap(driver_->centreOf(item));
  EXPECT_FALSE(w->getCloseOkFlg());
  // The flag has dropped at once, but the window stays on the scene until its closing has run,
  // which takes less than 0.35 s.
  driver_->advance(0.35);
  EXPECT_EQ(scene_->getChildByTag(Error::kTag), nullptr);
  EXPECT_EQ(floor_->touches, 0);
}

}  // namespace
