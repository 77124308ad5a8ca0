/*
 * Exercises reference counting with a probe whose static counter follows construction and
 * destruction, so a test can tell when an object really dies. The tests share that counter and
 * expect it to start at zero, so a probe leaked by one would upset the next.
 */
#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"

namespace {

using engine::AutoreleasePool;
using engine::Ref;

struct Probe : Ref {
  static int alive;
  Probe() { ++alive; }
  ~Probe() override { --alive; }
  bool init(bool ok) { return ok; }
};
int Probe::alive = 0;

TEST(RefTest, CreateRunsInitAndAFailedInitYieldsNothing) {
  AutoreleasePool pool;
  EXPECT_NE(engine::createRef<Probe>(true), nullptr);
  EXPECT_EQ(engine::createRef<Probe>(false), nullptr);
  EXPECT_EQ(Probe::alive, 1);  // the failed one is already gone
}

TEST(RefTest, PoolReleasesAtClearUnlessRetained) {
  Probe* kept;
  {
    AutoreleasePool pool;
    kept = engine::createRef<Probe>(true);
    engine::createRef<Probe>(true);
    // Two references now, one of them the pool's; the pool's end takes that one and leaves a count
    // of 1.
    kept->retain();
    EXPECT_EQ(Probe::alive, 2);
  }
  EXPECT_EQ(Probe::alive, 1);
  EXPECT_EQ(kept->getReferenceCount(), 1u);
  kept->release();
  EXPECT_EQ(Probe::alive, 0);
}

TEST(RefTest, WeakRefTurnsNullWhenTheObjectGoes) {
  auto* p = new Probe();
  engine::WeakRef<Probe> weak(p);
  engine::RefPtr<Probe> strong(p);
  p->release();  // strong keeps it
  EXPECT_EQ(weak.get(), p);
  strong.reset();
  EXPECT_EQ(weak.get(), nullptr);
  EXPECT_EQ(Probe::alive, 0);
}

}  // namespace
