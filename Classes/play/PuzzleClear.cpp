// The play scene's won stage: the stamp window and the coin count-up, the
// bonus sweep that sets off the specials left and turns the moves left into
// specials, the final sweep, the piggy-bank share and the result window that
// records the clear, saves and leaves the stage.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "board/BlocksManager.h"
#include "board/BoardRandom.h"
#include "board/FrameManager.h"
#include "board/PieceKinds.h"
#include "core/AreaOpenRoute.h"
#include "core/AudioManager.h"
#include "core/DataManager.h"
#include "core/HomeRoute.h"
#include "core/NativeCodeLauncher.h"
#include "core/TranslateManager.h"
#include "core/Utils.h"
#include "engine/base/Log.h"
#include "engine/platform/Random.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/Label.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/Transition.h"
#include "engine/spine/SkeletonNode.h"
#include "play/BlockBase.h"
#include "play/ClearRules.h"
#include "play/Puzzle.h"
#include "ui/Header.h"
#include "ui/Modal.h"

using engine::Vec2;

namespace {

// Gold for the coin numbers that count up or down; kDark below is for the "+" share on the piggy
// coin.
const engine::Color3B kGold(231, 200, 37);
const engine::Color3B kDark(94, 75, 63);
const engine::Color3B kKiraTint(255, 205, 53);

// Passed to lock() at the start of each step of the won stage, so every step renews the lock
// instead of relying on what is left of the previous one.
constexpr float kClearLock = 50.0f;
// Set on the scheduler the whole game shares, so delays and actions everywhere speed up while the
// bonus sweep runs. A wait of 1.0 then takes a quarter of a second.
constexpr float kSweepTimeScale = 4.0f;
constexpr int kTagStampCoin = 8360;  // the stamp's "x 50", later the result's coin count
// Z order of the rabbit while the coin balloon is up. It sits two above kTagStampCoin, which
// serves as that label's z order as well as its tag.
constexpr int kZBalloonRabbit = 8362;
// Each count step waits this long twice, before and after its change, so a whole count lasts 2 *
// kCountTick * kCountSteps.
constexpr float kCountTick = 0.01f;
constexpr float kHomeFadeSeconds = 1.0f;

engine::Scheduler* scheduler() { return engine::Director::getInstance()->getScheduler(); }

engine::FiniteTimeAction* call(std::function<void()> fn) { return engine::CallFunc::create(std::move(fn)); }

// Builds the wait but does not start it. The steps below run it on the scene itself, so stopping
// the scene's actions also drops the step still to come.
engine::Action* after(float seconds, std::function<void()> fn) {
  return engine::Sequence::create(engine::DelayTime::create(seconds), call(std::move(fn)));
}

// kCountSteps times: a tick, the step, a tick.
engine::FiniteTimeAction* countSteps(std::function<void()> step) {
  // Counts that divide an amount over these steps lose the remainder, so the callers follow the
  // repeat with one more call that writes the exact final value.
  return engine::Repeat::create(
      engine::Sequence::create(engine::DelayTime::create(kCountTick), call(std::move(step)),
                               engine::DelayTime::create(kCountTick)),
      ClearRules::kCountSteps);
}

// Returns null and adds nothing when the sprite cannot be made. Callers that go on to name,
// animate or fill the sprite must test the result; the others simply lose a picture.
engine::Sprite* addFrame(engine::Node* parent, const std::string& frame, const Vec2& at) {
  engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
  if (!sprite) return nullptr;
  sprite->setPosition(at);
  parent->addChild(sprite);
  return sprite;
}

// The label comes back without a parent and may be null, so the caller has to place it, add it and
// cope with its absence.
engine::Label* numberLabel(const std::string& text, int size, const engine::Color3B& colour) {
  return TranslateManager::getInstance()->getLabel(text, size, colour, Puzzle::kNumberFont);
}

// The pattern needs exactly one %d, and both ends of the range count: 0 to 3 asks for four frames.
// Frames missing from the cache are skipped, and null comes back only when none was found.
engine::Animation* frames(const char* pattern, int first, int last, float delay) {
  std::vector<engine::SpriteFrame*> list;
  for (int n = first; n <= last; ++n) {
    char name[64];
    std::snprintf(name, sizeof name, pattern, n);
    if (engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance().getSpriteFrameByName(name))
      list.push_back(frame);
  }
  return list.empty() ? nullptr : engine::Animation::createWithSpriteFrames(list, delay);
}

// One name serves both the .json and the .atlas under spine/. The animation loops until the node
// is removed.
engine::SkeletonNode* resultCharacter(const std::string& name) {
  engine::SkeletonNode* node =
      engine::SkeletonNode::create("spine/" + name + ".json", "spine/" + name + ".atlas", 1.0f);
  if (node) node->setAnimation(0, "animation", true);
  return node;
}

}  // namespace

