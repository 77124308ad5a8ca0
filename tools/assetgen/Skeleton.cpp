/*
 * Builds jointed, animated pictures in memory and writes each as an atlas picture, its frame list
 * and a JSON skeleton. A rig function paints parts with cairo around their own origins, then adds
 * the bones, slots and animations that use them, gathered in one Rig. Painting has y pointing down
 * while bones, attachments and angles have y up; makePart makes that switch when it records a
 * part's centre. writeSkeleton picks the rig function by the asset's shape, checks the requested
 * animation names, packs the parts and writes the JSON last, after the atlas has succeeded. Region
 * names join the two outputs, so an attachment must use the name its part was made with.
 */
#include "Skeleton.h"

#include <cairo.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <vector>

#include "Art.h"
#include "Paint.h"
#include "Sheets.h"

namespace assetgen {

namespace {

// ------------------------------------------------------------------ parts

struct Part {
  std::string region;
  // Copies of a Part share this surface without taking a reference, so it is destroyed once,
  // through rig.parts.
  cairo_surface_t* image = nullptr;
  double centreX = 0, centreY = 0;  // image centre relative to the drawing origin, y up
  int w = 0, h = 0;
};

// Draws `paint` around the origin and crops it to its ink.
Part makePart(const std::string& region, const std::function<void(cairo_t*)>& paint) {
  // A recording surface without extents is unbounded: paint can draw at negative coordinates, and
  // the size is measured afterwards instead of being guessed. The recording is then replayed into
  // an image of the right size.
  cairo_surface_t* rec = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
  cairo_t* cr = cairo_create(rec);
  paint(cr);
  cairo_destroy(cr);
  double x0, y0, w, h;
  cairo_recording_surface_ink_extents(rec, &x0, &y0, &w, &h);
  // A drawing without ink still gets a 1 x 1 box, which the padding turns into a clear 5 x 5
  // picture, so the sizes below stay positive.
  if (w <= 0 || h <= 0) x0 = y0 = 0, w = h = 1;
  // Clear pixels on each side keep the soft edge of the ink away from the picture's border.
  const int pad = 2;
  double left = std::floor(x0) - pad, top = std::floor(y0) - pad;
  int iw = int(std::ceil(x0 + w) - std::floor(x0)) + 2 * pad;
  int ih = int(std::ceil(y0 + h) - std::floor(y0)) + 2 * pad;
  Part p;
  p.region = region;
  p.image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, iw, ih);
  cr = cairo_create(p.image);
  cairo_set_source_surface(cr, rec, -left, -top);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(p.image);
  cairo_surface_destroy(rec);
  p.w = iw;
  p.h = ih;
  // Ink from x = -30.4 to 30.4 gives left = -31 - 2 = -33 and iw = 62 + 4 = 66, so centreX is 0.
  // Ink from y = -80 to 0 gives top = -82 and ih = 84, so centreY is 40: above the origin, now
  // that y points up.
  p.centreX = left + iw / 2.0;
  p.centreY = -(top + ih / 2.0);
  return p;
}

// ------------------------------------------------------------------ JSON text

std::string num(double v) {
  char buf[32];
  // Values that would round to zero are replaced by 0.0 first; otherwise -0.003 would print as
  // "-0.00" and end up as "-0".
  std::snprintf(buf, sizeof buf, "%.2f", std::fabs(v) < 0.005 ? 0.0 : v);
  std::string s = buf;
  // Strips zeros after the decimal point and stops once the point itself is gone, so 1.50 becomes
  // "1.5" and 10.00 becomes "10", not "1".
  while (s.find('.') != std::string::npos && (s.back() == '0' || s.back() == '.')) {
    bool dot = s.back() == '.';
    s.pop_back();
    if (dot) break;
  }
  return s;
}

// Nothing is escaped, so the text must not contain quotes, backslashes or control characters.
std::string quote(const std::string& s) { return "\"" + s + "\""; }

// The position is relative to the parent bone, in figure points with y up. An empty parent marks
// the root, and toJson then leaves the key out.
struct Bone {
  std::string name, parent;
  double x = 0, y = 0;
};

// Places one atlas region on a slot's bone: x and y give the picture's centre measured from the
// bone's origin. The name is what show() keys refer to, while region is the frame's name in the
// atlas.
struct Attachment {
  std::string name, region;
  double x = 0, y = 0;
};

struct Slot {
  // The attachment named here is the one shown in the setup pose and has to be among the
  // attachments listed below.
  std::string name, bone, attachment;
  std::vector<Attachment> attachments;
};

// Keys of one timeline, already written as JSON objects.
using Keys = std::vector<std::string>;

// Collects timelines as finished JSON text. The methods append to the list of the given bone or
// slot and return the animation so that calls can be chained; keys are neither sorted nor merged,
// so they must be passed in rising time order. Bone and slot names are not checked against the
// rig.
struct Animation {
  // In seconds, and set by hand instead of being taken from the last key: idle_3 lasts 1.2
  // although its hip comes to rest at 0.9.
  double duration = 1;
  std::map<std::string, std::map<std::string, Keys>> bones;  // bone -> timeline -> keys
  std::map<std::string, std::map<std::string, Keys>> slots;

