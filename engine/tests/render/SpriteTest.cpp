// Sprites on the GL renderer: placement, frames, flips, tint, blending.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "RenderFixture.h"
#include "engine/platform/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Actions.h"
#include "engine/scene/Scene.h"

namespace engine::testing {
namespace {

// Expected wherever a test draws nothing: the rendered picture starts out as opaque black, so
// kBlack stands for the background as well.
const Pixel kBlack{0, 0, 0, 255};
const Pixel kRed{255, 0, 0, 255};
const Pixel kGreen{0, 255, 0, 255};
const Pixel kBlue{0, 0, 255, 255};
const Pixel kWhite{255, 255, 255, 255};

using SpriteTest = RenderFixture;

// The helper's second colour fills the top-left quarter of its picture and the first colour the
// rest. Probe points count y upwards, so (85, 105) lies in the quarter 80..100 x 100..110 and must
// be red, while (115, 95) in the opposite quarter must be blue. A picture drawn upside down would
// show blue at the first point.
TEST_F(SpriteTest, TexturedSpriteIsCentredOnItsPositionAndUpright) {
  Sprite* s = Sprite::createWithTexture(solidTexture(40, 20, kBlue, kRed));
  ASSERT_TRUE(s);
  EXPECT_EQ(s->getContentSize(), Size(40, 20));
  s->setPosition(100, 100);
  root_->addChild(s);
  Bitmap b = render();
  EXPECT_EQ(at(b, 85, 105), kRed);  // top-left quarter of the picture is top-left on screen
  EXPECT_EQ(at(b, 115, 95), kBlue);
  EXPECT_EQ(at(b, 78, 100), kBlack);  // outside its 80..120 x 90..110 box
  EXPECT_EQ(at(b, 100, 112), kBlack);
}

TEST_F(SpriteTest, UntexturedSpriteIsARectangleOfItsColour) {
  Sprite* s = Sprite::create();
  // Without a texture the rectangle alone gives the sprite its size.
  s->setTextureRect(Rect(0, 0, 74, 74));
  s->setColor(Color3B(150, 174, 174));
  // The zero anchor puts the lower-left corner on the position, so the box spans 10..84 both ways.
  // Centred on (10, 10) it would span -27..47 and miss the probe at 82.
  s->setAnchorPoint(Vec2::ZERO);
  s->setPosition(10, 10);
  root_->addChild(s);
  EXPECT_EQ(s->getBoundingBox(), Rect(10, 10, 74, 74));
  Bitmap b = render();
  // The extra parentheses around the Pixel are needed: braces do not stop the preprocessor from
  // splitting the macro's arguments at the commas.
  EXPECT_EQ(at(b, 12, 12), (Pixel{150, 174, 174, 255}));
  EXPECT_EQ(at(b, 82, 82), (Pixel{150, 174, 174, 255}));
  EXPECT_EQ(at(b, 86, 86), kBlack);
}

// The parent covers 50..150 both ways and is red in its top-left quarter alone. The probe at (70,
// 130) therefore sees red unflipped, the picture's blue top-right quarter after a flip in x and
// its blue bottom-left quarter after a flip in y.
TEST_F(SpriteTest, FlipsMirrorThePictureButNotTheChildren) {
  struct Case {
    const char* what;
    bool flipX, flipY;
    Pixel topLeft;  // what shows in the parent's top-left quarter
  };
  const Case cases[] = {
      {"no flip", false, false, kRed},
      {"flip x", true, false, kBlue},
      {"flip y", false, true, kBlue},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The root outlives the round, so the previous parent and child are dropped first and each
    // picture shows one pair.
    root_->removeAllChildren();
    Sprite* parent = Sprite::createWithTexture(solidTexture(100, 100, kBlue, kRed));
    parent->setPosition(100, 100);
    parent->setFlippedX(c.flipX);
    parent->setFlippedY(c.flipY);
    // The child sits in the parent's lower-left corner and keeps its own look.
    Sprite* child = Sprite::createWithTexture(solidTexture(20, 20, kGreen, kWhite));
    // Child positions count from the parent's lower-left corner, here (50, 50), which puts the
    // child's centre at (65, 65) and its box at 55..75. If a flip in x moved the children too, the
    // centre would land at x 135 and both child probes would meet the parent instead.
    child->setPosition(15, 15);
    parent->addChild(child);
    root_->addChild(parent);
    Bitmap b = render();
    EXPECT_EQ(at(b, 70, 130), c.topLeft);
    EXPECT_EQ(at(b, 60, 70), kWhite);  // child's top-left quarter stays top-left
    EXPECT_EQ(at(b, 70, 58), kGreen);
  }
}

// The parent covers 50..150 and the child 90..110, so (70, 70) probes the parent alone and (100,
// 100) the child on top of it. The child must come out as full white although its parent is red
// and half faded.
TEST_F(SpriteTest, TintAndOpacityBelongToTheSpriteAlone) {
  Sprite* parent = Sprite::createWithTexture(solidTexture(100, 100, kWhite));
  parent->setPosition(100, 100);
  parent->setColor(Color3B(255, 0, 0));
  parent->setOpacity(128);
  Sprite* child = Sprite::createWithTexture(solidTexture(20, 20, kWhite));
  child->setPosition(50, 50);
  parent->addChild(child);
  root_->addChild(parent);
  Bitmap b = render();
  // Opacity 128 scales the red to 255 * 128 / 255 = 128 and black adds nothing. The comparison is
  // loose because blending rounds.
  EXPECT_TRUE(near(at(b, 70, 70), Pixel{128, 0, 0, 255}));  // tinted red at half opacity over black
  EXPECT_EQ(at(b, 100, 100), kWhite);                       // the child is neither tinted nor faded
}

// Both pictures are opaque and cover the same square, so the centre shows the blend alone. Added
// channel by channel it gives 100 + 100, 100 + 60 and 100 + 0. The sums stay below 255, so
// clamping does not hide a wrong one.
TEST_F(SpriteTest, AdditiveGlowBrightensWhatIsBelow) {
  Sprite* base = Sprite::createWithTexture(solidTexture(60, 60, Pixel{100, 100, 100, 255}));
  base->setPosition(100, 100);
  root_->addChild(base);
  Sprite* glow = Sprite::createWithTexture(solidTexture(60, 60, Pixel{100, 60, 0, 255}));
  glow->setPosition(100, 100);
  glow->setBlendFunc(BlendFunc::ADDITIVE);
  root_->addChild(glow);
  Bitmap b = render();
  EXPECT_TRUE(near(at(b, 100, 100), Pixel{200, 160, 100, 255}));
  // The blend function may change on a sprite already in the tree; the next render picks it up.
  // With normal blending the opaque glow simply covers the base, so its own colour remains.
  glow->setBlendFunc(BlendFunc::ALPHA_NON_PREMULTIPLIED);
  b = render();
  EXPECT_TRUE(near(at(b, 100, 100), Pixel{100, 60, 0, 255}));
}

// Both squares lie on the same spot, so the centre tells which was drawn last. The red one has the
// lower local order, 0 against 5, but global order 1 lifts it above the green one, whose global
// order is left alone.
TEST_F(SpriteTest, GlobalZDrawsAboveTheTreeOrder) {
  Sprite* low = Sprite::createWithTexture(solidTexture(60, 60, kRed));
  low->setPosition(100, 100);
  low->setGlobalZOrder(1);
  root_->addChild(low, 0);
  Sprite* high = Sprite::createWithTexture(solidTexture(60, 60, kGreen));
  high->setPosition(100, 100);
  root_->addChild(high, 5);
  EXPECT_EQ(at(render(), 100, 100), kRed);
  // With the global orders level again the local order decides, and 5 goes over 0.
  low->setGlobalZOrder(0);
  EXPECT_EQ(at(render(), 100, 100), kGreen);
}

// The source has unequal channels, so a program that left the colour alone would fail the first
// comparison at once.
TEST_F(SpriteTest, GreyscaleProgramDrainsTheColour) {
  Sprite* s = Sprite::createWithTexture(solidTexture(60, 60, Pixel{200, 40, 40, 255}));
  s->setPosition(100, 100);
  s->setGLProgram(GLProgramCache::getInstance().getGLProgram(GLProgram::SHADER_NAME_POSITION_GRAYSCALE));
  root_->addChild(s);
  Pixel grey = at(render(), 100, 100);
  EXPECT_NEAR(grey[0], grey[1], 1);
  EXPECT_NEAR(grey[1], grey[2], 1);
  // The weighted sum is 59.8 + 23.48 + 4.56 = 87.84, cut to 87 by the cast. The tolerance of 2
  // takes in that cut as well as the shader's rounding.
  EXPECT_NEAR(grey[0], static_cast<int>(0.299 * 200 + 0.587 * 40 + 0.114 * 40), 2);
  // A null program is a valid argument here and brings back the default drawing, which must give
  // the exact source colour again.
  s->setGLProgram(nullptr);  // back to normal
  EXPECT_EQ(at(render(), 100, 100), (Pixel{200, 40, 40, 255}));
}

// Frames and files on disk.
class SpriteFileTest : public SpriteTest {
 protected:
  // The base fixture comes first, then the files. A failed assertion in here makes GoogleTest skip
  // the test body but still run TearDown, so the directory is cleaned up either way.
  void SetUp() override {
    SpriteTest::SetUp();
    // The process id keeps test processes running side by side out of each other's files. Tests
    // within one process share the name, which works because TearDown deletes the directory.
    dir_ = std::filesystem::temp_directory_path() / ("kambri_sprite_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    // 64 x 32 sheet: left half red, right half green.
    Bitmap sheet(64, 32);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 64; ++x) {
        // The blue byte is not written. The exact comparisons with kRed and kGreen rely on a new
        // Bitmap starting out with zeros.
        uint8_t* p = sheet.at(x, y);
        p[0] = x < 32 ? 255 : 0;
        p[1] = x < 32 ? 0 : 255;
        p[3] = 255;
      }
    ASSERT_TRUE(saveImage(sheet, (dir_ / "sheet.png").string()));
    // The temporary stream closes at the end of the statement, so the list is complete on disk
    // before a test reads it. The XML declaration has to be the very first thing in the file,
    // hence no line break after the opening parenthesis. The green frame is a 32 x 32 cut from a
    // picture that was 48 x 32, moved 8 to the right of that picture's centre.
    std::ofstream(dir_ / "sheet.plist") << R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>texture</key><string>sheet.png</string>
  <key>frames</key><dict>
    <key>red.png</key><dict><key>x</key><integer>0</integer><key>y</key><integer>0</integer>
      <key>w</key><integer>32</integer><key>h</key><integer>32</integer></dict>
    <key>green_trimmed.png</key><dict><key>x</key><integer>32</integer><key>y</key><integer>0</integer>
      <key>w</key><integer>32</integer><key>h</key><integer>32</integer>
      <key>offsetX</key><integer>8</integer><key>offsetY</key><integer>0</integer>
      <key>sourceW</key><integer>48</integer><key>sourceH</key><integer>32</integer></dict>
  </dict>
</dict></plist>)";
  }
  // Both caches live as long as the process. Without emptying them, the next test could get frames
  // and textures from this test's files, since its own files have the same paths. The base fixture
  // is torn down last, the reverse of SetUp.
  void TearDown() override {
    SpriteFrameCache::getInstance().removeSpriteFrames();
    TextureCache::getInstance().removeAllTextures();
    std::filesystem::remove_all(dir_);
    SpriteTest::TearDown();
  }
  // Full path of a file in the test's directory. The same string serves as the texture's key in
  // TextureCache.
  std::string path(const char* name) const { return (dir_ / name).string(); }
  std::filesystem::path dir_;
};

TEST_F(SpriteFileTest, FramesFromAFrameListDrawTheirRectangles) {
  // The returned number counts the frames added from the list.
  EXPECT_EQ(SpriteFrameCache::getInstance().addSpriteFramesWithFile(path("sheet.plist")), 2u);
  Sprite* red = Sprite::createWithSpriteFrameName("red.png");
  Sprite* green = Sprite::createWithSpriteFrameName("green_trimmed.png");
  ASSERT_TRUE(red && green);
  EXPECT_EQ(green->getContentSize(), Size(48, 32));  // untrimmed size
  red->setPosition(50, 100);
  green->setAnchorPoint(Vec2::ZERO);
  // The untrimmed box spans x 100..148 with its centre at 124. The offset moves the cut's centre
  // to 132, and 16 either side gives 116..148. The probe at 112 therefore falls into the trimmed
  // margin, which must stay empty.
  green->setPosition(100, 100);
  root_->addChild(red);
  root_->addChild(green);
  Bitmap b = render();
  EXPECT_EQ(at(b, 50, 100), kRed);
  // The trimmed rectangle sits 8 points right of the picture's centre: x 116..148.
  EXPECT_EQ(at(b, 112, 110), kBlack);
  EXPECT_EQ(at(b, 120, 110), kGreen);
  EXPECT_EQ(at(b, 146, 110), kGreen);
}

// A frame is refused when its rectangle leaves the 64 x 32 sheet. The first case ends at 40 + 32 =
// 72. In the next two, 2147483647 + 10 in 32-bit arithmetic would wrap to -2147483639, which looks
// smaller than the sheet, so the bounds check must not add the numbers that way.
TEST_F(SpriteFileTest, FramesReachingPastTheTextureAreSkipped) {
  struct Case {
    const char* x;
    const char* y;
    const char* w;
  };
  const Case cases[] = {
      {"40", "0", "32"},          // one edge past the sheet
      {"2147483647", "0", "10"},  // past the largest whole number
      {"0", "2147483647", "10"},
      {"1e12", "0", "10"},  // read as the largest whole number
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.x) + ", " + c.y);
    // Each round overwrites the same list. The coordinates are written as reals so that a value
    // such as 1e12 can be given at all.
    std::ofstream(dir_ / "far.plist")
        << R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>texture</key><string>sheet.png</string>
  <key>frames</key><dict>
    <key>far.png</key><dict><key>x</key><real>)"
        << c.x << "</real><key>y</key><real>" << c.y << "</real><key>w</key><real>" << c.w
        << "</real><key>h</key><integer>10</integer></dict>\n"
        << "  </dict>\n</dict></plist>";
    EXPECT_EQ(SpriteFrameCache::getInstance().addSpriteFramesWithFile(path("far.plist")), 0u);
    // The frame must be missing from the cache too, not just left out of the count.
    EXPECT_EQ(Sprite::createWithSpriteFrameName("far.png"), nullptr);
  }
}

