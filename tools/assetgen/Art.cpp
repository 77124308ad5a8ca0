// The picture routines, one per manifest shape, grouped as the manifest is:
// pieces, board effects, play HUD, windows, home and meta-game, image files.
#include "Art.h"

#include <algorithm>
#include <functional>
#include <map>

namespace assetgen {

// Kinds 0 to 6 are the seven bean colours, and the wheels, flowers and drops elsewhere take theirs
// from here too, so a change shows in many pictures. Kinds 8 and 90 fall to white, but drawBean
// gives those two their own colours and does not use this result.
Rgb beanColor(int kind) {
  switch (kind) {
    case 0:
      return rgb(248, 61, 4);
    case 1:
      return rgb(114, 202, 238);
    case 2:
      return rgb(241, 153, 13);
    case 3:
      return rgb(109, 190, 29);
    case 4:
      return rgb(171, 88, 193);
    case 5:
      return rgb(243, 203, 64);
    case 6:
      return rgb(255, 195, 131);
    case 7:
      return rgb(255, 197, 189);
    case 9:
      return rgb(124, 98, 81);
    case 63:
      return rgb(241, 222, 186);
    default:
      return rgb(255, 255, 255);
  }
}

namespace {

// What a picture routine gets to work with: the Cairo context, the manifest entry and the picture
// size in pixels. It holds the entry by reference, so it must not outlive the drawAsset call that
// builds it.
struct Ctx {
  cairo_t* cr;
  const Asset& a;
  double w, h;
  Rgb color(const char* key, Rgb fallback) const { return parseColor(a.param(key), fallback); }
  // The n-th manifest value as a number. Most routines use the first one to choose a variant or a
  // frame of the picture.
  long i(size_t n = 0, long fallback = 0) const { return a.index(n, fallback); }
  // A missing value gives an empty word, so a routine that compares words ends in its last branch
  // and still draws something.
  std::string word(size_t n = 0) const { return n < a.values.size() ? a.values[n].word : std::string(); }
  // 0..1 phase of an animation frame: frames=N or the second value list.
  double phase(long frame, long frames) const { return frames > 0 ? double(frame) / frames : 0; }
};

using Routine = std::function<void(Ctx&)>;

// Built on floor, so negative input wraps upwards as well: -0.25 gives 0.75.
double frac(double x) { return x - std::floor(x); }
// Slow at both ends and quick in the middle: 0 stays 0, 0.25 becomes about 0.16, 0.5 stays 0.5 and
// 1 stays 1. Input is expected to lie in 0..1.
double ease(double t) { return t * t * (3 - 2 * t); }

// ------------------------------------------------------------------ pieces

// Each bean kind has its own silhouette so that colour is never the only cue.
void beanShape(cairo_t* cr, int kind, double cx, double cy, double s) {
  // Only lays down a path and paints nothing, so drawBean can use the same outline for the shadow
  // and then for the bean. Here s is the size of the box around the centre, and the factors keep
  // each outline inside or close to it.
  switch (kind) {
    case 0:
      circle(cr, cx, cy, s * 0.44);
      break;
    case 1:
      dropPath(cr, cx, cy, s * 0.95);
      break;
    case 2:
      roundRect(cr, cx - s * 0.4, cy - s * 0.4, s * 0.8, s * 0.8, s * 0.16);
      break;
    case 3:
      leafPath(cr, cx, cy, s * 0.92);
      break;
    case 4:
      diamondPath(cr, cx, cy, s * 0.95);
      break;
    case 5:
      starPath(cr, cx, cy + s * 0.04, s * 0.5, s * 0.27, 5);
      break;
    case 6:
      heartPath(cr, cx, cy + s * 0.02, s * 0.98);
      break;
    default:
      ellipse(cr, cx, cy, s * 0.42, s * 0.36);
      break;
  }
}

// Draws a piece centred on (cx, cy) in a box of size s. A kind without a branch, such as 10 or 64,
// leaves the picture as it was. The save and restore keep the line width and round caps set here
// away from whatever the caller draws next.
void drawBean(cairo_t* cr, int kind, double cx, double cy, double s) {
  Rgb c = beanColor(kind);
  // The outline grows with the piece but stays at least 1.5 pixels wide; the floor applies below a
  // size of about 33.
  double lw = std::max(1.5, s * 0.045);
  cairo_save(cr);
  if (kind <= 6) {
    // soft shadow, then the bean
    beanShape(cr, kind, cx + s * 0.02, cy + s * 0.04, s);
    // The shadow is painted before the bean, from an outline moved a little right and down, so
    // only its lower right rim stays visible. The fill also empties the path, so the bean's own
    // outline starts afresh.
    setColor(cr, {0, 0, 0}, 0.15);
    cairo_fill(cr);
    beanShape(cr, kind, cx, cy, s);
    fillStyled(cr, c, lw);
    gloss(cr, cx, cy, s * 0.38);
    cuteFace(cr, cx, cy + s * 0.06, s * 0.42);
  } else if (kind == 7) {  // a chick peeking out of its egg
    ellipse(cr, cx, cy - s * 0.08, s * 0.3, s * 0.3);
    fillStyled(cr, rgb(255, 230, 120), lw);
    cuteFace(cr, cx, cy - s * 0.1, s * 0.36);
    // The beak, a small triangle with its tip down. The shell that follows is painted over the
    // lower part of the chick, so this order matters.
    cairo_move_to(cr, cx - s * 0.06, cy - s * 0.02);
    cairo_line_to(cr, cx + s * 0.06, cy - s * 0.02);
    cairo_line_to(cr, cx, cy + s * 0.05);
    cairo_close_path(cr);
    setColor(cr, rgb(250, 150, 50));
    cairo_fill(cr);
    cairo_move_to(cr, cx - s * 0.38, cy + s * 0.02);
    // The cracked edge of the shell: seven points 0.127 s apart run from -0.38 s to about +0.38 s,
    // and the odd ones lie 0.1 s lower, which makes the teeth. The two curves then close the bowl
    // below.
    for (int k = 0; k <= 6; ++k)
      cairo_line_to(cr, cx - s * 0.38 + k * s * 0.127, cy + s * ((k % 2) ? 0.1 : 0.0));
    cairo_curve_to(cr, cx + s * 0.4, cy + s * 0.35, cx + s * 0.2, cy + s * 0.45, cx, cy + s * 0.45);
    cairo_curve_to(cr, cx - s * 0.2, cy + s * 0.45, cx - s * 0.4, cy + s * 0.35, cx - s * 0.38,
                   cy + s * 0.02);
    cairo_close_path(cr);
    fillStyled(cr, c, lw);
  } else if (kind == 8) {  // any colour: a wheel of all seven
    // Seven wedges of about 51 degrees, counted from the top by the quarter turn subtracted.
    // Starting at the centre and closing the path is what makes a wedge; the arc alone would fill
    // only the sliver between curve and chord.
    for (int k = 0; k < 7; ++k) {
      cairo_move_to(cr, cx, cy);
      cairo_arc(cr, cx, cy, s * 0.42, k * 2 * kPi / 7 - kPi / 2, (k + 1) * 2 * kPi / 7 - kPi / 2);
      cairo_close_path(cr);
      setColor(cr, beanColor(k));
      cairo_fill(cr);
    }
    circle(cr, cx, cy, s * 0.42);
    setColor(cr, kInk);
    cairo_set_line_width(cr, lw);
    cairo_stroke(cr);
    circle(cr, cx, cy, s * 0.14);
    fillStyled(cr, {1, 1, 1}, lw * 0.8);
  } else if (kind == 9) {  // acorn
    ellipse(cr, cx, cy + s * 0.08, s * 0.3, s * 0.32);
    fillStyled(cr, lighter(c, 0.25), lw);
    // Starts a new sub-path so that no line is drawn from an earlier point to the arc. With y
    // growing downwards, the arc from pi to 2 pi is the upper half, and closing it gives the cap
    // its flat rim.
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy - s * 0.04, s * 0.36, kPi, 2 * kPi);
    cairo_close_path(cr);
    fillStyled(cr, c, lw);
    cairo_move_to(cr, cx, cy - s * 0.4);
    cairo_line_to(cr, cx + s * 0.05, cy - s * 0.48);
    setColor(cr, darker(c, 0.5));
    cairo_set_line_width(cr, lw * 1.5);
    cairo_stroke(cr);
    cuteFace(cr, cx, cy + s * 0.12, s * 0.34);
  } else if (kind == 63) {  // bonus turn: an egg timer
    ellipse(cr, cx, cy, s * 0.36, s * 0.42);
    fillStyled(cr, c, lw);
    circle(cr, cx, cy + s * 0.03, s * 0.22);
    fillStyled(cr, {1, 1, 1}, lw * 0.7);
    // Both hands start at the centre of the dial as separate sub-paths, a long one up and a short
    // one to the right, and are stroked together.
    cairo_move_to(cr, cx, cy + s * 0.03);
    cairo_line_to(cr, cx, cy - s * 0.13);
    cairo_move_to(cr, cx, cy + s * 0.03);
    cairo_line_to(cr, cx + s * 0.12, cy + s * 0.06);
    setColor(cr, kInk);
    cairo_set_line_width(cr, lw);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    gloss(cr, cx, cy, s * 0.36);
  } else if (kind == 90) {  // moon
    glow(cr, cx, cy, s * 0.5, rgb(255, 240, 150), 0.5);
    moonPath(cr, cx, cy, s * 0.4);
    fillStyled(cr, rgb(255, 222, 90), lw);
    for (int side : {-1, 1}) {
      circle(cr, cx - s * 0.14 + side * s * 0.02, cy - s * 0.02 + side * s * 0.12, s * 0.035);
    }
    setColor(cr, kInk);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

// The piece takes 92 percent of the shorter side, so a 100 pixel picture holds a bean of size 92
// with a margin around it.
void bean(Ctx& c) { drawBean(c.cr, int(c.i()), c.w / 2, c.h / 2, std::min(c.w, c.h) * 0.92); }

// Obstacles: crates (101-103), stones (111-112), hay bales (121-122); the
// little pips count the hits left.
void drawObstacle(cairo_t* cr, int kind, double cx, double cy, double s) {
  // Integer division finds the family and the rest the hits left: 103 gives 103 / 10 * 10 + 1 =
  // 101 and 3 hits, 112 gives 111 and 2 hits. A new family therefore has to start at a number
  // ending in 1.
  int base = kind / 10 * 10 + 1;
  int hits = kind - base + 1;
  double lw = std::max(1.5, s * 0.045);
  double x = cx - s * 0.45, y = cy - s * 0.45, d = s * 0.9;
  if (base == 101) {
    roundRect(cr, x, y, d, d, s * 0.08);
    fillStyled(cr, rgb(214, 150, 80), lw);
    // Two lines at a third and two thirds of the height split the crate into planks, and the
    // diagonal brace joins the same path, so one stroke draws them together.
    for (int k = 1; k < 3; ++k) {
      cairo_move_to(cr, x + 3, y + d * k / 3);
      cairo_line_to(cr, x + d - 3, y + d * k / 3);
    }
    cairo_move_to(cr, x + 5, y + 5);
    cairo_line_to(cr, x + d - 5, y + d - 5);
    setColor(cr, rgb(150, 95, 45));
    cairo_set_line_width(cr, lw);
    cairo_stroke(cr);
  } else if (base == 111) {
    cairo_move_to(cr, cx - s * 0.42, cy + s * 0.3);
    cairo_curve_to(cr, cx - s * 0.5, cy - s * 0.2, cx - s * 0.2, cy - s * 0.45, cx + s * 0.05, cy - s * 0.42);
    cairo_curve_to(cr, cx + s * 0.4, cy - s * 0.4, cx + s * 0.5, cy - s * 0.05, cx + s * 0.44, cy + s * 0.3);
    cairo_curve_to(cr, cx + s * 0.3, cy + s * 0.45, cx - s * 0.3, cy + s * 0.45, cx - s * 0.42, cy + s * 0.3);
    cairo_close_path(cr);
    fillStyled(cr, rgb(160, 165, 175), lw);
    // The crack appears only on the last hit, so a stone with two hits left is whole.
    if (hits == 1) {
      cairo_move_to(cr, cx - s * 0.1, cy - s * 0.38);
      cairo_line_to(cr, cx, cy - s * 0.1);
      cairo_line_to(cr, cx - s * 0.12, cy + s * 0.08);
      cairo_line_to(cr, cx + s * 0.02, cy + s * 0.3);
      setColor(cr, rgb(90, 90, 100));
      cairo_set_line_width(cr, lw);
      cairo_stroke(cr);
    }
    gloss(cr, cx, cy, s * 0.4, 0.35);
  } else {
    // Every family other than crates and stones is drawn as a bale, so a new one would need its
    // own branch above.
    roundRect(cr, x, y + s * 0.08, d, d - s * 0.16, s * 0.2);
    fillStyled(cr, rgb(236, 200, 90), lw);
    for (int k = 0; k < 5; ++k) {
      cairo_move_to(cr, x + d * (0.15 + k * 0.17), y + s * 0.14);
      cairo_line_to(cr, x + d * (0.12 + k * 0.17), y + d - s * 0.12);
    }
    setColor(cr, rgb(190, 150, 50));
    cairo_set_line_width(cr, lw * 0.7);
    cairo_stroke(cr);
    cairo_rectangle(cr, cx - s * 0.06, y + s * 0.08, s * 0.12, d - s * 0.16);
    setColor(cr, rgb(190, 90, 60));
    cairo_fill(cr);
  }
  for (int k = 0; k < hits; ++k) {
    // Centres the row of pips whatever its length: three hits sit at -0.2 s, 0 and +0.2 s, one hit
    // sits in the middle.
    double px = cx + (k - (hits - 1) / 2.0) * s * 0.2;
    circle(cr, px, cy + s * 0.32, s * 0.075);
    fillStyled(cr, rgb(255, 250, 240), lw * 0.6);
  }
}

// The full size is passed on, because drawObstacle itself insets its shapes to nine tenths of it.
void obstacle(Ctx& c) { drawObstacle(c.cr, int(c.i()), c.w / 2, c.h / 2, std::min(c.w, c.h)); }

// Here t is the phase of the animation from 0 to 1. The movements below make whole turns or whole
// periods while t runs through that range, so the last frame leads back into the first without a
// jump. Keep that when changing a factor. A kind without a branch draws nothing.
void drawSpecial(cairo_t* cr, int kind, double t, double cx, double cy, double s) {
  double lw = std::max(1.5, s * 0.045);
  // Swings between 0 and 1, starting from 0.5 at t = 0 and reaching 1 at t = 0.25.
  double pulse = 0.5 + 0.5 * std::sin(t * 2 * kPi);
  cairo_save(cr);
  if (kind == 10 || kind == 11) {
    bool vertical = kind == 10;
    cairo_translate(cr, cx, cy);
    // The horizontal piece is the vertical one turned by a quarter, so stripes and arrowheads are
    // written only once, around the origin.
    if (!vertical) cairo_rotate(cr, kPi / 2);
    glow(cr, 0, 0, s * 0.5, rgb(255, 240, 170), 0.35 + 0.3 * pulse);
    roundRect(cr, -s * 0.22, -s * 0.36, s * 0.44, s * 0.72, s * 0.2);
    fillStyled(cr, rgb(250, 236, 200), lw);
    cairo_save(cr);
    // The capsule's outline is laid down a second time to serve as the clip. The clip has its own
    // save and restore, since the arrowheads drawn afterwards lie outside the capsule and would be
    // cut away.
    roundRect(cr, -s * 0.22, -s * 0.36, s * 0.44, s * 0.72, s * 0.2);
    cairo_clip(cr);
    for (int k = -3; k <= 3; ++k) {  // stripes that run along the capsule
      // The stripes are 0.24 s apart and move two spacings per cycle. Seven of them reach well
      // past the capsule's ends at 0.36 s, so a stripe enters and leaves under the clip and does
      // not pop up inside.
      double y = (k + frac(t * 2)) * s * 0.24;
      cairo_rectangle(cr, -s * 0.25, y - s * 0.05, s * 0.5, s * 0.1);
    }
    setColor(cr, rgb(245, 120, 90), 0.8);
    cairo_fill(cr);
    cairo_restore(cr);
    // One arrowhead at each end, with d giving the direction. They move outwards by up to 0.04 s
    // with the pulse.
    for (int d : {-1, 1}) {
      double off = s * (0.4 + 0.04 * pulse);
      cairo_move_to(cr, 0, d * (off + s * 0.08));
      cairo_line_to(cr, s * 0.12, d * off);
      cairo_line_to(cr, -s * 0.12, d * off);
      cairo_close_path(cr);
      setColor(cr, rgb(255, 200, 60));
      cairo_fill_preserve(cr);
      setColor(cr, kInk);
      cairo_set_line_width(cr, lw * 0.6);
      cairo_stroke(cr);
    }
    gloss(cr, 0, 0, s * 0.25);
  } else if (kind == 20) {  // a little paper airplane bobbing
    // The plane bobs by 0.04 s and tilts by 0.08 radians, about 4.6 degrees, with the same sine,
    // so both swing in step.
    cairo_translate(cr, cx, cy + std::sin(t * 2 * kPi) * s * 0.04);
    cairo_rotate(cr, std::sin(t * 2 * kPi) * 0.08);
    glow(cr, 0, 0, s * 0.5, rgb(180, 230, 255), 0.25 + 0.2 * pulse);
    cairo_move_to(cr, 0, -s * 0.42);
    cairo_line_to(cr, s * 0.36, s * 0.3);
    cairo_line_to(cr, 0, s * 0.16);
    cairo_line_to(cr, -s * 0.36, s * 0.3);
    cairo_close_path(cr);
    fillStyled(cr, rgb(120, 200, 245), lw);
    cairo_move_to(cr, 0, -s * 0.42);
    cairo_line_to(cr, 0, s * 0.16);
    setColor(cr, rgb(60, 120, 170));
    cairo_set_line_width(cr, lw * 0.7);
    cairo_stroke(cr);
    for (int k = 0; k < 3; ++k) {  // trailing puffs
      // The three puffs are a third of a cycle apart and each runs through its life three times
      // per loop. While u goes from 0 to 1 a puff drifts back, shrinks and fades; the added 0.5
      // keeps its radius above zero.
      double u = frac(t * 3 + k / 3.0);
      circle(cr, 0, s * (0.3 + u * 0.16), s * 0.05 * (1 - u) + 0.5);
      setColor(cr, {1, 1, 1}, 0.8 * (1 - u));
      cairo_fill(cr);
    }
  } else if (kind == 30) {  // bomb with a lit fuse
    cairo_translate(cr, cx, cy + s * 0.05);
    // The whole bomb swells by up to 4 percent. The scale follows the translation, so it grows
    // around its own centre.
    double sc = 1.0 + 0.04 * pulse;
    cairo_scale(cr, sc, sc);
    circle(cr, 0, 0, s * 0.33);
    fillStyled(cr, rgb(80, 90, 120), lw);
    gloss(cr, 0, 0, s * 0.33, 0.5);
    roundRect(cr, -s * 0.09, -s * 0.42, s * 0.18, s * 0.1, s * 0.03);
    fillStyled(cr, rgb(150, 150, 160), lw * 0.6);
    cairo_move_to(cr, 0, -s * 0.42);
    cairo_curve_to(cr, s * 0.05, -s * 0.5, s * 0.15, -s * 0.48, s * 0.2, -s * 0.42);
    setColor(cr, rgb(150, 110, 70));
    cairo_set_line_width(cr, lw);
    cairo_stroke(cr);
    // Four sine periods with the sign dropped make the spark flare eight times per cycle, between
    // 0.6 and 1 of its size.
    double flick = 0.6 + 0.4 * std::fabs(std::sin(t * 2 * kPi * 4));
    twinkle(cr, s * 0.21, -s * 0.43, s * 0.13 * flick, rgb(255, 180, 40));
    cuteFace(cr, 0, s * 0.04, s * 0.3);
  } else if (kind == 50) {  // colour bomb: a turning ball of all colours
    cairo_translate(cr, cx, cy);
    glow(cr, 0, 0, s * 0.5, {1, 1, 1}, 0.3 + 0.3 * pulse);
    circle(cr, 0, 0, s * 0.36);
    cairo_save(cr);
    // The wedges reach to 0.4 s but the clip ends at 0.36 s, so the ball has a clean rim. Clipping
    // uses up the path, which is why the circle is built again for the outline below.
    cairo_clip(cr);
    for (int k = 0; k < 7; ++k) {
      cairo_move_to(cr, 0, 0);
      double a0 = t * 2 * kPi + k * 2 * kPi / 7;
      cairo_arc(cr, 0, 0, s * 0.4, a0, a0 + 2 * kPi / 7);
      cairo_close_path(cr);
      setColor(cr, beanColor(k));
      cairo_fill(cr);
    }
    cairo_restore(cr);
    circle(cr, 0, 0, s * 0.36);
    setColor(cr, kInk);
    cairo_set_line_width(cr, lw);
    cairo_stroke(cr);
    circle(cr, 0, 0, s * 0.15);
    fillStyled(cr, {1, 1, 1}, lw * 0.7);
    gloss(cr, 0, 0, s * 0.36);
    for (int k = 0; k < 3; ++k) {
      // The three sparks circle twice while the ball turns once, and stay 120 degrees apart.
      double a = t * 2 * kPi * 2 + k * 2 * kPi / 3;
      twinkle(cr, std::cos(a) * s * 0.42, std::sin(a) * s * 0.42, s * 0.07, {1, 1, 1});
    }
  }
  cairo_restore(cr);
}

// The first value is the kind and the second the frame. A cycle is fixed at 56 frames, so frame 14
// is phase 0.25, where the pulse is at its peak. The size comes from the width alone, so the
// picture is meant to be square.
void special(Ctx& c) { drawSpecial(c.cr, int(c.i(0)), c.phase(c.i(1), 56), c.w / 2, c.h / 2, c.w); }

// A cell overlay of size s with its top-left corner at the origin.
void drawOverlay(cairo_t* cr, const std::string& type, int level, double s) {
  // Line widths below are multiples of this one, so the overlay looks alike at any cell size. The
  // level is the number of layers left. Any type other than chain and frozen is drawn as jelly.
  double lw = s * 0.05;
  if (type == "chain") {
    for (int k = 0; k < level; ++k) {
      // The first chain runs along one diagonal and the second across it, so level 1 shows a
      // single chain and level 2 a cross. The lock is drawn once, after the chains, and lies on
      // top.
      double a = k == 0 ? kPi / 4 : -kPi / 4;
      cairo_save(cr);
      cairo_translate(cr, s / 2, s / 2);
      cairo_rotate(cr, a);
      for (int l = -2; l <= 2; ++l) {
        ellipse(cr, l * s * 0.16, 0, s * 0.1, s * 0.06);
        setColor(cr, rgb(120, 110, 110));
        cairo_set_line_width(cr, lw * 1.6);
        // The link is stroked wide and dark, its path is kept, and a thinner light stroke goes
        // over it. That leaves a dark edge on both sides of the light ring.
        cairo_stroke_preserve(cr);
        setColor(cr, rgb(210, 205, 200));
        cairo_set_line_width(cr, lw * 0.8);
        cairo_stroke(cr);
      }
      cairo_restore(cr);
    }
    glyph(cr, "lock", s / 2, s / 2, s * 0.32, rgb(250, 200, 70));
  } else if (type == "frozen") {
    roundRect(cr, s * 0.06, s * 0.06, s * 0.88, s * 0.88, s * 0.14);
    // The second layer makes the ice denser: the opacity is 0.55 at level 1 and 0.75 at level 2.
    setColor(cr, rgb(190, 235, 255), 0.35 + 0.2 * level);
    cairo_fill_preserve(cr);
    setColor(cr, rgb(240, 252, 255), 0.95);
    cairo_set_line_width(cr, lw * (level == 2 ? 1.8 : 1.0));
    cairo_stroke(cr);
    // One scratch more than the level, so two at level 1 and three at level 2.
    for (int k = 0; k < level + 1; ++k) {
      cairo_move_to(cr, s * (0.2 + k * 0.22), s * 0.18);
      cairo_line_to(cr, s * (0.1 + k * 0.22), s * 0.38);
    }
    setColor(cr, {1, 1, 1}, 0.85);
    cairo_set_line_width(cr, lw * 0.8);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    if (level == 2) twinkle(cr, s * 0.78, s * 0.22, s * 0.1, {1, 1, 1});
  } else {  // jelly: one wobbly layer per hit left
    for (int k = 0; k < level; ++k) {
      // Each layer is inset by a further 0.07 s: 0.03, 0.10 and 0.17 for three layers. The fills
      // are translucent, so the colour deepens towards the middle with the number of layers.
      double in = s * (0.03 + k * 0.07);
      roundRect(cr, in, in, s - 2 * in, s - 2 * in, s * 0.2);
      setColor(cr, rgb(255, 140, 190), 0.22);
      cairo_fill_preserve(cr);
      setColor(cr, rgb(235, 90, 150), 0.8);
      cairo_set_line_width(cr, lw * 0.7);
      cairo_stroke(cr);
    }
    gloss(cr, s / 2, s / 2, s * 0.45, 0.45);
  }
}

void overlay(Ctx& c) { drawOverlay(c.cr, c.a.param("type"), int(c.i()), c.w); }

void selmark(Ctx& c) {
  auto cr = c.cr;
  double s = c.w;
  roundRect(cr, s * 0.04, s * 0.04, s * 0.92, s * 0.92, s * 0.2);
  setColor(cr, rgb(255, 255, 200), 0.25);
  cairo_fill_preserve(cr);
  setColor(cr, rgb(255, 210, 60));
  cairo_set_line_width(cr, s * 0.07);
  cairo_stroke(cr);
  // The four corners in turn: k % 2 chooses left or right and k / 2 top or bottom, so 0 is top
  // left and 3 bottom right.
  for (int k = 0; k < 4; ++k)
    twinkle(cr, k % 2 ? s * 0.9 : s * 0.1, k / 2 ? s * 0.9 : s * 0.1, s * 0.1, {1, 1, 1});
}

void moonexit(Ctx& c) {
  auto cr = c.cr;
  double s = c.w;
  glyph(cr, "down", s / 2, s * 0.58, s * 0.7, rgb(255, 210, 70));
  moonPath(cr, s * 0.5, s * 0.2, s * 0.16);
  fillStyled(cr, rgb(255, 230, 120), 1.5);
}

void stopbar(Ctx& c) {
  auto cr = c.cr;
  double s = c.w;
  // Value 1 is the open bar, shorter and paler. The two end posts look the same in both states, so
  // the place of the bar stays readable.
  bool open = c.i() == 1;
  // the bar stands on the left edge of the cell
  double len = open ? s * 0.35 : s * 0.9;
  // Centres the bar on the cell's height: in a 100 pixel cell the closed one runs from 5 to 95.
  roundRect(cr, s * 0.0, (s - len) / 2, s * 0.14, len, s * 0.06);
  fillStyled(cr, open ? rgb(200, 190, 170) : rgb(200, 120, 60), 2);
  for (double y : {s * 0.08, s * 0.92}) {
    circle(cr, s * 0.07, y, s * 0.06);
    fillStyled(cr, rgb(150, 150, 160), 1.5);
  }
}

void warp(Ctx& c) {
  auto cr = c.cr;
  double s = c.w;
  bool exit = c.i() == 1;
  Rgb col = exit ? rgb(255, 170, 90) : rgb(150, 120, 240);
  // From the widest ring to the narrowest, with the wider ones lighter, so they seem to spread and
  // fade from the middle.
  for (int k = 3; k >= 1; --k) {
    ellipse(cr, s / 2, s * 0.8, s * 0.12 * k + s * 0.06, s * 0.05 * k + s * 0.02);
    setColor(cr, lighter(col, 0.2 * k), 0.85);
    cairo_set_line_width(cr, s * 0.05);
    cairo_stroke(cr);
  }
  glyph(cr, "down", s / 2, s * 0.42, s * 0.5, col);
}

void hole(Ctx& c) {
  auto cr = c.cr;
  double s = c.w;
  roundRect(cr, 2, 2, s - 4, s - 4, s * 0.1);
  setColor(cr, rgb(90, 80, 75), 0.5);
  cairo_fill(cr);
  glyph(cr, "x", s / 2, s / 2, s * 0.7, rgb(240, 90, 80));
}

void beam(Ctx& c) {
  auto cr = c.cr;
  bool v = c.a.param("dir") == "v";
  // The beam is written once as an upright one: L is its length and T its thickness, whichever way
  // the picture lies.
  double L = v ? c.h : c.w, T = v ? c.w : c.h;
  cairo_save(cr);
  if (!v) {
    // The origin moves to the right edge and the axes turn by a quarter, which takes a point (x,
    // y) to (w - y, x). The head at y = 0 therefore lands on the right, and the tail runs to the
    // left.
    cairo_translate(cr, c.w, 0);
    cairo_rotate(cr, kPi / 2);
  }
  // the beam's head is at the top, the tail fades downward
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, L);
  cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 0.85, 1);
  cairo_pattern_add_color_stop_rgba(g, 0.3, 1, 0.85, 0.4, 0.8);
  cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.6, 0.3, 0);
  roundRect(cr, T * 0.2, 0, T * 0.6, L, T * 0.3);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  // The context holds its own reference to the pattern, so this only gives up the local one.
  // Without it the pattern would leak on each call.
  cairo_pattern_destroy(g);
  twinkle(cr, T / 2, T * 0.4, T * 0.45, rgb(255, 250, 200));
  cairo_restore(cr);
}

