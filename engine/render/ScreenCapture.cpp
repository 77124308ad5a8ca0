/*
 * Resolves the target path and hands the capture to the renderer, or reports failure itself when
 * there is none.
 */
#include "engine/render/ScreenCapture.h"

#include "engine/base/EngineQueue.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Renderer.h"

namespace engine::utils {

void captureScreen(std::function<void(bool, const std::string&)> afterCaptured, const std::string& filename) {
  FileUtils& files = FileUtils::getInstance();
  // The two parts are joined as they are, so the writable path has to end in a separator.
  std::string path = files.isAbsolutePath(filename) ? filename : files.getWritablePath() + filename;
  Renderer* renderer = Director::getInstance()->getRenderer();
  if (!renderer) {
    if (afterCaptured) runOnEngineThread([afterCaptured, path] { afterCaptured(false, path); });
    return;
  }
  renderer->captureScreen(path, std::move(afterCaptured));
}

}  // namespace engine::utils
