// The animation player and the state animator: clip events, ends, loops, the trace, parameter transitions.
#include "engine/animation.hpp"

#include <cmath>

#include "engine/animator.hpp"
#include "engine_fixture.hpp"

namespace eng::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;

// Position keys are time, x, y, z; the other keys and the events start with their time too. A
// track with a path acts on that child, one without on the object itself. The events of "move" sit
// at its start, middle and end, to test both boundaries.
constexpr std::string_view kClips = R"({
  "move": {"length": 1,
           "tracks": [{"position": [[0, 0, 0, 0], [1, 2, 0, 0]]}, {"path": "flag", "visible": [[0, true], [0.5, false]]}],
           "events": [[0, "TakeText"], [0.5, "Ping"], [1, "TakeInt"]]},
  "spin": {"length": 0.5, "loop": true, "tracks": [{"rotation_z": [[0, 0], [0.5, 180]]}], "events": [[0.25, "Ping"]]},
  "flick": {"length": 0.1, "tracks": [{"rotation_z": [[0, 0], [0.1, 40]]}]}
})";

class Animations : public EngineTest {
 protected:
  Animations() {
    // The clips are written before the scene loads, since its components refer to them as
    // "test/move" and so on.
    content.write("clips/test.json", kClips);
    load_scene(R"({"objects": [
      {"name": "Obj", "components": [{"type": "Probe"}, {"type": "Animation", "clips": ["test/move", "test/spin", "test/flick"]}],
       "children": [{"name": "flag", "components": [{"type": "SpriteRenderer"}]}]},
      {"name": "Rig", "components": [{"type": "Probe"}, {"type": "Animator",
        "states": [{"name": "idle", "clip": "test/spin"}, {"name": "fire", "clip": "test/move", "speed": 2}],
        "transitions": [{"from": "idle", "to": "fire", "when": {"shooting": true}},
                        {"to": "idle", "when": {"shooting": false}}],
        "parameters": {"shooting": false}}]}
    ]})");
    // Limits the probes to the three names used as clip events, so that the step lists compared
    // below hold nothing else.
    for (Probe* p : world().components<Probe>()) p->only = {"Ping", "TakeInt", "TakeText"};
    anim = world().find("Obj")->get<Animation>();
    animator = world().find("Rig")->get<Animator>();
    // One frame passes before each test body, so trace times run a frame ahead of the time since
    // play().
    step();
  }
  Animation* anim = nullptr;
  Animator* animator = nullptr;
};

TEST_F(Animations, AClipFiresEachEventOnceAndStopsAtItsEndHoldingItsLastPose) {
  clear_trace();
  ASSERT_TRUE(anim->play("move"));
  EXPECT_THAT(lines("anim"), ElementsAre("Obj move t=0 speed=1"));
  // 90 frames are 1.5 s, half a second past the clip's end, so an event fired twice would show up
  // in the exact list below.
  frames(90);
  // Started after the first frame: key times 0, 0.5 and 1 are reached 1, 30 and 60 frames later.
  EXPECT_THAT(trace(), Contains("0.033 step Obj TakeText "));
  EXPECT_THAT(trace(), Contains("0.517 step Obj Ping"));
  EXPECT_THAT(trace(), Contains("1.017 step Obj TakeInt 0"));
  EXPECT_THAT(steps_of("Obj"), ElementsAre("TakeText ", "Ping", "TakeInt 0"));
  EXPECT_THAT(lines("sprite"), ElementsAre("flag hidden"));
  EXPECT_FALSE(anim->is_playing());
  EXPECT_NEAR(anim->object().local_position().x, 2, 1e-5);
}

TEST_F(Animations, ALoopingClipFiresItsEventsOnEveryLapAtItsSpeed) {
  // play() takes its speed from the clip's state, so it is set beforehand; play_from() is given
  // one instead. At speed 2 the Pings come 0.125, 0.375, 0.625 and 0.875 s after the start, well
  // clear of the last frame.
  anim->state("spin")->speed = 2;
  clear_trace();
  anim->play("spin");
  EXPECT_THAT(lines("anim"), ElementsAre("Obj spin t=0 speed=2"));
  frames(60);
  EXPECT_EQ(steps_of("Obj").size(), 4u) << "two seconds of clip in one second, a Ping every half";
  EXPECT_TRUE(anim->is_playing("spin"));
  EXPECT_FALSE(anim->is_playing("move"));
}