void Puzzle::sendScreen(const std::string& name) { NativeCodeLauncher::sendScreen(name); }

// ============================================================================
// Stamp window and coin count-up
// ============================================================================

void Puzzle::showClearWindow0() {
  AudioManager* audio = AudioManager::getInstance();
  // -1 stands for no losing sound. Resetting it after the stop keeps a later call from stopping
  // the same id again.
  if (loseSoundId >= 0) {
    audio->stopSE(loseSoundId);
    loseSoundId = -1;
  }
  lock(kClearLock);
  audio->playBGM("bgm/puzzle_clear_first.mp3", true);

  const Vec2 c = Utils::visibleCentre();
  // A window that cannot be created costs only its pictures. The label and the timer below stand
  // outside this block, so the chain of steps still goes on.
  if (Modal* window = Modal::create()) {
    addChild(window, kTagWindow, kTagWindow);
    clearWindow = window;
    engine::Layer* layer = window->getChildLayer();
    addFrame(layer, "puzzle_result_stamp.png", c);
    if (engine::ParticleSystemQuad* effect =
            engine::ParticleSystemQuad::create("particles/particle_battle_rankup.plist")) {
      // showClearWindow1 finds the effect by this name to take it away, and does the same with the
      // two character names set below.
      effect->setName("effect");
      effect->setPosition(c.x, c.y + 200);
      effect->setAutoRemoveOnFinish(true);
      effect->resetSystem();
      layer->addChild(effect);
    }
    for (const char* name : {"result_carrot", "result_cabbage"}) {
      if (engine::SkeletonNode* chara = resultCharacter(name)) {
        // name is a plain character pointer; wrapping the other side in std::string makes this
        // compare the text and not the addresses.
        chara->setName(name == std::string("result_carrot") ? "chara_carrot" : "chara_cabbage");
        chara->setPosition(c.x, c.y - 300);
        layer->addChild(chara);
      }
    }
    addFrame(layer, "puzzle_result_stamp_coin.png", Vec2(c.x - 100, c.y - 300));
  }
  // The label is a child of the scene, not of the window's layer, so it is found by tag in the
  // next step. removeClearSpBlock takes it away.
  if (engine::Label* coins = numberLabel("x " + std::to_string(ClearRules::kBaseCoins), 50, kGold)) {
    // Anchored at its left edge, so the "x" stays in place when the number drops from two digits
    // to one.
    coins->setAnchorPoint(Vec2(0, 0.5f));
    coins->setPosition(c.x + 50, c.y - 300);
    addChild(coins, kTagStampCoin, kTagStampCoin);
  }
  runAction(after(2.0f, [this] { showClearWindow1(); }));
}

