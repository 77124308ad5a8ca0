/*
 * Keeps sprite frames by name, and remembers which names came from which frame list so that they
 * can be dropped together. The loading overloads resolve the list's path and meet in addFrames,
 * which reads the list, settles the texture and files one frame per usable entry. frames_ holds
 * the references while sequences_ holds raw pointers to the same frames, so a change to frames_
 * must be followed by clearing sequences_ before the next sequence lookup.
 */
#include "engine/render/SpriteFrameCache.h"

#include <cstdint>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/FrameList.h"
#include "engine/render/TextureCache.h"

namespace engine {

SpriteFrameCache& SpriteFrameCache::getInstance() {
  static SpriteFrameCache cache;
  return cache;
}

size_t SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
  return addFrames(FileUtils::getInstance().fullPathForFilename(plist), plist, nullptr, "");
}

size_t SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
  return addFrames(FileUtils::getInstance().fullPathForFilename(plist), plist, nullptr, textureFile);
}

size_t SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
  if (!texture) return 0;
  return addFrames(FileUtils::getInstance().fullPathForFilename(plist), plist, texture, "");
}

size_t SpriteFrameCache::addFrames(const std::string& fullPath, const std::string& plistName,
                                   Texture2D* texture, const std::string& textureOverride) {
  if (fullPath.empty()) {
    log("sprite frames: \"%s\" not found", plistName.c_str());
    return 0;
  }
  FrameList list = readFrameList(fullPath);
  if (!list.ok) return 0;
  if (!texture) {
    texture =
        TextureCache::getInstance().addImage(textureOverride.empty() ? list.texturePath : textureOverride);
    if (!texture) {
      log("sprite frames: texture of \"%s\" cannot be read", plistName.c_str());
      return 0;
    }
  }
  size_t added = 0;
  // The entry is made only once list and texture have proved readable, so a failed load leaves no
  // trace here. It exists even when every frame below is skipped, and isSpriteFramesWithFileLoaded
  // then still answers true.
  auto& names = framesOfFile_[fullPath];
  for (const FrameListEntry& e : list.frames) {
    // Wide sums: the numbers come from the file and may be as large as an int holds.
    if (int64_t{e.x} + e.w > texture->getPixelsWide() || int64_t{e.y} + e.h > texture->getPixelsHigh()) {
      // In a texture 256 wide, x 200 with w 56 just fits, while x 201 with w 56 ends at 257 and is
      // skipped.
      log("sprite frames: \"%s\" lies outside its %d x %d texture; skipped", e.name.c_str(),
          texture->getPixelsWide(), texture->getPixelsHigh());
      continue;
    }
    SpriteFrame* frame =
        SpriteFrame::createWithTexture(texture,
                                       Rect(static_cast<float>(e.x), static_cast<float>(e.y),
                                            static_cast<float>(e.w), static_cast<float>(e.h)),
                                       Vec2(static_cast<float>(e.offsetX), static_cast<float>(e.offsetY)),
                                       Size(static_cast<float>(e.sourceW), static_cast<float>(e.sourceH)));
    if (!frame) continue;
    frames_[e.name] = frame;
    names.insert(e.name);
    ++added;
  }
  if (added > 0) sequences_.clear();
  return added;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
  return framesOfFile_.count(FileUtils::getInstance().fullPathForFilename(plist)) > 0;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
  if (!frame) return;
  frames_[name] = frame;
  sequences_.clear();
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
  auto it = frames_.find(name);
  if (it == frames_.end()) {
    log("sprite frames: no frame named \"%s\"", name.c_str());
    return nullptr;
  }
  // The cache keeps its reference and the caller gets none: retain the frame to use it after its
  // removal.
  return it->second.get();
}

const std::vector<SpriteFrame*>& SpriteFrameCache::getSpriteFrameSequence(const std::string& pattern,
                                                                          int first, int last) const {
  auto [it, made] = sequences_.try_emplace(Sequence{pattern, first, last});
  // Only a new key is looked up, so a name without a frame is logged once per kept list, not on
  // every call. A first above last gives an empty list, which is kept as well.
  if (made) {
    for (int n = first; n <= last; ++n) {
      char name[256];
      // The pattern "run%02d.png" with 1..3 asks for run01.png, run02.png and run03.png.
      std::snprintf(name, sizeof name, pattern.c_str(), n);
      if (SpriteFrame* frame = getSpriteFrameByName(name)) it->second.push_back(frame);
    }
  }
  return it->second;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
  if (frames_.erase(name) > 0) sequences_.clear();
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
  // The name is resolved just as on loading, because the full path is the key.
  auto it = framesOfFile_.find(FileUtils::getInstance().fullPathForFilename(plist));
  if (it == framesOfFile_.end()) return;
  for (const std::string& name : it->second) frames_.erase(name);
  framesOfFile_.erase(it);
  sequences_.clear();
}

void SpriteFrameCache::removeSpriteFrames() {
  frames_.clear();
  framesOfFile_.clear();
  sequences_.clear();
}

}  // namespace engine
