// A program that saves the settings store over and over, for the kill and concurrency tests of
// store_processes_test.cpp. Every value it writes can be checked against the others in the same file.
//   store_worker forever FOLDER          save generation after generation until killed ("saving" once begun)
//   store_worker for SECONDS FOLDER NAME save as writer NAME for SECONDS, reading the file back after each save
// Exit status: 0 done, 3 the store it opened was damaged or inconsistent, 4 a save failed, 2 bad arguments.
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>

#include "engine/log.hpp"
#include "engine/settings_store.hpp"
#include "tests/engine/store_payload.hpp"

namespace {

using eng::test::payload;

/// Opens the store and checks that what it holds is one writer's one generation, whole.
bool opens_whole(const std::filesystem::path& file) {
  eng::Log log;
  bool damaged = false;
  log.add_sink([&](eng::LogLevel level, std::string_view text) {
    if (level == eng::LogLevel::error) {
      std::cerr << "store_worker: " << text << "\n";
      damaged = true;
    }
  });
  eng::SettingsStore store(file, log);
  if (damaged) return false;
  if (!store.has_key("generation")) return true;  // nothing saved yet
  const bool whole = store.get_string("payload") ==
                     payload(store.get_string("writer"), store.get_int("generation"));
  if (!whole) std::cerr << "store_worker: the payload does not match its generation\n";
  return whole;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (!((mode == "forever" && argc == 3) || (mode == "for" && argc == 5))) return 2;
  const std::filesystem::path folder = argv[mode == "forever" ? 2 : 3];
  const std::filesystem::path file = folder / "settings.json";
  const std::string writer = mode == "forever" ? "killed" : argv[4];
  const auto end = std::chrono::steady_clock::now() +
                   std::chrono::milliseconds(mode == "for" ? static_cast<long>(std::atof(argv[2]) * 1000) : 0);

  if (!opens_whole(file)) return 3;
  eng::Log log;
  eng::SettingsStore store(file, log);
  int generation = store.get_string("writer") == writer ? store.get_int("generation") : 0;
  // The kill test waits for this line, so that its kills fall among the saves, not in the start-up.
  if (mode == "forever") std::cout << "saving" << std::endl;
  while (mode == "forever" || std::chrono::steady_clock::now() < end) {
    ++generation;
    store.set_string("writer", writer);
    store.set_int("generation", generation);
    store.set_string("payload", payload(writer, generation));
    if (!store.save()) return 4;
    if (mode == "for" && !opens_whole(file)) return 3;
  }
  return 0;
}
