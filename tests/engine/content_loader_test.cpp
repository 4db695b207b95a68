// The content loader: scenes built through the per-class tables, and errors that name the file and the place.
#include "engine_fixture.hpp"

namespace eng::test {
namespace {

using ::testing::HasSubstr;

// Adds nothing to the fixture; it gives these tests their suite name and the parameterised suite
// below a base.
class ContentLoader : public EngineTest {};

TEST_F(ContentLoader, FieldsAndReferencesAreSetFromTheScene) {
  // The probe refers to "Holder/inner", a child listed after the components and inactive, so the
  // reference has to resolve regardless of that order and of the child's state.
  load_scene(R"({"objects": [
    {"name": "Holder", "tag": "Player", "position": [1, 2, 3], "rotation": [0, 0, 90], "scale": [2, 2],
     "components": [{"type": "Probe", "count": 4, "speed": 0.06, "label": "x\"y", "target": "Holder/inner"}],
     "children": [{"name": "inner", "active": false}]}
  ]})");
  Object* holder = world().find_with_tag("Player");
  ASSERT_NE(holder, nullptr);
  auto* p = holder->get<Probe>();
  EXPECT_EQ(p->count, 4);
  // Compared exactly: the number in the JSON must narrow to the same float as the literal.
  EXPECT_EQ(p->speed, 0.06f);
  EXPECT_EQ(p->label, "x\"y");
  EXPECT_EQ(p->target.object(), holder->child(0));
  EXPECT_EQ(holder->local_position(), (Vec3{1, 2, 3}));
  EXPECT_NEAR(holder->local_euler().z, 90, 1e-3);
  EXPECT_EQ(holder->local_scale(), (Vec3{2, 2, 0})) << "two numbers leave z at 0";
  EXPECT_FALSE(holder->child(0)->active_self());
}

// `what` also names the test, after its spaces and punctuation are replaced.
struct BadContent {
  std::string what;
  std::string scene;
  std::string message;  // the error names the file and where in it
};

/// Children `depth` levels deep under one root.
std::string nested_children(int depth) {
  // Each level adds one opening and one matching closing piece, and an object plus an array of
  // nesting. Depth 5000 therefore gives 10000 levels, plus the outer object, its list and the
  // leaf.
  std::string open, close;
  for (int i = 0; i < depth; ++i) {
    open += R"({"name": "n", "children": [)";
    close += "]}";
  }
  return R"({"objects": [)" + open + R"({"name": "leaf"})" + close + "]}";
}

class BadScenes : public ContentLoader, public ::testing::WithParamInterface<BadContent> {};

// Only a `ContentError` is caught; an exception of another type escapes and fails the test as
// well.
TEST_P(BadScenes, FailTheLoadNamingTheFileAndThePlace) {
  content.write("scenes/bad.json", GetParam().scene);
  // The templates are written for every case, but only the last two use them. The first places
  // itself as a child; the other two form a ring, one through a child and one at its root.
  content.write("templates/Loop/self.json", R"({"name": "S", "children": [{"template": "Loop/self"}]})");
  content.write("templates/Loop/a.json", R"({"name": "A", "children": [{"name": "in", "template": "Loop/b"}]})");
  content.write("templates/Loop/b.json", R"({"template": "Loop/a", "name": "B"})");
  try {
    world().load_scene("bad");
    FAIL() << "the load went through";
  } catch (const ContentError& e) {
    EXPECT_THAT(e.what(), HasSubstr(GetParam().message));
  }
}

