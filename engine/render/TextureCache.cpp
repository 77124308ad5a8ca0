#include "engine/render/TextureCache.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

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
  return keep(path, key, decodeImage(data));
}

Texture2D* TextureCache::keep(const std::string& path, const std::string& key, Bitmap picture) {
  Texture2D* texture = Texture2D::createWithBitmap(std::move(picture), key);
  if (!texture) {
    log("texture: \"%s\" is not a PNG or JPEG picture", path.c_str());
    return nullptr;
  }
  textures_[key] = texture;
  texture->upload();
  return texture;
}

size_t TextureCache::addImages(const std::vector<std::string>& paths) {
  struct Job {
    const std::string* path;
    std::string key;
    Bytes data;
    Bitmap picture;
  };
  std::vector<Job> jobs;
  for (const std::string& path : paths) {
    std::string key = keyFor(path);
    if (key.empty() || textures_.count(key)) continue;
    if (std::any_of(jobs.begin(), jobs.end(), [&](const Job& j) { return j.key == key; })) continue;
    Bytes data = FileUtils::getInstance().getDataFromFile(key);
    if (data.empty()) {
      log("texture: \"%s\" not found", path.c_str());
      continue;
    }
    jobs.push_back({&path, std::move(key), std::move(data), {}});
  }

  std::mutex mutex;
  std::condition_variable ready;
  size_t next = 0;
  std::vector<size_t> decoded;
  auto work = [&] {
    for (;;) {
      size_t i;
      {
        std::lock_guard<std::mutex> lock(mutex);
        if (next == jobs.size()) return;
        i = next++;
      }
      Bitmap picture;
      try {
        picture = decodeImage(jobs[i].data);
      } catch (const std::bad_alloc&) {
        log("texture: no memory to decode \"%s\"", jobs[i].path->c_str());
      }
      std::lock_guard<std::mutex> lock(mutex);
      jobs[i].data = Bytes();
      jobs[i].picture = std::move(picture);
      decoded.push_back(i);
      ready.notify_one();
    }
  };
  std::vector<std::thread> workers;
  size_t wanted = std::min<size_t>(jobs.size(), std::max(1u, std::thread::hardware_concurrency()));
  try {
    while (workers.size() < wanted) workers.emplace_back(work);
  } catch (const std::system_error&) {
    // Fewer threads, or none: this thread decodes what is left.
  }
  if (workers.empty()) work();

  // Each picture becomes a texture (and goes to the GPU) as soon as it is
  // ready, so only the pictures still being decoded are held in memory.
  for (size_t made = 0; made < jobs.size(); ++made) {
    std::unique_lock<std::mutex> lock(mutex);
    ready.wait(lock, [&] { return !decoded.empty(); });
    size_t i = decoded.front();
    decoded.erase(decoded.begin());
    Bitmap picture = std::move(jobs[i].picture);
    lock.unlock();
    keep(*jobs[i].path, jobs[i].key, std::move(picture));
  }
  for (std::thread& t : workers) t.join();

  return static_cast<size_t>(std::count_if(paths.begin(), paths.end(), [&](const std::string& path) {
    std::string key = keyFor(path);
    return !key.empty() && textures_.count(key) > 0;
  }));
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
