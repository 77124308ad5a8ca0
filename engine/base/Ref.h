#pragma once
// Intrusive reference counting for everything the engine displays or runs.
//
// A Ref starts with a count of 1, owned by whoever called `new`. The usual
// path is two-phase creation: a static `create` allocates, runs `init`, and on
// success calls `autorelease()`, so the object lives until the end of the
// current frame unless someone retains it (a parent retains its children, the
// action manager its actions, the dispatcher its listeners). A failed `init`
// deletes the object and `create` returns nullptr.
//
//   Node* n = Node::create();   // count 1, in the autorelease pool
//   parent->addChild(n);        // count 2; the pool drops to 1 at frame end
//
// Engine thread only: counts are not atomic.
//
// Ownership helpers:
//   RefPtr<T>  a strong handle (retains while it holds the object)
//   WeakRef<T> a weak handle for callbacks that may outlive the object;
//              get() returns nullptr once the object is gone.

#include <cstdint>
#include <memory>
#include <new>
#include <utility>

namespace engine {

class Ref {
 public:
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  virtual ~Ref();

  void retain();
  // Deletes the object when the count reaches zero.
  void release();
  // Hands one reference to the current autorelease pool, which releases it
  // when the pool is cleared (the director clears it at the end of each tick).
  Ref* autorelease();

  uint32_t getReferenceCount() const { return referenceCount_; }

  // Shared flag that turns false when the object is destroyed (see WeakRef).
  std::shared_ptr<const bool> aliveFlag() const;

 protected:
  Ref() = default;

 private:
  uint32_t referenceCount_ = 1;
  mutable std::shared_ptr<bool> alive_;
};

// Two-phase creation: new T, T::init(args...), autorelease; nullptr if init fails.
template <class T, class... Args>
T* createRef(Args&&... args) {
  T* object = new (std::nothrow) T();
  if (object && object->init(std::forward<Args>(args)...)) {
    object->autorelease();
    return object;
  }
  delete object;
  return nullptr;
}

// Declares `static T* create()` running `init()` for a class with a default constructor.
#define ENGINE_CREATE_FUNC(T) \
  static T* create() { return ::engine::createRef<T>(); }

// Strong handle: retains on copy, releases on reset/destruction.
template <class T>
class RefPtr {
 public:
  RefPtr() = default;
  RefPtr(std::nullptr_t) {}
  RefPtr(T* p) : p_(p) {
    if (p_) p_->retain();
  }
  RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
  RefPtr(RefPtr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
  ~RefPtr() { reset(); }
  RefPtr& operator=(const RefPtr& o) {
    RefPtr(o).swap(*this);
    return *this;
  }
  RefPtr& operator=(RefPtr&& o) noexcept {
    RefPtr(std::move(o)).swap(*this);
    return *this;
  }
  RefPtr& operator=(T* p) {
    RefPtr(p).swap(*this);
    return *this;
  }
  void reset() {
    T* old = p_;
    p_ = nullptr;
    if (old) old->release();
  }
  void swap(RefPtr& o) noexcept { std::swap(p_, o.p_); }
  T* get() const { return p_; }
  T* operator->() const { return p_; }
  T& operator*() const { return *p_; }
  explicit operator bool() const { return p_ != nullptr; }
  bool operator==(const RefPtr& o) const { return p_ == o.p_; }
  bool operator==(const T* p) const { return p_ == p; }

 private:
  T* p_ = nullptr;
};

// Weak handle: does not keep the object alive; get() is nullptr after destruction.
template <class T>
class WeakRef {
 public:
  WeakRef() = default;
  WeakRef(T* p) : p_(p) {
    if (p) alive_ = p->aliveFlag();
  }
  T* get() const { return (alive_ && *alive_) ? p_ : nullptr; }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const { return get(); }

 private:
  T* p_ = nullptr;
  std::shared_ptr<const bool> alive_;
};

}  // namespace engine
