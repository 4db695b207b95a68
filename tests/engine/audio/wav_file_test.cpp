/*
 * Checks the WAV writer and reader through real files in the temporary directory: first the bytes
 * of a written file, field by field, then a round trip and the errors. The header is decoded here
 * without the reader, so a mistake shared by writer and reader would still show.
 */
#include "engine/audio/wav_file.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace eng {
namespace {

// Goes from the highest byte down: 0x44 0xAC gives 0xAC44 = 44100. The cast to unsigned keeps
// bytes above 0x7F from being sign-extended.
std::uint32_t le(const std::string& bytes, std::size_t at, int count) {
  std::uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) {
    value = (value << 8U) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  }
  return value;
}

TEST(WavFile, WritesSixteenBitMonoPcmWithClampedSamples) {
  const auto file = std::filesystem::temp_directory_path() / "audio_tests_write.wav";
  write_wav(file, {0.0F, 0.5F, -0.5F, 1.0F, -1.0F, 3.0F, -3.0F}, 44100);
  std::ifstream stream(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
  std::filesystem::remove(file);

  // A 44-byte header, then two bytes for each of the seven samples.
  ASSERT_EQ(bytes.size(), 44U + 7 * 2);
  EXPECT_EQ(bytes.substr(0, 4), "RIFF");
  // The RIFF size leaves out the tag and the size field itself: 58 - 8 = 50.
  EXPECT_EQ(le(bytes, 4, 4), bytes.size() - 8);
  EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(le(bytes, 20, 2), 1U);  // PCM
  EXPECT_EQ(le(bytes, 22, 2), 1U);  // mono
  EXPECT_EQ(le(bytes, 24, 4), 44100U);
  // Bytes per second: 44100 samples of two bytes.
  EXPECT_EQ(le(bytes, 28, 4), 88200U);
  EXPECT_EQ(le(bytes, 34, 2), 16U);
  EXPECT_EQ(bytes.substr(36, 4), "data");
  EXPECT_EQ(le(bytes, 40, 4), 14U);
  // Full scale is 32767, so 0.5 gives 16383.5, rounded away from zero to 16384. The inputs of 3
  // and -3 land on the same values as 1 and -1.
  const std::vector<std::int16_t> expected{0, 16384, -16384, 32767, -32767, 32767, -32767};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(static_cast<std::int16_t>(le(bytes, 44 + 2 * i, 2)), expected[i]) << "sample " << i;
  }
}

TEST(WavFile, UnwritablePathThrowsNamingIt) {
  try {
    write_wav("/nonexistent-folder/x.wav", {0.0F}, 48000);
    FAIL() << "expected an error";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("/nonexistent-folder/x.wav"), std::string::npos);
  }
}

TEST(WavFile, ReadsBackWhatItWroteAndRefusesOtherFiles) {
  const auto file = std::filesystem::temp_directory_path() / "audio_tests_read.wav";
  write_wav(file, {0.0F, 0.5F, -0.25F, 1.0F}, 48000);
  const WavData wav = read_wav(file);
  EXPECT_EQ(wav.sample_rate, 48000);
  ASSERT_EQ(wav.samples.size(), 4U);
  // One 16-bit step is about 0.00003, so the tolerance covers the rounding.
  for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(wav.samples[i], std::vector<float>({0, 0.5F, -0.25F, 1})[i], 1e-4);

  // The temporary stream closes at the end of this statement, so the new content is on disk before
  // the read.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << "RIFF\x04\0\0\0WAVE";
  EXPECT_THROW((void)read_wav(file), std::runtime_error);
  std::filesystem::remove(file);
  EXPECT_THROW((void)read_wav(file), std::runtime_error);
}

}  // namespace
}  // namespace eng
