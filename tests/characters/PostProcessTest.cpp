// The post-process pass: the window-sized texture, the output sprite, failing
// shader files, and (on offscreen GL) what the pass shows after each draw.

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "characters/PostProcess.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/Bitmap.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/gl/GLViewImpl.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/testing/HeadlessDriver.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// Passes the picture through with red and blue swapped, so a test can tell
// the shader ran.
const char* kVertex = R"(#version 120
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_MVPMatrix;
varying vec4 v_color;
varying vec2 v_texCoord;
void main() {
  gl_Position = u_MVPMatrix * a_position;
  v_color = a_color;
  v_texCoord = a_texCoord;
}
)";
// Pure red comes out as pure blue, while green and grey come out unchanged, so the red layer is
// the one that proves the shader ran.
const char* kSwapFragment = R"(#version 120
uniform sampler2D u_texture;
varying vec4 v_color;
varying vec2 v_texCoord;
void main() {
  vec4 c = v_color * texture2D(u_texture, v_texCoord);
  gl_FragColor = vec4(c.b, c.g, c.r, c.a);
}
)";

class PostProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's
    // directories.
    dir_ = fs::temp_directory_path() / ("kambri_postprocess_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    std::ofstream(dir_ / "pass.vsh") << kVertex;
    std::ofstream(dir_ / "swap.fsh") << kSwapFragment;
    // The file exists and can be read, but `nonsense` is undeclared, so it fails at compiling and
    // not at loading.
    std::ofstream(dir_ / "broken.fsh") << "#version 120\nvoid main() { gl_FragColor = nonsense; }\n";
    FileUtils::getInstance().setSearchPaths({dir_.string()});
  }
  void TearDown() override {
    FileUtils::getInstance().resetSearchPaths();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path dir_;
};

}  // namespace

TEST_F(PostProcessTest, TextureIsTheWindowInWholePoints) {
  struct Case {
    Size design;
    int w, h;
  };
  // Fractions are cut off, not rounded: 709.5 gives 709 and 480.99 gives 480. Frame and design
  // size are equal in each case, so no scaling enters the numbers.
  for (Case c :
       {Case{{709.5f, 1536}, 709, 1536}, Case{{709, 1536}, 709, 1536}, Case{{320.9f, 480.99f}, 320, 480}}) {
    HeadlessDriver::Options o;
    o.frameSize = c.design;
    o.designSize = c.design;
    HeadlessDriver driver(o);
    auto* pass = PostProcess::create("pass.vsh", "swap.fsh");
    ASSERT_NE(pass, nullptr);
    Texture2D* t = pass->getRenderTexture()->getTexture();
    EXPECT_EQ(t->getPixelsWide(), c.w);
    EXPECT_EQ(t->getPixelsHigh(), c.h);
    Sprite* out = pass->getOutputSprite();
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->getParent(), pass);
    EXPECT_EQ(out->getTexture(), t);
    EXPECT_EQ(out->getTextureRect().size, Size(static_cast<float>(c.w), static_cast<float>(c.h)));
    EXPECT_EQ(out->getAnchorPoint(), Vec2::ZERO);
    EXPECT_EQ(out->getPosition(), Vec2::ZERO);
    // GL fills a render texture from the bottom row up, so the sprite is flipped to show the
    // picture upright.
    EXPECT_TRUE(out->isFlippedY());
    // The sprite has to use the pass's program both directly and through its program state, so the
    // two are checked separately.
    EXPECT_EQ(out->getGLProgram(), pass->getProgram());
    ASSERT_NE(out->getGLProgramState(), nullptr);
    EXPECT_EQ(out->getGLProgramState()->getGLProgram(), pass->getProgram());
    // Drawing on the null renderer is harmless.
    auto* layer = LayerColor::create(Color4B(255, 0, 0, 255));
    pass->draw(layer);
  }
}

TEST_F(PostProcessTest, MissingShaderFileFailsTheSetUp) {
  HeadlessDriver driver;
  // One of the two files is present in each call, so either one missing is enough to make create()
  // return null.
  EXPECT_EQ(PostProcess::create("pass.vsh", "absent.fsh"), nullptr);
  EXPECT_EQ(PostProcess::create("absent.vsh", "swap.fsh"), nullptr);
}

