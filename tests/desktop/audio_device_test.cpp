/*
 * Runs the audio device on SDL's dummy and disk drivers and on a driver name that does not exist,
 * so no sound hardware is needed. Each test chooses its driver through the environment before it
 * constructs the device. The callbacks count their calls in atomics, since they run on another
 * thread, and the tests wait for that count before judging the output.
 */
#include "apps/desktop/audio_device.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace desktop {
namespace {

/// Waits, for as long as a slow machine needs, until the audio thread has called in `calls` times.
bool wait_for(const std::atomic<int>& calls, int wanted) {
  // The deadline only ends a hang; a steady clock keeps changes of the wall clock out of it.
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (calls.load() < wanted) {
    if (std::chrono::steady_clock::now() > give_up) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

TEST(AudioDevice, OpensTheDummyOutputAndPullsSmallBuffers) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  // Declared before the device so that they outlive it and its callback.
  std::atomic<int> calls{0}, largest{0};
  AudioDevice device([&](float* mono, int frames) {
    std::fill_n(mono, frames, 0.f);
    largest = std::max(largest.load(), frames);
    ++calls;
  });
  ASSERT_TRUE(device.is_open());
  EXPECT_TRUE(device.channels() == 1 || device.channels() == 2);
  EXPECT_GT(device.buffer_frames(), 0);
  EXPECT_LE(device.buffer_frames(), AudioDevice::kMaxBufferFrames);
  ASSERT_TRUE(wait_for(calls, 3));
  EXPECT_LE(largest.load(), AudioDevice::kMaxBufferFrames);
}

TEST(AudioDevice, CopiesMonoToBothChannels) {
  // SDL's disk driver writes what it is given to a file: float32 frames, interleaved.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("desktop_audio_" + std::to_string(getpid()) + ".raw");
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", "1", 1);
  // Kept outside the block, which destroys the device before the file is read.
  int channels = 0;
  {
    std::atomic<int> calls{0};
    AudioDevice device([&](float* mono, int frames) {
      // Alternating 0.25 and 0.75, both exact in binary, makes neighbouring mono samples differ,
      // so a missing copy to the second channel shows.
      for (int i = 0; i < frames; ++i) mono[i] = 0.25f + 0.5f * static_cast<float>(i % 2);
      ++calls;
    });
    ASSERT_TRUE(device.is_open());
    channels = device.channels();
    ASSERT_TRUE(wait_for(calls, 4));
  }
  std::ifstream in(file, std::ios::binary);
  std::vector<float> samples;
  for (float s; in.read(reinterpret_cast<char*>(&s), sizeof s);) samples.push_back(s);
  std::filesystem::remove(file);
  ASSERT_GE(channels, 1);
  int sounding = 0;
  for (std::size_t f = 0; f + channels <= samples.size(); f += channels) {
    if (samples[f] == 0) continue;  // silence written while the device was starting
    ++sounding;
    EXPECT_TRUE(samples[f] == 0.25f || samples[f] == 0.75f);
    if (channels >= 2) {
      ASSERT_EQ(samples[f + 1], samples[f]) << "frame " << f / channels;
    }
  }
  // Without this, a file of silence would pass, as zero frames are skipped.
  EXPECT_GT(sounding, 0);
}

TEST(AudioDevice, RunsSilentWithoutAnOutput) {
  setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  std::atomic<int> calls{0};
  AudioDevice device([&](float*, int) { ++calls; });
  EXPECT_FALSE(device.is_open());
  EXPECT_EQ(device.channels(), 0);
  device.set_playing(true);
  device.lock();
  device.unlock();
  EXPECT_EQ(calls.load(), 0);
}

}  // namespace
}  // namespace desktop
