// Pictures from files: PNG layouts decoding to RGBA, file textures giving up
// their memory copy once uploaded and reading the file again for a new GL
// context, and several files decoded at once.

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Bytes.h"
#include "engine/base/Log.h"
#include "engine/platform/Bitmap.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/render/gl/GL.h"
#include "engine/render/gl/GLContext.h"
#include "engine/render/gl/GLTexture.h"
#include "support/TempDir.h"

namespace engine {
namespace {

using engine::testing::TempDir;

// A PNG of `w` x `h` in the given libpng layout, rows as the caller filled
// them (`bytesPerPixel` per pixel), with optional palette and transparency.
struct PngSpec {
  const char* name;
  int colourType;
  int depth;
  // Used to step from row to row, so it has to agree with the colour type and depth: RGBA at 16
  // bits is 4 channels of 2 bytes, hence 8.
  int bytesPerPixel;
  bool interlaced = false;
  std::vector<png_color> palette = {};
  // May be shorter than the palette; PNG treats the entries beyond its end as opaque.
  std::vector<png_byte> paletteAlpha = {};
};

// Writes with libpng directly, so tests can produce layouts of their choosing. `rows` must hold h
// * w * bytesPerPixel bytes without padding, since the row pointers are computed from that.
// Returns false when the file cannot be opened, written or closed.
bool writePng(const std::string& path, const PngSpec& spec, int w, int h, const std::vector<uint8_t>& rows) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports errors by jumping back to this point with a nonzero value, so the clean-up for
  // the calls below sits here.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), spec.depth,
               spec.colourType, spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Palette and transparency have to be set before png_write_info, which writes the chunks that
  // come ahead of the pixels.
  if (!spec.palette.empty())
    png_set_PLTE(png, info, spec.palette.data(), static_cast<int>(spec.palette.size()));
  if (!spec.paletteAlpha.empty())
    png_set_tRNS(png, info, spec.paletteAlpha.data(), static_cast<int>(spec.paletteAlpha.size()), nullptr);
  png_write_info(png, info);
  std::vector<png_bytep> rowPointers(static_cast<size_t>(h));
  // libpng takes non-const row pointers even for writing, hence the cast. png_write_image makes
  // the seven passes of an interlaced picture by itself, so the rows are given the same way for
  // both.
  for (int y = 0; y < h; ++y)
    rowPointers[static_cast<size_t>(y)] =
        const_cast<png_bytep>(rows.data()) + static_cast<size_t>(y) * w * spec.bytesPerPixel;
  png_write_image(png, rowPointers.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Closing flushes the last buffered bytes, so a full disk may show up here first.
  return std::fclose(f) == 0;
}

// 5 x 3, every pixel different, alpha varying.
Bitmap picture() {
  Bitmap b(5, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) {
      // The factors keep all values within a byte: red reaches 200, green 180, and blue falls from
      // 200 to 160.
      uint8_t* p = b.at(x, y);
      p[0] = static_cast<uint8_t>(x * 50);
      p[1] = static_cast<uint8_t>(y * 90);
      p[2] = static_cast<uint8_t>(200 - x * 10);
      // The first column is fully transparent yet has colour in it. A decoder or texture that
      // multiplied colour by alpha would turn it to zero and fail the comparisons.
      p[3] = static_cast<uint8_t>(x == 0 ? 0 : 100 + y * 50);
    }
  return b;
}

// Takes over the log for as long as it lives and puts the former sink back when it goes. The sink
// holds a pointer to this object, so the object must stay where it was built.
class LogCapture {
 public:
  LogCapture() {
    previous_ = setLogSink([this](const std::string&, const std::string& line) { lines_.push_back(line); });
  }
  ~LogCapture() { setLogSink(previous_); }
  // Counts lines and not occurrences: a line that has the text twice still counts once.
  size_t count(const std::string& part) const {
    size_t n = 0;
    for (const std::string& l : lines_) n += l.find(part) != std::string::npos;
    return n;
  }

