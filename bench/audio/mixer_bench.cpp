// The mixer's cost for one 512-frame buffer (10.67 ms of sound at 48 kHz) with 32 overlapping pitched voices.
// The budget is 5% of the buffer's real-time length, about 0.53 ms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/audio/mixer.hpp"
#include "engine/audio/noise_source.hpp"

namespace {

constexpr int rate = 48000;
constexpr int frames = 512;
constexpr int voices = 32;

/// A shot-like clip: a noise burst over a falling tone, one second long so that voices overlap throughout.
eng::SoundClipPtr shot_clip() {
  auto clip = std::make_shared<eng::SoundClip>();
  eng::NoiseSource random(3);
  clip->samples.resize(rate);
  for (int i = 0; i < rate; ++i) {
    const double t = static_cast<double>(i) / rate;
    clip->samples[i] = static_cast<float>(std::exp(-8.0 * t) *
                                          (0.6 * random.white() + 0.4 * std::sin(2.0 * std::numbers::pi * 200.0 * t)));
  }
  return clip;
}

/// 32 looping voices at pitches spread over 0.6..1.9; `forest_share` of them through the "Forest" backdrop.
void mix_voices(benchmark::State& state, double forest_share) {
  eng::Mixer mixer(rate);
  const auto clip = shot_clip();
  for (int v = 0; v < voices; ++v) {
    eng::VoiceParams params;
    params.loop = true;
    params.pitch = 0.6F + 1.3F * static_cast<float>(v) / voices;
    params.volume = 0.8F;
    params.group = v < voices * forest_share ? "Forest" : "DefaultEff";
    mixer.play(clip, params);
  }
  std::vector<float> out(frames);
  mixer.mix(out.data(), frames);
  for (auto _ : state) {
    mixer.mix(out.data(), frames);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetLabel("budget 533 us: 5% of the buffer's 10.67 ms");
}

void BM_Mix32PitchedVoicesDry(benchmark::State& state) { mix_voices(state, 0.0); }
void BM_Mix32PitchedVoicesHalfForest(benchmark::State& state) { mix_voices(state, 0.5); }

BENCHMARK(BM_Mix32PitchedVoicesDry)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Mix32PitchedVoicesHalfForest)->Unit(benchmark::kMicrosecond);

}  // namespace
