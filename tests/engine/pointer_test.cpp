// Pointer events on world colliders and user-interface elements, as a finger on the screen makes them.
#include <cmath>
#include <string>
#include <vector>

#include "engine/box_collider.hpp"
#include "engine/camera.hpp"
#include "engine_fixture.hpp"

namespace eng::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Back and Front overlap at the centre, Front nearer the camera; a button covers Side.
constexpr std::string_view kScene = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera", "size": 5}]},
  {"name": "Back", "components": [{"type": "BoxCollider", "size": [2, 2, 1]}, {"type": "Probe"}]},
  {"name": "Front", "position": [0, 0, -1], "components": [{"type": "BoxCollider"}, {"type": "Probe"}]},
  {"name": "Side", "position": [3, 0, 0], "components": [{"type": "BoxCollider"}, {"type": "Probe"}]},
  {"name": "Low", "position": [0, -3, 0], "components": [{"type": "BoxCollider"}, {"type": "Probe"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Button", "rect": {"pos": [324, 0], "size": [200, 200]},
     "components": [{"type": "Button"}, {"type": "Probe"}]}
  ]}
]})";

// Every test starts from the loaded scene with its first frame already run and the trace empty.
// Positions are screen points, taken from objects through the main camera, so the tests do not
// depend on pixel numbers for them.
class Pointer : public EngineTest {
 protected:
  Pointer() {
    load_scene(kScene);
    // The probes note pointer events only. Frame steps and activation changes would otherwise
    // stand between the lines compared.
    for (Probe* p : world().components<Probe>()) p->only = {"down", "drag", "over", "enter", "exit", "up", "click"};
    step();
    clear_trace();
  }
  // Gives the point where the object's centre is drawn. The name must belong to an object in the
  // scene, as the lookup result is used unchecked.
  [[nodiscard]] Vec2 screen_of(std::string_view name) {
    return world().main_camera()->world_to_screen(world().find(name)->position());
  }
  // A screen point with neither a collider nor the button under it.
  static constexpr Vec2 kEmpty{100, 100};
};

TEST_F(Pointer, ThePressGoesToTheNearestColliderAndAReleaseOverItClicks) {
  // Back and Front have the same screen position. From the camera at z -10, Front's centre is 9
  // away and Back's 10, so Front takes the press.
  press(screen_of("Back"));
  release();
  EXPECT_THAT(steps(), ElementsAre("Front down", "Front over", "Front up", "Front click"));
}

TEST_F(Pointer, ASwitchedOffColliderIsPassedThrough) {
  auto* front = world().find("Front")->get<BoxCollider>();
  // Only the collider is switched off. Front and its probe stay active, so the first four lines
  // going to Back are due to the collider alone.
  front->set_enabled(false);
  press(screen_of("Back"));
  release();
  front->set_enabled(true);
  press(screen_of("Back"));
  release();
  EXPECT_THAT(steps(), ElementsAre("Back down", "Back over", "Back up", "Back click", "Front down", "Front over",
                                   "Front up", "Front click"));
}

TEST_F(Pointer, TheReleaseGoesToThePressedObjectWhereverTheFingerIs) {
  press(screen_of("Front"));
  step();  // held still: over, no drag
  // From here the two kinds of event part: drag stays with the pressed Front, while over goes to
  // whatever lies under the finger, here Low. Over the empty point only the drag is left.
  move_to(screen_of("Low"));
  move_to(kEmpty);
  release();
  EXPECT_THAT(steps(), ElementsAre("Front down", "Front over", "Front over", "Front drag", "Low over",
                                   "Front drag", "Front up"))
      << "no click: it was released away from where it went down";
}

TEST_F(Pointer, UserInterfaceElementsTakeThePointerBeforeColliders) {
  // The button covers Side's screen position, and Side gets nothing at all, not even an over. The
  // exit at the end comes from the finger lifting, as a lifted finger is no longer on the element.
  press(screen_of("Side"));
  release();
  EXPECT_THAT(steps(), ElementsAre("Button enter", "Button down", "Button up", "Button click", "Button exit"));
}

TEST_F(Pointer, AFingerCrossingAnElementsEdgeEntersAndExitsIt) {
  Vec2 inside = screen_of("Side");
  press(inside);
  move_to(kEmpty);
  move_to(inside);
  // In a frame that crosses the edge the drag is noted before the enter or exit. The button was
  // left here, so the release brings an up but neither a click nor a second exit.
  move_to(kEmpty);
  release();
  EXPECT_THAT(steps(), ElementsAre("Button enter", "Button down", "Button drag", "Button exit", "Button drag",
                                   "Button enter", "Button drag", "Button exit", "Button up"));
}

TEST_F(Pointer, AComponentCanRunAnotherObjectsPointerHandlers) {
  Object* side = world().find("Side");
  // The handlers run inside the call: no finger is down and no frame is stepped.
  world().run_pointer_handlers(side, PointerEvent::down);
  world().run_pointer_handlers(side, PointerEvent::up);
  // An inactive object's handlers are not run, so the click below leaves no line.
  side->set_active(false);
  world().run_pointer_handlers(side, PointerEvent::click);
  EXPECT_THAT(steps(), ElementsAre("Side down", "Side up"));
}

TEST_F(Pointer, APressOnNothingSendsNothing) {
  press(kEmpty);
  // A press that hit nothing has no object to send drags to, so moving the finger stays silent
  // too.
  move_to(kEmpty + Vec2{5, 5});
  release();
  EXPECT_THAT(steps(), IsEmpty());
}

