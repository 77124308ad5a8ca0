#pragma once
// Autorelease pools: deferred release of references handed over by `create`.
//
// There is always a default pool; the director clears it at the end of every
// tick. A local pool (a stack object) catches the autoreleases made while it
// exists and releases them when it goes out of scope:
//
//   { AutoreleasePool pool; build_lots_of_temporaries(); }  // released here
//
// Engine thread only.

#include <cstddef>
#include <vector>

namespace engine {

class Ref;

class AutoreleasePool {
 public:
  // Pushes itself as the current pool.
  AutoreleasePool();
  // Clears, then pops itself. Pools must be destroyed in reverse order of creation.
  ~AutoreleasePool();
  AutoreleasePool(const AutoreleasePool&) = delete;
  AutoreleasePool& operator=(const AutoreleasePool&) = delete;

  void addObject(Ref* object);
  // Releases every object once per time it was added. Objects autoreleased
  // while clearing stay for the next clear.
  void clear();
  bool contains(const Ref* object) const;
  size_t size() const { return objects_.size(); }

  // The innermost pool (the default pool when no local pool exists).
  static AutoreleasePool& current();
  // The pool the director clears each tick.
  static AutoreleasePool& defaultPool();

 private:
  struct DefaultTag {};
  explicit AutoreleasePool(DefaultTag);
  std::vector<Ref*> objects_;
  bool clearing_ = false;
};

}  // namespace engine
