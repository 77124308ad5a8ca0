// The GL backend on its own: offscreen context, batched quads, blending,
// textures and read-back. Runs without a display.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/platform/Bitmap.h"
#include "engine/render/gl/GL.h"
#include "engine/render/gl/GLContext.h"
#include "engine/render/gl/GLTexture.h"
#include "engine/render/gl/QuadBatch.h"
#include "engine/render/gl/ReadPixels.h"
#include "engine/render/gl/RenderQueue.h"
#include "engine/render/gl/ShaderProgram.h"

namespace engine::gl {
namespace {

// Draws plain and textured quads on a 64 x 32 offscreen context and checks the pixels read back.
// The fixture builds a context, a shader program and a QuadBatch for each test; quads reach the
// batch directly or through a RenderQueue, and pixel() flushes it before reading. The matrix makes
// one unit one pixel, so the coordinates of a quad and of a read-back agree. The bitmap test at
// the end needs no GL context.
constexpr int kW = 64;
constexpr int kH = 32;

// Pixel coordinates, origin bottom-left, like the engine's points.
void ortho(float out[16], float w, float h) {
  for (int i = 0; i < 16; ++i) out[i] = 0;
  // Column-major layout: the scale sits in 0 and 5, the translation in 12 and 13. With w = 64, x =
  // 0 maps to -1 and x = 64 to 64 * 2 / 64 - 1 = 1.
  out[0] = 2.0f / w;
  out[5] = 2.0f / h;
  out[10] = -1;
  out[12] = -1;
  out[13] = -1;
  out[15] = 1;
}

// (x0, y0) is the bottom-left corner and (x1, y1) the top-right. Texture v is 0 at the top corners
// and 1 at the bottom ones, so the first row of uploaded pixels appears at the top of the quad.
Quad rect(float x0, float y0, float x1, float y1, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  Quad q;
  q.tl = {x0, y1, 0, r, g, b, a, 0, 0};
  q.bl = {x0, y0, 0, r, g, b, a, 0, 1};
  q.tr = {x1, y1, 0, r, g, b, a, 1, 0};
  q.br = {x1, y0, 0, r, g, b, a, 1, 1};
  return q;
}

class GLBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    context_ = GLContext::createOffscreen(kW, kH, ContextAttributes{});
    // A fatal failure leaves SetUp here, before any GL call is made without a context.
    ASSERT_TRUE(context_) << "offscreen GL is required (Mesa EGL surfaceless)";
    context_->bindDefaultFramebuffer();
    glViewport(0, 0, kW, kH);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    std::string error;
    program_ = ShaderProgram::create(ShaderProgram::positionTextureColorVertex(),
                                     ShaderProgram::positionTextureColorFragment(), &error);
    ASSERT_TRUE(program_) << error;
    batch_ = std::make_unique<QuadBatch>();
    float m[16];
    ortho(m, kW, kH);
    batch_->setMatrix(m);
  }
  void TearDown() override {
    // GL objects can only be freed while their context exists, so the context goes last.
    batch_.reset();
    program_.reset();
    context_.reset();
  }

  // Pixel at (x, y) with y measured from the bottom, as drawn.
  std::array<int, 4> pixel(int x, int y) {
    // Quads may still be waiting in the batch; without the flush the read could miss them.
    batch_->flush();
    Bitmap b = readPixels(x, y, 1, 1);
    return {b.pixels[0], b.pixels[1], b.pixels[2], b.pixels[3]};
  }

  std::unique_ptr<GLContext> context_;
  std::unique_ptr<ShaderProgram> program_;
  std::unique_ptr<QuadBatch> batch_;
};

TEST_F(GLBackendTest, OffscreenTargetHasTheRequestedFormat) {
  GLint stencil = 0, depth = 0, red = 0, alpha = 0;
  glGetIntegerv(GL_STENCIL_BITS, &stencil);
  glGetIntegerv(GL_DEPTH_BITS, &depth);
  glGetIntegerv(GL_RED_BITS, &red);
  glGetIntegerv(GL_ALPHA_BITS, &alpha);
  EXPECT_EQ(stencil, 8);
  EXPECT_EQ(depth, 24);
  EXPECT_EQ(red, 8);
  EXPECT_EQ(alpha, 8);
  EXPECT_TRUE(context_->isOffscreen());
  EXPECT_EQ(context_->width(), kW);
  EXPECT_EQ(context_->height(), kH);
}