 private:
  LogSink previous_;
  std::vector<std::string> lines_;
};

// Packs one picture into each layout, writes it, loads it back and compares pixel by pixel. The
// interlaced case goes through the same rows as the plain one, so any difference comes from
// decoding.
TEST(PngDecodeTest, EveryLayoutDecodesToStraightRgba) {
  TempDir dir;
  const Bitmap want = picture();
  const int w = want.width, h = want.height;
  // The same picture in each layout; layouts without alpha expect it opaque,
  // grey layouts expect the red channel copied to all three.
  struct Case {
    PngSpec spec;
    bool keepsAlpha;
    bool grey;
  };
  std::vector<Case> cases = {
      {{"rgba8", PNG_COLOR_TYPE_RGB_ALPHA, 8, 4}, true, false},
      {{"rgba8-interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 8, 4, true}, true, false},
      {{"rgba16", PNG_COLOR_TYPE_RGB_ALPHA, 16, 8}, true, false},
      {{"rgb8", PNG_COLOR_TYPE_RGB, 8, 3}, false, false},
      {{"grey8", PNG_COLOR_TYPE_GRAY, 8, 1}, false, true},
      {{"grey-alpha8", PNG_COLOR_TYPE_GRAY_ALPHA, 8, 2}, true, true},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> rows;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const uint8_t* p = want.at(x, y);
        std::vector<uint8_t> px;
        if (c.grey)
          px = {p[0]};
        else
          px = {p[0], p[1], p[2]};
        if (c.keepsAlpha) px.push_back(p[3]);
        for (uint8_t v : px) {
          rows.push_back(v);
          if (c.spec.depth == 16) rows.push_back(v);  // high byte = low byte: strips back to v
        }
      }
    std::string file = dir / (std::string(c.spec.name) + ".png");
    ASSERT_TRUE(writePng(file, c.spec, w, h, rows)) << c.spec.name;
    Bitmap got = Bitmap::load(file);
    ASSERT_EQ(got.width, w) << c.spec.name;
    ASSERT_EQ(got.height, h) << c.spec.name;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const uint8_t* p = want.at(x, y);
        const uint8_t* g = got.at(x, y);
        uint8_t r = p[0], gg = c.grey ? p[0] : p[1], b = c.grey ? p[0] : p[2];
        uint8_t a = c.keepsAlpha ? p[3] : 255;
        // Compared as ints so that a failure prints numbers and not characters.
        EXPECT_EQ((std::vector<int>{g[0], g[1], g[2], g[3]}), (std::vector<int>{r, gg, b, a}))
            << c.spec.name << " at " << x << "," << y;
      }
  }
}

TEST(PngDecodeTest, PaletteWithTransparencyExpandsToRgba) {
  TempDir dir;
  PngSpec spec{"palette", PNG_COLOR_TYPE_PALETTE, 8, 1};
  spec.palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
  spec.paletteAlpha = {255, 128};  // the third entry stays opaque
  // Palette indices, one byte per pixel: 0 1 2 in the top row and 2 1 0 below. Pixel (0, 1) is
  // therefore entry 2, blue, which has no alpha of its own and must come out opaque.
  const std::vector<uint8_t> rows = {0, 1, 2, 2, 1, 0};
  std::string file = dir / "palette.png";
  ASSERT_TRUE(writePng(file, spec, 3, 2, rows));
  Bitmap got = Bitmap::load(file);
  ASSERT_EQ(got.width, 3);
  ASSERT_EQ(got.height, 2);
  EXPECT_EQ((std::vector<int>(got.at(0, 0), got.at(0, 0) + 4)), (std::vector<int>{255, 0, 0, 255}));
  EXPECT_EQ((std::vector<int>(got.at(1, 0), got.at(1, 0) + 4)), (std::vector<int>{0, 255, 0, 128}));
  EXPECT_EQ((std::vector<int>(got.at(0, 1), got.at(0, 1) + 4)), (std::vector<int>{0, 0, 255, 255}));
}

// Four ways to spoil a PNG that is good to begin with. Each must give an empty bitmap, not a
// partly filled one, and exactly one log line.
TEST(PngDecodeTest, DamagedPngsGiveAnEmptyPictureAndSayWhy) {
  TempDir dir;
  ASSERT_TRUE(picture().save(dir / "good.png"));
  std::vector<uint8_t> good;
  {
    FILE* f = std::fopen((dir / "good.png").c_str(), "rb");
    ASSERT_TRUE(f);
    // An int, because a char could not tell the byte 0xFF from EOF.
    int c;
    while ((c = std::fgetc(f)) != EOF) good.push_back(static_cast<uint8_t>(c));
    std::fclose(f);
  }
  // Makes sure that the bytes changed below, up to index 29, exist.
  ASSERT_GT(good.size(), 40u);
  std::vector<uint8_t> truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
  // The first 8 bytes are the PNG signature alone.
  std::vector<uint8_t> headerOnly(good.begin(), good.begin() + 8);
  std::vector<uint8_t> badCrc = good;
  // The signature takes 8 bytes, the chunk's length and type 8 more and its data 13, so the
  // checksum starts at 8 + 8 + 13 = 29. Flipping all bits is sure to change the byte.
  badCrc[29] ^= 0xFF;  // inside the header chunk's checksum
  std::vector<uint8_t> badSize = good;
  badSize[16] = badSize[17] = badSize[18] = badSize[19] = 0;  // width 0
  for (const auto* bytes : {&truncated, &headerOnly, &badCrc, &badSize}) {
    // Made anew for each input, so the count below belongs to that input alone.
    LogCapture log;
    EXPECT_TRUE(Bitmap::decode(bytes->data(), bytes->size()).empty());
    EXPECT_EQ(log.count("image: cannot decode"), 1u);
  }
}

// Textures need a current GL context to reach the GPU; each test brings its own.
class FileTextureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    context_ = gl::GLContext::createOffscreen(16, 16, gl::ContextAttributes{});
    ASSERT_TRUE(context_) << "offscreen GL is required (Mesa EGL surfaceless)";
    ASSERT_TRUE(picture().save(dir_ / "sheet.png"));
  }
  // The order matters: the cache and the pool let go of their textures while the context still
  // exists, so GL objects can be deleted in it. The context goes last.
  void TearDown() override {
    TextureCache::getInstance().removeAllTextures();
    AutoreleasePool::current().clear();
    context_.reset();
  }

