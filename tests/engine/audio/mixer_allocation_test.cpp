// Mixing runs on the audio thread, where a trip into the allocator can stall the device: this file replaces the
// global allocation functions to count what mix() allocates.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "engine/audio/mixer.hpp"

namespace {

std::atomic<bool> counting{false};
std::atomic<int> allocations{0};

void* allocate(std::size_t size) {
  if (counting) {
    ++allocations;
  }
  return std::malloc(size == 0 ? 1 : size);
}

}  // namespace

void* operator new(std::size_t size) {
  if (void* memory = allocate(size)) {
    return memory;
  }
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }

namespace eng {
namespace {

/// Allocations made while `action` runs.
template <typename Action>
int allocations_during(Action action) {
  allocations = 0;
  counting = true;
  action();
  counting = false;
  return allocations;
}

TEST(MixerAllocation, MixAllocatesNothingWhereNothingNewStarts) {
  auto clip = std::make_shared<SoundClip>();
  clip->samples.assign(4000, 0.2F);
  Mixer mixer(48000);
  std::vector<Mixer::VoiceId> ids;
  for (int i = 0; i < 40; ++i) {
    VoiceParams params;
    params.loop = i % 2 == 0;
    params.pitch = 0.6F + 0.03F * static_cast<float>(i);
    params.group = i % 4 == 0 ? "Forest" : "DefaultEff";
    ids.push_back(mixer.play(clip, params));
  }
  std::vector<float> out(4096);
  mixer.mix(out.data(), 512);  // voices start here, which may allocate

  EXPECT_EQ(allocations_during([&] {
              for (int i = 0; i < 20; ++i) {
                mixer.mix(out.data(), 512);  // one-shots end on the way
              }
            }),
            0);

  // Commands are queued on the main thread; taking and applying them on the audio thread allocates nothing.
  mixer.set_pitch(ids[0], 1.5F);
  mixer.set_volume(ids[2], 0.5F);
  mixer.stop(ids[4]);
  EXPECT_EQ(allocations_during([&] {
              mixer.mix(out.data(), 512);
              mixer.advance(512);
              mixer.mix(out.data(), 4096);  // longer than one block
            }),
            0);
}

}  // namespace
}  // namespace eng