// Moves the base coins from the stamp to the balloon on screen: one label counts up while the
// other counts down in the same number of steps. Only the texts move here; the coins are paid in
// showClearWindow4.
void Puzzle::showClearWindow1() {
  lock(kClearLock);
  const Vec2 c = Utils::visibleCentre();
  if (Modal* window = clearWindow.get()) {
    engine::Layer* layer = window->getChildLayer();
    // The two characters slide 300 apart in opposite directions for half a second and then remove
    // themselves.
    for (auto [name, dx] : {std::pair{"chara_carrot", -300.0f}, std::pair{"chara_cabbage", 300.0f}})
      if (engine::Node* chara = layer->getChildByName(name))
        chara->runAction(engine::Sequence::create(engine::MoveBy::create(0.5f, Vec2(dx, 0)),
                                                  engine::RemoveSelf::create()));
    layer->removeChildByName("effect");
  }

  engine::Label* shown = nullptr;
  if (engine::Sprite* balloon = engine::Sprite::createWithSpriteFrameName("puzzle_result_usa_balloon.png")) {
    balloon->setPosition(c.x + 60, c.y + 400);
    addChild(balloon, kTagClearCoinWindow, kTagClearCoinWindow);
    if ((shown = numberLabel("0", 36, kGold))) {
      shown->setName("label");
      shown->setPosition(85, 50);
      balloon->addChild(shown);
    }
  }
  // Lifted for as long as the balloon is shown; showClearWindow3 puts the rabbit back to its usual
  // order.
  if (engine::Node* rabbit = getChildByTag(kTagRabit)) rabbit->setLocalZOrder(kZBalloonRabbit);

  // clearCoin is the real amount, read later for the piggy share and the payout. clearCoinShown
  // and stampCoinLeft only drive the two labels, so they start at opposite ends.
  clearCoin = ClearRules::kBaseCoins;
  clearCoinShown = 0;
  stampCoinLeft = ClearRules::kBaseCoins;

  if (shown) {
    // The label runs its own count, so the action ends with the label it writes to. The closing
    // call sets the full amount whatever the steps reached.
    shown->runAction(engine::Sequence::create(
        countSteps([this, shown] {
          ++clearCoinShown;
          shown->setString(std::to_string(clearCoinShown));
        }),
        call([shown] { shown->setString(std::to_string(ClearRules::kBaseCoins)); })));
  }
  if (auto* stamp = getChildByTag<engine::Label*>(kTagStampCoin)) {
    stamp->runAction(engine::Sequence::create(
        call([] { AudioManager::getInstance()->playSE("se/coin.mp3", 1, false); }), countSteps([this, stamp] {
          // Held at zero, so the stamp cannot show a negative number if there are more steps than
          // coins.
          stampCoinLeft = std::max(0, stampCoinLeft - 1);
          stamp->setString("x " + std::to_string(stampCoinLeft));
        }),
        call([stamp] { stamp->setString("x 0"); })));
  }
  // Timed on the scene and not chained to a label's count, so the sweep starts even when a label
  // is missing.
  runAction(after(1.5f, [this] {
    if (Modal* window = clearWindow.get()) window->close(true);
    removeClearSpBlock();
  }));
}

// ============================================================================
// Bonus sweep
// ============================================================================

void Puzzle::removeClearSpBlock() {
  // Entered after the stamp window and again each time turnToSpblock has made new specials. A call
  // sets off at most one special, the first by cell index, and only a board without any moves on
  // to turnToSpblock.
  lock(kClearLock);
  BlocksManager* model = BlocksManager::getInstance();
  model->setClearState(2);
  removeChildByTag(kTagStampCoin);
  // Stays in force through the whole sweep until removeClearAllBlocks sets it back to 1. A new way
  // out of the sweep has to restore it too.
  scheduler()->setTimeScale(kSweepTimeScale);
  for (int cell = 0; cell < FrameManager::kCells; ++cell) {
    BlockBase* piece = pieceAt(cell, kTagBlock);
    // A cell without a sprite is passed over even if the model holds a special there.
    if (!piece || !ClearRules::isSweepSpecial(piece->getBlockStruct().color)) continue;
    // Returns straight after this without scheduling a next step, so the sweep goes on only if the
    // removal's own course leads back here.
    removeBlocks(cell, -1, kTagBlock);
    return;
  }
  runAction(after(1.0f, [this] { turnToSpblock(); }));
}

