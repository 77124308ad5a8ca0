// Scroll views, page views and plain widgets on the headless driver:
// offsets after jumps, timed scrolls and rebuilds; taps and drags over
// buttons and menu items inside; page turns by drag length.

#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "engine/testing/HeadlessDriver.h"
#include "engine/ui/Menu.h"
#include "engine/ui/PageView.h"
#include "engine/ui/ScrollView.h"

namespace engine::ui {
namespace {

// Widgets, scroll views, page views and layouts are placed on a headless scene, then touched at
// scene coordinates or moved by call, and their offsets and click counts are compared with
// worked-out numbers. Vertical offsets are the inner container's y: 0 shows the bottom, and view
// height minus container height shows the top. Drags start moves that go on after release, so
// tests advance the driver's clock before checking where things settled. The page view tests
// extend the widget fixture with three pages and a log of turns.
Widget* tapTarget(float w, float h, int* clicks) {
  Widget* widget = Widget::create();
  widget->setTouchEnabled(true);
  widget->setContentSize(Size(w, h));
  // Copies the pointer, not the count, so the caller's int must outlive any click on the widget.
  widget->addClickEventListener([clicks](Ref*) { ++*clicks; });
  return widget;
}

class UiWidgets : public ::testing::Test {
 protected:
  void SetUp() override {
    scene = Scene::create();
    driver.runWithScene(scene);
    driver.tick();
  }

  // A 500 x 620 vertical list over 3450 points, its view from (100, 400) to (600, 1020).
  ScrollView* makeList() {
    ScrollView* list = ScrollView::create();
    list->setDirection(ScrollView::Direction::VERTICAL);
    list->setContentSize(Size(500, 620));
    list->setInnerContainerSize(Size(500, 3450));
    // With the anchor in the middle, the position below is the view's centre: 350 ± 250 across and
    // 710 ± 310 up.
    list->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    list->setPosition(350, 710);
    list->setName("book");
    scene->addChild(list, 5);
    return list;
  }

  HeadlessDriver driver;
  Scene* scene = nullptr;
};

// ---------------------------------------------------------------------------
// Plain widgets

TEST_F(UiWidgets, TouchSequencesAgainstAWidget) {
  struct Row {
    const char* what;
    Vec2 down, up;
    bool enabled, touchEnabled;
    uint8_t opacity;
    int clicks;
  };
  const Vec2 in{300, 300}, out{500, 300};
  const Row rows[] = {
      {"tap inside", in, in, true, true, 255, 1},
      {"begin inside, end outside", in, out, true, true, 255, 0},
      {"begin outside, end inside", out, in, true, true, 255, 0},
      {"disabled", in, in, false, true, 255, 0},
      {"touch disabled", in, in, true, false, 255, 0},
      {"at opacity 0", in, in, true, true, 0, 1},
  };
  for (const Row& r : rows) {
    int clicks = 0;
    std::vector<Widget::TouchEventType> events;
    Widget* w = tapTarget(100, 100, &clicks);
    w->setPosition(300, 300);
    // The listener refers to this row's local vector, so the widget is removed before the row
    // ends.
    w->addTouchEventListener([&](Ref*, Widget::TouchEventType t) { events.push_back(t); });
    scene->addChild(w);
    w->setEnabled(r.enabled);
    w->setTouchEnabled(r.touchEnabled);
    w->setOpacity(r.opacity);
    driver.touchDown(r.down);
    driver.touchUp(r.up);
    EXPECT_EQ(clicks, r.clicks) << r.what;
    // The event order is checked only for rows that should click; the others differ in which
    // events they send.
    if (r.clicks) {
      ASSERT_EQ(events.size(), 2u) << r.what;
      EXPECT_EQ(events[0], Widget::TouchEventType::BEGAN);
      EXPECT_EQ(events[1], Widget::TouchEventType::ENDED);
    }
    w->removeFromParent();
  }
}

TEST_F(UiWidgets, AWidgetReAddedAfterRemovalStillTakesTaps) {
  int clicks = 0;
  Widget* w = tapTarget(100, 100, &clicks);
  // Holds a reference across removeFromParent(), which gives up the parent's, because w is used
  // again afterwards.
  RefPtr<Widget> keep(w);
  w->setPosition(300, 300);
  scene->addChild(w);
  w->removeFromParent();
  scene->addChild(w);
  driver.tap({300, 300});
  EXPECT_EQ(clicks, 1);
}

// ---------------------------------------------------------------------------
// Scroll view offsets

TEST_F(UiWidgets, ListStartsAtItsTopAndJumpsToItsEnds) {
  ScrollView* list = makeList();
  EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, 620 - 3450));
  list->jumpToBottom();
  EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, 0));
  list->jumpToTop();
  EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, -2830));
  list->setInnerContainerPosition(Vec2(0, -1000));
  EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, -1000));
  list->setInnerContainerPosition(Vec2(0, 500));  // beyond the end: clamped
  EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, 0));
}

