// Five single shots of one gun, recorded by running paintball-sim with --render-audio on a script that loads the
// gun from its toolbar and pulls the trigger five times. Used by the shot_bands tool and the shot sound test.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace shot_bands {

/// What one run heard: the mixed output and the onsets of its shots.
struct Recording {
  std::string clip;  ///< the shot clip the trace names
  int sample_rate = 0;
  std::vector<float> samples;
  std::vector<double> onsets;
  std::string trace;  ///< the run's trace lines
};

/// The script that opens the gun at menu `position`, loads it, takes its safety off and fires five single shots
/// 0.6 s apart (each shot's sound has ended before the next).
[[nodiscard]] std::string five_shots_script(int position);

/// Runs `sim` (paintball-sim) on `script` over `content`, its files in `scratch` named after `name`; throws
/// std::runtime_error with the program's error output when it fails.
[[nodiscard]] Recording record(const std::filesystem::path& sim, const std::filesystem::path& content,
                               const std::string& script, const std::string& name,
                               const std::filesystem::path& scratch);

/// record() of five_shots_script(position).
[[nodiscard]] Recording record_five_shots(const std::filesystem::path& sim, const std::filesystem::path& content,
                                          int position, const std::filesystem::path& scratch);

}  // namespace shot_bands
