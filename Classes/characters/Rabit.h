#pragma once
// The rabbit hero in one of its costumes: wanders and reacts to taps on the
// home scene, shows its animations in turn in the collection, and stands by
// the board in the play scene.

#include <string>
#include <vector>

#include "characters/CharaBase.h"

class Rabit : public CharaBase {
 public:
  static const std::vector<std::string> NAMES;

  static Rabit* create(int costume, float scale);
  bool init(int costume, float scale);

  void onEnter() override;
  void startAnimation() override;

  // Walks in from beyond a screen edge and starts wandering.
  void move();
  // Adds the invisible tap button: the home variant reacts with tap(), the
  // collection variant with collectionTap().
  void setBtn(bool homeVariant);
  void tap();
  void collectionTap();

  void areaOpen();
  void win();
  void stay();

  static std::string skeletonFile(int costume);
  static std::string atlasFile(int costume);
};