TEST_F(UiWidgets, HorizontalStripJumpsToItsEnds) {
  ScrollView* strip = ScrollView::create();
  strip->setDirection(ScrollView::Direction::HORIZONTAL);
  strip->setContentSize(Size(709, 170));
  strip->setInnerContainerSize(Size(1500, 170));
  scene->addChild(strip);
  EXPECT_EQ(strip->getInnerContainerPosition(), Vec2(0, 0));
  strip->jumpToRight();
  // Horizontally the start is at 0 and the far end is negative, -791 here, the reverse of a
  // vertical list, which starts at its negative end.
  EXPECT_EQ(strip->getInnerContainerPosition(), Vec2(709 - 1500, 0));
  strip->jumpToLeft();
  EXPECT_EQ(strip->getInnerContainerPosition(), Vec2(0, 0));
}

TEST_F(UiWidgets, TimedScrollToTheBottomAtConstantSpeed) {
  ScrollView* text = ScrollView::create();
  text->setContentSize(Size(709, 680));
  text->setInnerContainerSize(Size(709, 2300));
  scene->addChild(text);
  text->jumpToTop();
  text->scrollToBottom(20.0f, false);
  driver.advance(10);
  // The way is 2300 - 680 = 1620 points in 20 s, or 81 a second, so -1620 + 810 is left after 10
  // s.
  EXPECT_NEAR(text->getInnerContainerPosition().y, -810, 1.0f);
  driver.advance(10);
  EXPECT_NEAR(text->getInnerContainerPosition().y, 0, 0.01f);
  EXPECT_FALSE(text->isAutoScrolling());
}

TEST_F(UiWidgets, TimedScrollToAPosition) {
  ScrollView* list = makeList();
  list->scrollToPosition(Vec2(0, -830), 2.0f);  // 2000 points up in 2 s
  // From -2830 at 1000 points a second, one second leads to -1830.
  driver.advance(1);
  EXPECT_NEAR(list->getInnerContainerPosition().y, -1830, 1.0f);
  driver.advance(1);
  EXPECT_NEAR(list->getInnerContainerPosition().y, -830, 0.01f);
  // With a duration of 0 the offset is in place when the call returns, so no time is advanced.
  list->scrollToPosition(Vec2(0, 900), 0);  // beyond the end, at once: clamped
  EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, 0));
}

TEST_F(UiWidgets, RebuildKeepsTheOffset) {
  ScrollView* list = makeList();
  for (int i = 0; i < 30; ++i) list->addChild(Node::create());
  list->setInnerContainerPosition(Vec2(0, -1234));
  // The screen's rebuild: empty the list, fill it again at the same length.
  list->removeAllChildren();
  EXPECT_EQ(list->getChildren().size(), 0u);
  for (int i = 0; i < 30; ++i) list->addChild(Node::create());
  list->setInnerContainerSize(Size(500, 3450));
  EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, -1234));
  // Children added to the list end up in its inner container, and removeAllChildren() empties that
  // without removing the container.
  EXPECT_EQ(list->getInnerContainer()->getChildrenCount(), 30u);
  // A longer list keeps the same distance from its top.
  list->setInnerContainerSize(Size(500, 3550));
  // The top moves from -2830 to 620 - 3550 = -2930. The offset was 1596 from the top before, and
  // -2930 + 1596 = -1334.
  EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, -1334));
}

TEST_F(UiWidgets, ScrollBarFollowsTheOffset) {
  ScrollView* list = makeList();
  list->setScrollBarWidth(5);
  list->setScrollBarPositionFromCorner(Vec2(5, 5));
  Rect top = list->getVerticalScrollBarRect();
  // The bar's rectangle is in the view's own coordinates: 500 - 5 on the right and 620 - 5 at the
  // top.
  EXPECT_NEAR(top.getMaxX(), 495, 1e-3f);
  EXPECT_NEAR(top.getMaxY(), 615, 1e-3f);
  // The bar takes the share of the track that the view has of the container, about 109.6 of 610
  // points.
  EXPECT_NEAR(top.size.height, 610 * 620 / 3450.0f, 1e-2f);  // the track leaves 5 at each end
  list->jumpToBottom();
  EXPECT_NEAR(list->getVerticalScrollBarRect().getMinY(), 5, 1e-3f);
  list->setScrollBarEnabled(false);
  EXPECT_EQ(list->getVerticalScrollBarRect(), Rect::ZERO);
}

