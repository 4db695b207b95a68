// The state dump: every class-wide field as "class.field": value, sorted, in the shortest exact number form.
#include "engine_fixture.hpp"

namespace eng::test {
namespace {

class StateDump : public EngineTest {};

// No component is created here, so the fields show their starting values even before a Probe
// exists in the world.
TEST_F(StateDump, StartsFromTheFirstUseValuesSortedByKey) {
  EXPECT_EQ(world().state_json(),
            R"({"Probe.flag":true,"Probe.holder":null,"Probe.rate":0.06,"Probe.rounds":3,"Probe.slots":[1,2],)"
            R"("Probe.tint":[255,128,0,255],"Probe.title":"first"})");
}

TEST_F(StateDump, ShowsWhatTheComponentsChangedThroughTheirWorld) {
  Probe& p = probe("Keeper \"one\"");
  auto& shared = p.state<Probe>();
  // In float arithmetic the sum rounds to the float nearest 0.3, so 0.3 is its shortest exact
  // form. Written as a double it would need many more digits.
  shared.rate = 0.1f + 0.2f;
  shared.rounds = -40;
  shared.title = "line\nbreak";
  shared.holder = &p.object();
  shared.slots.clear();
  EXPECT_EQ(world().state_json(),
            R"({"Probe.flag":true,"Probe.holder":"Keeper \"one\"","Probe.rate":0.3,"Probe.rounds":-40,)"
            R"("Probe.slots":[],"Probe.tint":[255,128,0,255],"Probe.title":"line\nbreak"})");
  // The dump is read without a step(), so a reference to a destroyed object turns null at once.
  world().destroy(&p.object());
  EXPECT_NE(world().state_json().find(R"("Probe.holder":null)"), std::string::npos);
}

TEST_F(StateDump, TwoWorldsSideBySideKeepTheirOwnState) {
  // Declared before the world that is given it, so it is destroyed after that world.
  std::vector<std::string> other_lines;
  auto other = make_world(other_lines);
  world().state<Probe>().rounds = 9;
  EXPECT_EQ(other->state<Probe>().rounds, 3);
  other->state<Probe>().title = "second";
  EXPECT_EQ(world().state<Probe>().title, "first");
  EXPECT_NE(world().state_json(), other->state_json());
}

}  // namespace
}  // namespace eng::test
