// Owns one frame's queue of coloured and textured triangles and hands it to a draw target in few runs: the
// span filler's pixel frame (the web, SDL's software renderer) or SDL's renderer. Flushed before present.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "apps/draw/draw_target.hpp"
#include "apps/draw/draw_types.hpp"
#include "apps/draw/span_raster.hpp"

namespace draw {

/// Runs of triangles handed to the target since the last reset_stats().
struct BatchStats {
  int draw_calls = 0;
  int triangles = 0;
};

class ShapeBatch {
 public:
  /// Draws into `target`, which must outlive the batch.
  explicit ShapeBatch(DrawTarget& target);
  ShapeBatch(const ShapeBatch&) = delete;
  ShapeBatch& operator=(const ShapeBatch&) = delete;

  /// Fills the whole frame with `color`; start each frame with it.
  void clear(Rgba color);

  /// Blend mode of everything queued after this call (alpha blending to start with).
  void set_blend_mode(Blend mode);

  /// Every shape takes its points in a frame that `to_screen` maps to screen pixels; colours are straight alpha.
  void fill_triangle(Point p0, Point p1, Point p2, Rgba color, const Affine2& to_screen);
  /// Fills a simple polygon, concave or convex, wound either way, ear-clipping it on the spot.
  void fill_polygon(std::span<const Point> points, Rgba color, const Affine2& to_screen);
  /// Fills index triples into `points`, as triangulate() produced them once for a shape that does not change.
  void fill_triangles(std::span<const Point> points, std::span<const int> indices, Rgba color,
                      const Affine2& to_screen);
  /// Fills an ellipse with as many segments as its size on screen needs to look round.
  void fill_ellipse(Point centre, float radius_x, float radius_y, Rgba color, const Affine2& to_screen);
  /// A circle in its frame (an ellipse on screen if the frame stretches).
  void fill_circle(Point centre, float radius, Rgba color, const Affine2& to_screen) {
    fill_ellipse(centre, radius, radius, color, to_screen);
  }
  /// The radius is cut down to half the shorter side.
  void fill_rounded_rect(const Rect& rect, float corner_radius, Rgba color, const Affine2& to_screen);
  /// A bar `width` thick (in the frame's units) centred on the segment, cut off flat at the end points.
  void stroke_line(Point from, Point to, float width, Rgba color, const Affine2& to_screen);
  /// A disc whose alpha falls smoothly from `color`'s at the centre to nothing at the rim (smoke, glow).
  void soft_disc(Point centre, float radius, Rgba color, const Affine2& to_screen);
  /// Maps the `uv` part (0..1) of `texture` onto `rect`, each texel multiplied by `tint`; only the left
  /// `fill` (0..1) of both is drawn, for progress bars. A null texture fills the rectangle with the tint.
  void image(const Texture* texture, const Rect& rect, const Rect& uv, Rgba tint, const Affine2& to_screen,
             float fill = 1);

  /// Hands what is queued to the target and flushes it. Call it before present, before drawing past the batch,
  /// and before destroying a texture queued since the last flush. Runs are split where the texture or the blend
  /// mode changes.
  void flush();

  /// Draw calls and triangles sent since the last reset_stats(), for the frame overlay and benchmarks.
  [[nodiscard]] const BatchStats& stats() const { return stats_; }
  void reset_stats() { stats_ = {}; }

  /// Ear-clips a simple polygon into index triples, replacing `indices`. Returns false when the outline has
  /// fewer than three corners, no area, or crosses itself; whatever could be clipped is still in `indices`.
  [[nodiscard]] static bool triangulate(std::span<const Point> points, std::vector<int>& indices);

  /// A texture for image() of `width` x `height` straight-alpha ARGB texels, rows one after the other.
  [[nodiscard]] static std::unique_ptr<Texture> make_texture(int width, int height, std::vector<std::uint32_t> argb,
                                                             bool linear = false);

 private:
  /// Ends the run when the shape needs another texture (none for plain colour).
  void begin_shape(const Texture* texture);
  /// Hands the queued run to the target.
  void end_run();
  int add_vertex(Point screen, Rgba color, Point uv = {0, 0});
  void add_triangle(int i0, int i1, int i2);
  /// Fills a convex outline given in screen points, in one colour.
  void fill_convex(std::span<const Point> rim, Rgba color);

  DrawTarget& target_;
  const Texture* texture_ = nullptr;  // of the queued triangles; null for plain colour
  // A soft disc is this texture on a square: one quad instead of rings of faded corners.
  std::unique_ptr<Texture> disc_;
  Blend blend_ = Blend::blend;
  std::vector<Vertex> vertices_;
  std::vector<int> indices_;
  // Reused between calls so that a frame allocates nothing once the buffers have grown.
  std::vector<Point> outline_;
  std::vector<int> clip_ring_;
  std::vector<float> clip_quality_;
  std::vector<int> clip_indices_;
  BatchStats stats_;
};

}  // namespace draw
