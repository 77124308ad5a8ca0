// The cast: the rabbit in its costumes, the farm rivals and the sheep, drawn
// from a few round parts so that portraits and skeleton parts match.
#include <algorithm>

#include "Art.h"

namespace assetgen {

// The number picks a rabbit costume (0 to 20) or a rival (0 to 10) and is clamped to the rows of
// its table, so rabbit 25 gives costume 20; the sheep ignores it. Fields that a branch leaves
// alone keep the defaults of Look, such as tall 1.0.
Look lookOf(Who who, int n) {
  Look l;
  if (who == Who::Rabbit) {
    l.fur = rgb(255, 252, 246);
    l.belly = rgb(255, 230, 236);
    l.ears = 0;
    // Costumes: an outfit colour and a hat each.
    static const int outfits[21][3] = {
        {120, 190, 90},  {240, 130, 70},  {110, 170, 230}, {240, 200, 70},  {200, 110, 200}, {90, 190, 180},
        {240, 110, 120}, {150, 120, 90},  {250, 170, 200}, {100, 130, 210}, {170, 210, 90},  {230, 90, 70},
        {255, 220, 140}, {130, 200, 240}, {190, 150, 230}, {250, 250, 250}, {120, 110, 170}, {250, 180, 60},
        {90, 160, 110},  {240, 150, 170}, {255, 215, 80}};
    n = std::clamp(n, 0, 20);
    l.outfit = rgb(outfits[n][0], outfits[n][1], outfits[n][2]);
    l.accent = lighter(l.outfit, 0.3);
    // Costume 0 goes bareheaded and the rest cycle through hats 1 to 8: costume 8 gets 8, costume
    // 9 starts again at 1, and costume 20 gets 1 + 19 % 8 = 4, the crown.
    l.hat = n == 0 ? 0 : 1 + (n - 1) % 8;
    if (n == 15) l.tall = 1.7;  // the snowman suit stands tall
    return l;
  }
  if (who == Who::Sheep) {
    l.fur = rgb(250, 248, 240);
    l.belly = rgb(60, 55, 60);
    l.outfit = rgb(250, 248, 240);
    l.accent = rgb(255, 200, 210);
    l.ears = 5;
    return l;
  }
  // Rivals: chick, piglet, cat, puppy, calf, goat, duck, mouse, pony, owl, fox.
  struct R {
    // The rows below fill these fields by position, so the order must match. The last two are
    // codes of Look: the first row ends in 6, 3, wing tufts and a beak.
    int fur[3], belly[3], outfit[3], ears, snout;
  };
  static const R rivals[11] = {{{255, 220, 80}, {255, 240, 170}, {240, 120, 60}, 6, 3},
                               {{255, 190, 200}, {255, 220, 226}, {120, 180, 230}, 2, 1},
                               {{240, 180, 110}, {255, 236, 210}, {110, 190, 120}, 2, 0},
                               {{200, 150, 100}, {245, 225, 200}, {230, 90, 90}, 3, 2},
                               {{250, 250, 250}, {255, 215, 215}, {90, 140, 200}, 4, 2},
                               {{235, 230, 215}, {250, 248, 240}, {180, 120, 200}, 4, 2},
                               {{255, 255, 245}, {255, 250, 230}, {100, 170, 230}, 6, 3},
                               {{190, 190, 200}, {240, 220, 225}, {240, 170, 70}, 1, 0},
                               {{180, 120, 80}, {230, 200, 170}, {200, 70, 90}, 2, 2},
                               {{160, 130, 100}, {235, 220, 190}, {110, 150, 100}, 6, 3},
                               {{240, 130, 60}, {255, 240, 225}, {120, 100, 180}, 2, 2}};
  n = std::clamp(n, 0, 10);
  const R& r = rivals[n];
  l.fur = rgb(r.fur[0], r.fur[1], r.fur[2]);
  l.belly = rgb(r.belly[0], r.belly[1], r.belly[2]);
  l.outfit = rgb(r.outfit[0], r.outfit[1], r.outfit[2]);
  l.accent = lighter(l.outfit, 0.3);
  l.ears = r.ears;
  l.snout = r.snout;
  l.hat = 0;
  if (n == 8) l.tall = 1.35;  // the pony stands tall
  if (n == 7 || n == 10) l.tall = 0.85;
  return l;
}

namespace {

// Draws one ear for the head centred at (x, y) with radius r. side is -1 or 1 and mirrors the
// horizontal offsets and the tilt. An ears code with no case draws nothing.
void ear(cairo_t* cr, const Look& l, double x, double y, double r, int side) {
  double lw = std::max(1.5, r * 0.06);
  switch (l.ears) {
    case 0: {  // long rabbit ears
      cairo_save(cr);
      // The ear turns about a pivot inside the head outline, which hides its root. It runs from
      // 0.1 r below the pivot to 1.6 r above it, so the tip is about 2.3 r above the head centre,
      // and figureExtent counts on that.
      cairo_translate(cr, x + side * r * 0.38, y - r * 0.7);
      cairo_rotate(cr, side * 0.18);
      ellipse(cr, 0, -r * 0.75, r * 0.26, r * 0.85);
      fillStyled(cr, l.fur, lw);
      ellipse(cr, 0, -r * 0.7, r * 0.13, r * 0.6);
      setColor(cr, rgb(255, 190, 200));
      cairo_fill(cr);
      cairo_restore(cr);
      break;
    }
    case 1:
      circle(cr, x + side * r * 0.75, y - r * 0.7, r * 0.42);
      fillStyled(cr, l.fur, lw);
      circle(cr, x + side * r * 0.75, y - r * 0.7, r * 0.24);
      setColor(cr, rgb(255, 190, 200));
      cairo_fill(cr);
      break;
    case 2:
      cairo_move_to(cr, x + side * r * 0.25, y - r * 0.85);
      cairo_line_to(cr, x + side * r * 0.8, y - r * 1.3);
      cairo_line_to(cr, x + side * r * 0.92, y - r * 0.45);
      cairo_close_path(cr);
      fillStyled(cr, l.fur, lw);
      break;
    case 3:
      cairo_save(cr);
      cairo_translate(cr, x + side * r * 0.85, y - r * 0.2);
      cairo_rotate(cr, side * 0.35);
      ellipse(cr, 0, 0, r * 0.28, r * 0.6);
      fillStyled(cr, darker(l.fur, 0.25), lw);
      cairo_restore(cr);
      break;
    case 4:
      cairo_move_to(cr, x + side * r * 0.3, y - r * 0.8);
      cairo_curve_to(cr, x + side * r * 0.45, y - r * 1.35, x + side * r * 0.7, y - r * 1.3,
                     x + side * r * 0.75, y - r * 1.2);
      cairo_line_to(cr, x + side * r * 0.55, y - r * 0.7);
      cairo_close_path(cr);
      fillStyled(cr, rgb(240, 220, 170), lw);
      ellipse(cr, x + side * r * 0.95, y - r * 0.35, r * 0.3, r * 0.14);
      fillStyled(cr, l.fur, lw);
      break;
    case 5:
      ellipse(cr, x + side * r * 0.95, y - r * 0.1, r * 0.25, r * 0.13);
      fillStyled(cr, l.belly, lw);
      break;
    case 6:
      cairo_move_to(cr, x + side * r * 0.1, y - r * 0.95);
      cairo_curve_to(cr, x + side * r * 0.2, y - r * 1.35, x + side * r * 0.4, y - r * 1.3,
                     x + side * r * 0.35, y - r * 0.9);
      cairo_close_path(cr);
      fillStyled(cr, l.fur, lw);
      break;
  }
}

// Draws the headgear for a head centred at (x, y) with radius r. Code 0 has no case and leaves the
// head bare.
void hat(cairo_t* cr, const Look& l, double x, double y, double r) {
  double lw = std::max(1.5, r * 0.06);
  Rgb c = l.outfit;
  switch (l.hat) {
    case 1:  // straw hat
      ellipse(cr, x, y - r * 0.72, r * 1.05, r * 0.22);
      fillStyled(cr, rgb(245, 210, 120), lw);
      ellipse(cr, x, y - r * 0.9, r * 0.55, r * 0.32);
      fillStyled(cr, rgb(245, 210, 120), lw);
      cairo_rectangle(cr, x - r * 0.54, y - r * 0.86, r * 1.08, r * 0.12);
      setColor(cr, c);
      cairo_fill(cr);
      break;
    case 2:  // cap
      cairo_new_sub_path(cr);
      cairo_arc(cr, x, y - r * 0.55, r * 0.62, kPi, 2 * kPi);
      cairo_close_path(cr);
      fillStyled(cr, c, lw);
      ellipse(cr, x + r * 0.55, y - r * 0.56, r * 0.45, r * 0.1);
      fillStyled(cr, darker(c, 0.2), lw);
      break;
    case 3:  // bow
      for (int s : {-1, 1}) {
        cairo_move_to(cr, x + r * 0.45, y - r * 0.85);
        cairo_line_to(cr, x + r * 0.45 + s * r * 0.4, y - r * 1.05);
        cairo_line_to(cr, x + r * 0.45 + s * r * 0.4, y - r * 0.62);
        cairo_close_path(cr);
        fillStyled(cr, c, lw);
      }
      circle(cr, x + r * 0.45, y - r * 0.84, r * 0.12);
      fillStyled(cr, lighter(c, 0.2), lw);
      break;
    case 4:  // crown
      cairo_move_to(cr, x - r * 0.45, y - r * 0.75);
      // Steps from -0.45 r to 0.45 r: even steps rise to 1.2 r and odd ones drop to 0.95 r, giving
      // three points with two dips between.
      for (int i = 0; i <= 4; ++i)
        cairo_line_to(cr, x - r * 0.45 + i * r * 0.225, y - r * ((i % 2) ? 0.95 : 1.2));
      cairo_line_to(cr, x + r * 0.45, y - r * 0.75);
      cairo_close_path(cr);
      fillStyled(cr, rgb(255, 210, 60), lw);
      break;
    case 5:  // flower
      for (int i = 0; i < 5; ++i) {
        double a = i * 2 * kPi / 5;
        circle(cr, x - r * 0.5 + std::cos(a) * r * 0.15, y - r * 0.8 + std::sin(a) * r * 0.15, r * 0.13);
      }
      fillStyled(cr, c, lw * 0.7);
      circle(cr, x - r * 0.5, y - r * 0.8, r * 0.08);
      setColor(cr, rgb(255, 220, 80));
      cairo_fill(cr);
      break;
    case 6:  // scarf (drawn at the neck)
      roundRect(cr, x - r * 0.7, y + r * 0.78, r * 1.4, r * 0.28, r * 0.12);
      fillStyled(cr, c, lw);
      break;
    case 7:  // beret
      ellipse(cr, x - r * 0.1, y - r * 0.78, r * 0.75, r * 0.28);
      fillStyled(cr, c, lw);
      circle(cr, x - r * 0.1, y - r * 1.08, r * 0.07);
      setColor(cr, darker(c, 0.3));
      cairo_fill(cr);
      break;
    case 8:  // helmet
      cairo_new_sub_path(cr);
      cairo_arc(cr, x, y - r * 0.35, r * 0.85, kPi * 1.05, kPi * 1.95);
      cairo_close_path(cr);
      fillStyled(cr, c, lw);
      twinkle(cr, x - r * 0.3, y - r * 0.85, r * 0.15, {1, 1, 1});
      break;
  }
}

}  // namespace

// Paints back to front: ears, then the head over their roots, then face, snout and hat. The ears
// code also chooses the kind of face: 5 takes the sheep branch and returns early, so mood, snout
// and hat have no effect there.
void drawHead(cairo_t* cr, const Look& l, double x, double y, double r, int mood) {
  double lw = std::max(1.5, r * 0.06);
  ear(cr, l, x, y, r, -1);
  ear(cr, l, x, y, r, 1);
  if (l.ears == 5) {  // the sheep's wool cloud around a dark face
    // Nine overlapping circles, 40 degrees apart, make a ring of wool. The face ellipse drawn next
    // covers its open middle, so it must come second.
    for (int i = 0; i < 9; ++i) {
      double a = i * 2 * kPi / 9;
      circle(cr, x + std::cos(a) * r * 0.8, y + std::sin(a) * r * 0.75, r * 0.38);
    }
    fillStyled(cr, l.fur, lw);
    ellipse(cr, x, y + r * 0.1, r * 0.62, r * 0.7);
    fillStyled(cr, l.belly, lw);
    double s = r * 1.2;
    for (int side : {-1, 1}) {
      circle(cr, x + side * s * 0.2, y, s * 0.07);
      setColor(cr, {1, 1, 1});
      cairo_fill(cr);
    }
    return;
  }
  ellipse(cr, x, y, r, r * 0.92);
  fillStyled(cr, l.fur, lw);
  ellipse(cr, x, y + r * 0.3, r * 0.6, r * 0.45);
  setColor(cr, l.belly, 0.6);
  cairo_fill(cr);
  cuteFace(cr, x, y + r * 0.05, r * 1.3, mood);
  if (l.snout == 1) {
    ellipse(cr, x, y + r * 0.32, r * 0.3, r * 0.2);
    fillStyled(cr, darker(l.fur, 0.15), lw * 0.8);
    for (int s : {-1, 1}) {
      ellipse(cr, x + s * r * 0.1, y + r * 0.32, r * 0.05, r * 0.08);
      setColor(cr, darker(l.fur, 0.6));
      cairo_fill(cr);
    }
  } else if (l.snout == 2) {
    ellipse(cr, x, y + r * 0.3, r * 0.12, r * 0.08);
    setColor(cr, darker(l.fur, 0.7));
    cairo_fill(cr);
  } else if (l.snout == 3) {
    cairo_move_to(cr, x - r * 0.18, y + r * 0.2);
    cairo_line_to(cr, x + r * 0.18, y + r * 0.2);
    cairo_line_to(cr, x, y + r * 0.42);
    cairo_close_path(cr);
    fillStyled(cr, rgb(250, 160, 50), lw * 0.8);
  } else if (l.ears == 0) {
    ellipse(cr, x, y + r * 0.2, r * 0.07, r * 0.05);
    setColor(cr, rgb(240, 130, 150));
    cairo_fill(cr);
  }
  hat(cr, l, x, y, r);
}

// Part geometry of a figure `H` tall standing at (cx, baseY), y down.
struct Figure {
  double H, headR, lw;
  double footY, footDx, bodyY, bodyRx, bodyRy, armY, armDx, headY;
  // Stacks the parts upwards from the base line. Only the body stretches with tall; head and feet
  // depend on the height alone. With height 100 and tall 1, bodyRy is 19.8, bodyY is 8 + 19.8 =
  // 27.8 and headY is 27.8 + 19.8 + 14.4 = 62.
  Figure(double height, double tall) {
    H = height;
    double t = tall;
    headR = H * 0.2;
    lw = std::max(1.5, H * 0.012);
    // Equals the vertical radius of the foot in drawPart, so the sole rests on the base line;
    // change both together.
    footY = H * 0.045;  // heights above the base line
    footDx = H * 0.1;
    bodyRx = H * 0.17;
    bodyRy = H * 0.198 * t;
    bodyY = H * 0.08 + bodyRy;
    armY = bodyY + bodyRy * 0.18;
    armDx = H * 0.17;
    // The head centre is 0.72 head radii above the body while the head reaches 0.92 down, so the
    // two overlap and leave no gap at the neck.
    headY = bodyY + bodyRy + headR * 0.72;
  }
};

// The constants repeat the sums in Figure as shares of the height: the head centre is at 0.224 +
// 0.396 * tall, and long ears add 2.3 head radii, or 0.46, which makes 0.684. A plain rabbit thus
// stands 1.08 times its height and costume 15 about 1.36 times. A change to Figure or to the long
// ears must be carried over here.
double figureExtent(Who who, int number) {
  Look l = lookOf(who, number);
  // from the soles to the tip of the ears (rabbit) or the head's top
  return (l.ears == 0 ? 0.684 : 0.56) + 0.396 * l.tall;
}

// Draws one part around the origin, with y pointing down; the caller moves it into place. An
// unknown part name draws nothing, and mood matters only for the head.
void drawPart(cairo_t* cr, Who who, int number, const std::string& part, double height, int mood) {
  Look l = lookOf(who, number);
  Figure f(height, l.tall);
  double H = f.H, lw = f.lw;
  if (part == "foot") {
    ellipse(cr, 0, 0, H * 0.085, H * 0.045);
    fillStyled(cr, who == Who::Sheep ? l.belly : darker(l.fur, 0.08), lw);
  } else if (part == "arm") {
    ellipse(cr, 0, 0, H * 0.05, H * 0.09);
    fillStyled(cr, who == Who::Sheep ? l.belly : l.fur, lw);
  } else if (part == "body") {
    double rx = f.bodyRx, ry = f.bodyRy;
    if (who == Who::Sheep) {
      for (int i = 0; i < 7; ++i) {
        double a = i * 2 * kPi / 7;
        circle(cr, std::cos(a) * H * 0.15, std::sin(a) * H * 0.12 * l.tall, H * 0.11);
      }
      fillStyled(cr, l.fur, lw);
      return;
    }
    ellipse(cr, 0, 0, rx, ry);
    fillStyled(cr, l.fur, lw);
    // The clip holds the overalls inside the body ellipse, so the rectangles may run past it.
    // cairo_clip uses up the path, and only the restore below lifts the clip again.
    cairo_save(cr);
    ellipse(cr, 0, 0, rx, ry);
    cairo_clip(cr);
    cairo_rectangle(cr, -rx * 1.2, -ry * 0.1, rx * 2.4, ry * 2);  // overalls
    setColor(cr, l.outfit);
    cairo_fill(cr);
    for (int s : {-1, 1}) {
      cairo_rectangle(cr, s * H * 0.08 - H * 0.02, -ry, H * 0.04, ry);
      cairo_fill(cr);
    }
    circle(cr, 0, ry * 0.35, H * 0.02);
    setColor(cr, lighter(l.outfit, 0.5));
    cairo_fill(cr);
    cairo_restore(cr);
    // Draws the outline over the edge of the overalls. It waits for the restore because the clip
    // would cut off the outer half of the line.
    ellipse(cr, 0, 0, rx, ry);
    setColor(cr, darker(l.fur, 0.55));
    cairo_set_line_width(cr, lw);
    cairo_stroke(cr);
  } else if (part == "head") {
    drawHead(cr, l, 0, 0, f.headR, mood);
  }
}

// Takes positions from a Figure built with the same height and look as in drawPart, so parts and
// places fit. Order matters: the body covers the tops of the feet, the arms lie on the body, and
// the head comes last, which keeps a scarf visible.
void drawCharacter(cairo_t* cr, Who who, int number, double cx, double baseY, double height, int mood) {
  Look l = lookOf(who, number);
  Figure f(height, l.tall);
  // Figure counts heights upwards from baseY while y points down here, hence the minus. Save and
  // restore keep one part's shift from adding to the next.
  auto at = [&](double dx, double up, const char* part, int m) {
    cairo_save(cr);
    cairo_translate(cr, cx + dx, baseY - up);
    drawPart(cr, who, number, part, height, m);
    cairo_restore(cr);
  };
  at(-f.footDx, f.footY, "foot", 0);
  at(f.footDx, f.footY, "foot", 0);
  at(0, f.bodyY, "body", 0);
  at(-f.armDx, f.armY, "arm", 0);
  at(f.armDx, f.armY, "arm", 0);
  at(0, f.headY, "head", mood);
}

}  // namespace assetgen
