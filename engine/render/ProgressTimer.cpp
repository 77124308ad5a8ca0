/*
 * Shows part of a sprite's picture, either as a growing bar or as a clockwise sweep around a
 * midpoint. The setters that affect the shape store their value and call rebuild, which recomputes
 * the quads in the unit square and maps them to the sprite's positions and texture coordinates.
 * Colour and opacity changes go through updateColor, which only repaints the existing quads. draw
 * submits the cached quads with the sprite's texture and blend function.
 */
#include "engine/render/ProgressTimer.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Renderer.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

// Where a ray from m (inside the unit square) in direction d leaves the square.
Vec2 exitPoint(const Vec2& m, const Vec2& d) {
  // Keeps the nearest of the sides the ray is heading for; the 1e-6 limits avoid dividing by
  // almost nothing when it runs parallel to a side. From (0.5, 0.5) towards (1, 0), t is 0.5 and
  // the exit is (1, 0.5).
  float t = 1e9f;
  if (d.x > 1e-6f) t = std::min(t, (1 - m.x) / d.x);
  if (d.x < -1e-6f) t = std::min(t, -m.x / d.x);
  if (d.y > 1e-6f) t = std::min(t, (1 - m.y) / d.y);
  if (d.y < -1e-6f) t = std::min(t, -m.y / d.y);
  return {std::clamp(m.x + d.x * t, 0.0f, 1.0f), std::clamp(m.y + d.y * t, 0.0f, 1.0f)};
}

// Clockwise angle from "up" of the direction m -> p, in [0, 2 pi).
float clockwiseAngle(const Vec2& m, const Vec2& p) {
  // Passing x before y to atan2 makes the angle start at up and grow clockwise: a point directly
  // to the right gives pi / 2.
  float a = std::atan2(p.x - m.x, p.y - m.y);
  return a < 0 ? a + 2 * kPi : a;
}

// The part of a convex polygon inside r (Sutherland-Hodgman).
std::vector<Vec2> clipToRect(std::vector<Vec2> poly, const Rect& r) {
  // Cuts poly by one side of the rectangle and replaces it with the result, so each call works on
  // what the previous one left. An empty polygon stays empty.
  auto clip = [&](auto inside, auto cross) {
    std::vector<Vec2> out;
    for (size_t i = 0; i < poly.size(); ++i) {
      const Vec2& a = poly[i];
      const Vec2& b = poly[(i + 1) % poly.size()];
      if (inside(a)) out.push_back(a);
      // A crossing is computed only when a and b lie on different sides of the line, so the
      // division in atX and atY never has a zero divisor.
      if (inside(a) != inside(b)) out.push_back(cross(a, b));
    }
    poly = std::move(out);
  };
  auto atX = [](float x) {
    return [x](const Vec2& a, const Vec2& b) { return Vec2(x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)); };
  };
  auto atY = [](float y) {
    return [y](const Vec2& a, const Vec2& b) { return Vec2(a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y); };
  };
  const float x0 = r.getMinX(), x1 = r.getMaxX(), y0 = r.getMinY(), y1 = r.getMaxY();
  clip([&](const Vec2& p) { return p.x >= x0; }, atX(x0));
  clip([&](const Vec2& p) { return p.x <= x1; }, atX(x1));
  clip([&](const Vec2& p) { return p.y >= y0; }, atY(y0));
  clip([&](const Vec2& p) { return p.y <= y1; }, atY(y1));
  return poly;
}

}  // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
  auto* p = new (std::nothrow) ProgressTimer();
  if (p && p->initWithSprite(sprite)) return static_cast<ProgressTimer*>(p->autorelease());
  delete p;
  return nullptr;
}

ProgressTimer::ProgressTimer() { setAnchorPoint(Vec2::ANCHOR_MIDDLE); }

ProgressTimer::~ProgressTimer() {
  if (sprite_) sprite_->release();
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
  if (!sprite) return false;
  setSprite(sprite);
  return true;
}

// The timer holds its own reference to the sprite and gives it up here or in the destructor.
// Passing the current sprite again returns before the rebuild.
void ProgressTimer::setSprite(Sprite* sprite) {
  if (sprite == sprite_) return;
  if (sprite) sprite->retain();
  if (sprite_) sprite_->release();
  sprite_ = sprite;
  setContentSize(sprite_ ? sprite_->getContentSize() : Size::ZERO);
  rebuild();
}

void ProgressTimer::setType(Type type) {
  type_ = type;
  rebuild();
}