// ---------------------------------------------------------------------------
// Taps and drags inside a scroll view

TEST_F(UiWidgets, DragOverAButtonScrollsAndDoesNotFireIt) {
  ScrollView* list = makeList();
  int clicks = 0;
  Widget* row = tapTarget(400, 80, &clicks);
  // In the container 200 points below its top: at the view's y = 420, i.e. scene y 820.
  row->setPosition(250, 3450 - 200);
  list->addChild(row);
  const Vec2 onRow{350, 820};

  driver.tap(onRow);
  EXPECT_EQ(clicks, 1) << "a tap inside the view reaches the row";

  float before = list->getInnerContainerPosition().y;
  driver.drag(onRow, onRow + Vec2(0, 150), 10);
  EXPECT_EQ(clicks, 1) << "a drag must not fire the row";
  // At least the finger's way, not exactly, since the list may coast on after the release.
  EXPECT_GE(list->getInnerContainerPosition().y, before + 150 - 0.01f);
  // The touch went down on the row, so the drag must also take back its pressed look.
  EXPECT_FALSE(row->isHighlighted());

  // A wobble below the drag threshold is still a tap.
  driver.advance(3);
  // Puts the row back at a known place once the coasting is over; its point is then asked for
  // afresh.
  list->jumpToTop();
  Vec2 at = driver.centreOf(row);
  driver.touchDown(at);
  driver.touchMove(at + Vec2(0, 6));
  driver.touchUp(at + Vec2(0, 6));
  EXPECT_EQ(clicks, 2);
}

TEST_F(UiWidgets, DragOverAMenuItemDoesNotActivateIt) {
  ScrollView* list = makeList();
  Node* image = Node::create();
  image->setContentSize(Size(300, 80));
  int hits = 0;
  auto* item = MenuItemSprite::create(image, image, [&](Ref*) { ++hits; });
  // Same place as the row in the test above, so scene y is 400 + 3250 - 2830 = 820.
  item->setPosition(250, 3450 - 200);
  list->addChild(Menu::create(item));
  const Vec2 onItem{350, 820};
  driver.drag(onItem, onItem + Vec2(0, 100), 5);
  EXPECT_EQ(hits, 0);
  driver.advance(2);
  list->jumpToTop();
  // The same point fires once the list is back at its top, which shows that the earlier 0 came
  // from the drag and not from missing the item.
  driver.tap(onItem);
  EXPECT_EQ(hits, 1);
}

TEST_F(UiWidgets, ButtonsScrolledOutOfViewTakeNoTaps) {
  ScrollView* list = makeList();
  int clicks = 0;
  Widget* row = tapTarget(400, 80, &clicks);
  row->setPosition(250, 3450 - 700);  // 700 below the top: under the view's bottom edge
  list->addChild(row);
  Vec2 at = driver.centreOf(row);
  // Makes sure the case is the intended one: 2750 - 2830 = -80 in the view, or scene y 320, with
  // the view starting at 400.
  ASSERT_LT(at.y, 400);
  driver.tap(at);
  EXPECT_EQ(clicks, 0);
}

TEST_F(UiWidgets, DraggingEmptySpaceScrollsTheList) {
  ScrollView* list = makeList();
  driver.drag({350, 600}, {350, 800}, 10);
  driver.advance(2);
  // The finger moved 200; the bound of 150 leaves room for what the drag threshold may take.
  EXPECT_GT(list->getInnerContainerPosition().y, -2830 + 150);
  // Dragging down at the top pulls past the end and springs back.
  list->jumpToTop();
  driver.touchDown({350, 800});
  for (int i = 1; i <= 10; ++i) {
    driver.touchMove({350, 800 - 20.0f * i});
    driver.tick();
  }
  // While the finger is down the list stays pulled past its top.
  EXPECT_LT(list->getInnerContainerPosition().y, -2830);
  // The finger rests before lifting, so the release carries no speed and only the spring back is
  // seen.
  driver.advance(0.5);
  driver.touchUp({350, 600});
  driver.advance(1);
  EXPECT_NEAR(list->getInnerContainerPosition().y, -2830, 0.01f);
}

// ---------------------------------------------------------------------------
// Page view

class UiPages : public UiWidgets {
 protected:
  void SetUp() override {
    UiWidgets::SetUp();
    pages = PageView::create();
    pages->setContentSize(Size(600, 800));
    pages->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    pages->setPosition(354, 768);  // spans 54-654 x 368-1168
    pages->setName("win");
    for (int i = 0; i < 3; ++i) pages->addPage(Layout::create());
    // Logs the index as it stands when the event arrives, so turns holds the pages turned to, in
    // order.
    pages->addEventListener(
        [this](Ref*, PageView::EventType) { turns.push_back(pages->getCurrentPageIndex()); });
    scene->addChild(pages);
  }

