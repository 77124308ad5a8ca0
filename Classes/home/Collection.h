#pragma once
// Collection: the window of the rabbit's 21 costumes and of the rivals met
// so far, opened from the tent window. Two tabs (buttons on the collection
// itself): the costume tab shows one costume large with its name and lets
// the player wear an owned costume or buy the next one for 5 stars (costumes
// are bought in order); the rival tab shows one rival with its name and
// text. Each tab lists its entries in a horizontal strip, and both have a
// share button that has the home scene take a screenshot.
//
//   Collection::open(home, DataManager::getInstance()->getCurrentRabit());
//     // create, add at z and tag 8370, createWindow(costume)
//
// Each tab switch and each list tap rebuilds the window's layer from the
// save store; the list keeps its place after a list tap and goes back to
// its start on a tab switch. While the window is on the stage the status
// header's star counter is drawn above its dimming. Purchases change the
// save store in memory only. Engine thread only.

#include "engine/math/Vec2.h"
#include "ui/Modal.h"

namespace engine {
class Node;
namespace ui {
class Button;
class ScrollView;
}  // namespace ui
}  // namespace engine

class Collection : public Modal {
 public:
  static constexpr int kTag = 8370;
  static constexpr const char* kName = "Collection";
  static constexpr const char* kCostumeTabName = "changerabit";
  static constexpr const char* kRivalTabName = "changesub";
  static constexpr const char* kWearName = "wear";
  static constexpr const char* kShareName = "share";
  static constexpr const char* kTitleName = "name";
  static constexpr const char* kBackgroundName = "bg";
  static constexpr const char* kFigureName = "figure";
  static constexpr int kStripTag = 3910;
  static constexpr int kListTag = 3911;
  static constexpr int kRightArrowTag = 3912;
  static constexpr int kLeftArrowTag = 3913;
  static constexpr int kCostumeCount = 21;
  static constexpr int kCostumePrice = 5;
  static constexpr const char* kLockedName = "??????????????";

  static Collection* create();
  // A new collection on `home` at z and tag 8370 showing `costume`.
  static Collection* open(engine::Node* home, int costume);

  void onEnter() override;
  void onExit() override;

  using Modal::createWindow;
  // The costume tab showing costume `costume`.
  void createWindow(int costume);
  // The rival tab showing rival `rival`.
  void createSubWindow(int rival);
  // Rebuilds the two tab buttons with the costume tab (or the rival tab) active.
  void setChangeBtn(bool costumeTab);
  void showScrollView();
  void showSubScrollView();

  int getSelectedIndex() const { return selectedIndex; }
  bool isNewlyOpened() const { return newlyOpened; }

 private:
  void wear(engine::ui::Button* button, int costume);
  void addShareButton(const engine::Vec2& at);
  void addSparkle(engine::Node* background);
  // The striped band and the list view shared by both strips.
  engine::ui::ScrollView* addStrip(float height, float bandHeight, float innerWidth);
  // The invisible button over a strip entry.
  void addEntryButton(engine::ui::ScrollView* list, float x, int index, bool costumes);
  void raiseHeaderStar(float z);

  int selectedIndex = -1;
  bool newlyOpened = false;
  engine::Vec2 scrollPosition;
};
