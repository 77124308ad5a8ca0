/*
 * Keeps a row of equal pages and moves the inner container so that page i shows at x offset -i *
 * width. layoutPages restores sizes, positions and offset after any change of page list or view
 * size. Jumps, slides and drag releases all set the axis first and then go through turnTo, which
 * updates current_ and reports the change.
 */
#include "engine/ui/PageView.h"

#include <algorithm>

#include "engine/ui/PageTurn.h"

namespace engine::ui {

bool PageView::init() {
  if (!ScrollView::init()) return false;
  setDirection(Direction::HORIZONTAL);
  setScrollBarEnabled(false);
  setBounceEnabled(true);
  return true;
}

void PageView::setContentSize(const Size& size) {
  ScrollView::setContentSize(size);
  layoutPages();
}

Layout* PageView::getPage(int index) const {
  if (index < 0 || index >= static_cast<int>(pages_.size())) return nullptr;
  return pages_[index];
}

void PageView::addPage(Layout* page) { insertPage(page, static_cast<int>(pages_.size())); }

void PageView::insertPage(Layout* page, int index) {
  // A page already in the list is ignored, so no layout appears twice in pages_.
  if (!page || std::find(pages_.begin(), pages_.end(), page) != pages_.end()) return;
  index = std::clamp(index, 0, static_cast<int>(pages_.size()));
  pages_.insert(pages_.begin() + index, page);
  ScrollView::addChild(page);
  layoutPages();
}

void PageView::removePageAtIndex(int index) {
  Layout* page = getPage(index);
  if (!page) return;
  pages_.erase(pages_.begin() + index);
  ScrollView::removeChild(page, true);
  layoutPages();
}

void PageView::removeAllPages() {
  for (Layout* page : pages_) ScrollView::removeChild(page, true);
  pages_.clear();
  layoutPages();
}

void PageView::layoutPages() {
  const Size& size = getContentSize();
  for (size_t i = 0; i < pages_.size(); ++i) {
    pages_[i]->setContentSize(size);
    pages_[i]->setPosition(Vec2(size.width * static_cast<float>(i), 0));
  }
  // An empty view still gets an inner container one page wide.
  setInnerContainerSize(
      Size(size.width * static_cast<float>(std::max<size_t>(1, pages_.size())), size.height));
  // Removing the last of three pages while it is current moves the index from 2 to 1. This changes
  // current_ directly, without the callback.
  current_ = std::clamp(current_, 0, std::max(0, static_cast<int>(pages_.size()) - 1));
  xAxis().jumpTo(-size.width * static_cast<float>(current_));
  applyOffsets();
}

void PageView::turnTo(int index) {
  // A short drag ends here: the page slides back and nothing is reported.
  if (index == current_) return;
  current_ = index;
  if (callback_) {
    // The callback may release the view or replace callback_, so both are held during the call.
    // Callers do nothing after turnTo, as the view may be gone by then.
    RefPtr<PageView> keepAlive(this);
    Callback callback = callback_;
    callback(this, EventType::TURNING);
  }
}

void PageView::setCurrentPageIndex(int index) {
  if (pages_.empty()) return;
  index = std::clamp(index, 0, static_cast<int>(pages_.size()) - 1);
  xAxis().jumpTo(-getContentSize().width * static_cast<float>(index));
  applyOffsets();
  turnTo(index);
}

void PageView::scrollToPage(int index) { scrollToPage(index, kTurnSeconds); }

void PageView::scrollToPage(int index, float seconds) {
  if (pages_.empty()) return;
  index = std::clamp(index, 0, static_cast<int>(pages_.size()) - 1);
  xAxis().scrollTo(-getContentSize().width * static_cast<float>(index), seconds);
  applyOffsets();
  turnTo(index);
}

void PageView::onDragReleased(const Vec2& dragged) {
  xAxis().endDrag();  // stops following the finger; the slide below replaces any coasting
  // With width 400 the threshold is 100: a drag of -120 on page 1 of three gives page 2, and the
  // slide goes to offset -800.
  int target = pageAfterDrag(current_, static_cast<int>(pages_.size()), dragged.x, getContentSize().width);
  scrollToPage(target);
}

}  // namespace engine::ui
