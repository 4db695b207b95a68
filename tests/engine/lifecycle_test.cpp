// Component steps in the frame order, activation and deactivation.
#include "engine/camera.hpp"
#include "engine_fixture.hpp"

namespace eng::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Drives a world frame by frame and compares the lines its probes write with exact ordered lists,
// so a missing, extra or misplaced step fails a test. Set-up writes lines too, which is why a test
// clears the trace between preparing the scene and stepping the frames it is about. The clock test
// reads times from a separate world instead.
class Lifecycle : public EngineTest {};

// The wait is a parameter, so one coroutine serves both the next-frame and the end-of-frame case.
// The text is taken by value because it is needed after the suspension, when the caller's
// temporary is gone.
Routine note_after(Probe& p, WaitAwaiter wait, std::string what) {
  co_await wait;
  p.note(what);
}

TEST_F(Lifecycle, OneFrameRunsEveryStepInTheContractOrder) {
  load_scene(R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
    {"name": "A", "components": [{"type": "BoxCollider"}, {"type": "Probe"}]},
    {"name": "B", "components": [{"type": "Probe"}]}
  ]})");
  Probe& a = *world().find("A")->get<Probe>();
  a.start_routine("next", note_after(a, next_frame(), "next frame"));
  a.start_routine("end", note_after(a, end_of_frame(), "end of frame"));
  // A delay of 0 still does not call at once: the line turns up after the frame steps of the
  // coming frame.
  a.invoke("Ping", 0);
  world().queue_message("A", "TakeText", std::string("from host"));
  // The render callback writes into the same trace as the probes, which gives rendering a place in
  // the compared order.
  world().on_render = [this] { world().trace("step", "world render"); };
  clear_trace();

  PlatformInput finger;
  // The finger lands on A's centre. B has no collider, so the pointer lines are A's alone.
  finger.touches.push_back({1, world().main_camera()->world_to_screen(a.object().position()), {}, TouchPhase::began});
  step(finger);

  EXPECT_THAT(steps(), ElementsAre("A TakeText from host",  // 1. input and host callbacks
                                   "A down", "A over",      // 2. pointer events
                                   "A first", "B first",    // 3. first-frame steps
                                   "A frame", "B frame",    // 4. frame steps
                                   "A Ping", "A next frame",  // 5. delayed calls and routines
                                   "A late", "B late",      // 6. late steps
                                   "world render",          // 7. render
                                   "A end of frame"));      // 8. end-of-frame routines
}

TEST_F(Lifecycle, ReactivationRunsBecomingActiveAgainAndDeactivationStopsRoutines) {
  Probe& a = probe("A");
  probe("A1", &a.object());
  a.start_routine("Ticker");
  step();
  clear_trace();

  // Switching the parent off reaches its child A1 as well, and the two idle frames add nothing,
  // not even a tick.
  a.object().set_active(false);
  frames(2);
  EXPECT_THAT(steps(), ElementsAre("A deactivate", "A1 deactivate"));
  clear_trace();

  a.object().set_active(true);
  step();
  EXPECT_THAT(steps(), ElementsAre("A activate", "A1 activate", "A frame", "A1 frame", "A late", "A1 late"))
      << "created and first frame run once; the stopped routine does not come back";
}

TEST_F(Lifecycle, ADisabledComponentKeepsItsRoutinesUntilItsObjectIsDeactivated) {
  Probe& a = probe("A");
  a.start_routine("Ticker");
  step();
  clear_trace();

  a.set_enabled(false);
  step();
  EXPECT_THAT(steps(), ElementsAre("A deactivate", "A tick")) << "disabled: no frame steps, routines go on";
  clear_trace();

  // The component is already disabled, so no second deactivate line comes. The empty list also
  // shows that the ticking has ended.
  a.object().set_active(false);
  frames(2);
  EXPECT_THAT(steps(), IsEmpty());
}

TEST_F(Lifecycle, AnInactiveObjectsComponentsAreCreatedOnItsFirstActivation) {
  load_scene(R"({"objects": [{"name": "Off", "active": false, "components": [{"type": "Probe"}]}]})");
  step();
  EXPECT_THAT(steps(), IsEmpty());

  world().find_any("Off")->set_active(true);
  step();
  EXPECT_THAT(steps_of("Off"), ElementsAre("create", "activate", "first", "frame", "late"));
}

TEST_F(Lifecycle, ComponentsMadeDuringAFrameGetTheirFirstFrameStepBeforeTheirFirstFrameStep) {
  Probe& maker = probe("Maker");
  // The lookup keeps the hook from making a second child in the next frame.
  maker.hooks["frame"] = [this](Probe& p) {
    if (!world().find("Made")) probe("Made", &p.object());
  };
  step();
  // Made's list holds a single late line, so in the frame that creates it, it is only created and
  // activated. Its first, frame and late steps all come in this second frame.
  frames(1);
  EXPECT_THAT(steps_of("Made"), ElementsAre("create", "activate", "first", "frame", "late"));
}

TEST_F(Lifecycle, TheDateClockMovesWithRealTimeFromWhereItWasSet) {
  using namespace std::chrono;
  std::vector<std::string> lines;
  WorldOptions options;
  options.clock_start = sys_days{year{2026} / 1 / 1};
  auto w = make_world(lines, options);
  w->step(0.5f, {});
  EXPECT_EQ(w->now(), options.clock_start + milliseconds(500));

  const system_clock::time_point set = sys_days{year{2030} / 7 / 4} + hours{12};
  w->set_clock(set);
  EXPECT_EQ(w->now(), set);
  w->set_time_scale(0.25f);
  // Half a real second is 0.125 seconds of game time at this scale, yet the clock must move by the
  // full 500 ms.
  w->step(0.5f, {});
  EXPECT_EQ(w->now(), set + milliseconds(500)) << "the date clock follows real time, not game time";
}

}  // namespace
}  // namespace eng::test
