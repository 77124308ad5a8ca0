// Story files: a title and a scenario of lines, each naming its balloon,
// text, the two characters, their shades and emotions. Read the way a story
// player reads them: every field taken as the type it should have, whatever
// the file holds.

#include "FuzzSupport.h"
#include "engine/platform/PropertyList.h"

namespace {

void readLine(const engine::ValueMap& line) {
  for (const char* key : {"balloon", "text", "r_chara", "l_chara", "r_emotion", "l_emotion"})
    engine::valueForKey(line, key).asString();
  for (const char* key : {"reverse", "r_shade", "l_shade"}) {
    const engine::Value& v = engine::valueForKey(line, key);
    v.asInt();
    v.asBool();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::quietLog();
  const engine::Value root = engine::parsePropertyList(fuzzing::text(data, size), "story");
  const engine::ValueMap& story = root.asValueMap();
  engine::valueForKey(story, "title").asString();
  for (const engine::Value& line : engine::valueForKey(story, "scenario").asValueVector())
    readLine(line.asValueMap());
  return 0;
}
