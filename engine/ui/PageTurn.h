#pragma once
// Which page a page view settles on when the finger lets go.

#include <algorithm>

namespace engine::ui {

// A drag longer than this fraction of the page turns one page.
inline constexpr float kPageTurnFraction = 0.25f;

// `dragged` is how far the finger moved along the pages' axis since it
// came down (negative: towards the next page, as a finger moving left
// pulls the next page in from the right). One page at most per drag;
// never beyond the first or last page.
inline int pageAfterDrag(int current, int pageCount, float dragged, float pageLength) {
  if (pageCount <= 0) return 0;
  int target = current;
  float threshold = pageLength * kPageTurnFraction;
  if (dragged < -threshold) {
    target = current + 1;
  } else if (dragged > threshold) {
    target = current - 1;
  }
  return std::clamp(target, 0, pageCount - 1);
}

}  // namespace engine::ui