// Places are written as paths with indices from zero, so /objects/1 is the second object. Faults
// found while parsing the text give a line instead. That is why 1e400, too large for a double,
// reports a line, while 1e300, which fits a double but not a float, reports the field. Likewise
// 3000000000 is a valid number but above the int limit of 2147483647. Faults inside a template
// name the template's file, not the scene.
INSTANTIATE_TEST_SUITE_P(
    Kinds, BadScenes,
    ::testing::Values(
        BadContent{"unknown component class", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
                   R"(scenes/bad.json: /objects/0/components/0/type: no component class "Nope")"},
        BadContent{"unknown field",
                   R"({"objects": [{"name": "A", "children": [{"name": "B",
                        "components": [{"type": "Camera"}, {"type": "Probe", "cuont": 1}]}]}]})",
                   R"(scenes/bad.json: /objects/0/children/0/components/1/cuont: no field "cuont" in Probe)"},
        BadContent{"wrong field type", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "count": 1.5}]}]})",
                   "scenes/bad.json: /objects/0/components/0/count: expected a whole number"},
        BadContent{"wrong element type",
                   R"({"objects": [{"name": "A", "components": [{"type": "BoxCollider", "size": [1, "2"]}]}]})",
                   "scenes/bad.json: /objects/0/components/0/size/1: expected a number"},
        BadContent{"bad reference path",
                   R"({"objects": [{"name": "A"}, {"name": "B", "components": [{"type": "Probe", "target": "A/nothing"}]}]})",
                   R"(scenes/bad.json: /objects/1/components/0/target: no object at path "A/nothing")"},
        BadContent{"unknown object key", R"({"objects": [{"name": "A", "colour": 1}]})",
                   "scenes/bad.json: /objects/0/colour: unknown key"},
        BadContent{"nameless object", R"({"objects": [{"name": "A"}, {"tag": "B"}]})",
                   "scenes/bad.json: /objects/1: an object needs a name"},
        BadContent{"missing template", R"({"objects": [{"template": "Prefab/None"}]})", "templates/Prefab/None.json"},
        BadContent{"JSON syntax error", "{\"objects\": [\n  {\"name\": \"A\"},\n  {\"name\": }\n]}",
                   "scenes/bad.json: line 3"},
        BadContent{"number beyond a double", "{\"objects\": [\n{\"name\": \"A\", \"position\": [1e400, 0]}]}",
                   "scenes/bad.json: line 2: number overflow"},
        BadContent{"number beyond a float", R"({"objects": [{"name": "A", "position": [0, 1e300]}]})",
                   "scenes/bad.json: /objects/0/position/1: the number 1e+300 is beyond a float"},
        BadContent{"number beyond an int",
                   R"({"objects": [{"name": "A", "components": [{"type": "Probe", "count": 3000000000}]}]})",
                   "scenes/bad.json: /objects/0/components/0/count: the number 3000000000 is beyond"},
        BadContent{"colour channel beyond a byte",
                   R"({"objects": [{"name": "A", "components": [{"type": "SpriteRenderer", "color": [1e30, 0, 0]}]}]})",
                   "scenes/bad.json: /objects/0/components/0/color/0: a colour channel is 0 to 255"},
        BadContent{"children nested very deep", nested_children(5000),
                   "scenes/bad.json: line 1: arrays and objects nested deeper than"},
        BadContent{"a template that places itself", R"({"objects": [{"template": "Loop/self"}]})",
                   "templates/Loop/self.json: /children/0/template: the template places itself: Loop/self > Loop/self"},
        BadContent{"two templates that place each other", R"({"objects": [{"template": "Loop/a"}]})",
                   "templates/Loop/b.json: /template: the template places itself: Loop/a > Loop/b > Loop/a"}),
    [](const auto& info) {
      // Test names may hold only letters, digits and underscores and must be unique: "JSON syntax
      // error" becomes "JSON_syntax_error".
      std::string name = info.param.what;
      if (name.empty()) name = "_";
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      // Characters were replaced in place through the reference; the cast above is needed because
      // `isalnum` is undefined for negative values.
      return name;
    });