// An unknown frame name, a path without a file and a file that is no picture all end in a null
// sprite, so callers of these factories have to check the result.
TEST_F(SpriteFileTest, MissingFramesAndFilesGiveNoSprite) {
  SpriteFrameCache::getInstance().addSpriteFramesWithFile(path("sheet.plist"));
  EXPECT_EQ(Sprite::createWithSpriteFrameName("no_such_frame.png"), nullptr);
  EXPECT_EQ(Sprite::create(path("missing.png")), nullptr);
  std::ofstream(dir_ / "junk.png") << "not a picture";
  EXPECT_EQ(Sprite::create(path("junk.png")), nullptr);
  // Changing to an unknown frame keeps the current one.
  Sprite* s = Sprite::createWithSpriteFrameName("red.png");
  // Unlike the factories, changing the frame by an unknown name is a quiet no-op: the sprite goes
  // on showing red.png.
  s->setSpriteFrame("no_such_frame.png");
  EXPECT_EQ(s->getSpriteFrame(), SpriteFrameCache::getInstance().getSpriteFrameByName("red.png"));
  // Forgetting one name is enough to make the factory fail for it, as the lookup does not go back
  // to the list on disk.
  SpriteFrameCache::getInstance().removeSpriteFrameByName("red.png");
  EXPECT_EQ(Sprite::createWithSpriteFrameName("red.png"), nullptr);
}

