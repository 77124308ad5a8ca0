#pragma once
// A renderer that draws nothing: logic tests, scene tests and the headless
// launcher. It counts frames and draw calls so tests can see that a walk
// happened and what it would have drawn.

#include <cstdint>
#include <vector>

#include "engine/scene/Renderer.h"

namespace engine {

class NullRenderer : public Renderer {
 public:
  struct SolidRect {
    DrawState state;
    Rect rect;
    Color4B color;
    uint8_t groupOpacity;  // product of the open groups' opacities
  };

  void beginFrame(const FrameInfo& frame) override {
    Renderer::beginFrame(frame);
    ++frames_;
    solidRects_.clear();
  }
  void drawSolidRect(const DrawState& state, const Rect& rect, const Color4B& color) override {
    if (recordDraws_) solidRects_.push_back({state, rect, color, groupOpacity()});
  }
  void pushGroupOpacity(uint8_t opacity) override { groups_.push_back(opacity); }
  void popGroupOpacity() override {
    if (!groups_.empty()) groups_.pop_back();
  }

  uint64_t frames() const { return frames_; }
  // Recording is off by default so long runs stay cheap.
  void setRecordDraws(bool on) { recordDraws_ = on; }
  const std::vector<SolidRect>& solidRects() const { return solidRects_; }
  uint32_t visitedNodes() const { return visitOrder_; }

 private:
  uint8_t groupOpacity() const {
    unsigned v = 255;
    for (uint8_t g : groups_) v = v * g / 255;
    return static_cast<uint8_t>(v);
  }
  uint64_t frames_ = 0;
  bool recordDraws_ = false;
  std::vector<SolidRect> solidRects_;
  std::vector<uint8_t> groups_;
};

}  // namespace engine