  PageView* pages = nullptr;
  std::vector<int> turns;
};

TEST_F(UiPages, DragLengthTurnsOrKeepsThePage) {
  struct Row {
    float dx;
    int page;
  };
  // Starting from page 1 each time; a quarter page is 150 points.
  const Row rows[] = {{-100, 1}, {-200, 2}, {100, 1}, {200, 0}};
  for (Row r : rows) {
    pages->setCurrentPageIndex(1);
    // Cleared after the reset to page 1, so only events from the drag are counted.
    turns.clear();
    driver.drag({354, 768}, {354 + r.dx, 768}, 5);
    driver.advance(1);
    EXPECT_EQ(pages->getCurrentPageIndex(), r.page) << r.dx;
    // Page n is shown when the container stands at -600 * n.
    EXPECT_NEAR(pages->getInnerContainerPosition().x, -600.0f * r.page, 0.01f) << r.dx;
    // A drag that falls back to page 1 must not report a turn.
    EXPECT_EQ(turns.size(), r.page == 1 ? 0u : 1u) << r.dx;
  }
}

TEST_F(UiPages, TurningByCall) {
  EXPECT_EQ(pages->getCurrentPageIndex(), 0);
  EXPECT_EQ(pages->getInnerContainerSize(), Size(1800, 800));
  EXPECT_EQ(pages->getPage(2)->getPosition(), Vec2(1200, 0));
  pages->scrollToPage(2);
  // The index and the event change at once, while the container still needs kTurnSeconds to get
  // there.
  EXPECT_EQ(pages->getCurrentPageIndex(), 2);
  ASSERT_EQ(turns, std::vector<int>{2});
  driver.advance(PageView::kTurnSeconds);
  EXPECT_NEAR(pages->getInnerContainerPosition().x, -1200, 0.01f);
  pages->scrollToPage(7);  // beyond the last page: stays on it
  EXPECT_EQ(pages->getCurrentPageIndex(), 2);
  // Asking for a page already shown, here after clamping 7 to 2, adds no event.
  EXPECT_EQ(turns.size(), 1u);
  pages->setCurrentPageIndex(0);
  // Unlike scrollToPage(), setting the index moves the container without any time passing.
  EXPECT_EQ(pages->getInnerContainerPosition().x, 0);
}

TEST_F(UiPages, TurnCallbackMayRemoveThePageView) {
  // The listener takes the view out of the scene from within the view's own turn event.
  pages->addEventListener([this](Ref*, PageView::EventType) { pages->removeFromParent(); });
  driver.drag({354, 768}, {154, 768}, 5);
  driver.advance(1);
  // Looks the view up by name rather than through pages, which may no longer point to a live
  // object.
  EXPECT_EQ(driver.findByName("win"), nullptr);
}

TEST_F(UiPages, ButtonOnAPageFiresOnTapNotOnSwipe) {
  int clicks = 0;
  Widget* button = tapTarget(100, 100, &clicks);
  // The middle of a 600 x 800 page, which is (54 + 300, 368 + 400) = (354, 768) in the scene. The
  // tap and the swipe both start there.
  button->setPosition(300, 400);
  pages->getPage(0)->addChild(button);
  driver.tap({354, 768});
  EXPECT_EQ(clicks, 1);
  driver.drag({354, 768}, {154, 768}, 5);
  EXPECT_EQ(clicks, 1);
  driver.advance(1);
  // The swipe that did not click the button still has to turn the page.
  EXPECT_EQ(pages->getCurrentPageIndex(), 1);
}

// ---------------------------------------------------------------------------
// Layout

TEST_F(UiWidgets, VerticalLayoutStacksChildrenFromTheTop) {
  Layout* column = Layout::create();
  column->setContentSize(Size(200, 300));
  column->setLayoutType(Layout::Type::VERTICAL);
  column->setSpacing(10);
  for (int i = 0; i < 3; ++i) {
    Node* n = Node::create();
    n->setContentSize(Size(50, 40));
    // Positions are therefore the children's centres.
    n->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    column->addChild(n);
  }
  scene->addChild(column);  // entering lays the children out
  const auto& c = column->getChildren();
  // The first child hangs from the top edge: 300 - 20 = 280. Each next one is 40 + 10 lower, and x
  // = 100 is the middle of the 200 width.
  EXPECT_EQ(c[0]->getPosition(), Vec2(100, 280));
  EXPECT_EQ(c[1]->getPosition(), Vec2(100, 230));
  EXPECT_EQ(c[2]->getPosition(), Vec2(100, 180));
}

}  // namespace
}  // namespace engine::ui
