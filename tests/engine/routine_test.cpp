// Timed routines: the waits, nesting, stopping, and what deactivation does to them.
#include "engine_fixture.hpp"

namespace eng::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Starts coroutines on one probe, A, and reads from its notes in which frame, and at which point
// of it, each wait ends. A routine runs inside the start call up to its first wait and from then
// on only while frames are stepped. The fixture keeps A's creation lines and has run no frame, so
// a test either clears and steps first or expects the create, activate and first lines.
class Routines : public EngineTest {
 protected:
  Probe& a = probe("A");

  /// Runs frames until the probe notes `what`; the number of frames it took, or -1 within `limit`.
  int frames_until(std::string_view what, int limit = 200) {
    for (int n = 1; n <= limit; ++n) {
      step();
      // The notes are searched from the last clear on, so one that was there before the call would
      // count as found in frame 1.
      for (const auto& s : steps_of("A"))
        if (s == what) return n;
    }
    return -1;
  }
};

Routine wait_seconds(Probe& p, float s) {
  p.note("begin");
  co_await seconds(s);
  p.note("end");
}

Routine frame_then_end(Probe& p) {
  co_await next_frame();
  p.note("next frame");
  co_await end_of_frame();
  p.note("end of frame");
}

// The name is a copy because the coroutine goes on using it after the call that started it has
// returned.
Routine two_ends(Probe& p, std::string name) {
  co_await end_of_frame();
  p.note(name + " 1");
  co_await end_of_frame();
  p.note(name + " 2");
}

Routine inner(Probe& p) {
  p.note("inner begin");
  co_await next_frame();
  p.note("inner end");
}

Routine outer(Probe& p) {
  p.note("outer begin");
  // Waits for the whole nested routine. Its own waits hold up this one too.
  co_await inner(p);
  p.note("outer end");
  co_await next_frame();
  p.note("outer done");
}

Routine switch_self_off(Probe& p) {
  p.note("before");
  // Deactivation stops the object's routines, this one among them, while it is running. The code
  // up to the next wait still runs; what follows that wait must not.
  p.object().set_active(false);
  p.note("after");
  co_await next_frame();
  p.note("never");
}

// The flag is held by reference and read anew at each check, so the test can open it from outside.
// It must outlive the routine.
Routine note_when(Probe& p, const bool& open) {
  co_await until([&open] { return open; });
  p.note("opened");
}

// Never ends by itself, so it serves to show which runs are still alive.
Routine tick_as(Probe& p, std::string name) {
  for (;;) {
    p.note(name);
    co_await next_frame();
  }
}

TEST_F(Routines, StartingRunsUpToTheFirstWaitAtOnce) {
  clear_trace();
  a.start_routine("wait", wait_seconds(a, 1));
  EXPECT_THAT(steps(), ElementsAre("A begin"));
}

struct SecondsCase {
  float scale;
  float wait;
  int frames;  // at 60 frames a second
};

class SecondsWait : public Routines, public ::testing::WithParamInterface<SecondsCase> {};

// The count is the wait divided by the game time of one frame: 0.1 seconds at scale 0.25 is 0.1 /
// (0.25 / 60) = 24 frames. A wait of 0 still suspends and ends in frame 1.
TEST_P(SecondsWait, EndsAtTheFirstFrameWhoseGameTimeHasReachedIt) {
  world().set_time_scale(GetParam().scale);
  a.start_routine("wait", wait_seconds(a, GetParam().wait));
  EXPECT_EQ(frames_until("end"), GetParam().frames);
}

INSTANTIATE_TEST_SUITE_P(Scales, SecondsWait,
                         ::testing::Values(SecondsCase{1, 0.5f, 30}, SecondsCase{0.5f, 0.5f, 60},
                                           SecondsCase{1, 0, 1}, SecondsCase{0.25f, 0.1f, 24}));

TEST_F(Routines, NextFrameResumesBeforeTheLateStepAndEndOfFrameAfterIt) {
  a.start_routine("r", frame_then_end(a));
  clear_trace();
  step();
  EXPECT_THAT(steps_of("A"), ElementsAre("first", "frame", "next frame", "late", "end of frame"));
}

TEST_F(Routines, AnEndOfFrameWaitBegunDuringEndOfFrameResumesAtTheNextFramesEnd) {
  // The hook runs when the note "first 1" is written, which is during the end-of-frame step, so
  // the second routine begins its wait in the middle of that step.
  a.hooks["first 1"] = [](Probe& p) { p.start_routine("started late", two_ends(p, "second")); };
  a.start_routine("r", two_ends(a, "first"));
  clear_trace();
  step();
  EXPECT_THAT(steps_of("A"), ElementsAre("first", "frame", "late", "first 1"));
  clear_trace();
  step();
  // Both waits begun during the last end-of-frame step end here and not in that same step.
  // Otherwise a routine looping on this wait would never let the frame finish.
  EXPECT_THAT(steps_of("A"), ElementsAre("frame", "late", "first 2", "second 1"));
  clear_trace();
  step();
  EXPECT_THAT(steps_of("A"), ElementsAre("frame", "late", "second 2"));
}

