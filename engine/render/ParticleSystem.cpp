/*
 * Loads a particle system's settings from a property list and runs it: particles are emitted,
 * moved, aged and drawn as textured quads. Control goes from create through fromFile to
 * initWithConfig, which must have run before update has any limits or texture to work with. From
 * then on each update emits into particles_, advances and prunes it, and draw turns what is left
 * into one batch of quads. The active flag, elapsed time and emission counter are shared by
 * update, resetSystem and stopSystem, and together with an empty particle list they decide when
 * the system counts as finished.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Random.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Renderer.h"

namespace engine {

namespace {

constexpr float kDegrees = 3.14159265358979f / 180.0f;
// More would only be a file's mistake, and the room for them is taken up front.
constexpr int kMaxParticles = 10000;

// A number of the file as a float; `fallback` (and a log line) for one that
// has none: nan, an infinity or beyond a float's range ("<real>nan</real>"
// reads as a number, and a NaN passes every clamp after it).
float finiteOf(const Value& v, float fallback, const char* key, const std::string& plist) {
  // The value is tested as a double because converting one outside a float's range is undefined
  // behaviour, so the cast may only follow the check.
  const double d = v.asDouble();
  if (std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max()) return static_cast<float>(d);
  log("particles: \"%s\" of \"%s\" is not a finite number; using %g", key, plist.c_str(), fallback);
  return fallback;
}

// Needs an array of at least four numbers in the order r, g, b, a; further entries are ignored. A
// wrong type or a short array gives the whole fallback without a log line, while one non-finite
// channel falls back alone and keeps the other three.
Color4F colourOf(const ValueMap& map, const char* key, const Color4F& fallback, const std::string& plist) {
  const Value& v = valueForKey(map, key);
  if (v.getType() != Value::Type::VECTOR || v.asValueVector().size() < 4) return fallback;
  const ValueVector& c = v.asValueVector();
  return Color4F(finiteOf(c[0], fallback.r, key, plist), finiteOf(c[1], fallback.g, key, plist),
                 finiteOf(c[2], fallback.b, key, plist), finiteOf(c[3], fallback.a, key, plist));
}

// 0..1 to a colour byte; anything else, NaN too, is held to the nearest end.
uint8_t colourByte(float v) {
  // Written as a negated test because comparisons with NaN are false: NaN ends here and cannot
  // reach the cast below.
  if (!(v > 0.0f)) return 0;
  if (v >= 1.0f) return 255;
  // Adding 0.5 rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128.
  return static_cast<uint8_t>(v * 255.0f + 0.5f);
}

// A soft white dot for systems without a texture of their own.
Texture2D* builtInDot() {
  // Built on the first call and shared by each system that falls back to it; the static reference
  // keeps it alive between them.
  static RefPtr<Texture2D> dot;
  if (!dot) {
    const int n = 32;
    Bitmap b(n, n);
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        // Pixel centres are mapped to -1..1, so x = 0 gives -0.96875 and x = 31 gives 0.96875,
        // which keeps the dot symmetrical.
        float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
        float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
        uint8_t* p = b.at(x, y);
        p[0] = p[1] = p[2] = 255;
        // Squaring the linear falloff softens the rim: halfway out a is 0.5, and the stored alpha
        // is 63 instead of 127. The corners lie beyond radius 1 and were clamped to 0.
        p[3] = static_cast<uint8_t>(a * a * 255);
      }
    dot = Texture2D::createWithBitmap(std::move(b));
  }
  return dot.get();
}

}  // namespace

// Starts from the struct's defaults, so a config comes back even on failure and `ok` is the only
// way to tell. An empty dictionary counts as failure too, because it can't be told from an
// unreadable file here.
ParticleConfig ParticleConfig::fromFile(const std::string& plist, bool* ok) {
  ParticleConfig c;
  FileUtils& files = FileUtils::getInstance();
  std::string full = files.fullPathForFilename(plist);
  ValueMap m = full.empty() ? ValueMap() : files.getValueMapFromFile(full);
  if (ok) *ok = !m.empty();
  if (m.empty()) {
    log("particles: \"%s\" is missing or not a property list", plist.c_str());
    return c;
  }
  // A missing key or a value that is not a number gives the fallback silently; only a non-finite
  // number is logged.
  auto num = [&](const char* key, float fallback) {
    const Value& v = valueForKey(m, key);
    return v.isNumber() ? finiteOf(v, fallback, key, plist) : fallback;
  };
  std::string texture = valueForKey(m, "textureFileName").asString();
  if (!texture.empty()) {
    // Beside the plist; else in the plist's folder under any search path
    // (authored plists and generated pictures live in different trees);
    // else by its own name.
    size_t slash = full.find_last_of('/');
    std::string beside = (slash == std::string::npos ? "" : full.substr(0, slash + 1)) + texture;
    size_t nameSlash = plist.find_last_of('/');
    std::string folder = nameSlash == std::string::npos ? "" : plist.substr(0, nameSlash + 1);
    if (files.isFileExist(beside)) c.texturePath = beside;
    if (c.texturePath.empty() && !files.isAbsolutePath(plist))
      c.texturePath = files.fullPathForFilename(folder + texture);
    if (c.texturePath.empty()) c.texturePath = files.fullPathForFilename(texture);
    if (c.texturePath.empty())
      log("particles: texture \"%s\" of \"%s\" not found", texture.c_str(), plist.c_str());
  }
  float most = num("maxParticles", 50);
  // The limit is applied while the value is still a float, since casting one beyond int's range is
  // undefined. 1e12 becomes 10000, 12.7 becomes 12 and a negative count becomes 0.
  c.maxParticles = most >= 0 ? static_cast<int>(std::min(most, float(kMaxParticles))) : 0;
  c.duration = num("duration", 1.0f);
  c.emissionRate = num("emissionRate", -1);
  // A life of 0 is allowed: update then derives no automatic rate from it, and emit applies its
  // own minimum.
  c.life = std::max(0.0f, num("life", 1.0f));
  c.lifeVariance = num("lifeVariance", 0);
  c.angle = num("angle", 90);
  c.angleVariance = num("angleVariance", 0);
  c.speed = num("speed", 100);
  c.speedVariance = num("speedVariance", 0);
  c.gravity = Vec2(num("gravityX", 0), num("gravityY", 0));
  c.positionVariance = Vec2(num("sourcePositionVarianceX", 0), num("sourcePositionVarianceY", 0));
  c.startSize = num("startSize", 32);
  c.startSizeVariance = num("startSizeVariance", 0);
  c.endSize = num("endSize", -1);
  c.endSizeVariance = num("endSizeVariance", 0);
  c.startColor = colourOf(m, "startColor", c.startColor, plist);
  c.startColorVariance = colourOf(m, "startColorVariance", c.startColorVariance, plist);
  c.endColor = colourOf(m, "endColor", c.endColor, plist);
  c.endColorVariance = colourOf(m, "endColorVariance", c.endColorVariance, plist);
  c.rotationStart = num("rotationStart", 0);
  c.rotationStartVariance = num("rotationStartVariance", 0);
  c.rotationEnd = num("rotationEnd", 0);
  c.rotationEndVariance = num("rotationEndVariance", 0);
  const Value& additive = valueForKey(m, "additive");
  c.additive = !additive.isNull() && additive.asBool();
  return c;
}

ParticleSystemQuad* ParticleSystemQuad::create(const std::string& plist) {
  bool ok = false;
  ParticleConfig config = ParticleConfig::fromFile(plist, &ok);
  return ok ? createWithConfig(config) : nullptr;
}

ParticleSystemQuad* ParticleSystemQuad::createWithConfig(const ParticleConfig& config) {
  auto* p = new (std::nothrow) ParticleSystemQuad();
  if (p && p->initWithConfig(config)) return static_cast<ParticleSystemQuad*>(p->autorelease());
  delete p;
  return nullptr;
}

ParticleSystemQuad::ParticleSystemQuad() : random_(Random::seedValue()) { setAnchorPoint(Vec2::ZERO); }

// The count is clamped again because a config can also be filled in by code without passing
// through fromFile. The texture is never left null by a failed load: the built-in dot takes its
// place.
bool ParticleSystemQuad::initWithConfig(const ParticleConfig& config) {
  config_ = config;
  config_.maxParticles = std::clamp(config_.maxParticles, 0, kMaxParticles);
  if (!config_.texturePath.empty()) texture_ = TextureCache::getInstance().addImage(config_.texturePath);
  if (!texture_) texture_ = builtInDot();
  blend_ = config_.additive ? BlendFunc::ADDITIVE : BlendFunc::ALPHA_NON_PREMULTIPLIED;
  // update stops emitting at maxParticles, so emit's push_back stays within this room and does not
  // reallocate. The cast needs the clamp above, as a negative count would turn into a huge size.
  particles_.reserve(static_cast<size_t>(config_.maxParticles));
  resetSystem();
  return true;
}

void ParticleSystemQuad::resetSystem() {
  active_ = true;
  elapsed_ = 0;
  emitCounter_ = 0;
  particles_.clear();
}

void ParticleSystemQuad::stopSystem() {
  active_ = false;
  emitCounter_ = 0;
}

bool ParticleSystemQuad::isFinished() const { return !active_ && particles_.empty(); }

void ParticleSystemQuad::onEnter() {
  Node::onEnter();
  scheduleUpdate();
}

void ParticleSystemQuad::onExit() {
  unscheduleUpdate();
  Node::onExit();
}

// Uniform between value - variance and value + variance: 90 with a variance of 10 gives 80 to 100.
// A variance of 0 returns before drawing a random number.
float ParticleSystemQuad::spread(float value, float variance) {
  if (variance == 0) return value;
  std::uniform_real_distribution<float> d(-1.0f, 1.0f);
  return value + variance * d(random_);
}

void ParticleSystemQuad::emit() {
  const ParticleConfig& c = config_;
  Particle p;
  // The floor matters because life divides each of the steps below; a life of 1 with a variance of
  // 1 could otherwise come out as 0.
  p.life = std::max(0.01f, spread(c.life, c.lifeVariance));
  p.age = 0;
  p.position = Vec2(spread(0, c.positionVariance.x), spread(0, c.positionVariance.y));
  // Degrees run counter-clockwise from the positive x axis, so 90 sends the particle along
  // positive y.
  float angle = spread(c.angle, c.angleVariance) * kDegrees;
  float speed = spread(c.speed, c.speedVariance);
  p.velocity = Vec2(std::cos(angle) * speed, std::sin(angle) * speed);
  p.size = std::max(0.0f, spread(c.startSize, c.startSizeVariance));
  // A negative endSize means the particle keeps the size it started with, giving a step of 0.
  // Otherwise a start of 32, an end of 0 and a life of 2 give -16 per second.
  float end = c.endSize < 0 ? p.size : std::max(0.0f, spread(c.endSize, c.endSizeVariance));
  p.sizeStep = (end - p.size) / p.life;
  // Both ends of the fade are clamped, so a particle's colour moves between two valid colours
  // however large the variance is.
  auto channel = [&](float v, float var) { return std::clamp(spread(v, var), 0.0f, 1.0f); };
  p.colour = Color4F(
      channel(c.startColor.r, c.startColorVariance.r), channel(c.startColor.g, c.startColorVariance.g),
      channel(c.startColor.b, c.startColorVariance.b), channel(c.startColor.a, c.startColorVariance.a));
  Color4F to(channel(c.endColor.r, c.endColorVariance.r), channel(c.endColor.g, c.endColorVariance.g),
             channel(c.endColor.b, c.endColorVariance.b), channel(c.endColor.a, c.endColorVariance.a));
  p.colourStep = Color4F((to.r - p.colour.r) / p.life, (to.g - p.colour.g) / p.life,
                         (to.b - p.colour.b) / p.life, (to.a - p.colour.a) / p.life);
  p.rotation = spread(c.rotationStart, c.rotationStartVariance);
  p.rotationStep = (spread(c.rotationEnd, c.rotationEndVariance) - p.rotation) / p.life;
  particles_.push_back(p);
}

// The order matters: emit, check the duration, move, prune, then perhaps leave the parent.
// Particles emitted in this step are also moved by the full dt, and removal comes last because it
// may drop the final outside reference.
void ParticleSystemQuad::update(float dt) {
  if (dt <= 0) return;
  const ParticleConfig& c = config_;
  if (active_) {
    // A negative rate fills the system over one lifetime: 50 particles with a life of 2 give 25
    // per second.
    float rate = c.emissionRate >= 0 ? c.emissionRate : (c.life > 0 ? c.maxParticles / c.life : 0);
    if (rate > 0) {
      emitCounter_ += dt;
      float interval = 1.0f / rate;
      // Time not yet used stays in the counter, which keeps the rate independent of the frame
      // length. At 50 per second the interval is 0.02, so a dt of 0.05 emits two and carries about
      // 0.01.
      while (emitCounter_ >= interval && static_cast<int>(particles_.size()) < c.maxParticles) {
        emit();
        emitCounter_ -= interval;
      }
      // A full system drops the time it has saved up; otherwise a burst would follow as soon as
      // particles die.
      if (static_cast<int>(particles_.size()) >= c.maxParticles) emitCounter_ = 0;
    }
    elapsed_ += dt;
    // A negative duration emits until stopSystem is called. As the test follows emission, a
    // duration of 0 still gets one step of it.
    if (c.duration >= 0 && elapsed_ >= c.duration) stopSystem();
  }
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += c.gravity * dt;
    p.position += p.velocity * dt;
    // The last step can run past the end of life, so a shrinking size would dip below 0 without
    // this.
    p.size = std::max(0.0f, p.size + p.sizeStep * dt);
    p.colour = Color4F(p.colour.r + p.colourStep.r * dt, p.colour.g + p.colourStep.g * dt,
                       p.colour.b + p.colourStep.b * dt, p.colour.a + p.colourStep.a * dt);
    p.rotation += p.rotationStep * dt;
  }
  // A particle whose life is shorter than dt goes in the same update that emitted it. remove_if
  // keeps the order of the rest, so their drawing order does not jump.
  particles_.erase(
      std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.life; }),
      particles_.end());
  if (autoRemoveOnFinish_ && isFinished() && getParent()) {
    RefPtr<Node> keep(this);  // removal releases us; stay alive until we return
    removeFromParent();
  }
}

void ParticleSystemQuad::draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) {
  if (!renderer || particles_.empty()) return;
  quads_.clear();
  for (const Particle& p : particles_) {
    float h = p.size / 2;
    float r = -p.rotation * kDegrees;  // clockwise
    float cs = std::cos(r), sn = std::sin(r);
    // Turns an offset from the particle's centre by its rotation and adds its position, giving
    // node coordinates; the node's transform travels separately in the DrawState.
    auto corner = [&](float x, float y, float u, float v) {
      QuadVertex q;
      q.x = p.position.x + x * cs - y * sn;
      q.y = p.position.y + x * sn + y * cs;
      q.z = 0;
      q.r = colourByte(p.colour.r);
      q.g = colourByte(p.colour.g);
      q.b = colourByte(p.colour.b);
      // Opacity is scaled as integers: an alpha of 128 under an opacity of 128 gives 64.
      q.a = static_cast<uint8_t>(colourByte(p.colour.a) * getDisplayedOpacity() / 255);
      q.u = u;
      q.v = v;
      return q;
    };
    quads_.push_back({corner(-h, h, 0, 0), corner(-h, -h, 0, 1), corner(h, h, 1, 0), corner(h, -h, 1, 1)});
  }
  DrawState state{transform, getGlobalZOrder(), getVisitOrder(), this};
  renderer->drawQuads(state, quads_.data(), quads_.size(), texture_.get(), blend_);
}

}  // namespace engine
