// Packs sprite frames into sheet textures and writes their frame lists.
//
// Frame list: an XML property list whose root dict holds "texture" (the png's
// file name, relative to the plist's folder) and "frames" (name -> dict with
// integer "x", "y", "w", "h": the frame's rectangle in texture pixels from the
// top-left corner, plus "sourceW", "sourceH", "offsetX", "offsetY"; frames are
// never rotated).
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

namespace assetgen {

struct PackedFrame {
  std::string name;
  cairo_surface_t* image = nullptr;  // owned by the caller
  int x = 0, y = 0, w = 0, h = 0;
};

// Places every frame (shelves, tallest first) in a texture `width` wide with
// `padding` pixels between frames; returns the texture height, or -1 when a
// frame is wider than the texture.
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
