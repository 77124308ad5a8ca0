// Property lists: every table, string file, story, particle file and sprite
// sheet of the game goes through this reader. A value that reads must also
// write and read again.

#include <cstdlib>

#include "FuzzSupport.h"
#include "engine/platform/PropertyList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::quietLog();
  const engine::Value root = engine::parsePropertyList(fuzzing::text(data, size), "fuzz input");
  if (root.isNull()) return 0;
  const std::string written = engine::propertyListText(root);
  if (engine::parsePropertyList(written, "written again").isNull()) std::abort();
  return 0;
}
