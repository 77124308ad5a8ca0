/*
 * Queues a capture's result for the engine thread; an empty callback queues nothing.
 */
#include "engine/scene/Renderer.h"

#include "engine/base/EngineQueue.h"

namespace engine {

void Renderer::reportCaptureLater(bool succeeded, const std::string& path, CaptureCallback done) {
  if (!done) return;
  runOnEngineThread([succeeded, path, done = std::move(done)] { done(succeeded, path); });
}

}  // namespace engine
