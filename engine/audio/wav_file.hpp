// Writing rendered sound to a WAV file, for listening to clips and for checking them with outside tools.
// Called by tools and hand-run checks; the game itself never writes audio.
#pragma once

#include <filesystem>
#include <vector>

namespace eng {

/// Writes `samples` (clamped to -1..1) as 16-bit PCM mono; throws std::runtime_error naming the file if it cannot.
void write_wav(const std::filesystem::path& file, const std::vector<float>& samples, int sample_rate);

}  // namespace eng
