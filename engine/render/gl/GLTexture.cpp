/*
 * Holds one GL texture name from construction to destruction, with its size fixed when the storage
 * is allocated. The uploads and the sampling setters change that same object in place. The
 * constructor and these calls bind the texture on the active unit and leave it bound, so whatever
 * was bound there before is lost.
 */
#include "engine/render/gl/GLTexture.h"

#include "engine/render/gl/GL.h"

namespace engine::gl {

GLTexture::GLTexture(int width, int height, const uint8_t* rgba) : width_(width), height_(height) {
  glGenTextures(1, &id_);
  glBindTexture(GL_TEXTURE_2D, id_);
  // Unpack alignment is context-wide state, so it is set before each upload: with 8 left over from
  // elsewhere, a 3-pixel row of 12 bytes would be read as 16.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // GL's default minifying filter expects mipmaps; with only level 0 uploaded the texture would be
  // incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

GLTexture::~GLTexture() {
  if (id_) glDeleteTextures(1, &id_);
}

void GLTexture::update(const uint8_t* rgba) {
  glBindTexture(GL_TEXTURE_2D, id_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

// The pointer is to the first replaced row, not the start of the image: 2 rows of a 256-wide
// texture read 2048 bytes. y + rows must not exceed the height, or GL rejects the upload.
void GLTexture::updateRows(int y, int rows, const uint8_t* rgba) {
  glBindTexture(GL_TEXTURE_2D, id_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, width_, rows, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

void GLTexture::setLinearFilter(bool linear) {
  glBindTexture(GL_TEXTURE_2D, id_);
  GLint f = linear ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
}

void GLTexture::setRepeat(bool repeat) {
  glBindTexture(GL_TEXTURE_2D, id_);
  GLint w = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w);
}

}  // namespace engine::gl
