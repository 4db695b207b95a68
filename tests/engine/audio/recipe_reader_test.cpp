/*
 * Checks how RecipeReader turns JSON text into a recipe and how it refuses bad input. The fixture
 * writes a scratch folder holding a few shared shapes, which clips refer to by name and fill in
 * with parameters. A table of faulty clips is read from disk, and each must raise a ContentError
 * that names the file at fault and the place in it. The remaining tests parse valid text directly
 * and inspect the resulting layers, notes and length.
 */
#include "engine/audio/recipe_reader.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/content_error.hpp"

namespace eng {
namespace {

/// A scratch sounds folder with a few shapes, written fresh for each test.
class RecipeFolder : public ::testing::Test {
 protected:
  // Runs before each test. The folder carries the test's name, so tests running at the same time
  // do not share one, and remove_all clears what an interrupted run left behind; it is no error if
  // there is nothing.
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("audio_recipes_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_ / "shapes");
    // "$hz" and the like are replaced by the parameter of that name. hz and length have defaults,
    // while a null default, as for level, means the clip must supply a value.
    write("shapes/beep.json", R"({
      "params": {"hz": 440, "length": 0.2, "level": null},
      "length": "$length",
      "layers": [{"type": "tone", "hz": "$hz", "gain": "$level"}]
    })");
    // Valid JSON with a filter type the reader does not accept, so that faults inside a shape can
    // be told from faults in the clip using it.
    write("shapes/broken.json", R"({
      "length": 1,
      "layers": [{"type": "noise", "filter": {"type": "notch", "hz": 100}}]
    })");
    // Refers to itself, so following it without a check would not end.
    write("shapes/itself.json", R"({"length": 1, "layers": [{"type": "shape", "shape": "itself"}]})");
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::filesystem::path write(const std::string& name, const std::string& text) const {
    const auto file = folder_ / name;
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the path is returned.
    std::ofstream(file) << text;
    return file;
  }

