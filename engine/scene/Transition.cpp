/*
 * Runs a timed handover between two retained scenes: entering freezes the outgoing scene and
 * enters the incoming one, ticks add up time until a finished flag is set, and a separate call
 * then retires the outgoing scene. The flag only marks the end; no scene is swapped here in
 * response to it.
 */
#include "engine/scene/Transition.h"

#include <algorithm>
#include <functional>

#include "engine/scene/Renderer.h"

namespace engine {
namespace {

void pauseTree(Node* node) {
  node->pause();
  for (Node* child : node->getChildren()) pauseTree(child);
}

void resumeTree(Node* node) {
  node->resume();
  for (Node* child : node->getChildren()) resumeTree(child);
}

}  // namespace

bool TransitionScene::initWithDuration(float duration, Scene* scene) {
  if (!scene || !Scene::init()) return false;
  duration_ = std::max(0.0f, duration);
  inScene_ = scene;
  inScene_->retain();
  return true;
}

TransitionScene::~TransitionScene() {
  if (inScene_) inScene_->release();
  if (outScene_) outScene_->release();
}

float TransitionScene::getProgress() const {
  if (duration_ <= 0) return 1.0f;
  return static_cast<float>(std::min(1.0, elapsed_ / duration_));
}

void TransitionScene::onEnter() {
  Scene::onEnter();
  if (outScene_) {
    outScene_->onExitTransitionDidStart();
    pauseTree(outScene_);
  }
  scheduleUpdate();
  // A zero duration counts as finished before the incoming scene enters, so update returns early
  // and no tick is needed.
  if (duration_ <= 0) finished_ = true;
  if (inScene_ && !inScene_->isRunning()) inScene_->onEnter();
}

void TransitionScene::update(float dt) {
  if (finished_) return;
  elapsed_ += dt;
  // The slack absorbs rounding: ticks that should total the duration may sum to slightly less,
  // which would cost an extra tick.
  if (elapsed_ + 1e-6 >= duration_) {
    elapsed_ = duration_;
    finished_ = true;
    unscheduleUpdate();
  }
}

void TransitionScene::setOutScene(Scene* scene) {
  if (scene == outScene_ || scene == this) return;
  if (scene) scene->retain();
  if (outScene_) outScene_->release();
  outScene_ = scene;
}

void TransitionScene::finishForDirector() {
  if (outScene_) {
    // Keeps the scene alive through exit and cleanup once the member's reference is released.
    RefPtr<Scene> out(outScene_);
    outScene_->release();
    outScene_ = nullptr;
    resumeTree(out.get());
    if (out->isRunning()) out->onExit();
    out->cleanup();
  }
  handedOver_ = true;
}

void TransitionScene::onExit() {
  Scene::onExit();
  // After a normal finish the incoming scene lives on, so it must not be exited here.
  if (handedOver_) return;
  // Abandoned mid-way (director purge): both scenes leave the stage.
  handedOver_ = true;
  if (outScene_) {
    resumeTree(outScene_);
    if (outScene_->isRunning()) outScene_->onExit();
    outScene_->cleanup();
  }
  if (inScene_ && inScene_->isRunning()) {
    inScene_->onExit();
    inScene_->cleanup();
  }
}

void TransitionScene::cleanup() { Scene::cleanup(); }

TransitionFade* TransitionFade::create(float duration, Scene* scene) {
  auto* t = new (std::nothrow) TransitionFade();
  if (t && t->initWithDuration(duration, scene)) {
    t->autorelease();
    return t;
  }
  delete t;
  return nullptr;
}

void TransitionFade::visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) {
  if (outScene_) outScene_->visit(renderer, parentTransform, parentFlags);
  if (inScene_) {
    // Rounds to nearest: progress 0.5 gives 128, and 1.0 gives 255.5, which truncates to 255 and
    // still fits.
    auto alpha = static_cast<uint8_t>(getProgress() * 255.0f + 0.5f);
    if (renderer) renderer->pushGroupOpacity(alpha);
    inScene_->visit(renderer, parentTransform, parentFlags);
    if (renderer) renderer->popGroupOpacity();
  }
}

}  // namespace engine
