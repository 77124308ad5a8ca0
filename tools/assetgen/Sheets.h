// Packs sprite frames into sheet textures and writes their frame lists.
//
// Frame list: an XML property list whose root dict holds "texture" (the png's
// file name, relative to the plist's folder) and "frames" (name -> dict with
// integer "x", "y", "w", "h": the frame's rectangle in texture pixels from the
// top-left corner, plus "sourceW", "sourceH", "offsetX", "offsetY" for a
// trimmed picture; frames are never rotated).
#pragma once

#include <cairo.h>

#include <string>
#include <utility>
#include <vector>

namespace assetgen {

struct PackedFrame {
  PackedFrame(std::string frameName, cairo_surface_t* picture, int width, int height)
      : name(std::move(frameName)), image(picture), w(width), h(height), sourceW(width), sourceH(height) {}

  std::string name;
  cairo_surface_t* image = nullptr;  // the whole picture, sourceW x sourceH; owned by the caller
  int x = 0, y = 0, w = 0, h = 0;    // the rectangle in the sheet
  int sourceW = 0, sourceH = 0;
  int trimX = 0, trimY = 0;  // where the kept w x h part starts in the picture (top-left origin)
};

// Keeps only the part of the picture inside its transparent border, plus one
// transparent pixel all round so that smooth sampling at the edge blends with
// transparency as the whole picture did. Both borders of an axis keep the
// same parity so that the offset from the picture's centre stays whole.
void trimFrame(PackedFrame& frame);

// Places every frame in a texture `width` wide with `padding` pixels between
// frames and around the edge, as low as the packing heuristics manage;
// returns the texture height, or -1 when a frame is wider than the texture.
int packFrames(std::vector<PackedFrame>& frames, int width, int padding);

// Writes <dir>/<base>.png and the frame list <dir>/<base><listExt> (skeleton
// atlases use the same list under ".atlas"). Returns false on failure.
bool writeSheet(const std::string& dir, const std::string& base, std::vector<PackedFrame>& frames, int width,
                int height, std::string* error, const std::string& listExt = ".plist");

// One picture showing every frame on a checkerboard with its name under it.
bool writeContactSheet(const std::string& path, const std::string& title,
                       const std::vector<PackedFrame>& frames);

// Escapes text for an XML element.
std::string xmlEscape(const std::string& text);

}  // namespace assetgen
