// Skeletons for the characters and the board effects: part pictures packed
// into an atlas, bones and slots, and the named animations the game plays.
// The files follow engine/spine/FORMAT.md (y up, angles counter-clockwise).
#pragma once

#include <string>

#include "Manifest.h"

namespace assetgen {

// Writes <name>.json, <name>.atlas and <name>.png for a skeleton asset whose
// name is "<folder>/<name>.json". Returns false with `error` on failure.
bool writeSkeleton(const Asset& asset, const std::string& outDir, std::string* error);

}  // namespace assetgen
