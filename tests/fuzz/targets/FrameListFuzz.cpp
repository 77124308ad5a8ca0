// Sprite sheets: the frame list beside each sheet's picture, read into the
// sprite frame cache over a texture of 256 x 256 pixels.

#include "FuzzSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"
#include "engine/platform/Bitmap.h"
#include "engine/render/FrameList.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::quietLog();
  static engine::RefPtr<engine::Texture2D> sheet(
      engine::Texture2D::createWithBitmap(engine::Bitmap(256, 256)));
  const std::string path = fuzzing::scratch() + "sheet.plist";
  fuzzing::writeFile(path, std::string_view(reinterpret_cast<const char*>(data), size));
  engine::readFrameList(path);
  engine::SpriteFrameCache& cache = engine::SpriteFrameCache::getInstance();
  cache.addSpriteFramesWithFile(path, sheet.get());
  cache.removeSpriteFramesFromFile(path);
  engine::AutoreleasePool::current().clear();
  return 0;
}
