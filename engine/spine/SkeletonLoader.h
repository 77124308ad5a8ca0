#pragma once
// Finds and reads a skeleton's files through the search paths: the JSON
// skeleton, the atlas, and the full path of the atlas's picture (relative to
// the atlas file's folder). Parsed skeletons are cached by (skeleton path,
// atlas path, scale), so the home scene's walkers share one copy.
//
// Every failure is logged and returns a result whose `data` is null; callers
// then show nothing (a node that draws nothing), never crash.

#include <memory>
#include <string>

#include "engine/spine/SkeletonData.h"

namespace engine::spine {

struct LoadedSkeleton {
  std::shared_ptr<const SkeletonData> data;  // null when loading failed
  std::string texturePath;                   // full path of the atlas picture ("" when missing)
};

LoadedSkeleton loadSkeleton(const std::string& skeletonFile, const std::string& atlasFile, float scale);

// Forgets every cached skeleton (tests that rewrite files use it).
void clearSkeletonCache();

}  // namespace engine::spine