// The clamp keeps alpha in rebuild within 0..1, which the bar and sweep arithmetic relies on.
void ProgressTimer::setPercentage(float percentage) {
  percentage_ = std::clamp(percentage, 0.0f, 100.0f);
  rebuild();
}

void ProgressTimer::setMidpoint(const Vec2& midpoint) {
  midpoint_ = Vec2(std::clamp(midpoint.x, 0.0f, 1.0f), std::clamp(midpoint.y, 0.0f, 1.0f));
  rebuild();
}

void ProgressTimer::setBarChangeRate(const Vec2& rate) {
  barChangeRate_ = rate;
  rebuild();
}

void ProgressTimer::setReverseDirection(bool reverse) {
  reverse_ = reverse;
  rebuild();
}

void ProgressTimer::setOpacity(uint8_t opacity) {
  Node::setOpacity(opacity);
  updateColor();
}

void ProgressTimer::setColor(const Color3B& color) {
  Node::setColor(color);
  updateColor();
}

// Multiplies the timer's displayed colour and opacity by the sprite's own, channel by channel, so
// a half-bright timer over a half-bright sprite shows at about a quarter.
void ProgressTimer::updateColor() {
  if (!sprite_) return;
  auto mul = [](unsigned a, unsigned b) { return static_cast<uint8_t>(a * b / 255); };
  const Color3B& own = getDisplayedColor();
  const Color3B& sc = sprite_->getDisplayedColor();
  uint8_t r = mul(own.r, sc.r), g = mul(own.g, sc.g), b = mul(own.b, sc.b);
  uint8_t a = mul(getDisplayedOpacity(), sprite_->getDisplayedOpacity());
  for (Quad& q : quads_) {
    for (QuadVertex* v : {&q.tl, &q.bl, &q.tr, &q.br}) {
      v->r = r;
      v->g = g;
      v->b = b;
      v->a = a;
    }
  }
}

