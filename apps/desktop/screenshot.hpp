// Saves what the renderer has drawn as a PNG file, replacing the file only once the new one is complete.
// The desktop program calls it for the screenshot key and for --screenshot; the screenshot tests read its files.
#pragma once

#include <SDL.h>

#include <string>

namespace desktop {

/// Writes the renderer's whole output (its size in pixels) to `path` as an 8-bit RGB PNG, or RGBA with
/// `with_alpha`. Call it after drawing a frame and before presenting it. Returns false, with a log line,
/// when the pixels cannot be read or the file cannot be written; a file already at `path` is then kept.
[[nodiscard]] bool write_png(SDL_Renderer* renderer, const std::string& path, bool with_alpha = false);

}  // namespace desktop