void bombflash(Ctx& c) {
  auto cr = c.cr;
  double s = c.w;
  // Value 1 is the larger blast, shown with twelve points in place of eight and a warmer glow. The
  // picture size is the same for both.
  bool big = c.i() == 1;
  glow(cr, s / 2, s / 2, s / 2, big ? rgb(255, 230, 120) : rgb(255, 250, 220), 1.0);
  starPath(cr, s / 2, s / 2, s * 0.48, s * 0.28, big ? 12 : 8);
  setColor(cr, {1, 1, 0.9}, 0.7);
  cairo_fill(cr);
}

// A still of the plane piece at phase 0, so the two keep the same look when drawSpecial changes.
void plane(Ctx& c) { drawSpecial(c.cr, 20, 0, c.w / 2, c.h / 2, c.w); }

void planeef(Ctx& c) {
  auto cr = c.cr;
  // The phase is a fixed eighth per frame, without a frame count from the manifest. As it rises,
  // the puffs move outwards from 0.1 to at most 0.45 of the width, shrink and fade.
  double t = c.i() / 8.0, s = c.w;
  for (int k = 0; k < 6; ++k) {
    double a = k * kPi / 3 + t;
    double r = s * (0.1 + 0.35 * t);
    circle(cr, s / 2 + std::cos(a) * r, s / 2 + std::sin(a) * r, s * 0.1 * (1.1 - t));
    setColor(cr, {1, 1, 1}, 0.9 * (1 - t));
    cairo_fill(cr);
  }
  twinkle(cr, s / 2, s / 2, s * 0.3 * (1 - t), rgb(180, 230, 255));
}

void comet(Ctx& c) {
  auto cr = c.cr;
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, c.h);
  cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 1);
  cairo_pattern_add_color_stop_rgba(g, 1, 0.8, 0.6, 1, 0);
  // The tail is painted first and the ball over its blunt end. Its upper points are placed by the
  // width, like the ball, so they meet at any height; only the tip and the fade follow the height.
  cairo_move_to(cr, c.w * 0.5, c.h);
  cairo_line_to(cr, c.w * 0.15, c.w * 0.4);
  cairo_line_to(cr, c.w * 0.85, c.w * 0.4);
  cairo_close_path(cr);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  for (int k = 0; k < 7; ++k) {
    // The wheel of seven colours again, here without an offset, so the first wedge starts on the
    // right.
    cairo_move_to(cr, c.w / 2, c.w * 0.35);
    cairo_arc(cr, c.w / 2, c.w * 0.35, c.w * 0.33, k * 2 * kPi / 7, (k + 1) * 2 * kPi / 7);
    cairo_close_path(cr);
    setColor(cr, beanColor(k));
    cairo_fill(cr);
  }
  gloss(cr, c.w / 2, c.w * 0.35, c.w * 0.3);
}

void puff(Ctx& c) {
  auto cr = c.cr;
  double s = c.w;
  double r = c.i() == 0 ? 0.3 : 0.22;
  // The circles form one path and are filled once. Filled one by one, the translucent white would
  // show brighter where they overlap.
  for (int k = 0; k < 3; ++k) circle(cr, s * (0.35 + 0.15 * k), s * (0.5 + (k == 1 ? -0.1 : 0.05)), s * r);
  setColor(cr, {1, 1, 1}, 0.85);
  cairo_fill(cr);
}

// ------------------------------------------------------------------ board effects

long framesOf(const Ctx& c) { return long(c.a.paramNumber("frames", 1)); }