// Turns moves left into specials, one move for one cell, then hands back to the sweep. It runs at
// least twice when it changes something: with 4 moves, up to 4 cells change and currentTurn
// becomes 0; on the next visit the loop stops at once, nothing changes, and the final sweep
// follows.
void Puzzle::turnToSpblock() {
  lock(kClearLock);
  BlocksManager* model = BlocksManager::getInstance();
  model->setClearState(3);
  std::vector<BlockStruct> cells = model->getBlocks(false);
  // Shuffled so that the specials land on random cells and not on the lowest indexes. The order of
  // the list then says nothing about position, so each cell is looked up through its own grid.
  BoardRandom::shuffle(cells);
  int left = currentTurn;
  bool changed = false;
  for (BlockStruct& cell : cells) {
    if (left <= 0) break;
    BlockBase* piece = pieceAt(cell.grid, kTagBlock);
    // Only a cell that shows its piece takes part: a special in the model
    // without a sprite would never go off.
    if (!ClearRules::takesBonusSpecial(cell, piece != nullptr)) continue;
    // One of three kinds is picked per cell by shuffling the list and taking its front.
    std::vector<int> kinds = {PieceKind::kColumnLine, PieceKind::kRowLine, PieceKind::kBomb};
    BoardRandom::shuffle(kinds);
    // Changes only the local list; the sprite is updated on the next line and the model by
    // setBlocks after the loop. All three have to agree before the sweep looks for specials.
    cell.color = kinds.front();
    piece->changeColorBoost(cell.color);
    changed = true;
    --left;
  }
  model->setBlocks(cells);
  if (changed) {
    // Cleared even if moves were left over: with 5 moves and 3 fitting cells, 3 become specials
    // and the other 2 lapse. The zero is also what ends the cycle.
    currentTurn = 0;
    showCurrentTurn(true);
    // Back to the sweep's state before the wait. The 3.0 runs at the sweep's time scale, so it
    // passes in about 0.75 seconds.
    model->setClearState(2);
    runAction(after(3.0f, [this] { removeClearSpBlock(); }));
  } else {
    runAction(after(0.5f, [this] { removeClearAllBlocks(); }));
  }
}

void Puzzle::removeClearAllBlocks() {
  lock(kClearLock);
  // Normal speed has to return before the actions below start, because they and the windows that
  // follow are timed for it.
  scheduler()->setTimeScale(1.0f);
  BlocksManager::getInstance()->setClearState(4);
  for (int cell = 0; cell < FrameManager::kCells; ++cell) {
    BlockBase* piece = pieceAt(cell, kTagBlock);
    if (!piece) continue;
    // The time grows with the index, so the pieces vanish as a wave: cell 0 shrinks in 0.1
    // seconds, cell 40 in 0.5. Only the sprites go; the model keeps its cells.
    piece->runAction(engine::Sequence::create(
        engine::ScaleTo::create(0.1f + 0.01f * static_cast<float>(cell), 0.1f * piece->getBaseScale()),
        engine::RemoveSelf::create()));
  }
  AudioManager::getInstance()->playSE("se/puzzle_end.mp3", 1, false);
  runAction(after(2.0f, [this] { showClearWindow3(); }));
}

// ============================================================================
// Piggy-bank share
// ============================================================================

