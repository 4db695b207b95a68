// Fills triangles into a frame of 32-bit pixel words in horizontal spans: plain colour, or a texture's pixels sampled and
// tinted. The pixel target draws with it, on the web and on SDL's software renderer (whose own triangle path works
// one pixel at a time).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "apps/draw/draw_types.hpp"

namespace draw {

/// A texture's pixels kept in memory for sampling: straight-alpha pixel words (`pixel_word`), rows `width` apart.
struct Texels {
  int width = 0, height = 0;
  std::vector<std::uint32_t> argb;
  /// Every texel's colour is white (text, soft discs): only its alpha is sampled, the tint gives the colour.
  bool white = false;
};

/// A picture the shape batch can draw: its pixels, sampled by the span filler, and whatever copy of them a draw
/// target makes for itself (an SDL texture on the desktop), made on first use and freed with the picture.
struct Texture {
  Texels texels;
  bool linear = false;  ///< sampled bilinearly when scaled, else the nearest texel
  mutable std::shared_ptr<void> native;
};

class SpanRaster {
 public:
  /// Draws into `width` x `height` 32-bit pixel words (`pixel_word`), rows `pitch` bytes apart.
  void set_target(void* pixels, int pitch, int width, int height);

  /// Sets every pixel to `color`.
  void clear(Rgba color);

  /// Fills the triangle in the first corner's colour (the shape batch gives all three the same), multiplied by
  /// `texels` sampled at the corners' coordinates (0..1 across the texture) when given, bilinearly if `linear`.
  /// Covers the pixels whose centres lie inside or on a left or top edge, so that triangles sharing an edge
  /// neither overlap nor leave a gap. Blends by `mode`. A triangle with a coordinate that is not a
  /// finite number is left out; corners farther out than about a million pixels are pulled in to that distance.
  void fill(const Vertex& a, const Vertex& b, const Vertex& c, const Texels* texels, bool linear,
            Blend mode);

 private:
  template <typename Span>
  void scan(const Vertex& a, const Vertex& b, const Vertex& c, Span&& span);
  template <Blend Mode>
  void fill_colour(const Vertex& a, const Vertex& b, const Vertex& c);
  template <Blend Mode, bool Linear, bool White>
  void fill_textured(const Vertex& a, const Vertex& b, const Vertex& c, const Texels& texels);

  std::uint8_t* pixels_ = nullptr;
  int pitch_ = 0, width_ = 0, height_ = 0;
};

}  // namespace draw
