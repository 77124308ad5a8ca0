#include "engine/render/gl/GLViewImpl.h"

#include <SDL2/SDL.h>

#include "engine/base/Log.h"
#include "engine/render/gl/GLContext.h"
#include "engine/render/gl/GLRenderer.h"
#include "engine/scene/Application.h"
#include "engine/scene/Director.h"
#include "engine/ui/TextInput.h"

namespace engine::gl {

namespace {

ContextAttributes attributesFromView() {
  const GLContextAttrs& a = GLView::getGLContextAttrs();
  ContextAttributes c;
  c.red = a.redBits;
  c.green = a.greenBits;
  c.blue = a.blueBits;
  c.alpha = a.alphaBits;
  c.depth = a.depthBits;
  c.stencil = a.stencilBits;
  c.multisamples = a.multisamplingCount;
  return c;
}

// Touch ids: the mouse is 0, fingers count from 1.
int fingerTouchId(SDL_FingerID finger) {
  return 1 + static_cast<int>(static_cast<uint64_t>(finger) % 100000);
}

}  // namespace

GLViewImpl* GLViewImpl::createWindow(const std::string& title, int width, int height, bool resizable) {
  auto context = GLContext::createWindow(title, width, height, attributesFromView(), resizable);
  if (!context) return nullptr;
  auto* view = new (std::nothrow) GLViewImpl();
  if (view && view->initWith(std::move(context), title)) {
    // SDL's text input (and the composition window) only while an edit box edits.
    SDL_StopTextInput();
    ui::TextInput::setActivationHook(
        [](bool active) { active ? SDL_StartTextInput() : SDL_StopTextInput(); });
    return static_cast<GLViewImpl*>(view->autorelease());
  }
  delete view;
  return nullptr;
}

GLViewImpl* GLViewImpl::createOffscreen(const std::string& title, int width, int height) {
  auto context = GLContext::createOffscreen(width, height, attributesFromView());
  if (!context) return nullptr;
  auto* view = new (std::nothrow) GLViewImpl();
  if (view && view->initWith(std::move(context), title)) return static_cast<GLViewImpl*>(view->autorelease());
  delete view;
  return nullptr;
}

bool GLViewImpl::initWith(std::unique_ptr<GLContext> context, const std::string& title) {
  context_ = std::move(context);
  log("gl: %s (%s, %d x %d)", context_->describe().c_str(), context_->isOffscreen() ? "offscreen" : "window",
      context_->width(), context_->height());
  if (!initHeadless(title,
                    Size(static_cast<float>(context_->width()), static_cast<float>(context_->height()))))
    return false;
  auto renderer = std::make_unique<GLRenderer>(context_.get());
  renderer_ = renderer.get();
  renderer_->setClearColor(Color4F(0, 0, 0, 1));
  GLView::renderer_ = std::move(renderer);
  return true;
}

GLViewImpl::~GLViewImpl() {
  if (context_ && !context_->isOffscreen()) ui::TextInput::setActivationHook(nullptr);
  // The renderer's GL objects go before their context.
  GLView::renderer_.reset();
  renderer_ = nullptr;
  context_.reset();
}

Renderer* GLViewImpl::getRenderer() { return GLView::renderer_.get(); }

bool GLViewImpl::isOffscreen() const { return context_ && context_->isOffscreen(); }

void GLViewImpl::setFrameSize(float width, float height) {
  if (context_ && context_->isOffscreen())
    context_->resize(static_cast<int>(width), static_cast<int>(height));
  GLView::setFrameSize(width, height);
}

void GLViewImpl::syncFrameSize() {
  float w = static_cast<float>(context_->width()), h = static_cast<float>(context_->height());
  if (w > 0 && h > 0 && (w != getFrameSize().width || h != getFrameSize().height)) GLView::setFrameSize(w, h);
}

void GLViewImpl::pollEvents() {
  SDL_Window* window = context_ ? context_->window() : nullptr;
  if (!window) return;
  // Mouse positions are in window points; the frame is in drawable pixels.
  int ww = 1, wh = 1;
  SDL_GetWindowSize(window, &ww, &wh);
  float sx = static_cast<float>(context_->width()) / std::max(ww, 1);
  float sy = static_cast<float>(context_->height()) / std::max(wh, 1);
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        shouldClose_ = true;
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
          mouseDown_ = true;
          handleTouchBegin(0, e.button.x * sx, e.button.y * sy);
        }
        break;
      case SDL_MOUSEMOTION:
        if (mouseDown_ && e.motion.which != SDL_TOUCH_MOUSEID)
          handleTouchMove(0, e.motion.x * sx, e.motion.y * sy);
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && mouseDown_ && e.button.which != SDL_TOUCH_MOUSEID) {
          mouseDown_ = false;
          handleTouchEnd(0, e.button.x * sx, e.button.y * sy);
        }
        break;
      case SDL_FINGERDOWN:
        handleTouchBegin(fingerTouchId(e.tfinger.fingerId), e.tfinger.x * context_->width(),
                         e.tfinger.y * context_->height());
        break;
      case SDL_FINGERMOTION:
        handleTouchMove(fingerTouchId(e.tfinger.fingerId), e.tfinger.x * context_->width(),
                        e.tfinger.y * context_->height());
        break;
      case SDL_FINGERUP:
        handleTouchEnd(fingerTouchId(e.tfinger.fingerId), e.tfinger.x * context_->width(),
                       e.tfinger.y * context_->height());
        break;
      case SDL_TEXTINPUT:
        // Typed text goes to the edit box being edited, if any.
        ui::TextInput::injectText(e.text.text);
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        bool pressed = e.type == SDL_KEYDOWN;
        if (pressed && ui::TextInput::current()) {
          SDL_Keycode key = e.key.keysym.sym;
          if (key == SDLK_BACKSPACE) {
            ui::TextInput::injectBackspace();  // repeats while held
            break;
          }
          if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
            if (!e.key.repeat) ui::TextInput::injectReturn();
            break;
          }
        }
        if (pressed && e.key.repeat) break;
        SDL_Scancode code = e.key.keysym.scancode;
        if (code == SDL_SCANCODE_ESCAPE || code == SDL_SCANCODE_AC_BACK) {
          handleKey(EventKeyboard::KeyCode::KEY_BACK, pressed);
        }
        break;
      }
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            syncFrameSize();
            break;
          case SDL_WINDOWEVENT_MINIMIZED:
            if (!minimised_) {
              minimised_ = true;
              cancelAllTouches();
              mouseDown_ = false;
              if (Application* app = Application::getInstance()) app->applicationDidEnterBackground();
            }
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_MAXIMIZED:
            if (minimised_) {
              minimised_ = false;
              if (Application* app = Application::getInstance()) app->applicationWillEnterForeground();
            }
            syncFrameSize();
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            if (mouseDown_) {
              mouseDown_ = false;
              cancelAllTouches();
            }
            break;
          default:
            break;
        }
        break;
      default:
        break;
    }
  }
}

void GLViewImpl::swapBuffers() {
  if (context_) context_->present();
}

void GLViewImpl::end() { shouldClose_ = true; }

}  // namespace engine::gl