TEST_F(Routines, UntilResumesAtTheFirstRoutineStepWhereTheConditionHolds) {
  bool open = false;
  a.start_routine("r", note_when(a, open));
  frames(3);
  // One more frame with the flag still false, on top of the three before, must not resume the
  // routine.
  EXPECT_EQ(frames_until("opened", 1), -1);
  open = true;
  clear_trace();
  step();
  EXPECT_THAT(steps_of("A"), ElementsAre("frame", "opened", "late"));
}

TEST_F(Routines, ANestedRoutineRunsInsideItsCallerAndHandsBackWhenDone) {
  step();
  clear_trace();
  a.start_routine("outer", outer(a));
  EXPECT_THAT(steps_of("A"), ElementsAre("outer begin", "inner begin"));
  clear_trace();
  step();
  // The caller goes on in the same step in which the nested routine ends; handing back costs no
  // extra frame.
  EXPECT_THAT(steps_of("A"), ElementsAre("frame", "inner end", "outer end", "late"));
  clear_trace();
  step();
  EXPECT_THAT(steps_of("A"), ElementsAre("frame", "outer done", "late"));
}

TEST_F(Routines, StoppingTheCallerStopsTheNestedRoutineToo) {
  a.start_routine("outer", outer(a));
  // The nested routine is the one waiting at this moment, yet neither its end nor the caller's is
  // noted afterwards.
  a.stop_routine("outer");
  clear_trace();
  frames(2);
  EXPECT_THAT(steps_of("A"), ElementsAre("first", "frame", "late", "frame", "late"));
}

TEST_F(Routines, StoppingByNameStopsEveryRunOfThatName) {
  step();
  clear_trace();
  // Starting under a name already in use adds a run and does not replace the earlier one. The runs
  // later resume in the order they were started.
  for (int i = 0; i < 3; ++i) a.start_routine("burst", tick_as(a, "burst " + std::to_string(i)));
  a.start_routine("Ticker");  // by its registered name
  a.start_routine("Ticker");
  clear_trace();
  step();
  EXPECT_THAT(steps_of("A"), ElementsAre("frame", "burst 0", "burst 1", "burst 2", "tick", "tick", "late"))
      << "several runs of one routine are alive at once";
  a.stop_routine("burst");
  clear_trace();
  step();
  EXPECT_THAT(steps_of("A"), ElementsAre("frame", "tick", "tick", "late"));
  a.stop_routine("Ticker");
  clear_trace();
  step();
  EXPECT_THAT(steps_of("A"), ElementsAre("frame", "late"));
}

TEST_F(Routines, ARoutineThatSwitchesItsObjectOffFinishesItsStepAndStopsAtItsNextWait) {
  a.start_routine("r", switch_self_off(a));
  // No frame has been stepped: all of this happened inside the start call, with the deactivation
  // falling between the routine's two notes.
  EXPECT_THAT(steps_of("A"), ElementsAre("create", "activate", "before", "deactivate", "after"));
  // Switching the object on again does not revive the stopped routine, so no further note of it
  // appears.
  a.object().set_active(true);
  clear_trace();
  frames(2);
  EXPECT_THAT(steps_of("A"), ElementsAre("first", "frame", "late", "frame", "late"));
}

TEST_F(Routines, ARoutineStartedInTheCreatedStepRuns) {
  Object* o = world().create_object("B");
  // Switched off before the probe is added, so that creation waits for the activation below and
  // the hook is in place by then.
  o->set_active(false);
  Probe& b = *world().add_component<Probe>(*o);
  b.hooks["create"] = [](Probe& p) { p.start_routine("Ticker"); };
  o->set_active(true);
  step();
  // The first tick stands before the activate line: a routine may start while its component is
  // still being created, and the empty log shows it is not taken for one on an inactive object.
  EXPECT_THAT(steps_of("B"), ElementsAre("create", "tick", "activate", "first", "frame", "tick", "late"));
  EXPECT_THAT(lines("log"), IsEmpty());
}

TEST_F(Routines, StartingOnAnInactiveObjectIsRefusedWithAWarning) {
  a.object().set_active(false);
  // The refused start is not kept for later either: two frames on there is one warning and no
  // tick.
  a.start_routine("Ticker");
  frames(2);
  EXPECT_THAT(lines("log"), ElementsAre(::testing::StartsWith("warning ")));
  EXPECT_THAT(steps_of("A"), ElementsAre("create", "activate", "deactivate"));
}

}  // namespace
}  // namespace eng::test
