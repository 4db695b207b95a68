#include "engine/audio/wav_file.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>

namespace eng {

namespace {

// WAV fields are little-endian whatever the machine is.
void put_le(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) {
    out.push_back(static_cast<char>((value >> (8 * i)) & 0xFFU));
  }
}

}  // namespace

void write_wav(const std::filesystem::path& file, const std::vector<float>& samples, int sample_rate) {
  constexpr std::uint32_t bytes_per_sample = 2;
  const auto data_bytes = static_cast<std::uint32_t>(samples.size() * bytes_per_sample);
  std::string bytes;
  bytes.reserve(44 + data_bytes);
  bytes += "RIFF";
  put_le(bytes, 36 + data_bytes, 4);
  bytes += "WAVEfmt ";
  put_le(bytes, 16, 4);  // size of the format chunk
  put_le(bytes, 1, 2);   // PCM
  put_le(bytes, 1, 2);   // mono
  put_le(bytes, static_cast<std::uint32_t>(sample_rate), 4);
  put_le(bytes, static_cast<std::uint32_t>(sample_rate) * bytes_per_sample, 4);
  put_le(bytes, bytes_per_sample, 2);
  put_le(bytes, 16, 2);
  bytes += "data";
  put_le(bytes, data_bytes, 4);
  for (const float sample : samples) {
    const auto value = static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0F, 1.0F) * 32767.0F));
    put_le(bytes, static_cast<std::uint16_t>(value), 2);
  }

  std::ofstream stream(file, std::ios::binary | std::ios::trunc);
  stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!stream) {
    throw std::runtime_error("cannot write " + file.string());
  }
}

}  // namespace eng