void sparkle(Ctx& c) {
  double t = c.phase(c.i(), framesOf(c));
  // The added 0.1 keeps the first frame from being empty: at t = 0 the sine is about 0.31 and the
  // radius about 0.14 of the width.
  double r = c.w * 0.45 * std::sin((t + 0.1) * kPi);
  twinkle(c.cr, c.w / 2, c.h / 2, r, rgb(255, 250, 190));
  twinkle(c.cr, c.w * 0.25, c.h * 0.3, r * 0.4, {1, 1, 1});
}

void trail(Ctx& c) {
  // Clear on the left and nearly opaque on the right, so the front of the trail is its right end.
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, c.w, 0);
  cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0);
  cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 0.85, 0.85);
  roundRect(c.cr, 0, c.h * 0.25, c.w, c.h * 0.5, c.h * 0.25);
  cairo_set_source(c.cr, g);
  cairo_fill(c.cr);
  cairo_pattern_destroy(g);
}

void hand(Ctx& c) {
  auto cr = c.cr;
  // The shift is added to every part of the hand, cuff included, so the two frames differ only by
  // a move of 0.08 of the width.
  double s = c.w, dy = c.i() == 1 ? s * 0.08 : 0;  // frame 1 presses down
  // a white glove pointing up with its index finger
  roundRect(cr, s * 0.36, s * 0.06 + dy, s * 0.18, s * 0.5, s * 0.09);
  fillStyled(cr, {1, 1, 1}, 3);
  // The palm covers the lower end of the finger drawn before it, and the folded fingers and the
  // thumb then cover the edge of the palm. Changing the order would show the outlines that are
  // hidden now.
  ellipse(cr, s * 0.52, s * 0.6 + dy, s * 0.26, s * 0.22);
  fillStyled(cr, {1, 1, 1}, 3);
  for (int k = 0; k < 3; ++k) {  // folded fingers
    circle(cr, s * (0.56 + 0.1 * k), s * 0.47 + dy, s * 0.07);
    fillStyled(cr, {1, 1, 1}, 2.5);
  }
  ellipse(cr, s * 0.3, s * 0.62 + dy, s * 0.1, s * 0.07);
  fillStyled(cr, {1, 1, 1}, 2.5);
  roundRect(cr, s * 0.34, s * 0.8 + dy, s * 0.38, s * 0.13, s * 0.05);
  fillStyled(cr, rgb(240, 120, 100), 2);
}

void hintring(Ctx& c) {
  double t = c.phase(c.i(), framesOf(c));
  // One full sine per cycle, so the last frame runs into the first. The fill varies from 0.25 to
  // 0.6 in opacity and the border from 0.5 to 1.
  double p = 0.5 + 0.5 * std::sin(t * 2 * kPi);
  roundRect(c.cr, c.w * 0.06, c.h * 0.06, c.w * 0.88, c.h * 0.88, c.w * 0.22);
  setColor(c.cr, rgb(255, 250, 200), 0.25 + 0.35 * p);
  cairo_fill_preserve(c.cr);
  setColor(c.cr, rgb(255, 230, 120), 0.5 + 0.5 * p);
  cairo_set_line_width(c.cr, c.w * 0.05);
  cairo_stroke(c.cr);
}

void smoke(Ctx& c) {
  double t = c.phase(c.i(), framesOf(c));
  // The six puffs are gathered into one path, since the single fill below keeps overlapping parts
  // from adding up. They drift from 0.12 to 0.37 of the width while getting smaller and fainter.
  for (int k = 0; k < 6; ++k) {
    double a = k * kPi / 3;
    double r = c.w * (0.12 + 0.25 * t);
    circle(c.cr, c.w / 2 + std::cos(a) * r, c.h / 2 + std::sin(a) * r, c.w * (0.18 - 0.08 * t));
  }
  setColor(c.cr, {1, 1, 1}, 0.9 * (1 - t * 0.8));
  cairo_fill(c.cr);
}

void burst(Ctx& c) {
  double t = c.phase(c.i(), framesOf(c));
  for (int k = 0; k < 8; ++k) {
    double a = k * kPi / 4 + 0.3;
    // Eased, so the sparks start gently and slow down again before the end. The two pixels added
    // to their size below keep the last frames visible.
    double r = c.w * (0.1 + 0.32 * ease(t));
    twinkle(c.cr, c.w / 2 + std::cos(a) * r, c.h / 2 + std::sin(a) * r, c.w * 0.16 * (1 - t) + 2,
            rgb(255, 245, 180));
  }
}

void coinspin(Ctx& c) {
  double t = c.phase(c.i(), framesOf(c));
  double sx = std::fabs(std::cos(t * kPi));
  cairo_save(c.cr);
  cairo_translate(c.cr, c.w / 2, c.h / 2);
  // The coin seems to turn because its width follows the cosine. At the edge-on frame, such as
  // frame 4 of 8, that would be zero, and a zero scale puts the Cairo context into an error state
  // that stops further drawing. The floor of 0.15 prevents it.
  cairo_scale(c.cr, std::max(0.15, sx), 1);
  glyph(c.cr, "coin", 0, 0, c.h * 0.9, {1, 1, 1});
  cairo_restore(c.cr);
}

void streak(Ctx& c) {
  double t = c.phase(c.i(), framesOf(c));
  // The star shrinks from 0.45 to about 0.2 of the width over the animation, so unlike the hint
  // ring it is meant to run once and not to loop.
  twinkle(c.cr, c.w / 2, c.h / 2, c.w * (0.45 - 0.25 * t), rgb(255, 250, 200), 1 - t * 0.6);
}

void flash(Ctx& c) {
  double t = c.phase(c.i(), framesOf(c));
  // The ring reaches its full radius at t = 0.625, where t * 1.6 passes 1. For the rest it stays
  // in place and only thins and fades. Without the cap ease() would get input beyond its range and
  // the ring would shrink again.
  double r = c.w * 0.5 * ease(std::min(1.0, t * 1.6));
  circle(c.cr, c.w / 2, c.h / 2, r);
  setColor(c.cr, rgb(255, 250, 210), 1 - t);
  cairo_set_line_width(c.cr, c.w * 0.08 * (1 - t) + 1);
  cairo_stroke(c.cr);
  glow(c.cr, c.w / 2, c.h / 2, c.w * 0.4 * (1 - t), {1, 1, 1}, 1 - t);
}

void shards(Ctx& c) {
  double t = c.phase(c.i(), framesOf(c));
  for (int k = 0; k < 7; ++k) {
    double a = k * 2 * kPi / 7;
    double r = c.w * (0.08 + 0.36 * t);
    cairo_save(c.cr);
    // Each shard has its own origin on the circle, so the rotation turns it around itself and not
    // around the picture's centre. It starts out turned to its own angle and gains up to 3
    // radians.
    cairo_translate(c.cr, c.w / 2 + std::cos(a) * r, c.h / 2 + std::sin(a) * r);
    cairo_rotate(c.cr, a + t * 3);
    cairo_move_to(c.cr, 0, -c.w * 0.08);
    cairo_line_to(c.cr, c.w * 0.06, c.w * 0.05);
    cairo_line_to(c.cr, -c.w * 0.06, c.w * 0.05);
    cairo_close_path(c.cr);
    setColor(c.cr, {1, 1, 1}, 1 - t * 0.7);
    cairo_fill(c.cr);
    cairo_restore(c.cr);
  }
}

void hitring(Ctx& c) {
  double t = c.phase(c.i(), framesOf(c));
  for (int k = 0; k < 5; ++k) {
    double a = k * 2 * kPi / 5 - kPi / 2;
    // The same radius is used for the ring below, so the five dots ride on it as it widens. Change
    // both together.
    double r = c.w * (0.15 + 0.3 * t);
    circle(c.cr, c.w / 2 + std::cos(a) * r, c.h / 2 + std::sin(a) * r, c.w * 0.07 * (1 - t) + 1);
  }
  setColor(c.cr, {1, 1, 1}, 1 - t * 0.6);
  cairo_fill(c.cr);
  circle(c.cr, c.w / 2, c.h / 2, c.w * (0.15 + 0.3 * t));
  setColor(c.cr, {1, 1, 1}, 0.7 * (1 - t));
  cairo_set_line_width(c.cr, 3);
  cairo_stroke(c.cr);
}

void goalicon(Ctx& c) {
  int k = int(c.i());
  // Goals share the numbering of the pieces: from 100 up they are obstacles, below that beans. A
  // number drawBean has no branch for, such as 30, gives an empty icon.
  if (k >= 100)
    drawObstacle(c.cr, k, c.w / 2, c.h / 2, c.w * 0.95);
  else
    drawBean(c.cr, k, c.w / 2, c.h / 2, c.w * 0.98);
}

void drawHammer(cairo_t* cr, double cx, double cy, double s, double angle) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  // The hammer is drawn around the origin, so it swings about (cx, cy), a point on the handle just
  // under the head. The handle goes first and the head covers its upper end.
  cairo_rotate(cr, angle);
  roundRect(cr, -s * 0.06, -s * 0.1, s * 0.12, s * 0.6, s * 0.05);
  fillStyled(cr, rgb(200, 140, 80), 2);
  roundRect(cr, -s * 0.32, -s * 0.36, s * 0.64, s * 0.3, s * 0.1);
  fillStyled(cr, rgb(240, 110, 100), 2.5);
  gloss(cr, -s * 0.1, -s * 0.21, s * 0.2);
  cairo_restore(cr);
}

void hammer(Ctx& c) {
  double t = c.phase(c.i(), framesOf(c));
  // Half a sine wave per animation: the angle goes from -0.9 to +0.4 radians at t = 0.5 and comes
  // back.
  double angle = -0.9 + 1.3 * std::sin(t * kPi);
  // In a tall frame the hammer swings at the top.
  drawHammer(c.cr, c.w / 2, std::min(c.h, c.w) * 0.62, c.w * 0.9, angle);
}

void cloud(Ctx& c) {
  double t = c.phase(c.i(), framesOf(c));
  cairo_save(c.cr);
  cairo_translate(c.cr, c.w / 2, c.h / 2);
  // The cloud breathes between 0.75 and 0.95 of its size, one full wave per cycle, so it can loop.
  double s = 0.85 + 0.1 * std::sin(t * 2 * kPi);
  cairo_scale(c.cr, s, s);
  glyph(c.cr, "cloud", 0, 0, c.w * 0.9, rgb(200, 220, 245));
  cairo_restore(c.cr);
}

void drop(Ctx& c) {
  dropPath(c.cr, c.w / 2, c.h / 2, c.h * 0.9);
  fillStyled(c.cr, c.i() == 1 ? rgb(120, 200, 250) : rgb(255, 230, 120), 2);
  gloss(c.cr, c.w / 2, c.h * 0.55, c.w * 0.3);
}

void twinkleShape(Ctx& c) {
  twinkle(c.cr, c.w / 2, c.h / 2, c.w * 0.48, c.color("color", rgb(255, 250, 200)));
}

// White so that a particle's colour tints it.
void confetti(Ctx& c) {
  roundRect(c.cr, c.w * 0.15, c.h * 0.3, c.w * 0.7, c.h * 0.4, c.h * 0.08);
  setColor(c.cr, {1, 1, 1});
  cairo_fill(c.cr);
}

// ------------------------------------------------------------------ panels, buttons, HUD

void drawPanel(cairo_t* cr, double x, double y, double w, double h, Rgb fill, Rgb border, double r) {
  // Three shapes lie on top of each other: shadow, border, fill. The border is a full shape, and
  // the smaller fill leaves a rim of 6 pixels of it on each side. The shadow shows 4 pixels below.
  roundRect(cr, x + 2, y + 5, w - 4, h - 6, r);
  setColor(cr, {0, 0, 0}, 0.12);
  cairo_fill(cr);
  roundRect(cr, x + 2, y + 2, w - 4, h - 7, r);
  setColor(cr, border);
  cairo_fill(cr);
  // The inner corners are 6 pixels tighter, like the rim, which keeps its width even around the
  // corners. The floor of 2 guards small panels, whose radius would otherwise come out at or below
  // zero.
  roundRect(cr, x + 8, y + 8, w - 16, h - 19, std::max(2.0, r - 6));
  setColor(cr, fill);
  cairo_fill(cr);
}

void panel(Ctx& c) {
  Rgb fill = c.color("color", kCream), border = c.color("border", rgb(200, 154, 90));
  drawPanel(c.cr, 0, 0, c.w, c.h, fill, border, std::min(c.w, c.h) * 0.18);
  if (c.a.param("pattern") == "dots") {
    // Dots stand 40 pixels apart in both directions, and every second row moves right by 20: y =
    // 30 gives row 0, y = 70 row 1. A margin of 30 keeps them off the border.
    for (double y = 30; y < c.h - 30; y += 40)
      for (double x = 30 + (int(y / 40) % 2) * 20; x < c.w - 30; x += 40) {
        circle(c.cr, x, y, 4);
        setColor(c.cr, border, 0.15);
        cairo_fill(c.cr);
      }
  }
  long slots = long(c.a.paramNumber("slots", 0));
  for (long k = 0; k < slots; ++k) {
    // The places are centred as a group with 180 pixels between them, so three lie at -180, 0 and
    // +180 from the middle. Nothing checks that they fit the panel.
    double cx = c.w / 2 + (k - (slots - 1) / 2.0) * 180;
    circle(c.cr, cx, c.h * 0.45, 42);
    setColor(c.cr, border, 0.2);
    cairo_fill(c.cr);
  }
}