  // Angles are in degrees, counter-clockwise. An arm hanging straight down on the right swings
  // outwards with a positive angle and the left one with a negative angle, which is why paired arm
  // keys have opposite signs.
  Animation& rotate(const std::string& bone, std::initializer_list<std::pair<double, double>> keys) {
    for (auto [t, a] : keys)
      bones[bone]["rotate"].push_back("{\"time\":" + num(t) + ",\"angle\":" + num(a) + "}");
    return *this;
  }
  // The keys are offsets from the bone's setup position, not positions: 0, 0 means at rest.
  Animation& translate(const std::string& bone, std::initializer_list<std::array<double, 3>> keys) {
    for (auto k : keys)
      bones[bone]["translate"].push_back("{\"time\":" + num(k[0]) + ",\"x\":" + num(k[1]) +
                                         ",\"y\":" + num(k[2]) + "}");
    return *this;
  }
  Animation& scale(const std::string& bone, std::initializer_list<std::array<double, 3>> keys) {
    for (auto k : keys)
      bones[bone]["scale"].push_back("{\"time\":" + num(k[0]) + ",\"x\":" + num(k[1]) +
                                     ",\"y\":" + num(k[2]) + "}");
    return *this;
  }
  // Switches the slot to another of its attachments at the given time; the name must match one
  // listed in that slot.
  Animation& show(const std::string& slot, std::initializer_list<std::pair<double, const char*>> keys) {
    for (auto [t, n] : keys)
      slots[slot]["attachment"].push_back("{\"time\":" + num(t) + ",\"name\":" + quote(n) + "}");
    return *this;
  }
  // Colours are red, green, blue and alpha from 0 to 255.
  Animation& tint(const std::string& slot,
                  std::initializer_list<std::pair<double, std::array<int, 4>>> keys) {
    for (auto [t, c] : keys)
      slots[slot]["color"].push_back("{\"time\":" + num(t) + ",\"color\":[" + std::to_string(c[0]) + "," +
                                     std::to_string(c[1]) + "," + std::to_string(c[2]) + "," +
                                     std::to_string(c[3]) + "]}");
    return *this;
  }
};

struct Rig {
  std::vector<Bone> bones;
  std::vector<Slot> slots;
  std::map<std::string, Animation> animations;
  std::vector<Part> parts;
};

// Writes target -> timeline kind -> key array. The maps iterate in name order, so the same rig
// gives the same text on each run, whatever order the timelines were added in.
std::string timelines(const std::map<std::string, std::map<std::string, Keys>>& groups) {
  std::string out = "{";
  bool firstGroup = true;
  for (const auto& [target, lines] : groups) {
    out += std::string(firstGroup ? "" : ",") + "\n      " + quote(target) + ":{";
    firstGroup = false;
    bool firstLine = true;
    for (const auto& [kind, keys] : lines) {
      out += std::string(firstLine ? "" : ",") + quote(kind) + ":[";
      firstLine = false;
      for (size_t i = 0; i < keys.size(); ++i) out += (i ? "," : "") + keys[i];
      out += "]";
    }
    out += "}";
  }
  return out + "}";
}

// Bones and slots are arrays and keep the order of the rig's lists, whereas animations come out
// sorted by name. An animation without bone or slot timelines omits that key instead of writing an
// empty object.
std::string toJson(const Rig& rig) {
  std::ostringstream o;
  o << "{\n  \"format\": 1,\n  \"bones\": [";
  for (size_t i = 0; i < rig.bones.size(); ++i) {
    const Bone& b = rig.bones[i];
    o << (i ? "," : "") << "\n    {\"name\":" << quote(b.name);
    if (!b.parent.empty()) o << ",\"parent\":" << quote(b.parent);
    o << ",\"x\":" << num(b.x) << ",\"y\":" << num(b.y) << "}";
  }
  o << "\n  ],\n  \"slots\": [";
  for (size_t i = 0; i < rig.slots.size(); ++i) {
    const Slot& s = rig.slots[i];
    o << (i ? "," : "") << "\n    {\"name\":" << quote(s.name) << ",\"bone\":" << quote(s.bone)
      << ",\"attachment\":" << quote(s.attachment) << ",\"attachments\":{";
    for (size_t k = 0; k < s.attachments.size(); ++k) {
      const Attachment& a = s.attachments[k];
      o << (k ? "," : "") << quote(a.name) << ":{\"region\":" << quote(a.region) << ",\"x\":" << num(a.x)
        << ",\"y\":" << num(a.y) << "}";
    }
    o << "}}";
  }
  o << "\n  ],\n  \"animations\": {";
  bool first = true;
  for (const auto& [name, anim] : rig.animations) {
    o << (first ? "" : ",") << "\n    " << quote(name) << ": {\"duration\":" << num(anim.duration);
    first = false;
    if (!anim.bones.empty()) o << ",\n     \"bones\":" << timelines(anim.bones);
    if (!anim.slots.empty()) o << ",\n     \"slots\":" << timelines(anim.slots);
    o << "}";
  }
  o << "\n  }\n}\n";
  return o.str();
}

// ------------------------------------------------------------------ characters

// A figure 400 points tall: the game scales it (0.19 in play, 0.4 at home...).
constexpr double kFigure = 400;

// Lays out a figure from its height, paints its seven parts and defines its fourteen animations.
// With look.tall = 1, bodyRy is 79.2, bodyY 111.2, headY 248, neckY 180, armY 125.5 and shoulderY
// 154.3. Joint heights such as neckY and shoulderY differ from the picture heights headY and armY,
// so that heads and arms turn about their ends and not their middles.
void characterRig(Rig& rig, Who who, int number) {
  Look look = lookOf(who, number);
  const double H = kFigure, t = look.tall;
  // the same proportions as the portraits (Characters.cpp, struct Figure)
  const double headR = H * 0.2, footY = H * 0.045, footDx = H * 0.1, bodyRy = H * 0.198 * t;
  const double bodyY = H * 0.08 + bodyRy, armY = bodyY + bodyRy * 0.18, armDx = H * 0.17;
  const double headY = bodyY + bodyRy + headR * 0.72;
  const double shoulderY = armY + H * 0.072, neckY = headY - headR * 0.85;

  auto part = [&](const std::string& region, const char* kind, int mood) {
    // The lambda returns a copy of the new Part, so what the caller holds stays valid when later
    // parts make the vector grow.
    rig.parts.push_back(makePart(region, [&](cairo_t* cr) { drawPart(cr, who, number, kind, H, mood); }));
    return rig.parts.back();
  };
  Part foot = part("foot", "foot", 0), arm = part("arm", "arm", 0), body = part("body", "body", 0);
  // each face has its own ink box, so each keeps its own centre
  std::vector<Part> heads = {part("head", "head", 0), part("head_sad", "head", 1),
                             part("head_happy", "head", 2), part("head_blink", "head", 3)};

  // Parent positions are subtracted because a bone is placed relative to its parent. The feet hang
  // from the hip and not from the body, so a lean or squash of the body leaves them standing,
  // while moving the hip carries the whole figure.
  rig.bones = {{"root", "", 0, 0},
               {"hip", "root", 0, 0},
               {"body", "hip", 0, bodyY},
               {"head", "body", 0, neckY - bodyY},
               {"arm_l", "body", -armDx, shoulderY - bodyY},
               {"arm_r", "body", armDx, shoulderY - bodyY},
               {"foot_l", "hip", -footDx, footY},
               {"foot_r", "hip", footDx, footY}};
  auto at = [](const std::string& name, const Part& p, double dy) {
    return Attachment{name, name, p.centreX, p.centreY + dy};
  };
  // Pictures are drawn around the part's middle but hang on the joint, so they are shifted by the
  // difference: with look.tall = 1 the head goes up 68 from the neck and the arm goes down 28.8
  // from the shoulder.
  double headDy = headY - neckY, armDy = armY - shoulderY;
  Slot headSlot{"head", "head", "head", {}};
  for (const Part& h : heads) headSlot.attachments.push_back(at(h.region, h, headDy));
  // Left and right slots share one foot picture and one arm picture, so the atlas stores each of
  // them once.
  rig.slots = {{"foot_l", "foot_l", "foot", {{"foot", "foot", foot.centreX, foot.centreY}}},
               {"foot_r", "foot_r", "foot", {{"foot", "foot", foot.centreX, foot.centreY}}},
               {"arm_l", "arm_l", "arm", {{"arm", "arm", arm.centreX, arm.centreY + armDy}}},
               {"body", "body", "body", {{"body", "body", body.centreX, body.centreY}}},
               {"arm_r", "arm_r", "arm", {{"arm", "arm", arm.centreX, arm.centreY + armDy}}},
               headSlot};

  auto& A = rig.animations;
  auto blinkAt = [](Animation& a, double when) {
    // Writes the head's complete attachment timeline, starting at time 0, so it is not combined
    // with another show() on the head. Closing at 1.2 means opening again at 1.32.
    a.show("head", {{0, "head"}, {when, "head_blink"}, {when + 0.12, "head"}});
  };
  // idle: breathing, looking about, waving, a little hop
  {
    // The idle animations begin and end in the setup pose, so one can follow another without a
    // jump. Keep that when changing their keys.
    Animation a;
    a.duration = 1.6;
    a.scale("body", {{0, 1, 1}, {0.8, 0.98, 1.04}, {1.6, 1, 1}});
    a.translate("head", {{0, 0, 0}, {0.8, 0, 5}, {1.6, 0, 0}});
    a.rotate("arm_l", {{0, 0}, {0.8, -4}, {1.6, 0}}).rotate("arm_r", {{0, 0}, {0.8, 4}, {1.6, 0}});
    blinkAt(a, 1.2);
    A["idle_0"] = a;
  }
  {
    Animation a;
    a.duration = 2.0;
    a.rotate("head", {{0, 0}, {0.5, 10}, {1.0, 0}, {1.5, -10}, {2.0, 0}});
    a.scale("body", {{0, 1, 1}, {1.0, 0.98, 1.03}, {2.0, 1, 1}});
    blinkAt(a, 1.1);
    A["idle_1"] = a;
  }
  {
    Animation a;
    a.duration = 2.0;
    // At 130 degrees the hand is above the shoulder and out to the side; swinging between about
    // 105 and 135 makes the wave.
    a.rotate("arm_r", {{0, 0}, {0.3, 130}, {0.6, 105}, {0.9, 135}, {1.2, 105}, {1.6, 0}});
    a.rotate("head", {{0, 0}, {0.4, -6}, {1.4, -6}, {2.0, 0}});
    a.show("head", {{0, "head_happy"}, {1.6, "head"}});
    A["idle_2"] = a;
  }
  {
    Animation a;
    a.duration = 1.2;
    a.translate("hip", {{0, 0, 0}, {0.25, 0, 28}, {0.5, 0, 0}, {0.7, 0, 10}, {0.9, 0, 0}});
    // The body squashes just before take-off, stretches at the top at 0.25 and squashes again on
    // landing at 0.5, in step with the hip keys above. Width and height change in opposite
    // directions, so the bulk looks constant (1.06 x 0.94 is about 1).
    a.scale("body", {{0, 1, 1}, {0.1, 1.06, 0.94}, {0.25, 0.96, 1.05}, {0.5, 1.06, 0.94}, {0.7, 1, 1}});
    a.rotate("arm_l", {{0, 0}, {0.25, -40}, {0.6, 0}}).rotate("arm_r", {{0, 0}, {0.25, 40}, {0.6, 0}});
    blinkAt(a, 1.0);
    A["idle_3"] = a;
  }
  // tap: a happy jump with both arms up
  {
    Animation a;
    a.duration = 0.8;
    a.translate("hip", {{0, 0, 0}, {0.25, 0, 50}, {0.5, 0, 0}});
    a.scale("body", {{0, 1, 1}, {0.08, 1.1, 0.9}, {0.25, 0.95, 1.06}, {0.5, 1.08, 0.92}, {0.65, 1, 1}});
    // The arms stay up until 0.55, just after the hip has landed at 0.5, and come down in the
    // remaining time.
    a.rotate("arm_l", {{0, 0}, {0.2, -150}, {0.55, -150}, {0.8, 0}});
    a.rotate("arm_r", {{0, 0}, {0.2, 150}, {0.55, 150}, {0.8, 0}});
    a.show("head", {{0, "head_happy"}, {0.7, "head"}});
    A["tap_0"] = a;
    Animation w;  // a rival's wiggle
    w.duration = 1.0;
    w.rotate("body", {{0, 0}, {0.2, 12}, {0.4, -12}, {0.6, 12}, {0.8, -12}, {1.0, 0}});
    // The head is a child of the body and turns against it: 12 degrees one way and 8 back leave it
    // tilted by 4.
    w.rotate("head", {{0, 0}, {0.2, -8}, {0.4, 8}, {0.6, -8}, {0.8, 8}, {1.0, 0}});
    w.show("head", {{0, "head_happy"}, {0.9, "head"}});
    A["tap_3"] = w;
  }
  // walks: steps, bob and swinging arms; three speeds
  auto walk = [&](double d, double lift, bool skip) {
    Animation a;
    a.duration = d;
    // A cycle is four quarters: left foot up, down, right foot up, down. For walk(0.8, 14, false)
    // q is 0.2, so the left foot peaks at 0.2 and the right one at 0.6. The hip rises 14 x 0.45 =
    // 6.3 with each step, and since the feet hang from it, a lifted foot peaks at 20.3.
    double q = d / 4;
    a.translate("foot_l", {{0, 0, 0}, {q, 0, lift}, {2 * q, 0, 0}});
    a.translate("foot_r", {{2 * q, 0, 0}, {3 * q, 0, lift}, {4 * q, 0, 0}});
    a.translate("hip",
                {{0, 0, 0}, {q, 0, lift * 0.45}, {2 * q, 0, 0}, {3 * q, 0, lift * 0.45}, {4 * q, 0, 0}});
    // The swing has equal values at 0 and 4q, as do the lean below and the hip above, so the cycle
    // can repeat without a jerk.
    a.rotate("arm_l", {{0, 22}, {2 * q, -22}, {4 * q, 22}});
    a.rotate("arm_r", {{0, -22}, {2 * q, 22}, {4 * q, -22}});
    a.rotate("body", {{0, -3}, {2 * q, 3}, {4 * q, -3}});
    if (skip) {
      a.rotate("head", {{0, 6}, {2 * q, -6}, {4 * q, 6}});
      a.show("head", {{0, "head_happy"}});
    }
    return a;
  };
  A["walk_0"] = walk(0.8, 14, false);
  A["walk_1"] = walk(0.5, 10, false);
  A["walk_2"] = walk(1.0, 22, true);
  // lose: drooping, and the pose holds
  {
    Animation a;
    a.duration = 1.2;
    // Unlike the animations above, these timelines have no key that leads back to the setup pose;
    // adding one would undo the held droop.
    a.rotate("head", {{0, 0}, {0.6, -16}, {1.2, -18}});
    a.translate("head", {{0, 0, 0}, {0.6, 0, -10}});
    a.scale("body", {{0, 1, 1}, {0.6, 1.03, 0.94}});
    a.rotate("arm_l", {{0, 0}, {0.6, 12}}).rotate("arm_r", {{0, 0}, {0.6, -12}});
    a.show("head", {{0, "head_sad"}});
    A["lose_0"] = a;
  }
  // battle: punches, a cheer, a lean and a shake
  {
    Animation a;
    a.duration = 0.8;
    a.rotate("arm_r", {{0, 0}, {0.15, 95}, {0.3, 0}, {0.55, 95}, {0.7, 0}});
    // The key at 0.3 keeps the left arm still until the first right punch is over. Without it the
    // arm would drift up from time 0 towards its punch at 0.45.
    a.rotate("arm_l", {{0, 0}, {0.3, 0}, {0.45, -95}, {0.6, 0}});
    a.rotate("body", {{0, 0}, {0.15, -6}, {0.3, 0}, {0.45, 6}, {0.6, 0}});
    A["battle_0"] = a;
    Animation b;
    b.duration = 1.0;
    b.translate("hip", {{0, 0, 0}, {0.3, 0, 40}, {0.6, 0, 0}});
    b.rotate("arm_l", {{0, 0}, {0.25, -160}, {0.7, -160}, {1.0, 0}});
    b.rotate("arm_r", {{0, 0}, {0.25, 160}, {0.7, 160}, {1.0, 0}});
    b.show("head", {{0, "head_happy"}, {0.9, "head"}});
    A["battle_1"] = b;
    Animation c;
    c.duration = 1.2;
    // A negative angle leans to the right, and the hip shifts 8 points the same way, holding from
    // 0.3 to 0.9.
    c.rotate("body", {{0, 0}, {0.3, -10}, {0.9, -10}, {1.2, 0}});
    c.translate("hip", {{0, 0, 0}, {0.3, 8, 0}, {0.9, 8, 0}, {1.2, 0, 0}});
    c.rotate("arm_l", {{0, 0}, {0.3, -30}, {0.9, -30}, {1.2, 0}})
        .rotate("arm_r", {{0, 0}, {0.3, 30}, {0.9, 30}, {1.2, 0}});
    blinkAt(c, 0.6);
    A["battle_2"] = c;
    Animation d;
    d.duration = 0.6;
    d.translate("hip", {{0, 0, 0}, {0.1, -6, 0}, {0.2, 6, 0}, {0.3, -6, 0}, {0.4, 6, 0}, {0.5, 0, 0}});
    d.scale("body", {{0, 1, 1}, {0.3, 1.04, 0.97}, {0.6, 1, 1}});
    A["battle_3"] = d;
  }
}

// ------------------------------------------------------------------ effects

void veggieRig(Rig& rig, const std::string& kind) {
  // Any word other than "carrot" draws the round green vegetable.
  bool carrot = kind == "carrot";
  rig.parts.push_back(makePart("veggie", [&](cairo_t* cr) {
    if (carrot) {
      // Here y points down: the broad end is at the top, around y = -55, and the tip is at y =
      // 110.
      cairo_move_to(cr, -55, -40);
      cairo_curve_to(cr, -60, 20, -15, 100, 0, 110);
      cairo_curve_to(cr, 15, 100, 60, 20, 55, -40);
      cairo_curve_to(cr, 40, -60, -40, -60, -55, -40);
      cairo_close_path(cr);
      fillStyled(cr, rgb(245, 140, 50), 4);
      for (int k = 0; k < 3; ++k) {
        cairo_move_to(cr, -30 + k * 12, 10 + k * 25);
        cairo_line_to(cr, -15 + k * 12, 10 + k * 25);
      }
      setColor(cr, rgb(200, 100, 30));
      cairo_set_line_width(cr, 3);
      cairo_stroke(cr);
      cuteFace(cr, 0, -10, 70, 2);
    } else {
      circle(cr, 0, 0, 80);
      fillStyled(cr, rgb(150, 210, 100), 4);
      for (int k = -1; k <= 1; ++k) {
        cairo_move_to(cr, k * 30, 70);
        cairo_curve_to(cr, k * 40, 20, k * 30, -30, k * 10, -70);
      }
      setColor(cr, rgb(110, 170, 70));
      cairo_set_line_width(cr, 4);
      cairo_stroke(cr);
      cuteFace(cr, 0, 5, 80, 2);
      gloss(cr, 0, 0, 75, 0.35);
    }
  }));
  // Taken as a copy because the next push_back may move the vector's elements.
  Part body = rig.parts.back();
  rig.parts.push_back(makePart("leaves", [&](cairo_t* cr) {
    for (int k = -1; k <= 1; ++k) {
      // Save and restore keep the turns from adding up. Each leaf is drawn above the origin and
      // fans out about it by 0.45 radians, roughly 26 degrees, so the bone's origin is the foot of
      // the leaves and they sway from there.
      cairo_save(cr);
      cairo_rotate(cr, k * 0.45);
      ellipse(cr, 0, -40, 16, 42);
      fillStyled(cr, carrot ? rgb(110, 190, 60) : rgb(120, 200, 90), 3);
      cairo_restore(cr);
    }
  }));
  Part leaves = rig.parts.back();
  // Height of the crown above the part's origin: the circle has radius 80, and the carrot's top
  // edge reaches about 55, so its leaves start slightly inside it.
  double top = carrot ? 50 : 80;
  // The carrot's tip lies 110 below its origin, so raising the bone by 110 puts the tip at the
  // root's height.
  rig.bones = {{"root", "", 0, 0}, {"veggie", "root", 0, 110}, {"leaves", "veggie", 0, top}};
  rig.slots = {{"leaves", "leaves", "leaves", {{"leaves", "leaves", leaves.centreX, leaves.centreY}}},
               {"veggie", "veggie", "veggie", {{"veggie", "veggie", body.centreX, body.centreY}}}};
  Animation a;
  a.duration = 1.0;
  a.translate("veggie", {{0, 0, 0}, {0.25, 0, 30}, {0.5, 0, 0}, {0.75, 0, 14}, {1.0, 0, 0}});
  // The squash falls on the landings at 0, 0.5 and 1, the stretch on the hops between them. The
  // first and last keys are equal, so the bounce loops smoothly even though it does not start in
  // the setup pose.
  a.scale("veggie",
          {{0, 1.06, 0.94}, {0.25, 0.96, 1.05}, {0.5, 1.08, 0.92}, {0.75, 0.98, 1.02}, {1.0, 1.06, 0.94}});
  a.rotate("leaves", {{0, 12}, {0.5, -12}, {1.0, 12}});
  rig.animations["animation"] = a;
}

void rainbowRig(Rig& rig) {
  rig.parts.push_back(makePart("ring", [&](cairo_t* cr) {
    for (int k = 0; k < 7; ++k) {
      // Starts the arc afresh, so that no straight line joins it to an earlier point.
      cairo_new_sub_path(cr);
      cairo_arc(cr, 0, 0, 120, k * 2 * kPi / 7, (k + 1) * 2 * kPi / 7);
      Rgb c = beanColor(k);
      cairo_set_source_rgba(cr, c.r, c.g, c.b, 0.85);
      cairo_set_line_width(cr, 26);
      cairo_stroke(cr);
    }
    glow(cr, 0, 0, 110, {1, 1, 1}, 0.5);
  }));
  Part ring = rig.parts.back();
  rig.parts.push_back(makePart("spark", [&](cairo_t* cr) { twinkle(cr, 0, 0, 30, rgb(255, 250, 200)); }));
  Part spark = rig.parts.back();
  rig.bones = {{"root", "", 0, 0}, {"ring", "root", 0, 0}};
  rig.slots = {{"ring", "ring", "ring", {{"ring", "ring", ring.centreX, ring.centreY}}}};
  for (int k = 0; k < 6; ++k) {
    std::string name = "spark_" + std::to_string(k);
    double a = k * kPi / 3;
    // Sparks sit 60 degrees apart at radius 140, just outside the ring, whose 26 wide stroke
    // around radius 120 ends at 133. As children of the ring bone they turn and grow with it.
    rig.bones.push_back({name, "ring", std::cos(a) * 140, std::sin(a) * 140});
    // Six slots share one picture, but each needs its own slot so that tint() can fade it
    // separately.
    rig.slots.push_back({name, name, "spark", {{"spark", "spark", spark.centreX, spark.centreY}}});
  }
  Animation a;
  a.duration = 1.4;
  // A full clockwise turn ends looking as it began, so the loop shows no jump.
  a.rotate("ring", {{0, 0}, {0.7, -180}, {1.4, -360}});
  a.scale("ring", {{0, 0.6, 0.6}, {0.35, 1.1, 1.1}, {0.7, 1, 1}, {1.05, 1.1, 1.1}, {1.4, 0.6, 0.6}});
  for (int k = 0; k < 6; ++k) {
    std::string name = "spark_" + std::to_string(k);
    // The sparks light up one after another: number 3 is brightest at 0.6 and gone at 0.9. The
    // last one fades out at 1.3, inside the 1.4 duration; a larger step or more sparks would need
    // a longer animation.
    double off = k * 0.2;
    a.tint(name, {{0, {255, 255, 255, 0}}, {off, {255, 255, 255, 255}}, {off + 0.3, {255, 255, 255, 0}}});
  }
  rig.animations["animation"] = a;
}

void crossRig(Rig& rig) {
  // the row and column of item 1: nine cells each way
  rig.parts.push_back(makePart("beam", [&](cairo_t* cr) {
    cairo_pattern_t* g = cairo_pattern_create_linear(-340, 0, 340, 0);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.9, 0.5, 0);
    cairo_pattern_add_color_stop_rgba(g, 0.2, 1, 0.95, 0.6, 0.9);
    cairo_pattern_add_color_stop_rgba(g, 0.5, 1, 1, 0.95, 1);
    cairo_pattern_add_color_stop_rgba(g, 0.8, 1, 0.95, 0.6, 0.9);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.9, 0.5, 0);
    roundRect(cr, -340, -30, 680, 60, 30);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    // Drops this function's own reference; the cairo context holds its own for as long as it uses
    // the pattern.
    cairo_pattern_destroy(g);
  }));
  Part beam = rig.parts.back();
  rig.parts.push_back(makePart("star", [&](cairo_t* cr) { twinkle(cr, 0, 0, 70, rgb(255, 240, 150)); }));
  Part star = rig.parts.back();
  rig.bones = {{"root", "", 0, 0}, {"row", "root", 0, 0}, {"column", "root", 0, 0}, {"star", "root", 0, 0}};
  rig.bones[2].x = 0;
  rig.slots = {{"row", "row", "beam", {{"beam", "beam", beam.centreX, beam.centreY}}},
               {"column", "column", "beam", {{"beam", "beam", beam.centreX, beam.centreY}}},
               {"star", "star", "star", {{"star", "star", star.centreX, star.centreY}}}};
  Animation a;
  a.duration = 0.6;
  // Bones have no setup angle here, so this single key is what turns the shared beam picture
  // upright. In the setup pose row and column lie on top of each other.
  a.rotate("column", {{0, 90}});
  // Only the second factor changes, so the beam keeps its length while its thickness pulses
  // between 0.7 and 1.2 times its size.
  a.scale("row", {{0, 1, 0.7}, {0.3, 1, 1.2}, {0.6, 1, 0.7}});
  a.scale("column", {{0, 1, 0.7}, {0.3, 1, 1.2}, {0.6, 1, 0.7}});
  a.rotate("star", {{0, 0}, {0.6, -90}});
  a.scale("star", {{0, 0.8, 0.8}, {0.3, 1.2, 1.2}, {0.6, 0.8, 0.8}});
  rig.animations["animation"] = a;
}

}  // namespace