// A numbered frame list follows every change of the frames made after it
// was first asked for: frames added, replaced and removed.
TEST_F(SpriteFileTest, FrameSequencesFollowTheFramesInTheCache) {
  SpriteFrameCache& cache = SpriteFrameCache::getInstance();
  ASSERT_EQ(cache.addSpriteFramesWithFile(path("sheet.plist")), 2u);
  Texture2D* texture = cache.getSpriteFrameByName("red.png")->getTexture();
  // The frames are 8 x 8 cuts that differ in x, but the checks below compare pointers, so they
  // tell which very object the cache hands out.
  auto frameAt = [&](float x) { return SpriteFrame::createWithTexture(texture, Rect(x, 0, 8, 8)); };
  // Builds the names from the number pattern, starting with fx_00.png. The same question is asked
  // again after each change, so an answer remembered from before the change would show up as a
  // mismatch.
  auto sequence = [&] { return cache.getSpriteFrameSequence("fx_%02d.png", 0, 3); };
  SpriteFrame* first = frameAt(0);
  SpriteFrame* third = frameAt(8);
  cache.addSpriteFrame(first, "fx_00.png");
  cache.addSpriteFrame(third, "fx_02.png");
  EXPECT_EQ(sequence(), (std::vector<SpriteFrame*>{first, third})) << "missing numbers are skipped";
  // Asking again with nothing changed must give the same list.
  EXPECT_EQ(sequence(), (std::vector<SpriteFrame*>{first, third}));
  SpriteFrame* second = frameAt(16);
  // Added last but numbered in the middle: the result follows the numbers and not the order of
  // adding.
  cache.addSpriteFrame(second, "fx_01.png");
  EXPECT_EQ(sequence(), (std::vector<SpriteFrame*>{first, second, third}));
  SpriteFrame* replaced = frameAt(24);
  // Adding under a name already taken replaces the frame, and the sequence must hand out the new
  // object in the old one's place.
  cache.addSpriteFrame(replaced, "fx_00.png");
  EXPECT_EQ(sequence(), (std::vector<SpriteFrame*>{replaced, second, third}));
  cache.removeSpriteFrameByName("fx_02.png");
  EXPECT_EQ(sequence(), (std::vector<SpriteFrame*>{replaced, second}));
  // Starting at 1 leaves out the frame numbered 0.
  EXPECT_EQ(cache.getSpriteFrameSequence("fx_%02d.png", 1, 1), (std::vector<SpriteFrame*>{second}));
  // Removal by file goes by the names in the list. The fx frames are cut from the same texture and
  // still stay.
  cache.removeSpriteFramesFromFile(path("sheet.plist"));
  EXPECT_EQ(sequence(), (std::vector<SpriteFrame*>{replaced, second})) << "added one by one, not by the file";
  cache.removeSpriteFrames();
  EXPECT_TRUE(sequence().empty());
}

