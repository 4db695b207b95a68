// The user-interface canvas: placement, buttons, toggle groups, sliders, input fields and traced changes.
#include "engine/ui_button.hpp"
#include "engine/ui_canvas.hpp"
#include "engine/ui_image.hpp"
#include "engine/ui_input_field.hpp"
#include "engine/ui_layout.hpp"
#include "engine/ui_slider.hpp"
#include "engine/ui_text.hpp"
#include "engine/ui_toggle.hpp"
#include "engine_fixture.hpp"

namespace eng::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Fire sends a fixed argument, while a binding with "value" sends the element's current value. The
// check paths start at the scene's root, so renaming the canvas or a toggle means changing them
// too. Volume is 1000 wide for a maximum of 10, which makes each tenth of its width one unit.
constexpr std::string_view kScene = R"({"objects": [
  {"name": "Receiver", "components": [{"type": "Probe"}]},
  {"name": "Canvas", "components": [{"type": "Canvas", "reference": [1920, 1080]}], "children": [
    {"name": "Fire", "rect": {"pos": [-500, 0], "size": [200, 100]}, "components": [{"type": "Button",
      "on_click": [{"target": "Receiver", "message": "TakeInt", "arg": 7}]}]},
    {"name": "Broken", "rect": {"pos": [-500, -200], "size": [200, 100]}, "components": [{"type": "Button",
      "on_click": [{"target": "Canvas", "message": "Nope"}]}]},
    {"name": "T1", "rect": {"pos": [-300, 300]}, "components": [{"type": "Toggle", "on": true, "group": "g",
      "check": "Canvas/T1/check", "on_changed": [{"target": "Receiver", "message": "TakeInt", "value": true}]}],
     "children": [{"name": "check"}]},
    {"name": "T2", "rect": {"pos": [0, 300]}, "components": [{"type": "Toggle", "group": "g",
      "check": "Canvas/T2/check", "on_changed": [{"target": "Receiver", "message": "TakeInt", "value": true}]}],
     "children": [{"name": "check"}]},
    {"name": "Volume", "rect": {"pos": [0, -300], "size": [1000, 40]}, "components": [{"type": "Slider", "max": 10,
      "on_changed": [{"target": "Receiver", "message": "TakeFloat", "value": true}]}]},
    {"name": "Field", "rect": {"pos": [500, 0], "size": [300, 80]}, "components": [{"type": "InputField",
      "character_limit": 4, "on_end_edit": [{"target": "Receiver", "message": "TakeText", "value": true}]}]},
    {"name": "Corner", "rect": {"anchor": [1, 1], "pivot": [1, 1], "pos": [-10, -10], "size": [100, 50]},
     "components": [{"type": "Text", "text": "0"}, {"type": "Image"}]}
  ]}
]})";

class Ui : public EngineTest {
 protected:
  // The probe is narrowed to the three messages the bindings send, so its frame steps do not mix
  // with them in steps(). The trace is cleared last, after loading and one frame have run, so that
  // each test sees just what it causes itself.
  Ui() {
    load_scene(kScene);
    world().find("Receiver")->get<Probe>()->only = {"TakeInt", "TakeFloat", "TakeText"};
    step();
    clear_trace();
  }
  // The name must belong to an object with a screen rectangle, because the result is used
  // unchecked. The centre is worked out anew on each call and follows a changed screen size.
  Vec2 centre(std::string_view name) { return screen_rect(*world().find_any(name))->center(); }
  void tap(std::string_view name) {
    press(centre(name));
    release();
  }
  // The object must exist and carry a T, since a reference is returned without a check.
  template <class T>
  T& element(std::string_view name) {
    return *world().find_any(name)->get<T>();
  }
};

TEST_F(Ui, ElementsStandAtTheirAnchorsScaledFromTheReferenceResolution) {
  auto rect = screen_rect(*world().find("Fire"));
  ASSERT_TRUE(rect);
  // The screen starts at the reference size, so one reference pixel is one screen pixel. The
  // centre lies at 960 - 500 = 460, and half the width of 200 puts the left edge at 360.
  EXPECT_FLOAT_EQ(rect->min.x, 960 - 500 - 100);
  EXPECT_FLOAT_EQ(rect->max.y, 540 + 50);

  // A square screen fits the reference width: 0.5625 screen pixels per reference pixel, the canvas 1920 high.
  world().set_screen_size(1080, 1080);
  // The rectangle is a value from before the resize and has to be asked for again. Anchor and
  // pivot are both the far corner, so the offset of -10 moves that corner itself: 1080 - 5.625 =
  // 1074.375 on both axes.
  rect = screen_rect(*world().find("Corner"));
  ASSERT_TRUE(rect);
  EXPECT_FLOAT_EQ(rect->max.x, 1080 - 10 * 0.5625f);
  EXPECT_FLOAT_EQ(rect->max.y, 1080 - 10 * 0.5625f);
  EXPECT_FLOAT_EQ(rect->size().x, 100 * 0.5625f);
  EXPECT_FLOAT_EQ(rect->size().y, 50 * 0.5625f);
}

TEST_F(Ui, AButtonSendsItsBindingWhenClickedWhileInteractable) {
  tap("Fire");
  element<UiButton>("Fire").interactable = false;
  tap("Fire");
  // Two taps, one message: the second fell on the button after it stopped being interactable.
  EXPECT_THAT(steps(), ElementsAre("Receiver TakeInt 7"));

  tap("Broken");
  // The target exists but nothing on it takes the message. The send is still traced as a msg line,
  // and the failure shows as a single error in the log.
  EXPECT_THAT(lines("log"), ElementsAre(::testing::StartsWith("error ")));
  EXPECT_THAT(lines("msg"), ElementsAre("Canvas Nope")) << "a binding's receiver is required";
}

