// Where a shape batch's triangles go: one back end per way of showing a frame. The pixel target fills them into a
// frame of 32-bit pixel words with the span filler (the web canvas, SDL's software renderer); the desktop's SDL
// target hands them to SDL's renderer.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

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
  /// Pixels x0..x1-1 of rows y0..y1-1.
  struct Box {
    int x0, y0, x1, y1;
    void add(const Box& b);
    [[nodiscard]] bool empty() const { return x0 >= x1 || y0 >= y1; }
  };

  /// The frame drawn into from now on; null for none (everything is then left out). A kept frame starts afresh.
  void set_pixels(void* pixels, int pitch, int width, int height);
  /// The frame's pixels stay from one frame to the next (a buffer the page keeps): a frame's clear and triangles
  /// are held until flush, and only the rectangle where they differ from the last frame's is drawn again.
  void keep_frame(bool on);
  void clear(Rgba color) override;
  void draw(std::span<const Vertex> vertices, std::span<const int> indices, const Texture* texture,
            Blend mode) override;
  void flush() override;
  /// What the last flush of a kept frame drew again (empty when nothing changed).
  [[nodiscard]] Box drawn() const { return drawn_; }

 private:
  using Triangle = std::array<Vertex, 3>;
  /// One draw call of a kept frame: its texture (and that texture's serial, to compare frames by), its blend,
  /// and its triangles in the frame's list.
  struct Run {
    const Texture* texture = nullptr;
    std::uint64_t serial = 0;
    Blend mode = Blend::none;
    std::size_t first = 0, count = 0;
  };
  struct Frame {
    Rgba clear;
    std::vector<Run> runs;
    std::vector<Triangle> triangles;
  };
  [[nodiscard]] Box bounds(const Triangle& t) const;
  [[nodiscard]] Box changed() const;

  SpanRaster raster_;
  int width_ = 0, height_ = 0;
  bool keep_ = false, last_valid_ = false;
  Box drawn_{0, 0, 0, 0};
  Frame now_, last_;
};

}  // namespace draw