void balloonShape(cairo_t* cr, double w, double h, const std::string& tail, Rgb fill) {
  // A balloon with its tail on the left uses the whole height and gives up a tenth of the width.
  // The others end at 80 percent of the height, and the tail fills the strip below.
  double bh = tail == "left" ? h : h * 0.8;
  double bx = tail == "left" ? w * 0.1 : 0;
  double bw = w - bx;
  roundRect(cr, bx + 2, 2, bw - 4, bh - 4, std::min(bw, bh) * 0.3);
  if (tail == "down" || tail == "downright") {
    double at = tail == "down" ? 0.5 : 0.72;  // toward the speaker on the right
    cairo_move_to(cr, w * (at - 0.08), bh - 4);
    cairo_line_to(cr, w * at, h - 2);
    cairo_line_to(cr, w * (at + 0.1), bh - 4);
    cairo_close_path(cr);
  } else if (tail == "left") {
    cairo_move_to(cr, bx + 4, h * 0.4);
    cairo_line_to(cr, 1, h * 0.6);
    cairo_line_to(cr, bx + 4, h * 0.65);
    cairo_close_path(cr);
  }
  // The tail reaches a little into the body. The even-odd rule would leave that overlap unpainted,
  // so the rule is set here explicitly.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  setColor(cr, fill);
  cairo_fill_preserve(cr);
  setColor(cr, kInk);
  cairo_set_line_width(cr, 3);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

void balloon(Ctx& c) {
  std::string tail = c.a.param("tail", "down");
  balloonShape(c.cr, c.w, c.h, tail, c.color("color", {1, 1, 1}));
  std::string g = c.a.param("glyph");
  if (!g.empty()) {
    // The same body height as in balloonShape, so the glyph is centred in the body and not in the
    // whole picture with its tail. The two have to change together.
    double bh = tail == "left" ? c.h : c.h * 0.8;
    Rgb col = g == "heart" ? rgb(240, 96, 122) : g == "play" ? rgb(240, 110, 90) : rgb(230, 90, 80);
    glyph(c.cr, g, c.w / 2, bh / 2, std::min(c.w, bh) * 0.55, col);
  }
}

void plate(Ctx& c) {
  Rgb fill = c.color("color", kCream), border = c.color("border", rgb(200, 154, 90));
  roundRect(c.cr, 2, 2, c.w - 4, c.h - 4, c.h * 0.45);
  setColor(c.cr, border);
  cairo_fill(c.cr);
  roundRect(c.cr, 6, 6, c.w - 12, c.h - 12, c.h * 0.4);
  setColor(c.cr, fill);
  cairo_fill(c.cr);
  std::string g = c.a.param("glyph");
  // The glyph sits in the round left end and its size follows the height, so a wider plate only
  // gains room on the right.
  if (!g.empty()) glyph(c.cr, g, c.h * 0.55, c.h / 2, c.h * 0.7, rgb(140, 190, 230));
}

void roundplate(Ctx& c) {
  Rgb col = c.color("color", kCream);
  circle(c.cr, c.w / 2, c.h / 2 + 2, c.w / 2 - 3);
  setColor(c.cr, {0, 0, 0}, 0.12);
  cairo_fill(c.cr);
  circle(c.cr, c.w / 2, c.h / 2, c.w / 2 - 4);
  fillStyled(c.cr, col, 4);
  circle(c.cr, c.w / 2, c.h / 2, c.w / 2 - 12);
  setColor(c.cr, {1, 1, 1}, 0.35);
  cairo_set_line_width(c.cr, 3);
  cairo_stroke(c.cr);
}

void drawItemIcon(cairo_t* cr, int item, double cx, double cy, double s) {
  // Items 0 to 7, drawn around the centre in a box of about s. Another number draws nothing, so
  // the caller is left with an empty icon. Windows, gifts and help pages use these pictures too.
  switch (item) {
    case 0:
      drawHammer(cr, cx, cy + s * 0.1, s * 0.9, -0.5);
      break;  // remove one piece
    case 1:   // a row and a column
      for (int d = 0; d < 2; ++d) {
        // For d = 0 this is the flat bar and for d = 1 the upright one; width and height swap, so
        // they cross at the centre.
        roundRect(cr, d ? cx - s * 0.12 : cx - s * 0.42, d ? cy - s * 0.42 : cy - s * 0.12,
                  d ? s * 0.24 : s * 0.84, d ? s * 0.84 : s * 0.24, s * 0.1);
        fillStyled(cr, rgb(255, 200, 70), 2.5);
      }
      twinkle(cr, cx, cy, s * 0.25, {1, 1, 1});
      break;
    case 2:  // one colour: a watering can of rainbow drops
      for (int k = 0; k < 3; ++k) {
        // The drops take kinds 0, 2 and 4, three colours that stand well apart, and the middle one
        // hangs higher.
        dropPath(cr, cx + (k - 1) * s * 0.26, cy + (k == 1 ? -s * 0.12 : s * 0.08), s * 0.38);
        fillStyled(cr, beanColor(k * 2), 2);
      }
      break;
    case 3:  // swap two pieces freely: two arrows
      for (int d : {-1, 1}) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy + d * s * 0.16);
        // The lower arrow is the upper one turned by half a circle, so it points left while the
        // other points right.
        if (d > 0) cairo_rotate(cr, kPi);
        cairo_move_to(cr, -s * 0.35, s * 0.06);
        cairo_line_to(cr, s * 0.15, s * 0.06);
        cairo_line_to(cr, s * 0.15, s * 0.16);
        cairo_line_to(cr, s * 0.4, -s * 0.02);
        cairo_line_to(cr, s * 0.15, -s * 0.2);
        cairo_line_to(cr, s * 0.15, -s * 0.1);
        cairo_line_to(cr, -s * 0.35, -s * 0.1);
        cairo_close_path(cr);
        fillStyled(cr, d < 0 ? rgb(120, 200, 245) : rgb(245, 140, 110), 2.5);
        cairo_restore(cr);
      }
      break;
    case 4:  // bomb + line piece
      drawSpecial(cr, 30, 0, cx - s * 0.15, cy + s * 0.05, s * 0.75);
      drawSpecial(cr, 10, 0, cx + s * 0.22, cy, s * 0.6);
      break;
    case 5:  // two bombs
      drawSpecial(cr, 30, 0, cx - s * 0.18, cy + s * 0.08, s * 0.65);
      // The quarter phase puts this bomb at the peak of its pulse, so it is a touch more swollen
      // than the first, which is drawn at mid-pulse. It is painted second and overlaps it.
      drawSpecial(cr, 30, 0.25, cx + s * 0.18, cy - s * 0.05, s * 0.65);
      break;
    case 6:
      drawSpecial(cr, 50, 0, cx, cy, s * 0.95);
      break;
    case 7:  // three more moves: footprints
      for (int k = 0; k < 3; ++k) {
        ellipse(cr, cx + (k - 1) * s * 0.28, cy + (k % 2 ? -s * 0.12 : s * 0.12), s * 0.11, s * 0.15);
        fillStyled(cr, rgb(120, 195, 90), 2);
      }
      glyph(cr, "plus", cx + s * 0.3, cy - s * 0.3, s * 0.35, rgb(240, 110, 90));
      break;
  }
}

void itemicon(Ctx& c) {
  long item = c.i();
  // The plate goes under the icon, so it has to be painted first. Items 0 to 3 stand alone.
  if (item >= 4) {  // boosters sit on a round plate of their own
    circle(c.cr, c.w / 2, c.h / 2, c.w * 0.47);
    fillStyled(c.cr, rgb(255, 243, 214), 3);
  }
  drawItemIcon(c.cr, int(item), c.w / 2, c.h / 2, c.w * 0.8);
}

void icon(Ctx& c) {
  glyph(c.cr, c.a.param("glyph"), c.w / 2, c.h / 2, std::min(c.w, c.h) * 0.9, c.color("color", kInk));
}

void glowring(Ctx& c) {
  circle(c.cr, c.w / 2, c.h / 2, c.w * 0.44);
  setColor(c.cr, c.color("color", {1, 1, 0.5}), 0.9);
  cairo_set_line_width(c.cr, c.w * 0.07);
  cairo_stroke(c.cr);
  for (int k = 0; k < 4; ++k) {
    double a = k * kPi / 2 + kPi / 4;
    // Uses the ring's radius of 0.44, so the four sparks sit on its line, at the diagonals.
    twinkle(c.cr, c.w / 2 + std::cos(a) * c.w * 0.44, c.h / 2 + std::sin(a) * c.w * 0.44, c.w * 0.1,
            {1, 1, 1});
  }
}

void gauge(Ctx& c) {
  roundRect(c.cr, 2, 2, c.w - 4, c.h - 4, c.w * 0.45);
  fillStyled(c.cr, rgb(200, 154, 90), 3);
  roundRect(c.cr, 8, 8, c.w - 16, c.h - 16, c.w * 0.35);
  setColor(c.cr, rgb(90, 70, 60), 0.8);
  cairo_fill(c.cr);
}

void face(Ctx& c) {
  bool rabbit = c.a.param("who") == "rabbit";
  circle(c.cr, c.w / 2, c.h / 2, c.w * 0.47);
  fillStyled(c.cr, rabbit ? rgb(145, 198, 210) : rgb(235, 158, 158), 2.5);
  Look l = lookOf(rabbit ? Who::Rabbit : Who::Rival, 0);
  // Changes the local copy only, so other pictures of the same character are not affected.
  l.hat = 0;
  cairo_save(c.cr);
  // The clip is a little smaller than the plate, 0.45 against 0.47 of the width, so the head is
  // cut off inside the rim and the rim stays whole.
  circle(c.cr, c.w / 2, c.h / 2, c.w * 0.45);
  cairo_clip(c.cr);
  drawHead(c.cr, l, c.w / 2, c.h * 0.62, c.w * 0.3);
  cairo_restore(c.cr);
}

void bar(Ctx& c) {
  roundRect(c.cr, 1, 1, c.w - 2, c.h - 2, std::min(c.w, c.h) * 0.45);
  setColor(c.cr, c.color("color", {1, 1, 1}));
  cairo_fill(c.cr);
  roundRect(c.cr, c.w * 0.2, c.h * 0.12, c.w * 0.2, c.h * 0.76, std::min(c.w, c.h) * 0.1);
  setColor(c.cr, {1, 1, 1}, 0.6);
  cairo_fill(c.cr);
}

void roundbutton(Ctx& c) {
  Rgb col = c.color("color", rgb(140, 198, 224));
  double r = std::min(c.w, c.h) / 2;
  // The dark disc is a little larger and lower than the coloured one above it, and what shows of
  // it at the bottom reads as the button's edge.
  circle(c.cr, c.w / 2, c.h / 2 + r * 0.06, r * 0.94);
  setColor(c.cr, darker(col, 0.5));
  cairo_fill(c.cr);
  circle(c.cr, c.w / 2, c.h / 2 - r * 0.02, r * 0.9);
  fillStyled(c.cr, col, std::max(1.5, r * 0.06));
  gloss(c.cr, c.w / 2, c.h / 2, r * 0.8, 0.35);
  std::string g = c.a.param("glyph");
  // With this setting the glyph is the picture's own first word, so one manifest entry can
  // describe a family of buttons that differ only in their sign.
  if (g == "from_name") g = c.word();
  glyph(c.cr, g, c.w / 2, c.h / 2 - r * 0.02, r * 1.05, {1, 1, 1});
}

