/*
 * Ties a GL context, the renderer drawing into it and the window's input into one view. Both
 * factories create the context first and hand it to initWith(), which sizes the view from it and
 * builds the renderer on it. Events travel from pollEvents() into the private WindowInput
 * handlers, which forward them to the base view or the Application. Requests to close only raise a
 * flag that windowShouldClose() reports; nothing is torn down until the destructor runs.
 */
#include "engine/render/gl/GLViewImpl.h"

#include "engine/base/Log.h"
#include "engine/render/gl/GLContext.h"
#include "engine/render/gl/GLRenderer.h"
#include "engine/scene/Application.h"

namespace engine::gl {

namespace {

// Read once, while a context is being created, so attributes changed afterwards do not affect an
// existing view.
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

}  // namespace

// The caller gets an autoreleased view and must retain it to keep it. On failure the context is
// freed with the view or, if the allocation gave null, by the local pointer.
GLViewImpl* GLViewImpl::createWindow(const std::string& title, int width, int height, bool resizable) {
  auto context = GLContext::createWindow(title, width, height, attributesFromView(), resizable);
  if (!context) return nullptr;
  auto* view = new (std::nothrow) GLViewImpl();
  if (view && view->initWith(std::move(context), title)) {
    WindowEvents::followTextInput();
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

// The context is stored first because the frame size and the renderer both depend on it. If the
// base set-up fails, no renderer exists yet and the context goes when the caller deletes the view.
bool GLViewImpl::initWith(std::unique_ptr<GLContext> context, const std::string& title) {
  context_ = std::move(context);
  log("gl: %s (%s, %d x %d)", context_->describe().c_str(), context_->isOffscreen() ? "offscreen" : "window",
      context_->width(), context_->height());
  if (!initHeadless(title,
                    Size(static_cast<float>(context_->width()), static_cast<float>(context_->height()))))
    return false;
  auto renderer = std::make_unique<GLRenderer>(context_.get());
  // The member here is a plain pointer that hides the owning one of the same name in GLView, hence
  // the qualified name below.
  renderer_ = renderer.get();
  renderer_->setClearColor(Color4F(0, 0, 0, 1));
  GLView::renderer_ = std::move(renderer);
  return true;
}

GLViewImpl::~GLViewImpl() {
  if (context_ && !context_->isOffscreen()) WindowEvents::stopFollowingTextInput();
  // The renderer's GL objects go before their context.
  GLView::renderer_.reset();
  // Resetting by hand is needed because a derived class's members are destroyed before its base's:
  // left to itself, context_ would go while GLView still owned the renderer.
  renderer_ = nullptr;
  context_.reset();
}

Renderer* GLViewImpl::getRenderer() { return GLView::renderer_.get(); }

bool GLViewImpl::isOffscreen() const { return context_ && context_->isOffscreen(); }

// An offscreen target is resized along with the view; for a window only the view's own size
// changes.
void GLViewImpl::setFrameSize(float width, float height) {
  if (context_ && context_->isOffscreen())
    context_->resize(static_cast<int>(width), static_cast<int>(height));
  GLView::setFrameSize(width, height);
}

// Takes the drawable's size over into the view, ignoring an empty drawable and an unchanged size.
// It calls the base version directly, since the context already has this size and needs no resize.
void GLViewImpl::syncFrameSize() {
  float w = static_cast<float>(context_->width()), h = static_cast<float>(context_->height());
  if (w > 0 && h > 0 && (w != getFrameSize().width || h != getFrameSize().height)) GLView::setFrameSize(w, h);
}

void GLViewImpl::pollEvents() {
  if (!context_) return;
  events_.poll(context_->window(), context_->width(), context_->height(), *this);
}

void GLViewImpl::touchBegan(int id, float x, float y) { handleTouchBegin(id, x, y); }

void GLViewImpl::touchMoved(int id, float x, float y) { handleTouchMove(id, x, y); }

void GLViewImpl::touchEnded(int id, float x, float y) { handleTouchEnd(id, x, y); }

void GLViewImpl::touchesCancelled() { cancelAllTouches(); }

void GLViewImpl::backKey(bool pressed) { handleKey(EventKeyboard::KeyCode::KEY_BACK, pressed); }

// Without an Application instance the event is dropped.
void GLViewImpl::enteredBackground() {
  if (Application* app = Application::getInstance()) app->applicationDidEnterBackground();
}

void GLViewImpl::enteredForeground() {
  if (Application* app = Application::getInstance()) app->applicationWillEnterForeground();
}

void GLViewImpl::resized() { syncFrameSize(); }

void GLViewImpl::closeRequested() { shouldClose_ = true; }

void GLViewImpl::swapBuffers() {
  if (context_) context_->present();
}

void GLViewImpl::end() { shouldClose_ = true; }

}  // namespace engine::gl
