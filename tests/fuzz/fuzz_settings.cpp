// Fuzz target: a settings file as the store finds it on disk. Whatever the bytes, opening never fails; what
// opened saves, and the saved file reads back to the same values and saves to the same bytes.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/log.hpp"
#include "engine/settings_store.hpp"

namespace {

namespace fs = std::filesystem;

const fs::path& folder() {
  static const fs::path path = [] {
    std::string pattern = (fs::temp_directory_path() / "fuzz-settings-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    return fs::path(pattern);
  }();
  return path;
}

std::string read_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path file = folder() / "settings.json";
  for (const auto& entry : fs::directory_iterator(folder())) fs::remove_all(entry.path());
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

  eng::Log log;
  std::string json;
  {
    eng::SettingsStore store(file, log);
    json = store.to_json();
    if (!store.save()) std::abort();
  }
  const std::string saved = read_bytes(file);
  eng::SettingsStore again(file, log);
  if (again.to_json() != json) std::abort();
  if (!again.save() || read_bytes(file) != saved) std::abort();
  return 0;
}