// The asset's name must end in ".json", and the target folder must already exist for the JSON to
// be written. The error pointer may be null in the checks made here.
bool writeSkeleton(const Asset& asset, const std::string& outDir, std::string* error) {
  Rig rig;
  std::string who = asset.param("who");
  if (asset.shape == "character") {
    Who w = who == "rabbit" ? Who::Rabbit : who == "sheep" ? Who::Sheep : Who::Rival;
    characterRig(rig, w, int(asset.index(0, 0)));
  } else if (asset.shape == "veggie") {
    veggieRig(rig, asset.values.empty() ? "carrot" : asset.values[0].word);
  } else if (asset.shape == "rainbowring") {
    rainbowRig(rig);
  } else if (asset.shape == "crossbeam") {
    crossRig(rig);
  } else {
    if (error) *error = "unknown skeleton shape '" + asset.shape + "'";
    return false;
  }
  // Every animation the callers name must exist.
  std::string anims = asset.param("anims");
  // Walks a comma-separated list and skips empty names. For "idle_0,tap_0" the first comma is at
  // 6, so the second name starts at 7 and runs to the end of the text.
  for (size_t at = 0; at < anims.size();) {
    size_t comma = anims.find(',', at);
    std::string name = anims.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
    if (!name.empty() && !rig.animations.count(name)) {
      if (error) *error = "no animation " + name;
      return false;
    }
    at = comma == std::string::npos ? anims.size() : comma + 1;
  }
  std::string path = outDir + "/" + asset.name;  // ".../talk_usa_00.json"
  // Cuts off the five characters of ".json" without looking at them.
  std::string base = path.substr(0, path.size() - 5);
  std::string dir = base.substr(0, base.rfind('/'));
  std::string stem = base.substr(base.rfind('/') + 1);
  std::vector<PackedFrame> frames;
  for (const auto& p : rig.parts) frames.emplace_back(p.region, p.image, p.w, p.h);
  int width = 512;
  // Starts at 512 and doubles the width while the parts do not fit or the sheet would be taller
  // than wide: a height of 700 at 512 leads to another try at 1024. At 2048 a taller sheet is
  // accepted, and only -1 counts as failure.
  int height = packFrames(frames, width, 2);
  while ((height < 0 || height > width) && width < 2048) height = packFrames(frames, width *= 2, 2);
  if (height < 0 && error) *error = "parts do not fit an atlas 2048 wide";
  bool ok = height > 0 && writeSheet(dir, stem, frames, width, height, error, ".atlas");
  // The frames merely borrow these surfaces, so they are released after writeSheet has read them.
  for (auto& p : rig.parts) cairo_surface_destroy(p.image);
  if (!ok) return false;
  std::ofstream json(path, std::ios::binary);
  json << toJson(rig);
  if (!json) {
    if (error) *error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace assetgen
