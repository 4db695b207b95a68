// A real promotion server for the banner tests: Python's http.server on 127.0.0.1, on a free port, serving files
// the test writes into a fresh folder, one folder per case. It stops with the fixture, or by itself after two
// minutes. Also the pictures the cases serve.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>

#include "engine/picture.hpp"

namespace game_test {

class PromoServer {
 public:
  /// The name parts of the scene's banners: the start menu's strip and the gun menu's cached banners.
  static constexpr const char* kDownloaderStem = "com.zentrova.paintballgunsimulator.800x100.google";
  static constexpr const char* kCacheStem = "com.zentrova.paintballgunsimulator.1200x80.google";

  PromoServer() {
    root_ = std::filesystem::temp_directory_path() / ("paintball-promo-" + std::to_string(::getpid()) + "-" +
                                                     std::to_string(counter()++));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("no pipe");
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], 1);
      close(out[0]);
      execlp("python3", "python3", PROMO_SERVER_SCRIPT, root_.c_str(), "120", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(out[1]);
    FILE* in = fdopen(out[0], "r");
    char line[32] = {};
    if (!in || !fgets(line, sizeof line, in)) throw std::runtime_error("the promotion server did not start");
    fclose(in);
    port_ = std::stoi(line);
  }
  ~PromoServer() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    std::filesystem::remove_all(root_);
  }
  PromoServer(const PromoServer&) = delete;
  PromoServer& operator=(const PromoServer&) = delete;

  /// The base address of one case's folder.
  [[nodiscard]] std::string base(const std::string& folder) const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/" + folder;
  }
  /// Writes a file the server serves as FOLDER/NAME.
  void put(const std::string& folder, const std::string& name, const std::string& bytes) const {
    std::filesystem::create_directories(root_ / folder);
    std::ofstream(root_ / folder / name, std::ios::binary) << bytes;
  }

  /// A PNG of noise `width` x `height`; noise does not compress, so its size follows the pixel count.
  [[nodiscard]] static std::string noise_png(int width, int height, unsigned seed) {
    eng::Picture p;
    p.width = width;
    p.height = height;
    p.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    std::mt19937 rng(seed);
    for (auto& b : p.rgba) b = static_cast<std::uint8_t>(rng());
    return eng::encode_png(p);
  }
  /// A banner picture well over the smallest size a cached banner may have.
  [[nodiscard]] static std::string banner(unsigned seed) { return noise_png(240, 80, seed); }
  /// A real PNG padded after its end to exactly `bytes` bytes (decoders stop at its end).
  [[nodiscard]] static std::string png_of_size(std::size_t bytes, unsigned seed) {
    std::string png = noise_png(100, 80, seed);
    if (png.size() > bytes) throw std::logic_error("picture too large to pad");
    png.resize(bytes, '\0');
    return png;
  }

 private:
  static int& counter() {
    static int n = 0;
    return n;
  }
  std::filesystem::path root_;
  pid_t pid_ = -1;
  int port_ = 0;
};

}  // namespace game_test
