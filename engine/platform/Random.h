#pragma once
// One source of randomness behind every draw the game makes, so that tests
// can make a whole run repeatable with one seed.
//
//   uint32_t r = engine::arc4random();            // uniform 32-bit
//   std::mt19937 gen = engine::Random::newMersenneTwister();
//   std::shuffle(v.begin(), v.end(), gen);
//
// Normally the draws come from the system: the C library's arc4random and a
// value read from "/dev/urandom" for each generator seed. After
// `Random::seed(n)` they all come from one deterministic generator instead,
// until `Random::useSystemSource()`. Thread-safe.

#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  // Uniform over all 32-bit values.
  static uint32_t next32();
  // Uniform in [0, upperBound), without modulo bias; 0 when upperBound is 0.
  static uint32_t uniform(uint32_t upperBound);
  // Uniform in [0, 1).
  static double unit();
  // One seed value, as std::random_device("/dev/urandom")() gives it.
  static uint32_t seedValue();
  // A fresh Mersenne Twister seeded with seedValue().
  static std::mt19937 newMersenneTwister();
  // Like the C library's rand(): 0 .. RAND_MAX.
  static int rand();

  // Every later draw follows from `seed`.
  static void seed(uint64_t seed);
  // Back to the system's sources.
  static void useSystemSource();
  static bool isSeeded();
};

// The names the game's code uses.
inline uint32_t arc4random() { return Random::next32(); }
inline uint32_t arc4random_uniform(uint32_t upperBound) { return Random::uniform(upperBound); }

}  // namespace engine
