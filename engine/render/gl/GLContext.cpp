/*
 * Creates an OpenGL 2.1 context either in an SDL window or offscreen through EGL, and hides the
 * difference behind GLContext. The factories build an object and run its init; if a step fails,
 * the object is destroyed and its destructor releases whatever had been made so far. Two
 * process-wide variables are shared by both kinds: the context made current last, and a counter
 * that lets holders of GL objects notice that their context has changed. They are plain variables
 * without a lock.
 */
#include "engine/render/gl/GLContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <SDL2/SDL.h>

#include <cstring>

#include "engine/base/Log.h"
#include "engine/render/gl/GL.h"

namespace engine::gl {

namespace {
// Goes up before a context is made and again when one is destroyed, so a failed creation adds 2.
// Compare it for equality only; the size of the step means nothing.
unsigned gGeneration = 0;
GLContext* gCurrent = nullptr;
}  // namespace

unsigned GLContext::generation() { return gGeneration; }
GLContext* GLContext::current() { return gCurrent; }

// Needs a current context: glGetString returns null without one, and each missing string then
// reads "?".
std::string GLContext::describe() const {
  auto str = [](GLenum name) {
    const GLubyte* s = glGetString(name);
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
  };
  return str(GL_RENDERER) + " | OpenGL " + str(GL_VERSION);
}

namespace {

// ---------------------------------------------------------------------------
// Offscreen: EGL surfaceless context + framebuffer object
// ---------------------------------------------------------------------------

class OffscreenContext final : public GLContext {
 public:
  // GL deletes act on the current context, so this one is made current before its target is
  // released. It is then unbound, because EGL puts off destroying a context that is still current.
  // When init failed before creating a context, all of this is skipped.
  ~OffscreenContext() override {
    if (context_ != EGL_NO_CONTEXT) {
      eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_);
      releaseTarget();
      eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
      eglDestroyContext(display_, context_);
    }
    ++gGeneration;
    // Another context may have been made current since; in that case the pointer is left alone.
    if (gCurrent == this) gCurrent = nullptr;
    // The display stays initialised: EGL displays are per process and cheap to
    // keep, and terminating one while another context lives would break it.
  }

  bool init(int width, int height, const ContextAttributes& attributes) {
    display_ = openDisplay();
    if (display_ == EGL_NO_DISPLAY) {
      log("gl: no EGL display without a window system; offscreen drawing unavailable");
      return false;
    }
    if (!eglBindAPI(EGL_OPENGL_API)) {
      log("gl: EGL cannot bind desktop OpenGL (error 0x%x)", eglGetError());
      return false;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 2, EGL_CONTEXT_MINOR_VERSION, 1, EGL_NONE};
    // No config and no surface are given, as drawing goes to a framebuffer object. This relies on
    // the two extensions that openDisplay checks for.
    context_ = eglCreateContext(display_, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, contextAttributes);
    if (context_ == EGL_NO_CONTEXT) {
      log("gl: cannot create an offscreen OpenGL context (error 0x%x)", eglGetError());
      return false;
    }
    // Must be set before allocateTarget, which reads the alpha size from it, and the context must
    // be current before the first GL call there.
    attributes_ = attributes;
    makeCurrent();
    return allocateTarget(width, height);
  }

  // Mesa's surfaceless platform first (software or GPU, no window system at
  // all); then the first EGL device (other vendors' drivers); then whatever
  // the default display is. Each must allow contexts without surfaces.
  static EGLDisplay openDisplay() {
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    // A display counts only if it initialises and lists both extensions. eglQueryString may return
    // null, which counts as a refusal, so the search moves on to the next kind of display.
    auto usable = [](EGLDisplay d) {
      EGLint major = 0, minor = 0;
      if (d == EGL_NO_DISPLAY || !eglInitialize(d, &major, &minor)) return false;
      const char* ext = eglQueryString(d, EGL_EXTENSIONS);
      return ext && std::strstr(ext, "EGL_KHR_surfaceless_context") &&
             std::strstr(ext, "EGL_KHR_no_config_context");
    };
    if (getPlatformDisplay) {
      EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
      if (usable(d)) return d;
      auto queryDevices =
          reinterpret_cast<PFNEGLQUERYDEVICESEXTPROC>(eglGetProcAddress("eglQueryDevicesEXT"));
      EGLDeviceEXT devices[4];
      EGLint count = 0;
      if (queryDevices && queryDevices(4, devices, &count) && count > 0) {
        d = getPlatformDisplay(EGL_PLATFORM_DEVICE_EXT, devices[0], nullptr);
        if (usable(d)) return d;
      }
    }
    EGLDisplay d = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    return usable(d) ? d : EGL_NO_DISPLAY;
  }

  bool isOffscreen() const override { return true; }
  int width() const override { return width_; }
  int height() const override { return height_; }