// Begins by dropping the old quads, so a missing sprite or 0 percent leaves nothing to draw. The
// vertices made here get no colour of their own, which is why updateColor has to run at the end.
void ProgressTimer::rebuild() {
  quads_.clear();
  if (!sprite_ || percentage_ <= 0) return;
  // The sprite's own picture: its quad gives positions and texture corners.
  // The unit square (y up) is the whole picture; a trimmed frame's quad
  // covers only the part `kept` of it, and nothing outside that is drawn.
  const Quad& sq = sprite_->getQuad();
  float x0 = sq.bl.x, y0 = sq.bl.y, x1 = sq.tr.x, y1 = sq.tr.y;
  Rect kept(0, 0, 1, 1);
  const Size& whole = sprite_->getContentSize();
  const bool trimmed = !(sprite_->getTextureRect().size == whole) && x0 >= 0 && y0 >= 0 && x1 > x0 &&
                       y1 > y0 && x1 <= whole.width && y1 <= whole.height;
  if (trimmed) {
    // For a whole picture 100 wide whose quad spans x 10 to 60, kept starts at 0.1 and is 0.5
    // wide. Positions are then measured over the full 100, so percentages refer to the untrimmed
    // picture.
    kept = Rect(x0 / whole.width, y0 / whole.height, (x1 - x0) / whole.width, (y1 - y0) / whole.height);
    x0 = y0 = 0;
    x1 = whole.width;
    y1 = whole.height;
  }
  auto vertex = [&](const Vec2& p) {
    QuadVertex v{};
    v.x = x0 + (x1 - x0) * p.x;
    v.y = y0 + (y1 - y0) * p.y;
    // Texture coordinates exist only for the kept part, so p is rescaled to it: with kept from 0.1
    // and 0.5 wide, p.x = 0.35 gives s = 0.5.
    float s = trimmed ? (p.x - kept.getMinX()) / kept.size.width : p.x;
    float t = trimmed ? (p.y - kept.getMinY()) / kept.size.height : p.y;
    v.u = sq.bl.u + (sq.br.u - sq.bl.u) * s;
    v.v = sq.bl.v + (sq.tl.v - sq.bl.v) * t;
    return v;
  };
  // A triangle of the sweep, cut to the kept part, as a fan of quads whose
  // last two corners are equal.
  auto addTriangle = [&](const Vec2& a, const Vec2& b, const Vec2& c) {
    std::vector<Vec2> poly{a, b, c};
    if (trimmed) poly = clipToRect(poly, kept);
    // Clipping may leave more than three points or none; writing the test as i + 1 avoids unsigned
    // underflow for an empty polygon.
    for (size_t i = 1; i + 1 < poly.size(); ++i) {
      Quad q;
      q.tl = vertex(poly[0]);
      q.bl = vertex(poly[i]);
      q.tr = vertex(poly[i + 1]);
      q.br = q.tr;
      quads_.push_back(q);
    }
  };
  float alpha = percentage_ / 100.0f;

  if (type_ == Type::BAR) {
    // Each axis grows by its change rate: 1 scales with the percentage, 0 always shows the full
    // extent. A rate of (1, 0) at 40 percent gives a half size of (0.2, 0.5).
    Vec2 half((1 - barChangeRate_.x + alpha * barChangeRate_.x) * 0.5f,
              (1 - barChangeRate_.y + alpha * barChangeRate_.y) * 0.5f);
    // With the midpoint at (0, 0.5) that example gives x from -0.2 to 0.2, which the steps below
    // slide to 0..0.4, so the bar keeps its length and grows from the left.
    Vec2 lo = midpoint_ - half, hi = midpoint_ + half;
    // Keep the shown part inside the picture by sliding it, not cutting it.
    if (lo.x < 0) {
      hi.x -= lo.x;
      lo.x = 0;
    }
    if (hi.x > 1) {
      lo.x -= hi.x - 1;
      hi.x = 1;
    }
    if (lo.y < 0) {
      hi.y -= lo.y;
      lo.y = 0;
    }
    if (hi.y > 1) {
      lo.y -= hi.y - 1;
      hi.y = 1;
    }
    // A range of 0..0.4 becomes 0.6..1. An axis with a rate of 0 does not grow and is left alone.
    if (reverse_) {  // grow from the opposite side: mirror the shown range
      if (barChangeRate_.x != 0) {
        float l = 1 - hi.x;
        hi.x = 1 - lo.x;
        lo.x = l;
      }
      if (barChangeRate_.y != 0) {
        float l = 1 - hi.y;
        hi.y = 1 - lo.y;
        lo.y = l;
      }
    }
    // Only the overlap with the kept part is drawn; if the shown range lies wholly in the trimmed
    // margin, the quad list stays empty.
    if (trimmed) {
      lo = Vec2(std::max(lo.x, kept.getMinX()), std::max(lo.y, kept.getMinY()));
      hi = Vec2(std::min(hi.x, kept.getMaxX()), std::min(hi.y, kept.getMaxY()));
      if (hi.x <= lo.x || hi.y <= lo.y) return;
    }
    Quad q;
    q.tl = vertex({lo.x, hi.y});
    q.bl = vertex({lo.x, lo.y});
    q.tr = vertex({hi.x, hi.y});
    q.br = vertex({hi.x, lo.y});
    quads_.push_back(q);
  } else {
    // A fan around the midpoint: from twelve o'clock, through every corner
    // passed, to the point where the sweep ends. A reversed sweep is built
    // clockwise in mirrored space and mirrored back.
    const Vec2 m = reverse_ ? Vec2(1 - midpoint_.x, midpoint_.y) : midpoint_;
    float sweep = alpha * 2 * kPi;
    std::vector<Vec2> rim;
    rim.push_back(Vec2(m.x, 1));
    std::vector<std::pair<float, Vec2>> corners;
    for (Vec2 c : {Vec2(1, 1), Vec2(1, 0), Vec2(0, 0), Vec2(0, 1)})
      corners.push_back({clockwiseAngle(m, c), c});
    // The order of the corners depends on the midpoint, so they are sorted by angle to let the rim
    // run clockwise.
    std::sort(corners.begin(), corners.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [angle, c] : corners)
      if (angle > 0 && angle < sweep) rim.push_back(c);
    // A full sweep ends on the exact starting point, so rounding in sin and cos cannot leave a
    // gap.
    rim.push_back(sweep >= 2 * kPi - 1e-5f ? Vec2(m.x, 1)
                                           : exitPoint(m, Vec2(std::sin(sweep), std::cos(sweep))));
    if (reverse_) {
      for (Vec2& p : rim) p.x = 1 - p.x;
    }
    // Uses midpoint_ and not m, because the rim has been mirrored back by now and m may still be
    // the mirrored centre.
    for (size_t i = 0; i + 1 < rim.size(); ++i) addTriangle(midpoint_, rim[i], rim[i + 1]);
  }
  updateColor();
}

void ProgressTimer::draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) {
  if (!renderer || !sprite_ || quads_.empty()) return;
  DrawState state{transform, getGlobalZOrder(), getVisitOrder(), this};
  renderer->drawQuads(state, quads_.data(), quads_.size(), sprite_->getTexture(), sprite_->getBlendFunc());
}

}  // namespace engine
