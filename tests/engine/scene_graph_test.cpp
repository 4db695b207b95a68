// The scene graph: lookup, enumeration, deferred destruction, objects kept across scenes, load order, parenting.
#include "engine_fixture.hpp"

namespace eng::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

class SceneGraph : public EngineTest {};

// In scene order the objects are Twin, Root, Hidden, Deep, Shown, Twin. The two Twins share a name
// and differ in their tag, which tells which one a lookup returned. Deep has no inactive flag of
// its own, so it drops out of the active lookups only through its parent Hidden.
constexpr std::string_view kNested = R"({"objects": [
  {"name": "Twin", "active": false},
  {"name": "Root", "children": [
    {"name": "Hidden", "active": false, "tag": "Enemy", "children": [
      {"name": "Deep", "tag": "Enemy", "components": [{"type": "Probe"}]}
    ]},
    {"name": "Shown", "tag": "Enemy"}
  ]},
  {"name": "Twin", "tag": "Second"}
]})";

TEST_F(SceneGraph, LookupAcrossTheSceneSeesActiveObjectsOnly) {
  load_scene(kNested);
  Object* root = world().find("Root");
  ASSERT_NE(root, nullptr);

  EXPECT_EQ(world().find("Hidden"), nullptr);
  EXPECT_EQ(world().find("Deep"), nullptr) << "an active child of an inactive object is not active in the hierarchy";
  // Hidden and Deep carry the same tag and come earlier in scene order, so a lookup that ignored
  // activity would return one of them instead of Shown.
  EXPECT_EQ(world().find_with_tag("Enemy"), world().find("Shown"));
  EXPECT_THAT(world().find_all_with_tag("Enemy"), ElementsAre(world().find("Shown")));
  ASSERT_NE(world().find("Twin"), nullptr);
  EXPECT_EQ(world().find("Twin")->tag(), "Second") << "the inactive twin comes first in scene order";

  // The children of any object are found through it, inactive ones included.
  Object* hidden = root->find_child("Hidden");
  ASSERT_NE(hidden, nullptr);
  EXPECT_EQ(root->find_path("Hidden/Deep"), hidden->child(0));
  // find_any is the scene-wide lookup by name that also returns inactive objects, where find gave
  // null for the same name.
  EXPECT_EQ(world().find_any("Hidden"), hidden);
  EXPECT_EQ(root->child(1)->name(), "Shown");

  std::vector<std::string> names;
  for (Object* o : world().objects()) names.push_back(o->name());
  // The enumeration includes inactive objects and goes depth first, a parent before its children:
  // Deep comes before Shown because Hidden's subtree is finished first.
  EXPECT_THAT(names, ElementsAre("Twin", "Root", "Hidden", "Deep", "Shown", "Twin"));
  // The one Probe sits on Deep, which is inactive in the hierarchy, so it is listed only when the
  // argument asks for inactive ones too.
  EXPECT_THAT(world().components<Probe>(), IsEmpty());
  EXPECT_EQ(world().components<Probe>(true).size(), 1u);
}

TEST_F(SceneGraph, SearchesBelowAnObjectAndComponentsByNameFindTheFirstMatch) {
  load_scene(kNested);
  Object* root = world().find("Root");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->find_below("Deep"), root->find_path("Hidden/Deep")) << "inactive objects are searched too";
  EXPECT_EQ(root->find_below("Twin"), nullptr) << "only below the object";
  EXPECT_EQ(world().find_component<Probe>("Deep"), nullptr) << "the scene-wide lookup sees active objects only";
  // Activating Hidden is enough to make Deep active in the hierarchy, so the same scene-wide
  // lookups that failed above now succeed.
  root->find_child("Hidden")->set_active(true);
  ASSERT_NE(world().find("Deep"), nullptr);
  EXPECT_EQ(world().find_component<Probe>("Deep"), world().find("Deep")->get<Probe>());
  EXPECT_EQ(world().find_component<Probe>("Shown"), nullptr) << "an object without the component";
  EXPECT_EQ(world().find_component<Probe>("Nobody"), nullptr);
  world().destroy(root->find_child("Hidden"));
  // No step() runs between the destroy and this search, so the subtree must be hidden by the
  // destroy call itself.
  EXPECT_EQ(root->find_below("Deep"), nullptr) << "destroyed objects are never found";
}