  // The old target is deleted, so its contents are lost, and the new framebuffer may get another
  // name: ask defaultFramebuffer() again instead of keeping its value. An unchanged size keeps
  // both.
  void resize(int width, int height) override {
    if (width == width_ && height == height_) return;
    makeCurrent();
    releaseTarget();
    allocateTarget(width, height);
  }

  void makeCurrent() override {
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_);
    gCurrent = this;
  }
  void bindDefaultFramebuffer() override { glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_); }
  unsigned defaultFramebuffer() const override { return framebuffer_; }
  void present() override { glFinish(); }

 private:
  // Sizes below 1 become 1, so a request for 0 x 600 gives a 1 x 600 target and width() reports 1.
  // The new framebuffer stays bound on return. On failure the objects stay recorded in the
  // members, where releaseTarget finds them.
  bool allocateTarget(int width, int height) {
    width_ = width > 0 ? width : 1;
    height_ = height > 0 ? height : 1;
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glGenRenderbuffers(2, renderbuffers_);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers_[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, attributes_.alpha > 0 ? GL_RGBA8 : GL_RGB8, width_, height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffers_[0]);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers_[1]);
    // Depth and stencil share one packed buffer, so a single attachment serves both.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width_, height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              renderbuffers_[1]);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
      log("gl: offscreen target %d x %d incomplete (0x%x)", width_, height_, status);
      return false;
    }
    glViewport(0, 0, width_, height_);
    return true;
  }

  // Needs this context current. Zeroing the names makes a second call harmless. Both renderbuffers
  // are generated together, so testing the first is enough.
  void releaseTarget() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (renderbuffers_[0]) glDeleteRenderbuffers(2, renderbuffers_);
    framebuffer_ = 0;
    renderbuffers_[0] = renderbuffers_[1] = 0;
  }

  EGLDisplay display_ = EGL_NO_DISPLAY;
  EGLContext context_ = EGL_NO_CONTEXT;
  ContextAttributes attributes_;
  GLuint framebuffer_ = 0;
  GLuint renderbuffers_[2] = {0, 0};
  int width_ = 0;
  int height_ = 0;
};

// ---------------------------------------------------------------------------
// Window: SDL2 window + its GL context
// ---------------------------------------------------------------------------

class WindowContext final : public GLContext {
 public:
  // Undoes init in reverse: the context depends on the window, and the window on the video
  // subsystem. SDL counts subsystem starts, so the quit is sent only if this object's own start
  // succeeded.
  ~WindowContext() override {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ++gGeneration;
    if (gCurrent == this) gCurrent = nullptr;
  }

  bool init(const std::string& title, int width, int height, const ContextAttributes& a, bool resizable) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      log("gl: no display for a window (%s)", SDL_GetError());
      return false;
    }
    videoStarted_ = true;
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, a.red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, a.green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, a.blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, a.alpha);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, a.depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, a.stencil);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, a.multisamples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, a.multisamples);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    // With high DPI allowed, the drawable can be larger than the window: 800 x 600 at a scale of 2
    // gives 1600 x 1200 pixels. That is why width() and height() ask for the drawable size each
    // time.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | (resizable ? SDL_WINDOW_RESIZABLE : 0);
    window_ =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window_) {
      log("gl: cannot open a window (%s)", SDL_GetError());
      return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
      log("gl: cannot create the window's GL context (%s)", SDL_GetError());
      return false;
    }
    makeCurrent();
    // Applies to the current context, so it comes after makeCurrent. An interval of 1 ties buffer
    // swaps to the display's refresh.
    SDL_GL_SetSwapInterval(1);
    return true;
  }

  bool isOffscreen() const override { return false; }
  int width() const override {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
  }
  int height() const override {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
  }
  void resize(int, int) override {}
  void makeCurrent() override {
    SDL_GL_MakeCurrent(window_, context_);
    gCurrent = this;
  }
  void bindDefaultFramebuffer() override { glBindFramebuffer(GL_FRAMEBUFFER, 0); }
  unsigned defaultFramebuffer() const override { return 0; }
  void present() override { SDL_GL_SwapWindow(window_); }
  SDL_Window* window() const override { return window_; }

 private:
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool videoStarted_ = false;
};

}  // namespace

std::unique_ptr<GLContext> GLContext::createWindow(const std::string& title, int width, int height,
                                                   const ContextAttributes& attributes, bool resizable) {
  ++gGeneration;
  auto context = std::make_unique<WindowContext>();
  // Returning here destroys the half-made context, whose destructor copes with members that are
  // still null.
  if (!context->init(title, width, height, attributes, resizable)) return nullptr;
  return context;
}

std::unique_ptr<GLContext> GLContext::createOffscreen(int width, int height,
                                                      const ContextAttributes& attributes) {
  ++gGeneration;
  auto context = std::make_unique<OffscreenContext>();
  if (!context->init(width, height, attributes)) return nullptr;
  return context;
}

}  // namespace engine::gl
