#pragma once
// A picture in memory: w x h RGBA8 pixels, top row first, straight alpha.
// Decodes PNG and JPEG (files or bytes) and saves PNG or JPEG.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // width * height * 4 bytes

  bool empty() const { return width <= 0 || height <= 0; }

  Bitmap() = default;
  Bitmap(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h * 4, 0) {}

  uint8_t* at(int x, int y) { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
  const uint8_t* at(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }

  // Empty bitmap (and a log line) when the file is missing or undecodable.
  static Bitmap load(const std::string& path);
  static Bitmap decode(const void* data, size_t size);

  static bool isPng(const void* data, size_t size);
  // A PNG decoded band by band, top first, for pictures not wanted whole in
  // memory: `start(width, height)` comes first (false stops the decode),
  // then `ready(y, rows, pixels)` for each band of up to `bandRows` rows
  // (RGBA8, straight alpha); an interlaced picture comes as one band. False
  // (and a log line) when the bytes are no PNG or break off: the bands
  // handed over are then to be thrown away.
  using BandStart = std::function<bool(int width, int height)>;
  using BandReady = std::function<void(int y, int rows, std::vector<uint8_t> pixels)>;
  static bool decodePngBands(const void* data, size_t size, int bandRows, const BandStart& start,
                             const BandReady& ready);

  // Format chosen by the extension: ".png", or ".jpg"/".jpeg" (alpha dropped).
  // Any other extension writes nothing and returns false.
  bool save(const std::string& path) const;

  void flipVertically();
};

}  // namespace engine