  // What the GPU holds, rows top first.
  static std::vector<uint8_t> gpuPixels(Texture2D* texture) {
    // Asking for the GL texture also uploads the picture if the current context does not have it
    // yet; the tests with a second context rely on that. Null means there was nothing to upload,
    // and the result is then empty.
    gl::GLTexture* t = texture->glTexture();
    if (!t) return {};
    std::vector<uint8_t> out(static_cast<size_t>(t->width()) * t->height() * 4);
    glBindTexture(GL_TEXTURE_2D, t->id());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    return out;
  }

  TempDir dir_;
  std::unique_ptr<gl::GLContext> context_;
};

TEST_F(FileTextureTest, UploadFreesTheMemoryCopyAndANewContextReadsTheFileAgain) {
  Texture2D* texture = TextureCache::getInstance().addImage(dir_ / "sheet.png");
  ASSERT_TRUE(texture);
  EXPECT_FALSE(texture->hasPixelsInMemory()) << "uploaded at once, the copy went";
  EXPECT_EQ(gpuPixels(texture), picture().pixels);
  // With the copy gone, asking for the bitmap goes through the file again.
  EXPECT_EQ(texture->getBitmap().pixels, picture().pixels) << "the pixels still come from the file";

  // The context is lost; the next one gets the picture from the file.
  context_.reset();
  context_ = gl::GLContext::createOffscreen(16, 16, gl::ContextAttributes{});
  ASSERT_TRUE(context_);
  EXPECT_EQ(gpuPixels(texture), picture().pixels);
  // The copy read for the second upload is let go as well.
  EXPECT_FALSE(texture->hasPixelsInMemory());
}

