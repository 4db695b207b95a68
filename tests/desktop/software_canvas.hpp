// An offscreen ARGB surface with SDL's software renderer on it, and pixel reads, for the drawing tests.
// No window and no display: the tests of the shape batch, the text cache and the screenshot writer draw here.
#pragma once

#include <SDL.h>

#include <memory>

#include "apps/desktop/sdl_target.hpp"
#include "apps/draw/draw_types.hpp"

namespace desktop::testing {

using draw::Rgba;

class SoftwareCanvas {
 public:
  SoftwareCanvas(int width, int height)
      : surface_(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888)),
        renderer_(SDL_CreateSoftwareRenderer(surface_)),
        target_(std::make_unique<SdlTarget>(renderer_)) {}
  ~SoftwareCanvas() {
    target_.reset();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }
  SoftwareCanvas(const SoftwareCanvas&) = delete;
  SoftwareCanvas& operator=(const SoftwareCanvas&) = delete;

  [[nodiscard]] SDL_Renderer* renderer() const { return renderer_; }
  /// What a shape batch draws through onto the canvas.
  [[nodiscard]] SdlTarget& target() const { return *target_; }
  [[nodiscard]] int width() const { return surface_->w; }
  [[nodiscard]] int height() const { return surface_->h; }

  void clear(Rgba color) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    SDL_RenderClear(renderer_);
  }

  /// The pixel as drawn, once SDL has carried out everything queued.
  [[nodiscard]] Rgba pixel(int x, int y) {
    SDL_RenderFlush(renderer_);
    const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
    const Uint32 value = reinterpret_cast<const Uint32*>(row)[x];
    Rgba out;
    SDL_GetRGBA(value, surface_->format, &out.r, &out.g, &out.b, &out.a);
    return out;
  }

 private:
  SDL_Surface* surface_;
  SDL_Renderer* renderer_;
  std::unique_ptr<SdlTarget> target_;
};

}  // namespace desktop::testing
