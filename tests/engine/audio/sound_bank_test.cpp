// The real sound bank of the source tree: every recipe renders, and the clips the game needs sound as they should.
#include "engine/audio/sound_bank.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/content_error.hpp"
#include "signal_measure.hpp"

namespace eng {
namespace {

// The macro has to be defined by the build as the path of the source tree's sounds folder.
const std::filesystem::path sounds_dir = PAINTBALL_SOUNDS_DIR;

// Numbers are not padded: "shot_1", not "shot_01".
std::string numbered(const char* stem, int n) { return std::string(stem) + "_" + std::to_string(n); }

// Kept apart from the other names because these clips must also pass the test for seamless
// looping.
std::vector<std::string> loop_names() {
  return {"music_menu", "amb_forest", "amb_rain", "amb_wind", "amb_night", "amb_crowd"};
}

std::vector<std::string> required_names() {
  std::vector<std::string> names{"dry_click",  "trigger_release", "selector_click", "mag_out",     "mag_in",
                                 "mag_seated", "swipe_whoosh",    "refill_refused", "handle_back", "handle_forward",
                                 "bolt_catch", "shell_fall",      "round_fall",     "hammer_cock", "lid_open",
                                 "lid_close",  "hopper_fill",     "button_short",   "button_long", "settings_click",
                                 "smoke_hiss"};
  for (int n = 1; n <= 20; ++n) {
    names.push_back(numbered("shot", n));
  }
  for (int n = 1; n <= 13; ++n) {
    names.push_back(numbered("piano", n));
  }
  for (const auto& name : loop_names()) {
    names.push_back(name);
  }
  return names;
}

/// Seconds from a clip's loudest moment until its level (in 5 ms windows) stays 40 dB below it.
double ring_time(const SoundClip& clip) {
  // 48000 / 200 = 240 samples, or 5 ms. A shorter remainder at the clip's end is left out, and a
  // clip shorter than one window gives a ring time of 0.
  const std::size_t window = clip.sample_rate / 200;
  std::vector<double> levels;
  for (std::size_t at = 0; at + window <= clip.samples.size(); at += window) {
    levels.push_back(test::rms(std::span<const float>(clip.samples).subspan(at, window)));
  }
  const auto loudest = std::max_element(levels.begin(), levels.end());
  auto last_loud = loudest;
  for (auto it = loudest; it != levels.end(); ++it) {
    // 0.01 in level is 40 dB down. The scan runs to the end instead of stopping at the first quiet
    // window, so a clip that swells again counts as still ringing.
    if (*it > *loudest * 0.01) {
      last_loud = it;
    }
  }
  // Windows back to seconds: 30 windows after the loudest is 30 * 240 / 48000 = 0.15 s.
  return static_cast<double>(last_loud - loudest) * window / clip.sample_rate;
}

class SoundBankTest : public ::testing::Test {
 protected:
  // Rendered once for the whole suite: the music and the ambience take a moment in a sanitized build.
  static SoundBank& bank() {
    // Built on first use and kept until the program ends. Clips may already have been rendered by
    // an earlier test, so a test that needs an untouched bank makes its own.
    static SoundBank shared(sounds_dir);
    return shared;
  }
};

TEST_F(SoundBankTest, HoldsEveryClipTheGameNeeds) {
  const auto names = bank().names();
  // The binary search below is valid only on a sorted list, so the order is checked first.
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  for (const auto& name : required_names()) {
    EXPECT_TRUE(bank().has(name)) << name;
    EXPECT_TRUE(std::binary_search(names.begin(), names.end(), name)) << name;
  }
  // Shared shapes are not clips.
  EXPECT_FALSE(bank().has("shapes"));
  EXPECT_FALSE(bank().has("pneumatic_shot"));
}

TEST_F(SoundBankTest, EveryRecipeRendersWithinFullScaleAtTheLengthItAnnounces) {
  // Nothing is rendered in this bank. The lengths it gives come from the recipes and are compared
  // with the clips rendered by the shared bank.
  SoundBank unrendered(sounds_dir);
  for (const auto& name : bank().names()) {
    const auto clip = bank().get(name);
    ASSERT_TRUE(clip) << name;
    EXPECT_EQ(clip->name, name);
    EXPECT_EQ(clip->sample_rate, 48000) << name;
    ASSERT_FALSE(clip->samples.empty()) << name;
    // Needed besides the peak check: std::max in peak keeps the old value when compared with NaN,
    // so a NaN sample would pass unnoticed there.
    EXPECT_TRUE(std::all_of(clip->samples.begin(), clip->samples.end(), [](float s) { return std::isfinite(s); }))
        << name;
    const double loudest = test::peak(clip->samples);
    EXPECT_LT(loudest, 1.0) << name;
    // The lower bound catches a recipe that renders to near silence.
    EXPECT_GT(loudest, 0.05) << name;
    EXPECT_DOUBLE_EQ(unrendered.length_seconds(name), clip->seconds()) << name;
  }
}

// Compares pointers, not samples: the second call must hand back the very same clip.
TEST_F(SoundBankTest, GetRendersOnceAndKeepsTheClip) { EXPECT_EQ(bank().get("shot_1"), bank().get("shot_1")); }

TEST_F(SoundBankTest, RenderingDependsOnlyOnTheRecipeAndName) {
  // A second bank renders this clip first, whatever the shared one rendered before it, so noise
  // drawn from a sequence shared between clips would show as a difference.
  SoundBank other(sounds_dir);
  EXPECT_EQ(other.get("amb_rain")->samples, bank().get("amb_rain")->samples);
}

TEST_F(SoundBankTest, TwentyShotsAreTwentyDifferentSounds) {
  for (int a = 1; a <= 20; ++a) {
    // Starts at a + 1 so that each of the 190 pairs is compared once. get keeps its clips, so the
    // repeated calls do not render again.
    for (int b = a + 1; b <= 20; ++b) {
      EXPECT_NE(bank().get(numbered("shot", a))->samples, bank().get(numbered("shot", b))->samples) << a << " " << b;
    }
  }
}

TEST_F(SoundBankTest, SniperShotIsTheHeaviestAndSpeedballShotsTheSnappiest) {
  // shot_N is the shot of Paintball_gun_N; gun 2 is the sniper, guns 6, 10 and 19 speedball markers.
  double sniper = 0;
  double slowest_speedball = 0;
  double longest_other = 0;
  for (int n = 1; n <= 20; ++n) {
    const double ring = ring_time(*bank().get(numbered("shot", n)));
    if (n == 2) {
      sniper = ring;
    } else if (n == 6 || n == 10 || n == 19) {
      // Each group is reduced to its longest ring, so the checks below hold for each of its
      // members: the sniper outlasts all 16 others, and the slowest speedball shot takes under
      // half its time.
      slowest_speedball = std::max(slowest_speedball, ring);
    } else {
      longest_other = std::max(longest_other, ring);
    }
  }
  EXPECT_GT(sniper, longest_other);
  EXPECT_LT(slowest_speedball, sniper / 2);
  // Every shot is a pop, not a long bang.
  EXPECT_LT(sniper, 0.5);
}

TEST_F(SoundBankTest, AShotHasThreeTakesOfOneLengthWithNoiseOfTheirOwn) {
  const auto shot = bank().get("shot_7");
  // The clip itself is the first take and the two variants are the others.
  ASSERT_EQ(shot->variants.size(), 2u);
  for (const auto& take : shot->variants) {
    // With equal lengths and nearly equal peaks, one take can stand in for another without a
    // change in timing or loudness.
    EXPECT_EQ(take->samples.size(), shot->samples.size());
    EXPECT_NE(take->samples, shot->samples);
    EXPECT_NEAR(test::peak(take->samples), test::peak(shot->samples), 0.01) << "takes are equally loud";
  }
  EXPECT_NE(shot->variants[0]->samples, shot->variants[1]->samples);
  EXPECT_TRUE(bank().get("dry_click")->variants.empty());
}

TEST_F(SoundBankTest, PianoPlaysTheChromaticScaleFromC4ToC5) {
  for (int n = 1; n <= 13; ++n) {
    const auto clip = bank().get(numbered("piano", n));
    // Equal temperament: each semitone multiplies by the twelfth root of 2, so n = 10 gives 440 Hz
    // and n = 13 gives 523.25 Hz, an octave above C4.
    const double expected = 261.6256 * std::pow(2.0, (n - 1) / 12.0);
    // Skips the attack, where the pitch is less settled. The clip must hold at least 19200
    // samples, or subspan would run past its end.
    const auto window = std::span<const float>(clip->samples).subspan(4800, 14400);  // 0.1 s to 0.4 s
    // The search range of 200 to 700 Hz covers the whole scale. Semitones lie about 6 % apart, so
    // a tolerance of 1 % still tells a neighbouring key from the right one.
    EXPECT_NEAR(test::autocorrelation_hz(window, clip->sample_rate, 200, 700), expected, expected * 0.01)
        << "piano_" << n;
  }
}

TEST_F(SoundBankTest, LoopsAreSeamlessAndLongEnough) {
  for (const auto& name : loop_names()) {
    const auto clip = bank().get(name);
    EXPECT_TRUE(clip->seamless_loop) << name;
    const auto steps = test::sorted_steps(clip->samples);
    // When the clip loops, the last sample is followed by the first, so this is the step heard at
    // the wrap.
    const double seam = std::abs(clip->samples.front() - clip->samples.back());
    // The seam may be no larger than the 99.9 % quantile of the steps inside the clip, which hides
    // it among ordinary movement. With 480000 samples there are 479999 steps and the limit is the
    // one at index 479519. Multiplying before dividing keeps the integer index exact.
    EXPECT_LE(seam, steps[steps.size() * 999 / 1000]) << name;
    EXPECT_GE(clip->seconds(), 10.0) << name;
  }
  const double music = bank().get("music_menu")->seconds();
  EXPECT_GE(music, 20.0);
  EXPECT_LE(music, 40.0);
}

TEST_F(SoundBankTest, AmbienceSitsWellUnderTheShots) {
  // Starts at full scale, which the clips stay below, so the first shot replaces it.
  double quietest_shot = 1.0;
  for (int n = 1; n <= 20; ++n) {
    quietest_shot = std::min(quietest_shot, test::peak(bank().get(numbered("shot", n))->samples));
  }
  for (const auto& name : {"amb_forest", "amb_rain", "amb_wind", "amb_night", "amb_crowd"}) {
    const auto& samples = bank().get(name)->samples;
    EXPECT_LT(test::rms(samples), 0.05) << name;  // about -26 dBFS or quieter
    EXPECT_LT(test::peak(samples), quietest_shot * 0.5) << name;
  }
}

TEST_F(SoundBankTest, PrepareHandsOutTheLongMusicAtOnceAndAWorkerRendersIt) {
  // A bank of its own, because the shared one may have rendered the music already and the timing
  // would then show nothing.
  SoundBank fresh(sounds_dir);
  const auto started = std::chrono::steady_clock::now();
  PendingSoundPtr music = fresh.prepare("music_menu");
  const auto took = std::chrono::steady_clock::now() - started;
  ASSERT_NE(music, nullptr);
  EXPECT_LT(took, std::chrono::milliseconds(100)) << "reading a recipe, not rendering it";
  // The length in frames is known before any samples exist, so a mixer can keep time with the
  // sound while it is still pending.
  EXPECT_EQ(music->frames(), static_cast<std::size_t>(std::lround(fresh.length_seconds("music_menu") * 48000)));
  EXPECT_EQ(fresh.prepare("music_menu"), music) << "asked for once";
  // Blocks until the samples are there; the checks after it rely on the render being finished.
  SoundClipPtr rendered = music->wait();
  ASSERT_NE(rendered, nullptr);
  EXPECT_EQ(rendered->samples, bank().get("music_menu")->samples) << "the same samples as a render on the spot";
  EXPECT_TRUE(fresh.rendered());
}

TEST_F(SoundBankTest, WithoutRenderingAheadASoundIsRenderedWhenItsSamplesAreWanted) {
  SoundBank lazy(sounds_dir);
  // Has to come before prepare, which would otherwise hand the sound to a worker.
  lazy.render_ahead(false);
  PendingSoundPtr click = lazy.prepare("button_short");
  // ready returns at once, with null while there are no samples, whereas wait below brings about
  // the render.
  EXPECT_EQ(click->ready(), nullptr) << "nothing rendered on its own";
  EXPECT_TRUE(lazy.rendered()) << "a loading scene has nothing to wait for";
  SoundClipPtr rendered = click->wait();
  ASSERT_NE(rendered, nullptr);
  EXPECT_EQ(click->ready(), rendered.get());
  EXPECT_EQ(rendered->samples, bank().get("button_short")->samples) << "the same samples as a render ahead";
}

TEST(SoundBank, MissingOrBadRecipesFailNamingTheFile) {
  const auto folder = std::filesystem::temp_directory_path() / "audio_bank_bad";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  // Well-formed JSON with a frequency out of range, so the fault shows when the recipe is read and
  // not as a syntax error.
  std::ofstream(folder / "broken.json") << R"({"length": 1, "layers": [{"type": "tone", "hz": -5}]})";
  // Building the bank over a folder with a bad recipe succeeds; the error comes when that clip is
  // asked for.
  SoundBank bank(folder);

  EXPECT_FALSE(bank.has("missing"));
  // This path leads back to a file that exists, yet a name that climbs out of the folder must not
  // count as a clip.
  EXPECT_FALSE(bank.has("../audio_bank_bad/broken"));
  // has and names report which recipes are present, not whether they are valid.
  EXPECT_TRUE(bank.has("broken"));
  EXPECT_EQ(bank.names(), std::vector<std::string>{"broken"});
  try {
    (void)bank.get("missing");
    FAIL() << "expected a ContentError";
  } catch (const ContentError& error) {
    EXPECT_NE(std::string(error.what()).find("missing.json"), std::string::npos) << error.what();
  }
  try {
    (void)bank.get("broken");
    FAIL() << "expected a ContentError";
  } catch (const ContentError& error) {
    // The message must lead to the faulty key as well as the file, unlike the missing clip, where
    // the file name is enough.
    EXPECT_NE(std::string(error.what()).find("broken.json: /layers/0/hz"), std::string::npos) << error.what();
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace eng
