#pragma once
// PageView: pages side by side, one in view at a time.
//
// Each page is a Layout as large as the page view, placed at x = i * width
// in the inner container. A drag moves the pages with the finger; on
// release a drag longer than a quarter of the page width turns one page
// that way (see PageTurn.h), a shorter one settles back. Turning by call
// (scrollToPage) slides there in kTurnSeconds; setCurrentPageIndex jumps.
//
// The TURNING event is reported whenever the current page index changes
// (at release, or at the call), with the new index already current.

#include <functional>
#include <vector>

#include "engine/ui/ScrollView.h"

namespace engine::ui {

class PageView : public ScrollView {
 public:
  enum class EventType { TURNING };
  using Callback = std::function<void(Ref* sender, EventType type)>;
  static constexpr float kTurnSeconds = 0.3f;

  ENGINE_CREATE_FUNC(PageView)
  bool init() override;

  // Pages are sized to the page view and placed in order.
  void addPage(Layout* page);
  void insertPage(Layout* page, int index);
  void removePageAtIndex(int index);
  void removeAllPages();
  const std::vector<Layout*>& getPages() const { return pages_; }
  Layout* getPage(int index) const;
  size_t getPageCount() const { return pages_.size(); }

  int getCurrentPageIndex() const { return current_; }
  // Jumps to the page at once (clamped to the pages there are).
  void setCurrentPageIndex(int index);
  // Slides to the page.
  void scrollToPage(int index);
  void scrollToPage(int index, float seconds);

  void addEventListener(Callback callback) { callback_ = std::move(callback); }

  void setContentSize(const Size& size) override;

 protected:
  void onDragReleased(const Vec2& dragged) override;

 private:
  void layoutPages();
  void turnTo(int index);

  std::vector<Layout*> pages_;  // children of the inner container
  int current_ = 0;
  Callback callback_;
};

}  // namespace engine::ui
