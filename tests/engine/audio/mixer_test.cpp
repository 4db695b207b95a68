/*
 * Drives a Mixer by hand, with no audio device, and checks the samples it writes. Short synthetic
 * clips (constants, cosines, seeded noise) go in through play, mix_buffers pulls output in blocks
 * of 512 frames, and the result is compared with values worked out from the clip and
 * Mixer::headroom or measured by the helpers in signal_measure.hpp. Order matters throughout: a
 * command given between two mix calls shows from the first sample of the next one. The later tests
 * cover advance, commands from a second thread, and sounds whose samples arrive only after they
 * are played.
 */
#include "engine/audio/mixer.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <numbers>
#include <thread>
#include <vector>

#include "engine/audio/noise_source.hpp"
#include "signal_measure.hpp"

namespace eng {
namespace {

constexpr int rate = 48000;
constexpr int buffer = 512;

SoundClipPtr make_clip(std::vector<float> samples) {
  auto clip = std::make_shared<SoundClip>();
  clip->name = "test";
  // The clips share the mixer's rate, so at pitch 1 one clip frame becomes one output frame and
  // tests can compare by index.
  clip->sample_rate = rate;
  clip->samples = std::move(samples);
  return clip;
}

// A flat clip makes the output equal to the gain applied, so fades and ramps can be read straight
// off the samples.
SoundClipPtr constant_clip(float value, int frames) { return make_clip(std::vector<float>(frames, value)); }

SoundClipPtr cosine_clip(double hz, int frames, float amplitude) {
  std::vector<float> samples(frames);
  for (int i = 0; i < frames; ++i) {
    samples[i] = amplitude * static_cast<float>(std::cos(2.0 * std::numbers::pi * hz * i / rate));
  }
  return make_clip(std::move(samples));
}

/// A loud shot stand-in: full-scale noise falling away over `frames`.
SoundClipPtr burst_clip(int frames) {
  // The fixed seed gives the same noise on each call, which tests comparing two separate runs rely
  // on.
  NoiseSource random(7);
  std::vector<float> samples(frames);
  for (int i = 0; i < frames; ++i) {
    // The envelope falls from 1 to about e^-5, or 0.007, at the last frame, so the clip ends close
    // to silence.
    samples[i] = random.white() * static_cast<float>(std::exp(-5.0 * i / frames));
  }
  // Pins the first sample at full scale whatever the noise gave, so the loudest case for one clip
  // is present from the onset.
  samples[0] = 1.0F;
  return make_clip(std::move(samples));
}

/// Mixes `buffers` buffers and returns them one after the other.
std::vector<float> mix_buffers(Mixer& mixer, int buffers) {
  // One float per frame. The cast comes before the multiplication so that the size is computed in
  // std::size_t, not int.
  std::vector<float> out(static_cast<std::size_t>(buffers) * buffer);
  for (int b = 0; b < buffers; ++b) {
    mixer.mix(out.data() + static_cast<std::ptrdiff_t>(b) * buffer, buffer);
  }
  return out;
}

// A view, not a copy: the vector must outlive it, and from + count must not pass its end.
std::span<const float> part(const std::vector<float>& samples, std::size_t from, std::size_t count) {
  return std::span<const float>(samples).subspan(from, count);
}

// --- when a sound starts --------------------------------------------------------------------------------------

class MixerOnset : public ::testing::TestWithParam<int> {};

TEST_P(MixerOnset, SoundPlayedBeforeMixCallKStartsAtTheFirstSampleOfBufferK) {
  // With k = 0 nothing is mixed first and the peak of an empty vector is 0, so that case checks a
  // sound played before the very first mix call.
  const int k = GetParam();
  Mixer mixer(rate);
  const auto before = mix_buffers(mixer, k);
  EXPECT_EQ(test::peak(before), 0.0);

  // Four buffers long, so the clip cannot end within the one buffer examined and its last sample
  // must be at full level too.
  mixer.play(constant_clip(0.25F, 4 * buffer), VoiceParams{});
  std::vector<float> out(buffer);
  mixer.mix(out.data(), buffer);
  EXPECT_FLOAT_EQ(out[0], 0.25F * Mixer::headroom);
  EXPECT_FLOAT_EQ(out[buffer - 1], 0.25F * Mixer::headroom);
}

INSTANTIATE_TEST_SUITE_P(Buffers, MixerOnset, ::testing::Values(0, 1, 5));

// --- pitch, volume ----------------------------------------------------------------------------------------------

struct PitchCase {
  float pitch;
  double expected_hz;
};

class MixerPitch : public ::testing::TestWithParam<PitchCase> {};

// Twenty buffers are 10240 output frames. At pitch 2 they use 20480 of the clip's 48000 frames, so
// silence after the clip's end cannot disturb the measured frequency.
TEST_P(MixerPitch, ResamplesTheClipToTheRequestedPitch) {
  Mixer mixer(rate);
  VoiceParams params;
  params.pitch = GetParam().pitch;
  mixer.play(cosine_clip(440, rate, 0.5F), params);
  const auto out = mix_buffers(mixer, 20);
  // The tolerance is relative, 0.2 %, which is 0.88 Hz at 440 Hz.
  EXPECT_NEAR(test::zero_crossing_hz(out, rate), GetParam().expected_hz, GetParam().expected_hz * 0.002);
}

INSTANTIATE_TEST_SUITE_P(Pitches, MixerPitch,
                         ::testing::Values(PitchCase{1.0F, 440}, PitchCase{2.0F, 880}, PitchCase{0.5F, 220},
                                           PitchCase{1.25F, 550},
                                           // outside 0.5..2 the pitch is clamped
                                           PitchCase{3.0F, 880}, PitchCase{0.1F, 220}));

TEST(Mixer, SetPitchTakesEffectFromTheNextBuffer) {
  Mixer mixer(rate);
  const auto id = mixer.play(cosine_clip(440, rate, 0.5F), VoiceParams{});
  // The 5120 frames before the change and the 5120 after it are measured apart. Together they use
  // 5120 + 10240 = 15360 source frames, well inside the clip.
  const auto first = mix_buffers(mixer, 10);
  mixer.set_pitch(id, 2.0F);
  const auto second = mix_buffers(mixer, 10);
  EXPECT_NEAR(test::zero_crossing_hz(first, rate), 440, 1.0);
  EXPECT_NEAR(test::zero_crossing_hz(second, rate), 880, 2.0);
}

TEST(Mixer, HalfVolumeHalvesTheLevel) {
  Mixer full(rate);
  Mixer half(rate);
  VoiceParams params;
  full.play(cosine_clip(300, rate, 0.5F), params);
  // Volume is set before play, so the voice starts at half level with no ramp. A ramp down from
  // full would lift the ratio above 0.5.
  params.volume = 0.5F;
  half.play(cosine_clip(300, rate, 0.5F), params);
  const auto loud = mix_buffers(full, 8);
  const auto quiet = mix_buffers(half, 8);
  EXPECT_NEAR(test::rms(quiet) / test::rms(loud), 0.5, 1e-4);
}

TEST(Mixer, SetVolumeRampsOverOneBufferThenHolds) {
  Mixer mixer(rate);
  const auto id = mixer.play(constant_clip(0.5F, rate), VoiceParams{});
  // Puts the voice in mid-play at full level, so that the change of volume has a level to ramp
  // from.
  mix_buffers(mixer, 1);
  mixer.set_volume(id, 0.5F);
  const auto out = mix_buffers(mixer, 2);
  const float full = 0.5F * Mixer::headroom;
  EXPECT_NEAR(out[0], full, 1e-6);  // no jump at the change
  EXPECT_LT(out[buffer - 1], full);
  // The first sample of the second buffer is already at the target, so the ramp takes exactly the
  // 512 frames of the first.
  EXPECT_NEAR(out[buffer], full * 0.5F, 1e-6);
  EXPECT_NEAR(out[2 * buffer - 1], full * 0.5F, 1e-6);
}

// --- overlapping one-shots -----------------------------------------------------------------------------------

TEST(Mixer, OneShotsOfTheSameClipOverlapAndAdd) {
  // A falling ramp gives each index its own value. Neighbours differ by 0.00015 before headroom,
  // far more than the tolerance, so a voice one sample early or late would fail.
  std::vector<float> ramp(2000);
  for (int i = 0; i < 2000; ++i) {
    ramp[i] = 0.3F * (1.0F - static_cast<float>(i) / 2000.0F);
  }
  const auto clip = make_clip(ramp);
  Mixer mixer(rate);
  mixer.play(clip, VoiceParams{});
  mix_buffers(mixer, 1);
  mixer.play(clip, VoiceParams{});
  const auto out = mix_buffers(mixer, 2);
  for (int i = 0; i < 2 * buffer; ++i) {
    // The first voice is already 512 frames in when the second starts, so at output i they read
    // ramp[512 + i] and ramp[i]. Their sum peaks near 0.52 before headroom, low enough to leave
    // the limiter idle.
    ASSERT_NEAR(out[i], Mixer::headroom * (ramp[buffer + i] + ramp[i]), 1e-6) << "at " << i;
  }
}

TEST(Mixer, EveryShotOfAHeldFullAutomaticTriggerIsHeard) {
  // One shot every 0.07 s, each longer than the gap: each must still start on time, on top of the others.
  const auto shot = constant_clip(0.05F, rate / 5);
  Mixer mixer(rate);
  // 48000 * 7 / 100 = 3360 frames between shots of 9600 frames, so up to three sound at once. The
  // block is mixed in one call, which puts each onset on the first sample of a block.
  const int gap = rate * 7 / 100;
  std::vector<float> out;
  std::vector<float> block(gap);
  for (int shots = 0; shots < 10; ++shots) {
    mixer.play(shot, VoiceParams{});
    mixer.mix(block.data(), gap);
    out.insert(out.end(), block.begin(), block.end());
  }
  for (int shots = 1; shots < 10; ++shots) {
    const auto onset = static_cast<std::size_t>(shots * gap);
    // A new shot adds 0.05 times headroom at its onset. Older shots end between onsets, as 9600 is
    // no multiple of 3360, so no ending hides the step; 0.04 leaves room for rounding.
    EXPECT_GT(out[onset], out[onset - 1] + 0.04F * Mixer::headroom) << "shot " << shots;
  }
}

// --- looping, stopping, ending ---------------------------------------------------------------------------------

TEST(Mixer, LoopRepeatsTheClipSampleForSample) {
  // 480 Hz at 48000 Hz is 100 samples a period, so 1000 frames hold ten whole periods and the last
  // sample leads smoothly into the first.
  const auto clip = cosine_clip(480, 1000, 0.5F);
  Mixer mixer(rate);
  VoiceParams params;
  params.loop = true;
  const auto id = mixer.play(clip, params);
  const auto out = mix_buffers(mixer, 6);
  // The 3072 frames mixed pass the wrap at 1000, 2000 and 3000. A sample dropped or doubled there
  // would shift everything after it against i % 1000.
  for (std::size_t i = 0; i < out.size(); ++i) {
    ASSERT_FLOAT_EQ(out[i], Mixer::headroom * clip->samples[i % 1000]) << "at " << i;
  }
  EXPECT_TRUE(mixer.is_playing(id));
}

TEST(Mixer, PitchedLoopHasNoJumpAtTheWrap) {
  // The clip starts at its peak (a cosine), so reading past its end as silence would show as a step.
  const double hz = 480;
  const float amplitude = 0.5F;
  const float pitch = 1.3F;
  Mixer mixer(rate);
  VoiceParams params;
  params.loop = true;
  params.pitch = pitch;
  // 10000 frames are 100 whole periods, so the clip itself has no seam. At pitch 1.3 the wrap
  // falls between two output samples, where the interpolation has to join the clip's end to its
  // start.
  mixer.play(cosine_clip(hz, 10000, amplitude), params);
  const auto out = mix_buffers(mixer, 40);  // passes the wrap a few times
  // The steepest slope of the pitched cosine: 2 * pi * 480 * 1.3 / 48000 * 0.5 is about 0.041 per
  // sample, times headroom. A drop from the peak to silence would be some twelve times larger, so
  // the 2 % margin cannot hide one.
  const double steepest = 2.0 * std::numbers::pi * hz * pitch / rate * amplitude * Mixer::headroom;
  EXPECT_LT(test::max_step(out), steepest * 1.02);
}

TEST(Mixer, StopFadesOutAtOnceWithoutAClick) {
  Mixer mixer(rate);
  VoiceParams params;
  // A looped constant holds one level for as long as it plays, so any change in the output comes
  // from the stop.
  params.loop = true;
  const auto id = mixer.play(constant_clip(0.5F, 300), params);
  mix_buffers(mixer, 1);
  mixer.stop(id);
  // A stopped voice counts as not playing at once, though its fade is still to be mixed.
  EXPECT_FALSE(mixer.is_playing(id));
  const auto out = mix_buffers(mixer, 2);
  const float full = 0.5F * Mixer::headroom;
  EXPECT_NEAR(out[0], full, 1e-6);
  // The fade starts from the full level at out[0] and may not rise again on its way down.
  for (int i = 1; i < Mixer::stop_fade_frames; ++i) {
    ASSERT_LE(out[i], out[i - 1]);
  }
  EXPECT_EQ(test::peak(part(out, Mixer::stop_fade_frames, out.size() - Mixer::stop_fade_frames)), 0.0);
}

TEST(Mixer, AFadedVoiceRisesFromSilenceAndFallsAwayOverItsFadesWithoutAStep) {
  // Music between screens: a rise of four buffers, then a stop that falls away over six.
  Mixer mixer(rate);
  VoiceParams params;
  params.loop = true;
  // The rise lasts 2048 frames, so half level falls at frame 1024, the start of the third buffer.
  params.fade_in_frames = 4 * buffer;
  const auto id = mixer.play(constant_clip(0.5F, 300), params);
  const auto rise = mix_buffers(mixer, 6);
  const float full = 0.5F * Mixer::headroom;
  EXPECT_LT(rise[0], full * 0.01F);
  EXPECT_NEAR(rise[2 * buffer], full * 0.5F, full * 0.01F);
  EXPECT_NEAR(rise[5 * buffer], full, 1e-6);
  // The second argument sets the length of the fade in frames: 3072 here, with half level at frame
  // 1536.
  mixer.stop(id, 6 * buffer);
  EXPECT_FALSE(mixer.is_playing(id));
  const auto fall = mix_buffers(mixer, 8);
  EXPECT_NEAR(fall[3 * buffer], full * 0.5F, full * 0.01F);
  EXPECT_EQ(test::peak(part(fall, 6 * buffer, 2 * buffer)), 0.0);
  // Joining the two parts lets max_step also see the step from the last risen sample to the first
  // falling one.
  std::vector<float> whole = rise;
  whole.insert(whole.end(), fall.begin(), fall.end());
  // A linear rise moves by full / 2048 a sample and the longer fall by full / 3072, so the rise
  // sets the bound for both.
  EXPECT_LT(test::max_step(whole), full / (4 * buffer) * 1.01F) << "no step larger than the rise's";
}

TEST(Mixer, SoundStoppedBeforeItWasMixedIsNeverHeard) {
  Mixer mixer(rate);
  const auto id = mixer.play(constant_clip(0.5F, rate), VoiceParams{});
  mixer.stop(id);
  // Exactly zero, so a voice that has not been mixed yet leaves no fade-out behind when it is
  // stopped.
  EXPECT_EQ(test::peak(mix_buffers(mixer, 2)), 0.0);
}

struct EndCase {
  int clip_frames;
  float pitch;
  int buffers_while_playing;  // is_playing stays true through this many buffers, then turns false on the next
};

class MixerEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(MixerEnd, IsPlayingTurnsFalseInTheBufferWhereTheClipEnds) {
  const auto& c = GetParam();
  Mixer mixer(rate);
  VoiceParams params;
  params.pitch = c.pitch;
  // A one-shot: params.loop stays at its default, so the clip's length and the pitch alone decide
  // when it ends.
  const auto id = mixer.play(constant_clip(0.1F, c.clip_frames), params);
  EXPECT_TRUE(mixer.is_playing(id));
  mix_buffers(mixer, c.buffers_while_playing);
  EXPECT_TRUE(mixer.is_playing(id));
  mix_buffers(mixer, 1);
  EXPECT_FALSE(mixer.is_playing(id));
}

// A buffer uses 512 * pitch source frames. 1024 frames end exactly with the second buffer, while
// 1025 leave one frame for a third. At pitch 2 the first buffer covers 1024 frames, enough for a
// clip of 1000. At pitch 0.5 seven buffers cover 1792 of 2000 frames and the eighth finishes them.
INSTANTIATE_TEST_SUITE_P(Lengths, MixerEnd,
                         ::testing::Values(EndCase{1000, 1.0F, 1}, EndCase{1024, 1.0F, 1}, EndCase{1025, 1.0F, 2},
                                           EndCase{1000, 2.0F, 0}, EndCase{2000, 0.5F, 7}));

TEST(Mixer, OneShotEndsWithItsLastSample) {
  Mixer mixer(rate);
  mixer.play(constant_clip(0.25F, 700), VoiceParams{});
  const auto out = mix_buffers(mixer, 2);
  // Frame 699 is the clip's last and lies in the middle of the second buffer. It is still at full
  // level: a clip that runs out gets no fade, unlike one that is stopped.
  EXPECT_FLOAT_EQ(out[699], 0.25F * Mixer::headroom);
  EXPECT_EQ(test::peak(part(out, 700, out.size() - 700)), 0.0);
}

// --- output groups, limiting --------------------------------------------------------------------------------------

std::vector<float> click_through(const std::string& group) {
  Mixer mixer(rate);
  VoiceParams params;
  params.group = group;
  mixer.play(constant_clip(0.5F, 100), params);
  return mix_buffers(mixer, 100);  // a little over a second
}

TEST(Mixer, ForestGroupAddsATailThatDefaultEffDoesNot) {
  const auto dry = click_through("DefaultEff");
  const auto forest = click_through("Forest");
  const std::size_t after = rate / 20;  // 50 ms after a 2 ms click
  EXPECT_EQ(test::peak(part(dry, 100, dry.size() - 100)), 0.0);
  // The dry run is silent from sample 100 on, so energy found here, 50 ms after the start, comes
  // from the group's effect and not from the clip.
  EXPECT_GT(test::rms(part(forest, after, rate / 2)), 1e-3);
  // The backdrop dies away rather than ringing on.
  EXPECT_LT(test::rms(part(forest, forest.size() - rate / 10, rate / 10)),
            test::rms(part(forest, after, rate / 10)) * 0.1);
}

// Compares the two outputs sample for sample, so a group the mixer does not know may not change
// the sound in any way.
TEST(Mixer, UnknownGroupPlaysDry) { EXPECT_EQ(click_through("Cave"), click_through("DefaultEff")); }

TEST(Mixer, ThirtyTwoLoudOverlappingShotsStayWithinFullScale) {
  for (const char* group : {"DefaultEff", "Forest"}) {
    Mixer mixer(rate);
    VoiceParams params;
    params.group = group;
    // 12000 frames long, while the 32 shots start within 2048 frames, so they end up sounding
    // together and their sum far exceeds full scale.
    const auto shot = burst_clip(rate / 4);
    std::vector<float> out;
    std::vector<float> block(64);
    for (int i = 0; i < 32; ++i) {
      mixer.play(shot, params);
      mixer.mix(block.data(), 64);
      out.insert(out.end(), block.begin(), block.end());
    }
    // 15360 more frames outlast the last shot, which starts at frame 1984 and ends at 13984, so
    // the peak is taken over the whole pile-up.
    const auto tail = mix_buffers(mixer, 30);
    out.insert(out.end(), tail.begin(), tail.end());
    EXPECT_LE(test::peak(out), 1.0) << group;
    EXPECT_GT(test::peak(out), 0.7) << group;  // turned down, not silenced
  }
}

TEST(Mixer, SingleShotPassesTheLimiterUntouched) {
  // Headroom leaves one full-scale clip below the limiter's knee.
  EXPECT_LT(Mixer::headroom, SoftLimiter::knee);
  Mixer mixer(rate);
  const auto shot = burst_clip(buffer * 4);
  mixer.play(shot, VoiceParams{});
  const auto out = mix_buffers(mixer, 4);
  for (int i = 0; i < 4 * buffer; ++i) {
    // burst_clip starts at exactly 1.0, so this covers a full-scale sample. Headroom must be the
    // only gain applied, with no limiter shaping.
    ASSERT_FLOAT_EQ(out[i], shot->samples[i] * Mixer::headroom);
  }
}

// --- headless driving, determinism, ids -----------------------------------------------------------------------------

TEST(Mixer, AdvanceMovesVoicesOnExactlyAsMixDoes) {
  const auto clip = cosine_clip(330, 9000, 0.5F);
  // Starts the same two voices in the same order on either mixer and returns the one-shot's id.
  // The uneven pitches leave fractional read positions between buffers.
  auto start = [&](Mixer& mixer) {
    VoiceParams params;
    params.pitch = 1.37F;
    const auto one_shot = mixer.play(clip, params);
    params.loop = true;
    params.pitch = 0.73F;
    mixer.play(clip, params);
    return one_shot;
  };
  Mixer mixed(rate);
  Mixer advanced(rate);
  const auto a = start(mixed);
  const auto b = start(advanced);
  // Nine buffers at pitch 1.37 use about 6313 of the 9000 source frames, so the one-shot is still
  // playing. Ten more take it past the end.
  mix_buffers(mixed, 9);
  for (int i = 0; i < 9; ++i) {
    advanced.advance(buffer);
  }
  EXPECT_TRUE(mixed.is_playing(a));
  EXPECT_TRUE(advanced.is_playing(b));
  // Exact equality, so advance has to leave the same fractional position as mix, not merely a
  // close one.
  EXPECT_EQ(mix_buffers(mixed, 10), mix_buffers(advanced, 10));
  EXPECT_FALSE(mixed.is_playing(a));
  EXPECT_FALSE(advanced.is_playing(b));
}

TEST(Mixer, SamePlaysGiveTheSameSamples) {
  // Builds the mixer and the clip anew on each call, so nothing but the code itself can make the
  // two runs agree. Shots of 9600 frames start 1536 frames apart and overlap, at pitches from 0.8
  // to 1.35.
  auto run = [] {
    Mixer mixer(rate);
    VoiceParams params;
    params.group = "Forest";
    const auto shot = burst_clip(rate / 5);
    std::vector<float> out;
    for (int i = 0; i < 12; ++i) {
      params.pitch = 0.8F + 0.05F * static_cast<float>(i);
      mixer.play(shot, params);
      const auto block = mix_buffers(mixer, 3);
      out.insert(out.end(), block.begin(), block.end());
    }
    return out;
  };
  EXPECT_EQ(run(), run());
}

TEST(Mixer, IdsAreNeverReusedAndZeroMeansNoVoice) {
  Mixer mixer(rate);
  const auto clip = constant_clip(0.1F, 10);
  const auto first = mixer.play(clip, VoiceParams{});
  mix_buffers(mixer, 1);  // the first voice ends
  const auto second = mixer.play(clip, VoiceParams{});
  EXPECT_NE(first, 0U);
  // Ids grow, so an id kept after its voice has ended cannot come to mean a later voice.
  EXPECT_GT(second, first);
  // Neither a null clip nor one without samples starts a voice, and both give id 0.
  EXPECT_EQ(mixer.play(SoundClipPtr{}, VoiceParams{}), 0U);
  EXPECT_EQ(mixer.play(make_clip({}), VoiceParams{}), 0U);
  EXPECT_FALSE(mixer.is_playing(0));
  // Commands for id 0 or an ended voice must do nothing: the second voice is still playing at the
  // end.
  mixer.stop(0);
  mixer.set_pitch(first, 2.0F);  // an ended voice: ignored
  EXPECT_FALSE(mixer.is_playing(first));
  EXPECT_TRUE(mixer.is_playing(second));
}

TEST(Mixer, CommandsFromAnotherThreadWhileMixing) {
  Mixer mixer(rate);
  std::atomic<bool> done{false};
  std::thread audio([&] {
    std::vector<float> out(buffer);
    while (!done) {
      mixer.mix(out.data(), buffer);
      for (const float s : out) {
        // A failed ASSERT returns from this lambda only, which ends the thread, so the join below
        // still completes.
        ASSERT_LE(std::abs(s), 1.0F);
      }
    }
  });
  const auto clip = burst_clip(2000);
  std::vector<Mixer::VoiceId> ids;
  for (int i = 0; i < 400; ++i) {
    VoiceParams params;
    // Every third voice loops and would go on until stopped, so one-shots and loops are mixed side
    // by side.
    params.loop = i % 3 == 0;
    ids.push_back(mixer.play(clip, params));
    // i / 2 and i / 3 pick voices started earlier, which may have ended by now. The same id is
    // stopped several times over, so repeated commands race with the mixing too.
    mixer.set_pitch(ids[i / 2], 1.5F);
    mixer.stop(ids[i / 3]);
  }
  // Loops do not end by themselves, so each id is stopped here before the final check. No mix is
  // needed after it, as stop takes effect on is_playing at once.
  for (const auto id : ids) {
    mixer.stop(id);
  }
  // Must come before the join, since the thread mixes until it sees the flag.
  done = true;
  audio.join();
  for (const auto id : ids) {
    EXPECT_FALSE(mixer.is_playing(id));
  }
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

// A sound still being rendered when it is played: silent and playing until its samples arrive, then heard from
// its first sample; without output it moves on by its known length, so a headless run keeps time.
TEST(MixerPendingSound, StartsFromItsFirstSampleOnceRenderedAndNeverBlocks) {
  Mixer mixer(rate);
  auto sound = std::make_shared<PendingSound>("later", rate, buffer * 2);
  const auto id = mixer.play(sound, VoiceParams{});
  ASSERT_NE(id, 0U);
  // Two buffers are as long as the sound itself. If its time ran on while it waited, it would have
  // ended here.
  std::vector<float> waiting = mix_buffers(mixer, 2);
  EXPECT_TRUE(std::all_of(waiting.begin(), waiting.end(), [](float s) { return s == 0.0F; }));
  EXPECT_TRUE(mixer.is_playing(id)) << "still to be heard";

  sound->fulfil(constant_clip(0.5F, buffer * 2));
  // One buffer more than the sound's length, so the end is reached within this call.
  std::vector<float> heard = mix_buffers(mixer, 3);
  EXPECT_NEAR(heard[0], 0.5F * Mixer::headroom, 1e-3F) << "from its first sample";
  EXPECT_NEAR(heard[buffer * 2 - 1], 0.5F * Mixer::headroom, 1e-3F);
  EXPECT_FALSE(mixer.is_playing(id)) << "ended after its own length";
}

TEST(MixerPendingSound, AdvanceMovesItOnByItsKnownLengthAndAStopSilencesIt) {
  Mixer mixer(rate);
  const auto moved = mixer.play(std::make_shared<PendingSound>("later", rate, buffer), VoiceParams{});
  // 256 of 512 frames have passed after this call and 768 after the next. The samples are never
  // supplied, so the end comes from the announced length alone.
  mixer.advance(buffer / 2);
  EXPECT_TRUE(mixer.is_playing(moved));
  mixer.advance(buffer);
  EXPECT_FALSE(mixer.is_playing(moved)) << "its length has passed";

  auto sound = std::make_shared<PendingSound>("stopped", rate, buffer);
  const auto stopped = mixer.play(sound, VoiceParams{});
  (void)mix_buffers(mixer, 1);
  mixer.stop(stopped);
  // The samples arrive after the stop, and a clip at full scale makes any leak into the output
  // plain.
  sound->fulfil(constant_clip(1.0F, buffer));
  std::vector<float> after = mix_buffers(mixer, 1);
  EXPECT_TRUE(std::all_of(after.begin(), after.end(), [](float s) { return s == 0.0F; }))
      << "stopped before it was heard";
}

TEST(MixerPendingSound, AnOfflineMixerWaitsForTheRender) {
  Mixer mixer(rate);
  // Makes mix wait for missing samples, where by default it gives silence and goes on.
  mixer.wait_for_rendering(true);
  auto sound = std::make_shared<PendingSound>("later", rate, buffer);
  mixer.play(sound, VoiceParams{});
  // The lambda holds its own copy of the shared pointer. The pause lets mix normally reach the
  // sound before its samples exist, which is the case under test.
  std::thread renderer([sound] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    sound->fulfil(constant_clip(0.5F, buffer));
  });
  std::vector<float> out = mix_buffers(mixer, 1);
  // Joined only after the mix: joining first would have the samples ready and prove nothing about
  // waiting.
  renderer.join();
  EXPECT_NEAR(out[0], 0.5F * Mixer::headroom, 1e-3F);
}

}  // namespace
}  // namespace eng
