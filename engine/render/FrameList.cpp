#include "engine/render/FrameList.h"

#include "engine/base/Log.h"
#include "engine/render/PlistLite.h"

namespace engine {

FrameList readFrameList(const std::string& plistPath) {
  FrameList result;
  plist::Node root = plist::readFile(plistPath);
  const plist::Node* frames = root.isDict() ? root.find("frames") : nullptr;
  if (!frames || !frames->isDict()) {
    log("sprite frames: \"%s\" is not a frame list", plistPath.c_str());
    return result;
  }
  size_t slash = plistPath.find_last_of('/');
  std::string folder = slash == std::string::npos ? "" : plistPath.substr(0, slash + 1);
  std::string texture = root.str("texture");
  if (texture.empty()) {
    std::string base = plistPath;
    size_t dot = base.rfind('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) base.resize(dot);
    result.texturePath = base + ".png";
  } else {
    result.texturePath = texture[0] == '/' ? texture : folder + texture;
  }
  for (const auto& [name, f] : frames->dict) {
    if (!f.isDict() || !f.find("x") || !f.find("y") || !f.find("w") || !f.find("h")) {
      log("sprite frames: \"%s\" in \"%s\" has no rectangle; skipped", name.c_str(), plistPath.c_str());
      continue;
    }
    FrameListEntry e;
    e.name = name;
    e.x = static_cast<int>(f.num("x", 0));
    e.y = static_cast<int>(f.num("y", 0));
    e.w = static_cast<int>(f.num("w", 0));
    e.h = static_cast<int>(f.num("h", 0));
    e.offsetX = static_cast<int>(f.num("offsetX", 0));
    e.offsetY = static_cast<int>(f.num("offsetY", 0));
    e.sourceW = static_cast<int>(f.num("sourceW", e.w));
    e.sourceH = static_cast<int>(f.num("sourceH", e.h));
    if (e.w <= 0 || e.h <= 0 || e.x < 0 || e.y < 0) {
      log("sprite frames: \"%s\" in \"%s\" has an empty rectangle; skipped", name.c_str(), plistPath.c_str());
      continue;
    }
    result.frames.push_back(e);
  }
  result.ok = true;
  return result;
}

}  // namespace engine
