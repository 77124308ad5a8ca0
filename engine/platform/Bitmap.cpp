/*
 * Decodes pictures into RGBA8 pixels and writes them out again. Bytes with a PNG signature go
 * through libpng, and everything else through an SDL_image surface. One libpng routine serves both
 * PNG paths: it pushes rows into a sink, which either fills a whole bitmap or collects bands for a
 * callback. A libpng error jumps back into that routine, which cleans up and returns false, with
 * the message left in the input record.
 */
#include "engine/platform/Bitmap.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <utility>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {

// Takes over the surface and frees it on each path; null gives an empty bitmap, so a failed load
// can be passed straight in.
Bitmap fromSurface(SDL_Surface* surface) {
  Bitmap result;
  if (!surface) return result;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(surface);
  if (!rgba) return result;
  result = Bitmap(rgba->w, rgba->h);
  SDL_LockSurface(rgba);
  // Copied row by row because a surface's pitch may be larger than width * 4, while the bitmap's
  // rows are tightly packed.
  for (int y = 0; y < rgba->h; ++y) {
    std::memcpy(result.at(0, y),
                static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                static_cast<size_t>(rgba->w) * 4);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return result;
}

// PNG goes straight from libpng into the bitmap's rows: no surface, no
// format conversion, one copy of the pixels.
struct PngInput {
  // Borrowed: the caller's bytes must stay in place until decoding ends.
  const uint8_t* data;
  size_t size;
  size_t pos;
  // Stays empty unless libpng reports an error, which is how callers tell a failed start from a
  // failed decode.
  char error[128];
};

bool hasPngSignature(const void* data, size_t size) {
  return data && size >= 8 && png_sig_cmp(static_cast<png_const_bytep>(data), 0, 8) == 0;
}

void pngRead(png_structp png, png_bytep out, size_t count) {
  auto* in = static_cast<PngInput*>(png_get_io_ptr(png));
  // pos never passes size, so the subtraction cannot wrap; a short input ends in the error handler
  // and not in a partial read.
  if (count > in->size - in->pos) png_error(png, "the data ends early");
  std::memcpy(out, in->data + in->pos, count);
  in->pos += count;
}

// libpng requires its error handler not to return, so this one jumps to the setjmp in
// decodePngInto. The message is copied first, cut to 127 characters if longer.
[[noreturn]] void pngFail(png_structp png, png_const_charp message) {
  auto* in = static_cast<PngInput*>(png_get_error_ptr(png));
  std::snprintf(in->error, sizeof in->error, "%s", message);
  png_longjmp(png, 1);
}

void pngWarn(png_structp, png_const_charp) {}

// Where decoded rows go: one whole bitmap, or bands handed on.
class PngSink {
 public:
  virtual ~PngSink() = default;
  // The picture's size, before any row; `whole` when every row must exist
  // at once (interlaced pictures fill them in passes). False stops.
  virtual bool start(int width, int height, bool whole) = 0;
  // Gives room for width * 4 bytes. The pointer must stay valid until rowsDone covers that row,
  // since an interlaced picture is written through all its pointers repeatedly.
  virtual png_bytep row(int y) = 0;
  // Rows [y, y + count) are complete.
  virtual void rowsDone(int y, int count) = 0;
  // Asked after start, so the answer may depend on the picture's size.
  virtual int bandRows() const = 0;
};

// Only C calls and objects owned by the caller live across the setjmp.
bool decodePngInto(PngInput& in, PngSink& sink, std::vector<png_bytep>& rows) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &in, pngFail, pngWarn);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  // setjmp gives 0 at first; any later libpng error comes back here with 1. The same branch cleans
  // up when the info struct could not be made.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    return false;
  }
  png_set_read_fn(png, &in, pngRead);
  png_read_info(png, info);
  png_uint_32 width = 0, height = 0;
  int depth = 0, colour = 0;
  png_get_IHDR(png, info, &width, &height, &depth, &colour, nullptr, nullptr, nullptr);
  // Every layout becomes 8-bit RGBA with straight alpha.
  if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colour == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  bool alpha = (colour & PNG_COLOR_MASK_ALPHA) != 0;
  // Transparency stored in a tRNS chunk becomes a real alpha channel, so the opaque filler below
  // must then be left out.
  if (png_get_valid(png, info, PNG_INFO_tRNS)) {
    png_set_tRNS_to_alpha(png);
    alpha = true;
  }
  if (depth == 16) png_set_strip_16(png);
  if (!(colour & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png);
  if (!alpha) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  // The count of passes is 1 for an ordinary picture and 7 for an interlaced one.
  bool interlaced = png_set_interlace_handling(png) > 1;
  png_read_update_info(png, info);
  // The sinks reserve exactly four bytes a pixel, so a picture 100 wide must give rows of 400
  // bytes; anything else would write outside them.
  if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4) png_error(png, "unexpected row layout");
  const int w = static_cast<int>(width), h = static_cast<int>(height);
  // A refusal is raised as a libpng error so that it shares the cleanup above.
  if (!sink.start(w, h, interlaced)) png_error(png, "not wanted");
  if (interlaced) {
    // The vector belongs to the caller, because a jump out of libpng would skip the destructor of
    // a local one.
    rows.resize(height);
    for (int y = 0; y < h; ++y) rows[static_cast<size_t>(y)] = sink.row(y);
    png_read_image(png, rows.data());
    sink.rowsDone(0, h);
  } else {
    const int band = std::max(1, sink.bandRows());
    for (int y = 0; y < h; y += band) {
      // The last band may be short: 100 rows in bands of 32 come as 32, 32, 32 and 4.
      const int count = std::min(band, h - y);
      for (int r = 0; r < count; ++r) png_read_row(png, sink.row(y + r), nullptr);
      sink.rowsDone(y, count);
    }
  }
  // Reads on to the end of the file, so damage after the last row still fails the decode, even
  // though all rows have been handed over by then.
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

