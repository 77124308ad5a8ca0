#pragma once
// What the board rules ask of the level they play on: its stop bars, its moon
// exits and its goals. The level store installs itself as the current level;
// until it exists the board plays on a level without any of them.

class LevelFeatures {
 public:
  virtual ~LevelFeatures() = default;

  // True when no stop bar lies between a and b.
  virtual bool canMoveStopBar(int a, int b) const = 0;
  virtual bool getMoonExit(int cell) const = 0;
  // Goal i's kind; -1 when the level has no goal i.
  virtual int getVConditionsColor(int i) const = 0;

  static const LevelFeatures& current();
  // Null puts back the level without features.
  static void install(const LevelFeatures* level);
};
