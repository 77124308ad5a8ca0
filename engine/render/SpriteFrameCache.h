#pragma once
// Sprite frames by name, shared by every screen.
//
// Frames come from frame lists (see FRAME_LIST_FORMAT.md) or are added one
// by one. A later frame of the same name replaces the earlier one. A lookup
// of an unknown name gives nullptr and a log line.
//
// Engine thread only.

#include <map>
#include <set>
#include <string>

#include "engine/render/SpriteFrame.h"

namespace engine {

class SpriteFrameCache {
 public:
  static SpriteFrameCache& getInstance();

  // Loads the frames of a frame list (through the search paths) cut from the
  // texture it names. Returns the number of frames added (0 on failure).
  size_t addSpriteFramesWithFile(const std::string& plist);
  // The same with the texture given by file name (through the search paths).
  size_t addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
  size_t addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
  bool isSpriteFramesWithFileLoaded(const std::string& plist) const;

  void addSpriteFrame(SpriteFrame* frame, const std::string& name);
  SpriteFrame* getSpriteFrameByName(const std::string& name) const;
  void removeSpriteFrameByName(const std::string& name);
  // Forgets the frames a frame list added.
  void removeSpriteFramesFromFile(const std::string& plist);
  void removeSpriteFrames();
  size_t size() const { return frames_.size(); }

 private:
  SpriteFrameCache() = default;
  size_t addFrames(const std::string& plistFullPath, const std::string& plistName, Texture2D* texture,
                   const std::string& textureOverride);

  std::map<std::string, RefPtr<SpriteFrame>> frames_;
  std::map<std::string, std::set<std::string>> framesOfFile_;  // full plist path -> names
};

}  // namespace engine