class WholeSink final : public PngSink {
 public:
  explicit WholeSink(Bitmap& out) : out_(out) {}
  bool start(int width, int height, bool) override {
    out_ = Bitmap(width, height);
    return true;
  }
  png_bytep row(int y) override { return out_.at(0, y); }
  void rowsDone(int, int) override {}
  // The full height makes a single band; start has already set it.
  int bandRows() const override { return out_.height; }

 private:
  Bitmap& out_;
};

Bitmap decodePng(const void* data, size_t size, std::string& error) {
  PngInput in{static_cast<const uint8_t*>(data), size, 0, {}};
  Bitmap result;
  WholeSink sink(result);
  std::vector<png_bytep> rows;
  // Rows decoded before an error are discarded: the result is a complete picture or an empty one.
  if (!decodePngInto(in, sink, rows)) {
    error = in.error[0] ? in.error : "libpng could not start";
    return Bitmap();
  }
  return result;
}

// Gathers rows in one buffer and moves it to the callback when the band is complete. The callbacks
// are held by reference, so they must outlive the sink.
class BandSink final : public PngSink {
 public:
  BandSink(int bandRows, const Bitmap::BandStart& start, const Bitmap::BandReady& ready)
      : bandRows_(std::max(1, bandRows)), start_(start), ready_(ready) {}
  bool start(int width, int height, bool whole) override {
    if (!start_(width, height)) return false;
    width_ = width;
    // An interlaced picture needs all its rows at once, so the band grows to the full height.
    if (whole) bandRows_ = height;
    return true;
  }
  png_bytep row(int y) override {
    // An empty buffer marks the start of a band. It is sized for the whole band at once, so row
    // pointers given out earlier do not move.
    if (band_.empty()) {
      bandTop_ = y;
      band_.resize(static_cast<size_t>(width_) * bandRows_ * 4);
    }
    return band_.data() + static_cast<size_t>(y - bandTop_) * width_ * 4;
  }
  void rowsDone(int y, int count) override {
    // Trims a short last band to the rows it really has.
    band_.resize(static_cast<size_t>(width_) * count * 4);
    ready_(y, count, std::move(band_));
    // A moved-from vector has no promised content; a fresh one is surely empty, which row() relies
    // on to begin the next band.
    band_ = std::vector<uint8_t>();
  }
  int bandRows() const override { return bandRows_; }

 private:
  int bandRows_;
  int width_ = 0;
  int bandTop_ = 0;
  std::vector<uint8_t> band_;
  const Bitmap::BandStart& start_;
  const Bitmap::BandReady& ready_;
};

// JPEG (and whatever else SDL_image knows) through a surface.
Bitmap decodeOther(const void* data, size_t size, std::string& error) {
  SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
  // The 1 makes SDL_image close the stream, whether or not the load succeeds.
  Bitmap result = fromSurface(IMG_Load_RW(rw, 1));
  if (result.empty()) error = IMG_GetError();
  return result;
}

}  // namespace

Bitmap Bitmap::load(const std::string& path) {
  std::vector<uint8_t> data;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    if (std::fseek(f, 0, SEEK_END) == 0) {
      long size = std::ftell(f);
      if (size > 0 && std::fseek(f, 0, SEEK_SET) == 0) {
        data.resize(static_cast<size_t>(size));
        // A short read counts as unreadable, so a partial file never reaches the decoders.
        if (std::fread(data.data(), 1, data.size(), f) != data.size()) data.clear();
      }
    }
    std::fclose(f);
  }
  if (data.empty()) {
    log("image: cannot read \"%s\"", path.c_str());
    return Bitmap();
  }
  std::string error;
  Bitmap result = hasPngSignature(data.data(), data.size()) ? decodePng(data.data(), data.size(), error)
                                                            : decodeOther(data.data(), data.size(), error);
  if (result.empty()) log("image: cannot read \"%s\" (%s)", path.c_str(), error.c_str());
  return result;
}

bool Bitmap::isPng(const void* data, size_t size) { return hasPngSignature(data, size); }

bool Bitmap::decodePngBands(const void* data, size_t size, int bandRows, const BandStart& start,
                            const BandReady& ready) {
  if (!isPng(data, size)) {
    log("image: cannot decode %zu bytes (not a PNG)", size);
    return false;
  }
  PngInput in{static_cast<const uint8_t*>(data), size, 0, {}};
  BandSink sink(bandRows, start, ready);
  std::vector<png_bytep> rows;
  if (decodePngInto(in, sink, rows)) return true;
  log("image: cannot decode %zu bytes (%s)", size, in.error[0] ? in.error : "libpng could not start");
  return false;
}

Bitmap Bitmap::decode(const void* data, size_t size) {
  // Nothing to decode gives an empty bitmap without a log line.
  if (!data || size == 0) return Bitmap();
  std::string error;
  Bitmap result = hasPngSignature(data, size) ? decodePng(data, size, error) : decodeOther(data, size, error);
  if (result.empty()) log("image: cannot decode %zu bytes (%s)", size, error.c_str());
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
  // The surface borrows the bitmap's pixels without copying them. The cast is needed because SDL
  // takes a non-const pointer even for a surface that is just read here.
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
  // Swaps rows from the outside in; with 5 rows it swaps 0 with 4 and 1 with 3, and the middle one
  // stays.
  for (int y = 0; y < height / 2; ++y) {
    uint8_t* a = at(0, y);
    uint8_t* b = at(0, height - 1 - y);
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
}

}  // namespace engine
