/*
 * Renders short JSON recipes into sample buffers and measures the sound that comes out: pitch,
 * level, onset, length, dependence on the seed, and how a loop joins its own start. One helper
 * parses and synthesises a recipe, another cuts a time window out of the buffer, and a third finds
 * where sound begins; the results go to the shared measuring functions. Every render builds its
 * own reader and synthesizer, so no state passes from one test to the next.
 */
#include "engine/audio/synthesizer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/recipe_reader.hpp"
#include "signal_measure.hpp"

namespace eng {
namespace {

// Seconds times this give a sample index: 0.1 s is sample 4800. The literal sample counts in the
// tests below rely on it.
constexpr int rate = 48000;

std::vector<float> render(const std::string& recipe, std::uint64_t seed = 1) {
  // Inline recipes use no shapes, so the folder is never read.
  const RecipeReader reader(std::filesystem::temp_directory_path());
  return Synthesizer(rate).render(reader.parse(recipe, "inline"), seed);
}

// The result is a view into `samples`, so the vector must outlive it.
std::span<const float> seconds(const std::vector<float>& samples, double from, double to) {
  const auto begin = static_cast<std::size_t>(from * rate);
  // Only the end is clamped to the buffer, so `from` must lie inside the clip; the unsigned
  // subtraction below needs begin <= end.
  const auto end = std::min(samples.size(), static_cast<std::size_t>(to * rate));
  return std::span<const float>(samples).subspan(begin, end - begin);
}

std::size_t first_sound(const std::vector<float>& samples, std::size_t from = 0) {
  for (std::size_t i = from; i < samples.size(); ++i) {
    if (std::abs(samples[i]) > 1e-4F) {
      return i;
    }
  }
  // Silence gives the buffer's size, an index no real onset can have.
  return samples.size();
}

TEST(Synthesizer, ToneSoundsAtItsFrequencyAndSweepsToTheRatio) {
  const auto steady = render(R"({"length": 0.5, "layers": [{"type": "tone", "hz": "A4"}]})");
  EXPECT_NEAR(test::zero_crossing_hz(steady, rate), 440.0, 0.5);
  const auto swept = render(R"({"length": 0.5, "layers": [{"type": "tone", "hz": 400, "sweep": 2, "glide": 0.1}]})");
  // The window opens after the 0.1 s glide is over, so only the settled pitch, 400 * 2 = 800, is
  // measured.
  EXPECT_NEAR(test::zero_crossing_hz(seconds(swept, 0.2, 0.45), rate), 800.0, 1.0);
}

TEST(Synthesizer, EnvelopeRisesOverTheAttackAndFallsSixtyDecibelsOverTheDecay) {
  const auto samples = render(R"({"length": 0.6, "layers": [{"type": "tone", "hz": 1000,
      "envelope": {"attack": 0.1, "decay": 0.2}}]})");
  // Ten milliseconds hold ten whole cycles at 1000 Hz, so the level hardly depends on the phase at
  // which the window starts.
  const double at_attack_end = test::rms(seconds(samples, 0.095, 0.105));
  EXPECT_LT(test::rms(seconds(samples, 0.0, 0.01)), at_attack_end * 0.1);
  // The decay ends at 0.1 + 0.2 = 0.3 s, the middle of this window. Sixty decibels down is an
  // amplitude ratio of 10^(-60/20) = 0.001.
  EXPECT_NEAR(test::rms(seconds(samples, 0.295, 0.305)) / at_attack_end, 0.001, 0.0005);
}

TEST(Synthesizer, ScatteredEventsStartAtTheirTimes) {
  const auto samples = render(R"({"length": 0.5, "layers": [{"type": "scatter", "times": [0.1, 0.3],
      "event": {"type": "tone", "hz": 500, "length": 0.05, "envelope": {"attack": 0.001}}}]})");
  EXPECT_EQ(first_sound(samples), 4800U + 1);  // the attack starts at zero
  // The search resumes at 0.15 s, where the first event (0.1 s plus 0.05 s long) is over, so what
  // it finds is the second one, at 0.3 * 48000 = 14400.
  EXPECT_EQ(first_sound(samples, 7200), 14400U + 1);
}

TEST(Synthesizer, NotesFollowTheTempo) {
  const auto samples = render(R"({"layers": [{"type": "notes", "tempo": 120, "notes": "C4:1 -:1 E4:1",
      "instrument": {"type": "tone", "envelope": {"attack": 0.001}}}]})");
  EXPECT_EQ(samples.size(), 72000U);  // three half-second beats
  EXPECT_NEAR(test::zero_crossing_hz(seconds(samples, 0.05, 0.45), rate), 261.63, 0.3);
  // The middle beat is a rest. The windows keep clear of the beat borders, so the neighbouring
  // notes cannot leak into a measurement.
  EXPECT_LT(test::peak(seconds(samples, 0.51, 0.99)), 1e-4);
  EXPECT_NEAR(test::zero_crossing_hz(seconds(samples, 1.05, 1.45), rate), 329.63, 0.3);
}

