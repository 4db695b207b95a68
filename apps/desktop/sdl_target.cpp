#include "apps/desktop/sdl_target.hpp"

#include <spdlog/spdlog.h>

#include <cassert>

namespace desktop {
namespace {

bool is_software(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

/// The frame's pixel format: a window without alpha keeps its own, so that reading the frame in and copying
/// it out are plain copies. Both lay the bytes out alike; the top byte goes unused.
Uint32 frame_format_for(SDL_Renderer* renderer) {
  SDL_Window* window = SDL_RenderGetWindow(renderer);
  return window != nullptr && SDL_GetWindowPixelFormat(window) == SDL_PIXELFORMAT_RGB888 ? SDL_PIXELFORMAT_RGB888
                                                                                           : SDL_PIXELFORMAT_ARGB8888;
}

SDL_BlendMode sdl_mode(draw::Blend mode) {
  switch (mode) {
    case draw::Blend::none: return SDL_BLENDMODE_NONE;
    case draw::Blend::add: return SDL_BLENDMODE_ADD;
    case draw::Blend::mod: return SDL_BLENDMODE_MOD;
    case draw::Blend::mul: return SDL_BLENDMODE_MUL;
    case draw::Blend::blend: break;
  }
  return SDL_BLENDMODE_BLEND;
}

}  // namespace

SdlTarget::SdlTarget(SDL_Renderer* renderer) : renderer_(renderer) {
  assert(renderer != nullptr);
  software_ = is_software(renderer);
}

SdlTarget::~SdlTarget() {
  if (frame_open_ && !frame_direct_) SDL_UnlockTexture(frame_);
  if (frame_ != nullptr) SDL_DestroyTexture(frame_);
}

void SdlTarget::report_once(const char* what) {
  // Once is enough: the same failure would otherwise fill the log every frame.
  if (reported_failure_) return;
  spdlog::error("drawing: {}: {}", what, SDL_GetError());
  reported_failure_ = true;
}

void SdlTarget::clear(draw::Rgba color) {
  if (software_ && (frame_open_ || open_frame(false))) {
    pixels_.clear(color);
    return;
  }
  SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
  SDL_RenderClear(renderer_);
}

SDL_Texture* SdlTarget::native_of(const draw::Texture& texture) {
  if (texture.native) return static_cast<SDL_Texture*>(texture.native.get());
  const draw::Texels& t = texture.texels;
  SDL_Texture* made = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, t.width, t.height);
  if (made == nullptr) {
    report_once("no texture for a picture");
    return nullptr;
  }
  SDL_UpdateTexture(made, nullptr, t.argb.data(), t.width * 4);
  SDL_SetTextureScaleMode(made, texture.linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  texture.native = std::shared_ptr<void>(made, [](void* p) { SDL_DestroyTexture(static_cast<SDL_Texture*>(p)); });
  return made;
}

void SdlTarget::draw(std::span<const draw::Vertex> vertices, std::span<const int> indices,
                     const draw::Texture* texture, draw::Blend mode) {
  if (software_) {
    if (!frame_open_ && !open_frame(true)) return;
    pixels_.draw(vertices, indices, texture, mode);
    return;
  }
  SDL_Texture* native = nullptr;
  if (texture != nullptr) {
    native = native_of(*texture);
    if (native == nullptr) return;
    SDL_SetTextureBlendMode(native, sdl_mode(mode));
  } else {
    SDL_SetRenderDrawBlendMode(renderer_, sdl_mode(mode));
  }
  vertices_.clear();
  for (const draw::Vertex& v : vertices) {
    vertices_.push_back({{v.position.x, v.position.y},
                         {v.color.r, v.color.g, v.color.b, v.color.a},
                         {v.tex_coord.x, v.tex_coord.y}});
  }
  if (SDL_RenderGeometry(renderer_, native, vertices_.data(), static_cast<int>(vertices_.size()), indices.data(),
                         static_cast<int>(indices.size())) != 0) {
    report_once("SDL_RenderGeometry failed");
  }
}

bool SdlTarget::open_frame(bool read_back) {
  // Carries out what SDL still holds (the clear, the last frame's copy) before its pixels are read or reused.
  SDL_RenderFlush(renderer_);
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) {
    report_once("no renderer output to draw into");
    return false;
  }
  // A window's software renderer draws into the window's own surface, unless a target texture is set. Drawn
  // there straight, the frame needs no texture of its own, no read back and no copy out.
  SDL_Window* window = SDL_RenderGetWindow(renderer_);
  if (window != nullptr && SDL_GetRenderTarget(renderer_) == nullptr) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface != nullptr && surface->w == w && surface->h == h && !SDL_MUSTLOCK(surface) &&
        surface->format->BytesPerPixel == 4 && surface->format->Rmask == 0x00FF0000u &&
        surface->format->Gmask == 0x0000FF00u && surface->format->Bmask == 0x000000FFu) {
      pixels_.set_pixels(surface->pixels, surface->pitch, w, h);
      frame_open_ = true;
      frame_direct_ = true;
      return true;
    }
  }
  const Uint32 format = frame_format_for(renderer_);
  if (frame_ == nullptr || w != frame_w_ || h != frame_h_ || format != frame_format_) {
    if (frame_ != nullptr) SDL_DestroyTexture(frame_);
    frame_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (frame_ == nullptr) {
      report_once("no frame texture");
      return false;
    }
    SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
    frame_w_ = w;
    frame_h_ = h;
    frame_format_ = format;
  }
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(frame_, nullptr, &pixels, &pitch) != 0) {
    report_once("cannot lock the frame texture");
    return false;
  }
  // The frame starts as the renderer shows it, so that what SDL drew before the batch stays underneath.
  if (read_back && SDL_RenderReadPixels(renderer_, nullptr, format, pixels, pitch) != 0) {
    SDL_UnlockTexture(frame_);
    report_once("cannot read the renderer's pixels");
    return false;
  }
  pixels_.set_pixels(pixels, pitch, w, h);
  frame_open_ = true;
  return true;
}

void SdlTarget::flush() {
  if (!frame_open_) return;
  frame_open_ = false;
  pixels_.set_pixels(nullptr, 0, 0, 0);
  if (frame_direct_) {
    frame_direct_ = false;
    return;
  }
  SDL_UnlockTexture(frame_);
  if (SDL_RenderCopy(renderer_, frame_, nullptr, nullptr) != 0) report_once("cannot copy the frame out");
}

}  // namespace desktop
