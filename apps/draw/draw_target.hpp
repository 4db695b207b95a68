// Where a shape batch's triangles go: one back end per way of showing a frame. The pixel target fills them into a
// frame of 32-bit pixel words with the span filler (the web canvas, SDL's software renderer); the desktop's SDL
// target hands them to SDL's renderer.
#pragma once

#include <span>

#include "apps/draw/draw_types.hpp"
#include "apps/draw/span_raster.hpp"

namespace draw {

class DrawTarget {
 public:
  virtual ~DrawTarget() = default;
  /// Sets the whole frame to `color`.
  virtual void clear(Rgba color) = 0;
  /// Fills the index triples into `vertices` in the first corner's colour, multiplied by `texture` (null for plain
  /// colour) sampled at the corners' coordinates, blended by `mode`.
  virtual void draw(std::span<const Vertex> vertices, std::span<const int> indices, const Texture* texture,
                    Blend mode) = 0;
  /// Carries out whatever is still held, so that the frame can be shown or read.
  virtual void flush() {}
};

/// Draws into a frame of `width` x `height` 32-bit pixel words (`pixel_word`), rows `pitch` bytes apart.
class PixelTarget final : public DrawTarget {
 public:
  /// The frame drawn into from now on; null for none (everything is then left out).
  void set_pixels(void* pixels, int pitch, int width, int height) { raster_.set_target(pixels, pitch, width, height); }
  void clear(Rgba color) override { raster_.clear(color); }
  void draw(std::span<const Vertex> vertices, std::span<const int> indices, const Texture* texture,
            Blend mode) override;

 private:
  SpanRaster raster_;
};

}  // namespace draw
