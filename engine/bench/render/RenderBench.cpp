// The cost of drawing a busy screen: 2,000 sprites from one sheet, as the
// play scene's boards, effects and header add up to.
//
//   BM_SceneWalk_NullRenderer  the walk and the drawing nodes alone
//   BM_Record_GLRenderer       the walk plus the GL renderer's CPU side:
//                              transforms, batching into the queue (no GL calls)
//   BM_Frame_GLOffscreen       a whole frame on the GL renderer: walk,
//                              transform, batch, draw, finish (offscreen;
//                              on a software rasteriser this includes the
//                              rasterisation itself)

#include <benchmark/benchmark.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/gl/GLContext.h"
#include "engine/render/gl/GLRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/NullRenderer.h"

namespace {

using namespace engine;

constexpr int kSprites = 2000;

// A root with kSprites sprites of 16 different 32 x 32 frames of one texture,
// spread over the 709 x 1536 design area, some rotated, scaled and tinted.
Node* buildScene() {
  Bitmap sheet(128, 128);
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) {
      uint8_t* p = sheet.at(x, y);
      p[0] = static_cast<uint8_t>(x * 2);
      p[1] = static_cast<uint8_t>(y * 2);
      p[2] = 128;
      p[3] = 255;
    }
  Texture2D* texture = Texture2D::createWithBitmap(std::move(sheet));
  Node* root = Node::create();
  root->retain();
  for (int i = 0; i < kSprites; ++i) {
    int f = i % 16;
    SpriteFrame* frame = SpriteFrame::createWithTexture(
        texture, Rect(static_cast<float>(f % 4 * 32), static_cast<float>(f / 4 * 32), 32, 32));
    Sprite* s = Sprite::createWithSpriteFrame(frame);
    s->setPosition(static_cast<float>((i * 37) % 709), static_cast<float>((i * 53) % 1536));
    if (i % 3 == 0) s->setRotation(static_cast<float>(i % 360));
    if (i % 5 == 0) s->setScale(1.5f);
    if (i % 7 == 0) s->setColor(Color3B(255, 200, 100));
    root->addChild(s, i % 4);
  }
  return root;
}

FrameInfo designFrame() {
  FrameInfo info;
  info.frameSize = Size(709, 1536);
  info.designSize = Size(709, 1536);
  info.visibleRect = Rect(0, 0, 709, 1536);
  return info;
}

void BM_SceneWalk_NullRenderer(benchmark::State& state) {
  Node* root = buildScene();
  NullRenderer renderer;
  for (auto _ : state) {
    renderer.beginFrame(designFrame());
    root->visit(&renderer, AffineTransform::IDENTITY, Node::FLAGS_TRANSFORM_DIRTY);
    renderer.endFrame();
  }
  state.counters["sprites"] = kSprites;
  root->release();
  AutoreleasePool::defaultPool().clear();
}
BENCHMARK(BM_SceneWalk_NullRenderer)->Unit(benchmark::kMicrosecond);

void BM_Record_GLRenderer(benchmark::State& state) {
  auto context = gl::GLContext::createOffscreen(709, 1536, gl::ContextAttributes{});
  if (!context) {
    state.SkipWithError("no offscreen GL");
    return;
  }
  Node* root = buildScene();
  {
    gl::GLRenderer renderer(context.get());
    renderer.setDrawOnlyCapturedFrames(true);
    for (auto _ : state) {
      renderer.beginFrame(designFrame());
      root->visit(&renderer, AffineTransform::IDENTITY, Node::FLAGS_TRANSFORM_DIRTY);
      renderer.endFrame();
    }
    state.counters["sprites"] = kSprites;
  }
  root->release();
  AutoreleasePool::defaultPool().clear();
}
BENCHMARK(BM_Record_GLRenderer)->Unit(benchmark::kMicrosecond);

void BM_Frame_GLOffscreen(benchmark::State& state) {
  auto context = gl::GLContext::createOffscreen(709, 1536, gl::ContextAttributes{});
  if (!context) {
    state.SkipWithError("no offscreen GL");
    return;
  }
  Node* root = buildScene();
  {
    gl::GLRenderer renderer(context.get());
    for (auto _ : state) {
      renderer.beginFrame(designFrame());
      root->visit(&renderer, AffineTransform::IDENTITY, Node::FLAGS_TRANSFORM_DIRTY);
      renderer.endFrame();
      context->present();  // wait for the frame to be finished
    }
    state.counters["sprites"] = kSprites;
    state.counters["draw_calls"] = static_cast<double>(renderer.lastDrawCalls());
  }
  root->release();
  AutoreleasePool::defaultPool().clear();
}
BENCHMARK(BM_Frame_GLOffscreen)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
