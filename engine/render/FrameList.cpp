/*
 * Turns a property list into a texture path and a list of checked frame rectangles. A root without
 * a "frames" map fails the whole read, while a bad entry is logged and skipped.
 */
#include "engine/render/FrameList.h"

#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/platform/FileUtils.h"

namespace engine {

FrameList readFrameList(const std::string& plistPath) {
  FrameList result;
  ValueMap root = readPropertyListMap(plistPath);
  const Value& frames = valueForKey(root, "frames");
  if (frames.getType() != Value::Type::MAP) {
    log("sprite frames: \"%s\" is not a frame list", plistPath.c_str());
    return result;
  }
  size_t slash = plistPath.find_last_of('/');
  std::string folder = slash == std::string::npos ? "" : plistPath.substr(0, slash + 1);
  std::string texture = valueForKey(root, "texture").asString();
  if (texture.empty()) {
    std::string base = plistPath;
    size_t dot = base.rfind('.');
    // The dot counts only after the last slash: "ui/icons.plist" gives "ui/icons.png", but
    // "ui.v2/icons" keeps its folder and gives "ui.v2/icons.png".
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) base.resize(dot);
    result.texturePath = base + ".png";
  } else {
    // A leading slash marks an absolute path; other names are relative to the frame list's folder.
    result.texturePath = texture[0] == '/' ? texture : folder + texture;
  }
  for (const auto& [name, value] : frames.asValueMap()) {
    const ValueMap& f = value.asValueMap();
    auto has = [&](const char* key) { return f.count(key) && valueForKey(f, key).isNumber(); };
    if (!has("x") || !has("y") || !has("w") || !has("h")) {
      log("sprite frames: \"%s\" in \"%s\" has no rectangle; skipped", name.c_str(), plistPath.c_str());
      continue;
    }
    // The fallback applies only when the key is absent.
    auto integer = [&](const char* key, int fallback) {
      return f.count(key) ? valueForKey(f, key).asInt() : fallback;
    };
    FrameListEntry e;
    e.name = name;
    e.x = integer("x", 0);
    e.y = integer("y", 0);
    e.w = integer("w", 0);
    e.h = integer("h", 0);
    e.offsetX = integer("offsetX", 0);
    e.offsetY = integer("offsetY", 0);
    // Without a source size the frame counts as untrimmed and takes its own w and h, which must
    // therefore be read first.
    e.sourceW = integer("sourceW", e.w);
    e.sourceH = integer("sourceH", e.h);
    if (e.w <= 0 || e.h <= 0 || e.x < 0 || e.y < 0) {
      log("sprite frames: \"%s\" in \"%s\" has an empty rectangle; skipped", name.c_str(), plistPath.c_str());
      continue;
    }
    result.frames.push_back(e);
  }
  // Set even when entries were skipped, so ok may come with an empty frame list.
  result.ok = true;
  return result;
}

}  // namespace engine