TEST_F(SceneGraph, DestructionHidesAtOnceAndRemovesAtTheEndOfTheFrame) {
  Probe& doomed = probe("Doomed");
  probe("Child", &doomed.object());
  probe("Later");
  Ref<Object> ref(&doomed.object());
  // The handle is taken while the child is alive. A raw pointer could not be checked after the
  // frame that removes the object.
  ObjectHandle child_handle = doomed.object().child(0)->handle();
  step();  // first frame steps
  // Doomed destroys itself from inside its own frame step, while the world is still stepping the
  // other objects. Its child goes with it without being named.
  doomed.hooks["frame"] = [](Probe& p) { p.world().destroy(&p.object()); };
  clear_trace();

  step();
  EXPECT_EQ(world().find("Doomed"), nullptr);
  EXPECT_EQ(world().find("Child"), nullptr);
  EXPECT_FALSE(ref);
  EXPECT_EQ(world().resolve(child_handle), nullptr);
  // Destroyed objects get no more steps; the whole tree goes at the end of the frame.
  auto all = steps();
  // Three notes come from stepping and four from teardown. Doomed has noted its frame before the
  // hook destroys it, but it gets no late step, and Child gets neither.
  ASSERT_EQ(all.size(), 7u);
  EXPECT_THAT(std::vector(all.begin(), all.begin() + 3), ElementsAre("Doomed frame", "Later frame", "Later late"));
  // The order of teardown within the destroyed tree is left open, so only the set of notes is
  // compared.
  EXPECT_THAT(std::vector(all.begin() + 3, all.end()),
              UnorderedElementsAre("Child deactivate", "Child destroy", "Doomed deactivate", "Doomed destroy"));
  EXPECT_THAT(world().roots(), ElementsAre(world().find("Later")));
  // Two objects are created because two were removed, giving both freed slots a chance to be
  // reused before the old handles are tried again.
  world().create_object("Reborn");
  world().create_object("Reborn too");
  EXPECT_FALSE(ref) << "a handle stays stale when its slot is reused";
  EXPECT_EQ(world().resolve(child_handle), nullptr);
}

TEST_F(SceneGraph, KeptRootsSurviveASceneLoadWithTheirState) {
  load_scene(R"({"objects": [
    {"name": "Keeper", "keep": true, "components": [{"type": "Probe", "count": 1}]},
    {"name": "Gone", "components": [{"type": "Probe"}]}
  ]})");
  Probe& kept_by_code = probe("ByCode");
  // The request is made on the child Leaf, not on the root, to show that it carries the whole tree
  // over.
  world().keep_on_scene_change(world().create_object("Leaf", &kept_by_code.object()));
  Probe* keeper = world().find("Keeper")->get<Probe>();
  // The file sets count to 1. Finding 7 after the load shows that the component lived on and was
  // not built again from its scene data.
  keeper->count = 7;
  step();
  clear_trace();

  load_scene(R"({"objects": [{"name": "Fresh"}]})", "next");
  EXPECT_EQ(world().find("Gone"), nullptr);
  // Comparing addresses proves that this is the same object, not a copy with the same name.
  ASSERT_EQ(world().find("Keeper"), &keeper->object());
  EXPECT_EQ(keeper->count, 7);
  EXPECT_NE(world().find("ByCode"), nullptr) << "keeping a child keeps its root";
  EXPECT_NE(world().find("Fresh"), nullptr);
  // Only Gone is torn down. The kept objects get no deactivate or activate notes, so a scene
  // change goes unnoticed by their components.
  EXPECT_THAT(steps(), ElementsAre("Gone deactivate", "Gone destroy"));
  EXPECT_EQ(world().scene_name(), "next");
}

TEST_F(SceneGraph, SceneLoadCreatesInFileOrderThenRunsEveryFirstFrameStepFirst) {
  load_scene(R"({"objects": [
    {"name": "A", "components": [{"type": "Probe"}], "children": [
      {"name": "A1", "components": [{"type": "Probe"}]}
    ]},
    {"name": "B", "components": [{"type": "Probe"}]}
  ]})");
  // Each object is created and activated before the next one is created, and a parent comes before
  // its children. No first step has run yet when the load returns.
  EXPECT_THAT(steps(), ElementsAre("A create", "A activate", "A1 create", "A1 activate", "B create", "B activate"));
  clear_trace();
  step();
  // The phases do not interleave: every object has its first step before any has a frame step, and
  // every frame step comes before any late step.
  EXPECT_THAT(steps(), ElementsAre("A first", "A1 first", "B first", "A frame", "A1 frame", "B frame", "A late",
                                   "A1 late", "B late"));
}

Routine load_then_note(Probe& p) {
  co_await next_frame();
  // The load returns to the routine, whose own object now belongs to the old scene. That object
  // stays valid until the end of the frame, so the next note still works. The routine is not
  // resumed after its second wait.
  p.world().load_scene("next");
  p.note("after the load");
  co_await next_frame();
  p.note("never");
}