void offmark(Ctx& c) {
  circle(c.cr, c.w / 2, c.h / 2, c.w * 0.42);
  setColor(c.cr, rgb(90, 80, 75), 0.45);
  cairo_fill(c.cr);
  cairo_move_to(c.cr, c.w * 0.2, c.h * 0.2);
  cairo_line_to(c.cr, c.w * 0.8, c.h * 0.8);
  setColor(c.cr, rgb(232, 90, 74));
  cairo_set_line_width(c.cr, c.w * 0.1);
  cairo_set_line_cap(c.cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(c.cr);
}

void ribbon(Ctx& c) {
  Rgb col = c.color("color", rgb(240, 160, 80));
  // The ends are measured by the height, so the folds keep their shape on a long ribbon. They are
  // painted first, and the band, which starts one fold in from each side, covers their inner part.
  double fold = c.h * 0.35;
  for (int s : {0, 1}) {  // the folded ends
    double x = s ? c.w - fold * 1.6 : 0;
    cairo_move_to(c.cr, x, c.h * 0.2);
    cairo_line_to(c.cr, x + fold * 1.6, c.h * 0.2);
    cairo_line_to(c.cr, x + fold * 1.6, c.h * 0.95);
    cairo_line_to(c.cr, x, c.h * 0.95);
    cairo_line_to(c.cr, s ? x + fold * 1.6 - fold * 1.0 + fold : x + fold * 0.6, c.h * 0.58);
    cairo_close_path(c.cr);
    fillStyled(c.cr, darker(col, 0.25), 3);
  }
  roundRect(c.cr, fold, 3, c.w - 2 * fold, c.h * 0.8, c.h * 0.12);
  fillStyled(c.cr, col, 3);
  // A row of stitches along both edges, 22 pixels apart. They are collected in one path and
  // painted by the single fill after the loop.
  for (double x = fold + 14; x < c.w - fold - 10; x += 22) {
    circle(c.cr, x, 12, 2.5);
    circle(c.cr, x, c.h * 0.8 - 6, 2.5);
  }
  setColor(c.cr, {1, 1, 1}, 0.6);
  cairo_fill(c.cr);
}

void stamp(Ctx& c) {
  Rgb col = c.color("color", rgb(232, 90, 74));
  double s = c.w;
  // A star of 24 points with radii as close as 0.48 and 0.42 gives the toothed rim of a seal.
  starPath(c.cr, s / 2, s / 2, s * 0.48, s * 0.42, 24);
  fillStyled(c.cr, col, 4);
  circle(c.cr, s / 2, s / 2, s * 0.34);
  setColor(c.cr, {1, 1, 1}, 0.9);
  cairo_set_line_width(c.cr, s * 0.025);
  cairo_stroke(c.cr);
  glyph(c.cr, "star", s / 2, s / 2, s * 0.4, rgb(255, 215, 70));
  for (int k = 0; k < 3; ++k) {  // a little sprout on top: the farm's seal
    leafPath(c.cr, s * (0.4 + 0.1 * k), s * 0.22, s * 0.1);
    setColor(c.cr, rgb(120, 200, 90));
    cairo_fill(c.cr);
  }
}

void coin(Ctx& c) { glyph(c.cr, "coin", c.w / 2, c.h / 2, std::min(c.w, c.h) * 0.95, {1, 1, 1}); }

void drawPiggy(cairo_t* cr, double cx, double cy, double w, bool full) {
  // The full bank differs in several ways at once: a tenth larger, a rounder body, another face
  // and coins above the slot. An empty one keeps the smaller size inside the same picture.
  double s = w * (full ? 1.0 : 0.9);
  Rgb pink = rgb(255, 180, 200);
  // The legs come before the body, which hides their upper ends.
  for (int k : {-1, 1}) {
    roundRect(cr, cx + k * s * 0.22 - s * 0.06, cy + s * 0.18, s * 0.12, s * 0.16, s * 0.04);
    fillStyled(cr, darker(pink, 0.1), 2.5);
  }
  ellipse(cr, cx, cy, s * 0.42, s * 0.3 * (full ? 1.08 : 1));
  fillStyled(cr, pink, 3);
  cairo_move_to(cr, cx - s * 0.22, cy - s * 0.24);
  cairo_line_to(cr, cx - s * 0.15, cy - s * 0.4);
  cairo_line_to(cr, cx - s * 0.06, cy - s * 0.27);
  cairo_close_path(cr);
  fillStyled(cr, pink, 2.5);
  roundRect(cr, cx - s * 0.08, cy - s * 0.3, s * 0.16, s * 0.035, s * 0.015);
  setColor(cr, kInk);
  cairo_fill(cr);
  ellipse(cr, cx + s * 0.38, cy + s * 0.03, s * 0.09, s * 0.07);
  fillStyled(cr, lighter(pink, 0.2), 2);
  cuteFace(cr, cx + s * 0.2, cy - s * 0.02, s * 0.25, full ? 2 : 0);
  gloss(cr, cx - s * 0.05, cy, s * 0.35, 0.45);
  if (full)
    for (int k = 0; k < 3; ++k)
      glyph(cr, "coin", cx - s * 0.25 + k * s * 0.12, cy - s * 0.38 - (k % 2) * 8, s * 0.1, {1, 1, 1});
}

void piggy(Ctx& c) { drawPiggy(c.cr, c.w / 2, c.h / 2 + 10, c.w, c.i() == 1); }

void rays(Ctx& c) {
  Rgb col = c.color("color", rgb(255, 244, 160));
  // Half of the longer side, so in an oblong picture the rays run past the short edges and are cut
  // there, not ended early.
  double r = std::max(c.w, c.h) * 0.5;
  // Sixteen wedges, each half as wide as the step between them, so rays and gaps are equal. They
  // form one path, and one radial gradient fades them together towards the rim.
  for (int k = 0; k < 16; ++k) {
    double a = k * 2 * kPi / 16;
    cairo_move_to(c.cr, c.w / 2, c.h / 2);
    cairo_arc(c.cr, c.w / 2, c.h / 2, r, a, a + kPi / 16);
    cairo_close_path(c.cr);
  }
  cairo_pattern_t* g = cairo_pattern_create_radial(c.w / 2, c.h / 2, 0, c.w / 2, c.h / 2, r);
  cairo_pattern_add_color_stop_rgba(g, 0, col.r, col.g, col.b, 0.9);
  cairo_pattern_add_color_stop_rgba(g, 1, col.r, col.g, col.b, 0);
  cairo_set_source(c.cr, g);
  cairo_fill(c.cr);
  cairo_pattern_destroy(g);
}

void shadow(Ctx& c) {
  cairo_save(c.cr);
  cairo_translate(c.cr, c.w / 2, c.h / 2);
  // One unit now means half the width across and half the height down, so the plain circle and its
  // round gradient come out as an ellipse that fills the picture. In a 200 by 40 picture the
  // scales are 100 and 20.
  cairo_scale(c.cr, c.w / 2, c.h / 2);
  cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
  cairo_pattern_add_color_stop_rgba(g, 0, 0.2, 0.15, 0.1, 0.4);
  cairo_pattern_add_color_stop_rgba(g, 1, 0.2, 0.15, 0.1, 0);
  cairo_set_source(c.cr, g);
  cairo_arc(c.cr, 0, 0, 1, 0, 2 * kPi);
  cairo_fill(c.cr);
  cairo_pattern_destroy(g);
  cairo_restore(c.cr);
}

void coinplate(Ctx& c) {
  roundRect(c.cr, c.h * 0.3, c.h * 0.2, c.w - c.h * 0.35, c.h * 0.6, c.h * 0.3);
  fillStyled(c.cr, kCream, 3);
  glyph(c.cr, "coin", c.h * 0.45, c.h / 2, c.h * 0.85, {1, 1, 1});
}

void bigstar(Ctx& c) {
  glow(c.cr, c.w / 2, c.h / 2, c.w / 2, rgb(255, 240, 150), 0.6);
  starPath(c.cr, c.w / 2, c.h * 0.53, c.w * 0.42, c.w * 0.2, 5);
  fillStyled(c.cr, rgb(255, 210, 60), 5);
  cuteFace(c.cr, c.w / 2, c.h * 0.56, c.w * 0.22, 2);
  gloss(c.cr, c.w / 2, c.h * 0.5, c.w * 0.25);
}

void laurel(Ctx& c) {
  for (int s : {-1, 1}) {
    for (int k = 0; k < 6; ++k) {
      // The angle runs from 0.55 pi to pi. The first leaf thus sits near the middle at the bottom
      // and the last at the side, higher up.
      double a = kPi * (0.55 + k * 0.09);
      // The cosine is negative in this range and the factor -1 turns it round, so s = -1 gives the
      // left branch and s = 1 its mirror image.
      double x = c.w / 2 + s * std::cos(a) * c.w * 0.42 * -1;
      double y = c.h * 0.2 + std::sin(a) * c.h * 0.6;
      cairo_save(c.cr);
      cairo_translate(c.cr, x, y);
      cairo_rotate(c.cr, s * (a - kPi / 2));
      ellipse(c.cr, 0, 0, c.h * 0.08, c.h * 0.16);
      fillStyled(c.cr, rgb(120, 195, 90), 2);
      cairo_restore(c.cr);
    }
  }
  roundRect(c.cr, c.w * 0.18, c.h * 0.3, c.w * 0.64, c.h * 0.45, c.h * 0.2);
  fillStyled(c.cr, rgb(255, 215, 80), 3);
}

void continuepic(Ctx& c) {
  drawPanel(c.cr, 0, 0, c.w, c.h, kCream, rgb(208, 160, 96), 30);
  drawBean(c.cr, 0, c.w * 0.25, c.h * 0.5, 90);
  drawBean(c.cr, 3, c.w * 0.45, c.h * 0.55, 80);
  glyph(c.cr, "heart", c.w * 0.8, c.h * 0.72, 70, rgb(240, 96, 122));
}

void hppanel(Ctx& c) {
  drawPanel(c.cr, 0, 0, c.w, c.h, rgb(255, 236, 236), rgb(235, 158, 158), 30);
  glyph(c.cr, "heart", c.w * 0.2, c.h * 0.45, 70, rgb(235, 120, 130));
}

void portrait(Ctx& c) {
  std::string who = c.a.param("who");
  // Any name other than rabbit and sheep shows the rival, a missing one included. A missing or
  // unknown pose likewise gives the neutral mood 0.
  Who w = who == "rabbit" ? Who::Rabbit : who == "sheep" ? Who::Sheep : Who::Rival;
  int n = int(c.i());
  std::string pose = c.a.param("pose");
  int mood = pose == "sad" ? 1 : pose == "happy" ? 2 : 0;
  if (c.a.param("frame") == "round") {
    circle(c.cr, c.w / 2, c.h / 2, c.w * 0.47);
    fillStyled(c.cr, rgb(255, 236, 210), 4);
    cairo_save(c.cr);
    circle(c.cr, c.w / 2, c.h / 2, c.w * 0.45);
    cairo_clip(c.cr);
    // The figure is taller than the picture and its base lies below the lower edge, so only the
    // upper part shows in the round frame. The clip ends inside the rim, which keeps the rim
    // uncovered.
    drawCharacter(c.cr, w, n, c.w / 2, c.h * 1.25, c.h * 1.15, mood);
    cairo_restore(c.cr);
    return;
  }
  // Dividing by the figure's extent leaves room for what rises above its nominal height. At 100 by
  // 200 pixels and an extent of 1.2 the height allows 160, but the width caps it at 130.
  double height = std::min((c.h - 8) / figureExtent(w, n), c.w * 1.3);
  drawCharacter(c.cr, w, n, c.w / 2, c.h - 4, height, mood);
}

void puffcloud(Ctx& c) {
  for (int k = 0; k < 3; ++k) circle(c.cr, c.w * (0.3 + 0.2 * k), c.h * (0.55 - 0.1 * (k == 1)), c.h * 0.3);
  setColor(c.cr, {1, 1, 1}, 0.9);
  cairo_fill(c.cr);
}

void window(Ctx& c) {
  // Nine-patch frame: the corners hold the ornaments, the middle stays plain.
  Rgb fill = c.color("color", kCream), border = c.color("border", rgb(200, 154, 90));
  double r = std::min(c.w, c.h) * 0.2;
  roundRect(c.cr, 3, 6, c.w - 6, c.h - 8, r);
  setColor(c.cr, {0, 0, 0}, 0.15);
  cairo_fill(c.cr);
  roundRect(c.cr, 3, 3, c.w - 6, c.h - 8, r);
  setColor(c.cr, border);
  cairo_fill(c.cr);
  roundRect(c.cr, c.w * 0.04, c.w * 0.04, c.w - c.w * 0.08, c.h - c.w * 0.08 - 4, r * 0.7);
  setColor(c.cr, fill);
  cairo_fill(c.cr);
  // Only frames at least 200 pixels wide get the leaves. They have a fixed size and a fixed
  // distance from the edges, so a stretched nine-patch must keep its corner parts large enough to
  // hold them.
  if (c.w >= 200) {
    for (int k = 0; k < 4; ++k) {  // a leaf in each corner
      double x = k % 2 ? c.w - 34 : 34, y = k / 2 ? c.h - 38 : 34;
      leafPath(c.cr, x, y, 26);
      setColor(c.cr, rgb(140, 200, 100), 0.8);
      cairo_fill(c.cr);
    }
  }
}

void rule(Ctx& c) {
  Rgb col = c.color("color", rgb(200, 154, 90));
  roundRect(c.cr, 10, c.h * 0.3, c.w - 20, c.h * 0.4, c.h * 0.2);
  setColor(c.cr, col);
  cairo_fill(c.cr);
  for (double x : {6.0, c.w - 6}) {
    diamondPath(c.cr, x, c.h / 2, c.h * 0.9);
    setColor(c.cr, col);
    cairo_fill(c.cr);
  }
}

void drawButton(cairo_t* cr, double w, double h, Rgb col) {
  double r = h * 0.42;
  // The dark slab ends 6 pixels below the coloured face, which gives the button its thickness.
  roundRect(cr, 2, 6, w - 4, h - 8, r);
  setColor(cr, darker(col, 0.45));
  cairo_fill(cr);
  roundRect(cr, 2, 2, w - 4, h - 10, r);
  // The last two numbers are the top and bottom of the face just laid down. They must follow if
  // its height changes.
  fillStyled(cr, col, 3, 2, h - 8);
  roundRect(cr, r * 0.5, 6, w - r, (h - 10) * 0.35, r * 0.4);
  setColor(cr, {1, 1, 1}, 0.3);
  cairo_fill(cr);
}

void button(Ctx& c) {
  Rgb col = c.color("color", {});
  // Asks whether a colour was given at all. Only without one does the first value choose: 0 green,
  // 1 orange, anything else the grey one.
  if (c.a.params.count("color") == 0) {
    long k = c.i();
    col = k == 0 ? rgb(124, 195, 90) : k == 1 ? rgb(240, 160, 80) : rgb(184, 176, 168);
  }
  drawButton(c.cr, c.w, c.h, col);
  std::string g = c.a.param("glyph");
  // The face is shorter than the picture, so its middle, and with it the glyph, lies above half
  // the height.
  if (!g.empty()) glyph(c.cr, g, c.h * 0.55, c.h * 0.45, c.h * 0.55, {1, 1, 1});
}

void counter(Ctx& c) {
  std::string what = c.word();
  roundRect(c.cr, c.h * 0.35, c.h * 0.14, c.w - c.h * 0.4, c.h * 0.72, c.h * 0.36);
  fillStyled(c.cr, rgb(255, 250, 240), 3);
  // The word chooses the icon, and a word other than life and coin shows the star. The icon stands
  // over the left end of the plate, which starts further right to make room.
  if (what == "life")
    glyph(c.cr, "heart", c.h * 0.48, c.h / 2, c.h * 0.9, rgb(240, 96, 122));
  else if (what == "coin")
    glyph(c.cr, "coin", c.h * 0.48, c.h / 2, c.h * 0.88, {1, 1, 1});
  else
    glyph(c.cr, "star", c.h * 0.48, c.h / 2, c.h * 0.92, rgb(255, 210, 60));
}

void counterflash(Ctx& c) {
  // The same outline as in counter, so the flash covers that plate exactly when laid over a
  // picture of equal size. Keep the numbers equal.
  roundRect(c.cr, c.h * 0.35, c.h * 0.14, c.w - c.h * 0.4, c.h * 0.72, c.h * 0.36);
  setColor(c.cr, rgb(255, 250, 200), 0.8);
  cairo_fill(c.cr);
  glow(c.cr, c.h * 0.48, c.h / 2, c.h * 0.6, {1, 1, 1}, 0.9);
}

void hearts(Ctx& c) {
  drawPanel(c.cr, 0, 0, c.w, c.h, rgb(255, 240, 244), rgb(240, 150, 170), 30);
  for (int k = 0; k < 5; ++k)
    glyph(c.cr, "heart", c.w * (0.18 + k * 0.16), c.h * (0.5 + (k % 2 ? -0.08 : 0.08)), c.w * 0.14,
          rgb(240, 96, 122));
}

void itempic(Ctx& c) {
  drawPanel(c.cr, 0, 0, c.w, c.h, kCream, rgb(200, 154, 90), 40);
  drawItemIcon(c.cr, int(c.i()), c.w * 0.38, c.h * 0.5, c.h * 0.65);
}

void badge(Ctx& c) {
  long k = c.i();
  // Value 0 is a plain red disc, 1 a green one with a plus and 2 a golden one with a check mark.
  // Higher values fall to gold but get no sign.
  Rgb col = k == 0 ? rgb(232, 70, 60) : k == 1 ? rgb(150, 200, 90) : rgb(255, 190, 50);
  circle(c.cr, c.w / 2, c.h / 2, c.w * 0.45);
  fillStyled(c.cr, col, 2.5);
  if (k == 1) glyph(c.cr, "plus", c.w / 2, c.h / 2, c.w * 0.7, {1, 1, 1});
  if (k == 2) glyph(c.cr, "check", c.w / 2, c.h / 2, c.w * 0.75, {1, 1, 1});
}

void popicon(Ctx& c) {
  std::string k = c.word();
  if (k == "hp")
    glyph(c.cr, "heart", c.w / 2, c.h / 2, c.w * 0.9, rgb(235, 120, 130));
  else if (k == "move") {
    ellipse(c.cr, c.w * 0.35, c.h * 0.6, c.w * 0.16, c.h * 0.22);
    ellipse(c.cr, c.w * 0.65, c.h * 0.4, c.w * 0.16, c.h * 0.22);
    fillStyled(c.cr, rgb(120, 195, 90), 2.5);
  } else if (k == "add")
    glyph(c.cr, "plus", c.w / 2, c.h / 2, c.w * 0.9, rgb(120, 195, 90));
  else {
    // Three pips for the word 30 and five for any other word that gets here, spread evenly over
    // the dial from the top.
    int pips = k == "30" ? 3 : 5;
    glyph(c.cr, "clock", c.w / 2, c.h / 2, c.w * 0.85, rgb(140, 198, 224));
    for (int p = 0; p < pips; ++p) {
      double a = -kPi / 2 + p * 2 * kPi / pips;
      circle(c.cr, c.w / 2 + std::cos(a) * c.w * 0.28, c.h / 2 + std::sin(a) * c.w * 0.28, 3);
      setColor(c.cr, rgb(240, 110, 90));
      cairo_fill(c.cr);
    }
  }
}

void arrow(Ctx& c) {
  // The tip is at 0.15 of the width, so the arrow points left.
  cairo_move_to(c.cr, c.w * 0.85, c.h * 0.1);
  cairo_line_to(c.cr, c.w * 0.15, c.h * 0.5);
  cairo_line_to(c.cr, c.w * 0.85, c.h * 0.9);
  cairo_close_path(c.cr);
  fillStyled(c.cr, c.color("color", rgb(240, 160, 80)), 4);
}

void spinner(Ctx& c) {
  // The dots grow and get more solid from one to the next, from 0.05 to about 0.11 of the width
  // and from 0.3 to 0.93 in opacity. That gives the still ring its direction.
  for (int k = 0; k < 8; ++k) {
    double a = k * kPi / 4;
    circle(c.cr, c.w / 2 + std::cos(a) * c.w * 0.36, c.h / 2 + std::sin(a) * c.w * 0.36,
           c.w * (0.05 + k * 0.008));
    setColor(c.cr, rgb(124, 195, 90), 0.3 + k * 0.09);
    cairo_fill(c.cr);
  }
}

void disc(Ctx& c) {
  circle(c.cr, c.w / 2, c.h / 2, c.w / 2 - 1);
  setColor(c.cr, c.color("color", {1, 1, 1}));
  cairo_fill(c.cr);
}

// Paints nothing but is a known shape all the same, so drawAsset reports success and the picture
// stays as empty as it was handed in.
void blank(Ctx&) {}

// ------------------------------------------------------------------ home and meta-game

void playbutton(Ctx& c) {
  drawButton(c.cr, c.w, c.h, rgb(124, 195, 90));
  // Beans of kinds 0, 2 and 4 at x = 40, 74 and 108. These are fixed pixels, so the button has to
  // be wide enough for them and its label.
  for (int k = 0; k < 3; ++k) drawBean(c.cr, k * 2, 40 + k * 34, c.h * 0.42, 44);
  leafPath(c.cr, c.w - 40, 24, 40);
  fillStyled(c.cr, rgb(140, 220, 100), 2);
}

void mapscroll(Ctx& c) {
  roundRect(c.cr, 16, 12, c.w - 32, c.h - 24, 8);
  fillStyled(c.cr, rgb(250, 235, 200), 3);
  for (double x : {16.0, c.w - 16}) {
    roundRect(c.cr, x - 12, 4, 24, c.h - 8, 10);
    fillStyled(c.cr, rgb(210, 160, 100), 3);
  }
  cairo_move_to(c.cr, 40, c.h * 0.7);
  cairo_curve_to(c.cr, 70, c.h * 0.3, 120, c.h * 0.8, c.w - 45, c.h * 0.35);
  setColor(c.cr, rgb(232, 90, 74));
  double dash[] = {6, 6};
  cairo_set_dash(c.cr, dash, 2, 0);
  cairo_set_line_width(c.cr, 4);
  cairo_stroke(c.cr);
  // The dash pattern belongs to the context and would also apply to any stroke in the cross that
  // follows, so it is switched off first.
  cairo_set_dash(c.cr, nullptr, 0, 0);
  glyph(c.cr, "x", c.w - 45, c.h * 0.35, 22, rgb(232, 90, 74));
}

void pigbutton(Ctx& c) {
  circle(c.cr, c.w / 2, c.h / 2, c.h * 0.48);
  fillStyled(c.cr, rgb(255, 236, 240), 3);
  drawPiggy(c.cr, c.w / 2, c.h * 0.55, c.w * 0.8, c.i() == 1);
}

void newmark(Ctx& c) {
  starPath(c.cr, c.w / 2, c.h / 2, c.h * 0.5, c.h * 0.36, 12);
  fillStyled(c.cr, rgb(232, 70, 60), 2);
  twinkle(c.cr, c.w / 2, c.h / 2, c.h * 0.3, {1, 1, 1});
}

void mailbox(Ctx& c) {
  roundRect(c.cr, c.w * 0.44, c.h * 0.5, c.w * 0.12, c.h * 0.48, 4);
  fillStyled(c.cr, rgb(180, 130, 80), 3);
  cairo_new_sub_path(c.cr);
  // The arc ends at 0.5 + 0.34 = 0.84 of the width and begins at 0.16, the same numbers as in the
  // two lines below. That is why the sides of the box are straight.
  cairo_arc(c.cr, c.w * 0.5, c.h * 0.35, c.w * 0.34, kPi, 2 * kPi);
  cairo_line_to(c.cr, c.w * 0.84, c.h * 0.58);
  cairo_line_to(c.cr, c.w * 0.16, c.h * 0.58);
  cairo_close_path(c.cr);
  fillStyled(c.cr, rgb(232, 90, 74), 3);
  // Value 1 puts a letter in the box. The flag is drawn in both states, after the letter.
  if (c.i() == 1) {
    roundRect(c.cr, c.w * 0.28, c.h * 0.22, c.w * 0.44, c.h * 0.26, 4);
    fillStyled(c.cr, {1, 1, 1}, 2);
    glyph(c.cr, "heart", c.w * 0.5, c.h * 0.35, c.h * 0.16, rgb(240, 96, 122));
  }
  roundRect(c.cr, c.w * 0.8, c.h * 0.12, c.w * 0.06, c.h * 0.3, 2);
  setColor(c.cr, rgb(255, 210, 60));
  cairo_fill(c.cr);
}

void giftbox(Ctx& c) {
  glyph(c.cr, "gift", c.w / 2, c.h * 0.55, c.w * 0.85, c.color("color", rgb(232, 90, 74)));
}

void tent(Ctx& c) {
  cairo_move_to(c.cr, c.w / 2, 10);
  cairo_line_to(c.cr, c.w - 8, c.h - 8);
  cairo_line_to(c.cr, 8, c.h - 8);
  cairo_close_path(c.cr);
  fillStyled(c.cr, rgb(240, 110, 100), 4);
  // Three white stripes run from the top to the quarter points of the base. The doorway is painted
  // later and covers the lower part of the middle one.
  for (int k = 1; k < 4; ++k) {
    cairo_move_to(c.cr, c.w / 2, 10);
    cairo_line_to(c.cr, 8 + k * (c.w - 16) / 4, c.h - 8);
  }
  setColor(c.cr, {1, 1, 1}, 0.6);
  cairo_set_line_width(c.cr, 10);
  cairo_stroke(c.cr);
  cairo_move_to(c.cr, c.w / 2, c.h * 0.45);
  cairo_line_to(c.cr, c.w * 0.62, c.h - 8);
  cairo_line_to(c.cr, c.w * 0.38, c.h - 8);
  cairo_close_path(c.cr);
  setColor(c.cr, rgb(90, 60, 50));
  cairo_fill(c.cr);
  cairo_move_to(c.cr, c.w / 2, 10);
  cairo_line_to(c.cr, c.w / 2, -2);
  setColor(c.cr, kInk);
  cairo_set_line_width(c.cr, 4);
  cairo_stroke(c.cr);
}

void book(Ctx& c) {
  drawPanel(c.cr, 0, 0, c.w, c.h, kCream, rgb(240, 160, 80), 24);
  roundRect(c.cr, c.w * 0.2, c.h * 0.18, c.w * 0.6, c.h * 0.5, 10);
  fillStyled(c.cr, rgb(120, 170, 230), 3);
  cairo_move_to(c.cr, c.w * 0.5, c.h * 0.18);
  cairo_line_to(c.cr, c.w * 0.5, c.h * 0.68);
  setColor(c.cr, {1, 1, 1});
  cairo_set_line_width(c.cr, 4);
  cairo_stroke(c.cr);
  glyph(c.cr, "star", c.w * 0.35, c.h * 0.42, 40, rgb(255, 210, 60));
}

void wardrobe(Ctx& c) {
  drawPanel(c.cr, 0, 0, c.w, c.h, kCream, rgb(124, 195, 90), 24);
  Look l = lookOf(Who::Rabbit, 3);
  drawHead(c.cr, l, c.w / 2, c.h * 0.48, c.w * 0.22);
}

void adpic(Ctx& c) {
  drawPanel(c.cr, 0, 0, c.w, c.h, rgb(240, 248, 255), rgb(140, 190, 230), 30);
  // The fallback is 3, so an entry without a value shows the star. The play sign needs a value
  // below 3 and a name that does not contain "inst".
  long k = c.i(0, 3);
  roundRect(c.cr, c.w * 0.3, c.h * 0.22, c.w * 0.4, c.h * 0.5, 16);
  fillStyled(c.cr, rgb(90, 90, 110), 3);
  if (k < 3 && c.a.name.find("inst") == std::string::npos)
    glyph(c.cr, "play", c.w / 2, c.h * 0.47, c.h * 0.3, {1, 1, 1});
  else
    glyph(c.cr, "star", c.w / 2, c.h * 0.47, c.h * 0.3, rgb(255, 210, 60));
  glyph(c.cr, "coin", c.w * 0.8, c.h * 0.7, c.h * 0.35, {1, 1, 1});
}

void pointer(Ctx& c) {
  double s = std::min(c.w, c.h);
  cairo_move_to(c.cr, c.w * 0.2, c.h * 0.1);
  cairo_line_to(c.cr, c.w * 0.2, c.h * 0.8);
  cairo_line_to(c.cr, c.w * 0.38, c.h * 0.62);
  cairo_line_to(c.cr, c.w * 0.55, c.h * 0.95);
  cairo_line_to(c.cr, c.w * 0.68, c.h * 0.88);
  cairo_line_to(c.cr, c.w * 0.52, c.h * 0.56);
  cairo_line_to(c.cr, c.w * 0.78, c.h * 0.56);
  cairo_close_path(c.cr);
  // The setting changes the colour only; the size of the pointer comes from the picture itself.
  fillStyled(c.cr, c.a.param("small") == "1" ? rgb(255, 250, 240) : rgb(255, 220, 80),
             std::max(2.0, s * 0.05));
}

void bell(Ctx& c) {
  drawPanel(c.cr, 0, 0, c.w, c.h, kCream, rgb(240, 160, 80), 30);
  double cx = c.w / 2, cy = c.h * 0.45, s = c.h * 0.5;
  cairo_move_to(c.cr, cx - s * 0.5, cy + s * 0.35);
  cairo_curve_to(c.cr, cx - s * 0.4, cy - s * 0.6, cx + s * 0.4, cy - s * 0.6, cx + s * 0.5, cy + s * 0.35);
  cairo_close_path(c.cr);
  fillStyled(c.cr, rgb(255, 210, 60), 3);
  circle(c.cr, cx, cy + s * 0.45, s * 0.1);
  fillStyled(c.cr, rgb(240, 160, 80), 2);
}

void reviewstar(Ctx& c) {
  bool on = c.i() == 1;
  starPath(c.cr, c.w / 2, c.h * 0.53, c.w * 0.46, c.w * 0.22, 5);
  fillStyled(c.cr, on ? rgb(255, 210, 60) : rgb(220, 214, 204), 3);
}

void tab(Ctx& c) {
  bool usa = c.word() == "usa";
  roundRect(c.cr, 2, 2, c.w - 4, c.h - 4, 20);
  fillStyled(c.cr, usa ? rgb(255, 200, 210) : rgb(200, 225, 160), 3);
  // The tab shows the rabbit in look 0 for the word usa, and for any other word the rival in look
  // 2.
  Look l = lookOf(usa ? Who::Rabbit : Who::Rival, usa ? 0 : 2);
  l.hat = 0;
  drawHead(c.cr, l, c.w / 2, c.h * 0.6, c.h * 0.28);
}

void cloudbutton(Ctx& c) {
  bool save = c.word() == "save";
  circle(c.cr, c.w / 2, c.h / 2, c.w * 0.46);
  fillStyled(c.cr, save ? rgb(140, 198, 224) : rgb(124, 195, 90), 4);
  glyph(c.cr, "cloud", c.w / 2, c.h * 0.42, c.w * 0.6, {1, 1, 1});
  glyph(c.cr, save ? "up" : "down", c.w / 2, c.h * 0.66, c.w * 0.32, rgb(255, 210, 60));
}

void card(Ctx& c) {
  drawPanel(c.cr, 0, 0, c.w, c.h, kCream, rgb(240, 160, 80), 26);
  for (int k = 0; k < 5; ++k) {  // stamp places at (55 + 100 i, 40) from the bottom
    // Cairo's y grows downwards, so a place measured from the bottom edge has to be taken from the
    // height. The steps of 100 are fixed pixels, and five places end near x = 491.
    circle(c.cr, 55 + 100 * k, c.h - 40 - 30, 36);
    setColor(c.cr, rgb(240, 160, 80), 0.25);
    cairo_fill(c.cr);
  }
}

// An ink stamp the game writes a date on: a faint wash inside a double border.
void datestamp(Ctx& c) {
  Rgb col = c.color("color", rgb(232, 90, 74));
  roundRect(c.cr, 3, 3, c.w - 6, c.h - 6, c.h * 0.3);
  setColor(c.cr, col, 0.14);
  cairo_fill_preserve(c.cr);
  setColor(c.cr, col, 0.8);
  cairo_set_line_width(c.cr, 3);
  cairo_stroke(c.cr);
  roundRect(c.cr, 9, 9, c.w - 18, c.h - 18, c.h * 0.22);
  setColor(c.cr, col, 0.5);
  cairo_set_line_width(c.cr, 1.5);
  cairo_stroke(c.cr);
}

void stampmark(Ctx& c) {
  circle(c.cr, c.w / 2, c.h / 2, c.w * 0.44);
  setColor(c.cr, rgb(232, 90, 74), 0.85);
  cairo_set_line_width(c.cr, c.w * 0.08);
  cairo_stroke(c.cr);
  glyph(c.cr, "heart", c.w / 2, c.h / 2, c.w * 0.5, rgb(232, 90, 74));
}

void stand(Ctx& c) {
  ellipse(c.cr, c.w / 2, c.h - 30, c.w * 0.45, 22);
  fillStyled(c.cr, rgb(210, 160, 100), 3);
  roundRect(c.cr, c.w * 0.2, c.h - 60, c.w * 0.6, 32, 10);
  fillStyled(c.cr, rgb(230, 180, 120), 3);
  glow(c.cr, c.w / 2, c.h * 0.45, c.w * 0.45, rgb(255, 245, 180), 0.7);
}

void present(Ctx& c) {
  long k = c.i();
  // Values 0 and 1 are a heart and a coin, 2 and 3 borrow the pictures of items 0 and 4. Anything
  // else is the wrapped gift, so an unknown value still gives a picture.
  switch (k) {
    case 0:
      glyph(c.cr, "heart", c.w / 2, c.h / 2, c.w * 0.8, rgb(240, 96, 122));
      break;
    case 1:
      glyph(c.cr, "coin", c.w / 2, c.h / 2, c.w * 0.8, {1, 1, 1});
      break;
    case 2:
      drawItemIcon(c.cr, 0, c.w / 2, c.h / 2, c.w * 0.8);
      break;
    case 3:
      drawItemIcon(c.cr, 4, c.w / 2, c.h / 2, c.w * 0.8);
      break;
    default:
      glyph(c.cr, "gift", c.w / 2, c.h / 2, c.w * 0.85, rgb(170, 110, 220));
      break;
  }
}

void settingicon(Ctx& c) {
  static const char* glyphs[6] = {"note", "speaker", "globe", "piggy", "star", "cloud"};
  static const int colors[6][3] = {{124, 195, 90},  {124, 195, 90}, {140, 198, 224},
                                   {255, 170, 190}, {255, 200, 70}, {140, 198, 224}};
  // Both tables have six entries, so the value is held to 0..5 before it is used as an index: 9
  // shows the cloud, and a missing value the note.
  long k = std::clamp(c.i(), 0L, 5L);
  circle(c.cr, c.w / 2, c.h / 2, c.w * 0.45);
  fillStyled(c.cr, rgb(colors[k][0], colors[k][1], colors[k][2]), 4);
  gloss(c.cr, c.w / 2, c.h / 2, c.w * 0.4, 0.3);
  glyph(c.cr, glyphs[k], c.w / 2, c.h / 2, c.w * 0.55, k == 3 ? rgb(255, 230, 236) : Rgb{1, 1, 1});
}

void row(Ctx& c) {
  bool on = c.i() == 1;
  roundRect(c.cr, 2, 2, c.w - 4, c.h - 4, c.h * 0.4);
  fillStyled(c.cr, on ? rgb(255, 220, 120) : rgb(255, 248, 232), 3);
  if (on) glyph(c.cr, "check", c.w - 45, c.h / 2, c.h * 0.55, rgb(124, 195, 90));
}

void barbg(Ctx& c) {
  roundRect(c.cr, 1, 1, c.w - 2, c.h - 2, c.h / 2);
  fillStyled(c.cr, rgb(120, 90, 70), 3);
}

void hammericon(Ctx& c) {
  long k = c.i();
  bool cleared = c.a.param("cleared") == "1";
  circle(c.cr, c.w / 2, c.h / 2, c.w * 0.45);
  fillStyled(c.cr, cleared ? rgb(255, 220, 120) : rgb(220, 214, 204), 3);
  // Value 1 gets the larger hammer. Whether the stage is cleared affects the plate's colour and
  // the spark but not the hammer.
  drawHammer(c.cr, c.w / 2, c.h * 0.58, c.w * (k == 1 ? 0.75 : 0.62), -0.6);
  if (cleared) twinkle(c.cr, c.w * 0.78, c.h * 0.22, c.w * 0.16, {1, 1, 1});
}

void areapic(Ctx& c) {
  bool secret = c.a.param("secret") == "1";
  long k = c.i();
  // The sky repeats after four areas and the hills after three, so a pair of colours comes back
  // only after twelve. The secret picture uses fixed colours and a question mark, so it gives no
  // hint of the area's number.
  Rgb sky = secret ? rgb(120, 100, 170) : hsv(0.55 - 0.07 * (k % 4), 0.35, 0.98);
  Rgb hill = secret ? rgb(90, 80, 130) : hsv(0.27 + 0.04 * (k % 3), 0.55, 0.75);
  roundRect(c.cr, 2, 2, c.w - 4, c.h - 4, 18);
  setColor(c.cr, sky);
  cairo_fill_preserve(c.cr);
  cairo_save(c.cr);
  // The path kept from the sky becomes the clip, so the hills do not spill over the rounded
  // corners.
  cairo_clip(c.cr);
  ellipse(c.cr, c.w * 0.3, c.h, c.w * 0.5, c.h * 0.45);
  ellipse(c.cr, c.w * 0.85, c.h, c.w * 0.45, c.h * 0.35);
  setColor(c.cr, hill);
  cairo_fill(c.cr);
  if (secret)
    glyph(c.cr, "help", c.w / 2, c.h * 0.45, c.h * 0.5, {1, 1, 1});
  else
    drawBean(c.cr, int(k % 7), c.w * 0.7, c.h * 0.4, c.h * 0.35);
  cairo_restore(c.cr);
  // The outline is built again after the clip is lifted. A stroke lies half outside its path, and
  // the clip would have cut that half away.
  roundRect(c.cr, 2, 2, c.w - 4, c.h - 4, 18);
  setColor(c.cr, kInk);
  cairo_set_line_width(c.cr, 4);
  cairo_stroke(c.cr);
}

void levelbutton(Ctx& c) {
  Rgb col = c.color("color", rgb(124, 195, 90));
  ellipse(c.cr, c.w / 2, c.h * 0.55, c.w * 0.46, c.h * 0.4);
  setColor(c.cr, darker(col, 0.45));
  cairo_fill(c.cr);
  ellipse(c.cr, c.w / 2, c.h * 0.48, c.w * 0.46, c.h * 0.4);
  fillStyled(c.cr, col, 3);
  gloss(c.cr, c.w / 2, c.h * 0.5, c.w * 0.35, 0.35);
}

// ------------------------------------------------------------------ image files

void sky(cairo_t* cr, double w, double h, Rgb top, Rgb bottom) {
  // Paints the whole picture from edge to edge, so it has to come before anything else in a scene.
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
  cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

void hills(cairo_t* cr, double w, double h, double y, Rgb col, double phase) {
  cairo_move_to(cr, 0, h);
  // Walks along the ridge in steps of 8 pixels and stops at the right edge: at a width of 709 the
  // points are 704 and then 709. The ridge makes 1.3 waves over the width, phase shifts it, and
  // its height is a fortieth of the picture's.
  for (double x = 0;; x += 8) {
    x = std::min(x, w);  // the last point lands on the right edge
    cairo_line_to(cr, x, y + std::sin(x / w * 2 * kPi * 1.3 + phase) * h * 0.025);
    if (x >= w) break;
  }
  cairo_line_to(cr, w, h);
  cairo_close_path(cr);
  setColor(cr, col);
  cairo_fill(cr);
}

void fluffyCloud(cairo_t* cr, double x, double y, double s, double alpha) {
  // The overlapping circles share one fill, so the cloud has an even opacity.
  for (int k = 0; k < 4; ++k) circle(cr, x + k * s * 0.35, y - (k % 2) * s * 0.15, s * 0.3);
  setColor(cr, {1, 1, 1}, alpha);
  cairo_fill(cr);
}

void fence(cairo_t* cr, double w, double y, double s) {
  Rgb wood = rgb(236, 200, 150);
  // Rails and posts are collected into one path and painted together. Here y is the ground line on
  // which the posts stand, not their top.
  roundRect(cr, 0, y - s * 0.7, w, s * 0.12, 3);
  roundRect(cr, 0, y - s * 0.35, w, s * 0.12, 3);
  for (double x = 10; x < w; x += s * 0.6) roundRect(cr, x, y - s, s * 0.16, s, 4);
  fillStyled(cr, wood, 2);
}

// The barn stands on the line base, is s wide and rises to 0.95 s at the ridge.
void barn(cairo_t* cr, double x, double base, double s) {
  cairo_move_to(cr, x - s * 0.5, base);
  cairo_line_to(cr, x - s * 0.5, base - s * 0.6);
  cairo_line_to(cr, x, base - s * 0.95);
  cairo_line_to(cr, x + s * 0.5, base - s * 0.6);
  cairo_line_to(cr, x + s * 0.5, base);
  cairo_close_path(cr);
  fillStyled(cr, rgb(222, 96, 80), 3);
  roundRect(cr, x - s * 0.16, base - s * 0.42, s * 0.32, s * 0.42, 4);
  fillStyled(cr, rgb(255, 236, 210), 3);
  cairo_move_to(cr, x - s * 0.16, base - s * 0.42);
  cairo_line_to(cr, x + s * 0.16, base);
  cairo_move_to(cr, x + s * 0.16, base - s * 0.42);
  cairo_line_to(cr, x - s * 0.16, base);
  setColor(cr, rgb(222, 96, 80));
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
}

void tree(cairo_t* cr, double x, double base, double s, Rgb leaves, int fruit) {
  roundRect(cr, x - s * 0.07, base - s * 0.5, s * 0.14, s * 0.5, 4);
  fillStyled(cr, rgb(170, 120, 80), 2.5);
  circle(cr, x, base - s * 0.72, s * 0.32);
  circle(cr, x - s * 0.22, base - s * 0.55, s * 0.22);
  circle(cr, x + s * 0.22, base - s * 0.55, s * 0.22);
  fillStyled(cr, leaves, 3);
  // The fruit are set 2.1 radians apart on a small ellipse in the crown. With a count of 0 the
  // tree is bare.
  for (int k = 0; k < fruit; ++k) {
    circle(cr, x + std::cos(k * 2.1) * s * 0.2, base - s * 0.65 + std::sin(k * 2.1) * s * 0.15, s * 0.05);
    setColor(cr, rgb(240, 80, 70));
    cairo_fill(cr);
  }
}

// Paints a landscape from back to front: sky, lights or clouds, two hills, landmark, fence, near
// hill, flowers. Each layer covers the foot of the one before, so the order is part of the
// picture.
void background(Ctx& c) {
  auto cr = c.cr;
  long area = c.i(0, 0);
  bool play = c.a.param("play") == "1";
  static const Rgb tops[4] = {rgb(150, 215, 245), rgb(255, 210, 160), rgb(170, 200, 240), rgb(255, 180, 150)};
  static const Rgb grass[4] = {rgb(140, 205, 100), rgb(170, 200, 90), rgb(110, 190, 150), rgb(190, 170, 90)};
  // The four colour sets repeat, so area 5 looks like area 1 in colour. The number must not be
  // negative, since a negative remainder would index before the tables.
  Rgb top = tops[area % 4], ground = grass[area % 4];
  if (c.a.param("night") == "1") {
    top = rgb(60, 70, 130);
    ground = rgb(70, 110, 90);
  }
  if (c.a.param("loading") == "1") {
    // Comes after the night colours, so with both settings on the loading colours win, though the
    // night's stars and moon are still drawn.
    top = rgb(255, 236, 200);
    ground = rgb(250, 210, 150);
  }
  sky(cr, c.w, c.h, top, lighter(top, 0.6));
  // Sizes below are given for a picture 709 pixels wide and grow with it; at 1418 the factor is 2.
  double scale = c.w / 709.0;
  if (c.a.param("night") == "1") {
    // The remainders of large steps scatter the stars without a random generator, so the same
    // manifest gives the same picture on each run. They stay in the upper half.
    for (int k = 0; k < 40; ++k)
      twinkle(cr, std::fmod(k * 137.0, c.w), std::fmod(k * 71.0, c.h * 0.5), 4 + k % 4, {1, 1, 0.8});
    moonPath(cr, c.w * 0.75, c.h * 0.12, 50 * scale);
    setColor(cr, rgb(255, 240, 170));
    cairo_fill(cr);
  } else {
    glow(cr, c.w * 0.82, c.h * 0.08, 120 * scale, rgb(255, 250, 200), 0.9);
    for (int k = 0; k < 5; ++k)
      fluffyCloud(cr, std::fmod(80 + k * 230.0 + area * 97, c.w), c.h * (0.08 + 0.07 * k), 90 * scale, 0.8);
  }
  // The area number also shifts the wave of the hills, so areas that share their colours still
  // differ in outline.
  hills(cr, c.w, c.h, c.h * 0.42, lighter(ground, 0.3), 0.5 + area);
  hills(cr, c.w, c.h, c.h * 0.5, ground, 2.0 + area);
  // each area has its landmark on the far hill
  if (c.a.param("night") != "1" && c.a.param("loading") != "1" && c.a.param("hello") != "1") {
    double y = c.h * 0.52;
    // Four landmarks take turns with the area: the barn, fruit trees, a stream and bare-fruited
    // autumn trees. The ground line is slightly below the far ridge, so they stand on the hill and
    // do not float.
    if (area % 4 == 0) barn(cr, c.w * 0.72, y, 150 * scale);
    if (area % 4 == 1)
      for (int k = 0; k < 4; ++k)
        tree(cr, c.w * (0.15 + 0.23 * k), y + (k % 2) * 14, 120 * scale, rgb(120, 190, 90), 4);
    if (area % 4 == 2) {
      // The stream is one closed shape: its upper bank is drawn from left to right and its lower
      // bank back from right to left.
      cairo_move_to(cr, 0, c.h * 0.6);
      cairo_curve_to(cr, c.w * 0.4, c.h * 0.55, c.w * 0.5, c.h * 0.7, c.w, c.h * 0.62);
      cairo_line_to(cr, c.w, c.h * 0.66);
      cairo_curve_to(cr, c.w * 0.5, c.h * 0.74, c.w * 0.4, c.h * 0.6, 0, c.h * 0.645);
      cairo_close_path(cr);
      setColor(cr, rgb(130, 200, 240));
      cairo_fill(cr);
    }
    if (area % 4 == 3)
      for (int k = 0; k < 3; ++k) tree(cr, c.w * (0.2 + 0.3 * k), y, 130 * scale, rgb(235, 150, 70), 0);
  }
  // The play screen has no fence, which would otherwise pass behind the board field.
  if (!play) fence(cr, c.w, c.h * 0.56, 60 * scale);
  hills(cr, c.w, c.h, c.h * 0.62, darker(ground, 0.1), 4.0 + area);
  // flowers dotted over the meadow
  for (int k = 0; k < 60; ++k) {
    // Scattered by remainders like the stars, between 0.64 and 0.99 of the height, so the flowers
    // stay on the near hill.
    double x = std::fmod(k * 97.3, c.w), y = c.h * 0.64 + std::fmod(k * 53.7, c.h * 0.35);
    circle(cr, x, y, 3 + k % 3);
    setColor(cr, beanColor(k % 7), 0.8);
    cairo_fill(cr);
  }
  if (play) {
    // the board sits on a soft cream field in the lower half
    roundRect(cr, 10 * scale, c.h * 0.3, c.w - 20 * scale, c.h * 0.5, 30 * scale);
    setColor(cr, {1, 1, 1}, 0.18);
    cairo_fill(cr);
  }
  // The rabbit comes last and stands in front of everything. The landmark is left out for this
  // picture, as it is at night and on the loading screen.
  if (c.a.param("hello") == "1") drawCharacter(cr, Who::Rabbit, 0, c.w / 2, c.h * 0.9, c.h * 0.6, 2);
}

void launch(Ctx& c) {
  sky(c.cr, c.w, c.h, rgb(255, 246, 224), rgb(255, 220, 170));
  // The seven beans stand in a row with every second one 30 pixels lower. The rabbit is painted
  // after them and covers those in the middle.
  for (int k = 0; k < 7; ++k) drawBean(c.cr, k, c.w * (0.14 + k * 0.12), c.h * 0.62 + (k % 2) * 30, 80);
  drawCharacter(c.cr, Who::Rabbit, 0, c.w / 2, c.h * 0.55, 360, 2);
}

void cell(Ctx& c) {
  roundRect(c.cr, 1, 1, c.w - 2, c.h - 2, 10);
  setColor(c.cr, rgb(255, 248, 232), 0.85);
  cairo_fill(c.cr);
}

// Board frame tiles: drawn at the cell centre, they reach outwards to the
// cell's edge. w = top edge, h = left edge, c = outer corner, _1 = by an inner
// corner, c_1 = inner corner; "_u" variants are the soft shadow.
void boardframe(Ctx& c) {
  auto cr = c.cr;
  std::string k = c.word();
  bool shadow = c.a.param("shadow") == "1";
  Rgb col = shadow ? Rgb{0, 0, 0} : rgb(200, 154, 90);
  double alpha = shadow ? 0.18 : 1.0;
  // The shadow is thicker than the frame, 16 pixels against 10, so it shows along the inner side
  // when the two are laid on each other.
  double t = shadow ? 16 : 10, s = c.w;
  setColor(cr, col, alpha);
  if (k == "w") {
    // The bar runs 4 pixels past the cell at both ends. Most of the rounding falls outside the
    // picture, and neighbouring tiles meet almost without a notch.
    roundRect(cr, -4, 0, s + 8, t, t / 2);
  } else if (k == "h") {
    roundRect(cr, 0, -4, t, s + 8, t / 2);
  } else if (k == "c") {
    cairo_new_sub_path(cr);
    // The rounded outer edge, from the left side over to the top. The inner arc further down has
    // the radius 0.3 s - t, so the cell has to be wider than t / 0.3, which is about 53 pixels for
    // the shadow.
    cairo_arc(cr, s * 0.3, s * 0.3, s * 0.3, kPi, 1.5 * kPi);
    cairo_line_to(cr, s + 4, 0);
    cairo_line_to(cr, s + 4, t);
    cairo_arc_negative(cr, s * 0.3, s * 0.3, s * 0.3 - t, 1.5 * kPi, kPi);
    cairo_line_to(cr, 0, s + 4);
    cairo_line_to(cr, 0, s * 0.3);
    cairo_close_path(cr);
  } else if (k == "w_1") {
    // Beside an inner corner the edge stops at about three quarters of the cell.
    roundRect(cr, -4, 0, s * 0.75, t, t / 2);
  } else if (k == "h_1") {
    roundRect(cr, 0, -4, t, s * 0.75, t / 2);
  } else {  // c_1: inner corner
    cairo_new_sub_path(cr);
    // A quarter disc in the top left corner of the cell, with the thickness of the frame as its
    // radius, so it fills the gap where two edges meet.
    cairo_arc(cr, 0, 0, t, 0, kPi / 2);
    cairo_line_to(cr, 0, 0);
    cairo_close_path(cr);
  }
  cairo_fill(cr);
}

void timeup(Ctx& c) {
  // The red is strongest at the left edge and gone at the right one, so the picture suits the left
  // side of the screen and has to be mirrored for the other.
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, c.w, 0);
  cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.35, 0.3, 0.75);
  cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.35, 0.3, 0);
  cairo_rectangle(c.cr, 0, 0, c.w, c.h);
  cairo_set_source(c.cr, g);
  cairo_fill(c.cr);
  cairo_pattern_destroy(g);
}

