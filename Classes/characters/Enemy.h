#pragma once
// A rival by number: wanders and reacts to taps on the home scene, cycles
// its animations in the collection, and fights or loses by its board.

#include <string>
#include <vector>

#include "characters/CharaBase.h"

class Enemy : public CharaBase {
 public:
  static const std::vector<std::string> NAMES;

  static Enemy* create(int number, float scale);
  bool init(int number, float scale);

  void onEnter() override;
  void startAnimation() override;

  void move();
  void setBtn(bool homeVariant);
  void tap();
  void collectionTap();

  static std::string skeletonFile(int number);
  static std::string atlasFile(int number);
};
