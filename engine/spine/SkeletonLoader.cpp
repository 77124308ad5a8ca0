/*
 * Loads a skeleton with its atlas and remembers the result, so that repeated requests share one
 * parsed SkeletonData. Both paths are resolved before the cache is consulted, and the atlas is
 * parsed before the skeleton that looks up its regions.
 */
#include "engine/spine/SkeletonLoader.h"

#include <map>
#include <tuple>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine::spine {

namespace {

using CacheKey = std::tuple<std::string, std::string, float>;

std::map<CacheKey, LoadedSkeleton>& cache() {
  static std::map<CacheKey, LoadedSkeleton> entries;
  return entries;
}

std::string folderOf(const std::string& path) {
  // Keeps the slash so a file name can be appended directly: "a/b.plist" gives "a/", and a bare
  // name gives "".
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

LoadedSkeleton loadSkeleton(const std::string& skeletonFile, const std::string& atlasFile, float scale) {
  FileUtils& files = FileUtils::getInstance();
  std::string skeletonPath = files.fullPathForFilename(skeletonFile);
  std::string atlasPath = files.fullPathForFilename(atlasFile);
  if (skeletonPath.empty() || atlasPath.empty()) {
    log("skeleton: cannot find \"%s\"%s", skeletonPath.empty() ? skeletonFile.c_str() : atlasFile.c_str(),
        "; it draws nothing");
    return {};
  }
  // Scale is part of the key because it is multiplied into the stored lengths.
  CacheKey key{skeletonPath, atlasPath, scale};
  if (auto it = cache().find(key); it != cache().end()) return it->second;

  std::string error;
  auto atlas = Atlas::parse(files.getStringFromFile(atlasPath), &error);
  if (!atlas) {
    log("skeleton: atlas \"%s\": %s; it draws nothing", atlasFile.c_str(), error.c_str());
    return {};
  }
  LoadedSkeleton loaded;
  loaded.data = SkeletonData::parse(files.getStringFromFile(skeletonPath), *atlas, scale, &error);
  if (!loaded.data) {
    log("skeleton: \"%s\": %s; it draws nothing", skeletonFile.c_str(), error.c_str());
    return {};
  }
  std::string picture = folderOf(atlasPath) + atlas->texture();
  // A missing picture is not fatal: the data is still returned and cached, with an empty
  // texturePath.
  if (files.isFileExist(picture)) {
    loaded.texturePath = picture;
  } else {
    log("skeleton: atlas \"%s\" names picture \"%s\" that does not exist", atlasFile.c_str(),
        atlas->texture().c_str());
  }
  // Failures return earlier and are not cached, so the next call tries the files again.
  cache()[key] = loaded;
  return loaded;
}

// Skeletons already made keep their data alive through their own shared pointers.
void clearSkeletonCache() { cache().clear(); }

}  // namespace engine::spine