void versusbg(Ctx& c) {
  cairo_rectangle(c.cr, 0, 20, c.w, c.h - 40);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, c.w, 0);
  cairo_pattern_add_color_stop_rgb(g, 0, 0.55, 0.78, 0.88);
  cairo_pattern_add_color_stop_rgb(g, 0.5, 1, 0.96, 0.88);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.95, 0.7, 0.75);
  cairo_set_source(c.cr, g);
  cairo_fill(c.cr);
  cairo_pattern_destroy(g);
  for (double y : {20.0, c.h - 28}) {
    cairo_rectangle(c.cr, 0, y, c.w, 8);
    setColor(c.cr, kInk);
    cairo_fill(c.cr);
  }
}

void vsmark(Ctx& c) {
  starPath(c.cr, c.w / 2, c.h / 2, c.h * 0.5, c.h * 0.3, 10, 0.1);
  fillStyled(c.cr, rgb(255, 210, 60), 5);
  // two crossed carrots: the duel
  for (int s : {-1, 1}) {
    cairo_save(c.cr);
    cairo_translate(c.cr, c.w / 2, c.h / 2);
    // The same carrot twice, leaning 0.7 radians to either side, so the two cross at the centre of
    // the burst.
    cairo_rotate(c.cr, s * 0.7);
    cairo_move_to(c.cr, 0, -c.h * 0.38);
    cairo_line_to(c.cr, c.h * 0.08, c.h * 0.3);
    cairo_line_to(c.cr, -c.h * 0.08, c.h * 0.3);
    cairo_close_path(c.cr);
    fillStyled(c.cr, rgb(245, 130, 50), 3);
    cairo_restore(c.cr);
  }
}

