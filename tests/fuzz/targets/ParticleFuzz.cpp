// Particle files: read into a particle system that then runs for a second of
// ticks and draws each one, as an effect on the stage does.

#include "FuzzSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/NullRenderer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::quietLog();
  const std::string path = fuzzing::scratch() + "effect.plist";
  fuzzing::writeFile(path, std::string_view(reinterpret_cast<const char*>(data), size));
  engine::RefPtr<engine::ParticleSystemQuad> effect(engine::ParticleSystemQuad::create(path));
  engine::AutoreleasePool::current().clear();
  if (!effect) return 0;
  engine::NullRenderer renderer;
  for (int tick = 0; tick < 60; ++tick) {
    effect->update(1.0f / 60);
    if (tick % 15 == 0) effect->draw(&renderer, engine::AffineTransform::IDENTITY, 0);
  }
  effect->stopSystem();
  effect->update(10);
  effect->draw(&renderer, engine::AffineTransform::IDENTITY, 0);
  return 0;
}
