#pragma once
// The board rules' draws, all from the engine's one random source (seeded by
// tests through engine::Random::seed).
//
// Single draws (a random bean, the one-in-five queue draw, kind 8 on load) are
// a uniform 32-bit number taken modulo the range. Shuffles seed a fresh
// mt19937 from the system's random device and run a front-to-back
// Fisher-Yates pass.

#include <cstddef>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "engine/platform/Random.h"

class BoardRandom {
 public:
  // A uniform 32-bit draw.
  static uint32_t next() { return engine::arc4random(); }

  // A draw in [0, range): the 32-bit draw modulo the range; 0 when the range
  // is empty, so a damaged count never divides by zero.
  static uint32_t below(int range) { return range <= 0 ? 0 : next() % static_cast<uint32_t>(range); }

  // Puts `items` in a uniformly random order: a fresh mt19937, then for each
  // position from the first to the next-to-last a uniform pick from that
  // position to the last.
  template <typename T>
  static void shuffle(std::vector<T>& items) {
    shuffleUntil(items, [](const T&) { return false; });
  }

  // The same shuffle, stopped as soon as the item settled at a position
  // satisfies `found` (positions before it are final then, the rest not);
  // returns that position, or the size when no item did.
  template <typename T, typename Found>
  static size_t shuffleUntil(std::vector<T>& items, Found found) {
    if (items.size() < 2) return items.empty() || !found(items[0]) ? items.size() : 0;
    std::mt19937 generator = engine::Random::newMersenneTwister();
    for (size_t i = 0; i + 1 < items.size(); ++i) {
      std::uniform_int_distribution<size_t> pick(i, items.size() - 1);
      const size_t j = pick(generator);
      if (j != i) std::swap(items[i], items[j]);
      if (found(items[i])) return i;
    }
    return found(items.back()) ? items.size() - 1 : items.size();
  }

  // Takes from the random source what a shuffle of `size` items takes, for a
  // caller whose outcome the order cannot change.
  static void skipShuffle(size_t size) {
    if (size >= 2) engine::Random::seedValue();
  }
};