// The memory copy may go only if the file can replace it. A texture made from a bitmap has no
// file, and one updated after loading no longer matches its file, so both must hold on to their
// pixels.
TEST_F(FileTextureTest, MadeAndUpdatedTexturesKeepTheirPixels) {
  Texture2D* made = Texture2D::createWithBitmap(picture());
  ASSERT_TRUE(made);
  made->upload();
  EXPECT_TRUE(made->hasPixelsInMemory()) << "nothing else could give them back";

  Texture2D* file = TextureCache::getInstance().addImage(dir_ / "sheet.png");
  ASSERT_TRUE(file);
  Bitmap other(5, 3);
  file->updateBitmap(other);
  EXPECT_EQ(gpuPixels(file), other.pixels);
  EXPECT_TRUE(file->hasPixelsInMemory()) << "the file no longer holds what it shows";

  context_.reset();
  context_ = gl::GLContext::createOffscreen(16, 16, gl::ContextAttributes{});
  ASSERT_TRUE(context_);
  // Both uploads now come from memory. Had the second texture gone back to its file, it would show
  // picture() and not the update.
  EXPECT_EQ(gpuPixels(made), picture().pixels);
  EXPECT_EQ(gpuPixels(file), other.pixels);
}

TEST_F(FileTextureTest, AFileGoneOrResizedBeforeANewContextDrawsNothingAndSaysSoOnce) {
  ASSERT_TRUE(picture().save(dir_ / "resized.png"));
  Texture2D* gone = TextureCache::getInstance().addImage(dir_ / "sheet.png");
  Texture2D* resized = TextureCache::getInstance().addImage(dir_ / "resized.png");
  ASSERT_TRUE(gone && resized);
  // Both files change after loading, so nothing is noticed until the new context forces another
  // read. One file is missing by then, the other is 7 x 7 where the texture was 5 x 3.
  std::filesystem::remove(dir_ / "sheet.png");
  ASSERT_TRUE(Bitmap(7, 7).save(dir_ / "resized.png"));

  context_.reset();
  context_ = gl::GLContext::createOffscreen(16, 16, gl::ContextAttributes{});
  ASSERT_TRUE(context_);
  LogCapture log;
  // Asks three times, as drawing would frame after frame. Each request must give null, but the
  // reason is logged the first time only, so a lost file does not flood the log.
  for (int frame = 0; frame < 3; ++frame) {
    EXPECT_EQ(gone->glTexture(), nullptr);
    EXPECT_EQ(resized->glTexture(), nullptr);
  }
  EXPECT_EQ(log.count("cannot read"), 1u);
  EXPECT_EQ(log.count("changed size"), 1u);
  EXPECT_TRUE(gone->getBitmap().empty());
  EXPECT_TRUE(resized->getBitmap().empty());
  EXPECT_EQ(gone->getPixelsWide(), 5) << "sprites keep their sizes";
}

