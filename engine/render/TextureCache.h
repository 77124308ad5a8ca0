#pragma once
// Textures of image files, loaded once and shared.
//
// Names go through the search paths (absolute paths are used as they stand);
// the cache key is the resolved full path, so "images/a.png" and its full
// path are the same entry. A missing or undecodable file gives nullptr and a
// log line, and is tried again on the next request.
//
// When a GL context is current, a new texture is uploaded at once and its
// memory copy freed (the file can give the pixels again).
//
// Engine thread only.

#include <map>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/Texture2D.h"

namespace engine {

class TextureCache {
 public:
  static TextureCache& getInstance();

  // The cached texture, loading it first if needed; nullptr when unreadable.
  Texture2D* addImage(const std::string& path);
  // addImage for several files at once: the pictures not cached yet are
  // decoded side by side on worker threads, and the textures are made here.
  // With a GL context a PNG reaches its texture in bands of rows as they
  // are decoded, so no picture is ever whole in memory. Returns how many of
  // `paths` are cached afterwards.
  size_t addImages(const std::vector<std::string>& paths);
  // The cached texture or nullptr; never loads.
  Texture2D* getTextureForKey(const std::string& path) const;
  // Forgets the entry so the next addImage reads the file again. Sprites
  // that hold the old texture keep showing it.
  void removeTextureForKey(const std::string& path);
  void removeTexture(Texture2D* texture);
  void removeAllTextures();
  size_t size() const { return textures_.size(); }

 private:
  TextureCache() = default;
  std::string keyFor(const std::string& path) const;
  Texture2D* keep(const std::string& path, const std::string& key, Bitmap picture);
  std::map<std::string, RefPtr<Texture2D>> textures_;
};

}  // namespace engine
