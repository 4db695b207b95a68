// Counts C++ heap allocations made on the frame thread of this test binary (the sound workers allocate as they
// render), to hold an idle frame of the gun view to none: every per-frame lookup is resolved once and kept, and texts
// are only rebuilt when they change.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "game/core/gun_catalogue.hpp"
#include "tests/game/sim_fixture.hpp"

namespace {
thread_local long t_allocations = 0;
}  // namespace

// The replaced operators are a matched pair over malloc and free, which GCC cannot see through inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
  ++t_allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace game_test {
namespace {

class IdleFrame : public ::testing::TestWithParam<int> {};

TEST_P(IdleFrame, AllocatesNothing) {
  Sim sim;
  // Past the toolbar's fade to half its alpha, five seconds after the gun opens.
  sim.run("scene main\nstore-int setting_set 2\nopen-gun " + std::to_string(GetParam()) + "\nseconds 7");
  ASSERT_EQ(sim.world().scene_name(), "main");
  for (int i = 0; i < 10; ++i) sim.world().step(1.f / 60.f, {});  // kept lists and buffers settle
  const long before = t_allocations;
  ASSERT_GT(before, 0) << "the counting operator new is not in use";
  for (int i = 0; i < 120; ++i) sim.world().step(1.f / 60.f, {});
  EXPECT_EQ(t_allocations - before, 0) << "heap allocations over 120 idle frames of gun " << GetParam();
}

INSTANTIATE_TEST_SUITE_P(EveryGun, IdleFrame, ::testing::Range(0, game::kGunCount));

}  // namespace
}  // namespace game_test
