// Fills triangles into a 32-bit ARGB frame in horizontal spans: plain colour, or a kept texture sampled and tinted.
// The shape batch draws with it on SDL's software renderer, whose own triangle path works one pixel at a time.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace desktop {

/// A texture's pixels kept in memory for sampling: straight-alpha ARGB, rows `width` apart.
struct Texels {
  int width = 0, height = 0;
  std::vector<std::uint32_t> argb;
  /// Every texel's colour is white (text, soft discs): only its alpha is sampled, the tint gives the colour.
  bool white = false;
};

class SpanRaster {
 public:
  /// Draws into `width` x `height` pixels of 32-bit ARGB (alpha in the top byte), rows `pitch` bytes apart.
  void set_target(void* pixels, int pitch, int width, int height);

  /// Sets every pixel to `color`.
  void clear(SDL_Color color);

  /// Fills the triangle in the first corner's colour (the shape batch gives all three the same), multiplied by
  /// `texels` sampled at the corners' coordinates (0..1 across the texture) when given, bilinearly if `linear`.
  /// Covers the pixels whose centres lie inside or on a left or top edge, so that triangles sharing an edge
  /// neither overlap nor leave a gap. Blends as SDL defines `mode`. A triangle with a coordinate that is not a
  /// finite number is left out; corners farther out than about a million pixels are pulled in to that distance.
  void fill(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, const Texels* texels, bool linear,
            SDL_BlendMode mode);

 private:
  template <typename Span>
  void scan(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, Span&& span);
  template <SDL_BlendMode Mode>
  void fill_colour(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c);
  template <SDL_BlendMode Mode, bool Linear, bool White>
  void fill_textured(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, const Texels& texels);

  std::uint8_t* pixels_ = nullptr;
  int pitch_ = 0, width_ = 0, height_ = 0;
};

}  // namespace desktop