// Two sprites made from one path, one of them with a rectangle, must hold the same texture object.
// The rectangle starting at x 32 picks the green half.
TEST_F(SpriteFileTest, TextureRectanglesAndTheCacheShareOneTexture) {
  Sprite* whole = Sprite::create(path("sheet.png"));
  Sprite* right = Sprite::create(path("sheet.png"), Rect(32, 0, 32, 32));
  ASSERT_TRUE(whole && right);
  EXPECT_EQ(whole->getTexture(), right->getTexture());
  right->setPosition(100, 100);
  root_->addChild(right);
  EXPECT_EQ(at(render(), 100, 100), kGreen);
  // Removing the cache entry makes the next load read the file again.
  TextureCache::getInstance().removeTextureForKey(path("sheet.png"));
  Sprite* again = Sprite::create(path("sheet.png"));
  // The sprite made earlier keeps its old texture; removing the key changes what later loads get,
  // not what existing sprites show.
  EXPECT_NE(again->getTexture(), whole->getTexture());
}

TEST_F(SpriteFileTest, AnimationFramesChangeTheShownFrame) {
  SpriteFrameCache::getInstance().addSpriteFramesWithFile(path("sheet.plist"));
  Sprite* s = Sprite::createWithSpriteFrameName("red.png");
  s->setPosition(100, 100);
  root_->addChild(s);
  EXPECT_EQ(at(render(), 100, 100), kRed);
  s->setAnimationFrame(SpriteFrameCache::getInstance().getSpriteFrameByName("green_trimmed.png"));
  // The new frame's 48-wide picture is centred on x 100 and its cut sits 8 further right, covering
  // 92..124. The probe is the cut's centre.
  EXPECT_EQ(at(render(), 108, 100), kGreen);
}

