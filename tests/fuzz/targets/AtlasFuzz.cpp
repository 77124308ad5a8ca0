// Skeleton atlases: the frame-list property list a skeleton's regions are
// cut from.

#include "FuzzSupport.h"
#include "engine/spine/Atlas.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::quietLog();
  std::string error;
  auto atlas =
      engine::spine::Atlas::parse(std::string_view(reinterpret_cast<const char*>(data), size), &error);
  if (!atlas) return 0;
  for (const auto& [name, region] : atlas->regions()) atlas->findRegion(name);
  return 0;
}