// [SECTION] several fingers

/// One frame of fingers: id, where, phase (the movement since the last frame is the test's to give).
PlatformInput fingers(std::initializer_list<Touch> touches) {
  PlatformInput in;
  in.touches = touches;
  return in;
}

TEST_F(Pointer, EachFingerWorksWhatItWentDownOnAndThePointerFollowsItThere) {
  const Vec2 front = screen_of("Front"), side = screen_of("Side"), low = screen_of("Low");
  // Where each handler finds the pointer, and whether it is held.
  std::vector<std::string> seen;
  // Front and Low get hooks but the button does not, so finger 2 shows in the step lines and not
  // in the seen list. The hooks hold a reference to that list, which must outlive the frames
  // stepped below.
  for (const char* name : {"Front", "Low"})
    for (const char* event : {"down", "drag", "up"})
      world().find(name)->get<Probe>()->hooks[event] = [&seen, event](Probe& p) {
        // While a handler runs, the input speaks for the finger that caused the event, not for the
        // primary one. Low's handlers therefore read finger 3 although finger 1 went down first.
        const Input& in = p.world().input();
        const Vec3 at = p.world().main_camera()->screen_to_world(in.pointer_position(), 0);
        seen.push_back(p.object().name() + " " + event + " finger " + std::to_string(in.pointer_id()) + " at " +
                       std::to_string(std::lround(at.x)) + "," + std::to_string(std::lround(at.y)) +
                       (in.pointer_held() ? " held" : " lifted"));
      };
  using enum TouchPhase;
  step(fingers({{1, front, {}, began}}));
  // Two fingers go down in one frame. The events follow the order of the touches, each finger's
  // being finished before the next one's begin.
  step(fingers({{1, front, {}, stationary}, {2, side, {}, began}, {3, low, {}, began}}));
  // Nine pixels are enough for a drag but too few to leave Low or to change its rounded world
  // position, which stays 0,-3.
  step(fingers({{1, front, {}, stationary}, {2, side, {}, stationary}, {3, low + Vec2{0, 9}, {0, 9}, moved}}));
  // Finger 1 lifts alone. The other two keep their pressed objects, and Low still gets its over in
  // the same frame.
  step(fingers({{1, front, {}, ended}, {2, side, {}, stationary}, {3, low + Vec2{0, 9}, {}, stationary}}));
  step(fingers({{2, side, {}, ended}, {3, low + Vec2{0, 9}, {}, ended}}));
  EXPECT_THAT(steps(), ElementsAre("Front down", "Front over",                          // finger 1 down
                                   "Front over", "Button enter", "Button down", "Low down", "Low over",  // 2, 3
                                   "Front over", "Low drag", "Low over",                 // 3 moves
                                   "Front up", "Front click", "Low over",                // 1 lifts
                                   "Button up", "Button click", "Button exit", "Low up", "Low click"));
  // By the time an up handler runs the pointer no longer counts as held, hence "lifted", but its
  // position is still the finger's last one.
  EXPECT_THAT(seen, ElementsAre("Front down finger 1 at 0,0 held", "Low down finger 3 at 0,-3 held",
                                "Low drag finger 3 at 0,-3 held", "Front up finger 1 at 0,0 lifted",
                                "Low up finger 3 at 0,-3 lifted"));
  EXPECT_FALSE(world().input().pointer_held()) << "between events the pointer is the primary finger again";
}

TEST_F(Pointer, AFingerThePlatformStopsReportingLiftsWhereItWasLast) {
  step(fingers({{1, screen_of("Front"), {}, TouchPhase::began}}));
  step(fingers({{1, screen_of("Low"), screen_of("Low") - screen_of("Front"), TouchPhase::moved}}));
  // The finger is missing from the report without ever having been given as ended. Front, where it
  // went down, gets the up, and there is no click because the finger was last over Low.
  step(fingers({}));
  // A second empty frame shows that the up is sent once.
  step(fingers({}));
  EXPECT_THAT(steps(), ElementsAre("Front down", "Front over", "Front drag", "Low over", "Front up"));
}

TEST_F(Pointer, BetweenEventsThePointerIsTheFingerThatWentDownFirst) {
  using enum TouchPhase;
  const Vec2 front = screen_of("Front"), low = screen_of("Low");
  // Both fingers begin in the same frame, and the higher id is listed first. The pointer becomes
  // 5, so the order of going down decides and not the smaller number.
  step(fingers({{5, low, {}, began}, {4, front, {}, began}}));
  EXPECT_EQ(world().input().pointer_id(), 5);
  EXPECT_TRUE(world().input().pointer_pressed());
  step(fingers({{5, low, {}, ended}, {4, front, {}, stationary}}));
  // In the frame of its release finger 5 is still the pointer, so that the release can be read,
  // although it no longer counts as down.
  EXPECT_TRUE(world().input().pointer_released());
  EXPECT_TRUE(world().input().finger_down(4));
  EXPECT_FALSE(world().input().finger_down(5));
  step(fingers({{4, front, {}, stationary}}));
  // The role passes to finger 4 only in the frame after the release.
  EXPECT_EQ(world().input().pointer_id(), 4);
  EXPECT_TRUE(world().input().pointer_held());
  EXPECT_FALSE(world().input().pointer_pressed()) << "a finger already down does not press again";
}

}  // namespace
}  // namespace eng::test
