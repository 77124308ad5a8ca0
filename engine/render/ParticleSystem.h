#pragma once
// Particle systems read from a property list (see PARTICLE_FORMAT.md).
//
//   auto* fx = ParticleSystemQuad::create("particles/particle_gacha.plist");
//   fx->setAutoRemoveOnFinish(true);
//   fx->resetSystem();                    // start afresh
//   node->addChild(fx);
//
// The system advances in its per-frame update (so it follows the director's
// clock and time scale) while it is on the stage.

#include <random>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"
#include "engine/scene/Quad.h"

namespace engine {

struct ParticleConfig {
  std::string texturePath;  // resolved; "" = the built-in dot
  int maxParticles = 50;
  float duration = 1.0f;
  float emissionRate = -1;  // < 0: maxParticles / life
  float life = 1.0f, lifeVariance = 0;
  float angle = 90, angleVariance = 0;
  float speed = 100, speedVariance = 0;
  Vec2 gravity;
  Vec2 positionVariance;
  float startSize = 32, startSizeVariance = 0;
  float endSize = -1, endSizeVariance = 0;
  Color4F startColor{1, 1, 1, 1}, startColorVariance{0, 0, 0, 0};
  Color4F endColor{1, 1, 1, 0}, endColorVariance{0, 0, 0, 0};
  float rotationStart = 0, rotationStartVariance = 0;
  float rotationEnd = 0, rotationEndVariance = 0;
  bool additive = false;

  // Defaults for missing keys; `ok` false (and a log line) when the file is
  // missing or not a property list.
  static ParticleConfig fromFile(const std::string& plist, bool* ok = nullptr);
};

class ParticleSystemQuad : public Node {
 public:
  // nullptr when the file is missing or unreadable.
  static ParticleSystemQuad* create(const std::string& plist);
  static ParticleSystemQuad* createWithConfig(const ParticleConfig& config);

  ParticleSystemQuad();
  bool init() override { return false; }
  bool initWithConfig(const ParticleConfig& config);

  // Back to the beginning: no particles, emission starts over.
  void resetSystem();
  // Stops emitting; living particles finish their lives.
  void stopSystem();
  bool isActive() const { return active_; }
  // Emission over and no particle left.
  bool isFinished() const;
  size_t getParticleCount() const { return particles_.size(); }
  void setAutoRemoveOnFinish(bool remove) { autoRemoveOnFinish_ = remove; }
  bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }
  float getDuration() const { return config_.duration; }
  void setDuration(float seconds) { config_.duration = seconds; }
  const ParticleConfig& getConfig() const { return config_; }
  Texture2D* getTexture() const { return texture_.get(); }
  void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }

  void onEnter() override;
  void onExit() override;
  void update(float dt) override;
  void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

 private:
  struct Particle {
    Vec2 position, velocity;
    float life, age;
    float size, sizeStep;
    Color4F colour, colourStep;
    float rotation, rotationStep;
  };
  float spread(float value, float variance);
  void emit();

  ParticleConfig config_;
  RefPtr<Texture2D> texture_;
  BlendFunc blend_ = BlendFunc::ALPHA_NON_PREMULTIPLIED;
  std::vector<Particle> particles_;
  std::vector<Quad> quads_;
  std::mt19937 random_;
  bool active_ = true;
  float elapsed_ = 0;
  float emitCounter_ = 0;
  bool autoRemoveOnFinish_ = false;
};

}  // namespace engine
