/*
 * Hands out random numbers from either the system or one shared 64-bit Mersenne Twister kept under
 * a mutex. Seeding creates that generator, and while it exists the draws here all come from its
 * single sequence, so the order of calls decides the results.
 */
#include "engine/platform/Random.h"

#include <cstdlib>
#include <mutex>
#include <optional>

#include "engine/base/Log.h"

namespace engine {
namespace {

struct State {
  std::mutex mutex;
  std::optional<std::mt19937_64> seeded;
};

State& state() {
  static State s;
  return s;
}

uint32_t systemSeedValue() {
  try {
    std::random_device device("/dev/urandom");
    return device();
  } catch (const std::exception& e) {
    // No /dev/urandom (a sandbox): fall back to the C library's source.
    logTag("random", "cannot read /dev/urandom (%s); using arc4random", e.what());
    return ::arc4random();
  }
}

}  // namespace

uint32_t Random::next32() {
  std::lock_guard<std::mutex> lock(state().mutex);
  if (state().seeded) return static_cast<uint32_t>((*state().seeded)() >> 32);
  return ::arc4random();
}

uint32_t Random::uniform(uint32_t upperBound) {
  if (upperBound == 0) return 0;
  {
    // The inner scope frees the lock before the loop, since next32 takes the same non-recursive
    // mutex and would deadlock.
    std::lock_guard<std::mutex> lock(state().mutex);
    if (!state().seeded) return ::arc4random_uniform(upperBound);
  }
  // Rejection sampling keeps the seeded draws unbiased too.
  uint32_t limit = static_cast<uint32_t>(-upperBound) % upperBound;  // 2^32 mod n
  // For upperBound 6 the limit is 4: draws 0 to 3 are thrown away, and the 4294967292 left split
  // evenly over the six remainders.
  for (;;) {
    uint32_t r = next32();
    if (r >= limit) return r % upperBound;
  }
}

// The largest draw gives 4294967295 / 4294967296, which a double holds exactly, so 1.0 is never
// reached.
double Random::unit() { return next32() / 4294967296.0; }

uint32_t Random::seedValue() {
  {
    std::lock_guard<std::mutex> lock(state().mutex);
    if (state().seeded) return static_cast<uint32_t>((*state().seeded)() >> 32);
  }
  return systemSeedValue();
}

std::mt19937 Random::newMersenneTwister() { return std::mt19937(seedValue()); }

int Random::rand() { return static_cast<int>(next32() % (static_cast<uint32_t>(RAND_MAX) + 1u)); }

void Random::seed(uint64_t seed) {
  std::lock_guard<std::mutex> lock(state().mutex);
  state().seeded.emplace(seed);
}

void Random::useSystemSource() {
  std::lock_guard<std::mutex> lock(state().mutex);
  state().seeded.reset();
}

bool Random::isSeeded() {
  std::lock_guard<std::mutex> lock(state().mutex);
  return state().seeded.has_value();
}

}  // namespace engine