TEST(Synthesizer, PeakAndRmsTargetsSetTheLevel) {
  // The gain of 3 must not show in the result: the target decides the final level.
  const auto peaked = render(R"({"length": 0.3, "peak": 0.5, "layers": [{"type": "noise", "gain": 3}]})");
  EXPECT_NEAR(test::peak(peaked), 0.5, 1e-6);
  const auto average = render(R"({"length": 0.3, "rms": 0.05, "layers": [{"type": "noise", "color": "pink"}]})");
  EXPECT_NEAR(test::rms(average), 0.05, 1e-4);
  // Without a target, a recipe that would overflow is still brought inside full scale.
  const auto loud = render(R"({"length": 0.3, "layers": [{"type": "tone", "hz": 100, "gain": 5}]})");
  EXPECT_LT(test::peak(loud), 1.0);
}

TEST(Synthesizer, OneShotEndsInSilence) {
  const auto samples = render(R"({"length": 0.1, "layers": [{"type": "noise"}]})");
  EXPECT_EQ(samples.back(), 0.0F);
}

TEST(Synthesizer, NoiseDependsOnTheSeedOnly) {
  // The scatter gives a rate instead of listed times, and both layers are noise, so a random draw
  // that ignored the seed would break the equality below.
  const std::string recipe = R"({"length": 0.2, "layers": [{"type": "noise", "filter": {"type": "lowpass", "hz": 900}},
      {"type": "scatter", "rate": 20, "event": {"type": "noise", "length": 0.01}}]})";
  // Samples are compared exactly, without a tolerance.
  EXPECT_EQ(render(recipe, 5), render(recipe, 5));
  EXPECT_NE(render(recipe, 5), render(recipe, 6));
}

// The label becomes the end of the test's name, so it has to be unique and made of letters, digits
// or underscores.
struct SeamCase {
  const char* label;
  const char* recipe;
};

class SynthesizerSeam : public ::testing::TestWithParam<SeamCase> {};

TEST_P(SynthesizerSeam, LoopEndRunsIntoItsStart) {
  const auto samples = render(GetParam().recipe);
  const auto steps = test::sorted_steps(samples);
  const double seam = std::abs(samples.front() - samples.back());
  // The jump from the last sample to the first may be no larger than the step at the 99.9 %
  // position of the sorted steps; for 96000 steps that is index 95904. A click would stand out
  // above the clip's ordinary steps.
  EXPECT_LE(seam, steps[steps.size() * 999 / 1000]) << "seam " << seam;
  // Played twice in a row, the level around the seam is the level of the clip.
  std::vector<float> twice(samples.end() - rate / 10, samples.end());
  twice.insert(twice.end(), samples.begin(), samples.begin() + rate / 10);
  EXPECT_NEAR(test::rms(twice) / test::rms(samples), 1.0, 0.35);
}

INSTANTIATE_TEST_SUITE_P(
    Seams, SynthesizerSeam,
    ::testing::Values(SeamCase{"crossfade", R"({"length": 2, "loop": {"seam": "crossfade", "seconds": 0.5},
            "layers": [{"type": "noise", "color": "pink", "filter": {"type": "lowpass", "hz": 2000}}]})"},
                      // The last chord rings on past the end; wrapped, it is heard under the first.
                      SeamCase{"wrap", R"({"loop": {"seam": "wrap"}, "layers": [{"type": "notes", "tempo": 120,
            "notes": "C4+G4:1 A3+E4:1 F3+C4:1 G3+D4:1",
            "instrument": {"type": "tone", "envelope": {"attack": 0.05, "release": 0.4}}}]})"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(Synthesizer, WrappedLoopCarriesTheTailIntoTheStart) {
  const auto samples = render(R"({"loop": {"seam": "wrap"}, "layers": [{"type": "notes", "tempo": 60,
      "notes": "-:1 A4:1", "instrument": {"type": "tone", "envelope": {"release": 0.5}}}]})");
  // Two one-second beats give 96000 samples: the release after the last note adds nothing to the
  // length of a wrapped loop.
  ASSERT_EQ(samples.size(), 96000U);
  // The first beat is a rest, so a 440 Hz tone here can only be the release of the A4 that ended
  // the clip. The window stays within the 0.5 s release.
  EXPECT_NEAR(test::zero_crossing_hz(seconds(samples, 0.0, 0.4), rate), 440.0, 1.0);
}

}  // namespace
}  // namespace eng