// Three frames of 0.1 make 0.3 in all. The steps bring the animation to 0.05, in the first frame's
// slot, then to 0.25, in the third's, then to 0.45, past the end. The first two times lie in the
// middle of a slot, so rounding in the sums cannot tip them into a neighbour.
TEST_F(SpriteFileTest, FrameAnimationPlaysAndRestoresTheOriginalFrame) {
  SpriteFrameCache& cache = SpriteFrameCache::getInstance();
  cache.addSpriteFramesWithFile(path("sheet.plist"));
  Sprite* s = Sprite::createWithSpriteFrameName("red.png");
  Scene* scene = Scene::create();
  scene->addChild(s);
  // The Director's main loop drives the action, so the sprite goes into a scene the Director runs
  // and not under root_.
  Director::getInstance()->runWithScene(scene);
  // The last frame is green while the sprite began with red. Otherwise the restored frame could
  // not be told from the animation's last one.
  std::vector<SpriteFrame*> frames{cache.getSpriteFrameByName("green_trimmed.png"),
                                   cache.getSpriteFrameByName("red.png"),
                                   cache.getSpriteFrameByName("green_trimmed.png")};
  Animation* animation = Animation::createWithSpriteFrames(frames, 0.1f);
  animation->setRestoreOriginalFrame(true);
  s->runAction(Animate::create(animation));
  Director::getInstance()->mainLoop(0);
  Director::getInstance()->mainLoop(0.05);
  EXPECT_EQ(s->getSpriteFrame(), frames[0]);
  for (int i = 0; i < 2; ++i) Director::getInstance()->mainLoop(0.1);
  EXPECT_EQ(s->getSpriteFrame(), frames[2]);
  Director::getInstance()->mainLoop(0.2);
  EXPECT_EQ(s->getSpriteFrame(), cache.getSpriteFrameByName("red.png"));  // restored
}

