// Pointer events on world colliders and user-interface elements, as a finger on the screen makes them.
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

class Pointer : public EngineTest {
 protected:
  Pointer() {
    load_scene(kScene);
    for (Probe* p : world().components<Probe>()) p->only = {"down", "drag", "over", "enter", "exit", "up", "click"};
    step();
    clear_trace();
  }
  [[nodiscard]] Vec2 screen_of(std::string_view name) {
    return world().main_camera()->world_to_screen(world().find(name)->position());
  }
  static constexpr Vec2 kEmpty{100, 100};
};

TEST_F(Pointer, ThePressGoesToTheNearestColliderAndAReleaseOverItClicks) {
  press(screen_of("Back"));
  release();
  EXPECT_THAT(steps(), ElementsAre("Front down", "Front over", "Front up", "Front click"));
}

TEST_F(Pointer, ASwitchedOffColliderIsPassedThrough) {
  auto* front = world().find("Front")->get<BoxCollider>();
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
  move_to(screen_of("Low"));
  move_to(kEmpty);
  release();
  EXPECT_THAT(steps(), ElementsAre("Front down", "Front over", "Front over", "Front drag", "Low over",
                                   "Front drag", "Front up"))
      << "no click: it was released away from where it went down";
}

TEST_F(Pointer, UserInterfaceElementsTakeThePointerBeforeColliders) {
  press(screen_of("Side"));
  release();
  EXPECT_THAT(steps(), ElementsAre("Button enter", "Button down", "Button up", "Button click", "Button exit"));
}

TEST_F(Pointer, AFingerCrossingAnElementsEdgeEntersAndExitsIt) {
  Vec2 inside = screen_of("Side");
  press(inside);
  move_to(kEmpty);
  move_to(inside);
  move_to(kEmpty);
  release();
  EXPECT_THAT(steps(), ElementsAre("Button enter", "Button down", "Button drag", "Button exit", "Button drag",
                                   "Button enter", "Button drag", "Button exit", "Button up"));
}

TEST_F(Pointer, AComponentCanRunAnotherObjectsPointerHandlers) {
  Object* side = world().find("Side");
  world().run_pointer_handlers(side, PointerEvent::down);
  world().run_pointer_handlers(side, PointerEvent::up);
  side->set_active(false);
  world().run_pointer_handlers(side, PointerEvent::click);
  EXPECT_THAT(steps(), ElementsAre("Side down", "Side up"));
}

TEST_F(Pointer, APressOnNothingSendsNothing) {
  press(kEmpty);
  move_to(kEmpty + Vec2{5, 5});
  release();
  EXPECT_THAT(steps(), IsEmpty());
}

}  // namespace
}  // namespace eng::test
