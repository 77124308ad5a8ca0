#pragma once
// Offscreen drawing for pixel tests: a GL renderer on an offscreen context
// whose view shows design points (0, 0)-(w, h), one point per pixel.

#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "engine/base/AutoreleasePool.h"
#include "engine/platform/Bitmap.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/GLContext.h"
#include "engine/render/gl/GLRenderer.h"
#include "engine/render/gl/GLViewImpl.h"
#include "engine/render/gl/ReadPixels.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

namespace engine::testing {

using Pixel = std::array<int, 4>;

class RenderFixture : public ::testing::Test {
 protected:
  static constexpr int kW = 200;
  static constexpr int kH = 200;

  void SetUp() override {
    // Through a view and the director, as the game draws (render textures
    // find the renderer there).
    view_ = gl::GLViewImpl::createOffscreen("test", kW, kH);
    ASSERT_TRUE(view_) << "offscreen GL is required (Mesa EGL surfaceless)";
    Director::getInstance()->setOpenGLView(view_);
    renderer_ = view_->getGLRenderer();
    root_ = Node::create();
    root_->retain();
    root_->setAnchorPoint(Vec2::ZERO);
    root_->setContentSize(Size(kW, kH));
  }
  void TearDown() override {
    if (root_) root_->release();
    root_ = nullptr;
    AutoreleasePool::defaultPool().clear();
    Director::destroyInstance();
    AutoreleasePool::defaultPool().clear();
  }

  // Draws the root's subtree as one frame and reads it back (top row first).
  Bitmap render() {
    FrameInfo info;
    info.frameSize = Size(kW, kH);
    info.designSize = Size(kW, kH);
    info.visibleRect = Rect(0, 0, kW, kH);
    renderer_->beginFrame(info);
    root_->visit(renderer_, AffineTransform::IDENTITY, Node::FLAGS_TRANSFORM_DIRTY);
    renderer_->endFrame();
    return gl::readPixels(0, 0, kW, kH);
  }

  // Pixel at design point (x, y), y up.
  static Pixel at(const Bitmap& b, int x, int y) {
    const uint8_t* p = b.at(x, b.height - 1 - y);
    return {p[0], p[1], p[2], p[3]};
  }

  // A w x h texture of one colour, optionally with a differently coloured
  // top-left quarter (to see orientation).
  static Texture2D* solidTexture(int w, int h, Pixel colour, Pixel corner = {-1, 0, 0, 0}) {
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const Pixel& c = (corner[0] >= 0 && x < w / 2 && y < h / 2) ? corner : colour;
        uint8_t* p = b.at(x, y);
        for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(c[i]);
      }
    return Texture2D::createWithBitmap(std::move(b));
  }

  gl::GLViewImpl* view_ = nullptr;      // the director holds it
  gl::GLRenderer* renderer_ = nullptr;  // the view's
  Node* root_ = nullptr;
};

// Channel-wise closeness for blended pixels.
inline ::testing::AssertionResult near(const Pixel& actual, const Pixel& expected, int tolerance = 3) {
  for (int i = 0; i < 4; ++i) {
    if (std::abs(actual[i] - expected[i]) > tolerance) {
      return ::testing::AssertionFailure()
             << "pixel (" << actual[0] << ", " << actual[1] << ", " << actual[2] << ", " << actual[3]
             << ") is not near (" << expected[0] << ", " << expected[1] << ", " << expected[2] << ", "
             << expected[3] << ")";
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace engine::testing
