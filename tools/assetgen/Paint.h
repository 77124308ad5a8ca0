// Drawing helpers shared by every picture: colours, paths and the house style
// (soft vertical gradients, a warm dark outline, a glossy highlight).
#pragma once

#include <cairo.h>

#include <cmath>
#include <string>

namespace assetgen {

constexpr double kPi = 3.14159265358979323846;

struct Rgb {
  double r = 1, g = 1, b = 1;
};

Rgb rgb(int r, int g, int b);
// "#rrggbb"; `fallback` when the text is not a colour.
Rgb parseColor(const std::string& hex, Rgb fallback);
Rgb mix(Rgb a, Rgb b, double t);
Rgb lighter(Rgb c, double t);  // towards white
Rgb darker(Rgb c, double t);   // towards the outline brown
Rgb hsv(double h, double s, double v);

// The outline and text browns of the whole game.
extern const Rgb kInk;
extern const Rgb kCream;

void setColor(cairo_t* cr, Rgb c, double alpha = 1.0);

// Paths (they only build the path; fill or stroke afterwards).
void roundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void circle(cairo_t* cr, double cx, double cy, double r);
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation = 0);
void heartPath(cairo_t* cr, double cx, double cy, double size);
void dropPath(cairo_t* cr, double cx, double cy, double size);
void leafPath(cairo_t* cr, double cx, double cy, double size);
void diamondPath(cairo_t* cr, double cx, double cy, double size);
void moonPath(cairo_t* cr, double cx, double cy, double r);
void triangleUp(cairo_t* cr, double cx, double cy, double size);

// Fills the current path with a top-light gradient of `base`, then strokes it
// in a darker shade. The path is consumed.
void fillStyled(cairo_t* cr, Rgb base, double lineWidth, double top, double bottom);
void fillStyled(cairo_t* cr, Rgb base, double lineWidth = 3.0);
// A soft white shine in the upper left of a shape of radius r at (cx, cy).
void gloss(cairo_t* cr, double cx, double cy, double r, double alpha = 0.55);
// Two eyes and a smile, `s` is the face width; mood 0 smile, 1 sad, 2 happy
// (closed eyes), 3 blinking.
void cuteFace(cairo_t* cr, double cx, double cy, double s, int mood = 0);
// A radial glow fading to transparent.
void glow(cairo_t* cr, double cx, double cy, double r, Rgb c, double alpha);
// Small four-point twinkle.
void twinkle(cairo_t* cr, double cx, double cy, double r, Rgb c, double alpha = 1.0);

// Named pictograms drawn in a box of size s centred at (cx, cy), in `c`.
// Names: heart, star, coin, plus, x, check, gear, note, speaker, back, lock,
// clock, cloud, play, gift, share, help, camera, setting, skull, skip, mail,
// globe, piggy, bean, up, down, arrow.
void glyph(cairo_t* cr, const std::string& name, double cx, double cy, double s, Rgb c);

}  // namespace assetgen
