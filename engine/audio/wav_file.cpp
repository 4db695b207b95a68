/*
 * Converts float samples to the bytes of a mono 16-bit PCM WAV file and back. Writing builds the
 * whole file in memory before it touches the disk; reading loads the whole file, then walks its
 * chunks until the samples turn up. Both directions scale by 32767, so full scale survives a round
 * trip.
 */
#include "engine/audio/wav_file.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace eng {

namespace {

// WAV fields are little-endian whatever the machine is.
void put_le(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) {
    // Lowest byte first: 0xAC44 in two bytes goes out as 0x44, then 0xAC.
    out.push_back(static_cast<char>((value >> (8 * i)) & 0xFFU));
  }
}

std::uint32_t get_le(const std::string& in, std::size_t at, int bytes) {
  std::uint32_t value = 0;
  for (int i = 0; i < bytes; ++i) {
    // Going through unsigned char keeps a byte of 0x80 or more from being sign-extended into the
    // higher bits.
    value |= static_cast<std::uint32_t>(static_cast<unsigned char>(in[at + static_cast<std::size_t>(i)])) << (8 * i);
  }
  return value;
}

}  // namespace

void write_wav(const std::filesystem::path& file, const std::vector<float>& samples, int sample_rate) {
  constexpr std::uint32_t bytes_per_sample = 2;
  const auto data_bytes = static_cast<std::uint32_t>(samples.size() * bytes_per_sample);
  std::string bytes;
  bytes.reserve(44 + data_bytes);
  bytes += "RIFF";
  // The RIFF size leaves out its own eight leading bytes: 44 header bytes less 8 gives 36, plus
  // the data.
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
    // Clamping first keeps the product within 16 bits; -1.0 becomes -32767, so -32768 is never
    // written.
    const auto value = static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0F, 1.0F) * 32767.0F));
    put_le(bytes, static_cast<std::uint16_t>(value), 2);
  }

  std::ofstream stream(file, std::ios::binary | std::ios::trunc);
  stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!stream) {
    throw std::runtime_error("cannot write " + file.string());
  }
}

WavData read_wav(const std::filesystem::path& file) {
  std::ifstream stream(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
  const auto fail = [&file](const std::string& why) { return std::runtime_error(file.string() + ": " + why); };
  // An unopened file yields no bytes, so this must precede the header test to report the right
  // cause.
  if (!stream.is_open()) throw fail("cannot read");
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
    throw fail("not a WAV file");
  }
  WavData wav;
  // Chunks follow the header one after another: "fmt " describes the samples, "data" holds them.
  for (std::size_t at = 12; at + 8 <= bytes.size();) {
    const std::string id = bytes.substr(at, 4);
    const std::size_t size = get_le(bytes, at + 4, 4);
    const std::size_t body = at + 8;
    if (body + size > bytes.size()) throw fail("chunk \"" + id + "\" runs past the end");
    if (id == "fmt ") {
      // The size test comes first so that the fields read after it lie inside the chunk.
      if (size < 16 || get_le(bytes, body, 2) != 1 || get_le(bytes, body + 2, 2) != 1 ||
          get_le(bytes, body + 14, 2) != 16) {
        throw fail("not 16-bit PCM mono");
      }
      wav.sample_rate = static_cast<int>(get_le(bytes, body + 4, 4));
    } else if (id == "data") {
      // A rate of zero doubles as the sign that no format chunk has been seen.
      if (wav.sample_rate == 0) throw fail("samples before their format");
      wav.samples.reserve(size / 2);
      for (std::size_t i = 0; i + 1 < size; i += 2) {
        const auto value = static_cast<std::int16_t>(get_le(bytes, body + i, 2));
        wav.samples.push_back(static_cast<float>(value) / 32767.0F);
      }
      return wav;
    }
    // Chunks start at even offsets: a body of 5 bytes is followed by one padding byte.
    at = body + size + (size & 1U);
  }
  throw fail("no samples");
}

}  // namespace eng