void Puzzle::showClearWindow3() {
  lock(kClearLock);
  removeChildByTag(kTagClearCoinWindow);
  if (engine::Node* rabbit = getChildByTag(kTagRabit)) rabbit->setLocalZOrder(kTagRabit);

  DataManager* store = DataManager::getInstance();
  // A save without this key counts as 1.
  const int keypig = engine::UserDefault::getInstance().getIntegerForKey("keypig", 1);
  // When the rules say no piggy, or no window can be made, the result window follows at once and
  // this step banks nothing.
  Modal* window = ClearRules::showsPiggy(keypig, store->getClearLevel()) ? Modal::create() : nullptr;
  if (!window) {
    showClearWindow4();
    return;
  }
  AudioManager::getInstance()->playSE("se/pig_huru.mp3", 1, false);
  addChild(window, kTagWindow, kTagWindow);
  clearWindow = window;
  engine::Layer* layer = window->getChildLayer();
  const Vec2 c = Utils::visibleCentre();
  addFrame(layer, "puzzle_result_piggy_bg.png", c);

  // Read before the share is added, so the count starts from the old total.
  const int banked = store->getPigCoin();
  const int share = ClearRules::pigShare(clearCoin);
  const bool full = banked >= ClearRules::kPigCap;
  // A full pig stands in the centre. Otherwise it moves left to make room for the coin with the
  // share, which is drawn only when the pig is not full.
  const Vec2 pig = full ? Vec2(c.x, c.y + 70) : Vec2(c.x - 140, c.y + 70);
  if (engine::Sprite* glow = addFrame(layer, "piggy_bg.png", pig))
    glow->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.0f, 60.0f)));
  addFrame(layer, "piggy_body_shadow.png", pig);
  if (engine::Sprite* body = addFrame(layer, full ? "piggy_body_1.png" : "piggy_body_0.png", pig)) {
    body->setName("pig");
    if (!full)
      body->runAction(engine::RepeatForever::create(engine::Sequence::create(
          engine::MoveBy::create(0.1f, Vec2(-10, 0)), engine::MoveBy::create(0.1f, Vec2(10, 0)))));
  }
  if (!full) {
    if (engine::Sprite* coin = addFrame(layer, "puzzle_result_piggy_coin.png", Vec2(c.x + 200, c.y))) {
      coin->setName("pig_share");
      char text[32];
      std::snprintf(text, sizeof text, "+ %d", share);
      if (engine::Label* label = numberLabel(text, 36, kDark)) {
        label->setName("label");
        label->setAnchorPoint(Vec2(1, 0.5f));
        label->setPosition(230, 60);
        coin->addChild(label);
      }
    }
  }

  engine::Label* count = nullptr;
  if (engine::Sprite* balloon = addFrame(layer, "piggy_coin_balloon.png", Vec2(pig.x, pig.y + 150))) {
    balloon->setName("pig_balloon");
    if ((count = numberLabel(ClearRules::pigText(banked), 36, kGold))) {
      count->setName("label");
      count->setAnchorPoint(Vec2(1, 0.5f));
      count->setPosition(188, 60);
      balloon->addChild(count);
    }
  }

  // Display value only. The stored total changes once, in bank(), at the end of the count.
  pigCoinShown = banked;
  // Adds the share and returns the text of the stored total, so the label ends on what the store
  // really holds. Only one of the two branches below calls it, which keeps the share from being
  // added twice.
  auto bank = [this, share] {
    DataManager::getInstance()->addPigCoin(share);
    return ClearRules::pigText(DataManager::getInstance()->getPigCoin());
  };
  if (count) {
    // Whole-number division: a share of 120 adds 2 a step, and one below 50 adds nothing until
    // bank() writes the end value. Banking hangs on the label's last step, so the count must be
    // over before showClearWindow4 takes over the window.
    count->runAction(engine::Sequence::create(countSteps([this, count, share] {
                                                pigCoinShown += share / 50;
                                                count->setString(ClearRules::pigText(pigCoinShown));
                                              }),
                                              call([count, bank] { count->setString(bank()); })));
  } else {
    // Without its label the share is still banked when the count would end.
    runAction(after(2 * kCountTick * ClearRules::kCountSteps, bank));
  }
  runAction(after(2.0f, [this] { showClearWindow4(); }));
}

