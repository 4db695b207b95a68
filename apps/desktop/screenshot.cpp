/*
 * Reads the renderer's pixels into memory, encodes them to a side file and renames that into
 * place, giving up with a log line at the first step that fails.
 */
#include "apps/desktop/screenshot.hpp"

#include <spdlog/spdlog.h>
#include <stb/stb_image_write.h>

#include <cstdio>
#include <vector>

namespace desktop {

bool write_png(SDL_Renderer* renderer, const std::string& path, bool with_alpha) {
  int width = 0, height = 0;
  if (renderer == nullptr || SDL_GetRendererOutputSize(renderer, &width, &height) != 0 || width <= 0 ||
      height <= 0) {
    spdlog::error("screenshot: no renderer output to read for {}: {}", path, SDL_GetError());
    return false;
  }
  const int channels = with_alpha ? 4 : 3;
  // Rows are packed without padding, 5760 bytes for 1920 RGB pixels; the read and the encoder must
  // be given this same pitch.
  const int pitch = width * channels;
  std::vector<unsigned char> pixels(static_cast<std::size_t>(pitch) * static_cast<std::size_t>(height));
  // Both formats name byte order in memory, R first on any endianness, which is the order the PNG
  // writer expects.
  const Uint32 format = with_alpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24;
  if (SDL_RenderReadPixels(renderer, nullptr, format, pixels.data(), pitch) != 0) {
    spdlog::error("screenshot: cannot read the renderer's pixels for {}: {}", path, SDL_GetError());
    return false;
  }
  // Written beside the target and renamed over it, so a failed write never leaves half a file at `path`.
  const std::string partial = path + ".part";
  if (stbi_write_png(partial.c_str(), width, height, channels, pixels.data(), pitch) == 0) {
    std::remove(partial.c_str());
    spdlog::error("screenshot: cannot write {}", path);
    return false;
  }
  // The side file shares the target's directory, so the rename stays within one file system.
  if (std::rename(partial.c_str(), path.c_str()) != 0) {
    std::remove(partial.c_str());
    spdlog::error("screenshot: cannot move the new file into {}", path);
    return false;
  }
  return true;
}

}  // namespace desktop