TEST_F(FileTextureTest, SeveralFilesAtOnceGiveWhatOneByOneGives) {
  Bitmap second(9, 4);
  // 144 bytes of a pattern that wraps at 256, unlike the sheet in both size and content, so
  // mixed-up results would show.
  for (size_t i = 0; i < second.pixels.size(); ++i) second.pixels[i] = static_cast<uint8_t>(i * 7);
  ASSERT_TRUE(second.save(dir_ / "second.png"));
  {
    FILE* f = std::fopen((dir_ / "broken.png").c_str(), "wb");
    ASSERT_TRUE(f);
    // Starts with a genuine PNG signature, so the file passes for a PNG at first and fails in
    // decoding.
    std::fputs("\x89PNG\r\n\x1a\n not really", f);
    std::fclose(f);
  }
  LogCapture log;
  // Five names, of which two fail: the bad files must not stop the good ones around them. The
  // result counts names that ended up with a texture, so the repeated sheet counts twice while the
  // cache holds two entries.
  size_t cached =
      TextureCache::getInstance().addImages({dir_ / "sheet.png", dir_ / "second.png", dir_ / "missing.png",
                                             dir_ / "broken.png", dir_ / "sheet.png"});
  EXPECT_EQ(cached, 3u) << "the sheet twice and the second picture";
  EXPECT_EQ(TextureCache::getInstance().size(), 2u);
  EXPECT_EQ(log.count("\"" + (dir_ / "missing.png") + "\" not found"), 1u);
  EXPECT_EQ(log.count("is not a PNG or JPEG picture"), 1u);

  Texture2D* sheet = TextureCache::getInstance().getTextureForKey(dir_ / "sheet.png");
  Texture2D* two = TextureCache::getInstance().getTextureForKey(dir_ / "second.png");
  ASSERT_TRUE(sheet && two);
  EXPECT_EQ(gpuPixels(sheet), picture().pixels);
  EXPECT_EQ(gpuPixels(two), second.pixels);
  EXPECT_FALSE(sheet->hasPixelsInMemory());
  // A name already in the cache counts as a success, and the texture object stays the same.
  EXPECT_EQ(TextureCache::getInstance().addImages({dir_ / "sheet.png"}), 1u)
      << "cached ones are not read again";
  EXPECT_EQ(TextureCache::getInstance().addImage(dir_ / "sheet.png"), sheet);
}

