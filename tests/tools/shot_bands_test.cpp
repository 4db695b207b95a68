// What a player hears of the twenty guns: every two guns' shots sound apart (third-octave spectra of five single
// shots each, rendered by paintball-sim), the sniper is the heaviest, and shots in a burst are never one sample
// played again. Also the measure itself, on signals whose spectrum is known.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <future>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "game/core/gun_catalogue.hpp"
#include "tools/shot_bands/five_shots.hpp"
#include "tools/shot_bands/third_octaves.hpp"

namespace {

namespace fs = std::filesystem;
using shot_bands::kBands;
using shot_bands::Spectrum;

class Scratch {
 public:
  Scratch() : path_(fs::temp_directory_path() / ("shot_bands_test_" + std::to_string(getpid()))) {
    fs::remove_all(path_);
  }
  ~Scratch() { fs::remove_all(path_); }
  [[nodiscard]] const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

std::vector<float> tone(double hz, double seconds) {
  std::vector<float> samples(static_cast<std::size_t>(seconds * 48000));
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / 48000));
  return samples;
}

TEST(ShotMeasure, ATonesPowerLandsInItsOwnBandAndTheRestIsFloored) {
  const auto samples = tone(1000, 1.0);
  const std::vector<double> onsets{0.1, 0.4};
  const Spectrum s = shot_bands::third_octaves(samples, 48000, onsets);
  const auto loudest = std::max_element(s.begin(), s.end()) - s.begin();
  EXPECT_EQ(loudest, 13) << "1 kHz is the band centred on " << shot_bands::band_centre_hz(13) << " Hz";
  EXPECT_NEAR(shot_bands::band_centre_hz(26), 20319, 1);
  EXPECT_EQ(s[0], shot_bands::kFloorDb);
  EXPECT_LT(s[17], -40) << "a Hann window keeps a tone out of bands four away";
  EXPECT_DOUBLE_EQ(shot_bands::distance_db(s, s), 0);

  Spectrum flat{};
  Spectrum dipped = flat;
  for (int k = 0; k < kBands; k += 3) dipped[k] = -6;  // 9 of 27 bands 6 dB down: RMS 6/sqrt(3)
  EXPECT_NEAR(shot_bands::distance_db(flat, dipped), 6 / std::sqrt(3.0), 1e-9);
}

TEST(ShotMeasure, OnsetsAreTheTimesOfTheTracedShots) {
  const std::string trace =
      "1.250 sound trigger shot_7 oneshot pitch=1 volume=1\n"
      "1.267 sound trigger trigger_release oneshot pitch=1 volume=1\n"
      "1.300 anim trigger trigger_back t=0 speed=1\n"
      "2.000 sound trigger shot_7 oneshot pitch=1.02 volume=0.9\n";
  EXPECT_EQ(shot_bands::shot_onsets(trace), (std::vector<double>{1.25, 2.0}));
}

// Every gun's five single shots, recorded side by side.
class Guns : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    scratch_ = new Scratch;
    std::vector<std::future<shot_bands::Recording>> runs;
    for (int p = 0; p < game::kGunCount; ++p)
      runs.push_back(std::async(std::launch::async, [p] {
        return shot_bands::record_five_shots(PAINTBALL_SIM, PAINTBALL_CONTENT, p, scratch_->path());
      }));
    for (auto& run : runs) recordings_.push_back(run.get());
  }
  static void TearDownTestSuite() {
    delete scratch_;
    recordings_.clear();
  }
  static Spectrum spectrum(int p) {
    const auto& r = recordings_[static_cast<std::size_t>(p)];
    return shot_bands::third_octaves(r.samples, r.sample_rate, r.onsets);
  }
  static inline Scratch* scratch_ = nullptr;
  static inline std::vector<shot_bands::Recording> recordings_;
};

TEST_F(Guns, EveryTwoGunsSoundAtLeastFourDecibelsApart) {
  std::vector<Spectrum> spectra;
  for (int p = 0; p < game::kGunCount; ++p) {
    ASSERT_EQ(recordings_[static_cast<std::size_t>(p)].onsets.size(), 5u) << game::gun_name(p) << " fires 5 shots";
    spectra.push_back(spectrum(p));
  }
  for (int a = 0; a < game::kGunCount; ++a)
    for (int b = a + 1; b < game::kGunCount; ++b)
      EXPECT_GE(shot_bands::distance_db(spectra[a], spectra[b]), 4.0)
          << game::gun_name(a) << " and " << game::gun_name(b) << " sound like the same gun";
}

TEST_F(Guns, TheSniperIsTheHeaviestAndTheSpeedballMarkersTheSnappiest) {
  // Where a gun's sound has its weight: the band of its loudest level.
  auto loudest_band = [](int p) {
    const Spectrum s = spectrum(p);
    return std::max_element(s.begin(), s.end()) - s.begin();
  };
  const int sniper = game::kGunCount - 1;
  ASSERT_EQ(game::gun_name(sniper), "Sniper_Paintball_gun_2");
  for (int p = 0; p < sniper; ++p)
    EXPECT_LT(loudest_band(sniper), loudest_band(p)) << "the sniper sounds heavier than " << game::gun_name(p);
  // The tournament speedball marker (position 0) and the one with the low loader (position 14): bright pops.
  for (int p : {0, 14}) EXPECT_GE(loudest_band(p), 20) << game::gun_name(p) << " is a snappy speedball marker";
}

