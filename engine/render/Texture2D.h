#pragma once
// A picture the renderer can draw from: a decoded image file, a text
// picture, or the target of a render texture.
//
// Textures live in memory first and reach the GPU the first time a GL
// renderer draws them, so logic tests on the null renderer can create sprites
// of real sizes without any GL. The pixels stay in memory, so a texture
// survives the loss of its GL context (the next draw uploads it again).
// One texture pixel is one point.

#include <memory>
#include <string>

#include "engine/base/Ref.h"
#include "engine/math/Geometry.h"
#include "engine/render/Bitmap.h"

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

  // Autoreleased; nullptr for an empty bitmap.
  static Texture2D* createWithBitmap(Bitmap bitmap, const std::string& path = "");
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

  // The CPU copy (empty for render targets).
  const Bitmap& getBitmap() const { return bitmap_; }
  // Replaces the pixels (same size or not); the GPU copy follows on next use.
  void updateBitmap(Bitmap bitmap);

  // --- GL backend only ----------------------------------------------------
  // The GL texture, created or re-uploaded as needed; needs a current context.
  gl::GLTexture* glTexture();

 private:
  Texture2D() = default;

  int width_ = 0;
  int height_ = 0;
  std::string path_;
  bool renderTarget_ = false;
  TexParams params_;
  Bitmap bitmap_;
  std::unique_ptr<gl::GLTexture> gl_;
  unsigned glGeneration_ = 0;
  bool glStale_ = true;        // pixels changed since upload
  bool glParamsStale_ = true;  // parameters changed since upload
};

}  // namespace engine