// ============================================================================
// Result window
// ============================================================================

void Puzzle::showClearWindow4() {
  lock(kClearLock);
  Modal* window = clearWindow.get();
  // The last window is reused only if it still exists, is still a child of this scene and has its
  // close flag set. Otherwise, as after a stamp window that has closed and gone, a new one is
  // made.
  if (window && window->getParent() == this && window->getCloseOkFlg()) {
    window->initLayer();
  } else if ((window = Modal::create())) {
    addChild(window, kTagWindow, kTagWindow);
    clearWindow = window;
  }

  AudioManager::getInstance()->playBGM("bgm/puzzle_clear_end.mp3", true);
  const Vec2 c = Utils::visibleCentre();
  // Without a window the pictures go straight onto the scene, so the result is still shown.
  engine::Node* layer = window ? static_cast<engine::Node*>(window->getChildLayer()) : this;
  if (engine::Sprite* top = engine::Sprite::create("images/puzzle_result_top.png")) {
    top->setPosition(c.x, c.y + 300);
    layer->addChild(top);
  }
  if (engine::Sprite* under = engine::Sprite::create("images/puzzle_result_under.png")) {
    under->setPosition(c.x, c.y - 300);
    layer->addChild(under);
  }
  // Two copies of the same rays turn in opposite directions over each other.
  for (float turn : {60.0f, -60.0f})
    if (engine::Sprite* rays = addFrame(layer, "puzzle_result_star_bg.png", Vec2(c.x, c.y + 100)))
      rays->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.0f, turn)));
  if (engine::Sprite* band = addFrame(layer, "puzzle_result_obi.png", Vec2(c.x, c.y - 100)))
    band->setAnchorPoint(Vec2(0.5f, 0));
  if (engine::Sprite* star = addFrame(layer, "puzzle_result_star.png", Vec2(c.x, c.y + 100))) {
    star->setName("result_star");
    animationKira(star);
  }
  if (engine::Sprite* coin = addFrame(layer, "puzzle_result_coin_0.png", Vec2(c.x - 100, c.y - 200)))
    if (engine::Animation* spin = frames("puzzle_result_coin_%d.png", 0, 3, 0.1f))
      coin->runAction(engine::RepeatForever::create(engine::Animate::create(spin)));

  removeChildByTag(kTagStatusHeader);
  // Autorelease is called only after a successful init, and addChild then keeps the header alive.
  // A header that failed init has no other owner and is deleted by hand.
  auto* header = new Header();
  if (header->init()) {
    header->autorelease();
    addChild(header, kTagStatusHeader, kTagStatusHeader);
    header->showCoin(false);
    header->showStar(false);
    header->disabledCoinBtn();
    clearHeader = header;
  } else {
    delete header;
  }

  // Cleared before the rules are asked, so a value left from before cannot send leaveClearedStage
  // to the area opening.
  areaOpenFlag = false;
  // Leaving saves at three seconds. The level and star are stored in this call and the coins at
  // one second, so all of them are in before the save; a longer wait before paying must stay below
  // this.
  runAction(after(3.0f, [this] { leaveClearedStage(); }));

  engine::Label* count = numberLabel(std::to_string(clearCoin), 50, kGold);
  if (count) {
    count->setAnchorPoint(Vec2(0, 0.5f));
    count->setPosition(c.x + 100, c.y - 200);
    // The tag is shared with the stamp's label, so an older one goes first and a lookup by tag
    // finds this one.
    removeChildByTag(kTagStampCoin);
    addChild(count, kTagStampCoin, kTagStampCoin);
  }
  stampCoinLeft = clearCoin;

  DataManager* store = DataManager::getInstance();
  // Has to read the stored level before setClearLevel overwrites it, or the outcome would be
  // judged against this very clear.
  const ClearRules::FirstClear outcome =
      ClearRules::firstClear(store->getClearLevel(), stageNumber, debugLevel);
  // Recording the level and giving the star are separate answers: outcome.first alone decides the
  // star below.
  if (outcome.recordsLevel) {
    areaOpenFlag = outcome.opensArea;
    store->setClearLevel(stageNumber);
    char screen[32];
    // Stage 12 reports the screen "clear_12".
    std::snprintf(screen, sizeof screen, "clear_%d", stageNumber);
    sendScreen(screen);
  }
  if (outcome.first) {
    store->addStar(1);
  } else {
    if (engine::Sprite* cleared = addFrame(layer, "puzzle_result_cleared.png", Vec2(c.x, c.y + 100)))
      cleared->setName("result_cleared");
  }

  // Copied now because the payment runs a second later; the amount paid is then the one the label
  // started from.
  const bool flash = outcome.first;
  const int earned = clearCoin;
  // The coins go through the header if it is still there and straight to the store if not, never
  // both.
  auto pay = [this, flash, earned] {
    if (Header* h = clearHeader.get()) {
      h->showStar(flash);
      h->addCoin(earned, true);
    } else {
      DataManager::getInstance()->addCoin(earned);
    }
  };
  if (!count) {
    // The coins do not depend on their label.
    runAction(after(1.0f, pay));
    return;
  }
  count->runAction(engine::Sequence::create(engine::DelayTime::create(1.0f), call(pay),
                                            countSteps([this, count, earned] {
                                              // Takes off whole shares only: 130 coins drop by 2 a
                                              // step. Whatever the division leaves over disappears
                                              // when the closing call writes "0".
                                              stampCoinLeft = std::max(0, stampCoinLeft - earned / 50);
                                              count->setString(std::to_string(stampCoinLeft));
                                            }),
                                            call([this, count] {
                                              count->setString("0");
                                              if (Header* h = clearHeader.get()) h->showStar(false);
                                            })));
}

