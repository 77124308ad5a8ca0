#pragma once
// A 2D RGBA8 texture object. Rows are given top row first (image order); the
// texture stores them so that texture coordinate v = 0 is the image's top.

#include <cstdint>

namespace engine::gl {

class GLTexture {
 public:
  // Uploads w x h RGBA8 pixels (may be null: contents undefined).
  GLTexture(int width, int height, const uint8_t* rgba);
  ~GLTexture();
  GLTexture(const GLTexture&) = delete;
  GLTexture& operator=(const GLTexture&) = delete;

  void update(const uint8_t* rgba);
  // Rows [y, y + rows) only, top row first.
  void updateRows(int y, int rows, const uint8_t* rgba);
  void setLinearFilter(bool linear);
  void setRepeat(bool repeat);

  // Forgets the object without deleting it: its context is gone, and the
  // number may already belong to an object of a newer context.
  void abandon() { id_ = 0; }

  unsigned id() const { return id_; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  unsigned id_ = 0;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace engine::gl