TEST_F(SpriteFileTest, JpegPicturesLoadLikePng) {
  Bitmap pic(16, 16);
  // One step of 4 is one RGBA pixel. Green and blue are left at the Bitmap's initial zero.
  for (size_t i = 0; i < pic.pixels.size(); i += 4) {
    pic.pixels[i] = 250;
    pic.pixels[i + 3] = 255;
  }
  ASSERT_TRUE(saveImage(pic, path("photo.jpg")));
  Sprite* s = Sprite::create(path("photo.jpg"));
  ASSERT_TRUE(s);
  EXPECT_EQ(s->getContentSize(), Size(16, 16));
  s->setPosition(100, 100);
  root_->addChild(s);
  // JPEG is lossy and has no alpha, so the colour is compared with a tolerance of 8 and must come
  // back opaque.
  EXPECT_TRUE(near(at(render(), 100, 100), Pixel{250, 0, 0, 255}, 8));
}

TEST_F(SpriteTest, RectangleWiderThanARepeatingTextureTilesIt) {
  // 10 x 10: left half red, right half green, repeated along a 40-wide strip.
  Bitmap b(10, 10);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) {
      uint8_t* p = b.at(x, y);
      p[0] = x < 5 ? 255 : 0;
      p[1] = x < 5 ? 0 : 255;
      p[3] = 255;
    }
  // The bitmap is moved into the texture and must not be used afterwards.
  Texture2D* t = Texture2D::createWithBitmap(std::move(b));
  // Repeats in both directions. Without it, coordinates past the edge would show the last column,
  // green, all the way from x 110 on.
  t->setTexParameters({true, true});
  // A rectangle larger than the texture is allowed here, unlike in a frame list. 40 over 10 gives
  // four copies, each red for 5 and then green for 5.
  Sprite* strip = Sprite::createWithTexture(t, Rect(0, 0, 40, 10));
  ASSERT_EQ(strip->getContentSize(), Size(40, 10));
  strip->setAnchorPoint(Vec2::ZERO);
  strip->setPosition(100, 100);
  root_->addChild(strip);
  Bitmap frame = render();
  EXPECT_EQ(at(frame, 102, 105), kRed);
  // 27 into the strip is 7 into the third copy, the green half; 32 is 2 into the fourth, the red
  // half.
  EXPECT_EQ(at(frame, 127, 105), kGreen);
  EXPECT_EQ(at(frame, 132, 105), kRed);  // the fourth copy
}

