// Reading frame lists: defaults, texture name resolution, bad entries.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/render/FrameList.h"

namespace engine {
namespace {

// Writes small plist files into a scratch directory and checks what readFrameList makes of them.
// The fixture makes the directory and its sheets subfolder before each test and removes the whole
// tree afterwards; write() puts a body there and returns the full path that the tests pass to the
// reader. Between them the tests cover complete, minimal and incomplete entries, a list without a
// texture key, and input that must come back with ok false.
class FrameListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's files.
    dir_ = std::filesystem::temp_directory_path() / ("kambri_frames_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_ / "sheets");
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string write(const std::string& name, const std::string& body) {
    std::string path = (dir_ / name).string();
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is used.
    std::ofstream(path) << body;
    return path;
  }
  std::filesystem::path dir_;
};

// Leaves the plist element open, so a well-formed body has to close it.
const char* kHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">";

TEST_F(FrameListTest, ReadsRectanglesWithDefaultsAndResolvesTheTexture) {
  std::string path = write("sheets/main0.plist", std::string(kHeader) + R"(
<dict>
  <key>texture</key><string>main0.png</string>
  <key>frames</key>
  <dict>
    <key>a.png</key><dict><key>x</key><integer>1</integer><key>y</key><integer>2</integer>
      <key>w</key><integer>30</integer><key>h</key><integer>40</integer></dict>
    <key>b.png</key><dict><key>x</key><integer>5</integer><key>y</key><integer>6</integer>
      <key>w</key><integer>7</integer><key>h</key><integer>8</integer>
      <key>offsetX</key><integer>-1</integer><key>offsetY</key><integer>2</integer>
      <key>sourceW</key><integer>10</integer><key>sourceH</key><integer>12</integer></dict>
    <key>broken.png</key><dict><key>x</key><integer>5</integer></dict>
  </dict>
</dict></plist>)");
  FrameList list = readFrameList(path);
  ASSERT_TRUE(list.ok);
  EXPECT_EQ(list.texturePath, (dir_ / "sheets/main0.png").string());
  ASSERT_EQ(list.frames.size(), 2u);  // the broken entry is skipped
  const FrameListEntry& a = list.frames[0];
  EXPECT_EQ(a.name, "a.png");
  // This entry gives only its rectangle: the offsets fall back to 0 and the source size to the
  // frame's own 30 x 40.
  EXPECT_EQ((std::array<int, 8>{a.x, a.y, a.w, a.h, a.offsetX, a.offsetY, a.sourceW, a.sourceH}),
            (std::array<int, 8>{1, 2, 30, 40, 0, 0, 30, 40}));
  const FrameListEntry& b = list.frames[1];
  EXPECT_EQ((std::array<int, 8>{b.x, b.y, b.w, b.h, b.offsetX, b.offsetY, b.sourceW, b.sourceH}),
            (std::array<int, 8>{5, 6, 7, 8, -1, 2, 10, 12}));
}

TEST_F(FrameListTest, MissingTextureKeyUsesTheListsOwnName) {
  std::string path =
      write("sheets/fx.plist", std::string(kHeader) + "<dict><key>frames</key><dict/></dict></plist>");
  FrameList list = readFrameList(path);
  EXPECT_TRUE(list.ok);
  // fx.plist turns into fx.png in the same folder. An empty frames dictionary still counts as a
  // valid list.
  EXPECT_EQ(list.texturePath, (dir_ / "sheets/fx.png").string());
  EXPECT_TRUE(list.frames.empty());
}

TEST_F(FrameListTest, UnreadableInputIsRefused) {
  struct Case {
    const char* what;
    std::string body;
  };
  const Case cases[] = {
      {"not xml", "hello"},
      {"no frames", std::string(kHeader) + "<dict><key>texture</key><string>x.png</string></dict></plist>"},
      {"truncated", std::string(kHeader) + "<dict><key>frames</key><dict>"},
      {"array root", std::string(kHeader) + "<array/></plist>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case overwrites the same file, so only the current body is ever read.
    EXPECT_FALSE(readFrameList(write("bad.plist", c.body)).ok);
  }
  EXPECT_FALSE(readFrameList((dir_ / "missing.plist").string()).ok);
}

}  // namespace
}  // namespace engine
