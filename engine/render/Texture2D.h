#pragma once
// A picture the renderer can draw from: a decoded image file, a text
// picture, or the target of a render texture.
//
// Textures live in memory first and reach the GPU when uploaded (the first
// time a GL renderer draws them, or at once through upload()), so logic tests
// on the null renderer can create sprites of real sizes without any GL.
// A texture of a file gives up its memory copy once uploaded: a new GL
// context decodes the file again. Other textures keep their pixels, so every
// texture survives the loss of its GL context (the next draw uploads again).
// One texture pixel is one point.

#include <memory>
#include <string>

#include "engine/base/Ref.h"
#include "engine/math/Geometry.h"
#include "engine/platform/Bitmap.h"

namespace engine {

namespace gl {
class GLTexture;
}

class Texture2D : public Ref {
 public:
  struct TexParams {
    bool linear = true;   // smooth sampling; false = nearest pixel
    bool repeat = false;  // wrap coordinates outside 0..1 (otherwise clamp to the edge)
  };

  // Autoreleased; nullptr for an empty bitmap. With a path, the pixels are
  // that file's and can be read from it again (see getBitmap).
  static Texture2D* createWithBitmap(Bitmap bitmap, const std::string& path = "");
  // Autoreleased w x h texture of the file at `path` whose pixels go to the
  // GPU band by band (uploadRows) as they are decoded, never whole in
  // memory; nullptr unless a GL context is current.
  static Texture2D* createStreamed(int width, int height, const std::string& path);
  // Autoreleased w x h texture without pixels, for render targets.
  static Texture2D* createRenderTarget(int width, int height);

  ~Texture2D() override;

  int getPixelsWide() const { return width_; }
  int getPixelsHigh() const { return height_; }
  Size getContentSize() const { return Size(static_cast<float>(width_), static_cast<float>(height_)); }
  // The file it came from ("" for made textures).
  const std::string& getPath() const { return path_; }
  bool isRenderTarget() const { return renderTarget_; }

  void setTexParameters(const TexParams& params);
  const TexParams& getTexParameters() const { return params_; }
  void setAntiAliasTexParameters() { setTexParameters({true, params_.repeat}); }
  void setAliasTexParameters() { setTexParameters({false, params_.repeat}); }

  // The pixels: the memory copy, or for a file texture that gave it up, the
  // file decoded again (empty for render targets, or when the file is gone).
  Bitmap getBitmap() const;
  // True while the pixels are held in memory.
  bool hasPixelsInMemory() const { return !bitmap_.empty(); }
  // Replaces the pixels (same size or not); the GPU copy follows on next use.
  // The texture no longer follows its file.
  void updateBitmap(Bitmap bitmap);

  // --- GL backend only ----------------------------------------------------
  // The GL texture, created or re-uploaded as needed; needs a current context.
  // nullptr when there is nothing to upload (a file texture whose file can no
  // longer be read, or one that changed size).
  gl::GLTexture* glTexture();
  // Rows [y, y + rows) of a streamed texture, w * rows * 4 bytes.
  void uploadRows(int y, int rows, const uint8_t* rgba);
  // Uploads now when a GL context is current (a file texture then frees its
  // memory copy); otherwise nothing happens until the first draw.
  void upload();

 private:
  Texture2D() = default;

  int width_ = 0;
  int height_ = 0;
  std::string path_;
  bool renderTarget_ = false;
  TexParams params_;
  Bitmap bitmap_;
  bool fromFile_ = false;    // bitmap_ can be read again from path_
  bool unreadable_ = false;  // reading it again failed
  std::unique_ptr<gl::GLTexture> gl_;
  unsigned glGeneration_ = 0;
  bool glStale_ = true;        // pixels changed since upload
  bool glParamsStale_ = true;  // parameters changed since upload
};

}  // namespace engine
