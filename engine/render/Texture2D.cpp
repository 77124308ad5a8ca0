/*
 * Holds a picture's pixels in memory, on the GPU or both, and moves them between the two on
 * demand. glTexture is the centre: it drops a GL texture left from an earlier context, builds a
 * new one from memory or from the file, and applies pending pixels and parameters. The setters
 * only raise stale flags, which the next glTexture call settles. glGeneration_ records the context
 * gl_ was made in, and gl_ may be used or deleted only while it matches the current generation.
 */
#include "engine/render/Texture2D.h"

#include <new>

#include "engine/base/Log.h"
#include "engine/render/gl/GLContext.h"
#include "engine/render/gl/GLTexture.h"

namespace engine {

Texture2D* Texture2D::createWithBitmap(Bitmap bitmap, const std::string& path) {
  if (bitmap.empty()) return nullptr;
  auto* t = new (std::nothrow) Texture2D();
  if (!t) return nullptr;
  t->width_ = bitmap.width;
  t->height_ = bitmap.height;
  t->bitmap_ = std::move(bitmap);
  t->path_ = path;
  t->fromFile_ = !path.empty();
  t->autorelease();
  return t;
}

Texture2D* Texture2D::createStreamed(int width, int height, const std::string& path) {
  if (width <= 0 || height <= 0 || path.empty() || !gl::GLContext::current()) return nullptr;
  auto* t = new (std::nothrow) Texture2D();
  if (!t) return nullptr;
  t->width_ = width;
  t->height_ = height;
  t->path_ = path;
  t->fromFile_ = true;
  // Storage only, without pixels; uploadRows fills it. The parameters are still marked stale, so
  // the first glTexture call sets them.
  t->gl_ = std::make_unique<gl::GLTexture>(width, height, nullptr);
  t->glGeneration_ = gl::GLContext::generation();
  t->glStale_ = false;
  t->autorelease();
  return t;
}

void Texture2D::uploadRows(int y, int rows, const uint8_t* rgba) {
  // Bands for a lost context are dropped; glTexture then reloads the whole file. At height 100, y
  // 96 with 8 rows is refused.
  if (!gl_ || glGeneration_ != gl::GLContext::generation() || y < 0 || rows <= 0 || y + rows > height_)
    return;
  gl_->updateRows(y, rows, rgba);
}

Texture2D* Texture2D::createRenderTarget(int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  auto* t = new (std::nothrow) Texture2D();
  if (!t) return nullptr;
  t->width_ = width;
  t->height_ = height;
  t->renderTarget_ = true;
  t->autorelease();
  return t;
}

Texture2D::~Texture2D() {
  // A texture of a context that is gone must not be deleted: its number may
  // name another object now.
  if (gl_ && glGeneration_ != gl::GLContext::generation()) gl_->abandon();
}

void Texture2D::setTexParameters(const TexParams& params) {
  params_ = params;
  glParamsStale_ = true;
}

void Texture2D::updateBitmap(Bitmap bitmap) {
  if (bitmap.width != width_ || bitmap.height != height_) {
    // A changed size needs a new GL texture; with the same size the old one stays and is updated
    // in place.
    if (gl_ && glGeneration_ != gl::GLContext::generation()) gl_->abandon();
    gl_.reset();
  }
  width_ = bitmap.width;
  height_ = bitmap.height;
  bitmap_ = std::move(bitmap);
  fromFile_ = false;
  unreadable_ = false;
  glStale_ = true;
}

Bitmap Texture2D::getBitmap() const {
  if (!bitmap_.empty() || !fromFile_) return bitmap_;
  Bitmap again = Bitmap::load(path_);
  // Pixels of another size would not fit the size callers have been given, so the result is empty.
  // A successful reload is not kept in memory either.
  if (again.width != width_ || again.height != height_) return Bitmap();
  return again;
}

void Texture2D::upload() {
  if (gl::GLContext::current()) glTexture();
}

gl::GLTexture* Texture2D::glTexture() {
  if (width_ <= 0 || height_ <= 0 || unreadable_) return nullptr;
  if (gl_ && glGeneration_ != gl::GLContext::generation()) {
    gl_->abandon();
    gl_.reset();
  }
  if (!gl_) {
    if (bitmap_.empty() && fromFile_) {
      // A new context after the memory copy went: the file has the pixels.
      bitmap_ = Bitmap::load(path_);
      if (bitmap_.width != width_ || bitmap_.height != height_) {
        if (!bitmap_.empty()) log("texture: \"%s\" changed size on disk; not drawn", path_.c_str());
        bitmap_ = Bitmap();
        unreadable_ = true;  // once is enough: not again on every draw
        return nullptr;
      }
    }
    // Without pixels, as for a render target, only the storage is created.
    gl_ = std::make_unique<gl::GLTexture>(width_, height_, bitmap_.empty() ? nullptr : bitmap_.pixels.data());
    glGeneration_ = gl::GLContext::generation();
    glStale_ = false;
    // A new GL texture knows nothing of params_, so they are applied again below.
    glParamsStale_ = true;
    if (fromFile_) bitmap_ = Bitmap();  // the GPU copy and the file are enough
  } else if (glStale_ && !bitmap_.empty()) {
    gl_->update(bitmap_.pixels.data());
    glStale_ = false;
  }
  if (glParamsStale_) {
    gl_->setLinearFilter(params_.linear);
    gl_->setRepeat(params_.repeat);
    glParamsStale_ = false;
  }
  return gl_.get();
}

}  // namespace engine
