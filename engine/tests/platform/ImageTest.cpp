/*
 * Checks that encoded pictures are saved in the format the target extension asks for, and that a
 * refused body leaves nothing behind. One small bitmap, made by sample(), is encoded to src.png in
 * a fresh folder; those bytes then go to saveEncodedImage and the result is read back from disk.
 * The first bytes of a file, rather than its name, tell which format was written.
 */
#include <gtest/gtest.h>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "support/TempDir.h"

namespace engine {
namespace {

using engine::testing::TempDir;

Bitmap sample() {
  Bitmap b(4, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) {
      uint8_t* p = b.at(x, y);
      // Values stay below 256: at x = 3, red is 180 and alpha 248. Column 0 has alpha 0 but
      // non-zero blue, so colour lost under full transparency would show.
      p[0] = static_cast<uint8_t>(x * 60);
      p[1] = static_cast<uint8_t>(y * 100);
      p[2] = 200;
      p[3] = static_cast<uint8_t>(x == 0 ? 0 : 128 + x * 40);
    }
  return b;
}

// Encoded bytes of `b` in the format `name`'s extension gives.
Bytes encode(const Bitmap& b, const TempDir& dir, const std::string& name) {
  EXPECT_TRUE(saveImage(b, dir / name));
  return FileUtils::getInstance().getDataFromFile(dir / name);
}

TEST(ImageTest, PngBodySavedAsPngKeepsEveryPixelAndAlpha) {
  TempDir dir;
  Bytes png = encode(sample(), dir, "src.png");
  ASSERT_TRUE(saveEncodedImage(png, dir / "ad_1.png"));
  Bitmap back = Bitmap::load(dir / "ad_1.png");
  ASSERT_EQ(back.width, 4);
  ASSERT_EQ(back.height, 3);
  EXPECT_EQ(back.pixels, sample().pixels);
}

TEST(ImageTest, FormatFollowsTheTargetExtension) {
  TempDir dir;
  Bytes png = encode(sample(), dir, "src.png");
  for (const char* name : {"a.jpg", "b.JPEG", "c.png"}) {
    ASSERT_TRUE(saveEncodedImage(png, dir / name)) << name;
    Bytes written = FileUtils::getInstance().getDataFromFile(dir / name);
    ASSERT_GE(written.size(), 4u);
    // PNG files begin with 0x89 and 'P', JPEG files with 0xFF 0xD8.
    bool isPng = written[0] == 0x89 && written[1] == 'P';
    bool isJpeg = written[0] == 0xFF && written[1] == 0xD8;
    EXPECT_EQ(isPng, std::string(name) == "c.png") << name;
    EXPECT_EQ(isJpeg, std::string(name) != "c.png") << name;
    EXPECT_EQ(Bitmap::load(dir / name).width, 4) << name;
  }
}

// The folder count of 3 at the end is ".", ".." and src.png, so a further entry means a leftover.
TEST(ImageTest, BadBodiesAndOtherExtensionsLeaveNoFile) {
  TempDir dir;
  Bytes png = encode(sample(), dir, "src.png");
  Bytes truncated(png.begin(), png.begin() + static_cast<long>(png.size() / 3));
  struct Row {
    const char* name;
    Bytes body;
  } rows[] = {
      {"garbage.png", bytesFromString("<html>not found</html>")},
      {"empty.png", {}},
      {"truncated.png", truncated},
      {"picture.gif", png},
      {"picture.png?v=2", png},
      {"noextension", png},
  };
  for (const auto& row : rows) {
    EXPECT_FALSE(saveEncodedImage(row.body, dir / row.name)) << row.name;
    EXPECT_FALSE(FileUtils::getInstance().isFileExist(dir / row.name)) << row.name;
  }
  // Only the source picture is there: no temporary files were left behind.
  EXPECT_EQ(FileUtils::getInstance().listDirectory(dir.path()).size(), 3u);
}

}  // namespace
}  // namespace engine
