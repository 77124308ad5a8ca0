#include "engine/base/AutoreleasePool.h"

#include <algorithm>
#include <cassert>

#include "engine/base/Ref.h"

namespace engine {
namespace {

std::vector<AutoreleasePool*>& poolStack() {
  static std::vector<AutoreleasePool*> stack;
  return stack;
}

}  // namespace

AutoreleasePool::AutoreleasePool(DefaultTag) {}

AutoreleasePool::AutoreleasePool() { poolStack().push_back(this); }

AutoreleasePool::~AutoreleasePool() {
  clear();
  auto& stack = poolStack();
  assert(!stack.empty() && stack.back() == this && "autorelease pools must be destroyed in reverse order");
  if (!stack.empty() && stack.back() == this) stack.pop_back();
}

void AutoreleasePool::addObject(Ref* object) { objects_.push_back(object); }

Ref* Ref::autorelease() {
  AutoreleasePool::current().addObject(this);
  return this;
}

void AutoreleasePool::clear() {
  if (clearing_) return;
  clearing_ = true;
  // Releasing can destroy objects whose destructors autorelease others; those
  // land in the fresh vector and wait for the next clear.
  std::vector<Ref*> batch;
  batch.swap(objects_);
  for (Ref* object : batch) object->release();
  clearing_ = false;
}

bool AutoreleasePool::contains(const Ref* object) const {
  return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

AutoreleasePool& AutoreleasePool::defaultPool() {
  // Never destroyed: objects still pooled at exit are left to the OS rather
  // than released during static destruction in an unknown order.
  static AutoreleasePool* pool = new AutoreleasePool(DefaultTag{});
  return *pool;
}

AutoreleasePool& AutoreleasePool::current() {
  auto& stack = poolStack();
  return stack.empty() ? defaultPool() : *stack.back();
}

}  // namespace engine