// A sheet is split into its entries; a picture that gives its frame has its shapes read when first drawn, so a fault
// in them shows then, with the file and line, and a sheet this cannot split is read whole as before.
TEST_F(ContentLoader, SheetEntriesAreReadOneAtATimeAndTheirFaultsNameTheLine) {
  content.write("sprites/pics.json", "{\"ok\": {\"frame\": [0, 0, 2, 1], \"slice\": 0.5,\n"
                                     "  \"shapes\": [{\"rect\": [0, 0, 2, 1], \"color\": \"#ff0000\"}]},\n"
                                     " \"broken\": {\"frame\": [0, 0, 1, 1],\n"
                                     "  \"shapes\": [{\"rect\": [0, 0, 1]}]},\n"
                                     " \"bad\\u0041key\": {\"shapes\": []}}");
  content.write("sprites/plain.json", R"({"dot": {"shapes": [{"circle": [0, 0, 0.5]}]}})");
  Resources& resources = world().resources();
  EXPECT_TRUE(resources.has_sprite("plain/dot"));
  // Without a frame the extent has to come from the shapes: a circle of radius 0.5 at the origin
  // reaches x = 0.5.
  EXPECT_FLOAT_EQ(resources.sprite("plain/dot")->max.x, 0.5f) << "a frameless sprite is read at once";
  // The escaped key keeps this sheet from splitting: it is parsed whole, and every entry is still found.
  EXPECT_TRUE(resources.has_sprite("pics/badAkey"));
  // The same first two entries without the escaped key, so this sheet can be split.
  content.write("sprites/split.json", "{\"ok\": {\"frame\": [0, 0, 2, 1], \"slice\": 0.5,\n"
                                      "  \"shapes\": [{\"rect\": [0, 0, 2, 1], \"color\": \"#ff0000\"}]},\n"
                                      " \"broken\": {\"frame\": [0, 0, 1, 1],\n"
                                      "  \"shapes\": [{\"rect\": [0, 0, 1]}]}}");
  // The lookup succeeds although the neighbouring entry is faulty.
  const SpritePtr ok = resources.sprite("split/ok");
  // Must come before the call to `shapes()` below, which does the reading. The extent and the
  // slice are already known at this point, from the entry's own frame [0, 0, 2, 1] and slice
  // value.
  EXPECT_FALSE(ok->shapes_read());
  EXPECT_FLOAT_EQ(ok->max.x, 2);
  EXPECT_FLOAT_EQ(ok->slice, 0.5f);
  // An assertion that stops the test, since the next line indexes the first shape.
  ASSERT_EQ(ok->shapes().size(), 1u);
  // A plain rect is stored as the rounded kind; there is no radius in the entry.
  EXPECT_EQ(ok->shapes()[0].kind, Shape::Kind::rounded_rect);
  EXPECT_FALSE(resources.has_sprite("split/absent"));
  // Getting the sprite must not throw, so it stands outside the try; the rect with three numbers
  // is reported only when the shapes are asked for.
  const SpritePtr broken = resources.sprite("split/broken");
  try {
    (void)broken->shapes();
    FAIL() << "the broken shapes were read";
  } catch (const ContentError& e) {
    // The path starts at the sheet, with the entry's name first, though the entry was read on its
    // own.
    EXPECT_THAT(e.what(), HasSubstr("sprites/split.json: /broken/shapes/0/rect"));
  }
  // A comma is missing between the last two numbers, on the second line of the sheet.
  content.write("sprites/syntax.json", "{\"a\": {\"frame\": [0, 0, 1, 1],\n\"shapes\": [{\"rect\": [0, 0, 1 1]}]}}");
  // Both calls stand inside the try, so the test accepts the error from either of them.
  try {
    (void)resources.sprite("syntax/a")->shapes();
    FAIL() << "the syntax error went through";
  } catch (const ContentError& e) {
    EXPECT_THAT(e.what(), HasSubstr("sprites/syntax.json: line 2"));
  }
}

TEST_F(ContentLoader, AMissingSceneNamesItsFile) {
  try {
    // No such scene was written; the error must give the file path built from the name, not just
    // the name.
    world().load_scene("absent");
    FAIL() << "the load went through";
  } catch (const ContentError& e) {
    EXPECT_THAT(e.what(), HasSubstr("scenes/absent.json"));
  }
}

}  // namespace
}  // namespace eng::test
