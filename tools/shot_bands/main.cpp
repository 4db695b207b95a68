// shot_bands: how far apart the twenty guns' shots sound. Records five single shots of each gun through
// paintball-sim --render-audio, prints each gun's third-octave spectrum and every pair's distance, closest first.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "five_shots.hpp"
#include "game/core/gun_catalogue.hpp"
#include "third_octaves.hpp"

namespace {

// Exit code 2 marks wrong arguments, while a failed recording ends with 1.
int usage() {
  std::cerr << "usage: shot_bands PAINTBALL_SIM CONTENT_DIR [SCRATCH_DIR]\n"
               "  records five single shots of every gun and prints their spectra and distances (dB)\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) return usage();
  const std::filesystem::path sim = argv[1];
  const std::filesystem::path content = argv[2];
  const std::filesystem::path scratch =
      argc == 4 ? std::filesystem::path(argv[3]) : std::filesystem::temp_directory_path() / "shot_bands";
  struct Gun {
    std::string name;
    std::string clip;
    shot_bands::Spectrum spectrum;
  };
  std::vector<Gun> guns;
  try {
    // Guns are added in menu order, so an index into `guns` is also the gun's position; the pair
    // list below depends on that.
    for (int p = 0; p < game::kGunCount; ++p) {
      const auto recording = shot_bands::record_five_shots(sim, content, p, scratch);
      // A missing or extra shot means the script did not work the gun as intended, so the run
      // stops before any table is printed.
      if (recording.onsets.size() != 5) {
        std::cerr << "position " << p << ": " << recording.onsets.size() << " shots heard, not 5\n";
        return 1;
      }
      guns.push_back({std::string(game::gun_name(p)), recording.clip,
                      shot_bands::third_octaves(recording.samples, recording.sample_rate, recording.onsets)});
    }
  } catch (const std::exception& e) {
    std::cerr << "shot_bands: " << e.what() << "\n";
    return 1;
  }

  std::printf("%-24s %-8s", "gun", "clip");
  // Centres and levels share the column width of 5, which keeps each level under its band's
  // frequency.
  for (int k = 0; k < shot_bands::kBands; ++k) std::printf(" %5.0f", shot_bands::band_centre_hz(k));
  std::printf("\n");
  for (const auto& gun : guns) {
    std::printf("%-24s %-8s", gun.name.c_str(), gun.clip.c_str());
    for (const double band : gun.spectrum) std::printf(" %5.1f", band);
    std::printf("\n");
  }

  // Holds indices into `guns` rather than copies, so sorting the pairs leaves the guns in place.
  struct Pair {
    double db;
    int a, b;
  };
  std::vector<Pair> pairs;
  // Starting b at a + 1 lists each pair once and never sets a gun against itself: 20 guns give 20
  // * 19 / 2 = 190 pairs.
  for (int a = 0; a < game::kGunCount; ++a)
    for (int b = a + 1; b < game::kGunCount; ++b)
      pairs.push_back({shot_bands::distance_db(guns[a].spectrum, guns[b].spectrum), a, b});
  // Smallest distance first puts the guns most easily confused at the top.
  std::sort(pairs.begin(), pairs.end(), [](const Pair& x, const Pair& y) { return x.db < y.db; });
  std::printf("\ndistances (dB), closest first:\n");
  for (const auto& pair : pairs)
    std::printf("%5.1f  position %2d %-24s position %2d %s\n", pair.db, pair.a, guns[pair.a].name.c_str(), pair.b,
                guns[pair.b].name.c_str());
  return 0;
}