  std::filesystem::path folder_;
};

// One faulty clip and the error expected for it. The label becomes part of the test's name, so it
// must be unique and hold only letters, digits and underscores.
struct BadRecipe {
  std::string label;
  std::string text;
  std::string file;   // the file the error must name
  std::string where;  // and the place in it
};

/// A clip whose one layer scatters an event that scatters an event ... `depth` times, each `times` times.
std::string nested_scatter(int depth, int times = 1) {
  std::string at = "0";
  // Builds the list of start times, such as "0,0,0" for three, so the event plays that many times
  // at once.
  for (int i = 1; i < times; ++i) at += ",0";
  std::string open, close;
  // Opening and closing parts grow together to keep the braces balanced. Depth 2 gives a scatter
  // whose event is a scatter whose event is the noise.
  for (int i = 0; i < depth; ++i) {
    open += R"({"type": "scatter", "times": [)" + at + R"(], "event": )";
    close += "}";
  }
  // The innermost noise states a length because an event without one is refused, which would hide
  // the fault the caller is after.
  return R"({"length": 1, "layers": [)" + open + R"({"type": "noise", "length": 0.01})" + close + "]}";
}

// Takes the parameter through WithParamInterface, since RecipeFolder already derives from
// ::testing::Test and TestWithParam would bring in a second copy of that base.
class BadRecipes : public RecipeFolder, public ::testing::WithParamInterface<BadRecipe> {};

TEST_P(BadRecipes, FailLoudlyNamingTheFileAndThePlace) {
  const auto& bad = GetParam();
  // Goes through a real file, not parse, because the message has to name the file.
  const auto file = write("clip.json", bad.text);
  try {
    (void)RecipeReader(folder_).read(file);
    FAIL() << "expected a ContentError";
  } catch (const ContentError& error) {
    const std::string message = error.what();
    EXPECT_NE(message.find(bad.file), std::string::npos) << message;
    // The place must follow the file name directly. It is matched as a beginning, so a case may
    // give just the first part of a path or message.
    EXPECT_NE(message.find(std::string(bad.file) + ": " + bad.where), std::string::npos) << message;
    // Matters for the cases with 100000 characters or levels, whose text must not be repeated
    // whole in the message.
    EXPECT_LT(message.size(), 800u) << "what the file holds is quoted cut short";
  }
}

// Faults in the text itself, such as a stray comma or 1e400, which no double can hold, are
// reported by line; faults in meaning by the path of keys. Nesting meets two limits: 40 levels are
// refused at a layer, 100000 already as text. The cost cases are valid key by key: 600 s at 10000
// events a second is 6 million one-second tones, and three levels of 1000 make 1000 * 1000 * 1000
// = a billion noises.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadRecipes,
    ::testing::Values(
        BadRecipe{"syntax", "{\n  \"length\": 1,\n  \"layers\": [,]\n}", "clip.json", "line 3"},
        BadRecipe{"not_a_frequency", R"({"length": 1, "layers": [{"type": "tone", "hz": "high"}]})", "clip.json",
                  "/layers/0/hz"},
        BadRecipe{"misspelt_key", R"({"length": 1, "layers": [{"type": "noise", "gian": 0.5}]})", "clip.json",
                  "/layers/0/gian"},
        BadRecipe{"unknown_layer", R"({"length": 1, "layers": [{"type": "drum"}]})", "clip.json", "/layers/0/type"},
        BadRecipe{"negative_time", R"({"length": 1, "layers": [{"type": "noise", "envelope": {"attack": -1}}]})",
                  "clip.json", "/layers/0/envelope/attack"},
        BadRecipe{"bad_note", R"({"layers": [{"type": "notes", "notes": ["C4:1", "E4:1 H4:1"],
                    "instrument": {"type": "tone"}}]})",
                  "clip.json", "/layers/0/notes/1"},
        BadRecipe{"instrument_with_pitch", R"({"layers": [{"type": "notes", "notes": "C4:1",
                    "instrument": {"type": "tone", "hz": 300}}]})",
                  "clip.json", "/layers/0/instrument/hz"},
        BadRecipe{"no_length", R"({"layers": [{"type": "noise"}]})", "clip.json", "/layers/0"},
        BadRecipe{"event_without_length", R"({"length": 1, "layers": [{"type": "scatter", "rate": 3,
                    "event": {"type": "noise"}}]})",
                  "clip.json", "/layers/0/event"},
        BadRecipe{"gains_not_matching", R"({"layers": [{"type": "scatter", "times": [0, 0.1], "gains": [1],
                    "event": {"type": "noise", "length": 0.01}}]})",
                  "clip.json", "/layers/0/gains"},
        BadRecipe{"crossfade_too_long", R"({"length": 1, "loop": {"seam": "crossfade", "seconds": 2},
                    "layers": [{"type": "noise"}]})",
                  "clip.json", "/loop/seconds"},
        BadRecipe{"missing_shape", R"({"shape": "nothing"})", "clip.json", "/shape"},
        BadRecipe{"unknown_parameter", R"({"shape": "beep", "params": {"level": 1, "volume": 2}})", "clip.json",
                  "/params/volume"},
        BadRecipe{"missing_parameter", R"({"shape": "beep", "params": {"hz": 300}})", "clip.json", "/"},
        // A bad value given for a shape's parameter is the clip's fault, at the parameter.
        BadRecipe{"bad_parameter_value", R"({"shape": "beep", "params": {"level": 1, "hz": "loud"}})", "clip.json",
                  "/params/hz"},
        // A fault inside the shape is the shape's own.
        BadRecipe{"broken_shape", R"({"shape": "broken"})", "broken.json", "/layers/0/filter/type"},
        BadRecipe{"layer_over_broken_shape", R"({"length": 1, "layers": [{"type": "shape", "shape": "broken"}]})",
                  "broken.json", "/layers/0/filter/type"},
        BadRecipe{"shape_using_itself", R"({"shape": "itself"})", "itself.json", "/layers/0"},
        BadRecipe{"number_beyond_a_double", "{\"length\": 1,\n \"layers\": [{\"type\": \"noise\", \"gain\": 1e400}]}",
                  "clip.json", "line 2: number overflow"},
        BadRecipe{"events_nested_deep", nested_scatter(40), "clip.json",
                  "/layers/0/event/event/event/event/event/event/event/event: layers are nested too deeply"},
        BadRecipe{"events_nested_very_deep", nested_scatter(100000), "clip.json", "line 1: arrays and objects nested"},
        // Within every limit of its keys, but rendering it would take minutes.
        BadRecipe{"too_slow_to_render", R"({"length": 600, "layers": [{"type": "scatter", "rate": 10000,
                    "event": {"type": "tone", "hz": 440, "length": 1, "partials": [{}, {}, {}, {}]}}]})",
                  "clip.json", "/: the clip would take about"},
        // Each level plays the one below a thousand times.
        BadRecipe{"events_multiplying", nested_scatter(3, 1000), "clip.json", "/: the clip would take about"},
        BadRecipe{"long_text_quoted_short",
                  R"({"length": 1, "layers": [{"type": "tone", "hz": ")" + std::string(100000, 'x') + R"("}]})",
                  "clip.json", "/layers/0/hz"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(RecipeFolder, ClipOverAShapeTakesItsParametersAndDefaults) {
  // Length is left out and falls back to the shape's 0.2, while level and hz come from the clip. A
  // frequency may be given as a note name: A3 is an octave below A4, so 220 Hz.
  const auto recipe = RecipeReader(folder_).parse(R"({"shape": "beep", "params": {"level": 0.5, "hz": "A3"}})", "clip");
  EXPECT_DOUBLE_EQ(recipe.length, 0.2);
  ASSERT_EQ(recipe.layers.size(), 1U);
  EXPECT_DOUBLE_EQ(recipe.layers[0].gain, 0.5);
  EXPECT_NEAR(std::get<ToneLayer>(recipe.layers[0].source).hz, 220.0, 1e-9);
}

TEST_F(RecipeFolder, ClipOverAShapeMayAddLayersOfItsOwn) {
  const auto recipe = RecipeReader(folder_).parse(
      R"({"shape": "beep", "params": {"level": 1}, "layers": [{"type": "noise", "gain": "$level"}]})", "clip");
  // The clip's own layer comes after the shape's and may use the shape's parameters, here
  // "$level".
  ASSERT_EQ(recipe.layers.size(), 2U);
  EXPECT_TRUE(std::holds_alternative<NoiseLayer>(recipe.layers[1].source));
}

TEST_F(RecipeFolder, NoteSequencesReadChordsRestsAndVelocities) {
  const auto recipe = RecipeReader(folder_).parse(
      R"({"layers": [{"type": "notes", "tempo": 120, "notes": "C4+E4:2 -:1 | A4:0.5:0.25",
          "instrument": {"type": "tone"}}]})",
      "clip");
  const auto& notes = std::get<NotesLayer>(recipe.layers[0].source);
  // C4 and E4 form a chord and count as two notes, A4 is the third. The rest "-" and the bar "|"
  // yield none.
  ASSERT_EQ(notes.notes.size(), 3U);
  EXPECT_NEAR(notes.notes[0].hz, 261.626, 1e-3);
  EXPECT_NEAR(notes.notes[1].hz, 329.628, 1e-3);
  // Both chord notes start on beat 0. The chord takes 2 beats and the rest 1, which puts A4 on
  // beat 3; its half beat brings the total to 3.5.
  EXPECT_DOUBLE_EQ(notes.notes[1].beat, 0.0);
  EXPECT_DOUBLE_EQ(notes.notes[2].beat, 3.0);
  EXPECT_DOUBLE_EQ(notes.notes[2].hz, 440.0);
  // The optional third field of a note is its velocity.
  EXPECT_DOUBLE_EQ(notes.notes[2].velocity, 0.25);
  EXPECT_DOUBLE_EQ(notes.total_beats, 3.5);
  // At tempo 120 a beat lasts 0.5 s, so 3.5 beats make 1.75 s. No length is given in the text, so
  // it comes from the notes.
  EXPECT_DOUBLE_EQ(recipe.length, 3.5 * 0.5);  // the clip lasts as long as its notes
}

}  // namespace
}  // namespace eng
