// Picture routines: one per manifest shape. Each draws an asset into a
// transparent surface of the asset's size.
#pragma once

#include <cairo.h>

#include <string>

#include "Manifest.h"
#include "Paint.h"

namespace assetgen {

// Draws `asset` into `cr` (a surface of asset.width x asset.height).
// Returns false when the shape is unknown.
bool drawAsset(cairo_t* cr, const Asset& asset);
bool knowsShape(const std::string& shape);

// The piece tint table of the game (kind -> colour; white for others).
Rgb beanColor(int kind);

// Characters, shared by portraits, story pictures and skeleton parts.
enum class Who { Rabbit, Rival, Sheep };
struct Look {
  Rgb fur, belly, accent, outfit;
  int ears = 0;   // 0 long up, 1 round, 2 pointed, 3 floppy, 4 horns, 5 tiny, 6 wing tufts
  int snout = 0;  // 0 none, 1 pig, 2 muzzle, 3 beak
  int hat = 0;    // 0 none, 1 straw hat, 2 cap, 3 bow, 4 crown, 5 flower, 6 scarf, 7 beret, 8 helmet
  double tall = 1.0;
};
Look lookOf(Who who, int number);
// Draws a standing character with its feet at (cx, baseY), `height` tall.
// mood: 0 smile, 1 sad, 2 happy.
void drawCharacter(cairo_t* cr, Who who, int number, double cx, double baseY, double height, int mood = 0);
// How many times `height` a figure really stands, ears and hats included.
double figureExtent(Who who, int number);
// One part ("foot", "arm", "body", "head") of a figure `height` tall, centred
// at the origin; skeletons are built from these.
void drawPart(cairo_t* cr, Who who, int number, const std::string& part, double height, int mood = 0);
// Only the head, centred at (cx, cy) with the given head radius.
void drawHead(cairo_t* cr, const Look& look, double cx, double cy, double r, int mood = 0);

}  // namespace assetgen