TEST_F(Animations, PlayFromStartsAtANormalizedTimeAndSpeedAndReportsAMissingClip) {
  clear_trace();
  // The start is a fraction of the clip's length, not seconds: 1 is the end of any clip, and 0.5
  // of "spin" is 0.25 s. A negative speed runs from there towards the start.
  ASSERT_TRUE(anim->play_from("move", 1, -1));
  EXPECT_THAT(lines("anim"), ElementsAre("Obj move t=1 speed=-1"));
  EXPECT_NEAR(anim->object().local_position().x, 2, 1e-5) << "the pose of the clip's end at once";
  frames(90);
  EXPECT_NEAR(anim->object().local_position().x, 0, 1e-5) << "played backwards to its start";
  ASSERT_TRUE(anim->play_from("spin", 0.5f, 1, true));
  EXPECT_TRUE(anim->is_playing("spin"));
  EXPECT_FALSE(anim->play_from("nothing", 0, 1));
}

TEST_F(Animations, AClipShorterThanItsCrossFadeEndsAtItsLastPoseEitherWay) {
  // A hammer's 0.1 s turn faded in over 0.3 s: once the clip is done the fade goes on to its last pose.
  auto turn = [&] { return std::remainder(anim->object().local_euler().z, 360.f); };
  // The turn lasts 6 frames and the fade 18, so 30 frames finish both. The helper above folds
  // whole turns away, so that an angle read as 360 compares as 0.
  ASSERT_TRUE(anim->play_from("flick", 0, 1, true));
  frames(30);
  EXPECT_NEAR(turn(), 40, 1e-3);
  ASSERT_TRUE(anim->play_from("flick", 1, -1, true));
  frames(30);
  EXPECT_NEAR(turn(), 0, 1e-3);
  // "move" lasts 1 s; played at speed 10 it ends in 0.1 s, well inside the 0.3 s fade, and a flick back too.
  ASSERT_TRUE(anim->play_from("move", 0, 10, true));
  // Three frames at speed 10 cover 0.5 s of the clip but just a sixth of the fade, so the reverse
  // play starts from a partly blended pose. That pose must not survive once the second fade is
  // over.
  frames(3);
  ASSERT_TRUE(anim->play_from("move", 1, -10, true));
  frames(30);
  EXPECT_FALSE(anim->is_playing());
  EXPECT_NEAR(anim->object().local_position().x, 0, 1e-5) << "back at the start, not part-way to the faded pose";
}

TEST_F(Animations, PlayingAClipStopsTheOthersAndStopResetsIt) {
  anim->play("spin");
  frames(10);
  // The other clip stops within this call, before another frame runs.
  anim->play("move");
  EXPECT_FALSE(anim->is_playing("spin"));
  anim->stop();
  EXPECT_FALSE(anim->is_playing());
  EXPECT_EQ(anim->state("move")->time, 0);
}

TEST_F(Animations, TheAnimatorTakesATransitionWhenABoolParameterMatches) {
  EXPECT_EQ(animator->current_state(), "idle");
  clear_trace();
  // The transition is taken inside set_bool(), which is why the state and the trace can be checked
  // without a step.
  animator->set_bool("shooting", true);
  EXPECT_EQ(animator->current_state(), "fire");
  EXPECT_THAT(lines("anim"), ElementsAre("Rig fire t=0 speed=2"));
  // 40 frames at speed 2 are about 1.33 s of clip, past its 1 s length. Reaching the end doesn't
  // leave the state; only a parameter does.
  frames(40);
  EXPECT_NEAR(animator->object().local_position().x, 2, 1e-5) << "the state holds its clip's last pose";
  EXPECT_EQ(animator->current_state(), "fire");
  // The transition back to idle names no "from" state, so the parameter alone decides it.
  animator->set_bool("shooting", false);
  EXPECT_EQ(animator->current_state(), "idle");
  EXPECT_THAT(lines("anim"), ElementsAre("Rig fire t=0 speed=2", "Rig idle t=0 speed=1"));
}

TEST_F(Animations, TheAnimatorPlaysItsDefaultStateOnActivation) {
  auto* rig = world().find("Rig");
  rig->set_active(false);
  // Cleared after switching off, so the trace holds just what activation causes. The scene marks
  // no default state; the first one listed is played.
  clear_trace();
  rig->set_active(true);
  EXPECT_THAT(lines("anim"), ElementsAre("Rig idle t=0 speed=1"));
}

}  // namespace
}  // namespace eng::test
