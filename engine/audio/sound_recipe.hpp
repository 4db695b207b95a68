// The parsed form of a sound recipe: a clip length, a loudness target, a loop seam and layers of sound.
// Built by RecipeReader from content/sounds/*.json; rendered by Synthesizer. Times are seconds, levels are factors.
#pragma once

#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "engine/audio/biquad.hpp"

namespace eng {

struct SoundLayer;
struct SoundRecipe;

/// Level over a layer's life: linear attack, hold, exponential decay towards sustain, linear release at its end.
struct Envelope {
  double attack = 0;   ///< time from silence to full level
  double hold = 0;     ///< time at full level before the decay
  double decay = 0;    ///< time to fall 60 dB towards `sustain`; 0 keeps full level
  double sustain = 1;  ///< level the decay settles at
  double release = 0;  ///< time of the fade to silence at the layer's end
};

/// A periodic (tremolo, vibrato) or slowly wandering (drift) change, `hz` times a second by `depth`.
struct Wobble {
  double hz = 0;
  double depth = 0;  ///< level: fraction taken away at most; vibrato: semitones; filter drift: octaves
};

/// A filter over a layer, whose cutoff may sweep and drift.
struct Filter {
  Biquad::Type type = Biquad::Type::lowpass;
  double hz = 1000;             ///< cutoff, or band centre
  double q = 0.7071;            ///< resonance; a narrower band the higher it is
  double sweep = 1;             ///< cutoff ratio reached after `glide` (exponential)
  double glide = 0;             ///< 0: the whole layer
  std::optional<Wobble> drift;  ///< slow random wander of the cutoff, depth in octaves
};

/// Noise: white, pink (equal energy per octave) or brown (deep rumble).
struct NoiseLayer {
  enum class Color { white, pink, brown };
  Color color = Color::white;
};

/// One sine (or square) of a tone, at a multiple of its frequency.
struct Partial {
  double ratio = 1;  ///< frequency over the tone's
  double gain = 1;
  double decay = 0;  ///< time to fall 60 dB; 0 holds
};

/// An oscillator with partials; without `hz` it is an instrument whose pitch a note gives.
struct ToneLayer {
  enum class Wave { sine, square };
  Wave wave = Wave::sine;
  double hz = 0;                             ///< starting frequency; 0 in an instrument
  double sweep = 1;                          ///< frequency ratio reached after `glide` (exponential)
  double glide = 0;                          ///< 0: the whole layer
  std::optional<Wobble> vibrato;             ///< depth in semitones
  std::vector<Partial> partials{Partial{}};  ///< the fundamental alone unless given
};

/// One note of a sequence (a chord is several notes on the same beat).
struct NoteEvent {
  double beat = 0;      ///< start, in beats from the sequence start
  double beats = 1;     ///< how long it is held
  double hz = 0;        ///< its pitch
  double velocity = 1;  ///< its level, 0..1
};

/// A sequence of notes and chords played by one instrument layer.
struct NotesLayer {
  double tempo = 60;       ///< beats a minute
  double total_beats = 0;  ///< the sequence's length, rests included
  std::vector<NoteEvent> notes;
  std::shared_ptr<const SoundLayer> instrument;  ///< a tone layer that each note plays at its own pitch
};

/// One event layer repeated at given times or at random times, each copy varied in level and pitch.
struct ScatterLayer {
  std::vector<double> times;                ///< empty: random times at `rate`
  std::vector<double> gains;                ///< per given time; empty: 1
  double rate = 0;                          ///< events a second
  double vary_gain = 0;                     ///< a copy's level is scaled by 1 - vary_gain * u, u uniform in 0..1
  double vary_pitch = 0;                    ///< semitones either way
  std::shared_ptr<const SoundLayer> event;  ///< the layer each event plays
};

/// A whole recipe (a shape with its parameters) played as one layer.
struct ShapeLayer {
  std::shared_ptr<const SoundRecipe> recipe;
};

/// One layer of a recipe: a source of sound, filtered, then shaped in level.
struct SoundLayer {
  double start = 0;              ///< seconds into the clip (or into the note or event)
  std::optional<double> length;  ///< none: until the clip's end (or as long as its notes or events need)
  double gain = 1;
  Envelope envelope;
  std::vector<Filter> filters;  ///< applied in order
  std::vector<Wobble> tremolo;  ///< periodic dips in level
  std::vector<Wobble> drift;    ///< slow random dips in level (gusts, murmur)
  std::variant<NoiseLayer, ToneLayer, NotesLayer, ScatterLayer, ShapeLayer> source;
};

/// A whole clip: how long it is, how loud, how it loops, and its layers, summed.
struct SoundRecipe {
  /// How the end of a loop meets its start.
  enum class Seam {
    none,       ///< a one-shot
    crossfade,  ///< rendered longer, the overhang faded into the start (for steady beds)
    wrap,       ///< what rings past the end is added onto the start, as if played again (for music)
  };
  double length = 0;           ///< seconds
  std::optional<double> peak;  ///< scale so the loudest sample is this
  std::optional<double> rms;   ///< or so the average level is this
  Seam seam = Seam::none;
  double crossfade = 0;  ///< seconds of overhang faded into the start
  /// Takes of the clip, each with its own noise, so that a sound played again and again never repeats one sample.
  int variants = 1;
  static constexpr int max_variants = 8;
  std::vector<SoundLayer> layers;
};

}  // namespace eng
