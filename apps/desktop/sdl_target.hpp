// The desktop's draw target: hands the shape batch's runs to an SDL renderer through SDL_RenderGeometry, or, on
// SDL's software renderer, fills them with the span filler straight into the window's surface (or a streaming
// texture copied out once per frame). The desktop program and the drawing tests make one per renderer.
#pragma once

#include <SDL.h>

#include <vector>

#include "apps/draw/draw_target.hpp"

namespace desktop {

class SdlTarget final : public draw::DrawTarget {
 public:
  /// Draws through `renderer`, which must outlive the target and every texture drawn through it.
  explicit SdlTarget(SDL_Renderer* renderer);
  ~SdlTarget() override;
  SdlTarget(const SdlTarget&) = delete;
  SdlTarget& operator=(const SdlTarget&) = delete;

  /// As SDL_RenderClear; on the software renderer the frame is then drawn on in its own colour instead of first
  /// reading SDL's back.
  void clear(draw::Rgba color) override;
  void draw(std::span<const draw::Vertex> vertices, std::span<const int> indices, const draw::Texture* texture,
            draw::Blend mode) override;
  /// On the software renderer the frame so far goes to SDL as one copy (none when drawn straight into the window);
  /// the next run starts from what the renderer shows then. The frame is in output pixels: no viewport, scale or
  /// clip rectangle set on the renderer is taken into account.
  void flush() override;

 private:
  /// Starts the software frame, from the renderer's pixels if `read_back`; false (logged) when SDL refuses.
  bool open_frame(bool read_back);
  /// The SDL texture of `texture`'s pixels, made on first use; null (logged) when SDL cannot make one.
  SDL_Texture* native_of(const draw::Texture& texture);
  void report_once(const char* what);

  SDL_Renderer* renderer_;
  bool software_ = false;
  // The software renderer's frame: the window's surface, or a streaming texture locked and drawn into while open.
  draw::PixelTarget pixels_;
  SDL_Texture* frame_ = nullptr;
  int frame_w_ = 0, frame_h_ = 0;
  Uint32 frame_format_ = 0;
  bool frame_open_ = false;
  // Open on the window's own surface rather than on frame_.
  bool frame_direct_ = false;
  std::vector<SDL_Vertex> vertices_;
  bool reported_failure_ = false;
};

}  // namespace desktop
