/*
 * Deletes an object when its count reaches zero and marks its shared flag false, which weak
 * handles can still read afterwards.
 */
#include "engine/base/Ref.h"

#include <cassert>

namespace engine {

Ref::~Ref() {
  if (alive_) *alive_ = false;
}

void Ref::retain() {
  assert(referenceCount_ > 0 && "retain() on a destroyed object");
  ++referenceCount_;
}

void Ref::release() {
  assert(referenceCount_ > 0 && "release() called more often than retain(): check who owns this object");
  if (--referenceCount_ == 0) delete this;
}

std::shared_ptr<const bool> Ref::aliveFlag() const {
  // Created on first request, so objects without weak handles need no flag.
  if (!alive_) alive_ = std::make_shared<bool>(true);
  return alive_;
}

}  // namespace engine