TEST_F(Ui, TogglesOfOneGroupAreExclusive) {
  auto& t1 = element<UiToggle>("T1");
  auto& t2 = element<UiToggle>("T2");
  EXPECT_TRUE(world().find_any("T1")->child(0)->active_self());
  EXPECT_FALSE(world().find_any("T2")->child(0)->active_self());

  tap("T2");
  EXPECT_TRUE(t2.is_on());
  EXPECT_FALSE(t1.is_on());
  EXPECT_FALSE(world().find_any("T1")->child(0)->active_self());
  EXPECT_TRUE(world().find_any("T2")->child(0)->active_self());
  // One tap gives two messages. The toggle that loses its place reports 0 first, then the tapped
  // one reports 1, so a receiver acting on both ends with the new choice.
  EXPECT_THAT(steps(), ElementsAre("Receiver TakeInt 0", "Receiver TakeInt 1"));

  clear_trace();
  tap("T2");
  EXPECT_TRUE(t2.is_on()) << "the group's chosen toggle stays on when clicked again";
  EXPECT_THAT(steps(), IsEmpty());
}

TEST_F(Ui, ASliderFollowsThePointerBetweenItsEnds) {
  Rect r = *screen_rect(*world().find("Volume"));
  // A quarter of the width gives 0.25 * 10 = 2.5, sent by the press itself without waiting for a
  // move or the release.
  press({r.min.x + r.size().x * 0.25f, r.center().y});
  // The pointer is now past the slider's end, yet the slider keeps following it and holds the
  // value at 10. The second move gives 10 again and so sends nothing.
  move_to({r.max.x + 300, r.center().y});
  move_to({r.max.x + 400, r.center().y});
  release();
  EXPECT_FLOAT_EQ(element<UiSlider>("Volume").value(), 10);
  EXPECT_THAT(steps(), ElementsAre("Receiver TakeFloat 2.5", "Receiver TakeFloat 10")) << "no change, no message";
}

TEST_F(Ui, AnInputFieldTakesTypedTextUntilEnter) {
  tap("Field");
  EXPECT_TRUE(element<UiInputField>("Field").focused());
  PlatformInput typing;
  typing.typed = "abc";
  step(typing);
  // Erasing comes before the new text within one frame: "abc" loses its last letter, "ab" and
  // "def" make "abdef", and the limit leaves "abde". Typing first would have given another result.
  typing.typed = "def";
  typing.erased = 1;
  typing.submitted = true;
  step(typing);
  EXPECT_EQ(element<UiInputField>("Field").text(), "abde") << "one erased, then cut at four characters";
  EXPECT_THAT(lines("text"), ElementsAre("Field \"abc\"", "Field \"abde\""));
  // The text lines follow each change, but the receiver hears nothing until the edit ends. The
  // submit in the same frame as the typing already carries that frame's text.
  EXPECT_THAT(steps(), ElementsAre("Receiver TakeText abde"));
}

TEST_F(Ui, TextAndImageChangesAreTracedOncePerChange) {
  auto& text = element<UiText>("Corner");
  auto& image = element<UiImage>("Corner");
  text.set_text("12");
  text.set_text("12");
  text.set_text("say \"hi\"");
  image.set_visible(false);
  image.set_visible(false);
  image.set_color(Color::rgba8(255, 128, 0));
  // Setting the same text again leaves no line, and quotes inside a text are escaped in the trace.
  EXPECT_THAT(lines("text"), ElementsAre("Corner \"12\"", R"(Corner "say \"hi\"")"));
  // The colour change is traced even though the image is hidden at that moment. Channels are
  // written from 0 to 255, with a full alpha when none was given.
  EXPECT_THAT(lines("sprite"), ElementsAre("Corner hidden", "Corner colour=255,128,0,255"));
}


// A dialog carries its own canvas to stand over a canvas drawn after its parent's (the settings buttons): it is
// visited in its own turn, once, covers the whole screen whatever its rectangle, and takes the finger there.
class UiCanvases : public EngineTest {};

TEST_F(UiCanvases, ACanvasInsideAnotherDrawsAndTakesTheFingerInItsOwnOrderOverTheWholeScreen) {
  load_scene(R"({"objects": [
    {"name": "Menu", "components": [{"type": "Canvas"}], "children": [
      {"name": "Dialog", "rect": {"size": [300, 200]}, "components": [{"type": "Canvas", "order": 6}, {"type": "Image"}]}
    ]},
    {"name": "Settings", "components": [{"type": "Canvas", "order": 5}], "children": [
      {"name": "Gear", "rect": {"size": [100, 100]}, "components": [{"type": "Button"}]}
    ]}
  ]})");
  world().set_screen_size(1440, 1080);
  step();
  std::vector<std::string> order;
  visit_ui(world(), [&](Object& o, UiCanvas&) { order.push_back(o.name()); });
  // Later in this list means drawn on top. Dialog is left out of its parent's turn and comes after
  // Gear, because its order 6 is above the 5 of Settings.
  EXPECT_THAT(order, ElementsAre("Menu", "Settings", "Gear", "Dialog"));
  const Rect dialog = *screen_rect(*world().find_any("Dialog"));
  EXPECT_FLOAT_EQ(dialog.size().x, 1440);
  EXPECT_FLOAT_EQ(dialog.size().y, 1080);
  // The point is the middle of the screen, where Gear stands as well, so the canvas order decides
  // which of the two gets the finger.
  EXPECT_EQ(ui_hit_test(world(), {720, 540}), world().find_any("Dialog"));
}

}  // namespace
}  // namespace eng::test
