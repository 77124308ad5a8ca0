/*
 * Turns colours and simple geometry into cairo drawing calls, from bare paths up to finished
 * pictograms. The path helpers append closed outlines to the context's current path and leave
 * painting to the caller; fillStyled, gloss, glow, twinkle and cuteFace paint and use that path
 * up. On top, glyph picks a recipe by name and combines the others between cairo_save and
 * cairo_restore. The cairo context is the one state they share: path, source colour and line
 * settings carry over between calls, so a path must be painted or cleared before an unrelated
 * shape starts.
 */
#include "Paint.h"

#include <algorithm>
#include <cstdio>

namespace assetgen {

// The extern declarations in Paint.h give these constants external linkage; a plain const at
// namespace scope would be visible in this source file alone. The 255.0 matters too, since 94 /
// 255 in integers is 0.
const Rgb kInk = {94 / 255.0, 75 / 255.0, 63 / 255.0};
const Rgb kCream = {1.0, 250 / 255.0, 240 / 255.0};

Rgb rgb(int r, int g, int b) { return {r / 255.0, g / 255.0, b / 255.0}; }

// Needs exactly seven characters and three converted hex pairs, otherwise the fallback comes back
// untouched. "#ff8000" gives 255, 128, 0, while the short form "#f80" fails the length test.
Rgb parseColor(const std::string& hex, Rgb fallback) {
  unsigned r, g, b;
  if (hex.size() == 7 && hex[0] == '#' && std::sscanf(hex.c_str() + 1, "%2x%2x%2x", &r, &g, &b) == 3)
    return rgb(int(r), int(g), int(b));
  return fallback;
}

// Linear per channel, with t = 0 giving a and t = 1 giving b. t is not clamped, so values outside
// 0..1 extrapolate past the two colours.
Rgb mix(Rgb a, Rgb b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb lighter(Rgb c, double t) { return mix(c, {1, 1, 1}, t); }
// The target is kInk moved 30% towards black, so even t = 1 ends in a dark brown and not in pure
// black.
Rgb darker(Rgb c, double t) { return mix(c, mix(kInk, {0, 0, 0}, 0.3), t); }

Rgb hsv(double h, double s, double v) {
  // Wraps any hue into 0..1 before scaling to six sectors; the inner fmod keeps the sign, so 1 is
  // added and fmod taken again. A hue of -0.25 becomes 0.75, then 4.5: sector 4 with f = 0.5,
  // which at full s and v yields {0.5, 0, 1}.
  h = std::fmod(std::fmod(h, 1.0) + 1.0, 1.0) * 6.0;
  int i = int(h);
  double f = h - i, p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (i) {
    case 0:
      return {v, t, p};
    case 1:
      return {q, v, p};
    case 2:
      return {p, v, t};
    case 3:
      return {p, q, v};
    case 4:
      return {t, p, v};
    default:
      return {v, p, q};
  }
}

void setColor(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void roundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // A radius above half the shorter side would make the corner arcs overlap. A 10 by 4 box asked
  // for r = 5 gets 2, which rounds its short ends completely.
  r = std::min({r, w / 2, h / 2});
  // Without a new sub-path, cairo_arc would draw a line from the current point to the start of the
  // arc. The other curved helpers start the same way, so several shapes can be collected in one
  // path.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
  cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
  cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
  cairo_close_path(cr);
}

void circle(cairo_t* cr, double cx, double cy, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
  cairo_close_path(cr);
}

// Scales a unit circle, then restores the matrix before anything is stroked, so the outline keeps
// an even width. The path itself survives cairo_restore because it is not part of the saved state.
// Both radii must be non-zero, as cairo rejects a scale that cannot be inverted.
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  cairo_close_path(cr);
  cairo_restore(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < points * 2; ++i) {
    // Vertices alternate between outer and inner radius, half a point apart. With y pointing down,
    // -kPi / 2 puts the first tip straight up; for 5 points each step is 36 degrees, giving 10
    // vertices.
    double a = rotation - kPi / 2 + i * kPi / points;
    double r = (i % 2) ? inner : outer;
    if (i == 0)
      cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    else
      cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
  }
  cairo_close_path(cr);
}

void heartPath(cairo_t* cr, double cx, double cy, double s) {
  double h = s / 2;
  cairo_new_sub_path(cr);
  cairo_move_to(cr, cx, cy + h * 0.95);
  cairo_curve_to(cr, cx - h * 1.5, cy + h * 0.1, cx - h * 0.9, cy - h * 1.1, cx, cy - h * 0.45);
  cairo_curve_to(cr, cx + h * 0.9, cy - h * 1.1, cx + h * 1.5, cy + h * 0.1, cx, cy + h * 0.95);
  cairo_close_path(cr);
}

// The control points beside the sides are vertical and those beside the bottom horizontal, so the
// curves meet smoothly there. Only the tip at cy - h stays pointed. The widest place, 0.85 h each
// way, lies below the centre.
void dropPath(cairo_t* cr, double cx, double cy, double s) {
  double h = s / 2;
  cairo_new_sub_path(cr);
  cairo_move_to(cr, cx, cy - h);
  cairo_curve_to(cr, cx + h * 0.35, cy - h * 0.45, cx + h * 0.85, cy, cx + h * 0.85, cy + h * 0.35);
  cairo_curve_to(cr, cx + h * 0.85, cy + h * 0.8, cx + h * 0.45, cy + h, cx, cy + h);
  cairo_curve_to(cr, cx - h * 0.45, cy + h, cx - h * 0.85, cy + h * 0.8, cx - h * 0.85, cy + h * 0.35);
  cairo_curve_to(cr, cx - h * 0.85, cy, cx - h * 0.35, cy - h * 0.45, cx, cy - h);
  cairo_close_path(cr);
}

// Two curves bulge to opposite sides between the stem end at lower left and the leaf tip at upper
// right.
void leafPath(cairo_t* cr, double cx, double cy, double s) {
  double h = s / 2;
  cairo_new_sub_path(cr);
  cairo_move_to(cr, cx - h * 0.8, cy + h * 0.8);
  cairo_curve_to(cr, cx - h * 1.05, cy - h * 0.4, cx - h * 0.2, cy - h * 1.0, cx + h * 0.85, cy - h * 0.85);
  cairo_curve_to(cr, cx + h * 1.0, cy + h * 0.2, cx + h * 0.4, cy + h * 1.05, cx - h * 0.8, cy + h * 0.8);
  cairo_close_path(cr);
}

void diamondPath(cairo_t* cr, double cx, double cy, double s) {
  double h = s / 2;
  cairo_new_sub_path(cr);
  cairo_move_to(cr, cx, cy - h);
  // The control points lie slightly inside the straight edge between two corners (0.2 + 0.75 is
  // 0.95, not 1), which bows the four sides gently inwards.
  cairo_curve_to(cr, cx + h * 0.2, cy - h * 0.75, cx + h * 0.75, cy - h * 0.2, cx + h, cy);
  cairo_curve_to(cr, cx + h * 0.75, cy + h * 0.2, cx + h * 0.2, cy + h * 0.75, cx, cy + h);
  cairo_curve_to(cr, cx - h * 0.2, cy + h * 0.75, cx - h * 0.75, cy + h * 0.2, cx - h, cy);
  cairo_curve_to(cr, cx - h * 0.75, cy - h * 0.2, cx - h * 0.2, cy - h * 0.75, cx, cy - h);
  cairo_close_path(cr);
}

void moonPath(cairo_t* cr, double cx, double cy, double r) {
  cairo_new_sub_path(cr);
  // The outer arc runs from 63 to 297 degrees by way of the left side. The second arc goes back
  // the other way, from 270 to 99, on a smaller circle shifted right, so the path encloses just
  // the crescent between them. cairo joins the arc ends with short lines.
  cairo_arc(cr, cx, cy, r, kPi * 0.35, kPi * 1.65);
  cairo_arc_negative(cr, cx + r * 0.45, cy - r * 0.1, r * 0.78, kPi * 1.5, kPi * 0.55);
  cairo_close_path(cr);
}

void triangleUp(cairo_t* cr, double cx, double cy, double s) {
  double h = s / 2;
  cairo_new_sub_path(cr);
  cairo_move_to(cr, cx, cy - h);
  cairo_line_to(cr, cx + h, cy + h * 0.8);
  cairo_line_to(cr, cx - h, cy + h * 0.8);
  cairo_close_path(cr);
}

// Both gradient ends have x = 0, so colour changes with y alone, between top and bottom in user
// space. Passing the same top and bottom for several shapes lets them share one shading.
void fillStyled(cairo_t* cr, Rgb base, double lineWidth, double top, double bottom) {
  cairo_pattern_t* g = cairo_pattern_create_linear(0, top, 0, bottom);
  Rgb a = lighter(base, 0.35), b = darker(base, 0.12);
  cairo_pattern_add_color_stop_rgb(g, 0, a.r, a.g, a.b);
  cairo_pattern_add_color_stop_rgb(g, 0.55, base.r, base.g, base.b);
  cairo_pattern_add_color_stop_rgb(g, 1, b.r, b.g, b.b);
  cairo_set_source(cr, g);
  // The path has to outlive the fill because the stroke below follows the same outline.
  cairo_fill_preserve(cr);
  // The context holds its own reference to the pattern since cairo_set_source, so this only gives
  // up the local one.
  cairo_pattern_destroy(g);
  if (lineWidth > 0) {
    setColor(cr, darker(base, 0.55));
    cairo_set_line_width(cr, lineWidth);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
  } else {
    // Without an outline nothing else would clear the preserved path, and the next shape would be
    // added to it.
    cairo_new_path(cr);
  }
}

void fillStyled(cairo_t* cr, Rgb base, double lineWidth) {
  double x1, y1, x2, y2;
  // The extents cover the path without its line width, so the gradient runs exactly from the
  // shape's top to its bottom.
  cairo_path_extents(cr, &x1, &y1, &x2, &y2);
  fillStyled(cr, base, lineWidth, y1, y2);
}

// For r = 100 this gives an oval 30 left and 45 above the centre, plus a dot of radius 8 at 15
// right and 60 above. Call it with an empty path, since anything pending would be filled along
// with the oval.
void gloss(cairo_t* cr, double cx, double cy, double r, double alpha) {
  cairo_save(cr);
  ellipse(cr, cx - r * 0.3, cy - r * 0.45, r * 0.38, r * 0.22);
  setColor(cr, {1, 1, 1}, alpha);
  cairo_fill(cr);
  circle(cr, cx + r * 0.15, cy - r * 0.6, r * 0.08);
  setColor(cr, {1, 1, 1}, alpha * 0.9);
  cairo_fill(cr);
  cairo_restore(cr);
}

// mood picks eyes and mouth separately: 2 and 3 change only the eyes, 1 only the mouth, and other
// values give open eyes with a smile. Source colour, line width and cap stay changed afterwards,
// as nothing is saved here.
void cuteFace(cairo_t* cr, double cx, double cy, double s, int mood) {
  double ex = s * 0.22, er = s * 0.09;
  for (int side : {-1, 1}) {
    if (mood == 3) {  // blink
      cairo_move_to(cr, cx + side * ex - er, cy + er * 0.2);
      cairo_line_to(cr, cx + side * ex + er, cy + er * 0.2);
      setColor(cr, mix(kInk, {0, 0, 0}, 0.4));
      // The minimum keeps lines visible on small faces: at s = 20 the formula gives 1.0, so 1.5 is
      // used.
      cairo_set_line_width(cr, std::max(1.5, s * 0.05));
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_stroke(cr);
      continue;
    }
    if (mood == 2) {  // happy closed eyes
      cairo_new_sub_path(cr);
      // Going in the negative direction from 0 to kPi passes over the top, so the closed eye
      // arches upwards.
      cairo_arc_negative(cr, cx + side * ex, cy + er * 0.4, er, 0, kPi);
      setColor(cr, mix(kInk, {0, 0, 0}, 0.4));
      cairo_set_line_width(cr, std::max(1.5, s * 0.05));
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_stroke(cr);
      continue;
    }
    ellipse(cr, cx + side * ex, cy, er, er * 1.25);
    setColor(cr, mix(kInk, {0, 0, 0}, 0.5));
    cairo_fill(cr);
    circle(cr, cx + side * ex - er * 0.3, cy - er * 0.45, er * 0.4);
    setColor(cr, {1, 1, 1});
    cairo_fill(cr);
  }
  // cheeks
  for (int side : {-1, 1}) {
    ellipse(cr, cx + side * s * 0.36, cy + s * 0.16, s * 0.09, s * 0.055);
    setColor(cr, rgb(255, 120, 130), 0.45);
    cairo_fill(cr);
  }
  cairo_new_sub_path(cr);
  if (mood == 1) {  // sad
    // The frown is the top of its circle and the smile the bottom of one, so the centres differ to
    // keep the mouth in place: the frown peaks at 0.3 - 0.09 = 0.21 s below cy, the smile dips to
    // 0.1 + 0.1 = 0.2 s.
    cairo_arc(cr, cx, cy + s * 0.3, s * 0.09, kPi * 1.15, kPi * 1.85);
  } else {
    cairo_arc(cr, cx, cy + s * 0.1, s * 0.1, kPi * 0.15, kPi * 0.85);
  }
  setColor(cr, mix(kInk, {0, 0, 0}, 0.4));
  cairo_set_line_width(cr, std::max(1.2, s * 0.045));
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
}

void glow(cairo_t* cr, double cx, double cy, double r, Rgb c, double alpha) {
  if (r <= 0) return;
  cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
  cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, alpha);
  // At half the radius the glow is already below half strength, so an alpha of 0.8 drops to 0.36
  // there. The final stop reaches zero at r, which hides the edge of the filled circle.
  cairo_pattern_add_color_stop_rgba(g, 0.5, c.r, c.g, c.b, alpha * 0.45);
  cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
  cairo_set_source(cr, g);
  circle(cr, cx, cy, r);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

// The glow goes first so that the star lies on top. An inner radius of 0.22 r pinches the four
// points into thin rays.
void twinkle(cairo_t* cr, double cx, double cy, double r, Rgb c, double alpha) {
  if (r <= 0) return;
  glow(cr, cx, cy, r * 0.8, c, alpha * 0.6);
  starPath(cr, cx, cy, r, r * 0.22, 4);
  setColor(cr, lighter(c, 0.6), alpha);
  cairo_fill(cr);
}

namespace {

// Uses up the current path. The cap and join it sets would last beyond the call, but glyph's
// cairo_restore undoes them.
void strokeRound(cairo_t* cr, Rgb c, double w) {
  setColor(cr, c);
  cairo_set_line_width(cr, w);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

}  // namespace

// Names are matched exactly, and sizes derive from h, half the box, and lw, the basic stroke
// width. Parts are painted back to front. A new recipe should leave the path empty at its end,
// because cairo_restore brings back colours, line settings and the matrix but not the path.
void glyph(cairo_t* cr, const std::string& name, double cx, double cy, double s, Rgb c) {
  double h = s / 2, lw = std::max(2.0, s * 0.12);
  cairo_save(cr);
  if (name == "heart") {
    heartPath(cr, cx, cy + s * 0.05, s * 0.95);
    fillStyled(cr, c, std::max(1.5, s * 0.06));
    gloss(cr, cx - s * 0.1, cy - s * 0.05, s * 0.35, 0.6);
  } else if (name == "star") {
    starPath(cr, cx, cy + s * 0.04, h, h * 0.48, 5);
    fillStyled(cr, c, std::max(1.5, s * 0.06));
  } else if (name == "coin") {
    circle(cr, cx, cy, h * 0.92);
    // The coin keeps its own golds and does not use c.
    fillStyled(cr, rgb(255, 200, 50), std::max(1.5, s * 0.06));
    circle(cr, cx, cy, h * 0.62);
    strokeRound(cr, rgb(220, 150, 30), std::max(1.2, s * 0.05));
    starPath(cr, cx, cy, h * 0.4, h * 0.18, 5);
    setColor(cr, rgb(230, 160, 30));
    cairo_fill(cr);
    gloss(cr, cx, cy, h * 0.9, 0.5);
  } else if (name == "plus") {
    cairo_move_to(cr, cx - h * 0.6, cy);
    cairo_line_to(cr, cx + h * 0.6, cy);
    cairo_move_to(cr, cx, cy - h * 0.6);
    cairo_line_to(cr, cx, cy + h * 0.6);
    strokeRound(cr, c, lw * 1.3);
  } else if (name == "x") {
    cairo_move_to(cr, cx - h * 0.5, cy - h * 0.5);
    cairo_line_to(cr, cx + h * 0.5, cy + h * 0.5);
    cairo_move_to(cr, cx + h * 0.5, cy - h * 0.5);
    cairo_line_to(cr, cx - h * 0.5, cy + h * 0.5);
    strokeRound(cr, c, lw * 1.3);
  } else if (name == "check") {
    cairo_move_to(cr, cx - h * 0.6, cy);
    cairo_line_to(cr, cx - h * 0.15, cy + h * 0.45);
    cairo_line_to(cr, cx + h * 0.65, cy - h * 0.5);
    // A wide dark stroke lies under a narrower one in c, which gives the tick an outline. At s =
    // 100 the widths are 21.6 and 13.2, leaving 4.2 of border on each side. The first stroke
    // consumes the path, so it is built again.
    strokeRound(cr, darker(c, 0.5), lw * 1.8);
    cairo_move_to(cr, cx - h * 0.6, cy);
    cairo_line_to(cr, cx - h * 0.15, cy + h * 0.45);
    cairo_line_to(cr, cx + h * 0.65, cy - h * 0.5);
    strokeRound(cr, c, lw * 1.1);
  } else if (name == "gear" || name == "setting") {
    starPath(cr, cx, cy, h * 0.9, h * 0.68, 8);
    setColor(cr, c);
    cairo_fill(cr);
    circle(cr, cx, cy, h * 0.3);
    setColor(cr, {1, 1, 1}, 0.9);
    cairo_fill(cr);
  } else if (name == "note") {
    ellipse(cr, cx - h * 0.3, cy + h * 0.45, h * 0.28, h * 0.2);
    ellipse(cr, cx + h * 0.45, cy + h * 0.3, h * 0.28, h * 0.2);
    setColor(cr, c);
    cairo_fill(cr);
    cairo_move_to(cr, cx - h * 0.05, cy + h * 0.45);
    cairo_line_to(cr, cx - h * 0.05, cy - h * 0.65);
    cairo_line_to(cr, cx + h * 0.7, cy - h * 0.8);
    cairo_line_to(cr, cx + h * 0.7, cy + h * 0.3);
    strokeRound(cr, c, lw * 0.8);
  } else if (name == "speaker") {
    cairo_move_to(cr, cx - h * 0.7, cy - h * 0.25);
    cairo_line_to(cr, cx - h * 0.35, cy - h * 0.25);
    cairo_line_to(cr, cx + h * 0.1, cy - h * 0.65);
    cairo_line_to(cr, cx + h * 0.1, cy + h * 0.65);
    cairo_line_to(cr, cx - h * 0.35, cy + h * 0.25);
    cairo_line_to(cr, cx - h * 0.7, cy + h * 0.25);
    cairo_close_path(cr);
    setColor(cr, c);
    cairo_fill(cr);
    for (int i = 1; i <= 2; ++i) {
      cairo_new_sub_path(cr);
      cairo_arc(cr, cx + h * 0.1, cy, h * 0.3 * i, -kPi / 4, kPi / 4);
      strokeRound(cr, c, lw * 0.6);
    }
  } else if (name == "back") {
    cairo_move_to(cr, cx + h * 0.55, cy + h * 0.5);
    cairo_curve_to(cr, cx + h * 0.6, cy - h * 0.3, cx, cy - h * 0.4, cx - h * 0.4, cy - h * 0.2);
    strokeRound(cr, c, lw);
    triangleUp(cr, 0, 0, 0);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - h * 0.7, cy - h * 0.15);
    cairo_line_to(cr, cx - h * 0.25, cy - h * 0.6);
    cairo_line_to(cr, cx - h * 0.15, cy + h * 0.1);
    cairo_close_path(cr);
    setColor(cr, c);
    cairo_fill(cr);
  } else if (name == "lock") {
    cairo_new_sub_path(cr);
    // The shackle comes before the body so that the body covers its round line ends.
    cairo_arc(cr, cx, cy - h * 0.15, h * 0.38, kPi, 2 * kPi);
    strokeRound(cr, darker(c, 0.2), lw);
    roundRect(cr, cx - h * 0.6, cy - h * 0.15, h * 1.2, h * 0.95, h * 0.15);
    fillStyled(cr, c, std::max(1.5, s * 0.05));
    circle(cr, cx, cy + h * 0.28, h * 0.13);
    setColor(cr, darker(c, 0.6));
    cairo_fill(cr);
  } else if (name == "clock") {
    circle(cr, cx, cy, h * 0.85);
    fillStyled(cr, lighter(c, 0.7), std::max(1.5, s * 0.06));
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx, cy - h * 0.55);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + h * 0.4, cy);
    strokeRound(cr, darker(c, 0.4), lw * 0.7);
  } else if (name == "cloud") {
    circle(cr, cx - h * 0.4, cy + h * 0.1, h * 0.38);
    circle(cr, cx + h * 0.05, cy - h * 0.15, h * 0.5);
    circle(cr, cx + h * 0.5, cy + h * 0.15, h * 0.35);
    roundRect(cr, cx - h * 0.75, cy + h * 0.05, h * 1.55, h * 0.45, h * 0.2);
    // The circles and the box overlap and run in the same direction, so the winding rule fills
    // their union. With the even-odd rule the overlaps would turn into holes.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    setColor(cr, c);
    cairo_fill(cr);
  } else if (name == "play") {
    cairo_move_to(cr, cx - h * 0.35, cy - h * 0.55);
    cairo_line_to(cr, cx + h * 0.6, cy);
    cairo_line_to(cr, cx - h * 0.35, cy + h * 0.55);
    cairo_close_path(cr);
    setColor(cr, c);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, lw * 0.6);
    // Filling and then stroking in the same colour, with round joins, softens the triangle's
    // corners.
    cairo_fill_preserve(cr);
    cairo_stroke(cr);
  } else if (name == "gift") {
    roundRect(cr, cx - h * 0.7, cy - h * 0.2, h * 1.4, h * 0.95, h * 0.1);
    fillStyled(cr, c, std::max(1.5, s * 0.05));
    roundRect(cr, cx - h * 0.8, cy - h * 0.45, h * 1.6, h * 0.3, h * 0.08);
    fillStyled(cr, lighter(c, 0.15), std::max(1.5, s * 0.05));
    cairo_rectangle(cr, cx - h * 0.12, cy - h * 0.45, h * 0.24, h * 1.2);
    setColor(cr, rgb(255, 220, 90));
    cairo_fill(cr);
    for (int side : {-1, 1}) {
      ellipse(cr, cx + side * h * 0.28, cy - h * 0.6, h * 0.28, h * 0.16);
      strokeRound(cr, rgb(255, 220, 90), lw * 0.6);
    }
  } else if (name == "share") {
    double pts[3][2] = {{-0.45, 0}, {0.45, -0.45}, {0.45, 0.45}};
    // The line runs from dot 1 through dot 0 to dot 2, forming the open V in one stroke; the dots
    // painted afterwards cover its ends and its bend.
    cairo_move_to(cr, cx + pts[1][0] * h, cy + pts[1][1] * h);
    cairo_line_to(cr, cx + pts[0][0] * h, cy + pts[0][1] * h);
    cairo_line_to(cr, cx + pts[2][0] * h, cy + pts[2][1] * h);
    strokeRound(cr, c, lw * 0.6);
    for (auto& p : pts) {
      circle(cr, cx + p[0] * h, cy + p[1] * h, h * 0.2);
      setColor(cr, c);
      cairo_fill(cr);
    }
  } else if (name == "help") {
    cairo_new_sub_path(cr);
    // Starts at the left and sweeps over the top to 2.35 kPi, the lower right. The following
    // cairo_line_to continues from there into the stem.
    cairo_arc(cr, cx, cy - h * 0.25, h * 0.35, kPi * 1.1, kPi * 2.35);
    cairo_line_to(cr, cx, cy + h * 0.25);
    strokeRound(cr, c, lw);
    circle(cr, cx, cy + h * 0.6, lw * 0.6);
    setColor(cr, c);
    cairo_fill(cr);
  } else if (name == "camera") {
    roundRect(cr, cx - h * 0.8, cy - h * 0.4, h * 1.6, h * 1.05, h * 0.2);
    setColor(cr, c);
    cairo_fill(cr);
    roundRect(cr, cx - h * 0.3, cy - h * 0.6, h * 0.6, h * 0.3, h * 0.08);
    cairo_fill(cr);
    circle(cr, cx, cy + h * 0.12, h * 0.33);
    setColor(cr, {1, 1, 1}, 0.9);
    cairo_fill(cr);
    circle(cr, cx, cy + h * 0.12, h * 0.18);
    setColor(cr, c);
    cairo_fill(cr);
  } else if (name == "skull") {
    // a sad drooping flower: the gauge of a lost duel
    cairo_move_to(cr, cx, cy + h * 0.8);
    cairo_curve_to(cr, cx, cy, cx + h * 0.4, cy - h * 0.3, cx + h * 0.2, cy - h * 0.1);
    strokeRound(cr, rgb(110, 150, 80), lw * 0.6);
    for (int i = 0; i < 5; ++i) {
      // Starting at 54 degrees with steps of 72 puts the petal i = 3 at 270, straight up.
      double a = kPi * 0.3 + i * 2 * kPi / 5;
      circle(cr, cx + h * 0.2 + std::cos(a) * h * 0.3, cy - h * 0.1 + std::sin(a) * h * 0.3, h * 0.2);
    }
    fillStyled(cr, c, 1.5);
  } else if (name == "skip") {
    for (int i = 0; i < 2; ++i) {
      // The triangles are 0.5 h wide and 0.55 h apart, which leaves a gap of 0.05 h between them.
      double ox = cx - h * 0.45 + i * h * 0.55;
      cairo_move_to(cr, ox, cy - h * 0.45);
      cairo_line_to(cr, ox + h * 0.5, cy);
      cairo_line_to(cr, ox, cy + h * 0.45);
      cairo_close_path(cr);
    }
    setColor(cr, c);
    cairo_fill(cr);
  } else if (name == "mail") {
    roundRect(cr, cx - h * 0.8, cy - h * 0.5, h * 1.6, h * 1.0, h * 0.12);
    fillStyled(cr, c, std::max(1.5, s * 0.05));
    cairo_move_to(cr, cx - h * 0.75, cy - h * 0.42);
    cairo_line_to(cr, cx, cy + h * 0.1);
    cairo_line_to(cr, cx + h * 0.75, cy - h * 0.42);
    strokeRound(cr, darker(c, 0.4), lw * 0.5);
  } else if (name == "globe") {
    circle(cr, cx, cy, h * 0.8);
    fillStyled(cr, c, std::max(1.5, s * 0.05));
    ellipse(cr, cx, cy, h * 0.35, h * 0.8);
    cairo_move_to(cr, cx - h * 0.8, cy);
    cairo_line_to(cr, cx + h * 0.8, cy);
    strokeRound(cr, {1, 1, 1}, lw * 0.4);
  } else if (name == "right") {
    cairo_translate(cr, cx, cy);
    // With y down, a positive quarter turn is clockwise, so "up" points right. The origin was
    // moved first, which is why the nested call draws at 0, 0. The gradient turns as well, putting
    // its light end at the tip.
    cairo_rotate(cr, kPi / 2);
    glyph(cr, "up", 0, 0, s, c);
  } else if (name == "up" || name == "down" || name == "arrow") {
    // dir mirrors the y offsets, so one outline serves both directions; "arrow" is the same as
    // "up".
    double dir = name == "down" ? -1 : 1;
    cairo_move_to(cr, cx, cy - dir * h * 0.8);
    cairo_line_to(cr, cx + h * 0.7, cy);
    cairo_line_to(cr, cx + h * 0.3, cy);
    cairo_line_to(cr, cx + h * 0.3, cy + dir * h * 0.7);
    cairo_line_to(cr, cx - h * 0.3, cy + dir * h * 0.7);
    cairo_line_to(cr, cx - h * 0.3, cy);
    cairo_line_to(cr, cx - h * 0.7, cy);
    cairo_close_path(cr);
    fillStyled(cr, c, std::max(1.5, s * 0.05));
  } else if (name == "piggy") {
    ellipse(cr, cx, cy + h * 0.1, h * 0.8, h * 0.62);
    fillStyled(cr, c, std::max(1.5, s * 0.05));
    ellipse(cr, cx + h * 0.62, cy + h * 0.12, h * 0.2, h * 0.16);
    fillStyled(cr, lighter(c, 0.2), 1.2);
    circle(cr, cx + h * 0.25, cy - h * 0.05, h * 0.07);
    setColor(cr, kInk);
    cairo_fill(cr);
    cairo_rectangle(cr, cx - h * 0.2, cy - h * 0.45, h * 0.35, h * 0.08);
    cairo_fill(cr);
  } else if (name == "bean") {
    ellipse(cr, cx, cy, h * 0.85, h * 0.65);
    fillStyled(cr, c, std::max(1.5, s * 0.05));
    gloss(cr, cx, cy, h * 0.7);
  } else {
    // A name that matches no recipe ends up here and draws a plain dot instead of reporting an
    // error.
    circle(cr, cx, cy, h * 0.5);
    setColor(cr, c);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

}  // namespace assetgen
