#pragma once
// The desktop view: an SDL2 window with a GL context, or an offscreen GL
// target of a fixed size, drawn by the GL renderer.
//
// Input (window only) comes through the platform's WindowEvents: touches,
// the back key, background and foreground; resizing changes the frame size
// (the design resolution policy then decides what is cut off). Closing the
// window ends the director.
//
// The GL context attributes come from GLView::getGLContextAttrs().

#include <memory>
#include <string>

#include "engine/platform/WindowEvents.h"
#include "engine/scene/GLView.h"

namespace engine::gl {

class GLContext;
class GLRenderer;

class GLViewImpl : public GLView, private WindowInput {
 public:
  // A window of w x h screen points; nullptr when there is no display.
  static GLViewImpl* createWindow(const std::string& title, int width, int height, bool resizable = true);
  // An offscreen view of w x h pixels; nullptr when offscreen GL is unavailable.
  static GLViewImpl* createOffscreen(const std::string& title, int width, int height);

  ~GLViewImpl() override;

  Renderer* getRenderer() override;
  GLRenderer* getGLRenderer() const { return renderer_; }
  GLContext* getContext() const { return context_.get(); }
  bool isOffscreen() const;

  void setFrameSize(float width, float height) override;
  void pollEvents() override;
  void swapBuffers() override;
  bool windowShouldClose() override { return shouldClose_; }
  void end() override;

 private:
  GLViewImpl() = default;
  bool initWith(std::unique_ptr<GLContext> context, const std::string& title);
  void syncFrameSize();

  // WindowInput
  void touchBegan(int id, float x, float y) override;
  void touchMoved(int id, float x, float y) override;
  void touchEnded(int id, float x, float y) override;
  void touchesCancelled() override;
  void backKey(bool pressed) override;
  void enteredBackground() override;
  void enteredForeground() override;
  void resized() override;
  void closeRequested() override;

  std::unique_ptr<GLContext> context_;
  GLRenderer* renderer_ = nullptr;  // owned through GLView::renderer_
  WindowEvents events_;
  bool shouldClose_ = false;
};

}  // namespace engine::gl