TEST_F(PostProcessTest, ShowsTheLastDrawnLayerUprightThroughTheShader) {
  auto* view = gl::GLViewImpl::createOffscreen("postprocess", 709, 1536);
  ASSERT_TRUE(view) << "offscreen GL is required (Mesa EGL surfaceless)";
  Director* director = Director::getInstance();
  director->setOpenGLView(view);
  view->setDesignResolutionSize(709, 1536, ResolutionPolicy::NO_BORDER);

  // Compiling needs a GL context, so this check comes after the offscreen view is in place.
  EXPECT_EQ(PostProcess::create("pass.vsh", "broken.fsh"), nullptr) << "a compile error must fail the set-up";

  Scene* scene = Scene::create();
  // An opaque grey background tells a transparent pass, which shows 60, from one that paints
  // black.
  scene->addChild(LayerColor::create(Color4B(60, 60, 60, 255)));
  auto* pass = PostProcess::create("pass.vsh", "swap.fsh");
  ASSERT_NE(pass, nullptr);
  scene->addChild(pass);
  director->runWithScene(scene);

  // Red in the lower left quarter, green band at the top.
  RefPtr<Layer> lower = LayerColor::create(Color4B(0, 0, 0, 0));
  lower->addChild(LayerColor::create(Color4B(255, 0, 0, 255), 300, 400));
  // No scene takes these layers, so the RefPtr keeps them alive while shot() runs frames. Their
  // own colour is fully transparent, which lets the grey show wherever a child does not cover it.
  RefPtr<Layer> upper = LayerColor::create(Color4B(0, 0, 0, 0));
  auto* band = LayerColor::create(Color4B(0, 255, 0, 255), 709, 200);
  // The band spans y 1300 to 1500, so the sample at y 1400 falls in its middle.
  band->setPosition(0, 1300);
  upper->addChild(band);
  RefPtr<Layer> empty = LayerColor::create(Color4B(0, 0, 0, 0));

  std::string file = (dir_ / "pass.png").string();
  // Runs one frame so that pending draws reach the screen, asks for a capture, then runs two more
  // for the callback to arrive. The file is overwritten by each call, which is why the picture is
  // loaded before returning.
  auto shot = [&] {
    director->mainLoop(1.0 / 60);
    bool saved = false;
    director->getRenderer()->captureScreen(file, [&](bool ok, const std::string&) { saved = ok; });
    director->mainLoop(1.0 / 60);
    director->mainLoop(1.0 / 60);
    EXPECT_TRUE(saved);
    return Bitmap::load(file);
  };
  auto px = [](const Bitmap& b, int x, int y) {  // y up
    // Rows are counted from the top: in a picture 1536 high, y 100 is row 1435.
    const uint8_t* p = b.at(x, b.height - 1 - y);
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  using RGB = std::array<int, 3>;
  const RGB grey{60, 60, 60}, blue{0, 0, 255}, green{0, 255, 0};

  Bitmap before = shot();
  EXPECT_EQ(px(before, 100, 100), grey) << "nothing drawn yet: the pass is transparent";

  // The red block covers x 0 to 300 and y 0 to 400. The sample at (100, 100) is inside it, (500,
  // 100) is to its right, and (100, 1400) would turn blue if the picture were upside down.
  pass->draw(lower.get());
  Bitmap one = shot();
  EXPECT_EQ(px(one, 100, 100), blue) << "red through the swap shader, at the bottom left";
  EXPECT_EQ(px(one, 100, 1400), grey) << "upright: nothing at the top";
  EXPECT_EQ(px(one, 500, 100), grey);

  pass->draw(lower.get());
  pass->draw(upper.get());  // two draws in one frame: the second wins
  Bitmap two = shot();
  EXPECT_EQ(px(two, 100, 100), grey);
  EXPECT_EQ(px(two, 100, 1400), green);

  // Drawing a layer with nothing visible must wipe the previous picture. Without a clear at the
  // start of the draw, the green band would still show.
  pass->draw(empty.get());
  Bitmap none = shot();
  EXPECT_EQ(px(none, 100, 100), grey);
  EXPECT_EQ(px(none, 100, 1400), grey);

  // The picture holds between draws.
  pass->draw(lower.get());
  // This shot runs three frames without a new draw(), so the next one shows whether the picture
  // outlasts the frame it was drawn in.
  shot();
  Bitmap later = shot();
  EXPECT_EQ(px(later, 100, 100), blue);

  // The layers are released first, so no node held by the test outlives the director. Emptying the
  // pool afterwards frees what was still waiting there.
  lower.reset();
  upper.reset();
  empty.reset();
  Director::destroyInstance();
  AutoreleasePool::defaultPool().clear();
}