TEST_F(GLBackendTest, QuadsLandWhereTheyAreDrawnAndShareOneDrawCall) {
  Quad quads[2] = {rect(0, 0, 16, 16, 255, 0, 0, 255), rect(32, 16, 48, 32, 0, 255, 0, 255)};
  batch_->resetStats();
  batch_->draw(quads, 2, 0, program_.get(), BlendFunc::ALPHA_NON_PREMULTIPLIED);
  EXPECT_EQ(pixel(8, 8), (std::array<int, 4>{255, 0, 0, 255}));
  EXPECT_EQ(pixel(40, 24), (std::array<int, 4>{0, 255, 0, 255}));
  EXPECT_EQ(pixel(40, 8), (std::array<int, 4>{0, 0, 0, 255}));  // untouched
  // pixel() has flushed three times by now, so both quads must have gone out together in the first
  // flush and the empty ones must not count as draw calls.
  EXPECT_EQ(batch_->drawCalls(), 1u);
  EXPECT_EQ(batch_->quadsDrawn(), 2u);
}

TEST_F(GLBackendTest, BlendFunctionsMixAsExpected) {
  struct Case {
    const char* name;
    BlendFunc blend;
    int expectedRed;  // grey 100 under red 200 at alpha 128
  };
  // In integer arithmetic the first case comes to 100 + 49 = 149 and the second to 100 + 100 =
  // 200. The tolerance of 2 below takes up differences in rounding.
  const Case cases[] = {
      {"normal blends toward the source", BlendFunc::ALPHA_NON_PREMULTIPLIED,
       200 * 128 / 255 + 100 * 127 / 255},
      {"additive brightens", BlendFunc::ADDITIVE, std::min(255, 100 + 200 * 128 / 255)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Opaque and as large as the target, so nothing of the previous case shows through.
    Quad under = rect(0, 0, kW, kH, 100, 100, 100, 255);
    Quad over = rect(0, 0, kW, kH, 200, 0, 0, 128);
    batch_->draw(&under, 1, 0, program_.get(), BlendFunc::ALPHA_NON_PREMULTIPLIED);
    batch_->draw(&over, 1, 0, program_.get(), c.blend);
    auto p = pixel(10, 10);
    EXPECT_NEAR(p[0], c.expectedRed, 2);
    // The upper quad has no green: adding it leaves the 100 below unchanged, while normal blending
    // scales that to about 100 * 127 / 255, or 50.
    if (c.blend == BlendFunc::ADDITIVE) {
      EXPECT_EQ(p[1], 100);  // additive never darkens
    } else {
      EXPECT_LT(p[1], 100);
    }
  }
}

TEST_F(GLBackendTest, TextureTopRowShowsAtTheTopOfTheQuad) {
  // 2 x 2 picture: top row red/green, bottom row blue/white.
  const uint8_t pixels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  GLTexture texture(2, 2, pixels);
  // Nearest sampling keeps each texel a flat quarter of the quad; linear filtering would blend
  // neighbours toward the middle.
  texture.setLinearFilter(false);
  Quad q = rect(0, 0, kW, kH, 255, 255, 255, 255);
  batch_->draw(&q, 1, texture.id(), program_.get(), BlendFunc::ALPHA_NON_PREMULTIPLIED);
  EXPECT_EQ(pixel(5, kH - 5), (std::array<int, 4>{255, 0, 0, 255}));
  EXPECT_EQ(pixel(kW - 5, kH - 5), (std::array<int, 4>{0, 255, 0, 255}));
  EXPECT_EQ(pixel(5, 5), (std::array<int, 4>{0, 0, 255, 255}));
  // Vertex colour tints the texel.
  Quad tinted = rect(0, 0, kW, kH, 255, 0, 255, 255);
  batch_->draw(&tinted, 1, texture.id(), program_.get(), BlendFunc::ALPHA_NON_PREMULTIPLIED);
  // The bottom-right texel is white, so the tint comes through unchanged.
  EXPECT_EQ(pixel(kW - 5, 5), (std::array<int, 4>{255, 0, 255, 255}));
}

TEST_F(GLBackendTest, CapturedFrameRoundTripsThroughPng) {
  Quad q = rect(0, kH / 2, kW, kH, 10, 200, 30, 255);  // upper half
  batch_->draw(&q, 1, 0, program_.get(), BlendFunc::ALPHA_NON_PREMULTIPLIED);
  batch_->flush();
  Bitmap shot = readPixels(0, 0, kW, kH);
  auto dir = std::filesystem::temp_directory_path() / ("kambri_render_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::string file = (dir / "shot.png").string();
  ASSERT_TRUE(shot.save(file));
  Bitmap back = Bitmap::load(file);
  ASSERT_EQ(back.width, kW);
  ASSERT_EQ(back.height, kH);
  // Row 2 from the top is y = 29, inside the quad that starts at y = 16. Row kH - 2 further down
  // is y = 1, which still has the black clear colour.
  const uint8_t* top = back.at(5, 2);  // image rows run top first
  EXPECT_EQ(top[1], 200);
  const uint8_t* bottom = back.at(5, kH - 2);
  EXPECT_EQ(bottom[1], 0);
  // An extension that save() does not accept must give false and leave no file behind.
  EXPECT_FALSE(shot.save((dir / "shot.bmp").string()));
  EXPECT_FALSE(std::filesystem::exists(dir / "shot.bmp"));
  std::filesystem::remove_all(dir);
}

TEST_F(GLBackendTest, BrokenShaderReportsInsteadOfLinking) {
  std::string error;
  // The vertex source is the one SetUp links successfully, so the message has to name the fragment
  // stage.
  auto bad =
      ShaderProgram::create(ShaderProgram::positionTextureColorVertex(), "void main() { nonsense; }", &error);
  EXPECT_FALSE(bad);
  EXPECT_NE(error.find("fragment"), std::string::npos);
}

TEST_F(GLBackendTest, QueueDrawsByGlobalZThenInWalkOrder) {
  RenderQueue queue;
  Quad red = rect(0, 0, 32, 32, 255, 0, 0, 255);
  Quad green = rect(16, 0, 48, 32, 0, 255, 0, 255);
  Quad blue = rect(0, 0, 64, 16, 0, 0, 255, 255);
  queue.addQuads(1, &red, 1, 0, program_.get(), BlendFunc::ALPHA_NON_PREMULTIPLIED);  // raised: drawn last
  queue.addQuads(0, &green, 1, 0, program_.get(), BlendFunc::ALPHA_NON_PREMULTIPLIED);
  // The group as a whole takes its place by the 0 given here. If blue's 5 counted outside the
  // group, blue would cover red and the pixel at (20, 8) would be blue.
  queue.pushGroup(0);
  queue.addQuads(5, &blue, 1, 0, program_.get(),
                 BlendFunc::ALPHA_NON_PREMULTIPLIED);  // sorted inside its group only
  queue.popGroup();
  // Plays green, then the group with blue, then red.
  queue.play(*batch_);
  EXPECT_EQ(pixel(20, 24), (std::array<int, 4>{255, 0, 0, 255}));  // red above green
  EXPECT_EQ(pixel(40, 24), (std::array<int, 4>{0, 255, 0, 255}));
  EXPECT_EQ(pixel(20, 8), (std::array<int, 4>{255, 0, 0, 255}));  // red above the group
  EXPECT_EQ(pixel(40, 8), (std::array<int, 4>{0, 0, 255, 255}));  // group above green (walk order)
}

TEST_F(GLBackendTest, CallbacksRunInOrderWithTheBatchFlushed) {
  RenderQueue queue;
  Quad white = rect(0, 0, kW, kH, 255, 255, 255, 255);
  std::vector<int> seen;
  queue.addQuads(0, &white, 1, 0, program_.get(), BlendFunc::ALPHA_NON_PREMULTIPLIED);
  // White has to be flushed before this runs. Otherwise the read would find the black clear
  // colour, and the mask set here would apply to white as well.
  queue.addCallback(0, [&](QuadBatch&) {
    // The white quad is already on the target when state changes.
    seen.push_back(readPixels(1, 1, 1, 1).pixels[0]);
    glColorMask(GL_TRUE, GL_FALSE, GL_FALSE, GL_TRUE);
  });
  Quad black = rect(0, 0, kW, kH, 0, 0, 0, 255);
  queue.addQuads(0, &black, 1, 0, program_.get(), BlendFunc::ALPHA_NON_PREMULTIPLIED);
  // Black in turn must be flushed before the mask is lifted, or it would wipe green and blue too.
  queue.addCallback(0, [&](QuadBatch&) { glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE); });
  queue.play(*batch_);
  EXPECT_EQ(seen, std::vector<int>{255});
  EXPECT_EQ(pixel(3, 3), (std::array<int, 4>{0, 255, 255, 255}));  // only red was written by black
}

TEST(BitmapTest, UndecodableBytesGiveAnEmptyPicture) {
  const char junk[] = "not a picture at all";
  // Failure shows as an empty Bitmap, for bytes that are no picture and for a path that does not
  // exist alike.
  EXPECT_TRUE(Bitmap::decode(junk, sizeof junk).empty());
  EXPECT_TRUE(Bitmap::load("/nonexistent/picture.png").empty());
}

}  // namespace
}  // namespace engine::gl