void Puzzle::animationKira(engine::Node* sprite) {
  const engine::Size size = sprite->getContentSize();
  // At least 1, because the size is the divisor of the remainder below and an empty sprite would
  // divide by zero.
  const int w = std::max(1, static_cast<int>(size.width));
  const int h = std::max(1, static_cast<int>(size.height));
  for (int k = 0; k < 30; ++k) {
    engine::Sprite* kira = engine::Sprite::createWithSpriteFrameName("effect.png");
    if (!kira) return;
    kira->setPosition(static_cast<float>(engine::arc4random() % static_cast<uint32_t>(w)),
                      static_cast<float>(engine::arc4random() % static_cast<uint32_t>(h)));
    if (engine::arc4random() % 2 == 0) kira->setColor(kKiraTint);
    // Invisible until its turn comes. Each spark waits 0.08 seconds longer than the one before, so
    // the last of the 30 starts at 2.32 seconds, and each removes itself when done.
    kira->setOpacity(0);
    sprite->addChild(kira);
    kira->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.08f * static_cast<float>(k)), engine::FadeIn::create(0.1f),
         engine::ScaleTo::create(0.5f, 0.2f), engine::ScaleTo::create(0.1f, 0.7f),
         engine::FadeOut::create(0.1f), engine::RemoveSelf::create()}));
  }
}

// End of the won stage, called by the timer in showClearWindow4. The save comes before any scene
// change, so both ways out leave with the progress written.
void Puzzle::leaveClearedStage() {
  DataManager* store = DataManager::getInstance();
  store->setGameEndTime(0);
  store->save({});
  engine::Director* director = engine::Director::getInstance();
  if (areaOpenFlag) {
    // Without the area opening the stage still goes home.
    if (engine::Scene* next = AreaOpenRoute::create()) {
      director->replaceScene(next);
      return;
    }
  }
  if (engine::Scene* home = HomeRoute::create(false))
    director->replaceScene(engine::TransitionFade::create(kHomeFadeSeconds, home));
}
