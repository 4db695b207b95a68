/*
 * Writes a script of button taps for one gun, runs the simulator on it through the shell, and
 * gathers the sound and trace into a Recording. record_five_shots() joins the two halves:
 * five_shots_script() makes the text and record() does the run. The files of a run share one name
 * in the scratch folder, so a second run with the same name overwrites the first.
 */
#include "five_shots.hpp"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/audio/wav_file.hpp"
#include "game/core/gun_catalogue.hpp"
#include "third_octaves.hpp"

namespace shot_bands {

namespace {

// Numbers that end the toolbar buttons' object names; kLock is also what the catalogue is asked
// about.
constexpr int kFire = 1, kReload = 2, kLock = 3, kClip = 4;

std::string button(int i) { return "btn_gun_meny_" + std::to_string(i); }

// A file that cannot be opened reads as an empty string.
std::string slurp(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

std::string five_shots_script(int position) {
  std::ostringstream s;
  // A first start (menu positions in catalogue order), past the settings panels that greet the first gun.
  s << "scene main\nstore-int setting_set 2\n";
  s << "open-gun " << position << "\nseconds 1\n";
  s << "tap " << button(kClip) << "\nseconds 1.6\ntap " << button(kReload) << "\nseconds 0.6\n";
  // Guns that start safe: one press of LOCK gives single shots.
  if (game::shows_toolbar_button(position, kLock)) s << "tap " << button(kLock) << "\nseconds 0.4\n";
  // The last shot is followed by a pause too, so its sound is recorded beyond the 0.25 s that the
  // spectrum measures.
  for (int shot = 0; shot < 5; ++shot) s << "tap " << button(kFire) << "\nseconds 0.6\n";
  return s.str();
}

Recording record_five_shots(const std::filesystem::path& sim, const std::filesystem::path& content, int position,
                            const std::filesystem::path& scratch) {
  return record(sim, content, five_shots_script(position), "position_" + std::to_string(position), scratch);
}

Recording record(const std::filesystem::path& sim, const std::filesystem::path& content, const std::string& script,
                 const std::string& name, const std::filesystem::path& scratch) {
  std::filesystem::create_directories(scratch);
  const auto script_file = scratch / (name + ".script");
  const auto wav = scratch / (name + ".wav");
  const auto trace = scratch / (name + ".trace");
  const auto errors = scratch / (name + ".err");
  // The temporary stream closes at the end of this statement, so the script is complete on disk
  // before the simulator starts.
  std::ofstream(script_file) << script;
  const std::string command = sim.string() + " --trace --content " + content.string() + " --render-audio " +
                              wav.string() + " " + script_file.string() + " >" + trace.string() + " 2>" +
                              errors.string();
  const int status = std::system(command.c_str());
  // The status is in wait() form: a run ended by a signal fails the first test, a non-zero exit
  // code the second.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error("paintball-sim failed on " + name + ": " + slurp(errors));
  }
  const std::string lines = slurp(trace);
  Recording recording;
  const auto audio = eng::read_wav(wav);
  recording.sample_rate = audio.sample_rate;
  recording.samples = audio.samples;
  recording.onsets = shot_onsets(lines);
  recording.trace = lines;
  // Takes the clip from the first shot played on `trigger`, up to the next space; without such a
  // line `clip` stays empty. The onsets above are counted whatever the object.
  if (const auto at = lines.find(" sound trigger shot_"); at != std::string::npos) {
    const auto from = at + std::string(" sound trigger ").size();
    recording.clip = lines.substr(from, lines.find(' ', from) - from);
  }
  return recording;
}

}  // namespace shot_bands
