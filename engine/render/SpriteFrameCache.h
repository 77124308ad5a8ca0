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
#include <tuple>
#include <vector>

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
  // The frames named by `pattern` (a printf pattern of one int, at most 255
  // characters once filled) for first..last, those that exist, in order.
  // Each list is looked up once and kept until a frame is added or removed
  // (which also ends the life of the list returned): effects ask for the
  // same few lists many times a frame.
  const std::vector<SpriteFrame*>& getSpriteFrameSequence(const std::string& pattern, int first,
                                                          int last) const;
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
  using Sequence = std::tuple<std::string, int, int>;
  mutable std::map<Sequence, std::vector<SpriteFrame*>> sequences_;
};

}  // namespace engine
