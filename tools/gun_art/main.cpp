// gun_art: regenerates the guns' sprites, layouts and menu pictures from content/guns/*.json.
// Usage: gun_art [content folder [output folder]]; the output folder defaults to the content folder.
#include <cstdio>
#include <exception>

#include "tools/gun_art/gun_generator.hpp"

int main(int argc, char** argv) {
  std::filesystem::path content = argc > 1 ? argv[1] : "content";
  std::filesystem::path out = argc > 2 ? argv[2] : content;
  try {
    auto written = gun_art::generate(content, out);
    std::printf("gun_art: wrote %zu files under %s\n", written.size(), out.string().c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "gun_art: %s\n", e.what());
    return 1;
  }
  return 0;
}
