#pragma once
// Level editor tests: the home fixture (save store, Resources, sheets,
// silent audio, headless driver), with editor level files written into the
// scratch writable folder through the level store.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "HomeFixture.h"
#include "board/FrameManager.h"
#include "devtools/FrameEdit.h"
#include "devtools/FrameEditSelect.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/ScrollView.h"

namespace editortest {

class LevelEditorTest : public hometest::HomeTest {
 protected:
  static std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  static std::string levelPath(int n) { return FrameManager::getInstance()->getDebugDbName(n); }

  // The kind of cell g in level file n: three kinds that never line up.
  static int kindOf(int g, int n) { return ((g % 9 + 2 * (g / 9)) % 3 + n) % 6; }

  // Editor level file n: cells of kindOf, `20 + n` turns, goal kind 1 x 12.
  static void writeLevel(int n) {
    FrameManager* store = FrameManager::getInstance();
    store->resetLevel();
    std::vector<BlockStruct> cells;
    for (int g = 0; g < 81; ++g) cells.push_back(BlockStruct{g, kindOf(g, n), 0, 0});
    store->setBlocks(cells);
    store->setMaxTurn(20 + n);
    store->setVConditionsColor(0, 1);
    store->setVConditionsNum(0, 12);
    ASSERT_TRUE(store->save(n));
    FrameManager::destroyInstance();
  }

  FrameEditSelect* openList() {
    FrameEditSelect* list = FrameEditSelect::createScene();
    EXPECT_NE(list, nullptr);
    driver_->runWithScene(list);
    driver_->tick();
    return list;
  }

  FrameEdit* openEditor(int area) {
    FrameEdit* editor = FrameEdit::create(area);
    EXPECT_NE(editor, nullptr);
    driver_->runWithScene(editor);
    driver_->tick();
    return editor;
  }

  engine::ui::ScrollView* scroll(engine::Scene* list) {
    return dynamic_cast<engine::ui::ScrollView*>(list->getChildByName(FrameEditSelect::kScrollName));
  }

  // The file buttons in the list, in the order they were placed.
  std::vector<engine::Node*> fileButtons(engine::Scene* list) {
    std::vector<engine::Node*> out;
    for (engine::Node* child : scroll(list)->getInnerContainer()->getChildren())
      if (child->getName().rfind("area_", 0) == 0) out.push_back(child);
    return out;
  }

  // Scrolls the file button into the view's middle and taps it.
  void tapFile(engine::Scene* list, int n) {
    engine::ui::ScrollView* view = scroll(list);
    engine::Node* button = view->getInnerContainer()->getChildByName("area_" + std::to_string(n));
    ASSERT_NE(button, nullptr) << "file " << n;
    view->setInnerContainerPosition(engine::Vec2(0, 350 - button->getPositionY()));
    driver_->tick();
    driver_->tap(button);
    driver_->tick();
  }

  // Taps the one item of the menu named `name`.
  void tapMenu(const std::string& name, engine::Node* root = nullptr) {
    engine::Node* item = driver_->findByName(name + "_item", root);
    ASSERT_NE(item, nullptr) << name << "\n" << driver_->dumpTree(root);
    driver_->tap(item);
    driver_->tick();
  }

  void tapNamed(const std::string& name, engine::Node* root = nullptr) {
    engine::Node* node = driver_->findByName(name, root);
    ASSERT_NE(node, nullptr) << name << "\n" << driver_->dumpTree(root);
    driver_->tap(node);
    driver_->tick();
  }

  static bool shows(engine::Node* node, const std::string& frame) {
    auto* sprite = dynamic_cast<engine::Sprite*>(node);
    return sprite &&
           sprite->isFrameDisplayed(engine::SpriteFrameCache::getInstance().getSpriteFrameByName(frame));
  }

  // The text of the first label under the node named `name`; "" without one.
  std::string labelUnder(const std::string& name, engine::Node* root = nullptr) {
    engine::Node* node = driver_->findByName(name, root);
    if (!node) return "";
    if (auto* label = dynamic_cast<engine::Label*>(node)) return label->getString();
    for (engine::Node* n : driver_->findAllByTag(-1, node))
      if (auto* label = dynamic_cast<engine::Label*>(n)) return label->getString();
    return "";
  }
};

}  // namespace editortest
