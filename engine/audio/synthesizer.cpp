#include "engine/audio/synthesizer.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>

#include "engine/audio/biquad.hpp"
#include "engine/audio/noise_source.hpp"

namespace eng {

namespace {

constexpr double two_pi = 2.0 * std::numbers::pi;
// ln(1000): an exponential that falls 60 dB over `decay` seconds is exp(-ln1000 * t / decay).
constexpr double ln_1000 = 6.907755278982137;
// The largest sample a clip may hold, so that clips never sit exactly at full scale.
constexpr double max_peak = 0.99;

// Salts that keep the random streams of one layer apart from each other.
enum Stream : std::uint64_t { stream_source = 1, stream_level = 2, stream_filter = 100, stream_events = 200 };

/// A smooth random curve in 0..1: random values `hz` times a second, joined by cosine segments.
class Wander {
 public:
  Wander(std::uint64_t seed, double hz, double sample_rate)
      : random_(seed), step_(hz / sample_rate), from_(random_.unit()), to_(random_.unit()) {}

  /// The value now, then moves on by `samples`.
  double next(int samples = 1) {
    const double value = from_ + (to_ - from_) * (0.5 - 0.5 * std::cos(std::numbers::pi * at_));
    at_ += step_ * samples;
    while (at_ >= 1.0) {
      at_ -= 1.0;
      from_ = to_;
      to_ = random_.unit();
    }
    return value;
  }

 private:
  NoiseSource random_;
  double step_;
  double from_;
  double to_;
  double at_ = 0;
};

/// sin(phase) for a phase in 0..2π from a table: far cheaper than std::sin, and its error (under 1e-6) is below
/// what 16-bit output can show.
class SineTable {
 public:
  SineTable() {
    for (int i = 0; i <= size; ++i) {
      values_[i] = std::sin(two_pi * i / size);
    }
  }

  [[nodiscard]] double operator()(double phase) const {
    const double at = phase * (size / two_pi);
    const int index = std::min(static_cast<int>(at), size - 1);
    const double fraction = at - index;
    return values_[index] + fraction * (values_[index + 1] - values_[index]);
  }