// Writes shader sources to disk, draws with them and then checks the failing loads. The test sets
// u_tint itself, while the matrix and the texture unit are left for the engine to fill in by name.
TEST_F(SpriteFileTest, CustomProgramsFromFilesTakeTheirUniforms) {
  std::ofstream(dir_ / "tint.vsh") << R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
uniform mat4 u_MVPMatrix;
varying vec2 v_texCoord;
void main() { gl_Position = u_MVPMatrix * a_position; v_texCoord = a_texCoord; })";
  // OpenGL ES fragment shaders have no default precision for floats, so the source must name one
  // there; desktop GL skips the block.
  std::ofstream(dir_ / "tint.fsh") << R"(
#ifdef GL_ES
precision mediump float;
#endif
uniform sampler2D u_texture;
uniform vec4 u_tint;
varying vec2 v_texCoord;
void main() { gl_FragColor = texture2D(u_texture, v_texCoord) * u_tint; })";
  // Uses an undeclared name, so the file can be read but does not compile.
  std::ofstream(dir_ / "broken.fsh") << "void main() { gl_FragColor = nothing; }";

  GLProgram* program = GLProgram::createWithFilenames(path("tint.vsh"), path("tint.fsh"));
  ASSERT_TRUE(program);
  program->updateUniforms();
  GLProgramState* state = GLProgramState::getOrCreateWithGLProgram(program);
  // A program has one shared state: asking twice gives the same object, so uniforms set on it
  // reach whatever draws with that state.
  EXPECT_EQ(state, GLProgramState::getOrCreateWithGLProgram(program));
  state->setUniformVec4("u_tint", 0, 1, 0.5f, 1);
  Sprite* s = Sprite::createWithTexture(solidTexture(40, 40, kWhite));
  s->setGLProgramState(state);
  s->setPosition(100, 100);
  root_->addChild(s);
  // White times the tint (0, 1, 0.5, 1) leaves 0, 255 and 127.5, hence the small tolerance.
  EXPECT_TRUE(near(at(render(), 100, 100), Pixel{0, 255, 128, 255}, 2));

  // The vertex shader is the good one in both calls, so the null comes from the fragment file:
  // absent in the first, not compiling in the second.
  EXPECT_EQ(GLProgram::createWithFilenames(path("tint.vsh"), path("missing.fsh")), nullptr);
  EXPECT_EQ(GLProgram::createWithFilenames(path("tint.vsh"), path("broken.fsh")), nullptr);
}

}  // namespace
}  // namespace engine::testing