TEST(Burst, NoShotOfAFullAutomaticBurstRepeatsTheOneBeforeAndEachIsVariedALittle) {
  Scratch scratch;
  // Position 0 starts with its safety off, fully automatic.
  const std::string script = "scene main\nstore-int setting_set 2\nopen-gun 0\nseconds 1\ntap btn_gun_meny_4\n"
                             "seconds 1.6\ntap btn_gun_meny_2\nseconds 0.6\nhold btn_gun_meny_1 1.5\nseconds 0.5\n";
  const auto burst = shot_bands::record(PAINTBALL_SIM, PAINTBALL_CONTENT, script, "burst", scratch.path());
  ASSERT_GE(burst.onsets.size(), 12u);

  // The first 30 ms of a shot: the same take at the same pitch would correlate fully with the shot before.
  const auto window = [&](double onset) {
    const auto at = static_cast<std::size_t>(std::lround(onset * burst.sample_rate));
    return std::vector<float>(burst.samples.begin() + static_cast<std::ptrdiff_t>(at),
                              burst.samples.begin() + static_cast<std::ptrdiff_t>(at + 1440));
  };
  for (std::size_t i = 1; i < burst.onsets.size(); ++i) {
    const auto a = window(burst.onsets[i - 1]), b = window(burst.onsets[i]);
    double ab = 0, aa = 0, bb = 0;
    for (std::size_t k = 0; k < a.size(); ++k) ab += a[k] * b[k], aa += a[k] * a[k], bb += b[k] * b[k];
    EXPECT_LT(ab / std::sqrt(aa * bb), 0.95) << "shot " << i << " sounds exactly like the one before";
  }

  // The trace gives each shot's pitch and level: within 3 % and 1.5 dB of the recipe's, and not all alike.
  std::vector<double> pitches, levels;
  std::istringstream lines(burst.trace);
  for (std::string line; std::getline(lines, line);) {
    if (line.find(" sound trigger shot_") == std::string::npos) continue;
    pitches.push_back(std::stod(line.substr(line.find("pitch=") + 6)));
    levels.push_back(20 * std::log10(std::stod(line.substr(line.find("volume=") + 7))));
  }
  ASSERT_EQ(pitches.size(), burst.onsets.size());
  for (std::size_t i = 0; i < pitches.size(); ++i) {
    EXPECT_NEAR(pitches[i], 1, 0.0301);
    EXPECT_NEAR(levels[i], 0, 1.501);
  }
  EXPECT_GT(*std::max_element(pitches.begin(), pitches.end()) - *std::min_element(pitches.begin(), pitches.end()),
            0.02);
  EXPECT_GT(*std::max_element(levels.begin(), levels.end()) - *std::min_element(levels.begin(), levels.end()), 1.0);
}

TEST(Cocking, TheToolbarsReloadSoundsItsTwoStrokesApartAndUnderTheShot) {
  Scratch scratch;
  const std::string script = "scene main\nstore-int setting_set 2\nopen-gun 0\nseconds 1\ntap btn_gun_meny_4\n"
                             "seconds 1.6\ntap btn_gun_meny_2\nseconds 0.6\ntap btn_gun_meny_1\nseconds 0.6\n";
  const auto run = shot_bands::record(PAINTBALL_SIM, PAINTBALL_CONTENT, script, "cocking", scratch.path());
  const auto back = shot_bands::shot_onsets(run.trace, "handle_back");
  const auto forward = shot_bands::shot_onsets(run.trace, "handle_forward");
  ASSERT_EQ(back.size(), 1u);
  ASSERT_EQ(forward.size(), 1u) << "one forward stroke is heard, not two on top of each other";
  EXPECT_NEAR(forward[0] - back[0], 0.15, 0.02);
  ASSERT_EQ(run.onsets.size(), 1u);

  const auto peak_db = [&](double from, double seconds) {
    const auto first = static_cast<std::size_t>(std::lround(from * run.sample_rate));
    const auto last = std::min(run.samples.size(), first + static_cast<std::size_t>(seconds * run.sample_rate));
    float peak = 0;
    for (std::size_t i = first; i < last; ++i) peak = std::max(peak, std::abs(run.samples[i]));
    return 20 * std::log10(peak);
  };
  const double shot = peak_db(run.onsets[0], 0.25);
  // The shot itself may be up to 1.5 dB off its recipe's level.
  EXPECT_NEAR(shot - peak_db(back[0], forward[0] - back[0]), 6, 2);
  EXPECT_NEAR(shot - peak_db(forward[0], 0.25), 6, 2);
}

}  // namespace
