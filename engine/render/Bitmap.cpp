/*
 * Moves pixels between image files or encoded memory and the tightly packed RGBA bytes of a
 * Bitmap, using SDL surfaces as the go-between. load and decode both end in fromSurface, which
 * hands back an empty Bitmap on failure, so one check in each covers reading and converting. save
 * goes the other way, wrapping the pixels in a surface without copying them.
 */
#include "engine/render/Bitmap.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {

// Takes ownership of the surface and frees it on every path; null gives an empty Bitmap.
Bitmap fromSurface(SDL_Surface* surface) {
  Bitmap result;
  if (!surface) return result;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(surface);
  if (!rgba) return result;
  result = Bitmap(rgba->w, rgba->h);
  SDL_LockSurface(rgba);
  // Copied row by row because a surface's pitch may exceed width * 4 through padding, while save
  // relies on rows lying width * 4 bytes apart.
  for (int y = 0; y < rgba->h; ++y) {
    std::memcpy(result.at(0, y),
                static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                static_cast<size_t>(rgba->w) * 4);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return result;
}

}  // namespace

Bitmap Bitmap::load(const std::string& path) {
  Bitmap result = fromSurface(IMG_Load(path.c_str()));
  if (result.empty()) log("image: cannot read \"%s\" (%s)", path.c_str(), IMG_GetError());
  return result;
}

Bitmap Bitmap::decode(const void* data, size_t size) {
  if (!data || size == 0) return Bitmap();
  SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
  // The 1 makes SDL_image close the stream, on failure as well, so it is not freed here.
  Bitmap result = fromSurface(IMG_Load_RW(rw, 1));
  if (result.empty()) log("image: cannot decode %zu bytes (%s)", size, IMG_GetError());
  return result;
}

bool Bitmap::save(const std::string& path) const {
  if (empty()) return false;
  std::string ext = FileUtils::getFileExtension(path);
  bool png = ext == ".png";
  bool jpeg = ext == ".jpg" || ext == ".jpeg";
  if (!png && !jpeg) {
    log("image: cannot save \"%s\": unknown extension", path.c_str());
    return false;
  }
  // The surface only borrows the pixels, so freeing it leaves them alone; they must stay in place
  // until it is freed.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(pixels.data()), width,
                                                            height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return false;
  int rc = png ? IMG_SavePNG(surface, path.c_str()) : IMG_SaveJPG(surface, path.c_str(), 90);
  SDL_FreeSurface(surface);
  if (rc != 0) log("image: cannot write \"%s\" (%s)", path.c_str(), IMG_GetError());
  return rc == 0;
}

void Bitmap::flipVertically() {
  size_t row = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> tmp(row);
  // Swaps rows from both ends towards the middle. With height 5, rows 0 and 4 and rows 1 and 3
  // change places and row 2 stays.
  for (int y = 0; y < height / 2; ++y) {
    uint8_t* a = at(0, y);
    uint8_t* b = at(0, height - 1 - y);
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
}

}  // namespace engine
