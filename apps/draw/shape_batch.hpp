// Owns one frame's queue of coloured and textured triangles and draws it: through SDL_RenderGeometry in few calls,
// or on SDL's software renderer with spans of its own into a frame handed to SDL once. Flushed before present.
#pragma once

#include <SDL.h>

#include <span>
#include <vector>

#include "apps/draw/draw_types.hpp"
#include "apps/draw/span_raster.hpp"

namespace desktop {

/// Runs of triangles drawn since the last reset_stats(), by SDL or, on the software renderer, by the batch.
struct BatchStats {
  int draw_calls = 0;
  int triangles = 0;
};

class ShapeBatch {
 public:
  /// Draws through `renderer`, which must outlive the batch.
  explicit ShapeBatch(SDL_Renderer* renderer);
  ~ShapeBatch();
  ShapeBatch(const ShapeBatch&) = delete;
  ShapeBatch& operator=(const ShapeBatch&) = delete;

  /// Fills the whole frame with `color`, as SDL_RenderClear does; start each frame with it. On the software
  /// renderer the batch then draws on a frame of its own colour instead of first reading SDL's back.
  void clear(Rgba color);

  /// Blend mode of everything queued after this call (alpha blending to start with).
  void set_blend_mode(SDL_BlendMode mode);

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
  /// `fill` (0..1) of both is drawn, for progress bars. A null texture fills the rectangle with the tint. On the
  /// software renderer only textures from make_texture() can be drawn: the batch samples the pixels they keep.
  void image(SDL_Texture* texture, const Rect& rect, const Rect& uv, Rgba tint, const Affine2& to_screen,
             float fill = 1);

  /// Sends what is queued to the renderer. Call it before present, before drawing past the batch, and
  /// before destroying a texture queued since the last flush. Runs are split where the texture or the
  /// blend mode changes. On the software renderer the frame so far goes to SDL as one copy (in a window it is
  /// drawn straight into the window's surface and needs none); the next shape
  /// starts from what the renderer shows then. There the batch draws in output pixels: it takes no viewport,
  /// scale or clip rectangle set on the renderer into account.
  void flush();

  /// Draw calls and triangles sent since the last reset_stats(), for the frame overlay and benchmarks.
  [[nodiscard]] const BatchStats& stats() const { return stats_; }
  void reset_stats() { stats_ = {}; }

  /// Ear-clips a simple polygon into index triples, replacing `indices`. Returns false when the outline has
  /// fewer than three corners, no area, or crosses itself; whatever could be clipped is still in `indices`.
  [[nodiscard]] static bool triangulate(std::span<const Point> points, std::vector<int>& indices);

  /// A texture of `surface`'s pixels for image(), alpha blended, or null (logged) when SDL cannot make one. On
  /// the software renderer it keeps a copy of the pixels to sample. Free it with destroy_texture().
  [[nodiscard]] static SDL_Texture* make_texture(SDL_Renderer* renderer, SDL_Surface* surface);
  /// Destroys a texture from make_texture() with the pixels it keeps; null is ignored.
  static void destroy_texture(SDL_Texture* texture);

 private:
  /// Ends the run when the shape needs another texture (none for plain colour).
  void begin_shape(SDL_Texture* texture);
  /// Draws the queued run, through SDL or into the frame.
  void end_run();
  void rasterise_run();
  /// Starts the software frame, from the renderer's pixels if `read_back`; false (logged) when SDL refuses.
  bool open_frame(bool read_back);
  void report_once(const char* what);
  int add_vertex(Point screen, Rgba color, SDL_FPoint uv = {0, 0});
  void add_triangle(int i0, int i1, int i2);
  /// Fills a convex outline given in screen points, in one colour.
  void fill_convex(std::span<const Point> rim, Rgba color);

  SDL_Renderer* renderer_;
  SDL_Texture* texture_ = nullptr;  // of the queued triangles; null for plain colour
  // A soft disc is this texture on a square: one quad instead of rings of faded corners.
  SDL_Texture* disc_ = nullptr;
  SDL_BlendMode blend_ = SDL_BLENDMODE_BLEND;
  bool software_ = false;
  // The software renderer's frame: the window's surface, or a streaming texture locked and drawn into while open.
  SpanRaster raster_;
  SDL_Texture* frame_ = nullptr;
  int frame_w_ = 0, frame_h_ = 0;
  Uint32 frame_format_ = 0;
  bool frame_open_ = false;
  // Open on the window's own surface rather than on frame_.
  bool frame_direct_ = false;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  // Reused between calls so that a frame allocates nothing once the buffers have grown.
  std::vector<Point> outline_;
  std::vector<int> clip_ring_;
  std::vector<float> clip_quality_;
  std::vector<int> clip_indices_;
  BatchStats stats_;
  bool reported_failure_ = false;
};

}  // namespace desktop
