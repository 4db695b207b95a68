// Object templates: copies, their names, the references inside them, and where copies are placed.
#include "engine_fixture.hpp"

namespace eng::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class Templates : public EngineTest {
 protected:
  // The root's probe looks down to the tip and the barrel's probe looks up with an empty path, so
  // a copy has a reference to resolve in each direction. The tip has no component and leaves no
  // steps in the trace.
  Templates() {
    content.write("templates/Prefab/Gun.json", R"({"name": "Gun",
      "components": [{"type": "Probe", "target": "barrel/tip"}],
      "children": [
        {"name": "barrel", "position": [1, 0, 0], "components": [{"type": "Probe", "target": ""}],
         "children": [{"name": "tip"}]}
      ]})");
  }
  Object* copy(Vec3 at = {}, Object* parent = nullptr) { return world().instantiate(eng::TemplateRef{"Prefab/Gun"}, at, {}, parent); }
};

TEST_F(Templates, CopiesAreNamedCloneAndTheirReferencesPointIntoThemselves) {
  Object* first = copy();
  Object* second = copy({0, 5, 0});
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->name(), "Gun(Clone)");
  EXPECT_EQ(first->child(0)->name(), "barrel") << "only the copy's root is renamed";
  for (Object* gun : {first, second}) {
    EXPECT_EQ(gun->get<Probe>()->target.object(), gun->find_path("barrel/tip"));
    EXPECT_EQ(gun->child(0)->get<Probe>()->target.object(), gun) << "\"\" is the copy's own root";
  }
  // The barrel stands at 1, 0, 0 under the root, so it keeps the 5 the second copy was placed at.
  EXPECT_NEAR(second->child(0)->position().y, 5, 1e-5);
}

TEST_F(Templates, ACopyRunsCreatedAndBecomingActiveAtOnceAndItsFirstFrameStepBeforeItsFrameStep) {
  copy();
  // No frame has been stepped yet, so these four steps come from the instantiate call itself, the
  // parent's pair before the child's.
  EXPECT_THAT(steps(), ElementsAre("Gun(Clone) create", "Gun(Clone) activate", "barrel create", "barrel activate"));
  clear_trace();
  step();
  EXPECT_THAT(steps_of("Gun(Clone)"), ElementsAre("first", "frame", "late"));
}

TEST_F(Templates, ACopyUnderAParentStandsAtTheWorldPlaceAskedFor) {
  Object* holder = world().create_object("Holder");
  holder->set_local_position({5, 0, 0});
  holder->set_local_scale({2, 2, 2});
  // The position is in world space although a parent is given. The holder stands at x 5 with scale
  // 2, so the local x becomes (1 - 5) / 2 = -2.
  Object* gun = copy({1, 1, 0}, holder);
  EXPECT_EQ(gun->parent(), holder);
  EXPECT_NEAR(gun->position().x, 1, 1e-5);
  EXPECT_NEAR(gun->position().y, 1, 1e-5);
  EXPECT_NEAR(gun->local_position().x, -2, 1e-5);
  EXPECT_EQ(world().find("Gun(Clone)"), gun);
}

TEST_F(Templates, ACopyUnderAnInactiveParentWaitsForItsActivation) {
  Object* shelf = world().create_object("Shelf");
  shelf->set_active(false);
  Object* gun = copy({}, shelf);
  EXPECT_FALSE(gun->active_in_hierarchy());
  // Even the create step is held back, not just activate. Both then run inside the set_active
  // call, in the same order as for an active copy.
  EXPECT_THAT(steps(), IsEmpty());
  shelf->set_active(true);
  EXPECT_THAT(steps(), ElementsAre("Gun(Clone) create", "Gun(Clone) activate", "barrel create", "barrel activate"));
}

TEST_F(Templates, ATemplatePlacedInASceneResolvesItsReferencesInsideItself) {
  load_scene(R"({"objects": [
    {"template": "Prefab/Gun", "name": "Left"},
    {"template": "Prefab/Gun", "name": "Right", "position": [3, 0, 0],
     "components": [{"type": "Probe", "target": "Left/barrel"}]}
  ]})");
  Object* left = world().find("Left");
  Object* right = world().find("Right");
  ASSERT_NE(left, nullptr);
  ASSERT_NE(right, nullptr);
  EXPECT_EQ(left->get<Probe>()->target.object(), left->find_path("barrel/tip"));
  EXPECT_EQ(right->get<Probe>()->target.object(), right->find_path("barrel/tip"));
  EXPECT_EQ(right->child(0)->get<Probe>()->target.object(), right);
  EXPECT_EQ(right->components().size(), 2u);
  // The template's own probe comes first in the list and is the one get returns, so the scene's
  // added probe has to be taken by index. Its path starts at the scene's root, so it can reach
  // into the other copy.
  EXPECT_EQ(static_cast<Probe*>(right->components()[1].get())->target.object(), left->child(0))
      << "a component the scene adds resolves its paths in the scene";
}

}  // namespace
}  // namespace eng::test