TEST_F(SceneGraph, ASceneLoadedFromAComponentReplacesTheOldOneWhileItsCallersFinish) {
  content.write("scenes/next.json", R"({"objects": [{"name": "Arrived", "components": [{"type": "Probe"}]}]})");
  load_scene(R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
    {"name": "Switch", "components": [{"type": "BoxCollider"}, {"type": "Probe"}]}
  ]})");
  Probe& sw = *world().find("Switch")->get<Probe>();
  // The filter belongs to this one Probe. The Probe in the arriving scene has none, so all its
  // steps show in the trace below.
  sw.only = {"click", "after", "never", "deactivate", "destroy"};
  sw.hooks["click"] = [](Probe& p) { p.world().load_scene("next"); };
  press({960, 540});
  // The trace is cleared after the press and still begins with the click, so the click comes with
  // the release.
  clear_trace();
  release();
  EXPECT_NE(world().find("Arrived"), nullptr);
  EXPECT_EQ(world().find("Switch"), nullptr);
  EXPECT_THAT(steps(), ElementsAre("Switch click", "Arrived create", "Arrived activate", "Arrived first",
                                   "Arrived frame", "Arrived late", "Switch deactivate", "Switch destroy"))
      << "the new scene is there at once; the old one goes at the end of the frame";

  load_scene(R"({"objects": [{"name": "Loader", "components": [{"type": "Probe"}]}]})", "again");
  Probe& loader = *world().find("Loader")->get<Probe>();
  loader.only = {"after", "never"};
  clear_trace();
  loader.start_routine("load", load_then_note(loader));
  // Three frames leave room for the second wait to end, so a routine that outlived its object
  // would be caught noting "never".
  frames(3);
  EXPECT_THAT(steps_of("Loader"), ElementsAre("after the load"));
  EXPECT_NE(world().find("Arrived"), nullptr);
}

TEST_F(SceneGraph, ABackgroundLoadSwitchesInOnlyOnceReleased) {
  content.write("scenes/next.json", R"({"objects": [{"name": "Arrived"}]})");
  probe("Old");
  SceneLoad& load = world().load_scene_in_background("next");
  EXPECT_FLOAT_EQ(load.progress(), 0.f);
  frames(3);
  EXPECT_TRUE(load.ready());
  // Progress stops at 0.9 while the finished load waits for allow_switch(), and reaches 1 only
  // when the scenes have been exchanged. Waiting for 1 before allowing the switch would wait
  // forever.
  EXPECT_FLOAT_EQ(load.progress(), 0.9f);
  EXPECT_NE(world().find("Old"), nullptr);
  EXPECT_EQ(world().find("Arrived"), nullptr);

  load.allow_switch();
  // The switch happens within one step after it is allowed, and the old scene is gone by the end
  // of that step.
  step();
  EXPECT_TRUE(load.switched());
  EXPECT_FLOAT_EQ(load.progress(), 1.f);
  EXPECT_EQ(world().find("Old"), nullptr);
  EXPECT_NE(world().find("Arrived"), nullptr);
  EXPECT_EQ(world().scene_name(), "next");
}

TEST_F(SceneGraph, SetParentKeepsTheWorldPlaceUnlessToldNot) {
  Object* parent = world().create_object("Parent");
  parent->set_local_position({1, 2, 0});
  parent->set_local_euler({0, 0, 90});
  parent->set_local_scale({2, 2, 2});
  Object* child = world().create_object("Child");
  child->set_local_position({3, 4, 1});
  child->set_local_euler({0, 0, 30});

  child->set_parent(parent);
  EXPECT_EQ(child->parent(), parent);
  Vec3 p = child->position();
  EXPECT_NEAR(p.x, 3, 1e-4);
  EXPECT_NEAR(p.y, 4, 1e-4);
  EXPECT_NEAR(p.z, 1, 1e-4);
  EXPECT_NEAR(child->euler().z, 30, 1e-3);
  // To keep a world scale of 1 under a parent scaled by 2, the child's local scale has to become
  // 0.5.
  EXPECT_NEAR(child->lossy_scale().x, 1, 1e-5);
  // (3,4) minus (1,2) is (2,2). Turned back by 90 degrees it is (2,-2), and halved it is (1,-1).
  EXPECT_NEAR(child->local_position().x, 1, 1e-4) << "(3,4) seen from (1,2) turned a quarter and doubled";
  EXPECT_NEAR(child->local_position().y, -1, 1e-4);

  child->set_parent(nullptr);
  EXPECT_NEAR(child->local_position().x, 3, 1e-4);
  EXPECT_NEAR(child->local_position().y, 4, 1e-4);

  child->set_parent(parent, false);
  // The local place is (3,4) again after the detach. Turned by 90 degrees it is (-4,3), doubled
  // (-8,6), and moved by (1,2) it ends at (-7,8).
  EXPECT_NEAR(child->position().x, 1 - 2 * 4, 1e-4) << "the local place kept, so the world place moves";
  EXPECT_NEAR(child->position().y, 2 + 2 * 3, 1e-4);
}

TEST_F(SceneGraph, ReparentingUnderAnInactiveObjectDeactivates) {
  Object* off = world().create_object("Off");
  off->set_active(false);
  Probe& moved = probe("Moved");
  clear_trace();
  moved.object().set_parent(off);
  EXPECT_FALSE(moved.object().active_in_hierarchy());
  moved.object().set_parent(nullptr);
  // Each move notes its change at once, without a step(). Moved's own active flag is not touched,
  // so leaving the inactive parent is enough to activate it again.
  EXPECT_THAT(steps(), ElementsAre("Moved deactivate", "Moved activate"));
}

}  // namespace
}  // namespace eng::test