 private:
  static constexpr int size = 4096;
  std::array<double, size + 1> values_{};
};

const SineTable table_sin;

/// The phase brought back into 0..2π.
double wrap_phase(double phase) { return phase - two_pi * std::floor(phase / two_pi); }

double wave_value(ToneLayer::Wave wave, double phase) {
  switch (wave) {
    case ToneLayer::Wave::sine:
      return table_sin(phase);
    case ToneLayer::Wave::square:
      return phase < std::numbers::pi ? 1.0 : -1.0;
  }
  return 0.0;
}

/// Adds `source` at `offset`, read `speed` times as fast (linear interpolation), scaled by `gain`.
/// With `grow` the target lengthens to hold it all; otherwise what falls past its end is dropped.
void add_at(std::vector<float>& target, std::size_t offset, const std::vector<float>& source, double speed, double gain,
            bool grow) {
  if (source.empty()) {
    return;
  }
  const auto count = static_cast<std::size_t>(std::floor(static_cast<double>(source.size() - 1) / speed)) + 1;
  if (grow && target.size() < offset + count) {
    target.resize(offset + count, 0.0F);
  }
  if (offset >= target.size()) {
    return;
  }
  const std::size_t end = std::min(count, target.size() - offset);
  const float* const from = source.data();
  const std::size_t size = source.size();
  float* const to = target.data() + offset;
  for (std::size_t i = 0; i < end; ++i) {
    const double position = static_cast<double>(i) * speed;
    const auto index = static_cast<std::size_t>(position);
    const double fraction = position - static_cast<double>(index);
    const double a = from[index];
    const double b = index + 1 < size ? from[index + 1] : 0.0;
    to[i] += static_cast<float>(gain * (a + fraction * (b - a)));
  }
}

}  // namespace

/// What one rendering of a layer is asked for: its noise seed, the pitch a note gives, and how long it may be.
struct Synthesizer::Instance {
  std::uint64_t seed = 0;
  double hz = 0;                      ///< a note's pitch for an instrument; 0 otherwise
  std::optional<std::size_t> length;  ///< forced length (a note's), in samples
  std::size_t room = 0;               ///< samples up to the end of the render, for layers that run until then
};

Synthesizer::Synthesizer(int sample_rate) : sample_rate_(sample_rate) {}

std::size_t Synthesizer::samples_for(double seconds) const {
  return static_cast<std::size_t>(std::llround(std::max(0.0, seconds) * sample_rate_));
}

std::size_t Synthesizer::clip_samples(const SoundRecipe& recipe) const {
  return std::max<std::size_t>(1, samples_for(recipe.length));
}

std::vector<float> Synthesizer::render(const SoundRecipe& recipe, std::uint64_t seed) const {
  const std::size_t length = clip_samples(recipe);
  const std::size_t overhang = recipe.seam == SoundRecipe::Seam::crossfade ? samples_for(recipe.crossfade) : 0;
  const bool wrap = recipe.seam == SoundRecipe::Seam::wrap;
  std::vector<float> samples(length + overhang, 0.0F);
  for (std::size_t i = 0; i < recipe.layers.size(); ++i) {
    const auto& layer = recipe.layers[i];
    const std::size_t start = samples_for(layer.start);
    Instance instance;
    instance.seed = NoiseSource::derive(seed, i);
    instance.room = start < samples.size() ? samples.size() - start : 0;
    if (instance.room == 0 && !wrap) {
      continue;
    }
    add_at(samples, start, render_layer(layer, instance), 1.0, 1.0, wrap);
  }

  switch (recipe.seam) {
    case SoundRecipe::Seam::wrap:
      // What rings on past the end is what the next time round hears at its start.
      for (std::size_t i = length; i < samples.size(); ++i) {
        samples[i % length] += samples[i];
      }
      break;
    case SoundRecipe::Seam::crossfade:
      // Equal-power fade: the start fades in under the overhang, so the end runs on into the start.
      for (std::size_t i = 0; i < overhang; ++i) {
        const double angle = 0.5 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(overhang);
        samples[i] = static_cast<float>(samples[i] * std::sin(angle) + samples[length + i] * std::cos(angle));
      }
      break;
    case SoundRecipe::Seam::none: {
      // A layer cut by the clip's end would click; the last millisecond fades out.
      const std::size_t fade = std::min<std::size_t>(length, samples_for(0.001));
      for (std::size_t i = 0; i < fade; ++i) {
        samples[length - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
      }
      break;
    }
  }
  samples.resize(length);

  double peak = 0;
  double energy = 0;
  for (const float sample : samples) {
    peak = std::max(peak, static_cast<double>(std::abs(sample)));
    energy += static_cast<double>(sample) * sample;
  }
  if (peak > 0) {
    double scale = 1.0;
    if (recipe.peak) {
      scale = *recipe.peak / peak;
    } else if (recipe.rms) {
      scale = *recipe.rms / std::sqrt(energy / static_cast<double>(samples.size()));
    }
    scale = std::min(scale, max_peak / peak);
    for (float& sample : samples) {
      sample = static_cast<float>(sample * scale);
    }
  }
  return samples;
}

double Synthesizer::work(const SoundRecipe& recipe) const {
  const std::size_t overhang = recipe.seam == SoundRecipe::Seam::crossfade ? samples_for(recipe.crossfade) : 0;
  const std::size_t length = clip_samples(recipe) + overhang;
  double total = 2.0 * static_cast<double>(length);  // the seam and the scaling
  for (const auto& layer : recipe.layers) {
    const std::size_t start = samples_for(layer.start);
    Instance instance;
    instance.room = start < length ? length - start : 0;
    std::size_t samples = 0;
    total += layer_work(layer, instance, samples);
  }
  return total;
}

double Synthesizer::layer_work(const SoundLayer& layer, const Instance& instance, std::size_t& samples) const {
  std::optional<std::size_t> fixed = instance.length;
  if (!fixed && layer.length) {
    fixed = samples_for(*layer.length);
  }
  const std::size_t count = fixed.value_or(instance.room);
  double source = 0;
  std::size_t natural = count;
  if (std::holds_alternative<NoiseLayer>(layer.source)) {
    source = static_cast<double>(count);
  } else if (const auto* tone = std::get_if<ToneLayer>(&layer.source)) {
    source = static_cast<double>(count) * static_cast<double>(tone->partials.size());
  } else if (const auto* notes = std::get_if<NotesLayer>(&layer.source)) {
    const double beat_seconds = 60.0 / notes->tempo;
    natural = 0;
    for (const auto& note : notes->notes) {
      Instance played;
      played.length =
          samples_for(notes->instrument->length.value_or(note.beats * beat_seconds + notes->instrument->envelope.release));
      std::size_t note_samples = 0;
      source += layer_work(*notes->instrument, played, note_samples) + static_cast<double>(note_samples);
      natural = std::max(natural, samples_for(note.beat * beat_seconds + notes->instrument->start) + note_samples);
    }
  } else if (const auto* scatter = std::get_if<ScatterLayer>(&layer.source)) {
    Instance event;
    std::size_t event_samples = 0;
    const double one = layer_work(*scatter->event, event, event_samples) + static_cast<double>(event_samples);
    // Pitched down, a copy is added over more samples than it has.
    const double stretch = std::exp2(scatter->vary_pitch / 12.0);
    double events = static_cast<double>(scatter->times.size());
    if (scatter->times.empty()) {
      events = 1.0 + scatter->rate * static_cast<double>(count) / sample_rate_;
    } else if (!fixed) {
      const double last = *std::max_element(scatter->times.begin(), scatter->times.end());
      natural = samples_for(last + scatter->event->start) + event_samples;
    }
    source = events * one * stretch;
  } else {
    const auto& recipe = *std::get<ShapeLayer>(layer.source).recipe;
    source = work(recipe);
    natural = clip_samples(recipe);
  }
  samples = fixed.value_or(natural);
  const double passes = 1.0 + 2.0 * static_cast<double>(layer.filters.size()) + static_cast<double>(layer.tremolo.size()) +
                        static_cast<double>(layer.drift.size());
  return source + passes * static_cast<double>(samples);
}

std::vector<float> Synthesizer::render_layer(const SoundLayer& layer, const Instance& instance) const {
  std::optional<std::size_t> fixed = instance.length;
  if (!fixed && layer.length) {
    fixed = samples_for(*layer.length);
  }
  const std::size_t count = fixed.value_or(instance.room);
  const std::uint64_t source_seed = NoiseSource::derive(instance.seed, stream_source);

  std::vector<float> samples;
  if (const auto* noise = std::get_if<NoiseLayer>(&layer.source)) {
    samples = render_noise(*noise, source_seed, count);
  } else if (const auto* tone = std::get_if<ToneLayer>(&layer.source)) {
    samples = render_tone(*tone, instance.hz > 0 ? instance.hz : tone->hz, count);
  } else if (const auto* notes = std::get_if<NotesLayer>(&layer.source)) {
    samples = render_notes(*notes, source_seed);
  } else if (const auto* scatter = std::get_if<ScatterLayer>(&layer.source)) {
    // Given times make their own length; random ones fill the room they have.
    samples =
        render_scatter(*scatter, source_seed, fixed || scatter->times.empty() ? std::optional(count) : std::nullopt);
  } else {
    samples = render(*std::get<ShapeLayer>(layer.source).recipe, source_seed);
  }
  if (fixed) {
    samples.resize(*fixed, 0.0F);
  }

  for (std::size_t i = 0; i < layer.filters.size(); ++i) {
    apply_filter(layer.filters[i], NoiseSource::derive(instance.seed, stream_filter + i), samples);
  }
  apply_level(layer, NoiseSource::derive(instance.seed, stream_level), samples);
  return samples;
}

std::vector<float> Synthesizer::render_noise(const NoiseLayer& noise, std::uint64_t seed, std::size_t count) const {
  NoiseSource random(seed);
  std::vector<float> samples(count);
  double b0 = 0;
  double b1 = 0;
  double b2 = 0;
  for (float& sample : samples) {
    const double white = random.white();
    switch (noise.color) {
      case NoiseLayer::Color::white:
        sample = static_cast<float>(white);
        break;
      case NoiseLayer::Color::pink:
        // Three leaky integrators spread over the octaves approximate a 1/f spectrum closely enough to hear.
        b0 = 0.99765 * b0 + white * 0.0990460;
        b1 = 0.96300 * b1 + white * 0.2965164;
        b2 = 0.57000 * b2 + white * 1.0526913;
        sample = static_cast<float>(0.25 * (b0 + b1 + b2 + white * 0.1848));
        break;
      case NoiseLayer::Color::brown:
        // A leaky integrator: the leak keeps the walk from drifting off.
        b0 = (b0 + 0.02 * white) / 1.02;
        sample = static_cast<float>(3.5 * b0);
        break;
    }
  }
  return samples;
}

std::vector<float> Synthesizer::render_tone(const ToneLayer& tone, double hz, std::size_t count) const {
  std::vector<float> samples(count);
  const double rate = sample_rate_;
  const double glide = tone.glide > 0 ? tone.glide * rate : static_cast<double>(std::max<std::size_t>(count, 1));
  const double log_sweep = std::log(tone.sweep);
  struct Running {
    double phase = 0;
    double level = 1;
    double fall = 1;  // per-sample factor of the partial's own decay
  };
  std::vector<Running> running(tone.partials.size());
  for (std::size_t k = 0; k < tone.partials.size(); ++k) {
    const double decay = tone.partials[k].decay;
    running[k].fall = decay > 0 ? std::exp(-ln_1000 / (decay * rate)) : 1.0;
  }
  const double radians_per_hz = two_pi / rate;
  // Partials above the Nyquist frequency would fold back as unrelated tones.
  const double highest_step = 0.48 * rate * radians_per_hz;
  constexpr double inaudible = 1e-6;

  if (tone.wave == ToneLayer::Wave::sine && tone.sweep == 1.0 && !tone.vibrato) {
    // A sine of steady pitch (most notes) follows sin(n w) = 2 cos(w) sin((n-1) w) - sin((n-2) w): two operations a
    // sample instead of a table lookup. The partials run side by side so that their chains overlap in the CPU.
    struct Oscillator {
      double twice_cos;
      double previous;
      double before;
      double level;
      double fall;
    };
    std::vector<Oscillator> oscillators;
    for (std::size_t k = 0; k < tone.partials.size(); ++k) {
      const double w = hz * tone.partials[k].ratio * radians_per_hz;
      if (w < highest_step) {
        oscillators.push_back(
            Oscillator{2.0 * std::cos(w), -std::sin(w), -std::sin(2.0 * w), tone.partials[k].gain, running[k].fall});
      }
    }
    Oscillator* const first = oscillators.data();
    Oscillator* const last = first + oscillators.size();
    float* const out = samples.data();
    for (std::size_t i = 0; i < count; ++i) {
      double value = 0;
      for (Oscillator* o = first; o != last; ++o) {
        const double next = o->twice_cos * o->previous - o->before;
        o->before = o->previous;
        o->previous = next;
        value += o->level * next;
        // Long notes would otherwise decay into denormal numbers, which are slow to compute with.
        o->level = o->level > inaudible ? o->level * o->fall : 0.0;
      }
      out[i] = static_cast<float>(value);
    }
    return samples;
  }

  for (std::size_t i = 0; i < count; ++i) {
    double f = hz;
    if (tone.sweep != 1.0) {
      f *= std::exp(log_sweep * std::min(static_cast<double>(i) / glide, 1.0));
    }
    if (tone.vibrato) {
      const double vibrato_phase = wrap_phase(two_pi * tone.vibrato->hz * static_cast<double>(i) / rate);
      f *= std::exp2(tone.vibrato->depth / 12.0 * table_sin(vibrato_phase));
    }
    const double step = f * radians_per_hz;
    double value = 0;
    for (std::size_t k = 0; k < tone.partials.size(); ++k) {
      const auto& partial = tone.partials[k];
      auto& state = running[k];
      const double partial_step = step * partial.ratio;
      if (partial_step < highest_step && state.level > inaudible) {
        value += partial.gain * state.level * wave_value(tone.wave, state.phase);
      }
      state.phase += partial_step;
      if (state.phase >= two_pi) {
        state.phase = wrap_phase(state.phase);
      }
      state.level *= state.fall;
    }
    samples[i] = static_cast<float>(value);
  }
  return samples;
}

std::vector<float> Synthesizer::render_notes(const NotesLayer& notes, std::uint64_t seed) const {
  const double beat_seconds = 60.0 / notes.tempo;
  const auto& instrument = *notes.instrument;
  std::vector<float> samples;
  for (std::size_t j = 0; j < notes.notes.size(); ++j) {
    const auto& note = notes.notes[j];
    Instance instance;
    instance.seed = NoiseSource::derive(seed, j);
    instance.hz = note.hz;
    instance.length = samples_for(instrument.length.value_or(note.beats * beat_seconds + instrument.envelope.release));
    const std::size_t at = samples_for(note.beat * beat_seconds + instrument.start);
    add_at(samples, at, render_layer(instrument, instance), 1.0, note.velocity, true);
  }
  return samples;
}

std::vector<float> Synthesizer::render_scatter(const ScatterLayer& scatter, std::uint64_t seed,
                                               std::optional<std::size_t> count) const {
  NoiseSource random(NoiseSource::derive(seed, stream_events));
  std::vector<double> times = scatter.times;
  if (times.empty()) {
    // Random arrivals: exponential gaps at the given rate.
    const double end = static_cast<double>(count.value_or(0)) / sample_rate_;
    for (double t = -std::log(1.0 - random.unit()) / scatter.rate; t < end;
         t += -std::log(1.0 - random.unit()) / scatter.rate) {
      times.push_back(t);
    }
  }
  std::vector<float> samples(count.value_or(0), 0.0F);
  for (std::size_t j = 0; j < times.size(); ++j) {
    const double speed = std::exp2(scatter.vary_pitch * (2.0 * random.unit() - 1.0) / 12.0);
    double gain = 1.0 - scatter.vary_gain * random.unit();
    if (!scatter.gains.empty()) {
      gain *= scatter.gains[j];
    }
    Instance instance;
    instance.seed = NoiseSource::derive(seed, j);
    const std::size_t at = samples_for(times[j] + scatter.event->start);
    add_at(samples, at, render_layer(*scatter.event, instance), speed, gain, !count.has_value());
  }
  return samples;
}

void Synthesizer::apply_filter(const Filter& filter, std::uint64_t seed, std::vector<float>& samples) const {
  constexpr int retune_every = 16;  // samples between coefficient updates of a moving cutoff
  Biquad biquad(filter.type, sample_rate_);
  const bool moves = filter.sweep != 1.0 || filter.drift.has_value();
  const double glide =
      filter.glide > 0 ? filter.glide * sample_rate_ : static_cast<double>(std::max<std::size_t>(samples.size(), 1));
  const double log_sweep = std::log(filter.sweep);
  std::optional<Wander> drift;
  if (filter.drift) {
    drift.emplace(seed, filter.drift->hz, sample_rate_);
  }
  biquad.tune(filter.hz, filter.q);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    if (moves && i % retune_every == 0) {
      double hz = filter.hz * std::exp(log_sweep * std::min(static_cast<double>(i) / glide, 1.0));
      if (drift) {
        hz *= std::exp2(filter.drift->depth * (2.0 * drift->next(retune_every) - 1.0));
      }
      biquad.tune(hz, filter.q);
    }
    samples[i] = static_cast<float>(biquad.process(samples[i]));
  }
}

void Synthesizer::apply_level(const SoundLayer& layer, std::uint64_t seed, std::vector<float>& samples) const {
  const double rate = sample_rate_;
  const auto& envelope = layer.envelope;
  const auto count = samples.size();
  const double seconds = static_cast<double>(count) / rate;
  const double decay_start = envelope.attack + envelope.hold;
  const double fall = envelope.decay > 0 ? std::exp(-ln_1000 / (envelope.decay * rate)) : 1.0;
  double decaying = 1.0;  // falls by `fall` each sample once the decay has begun
  struct Tremolo {
    double phase;  // of a cosine: full level at the start, dipping by `depth` once a cycle
    double step;
    double depth;
  };
  std::vector<Tremolo> tremolos;
  for (const auto& tremolo : layer.tremolo) {
    tremolos.push_back(Tremolo{0.5 * std::numbers::pi, two_pi * tremolo.hz / rate, tremolo.depth});
  }
  std::vector<Wander> drifts;
  for (std::size_t k = 0; k < layer.drift.size(); ++k) {
    drifts.emplace_back(NoiseSource::derive(seed, k), layer.drift[k].hz, rate);
  }
  float* const out = samples.data();
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / rate;
    double level = layer.gain;
    if (t < envelope.attack) {
      level *= t / envelope.attack;
    } else if (t > decay_start) {
      level *= envelope.sustain + (1.0 - envelope.sustain) * decaying;
      decaying *= fall;
    }
    if (envelope.release > 0 && t > seconds - envelope.release) {
      level *= std::max(0.0, (seconds - t) / envelope.release);
    }
    for (auto& tremolo : tremolos) {
      level *= 1.0 - tremolo.depth * (0.5 - 0.5 * table_sin(tremolo.phase));
      tremolo.phase += tremolo.step;
      if (tremolo.phase >= two_pi) {
        tremolo.phase = wrap_phase(tremolo.phase);
      }
    }
    for (std::size_t k = 0; k < drifts.size(); ++k) {
      level *= 1.0 - layer.drift[k].depth * drifts[k].next();
    }
    out[i] = static_cast<float>(out[i] * level);
  }
}

}  // namespace eng
