#include "engine/render/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"

namespace engine {

TextureCache& TextureCache::getInstance() {
  static TextureCache cache;
  return cache;
}

std::string TextureCache::keyFor(const std::string& path) const {
  if (path.empty()) return "";
  std::string full = FileUtils::getInstance().fullPathForFilename(path);
  return full.empty() ? path : full;
}

Texture2D* TextureCache::addImage(const std::string& path) {
  std::string key = keyFor(path);
  if (key.empty()) return nullptr;
  auto it = textures_.find(key);
  if (it != textures_.end()) return it->second.get();
  Bytes data = FileUtils::getInstance().getDataFromFile(key);
  if (data.empty()) {
    log("texture: \"%s\" not found", path.c_str());
    return nullptr;
  }
  Texture2D* texture = Texture2D::createWithBitmap(decodeImage(data), key);
  if (!texture) {
    log("texture: \"%s\" is not a PNG or JPEG picture", path.c_str());
    return nullptr;
  }
  textures_[key] = texture;
  return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& path) const {
  auto it = textures_.find(keyFor(path));
  return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeTextureForKey(const std::string& path) { textures_.erase(keyFor(path)); }

void TextureCache::removeTexture(Texture2D* texture) {
  for (auto it = textures_.begin(); it != textures_.end(); ++it) {
    if (it->second.get() == texture) {
      textures_.erase(it);
      return;
    }
  }
}

void TextureCache::removeAllTextures() { textures_.clear(); }

}  // namespace engine
