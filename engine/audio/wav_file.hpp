// Rendered sound in WAV files, for listening to clips and for checking them with outside tools.
// Called by tools, tests and hand-run checks; the game itself never writes or reads audio files.
#pragma once

#include <filesystem>
#include <vector>

namespace eng {

/// Writes `samples` (clamped to -1..1) as 16-bit PCM mono; throws std::runtime_error naming the file if it cannot.
void write_wav(const std::filesystem::path& file, const std::vector<float>& samples, int sample_rate);

/// A file as write_wav writes it (16-bit PCM mono), read back into samples.
struct WavData {
  int sample_rate = 0;
  std::vector<float> samples;
};
/// Reads a 16-bit PCM mono WAV file; throws std::runtime_error naming the file if it is not one.
[[nodiscard]] WavData read_wav(const std::filesystem::path& file);

}  // namespace eng