// The cheer over a versus picture: a burst with sparks in an upper corner,
// so that the face under it stays free.
void shout(Ctx& c) {
  // Only the value tl puts the burst on the left; any other, or none, puts it on the right.
  bool left = c.a.param("corner") == "tl";
  double bw = c.w * 0.42, bh = bw * 0.7;
  double cx = left ? bw * 0.6 : c.w - bw * 0.6, cy = bh * 0.65;
  cairo_save(c.cr);
  cairo_translate(c.cr, cx, cy);
  // Squeezes the star to 0.7 of its height while its path is laid down. The path survives the
  // restore, and it is filled and outlined afterwards, so the outline keeps the same width all
  // round.
  cairo_scale(c.cr, 1, bh / bw);
  starPath(c.cr, 0, 0, bw * 0.5, bw * 0.38, 14);
  cairo_restore(c.cr);
  fillStyled(c.cr, c.color("color", {1, 1, 1}), 3);
  for (int k = 0; k < 3; ++k)
    twinkle(c.cr, cx + (k - 1) * bw * 0.22, cy + (k == 1 ? -6 : 4), bw * 0.1, {1, 1, 1});
}

void tip(Ctx& c) {
  drawPanel(c.cr, 0, 0, c.w, c.h, kCream, rgb(200, 154, 90), 36);
  long k = c.i();
  // a small scene per tip: a row of beans and the special they make
  for (int b = 0; b < 3; ++b) drawBean(c.cr, int(k % 7), 90 + b * 80, c.h * 0.45, 70);
  glyph(c.cr, "right", 330, c.h * 0.45, 50, rgb(240, 160, 80));
  static const int specials[5] = {10, 11, 20, 30, 50};
  // The five specials repeat after five tips and the beans after seven: tip 6 shows bean 6 and
  // special 11.
  drawSpecial(c.cr, specials[k % 5], 0, 430, c.h * 0.45, 90);
}

void resultband(Ctx& c) {
  bool top = c.a.param("top") == "1";
  // The top band starts 16 pixels lower than the bottom one while both have the same height.
  roundRect(c.cr, 4, top ? 20 : 4, c.w - 8, c.h - 24, 40);
  fillStyled(c.cr, top ? rgb(255, 220, 120) : rgb(200, 230, 160), 4);
  for (int k = 0; k < 6; ++k) twinkle(c.cr, 60 + k * 95, top ? 50 : c.h - 40, 12, {1, 1, 1});
}

void cover(Ctx& c) {
  sky(c.cr, c.w, c.h, rgb(150, 215, 245), rgb(200, 235, 250));
  for (int k = 0; k < 4; ++k) fluffyCloud(c.cr, 40 + k * 180, 80 + (k % 2) * 50, 90, 0.9);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, c.h * 0.5, 0, c.h);
  cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0);
  cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0.01);
  // With this operator the source no longer adds colour but takes away what is there, in
  // proportion to its opacity. The fade goes from 0 at 0.6 of the height to 1 at the lower edge,
  // so the sky dissolves into transparency.
  cairo_set_operator(c.cr, CAIRO_OPERATOR_DEST_OUT);
  cairo_rectangle(c.cr, 0, c.h * 0.6, c.w, c.h * 0.4);
  cairo_pattern_t* fade = cairo_pattern_create_linear(0, c.h * 0.6, 0, c.h);
  cairo_pattern_add_color_stop_rgba(fade, 0, 0, 0, 0, 0);
  cairo_pattern_add_color_stop_rgba(fade, 1, 0, 0, 0, 1);
  cairo_set_source(c.cr, fade);
  cairo_fill(c.cr);
  cairo_pattern_destroy(fade);
  cairo_pattern_destroy(g);
  // Back to normal painting, so that anything added after this point draws again and does not
  // erase.
  cairo_set_operator(c.cr, CAIRO_OPERATOR_OVER);
}

void stripe(Ctx& c) {
  // tiles horizontally: the pattern period divides the width
  cairo_rectangle(c.cr, 0, 0, c.w, c.h);
  setColor(c.cr, rgb(255, 236, 200));
  cairo_fill(c.cr);
  // Stripes 16 pixels wide repeat every 32 and lean by the full height, which is 45 degrees.
  // Starting at -h fills the left corner that the leaning ones leave open. The edges match when
  // tiled only if the width is a multiple of 32.
  for (double x = -c.h; x < c.w + c.h; x += 32) {
    cairo_move_to(c.cr, x, 0);
    cairo_line_to(c.cr, x + 16, 0);
    cairo_line_to(c.cr, x + 16 + c.h, c.h);
    cairo_line_to(c.cr, x + c.h, c.h);
    cairo_close_path(c.cr);
  }
  setColor(c.cr, rgb(255, 220, 170));
  cairo_fill(c.cr);
}