// Pictures taller than a band: several bands, an interlaced one (one band at
// the end), and one that breaks off after some bands went to its texture.
TEST_F(FileTextureTest, TallPicturesReachTheirTexturesBandByBand) {
  Bitmap tall(6, 200);
  // A row is 6 * 4 = 24 bytes, so i / 24 adds the row number. Without it a row would differ from
  // the next by 24 * 13 = 312, or 56 modulo 256, and the pattern would repeat after 32 rows. With
  // it the step is 57, which is odd, so all 200 rows differ and a misplaced band is noticed.
  for (size_t i = 0; i < tall.pixels.size(); ++i) tall.pixels[i] = static_cast<uint8_t>(i * 13 + i / 24);
  ASSERT_TRUE(tall.save(dir_ / "tall.png"));
  std::vector<uint8_t> rgba(tall.pixels);
  // Interlaced rows are complete only after the last pass, which is why such a picture cannot be
  // handed over piece by piece.
  PngSpec interlaced{"interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 8, 4, true};
  ASSERT_TRUE(writePng(dir_ / "interlaced.png", interlaced, tall.width, tall.height, rgba));
  {
    // The first half of a PNG: header and some rows, then nothing.
    std::vector<uint8_t> bytes;
    FILE* f = std::fopen((dir_ / "tall.png").c_str(), "rb");
    ASSERT_TRUE(f);
    for (int c; (c = std::fgetc(f)) != EOF;) bytes.push_back(static_cast<uint8_t>(c));
    std::fclose(f);
    FILE* out = std::fopen((dir_ / "cut.png").c_str(), "wb");
    ASSERT_TRUE(out);
    std::fwrite(bytes.data(), 1, bytes.size() / 2, out);
    std::fclose(out);
  }
  LogCapture log;
  EXPECT_EQ(
      TextureCache::getInstance().addImages({dir_ / "tall.png", dir_ / "interlaced.png", dir_ / "cut.png"}),
      2u);
  EXPECT_EQ(log.count("is not a PNG or JPEG picture"), 1u) << "the cut one";
  // The texture that had already received some bands is thrown away and never becomes visible
  // under its key.
  EXPECT_EQ(TextureCache::getInstance().getTextureForKey(dir_ / "cut.png"), nullptr);
  for (const char* name : {"tall.png", "interlaced.png"}) {
    Texture2D* t = TextureCache::getInstance().getTextureForKey(dir_ / name);
    ASSERT_TRUE(t) << name;
    EXPECT_FALSE(t->hasPixelsInMemory()) << name;
    EXPECT_EQ(gpuPixels(t), tall.pixels) << name;
  }

  // A band-filled texture comes back whole in a new context, from its file.
  context_.reset();
  context_ = gl::GLContext::createOffscreen(16, 16, gl::ContextAttributes{});
  ASSERT_TRUE(context_);
  EXPECT_EQ(gpuPixels(TextureCache::getInstance().getTextureForKey(dir_ / "tall.png")), tall.pixels);
}

TEST(PngDecodeTest, BandsCoverEveryRowOnceAndTopFirst) {
  TempDir dir;
  Bitmap tall(3, 70);
  for (size_t i = 0; i < tall.pixels.size(); ++i) tall.pixels[i] = static_cast<uint8_t>(i * 7);
  ASSERT_TRUE(tall.save(dir / "tall.png"));
  Bytes data;
  {
    FILE* f = std::fopen((dir / "tall.png").c_str(), "rb");
    ASSERT_TRUE(f);
    for (int c; (c = std::fgetc(f)) != EOF;) data.push_back(static_cast<uint8_t>(c));
    std::fclose(f);
  }
  std::vector<uint8_t> joined;
  std::vector<std::pair<int, int>> bands;
  int width = 0, height = 0;
  // The 32 is the largest number of rows in a band. The first callback gets the size before any
  // pixels and decides whether to go on; the second gets the top row's number, the row count and
  // the pixels of each band.
  bool ok = Bitmap::decodePngBands(
      data.data(), data.size(), 32,
      [&](int w, int h) {
        width = w;
        height = h;
        return true;
      },
      [&](int y, int rows, std::vector<uint8_t> pixels) {
        bands.emplace_back(y, rows);
        // Three pixels of four bytes per row: 384 bytes for a full band and 72 for the last one.
        EXPECT_EQ(pixels.size(), static_cast<size_t>(rows) * 3 * 4);
        joined.insert(joined.end(), pixels.begin(), pixels.end());
      });
  ASSERT_TRUE(ok);
  EXPECT_EQ(width, 3);
  EXPECT_EQ(height, 70);
  // 70 rows split into 32 + 32 + 6, so the last band is shorter and not padded.
  EXPECT_EQ(bands, (std::vector<std::pair<int, int>>{{0, 32}, {32, 32}, {64, 6}}));
  // The bands were joined in the order they came, so equality shows that none is missing, repeated
  // or out of order.
  EXPECT_EQ(joined, tall.pixels);

  // A start that says no stops before any band.
  bands.clear();
  LogCapture log;
  // A refused start makes the whole call return false, the same result a caller sees when decoding
  // fails.
  EXPECT_FALSE(Bitmap::decodePngBands(
      data.data(), data.size(), 32, [](int, int) { return false; },
      [&](int y, int rows, std::vector<uint8_t>) { bands.emplace_back(y, rows); }));
  EXPECT_TRUE(bands.empty());
}

TEST(FileTextureWithoutGLTest, WithoutAContextThePixelsWaitInMemory) {
  TempDir dir;
  ASSERT_TRUE(picture().save(dir / "a.png"));
  ASSERT_TRUE(picture().save(dir / "b.png"));
  // The case depends on no context being current, so tests that make one have to drop it when they
  // finish.
  ASSERT_EQ(gl::GLContext::current(), nullptr);
  EXPECT_EQ(TextureCache::getInstance().addImages({dir / "a.png", dir / "b.png"}), 2u);
  Texture2D* a = TextureCache::getInstance().getTextureForKey(dir / "a.png");
  ASSERT_TRUE(a);
  // Loading works without GL, but nothing was uploaded, so the pixels must stay in memory for a
  // later context.
  EXPECT_TRUE(a->hasPixelsInMemory());
  EXPECT_EQ(a->getBitmap().pixels, picture().pixels);
  // There is no fixture here to empty the process-wide cache, so the test does it itself.
  TextureCache::getInstance().removeAllTextures();
}

}  // namespace
}  // namespace engine
