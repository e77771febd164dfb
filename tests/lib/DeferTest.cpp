/*
 * Checks that a deferred procedure runs once, when the guard that holds it last reaches the end of
 * its scope, be it by a normal end or by an exception. Counters kept outside the scope show when
 * it ran.
 */
#include "lib/Defer.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace norvex {
namespace {

struct Counted {
  explicit Counted(int& deaths) : Deaths(deaths) {}
  ~Counted() { ++Deaths; }
  int& Deaths;
};

TEST(DeferTest, RunsOnceAtScopeEndAfterMoves) {
  int runs = 0;
  {
    TDefer outer;
    {
      TDefer guard = Defer([&] { ++runs; });
      // The move leaves the inner guard empty, so its end runs nothing and the count is still 0
      // below.
      outer = std::move(guard);
    }
    EXPECT_EQ(runs, 0);
  }
  EXPECT_EQ(runs, 1);
}

TEST(DeferTest, RunsWhenLeftByException) {
  int runs = 0;
  EXPECT_THROW(
      {
        auto guard = Defer([&] { ++runs; });
        throw std::runtime_error("x");
      },
      std::runtime_error);
  EXPECT_EQ(runs, 1);
}

TEST(DeferTest, ProcedureErrorPropagatesButNotDuringUnwinding) {
  EXPECT_THROW({ auto guard = Defer([] { throw std::logic_error("clean-up"); }); },
               std::logic_error);
  // During unwinding the first exception wins and the process is not terminated.
  EXPECT_THROW(
      {
        auto guard = Defer([] { throw std::logic_error("clean-up"); });
        throw std::runtime_error("first");
      },
      std::runtime_error);
}

TEST(DeferTest, DeferFreeOwnsTheObject) {
  int deaths = 0;
  {
    auto guard = DeferFree(new Counted(deaths));
    // Null frees nothing: the count of 1 comes from the first guard alone.
    auto empty = DeferFree<Counted>(nullptr);
    EXPECT_EQ(deaths, 0);
  }
  EXPECT_EQ(deaths, 1);
}

}  // namespace
}  // namespace norvex