void editbox(Ctx& c) {
  roundRect(c.cr, 1, 1, c.w - 2, c.h - 2, 10);
  setColor(c.cr, rgb(200, 240, 190));
  cairo_fill_preserve(c.cr);
  setColor(c.cr, rgb(90, 170, 80));
  cairo_set_line_width(c.cr, 2);
  cairo_stroke(c.cr);
}

void helppage(Ctx& c) {
  auto cr = c.cr;
  long page = c.i();
  roundRect(cr, 2, 2, c.w - 4, c.h - 4, 30);
  setColor(cr, rgb(255, 244, 220));
  cairo_fill_preserve(cr);
  setColor(cr, rgb(208, 160, 96));
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  // a small board of 6 x 4 cells with the page's subject in the middle
  double cs = 56, ox = (c.w - 6 * cs) / 2, oy = 40;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) {
      roundRect(cr, ox + x * cs + 2, oy + y * cs + 2, cs - 4, cs - 4, 8);
      setColor(cr, (x + y) % 2 ? rgb(255, 252, 244) : rgb(245, 232, 205));
      cairo_fill(cr);
      int kind = int((x * 3 + y * 5 + page) % 5);
      drawBean(cr, kind, ox + x * cs + cs / 2, oy + y * cs + cs / 2, cs * 0.85);
    }
  // the page's subject in a row under the board
  double cx = c.w / 2, cy = oy + 4 * cs + 60, u = 60;
  // This and the next four helpers draw at x and return the x where the next thing goes, so nested
  // calls build a row. The innermost call runs first and is the leftmost: special(10,
  // arrowTo(beans(0, 3, x))) shows beans, arrow, special. Beans are centred on x, while the others
  // take x as their left edge.
  auto beans = [&](int kind, int n, double x) {
    for (int k = 0; k < n; ++k) drawBean(cr, kind, x + k * u * 0.9, cy, u * 0.9);
    return x + n * u * 0.9;
  };
  auto arrowTo = [&](double x) {
    glyph(cr, "right", x + u * 0.2, cy, u * 0.6, rgb(240, 160, 80));
    return x + u * 0.7;
  };
  auto special = [&](int kind, double x) {
    drawSpecial(cr, kind, 0, x + u / 2, cy, u * 1.1);
    return x + u * 1.1;
  };
  auto over = [&](int kind, const char* type, int level, double x) {
    drawBean(cr, kind, x + u / 2, cy, u * 0.9);
    cairo_save(cr);
    // drawOverlay works from the top left corner of a cell, so the origin moves there. The cell is
    // then centred on (x + u / 2, cy), just like the bean under it.
    cairo_translate(cr, x, cy - u / 2);
    drawOverlay(cr, type, level, u);
    cairo_restore(cr);
    return x + u * 1.1;
  };
  auto obstacle = [&](int kind, double x) {
    drawObstacle(cr, kind, x + u / 2, cy, u);
    return x + u * 1.1;
  };
  // The row starts 220 pixels left of the middle, and the check mark closes it 200 pixels to the
  // right, so a page's subject has to fit between them.
  double x = cx - 220;
  switch (page) {
    case 0:
      x = arrowTo(beans(0, 3, x));
      break;
    case 1:
      drawBean(cr, 0, x + u / 2, cy, u);
      drawBean(cr, 1, x + u * 1.6, cy, u);
      x += u * 2.4;
      break;
    case 2:
      drawCharacter(cr, Who::Rival, 0, x + u, cy + u * 0.6, u * 1.4);
      drawCharacter(cr, Who::Rabbit, 0, x + u * 3, cy + u * 0.6, u * 1.4);
      x += u * 4;
      break;
    case 3:
    case 8:
      // Both pages give 3 for page % 5, so they show the same four green beans turning into a line
      // piece.
      x = special(10, arrowTo(beans(int(page % 5), 4, x)));
      break;
    case 4:
      glyph(cr, "play", x + u, cy, u, rgb(124, 195, 90));
      x += u * 2;
      break;
    case 5:
      for (int k = 0; k < 5; ++k) glyph(cr, "heart", x + u / 2 + k * u * 0.8, cy, u * 0.7, rgb(240, 96, 122));
      x += u * 4;
      break;
    case 6:
      drawItemIcon(cr, 0, x + u / 2, cy, u);
      glyph(cr, "heart", x + u * 1.7, cy, u * 0.8, rgb(240, 96, 122));
      x += u * 2.4;
      break;
    case 7:
      glyph(cr, "star", x + u / 2, cy, u * 0.8, rgb(255, 210, 60));
      x = special(50, x + u);
      break;
    case 9:
      x = special(30, arrowTo(beans(3, 3, x)));
      break;
    case 10:
      x = special(20, arrowTo(beans(1, 4, x)));
      break;
    case 11:
      // Five beans take 270 pixels where three take 162, so this row starts 40 pixels further
      // left.
      x = special(50, arrowTo(beans(4, 5, x - 40)));
      break;
    case 12:
      x = special(30, special(10, x));
      twinkle(cr, x + u / 2, cy, u / 2, rgb(255, 240, 150));
      x += u;
      break;
    case 13:
      // Level 2 is the inner call and is drawn first, so the row reads from the stronger lock to
      // the weaker one. The frozen and jelly pages work the same way.
      x = over(2, "chain", 1, over(2, "chain", 2, x));
      break;
    case 14:
      x = over(1, "frozen", 1, over(1, "frozen", 2, x));
      break;
    case 15:
      drawBean(cr, 9, x + u / 2, cy, u);
      glyph(cr, "down", x + u * 1.5, cy, u * 0.7, rgb(240, 160, 80));
      x += u * 2;
      break;
    case 16:
      x = over(5, "jelly", 1, over(5, "jelly", 2, over(5, "jelly", 3, x)));
      break;
    case 17:
      drawBean(cr, 90, x + u / 2, cy, u);
      glyph(cr, "down", x + u * 1.5, cy, u * 0.7, rgb(255, 210, 70));
      x += u * 2;
      break;
    case 18:
      drawItemIcon(cr, 4, x + u / 2, cy, u);
      x += u * 1.2;
      break;
    case 21:
      drawItemIcon(cr, 5, x + u / 2, cy, u);
      x += u * 1.2;
      break;
    case 25:
      drawItemIcon(cr, 6, x + u / 2, cy, u);
      x += u * 1.2;
      break;
    case 28:
      drawItemIcon(cr, 7, x + u / 2, cy, u);
      x += u * 1.2;
      break;
    case 19:
      // Read from the inside out: the crate with three hits, an arrow, the one with two, an arrow,
      // the one with a single hit.
      x = obstacle(101, arrowTo(obstacle(102, arrowTo(obstacle(103, x)))));
      break;
    case 20: {  // a bean drops into the warp and comes out of its exit
      drawBean(cr, 0, x + u / 2, cy - u * 0.1, u * 0.7);
      glyph(cr, "down", x + u * 1.5, cy, u * 0.6, rgb(150, 120, 240));
      drawBean(cr, 0, x + u * 2.5, cy + u * 0.1, u * 0.7);
      x += u * 3;
      break;
    }
    case 22:
      // The stop bar is drawn directly here in the colour of the closed one in stopbar, so a new
      // look there has to be repeated here.
      roundRect(cr, x + u * 0.45, cy - u / 2, u * 0.12, u, 4);
      fillStyled(cr, rgb(200, 120, 60), 2);
      x = beans(2, 1, x + u * 0.65);
      break;
    case 23:
      drawBean(cr, 63, x + u / 2, cy, u);
      glyph(cr, "plus", x + u * 1.4, cy, u * 0.6, rgb(124, 195, 90));
      x += u * 2;
      break;
    case 24:
      x = over(7, "chain", 1, x);
      break;
    case 26:
      x = obstacle(111, arrowTo(obstacle(112, x)));
      break;
    case 27:
      x = obstacle(121, arrowTo(obstacle(122, x)));
      break;
    case 29:
      drawBean(cr, 9, x + u / 2, cy, u);
      drawBean(cr, 3, x + u * 1.6, cy, u);
      x += u * 2.4;
      break;
    default:
      // Pages below 30 have their own cases, so this is reached from 30 on: page 32 shows item 2.
      // From page 38 on the number is unknown to drawItemIcon and the row holds only the check
      // mark.
      drawItemIcon(cr, int(page - 30), x + u / 2, cy, u);
      x += u * 1.2;
      break;  // 30-33: in-stage items
  }
  (void)x;
  glyph(cr, "check", cx + 200, cy, 50, rgb(124, 195, 90));
}

void talkballoon(Ctx& c) {
  long k = c.i();
  Rgb fill = k == 0 ? rgb(94, 75, 63) : k == 1 ? rgb(120, 150, 190) : rgb(210, 100, 90);
  // a dark balloon: the story text is drawn white on it
  if (k == 2) {
    // The spikes are painted before the balloon, so only their tips show around its body.
    starPath(c.cr, c.w / 2, c.h * 0.45, c.w * 0.5, c.w * 0.44, 22);
    setColor(c.cr, fill);
    cairo_fill(c.cr);
  }
  balloonShape(c.cr, c.w, c.h, "downright", fill);
  if (k == 1)
    for (int d = 0; d < 2; ++d) {
      // Two small circles, the second one smaller, trail off towards the lower right to mark a
      // thought.
      circle(c.cr, c.w * 0.8 + d * 18, c.h - 30 + d * 16, 10 - d * 4);
      setColor(c.cr, fill);
      cairo_fill(c.cr);
    }
}

void emotion(Ctx& c) {
  std::string e = c.word();
  double s = c.w;
  if (e == "heart")
    glyph(c.cr, "heart", s / 2, s / 2, s * 0.8, rgb(240, 96, 122));
  else if (e == "note")
    glyph(c.cr, "note", s / 2, s / 2, s * 0.8, rgb(110, 170, 230));
  else if (e == "sweat") {
    dropPath(c.cr, s / 2, s / 2, s * 0.7);
    fillStyled(c.cr, rgb(140, 210, 245), 3);
  } else if (e == "anger") {
    // The same curved stroke four times, each turned by a further quarter around the centre.
    for (int k = 0; k < 4; ++k) {
      cairo_save(c.cr);
      cairo_translate(c.cr, s / 2, s / 2);
      cairo_rotate(c.cr, k * kPi / 2);
      cairo_move_to(c.cr, s * 0.1, s * 0.35);
      cairo_curve_to(c.cr, s * 0.1, s * 0.15, s * 0.15, s * 0.1, s * 0.35, s * 0.1);
      setColor(c.cr, rgb(232, 70, 60));
      cairo_set_line_width(c.cr, s * 0.1);
      cairo_set_line_cap(c.cr, CAIRO_LINE_CAP_ROUND);
      cairo_stroke(c.cr);
      cairo_restore(c.cr);
    }
  } else if (e == "surprise") {
    for (int k = 0; k < 3; ++k) {
      roundRect(c.cr, s * (0.22 + k * 0.22), s * (0.15 + (k == 1 ? 0 : 0.1)), s * 0.1, s * 0.45, s * 0.05);
      setColor(c.cr, rgb(255, 180, 40));
      cairo_fill(c.cr);
    }
  } else if (e == "question") {
    glyph(c.cr, "help", s / 2, s / 2, s * 0.8, rgb(140, 120, 220));
  } else if (e == "tear") {
    dropPath(c.cr, s * 0.35, s * 0.55, s * 0.45);
    dropPath(c.cr, s * 0.65, s * 0.45, s * 0.35);
    fillStyled(c.cr, rgb(120, 190, 245), 2.5);
  } else {
    // Reached by any word not listed above, an empty one included, so an unknown mood shows as a
    // sparkle.
    twinkle(c.cr, s / 2, s / 2, s * 0.45, rgb(255, 230, 100));
    twinkle(c.cr, s * 0.2, s * 0.25, s * 0.15, {1, 1, 1});
  }
}

// The link between the manifest's shape names and the routines: a new routine is found only once
// it has an entry here. The table is built on the first call and kept, and C++ makes that first
// call safe between threads. The name can differ from the function, as twinkle does, whose plain
// name is taken by the drawing helper.
const std::map<std::string, Routine>& routines() {
  static const std::map<std::string, Routine> table = {
      {"bean", bean},
      {"obstacle", obstacle},
      {"special", special},
      {"overlay", overlay},
      {"selmark", selmark},
      {"moonexit", moonexit},
      {"stopbar", stopbar},
      {"warp", warp},
      {"hole", hole},
      {"beam", beam},
      {"bombflash", bombflash},
      {"plane", plane},
      {"planeef", planeef},
      {"comet", comet},
      {"puff", puff},
      {"sparkle", sparkle},
      {"trail", trail},
      {"hand", hand},
      {"hintring", hintring},
      {"smoke", smoke},
      {"burst", burst},
      {"coinspin", coinspin},
      {"streak", streak},
      {"flash", flash},
      {"shards", shards},
      {"hitring", hitring},
      {"goalicon", goalicon},
      {"hammer", hammer},
      {"cloud", cloud},
      {"drop", drop},
      {"twinkle", twinkleShape},
      {"confetti", confetti},
      {"panel", panel},
      {"balloon", balloon},
      {"plate", plate},
      {"roundplate", roundplate},
      {"itemicon", itemicon},
      {"icon", icon},
      {"glowring", glowring},
      {"gauge", gauge},
      {"face", face},
      {"bar", bar},
      {"roundbutton", roundbutton},
      {"offmark", offmark},
      {"ribbon", ribbon},
      {"stamp", stamp},
      {"coin", coin},
      {"piggy", piggy},
      {"rays", rays},
      {"shadow", shadow},
      {"coinplate", coinplate},
      {"bigstar", bigstar},
      {"laurel", laurel},
      {"continuepic", continuepic},
      {"hppanel", hppanel},
      {"portrait", portrait},
      {"puffcloud", puffcloud},
      {"window", window},
      {"rule", rule},
      {"button", button},
      {"counter", counter},
      {"counterflash", counterflash},
      {"hearts", hearts},
      {"itempic", itempic},
      {"badge", badge},
      {"popicon", popicon},
      {"arrow", arrow},
      {"spinner", spinner},
      {"disc", disc},
      {"blank", blank},
      {"playbutton", playbutton},
      {"mapscroll", mapscroll},
      {"pigbutton", pigbutton},
      {"newmark", newmark},
      {"mailbox", mailbox},
      {"giftbox", giftbox},
      {"tent", tent},
      {"book", book},
      {"wardrobe", wardrobe},
      {"adpic", adpic},
      {"pointer", pointer},
      {"bell", bell},
      {"reviewstar", reviewstar},
      {"tab", tab},
      {"cloudbutton", cloudbutton},
      {"card", card},
      {"stampmark", stampmark},
      {"datestamp", datestamp},
      {"stand", stand},
      {"present", present},
      {"settingicon", settingicon},
      {"row", row},
      {"barbg", barbg},
      {"hammericon", hammericon},
      {"areapic", areapic},
      {"levelbutton", levelbutton},
      {"background", background},
      {"launch", launch},
      {"cell", cell},
      {"boardframe", boardframe},
      {"timeup", timeup},
      {"versusbg", versusbg},
      {"vsmark", vsmark},
      {"shout", shout},
      {"tip", tip},
      {"resultband", resultband},
      {"cover", cover},
      {"stripe", stripe},
      {"editbox", editbox},
      {"helppage", helppage},
      {"talkballoon", talkballoon},
      {"emotion", emotion},
  };
  return table;
}

}  // namespace

// Answers from the same table drawAsset uses, so a manifest can be checked for unknown shapes
// without painting.
bool knowsShape(const std::string& shape) { return routines().count(shape) != 0; }

// Looks up the routine for the entry's shape and runs it on a fresh Ctx. An unknown shape returns
// false before the context is touched; true means only that a routine ran.
bool drawAsset(cairo_t* cr, const Asset& asset) {
  auto it = routines().find(asset.shape);
  if (it == routines().end()) return false;
  Ctx c{cr, asset, double(asset.width), double(asset.height)};
  // Routines leave colours, line caps, clips and operators changed, and the pair of save and
  // restore undoes that between pictures. The current path is not part of the saved state, so a
  // routine has to use up its own path.
  cairo_save(cr);
  it->second(c);
  cairo_restore(cr);
  return true;
}

}  // namespace assetgen
