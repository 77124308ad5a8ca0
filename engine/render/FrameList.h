#pragma once
// Reads a frame list (see FRAME_LIST_FORMAT.md). Internal to engine/render.

#include <string>
#include <vector>

namespace engine {

struct FrameListEntry {
  std::string name;
  int x = 0, y = 0, w = 0, h = 0;  // texture pixels, top-left origin
  int offsetX = 0, offsetY = 0;    // y up
  int sourceW = 0, sourceH = 0;
};

struct FrameList {
  std::string texturePath;  // resolved next to the frame list
  std::vector<FrameListEntry> frames;
  bool ok = false;  // false: unreadable or not a frame list
};

FrameList readFrameList(const std::string& plistPath);

}  // namespace engine
