#pragma once
// A place to draw: an SDL2 window with its GL context, or an offscreen context
// (EGL on Mesa's surfaceless platform) drawing into a framebuffer object.
//
// Both give the same pixels for the same drawing: the offscreen target has the
// same colour, depth and stencil formats as the window. Exactly one context is
// expected per process at a time; creating one makes it current.

#include <memory>
#include <string>

struct SDL_Window;

namespace engine::gl {

// Framebuffer format asked of the platform.
struct ContextAttributes {
  int red = 8;
  int green = 8;
  int blue = 8;
  int alpha = 8;
  int depth = 24;
  int stencil = 8;
  int multisamples = 0;
};

class GLContext {
 public:
  virtual ~GLContext() = default;

  // A resizable (when asked) window of w x h screen pixels. Returns nullptr
  // (and logs why) when there is no display or the format is unavailable.
  static std::unique_ptr<GLContext> createWindow(const std::string& title, int width, int height,
                                                 const ContextAttributes& attributes, bool resizable);

  // An offscreen target of w x h pixels. Returns nullptr (and logs why) when
  // no offscreen GL is available.
  static std::unique_ptr<GLContext> createOffscreen(int width, int height,
                                                    const ContextAttributes& attributes);

  virtual bool isOffscreen() const = 0;

  // Size of the drawable in pixels (the window's drawable follows resizes).
  virtual int width() const = 0;
  virtual int height() const = 0;

  // Offscreen: reallocates the target. Window: ignored (the window manager
  // decides); the new drawable size shows in width()/height().
  virtual void resize(int width, int height) = 0;

  virtual void makeCurrent() = 0;

  // Binds the framebuffer that ends on screen (0 for a window, the offscreen
  // target's object otherwise).
  virtual void bindDefaultFramebuffer() = 0;
  virtual unsigned defaultFramebuffer() const = 0;

  // Shows the frame (window) or waits until it is complete (offscreen).
  virtual void present() = 0;

  // The SDL window, or nullptr offscreen.
  virtual SDL_Window* window() const { return nullptr; }

  // Changes whenever a context is created: GL objects made under another
  // generation belong to a context that no longer exists.
  static unsigned generation();

  // The context made current last (nullptr when none lives).
  static GLContext* current();

  // Renderer and version strings of the driver, for the log.
  std::string describe() const;
};

}  // namespace engine::gl
