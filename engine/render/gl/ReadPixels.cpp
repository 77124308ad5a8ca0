/*
 * Copies a rectangle of GL pixels into a tightly packed bitmap and flips it; y counts from the
 * framebuffer's bottom edge, and an empty rectangle gives an empty bitmap.
 */
#include "engine/render/gl/ReadPixels.h"

#include "engine/render/gl/GL.h"

namespace engine::gl {

Bitmap readPixels(int x, int y, int width, int height) {
  if (width <= 0 || height <= 0) return Bitmap();
  Bitmap result(width, height);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, result.pixels.data());
  result.flipVertically();  // GL rows run bottom-up
  return result;
}

}  // namespace engine::gl
