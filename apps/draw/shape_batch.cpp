#include "apps/draw/shape_batch.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <numbers>
#include <numeric>

namespace draw {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTwoPi = 2 * kPi;

/// Twice the signed area of the triangle o, a, b; positive when it turns the same way as x towards y.
float cross(Point o, Point a, Point b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

double twice_signed_area(std::span<const Point> points) {
  double sum = 0;
  for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
    sum += double(points[j].x) * points[i].y - double(points[i].x) * points[j].y;
  }
  return sum;
}

bool edges_cross(std::span<const Point> points) {
  const std::size_t n = points.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Point a = points[i], b = points[(i + 1) % n];
    // Edges next to each other share a corner, so only those at least two apart can cross.
    for (std::size_t j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue;
      const Point c = points[j], d = points[(j + 1) % n];
      const float o1 = cross(a, b, c), o2 = cross(a, b, d), o3 = cross(c, d, a), o4 = cross(c, d, b);
      if (((o1 > 0 && o2 < 0) || (o1 < 0 && o2 > 0)) && ((o3 > 0 && o4 < 0) || (o3 < 0 && o4 > 0))) return true;
    }
  }
  return false;
}

/// Clips ears off the outline until a triangle is left, always the best-shaped ear first: renderers that scan
/// each triangle's bounding box pay for a sliver many times its area. `ring` and `quality`
/// are scratch. Returns false when no ear could be found before the end (a crossing outline); the rest is
/// then fanned so that something close is still drawn.
bool ear_clip(std::span<const Point> p, std::vector<int>& ring, std::vector<float>& quality, std::vector<int>& out) {
  out.clear();
  if (p.size() < 3) return false;
  const double area = twice_signed_area(p);
  if (area == 0) return false;
  const float winding = area > 0 ? 1.f : -1.f;
  // A corner on a straight run, or a repeated point, adds no area: it goes first, without a triangle.
  constexpr float kDrop = std::numeric_limits<float>::infinity();
  constexpr float kNoEar = -1;

  ring.resize(p.size());
  std::iota(ring.begin(), ring.end(), 0);
  auto turn_at = [&](std::size_t i) {
    const std::size_t m = ring.size();
    return cross(p[ring[(i + m - 1) % m]], p[ring[i]], p[ring[(i + 1) % m]]) * winding;
  };
  // Only a reflex corner can be the first thing inside an ear, so only those are tested.
  auto blocked = [&](std::size_t i) {
    const std::size_t m = ring.size();
    const int prev = ring[(i + m - 1) % m], cur = ring[i], next = ring[(i + 1) % m];
    const Point a = p[prev], b = p[cur], c = p[next];
    for (std::size_t j = 0; j < m; ++j) {
      const int v = ring[j];
      const Point q = p[v];
      if (v == prev || v == cur || v == next || q == a || q == b || q == c || turn_at(j) >= 0) continue;
      if (cross(a, b, q) * winding >= 0 && cross(b, c, q) * winding >= 0 && cross(c, a, q) * winding >= 0) {
        return true;
      }
    }
    return false;
  };
  // Twice the area over the summed squared sides: largest for an equilateral triangle, near 0 for a sliver.
  auto ear_quality = [&](std::size_t i) {
    const float turn = turn_at(i);
    if (turn == 0) return kDrop;
    if (turn < 0 || blocked(i)) return kNoEar;
    const std::size_t m = ring.size();
    const Point a = p[ring[(i + m - 1) % m]], b = p[ring[i]], c = p[ring[(i + 1) % m]];
    auto sq = [](Point u, Point v) { return (u.x - v.x) * (u.x - v.x) + (u.y - v.y) * (u.y - v.y); };
    return turn / (sq(a, b) + sq(b, c) + sq(c, a));
  };
  auto rate_all = [&] {
    quality.resize(ring.size());
    for (std::size_t i = 0; i < ring.size(); ++i) quality[i] = ear_quality(i);
  };

  rate_all();
  bool clean = true, rated_afresh = true;
  while (ring.size() > 3) {
    const std::size_t best =
        static_cast<std::size_t>(std::max_element(quality.begin(), quality.end()) - quality.begin());
    if (quality[best] == kNoEar) {
      // Ratings of corners away from the last cut can be stale; look once more before giving up.
      if (rated_afresh) {
        clean = false;
        break;
      }
      rate_all();
      rated_afresh = true;
      continue;
    }
    const std::size_t m = ring.size();
    if (quality[best] != kDrop) out.insert(out.end(), {ring[(best + m - 1) % m], ring[best], ring[(best + 1) % m]});
    ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(best));
    quality.erase(quality.begin() + static_cast<std::ptrdiff_t>(best));
    const std::size_t after = best % ring.size(), before = (best + ring.size() - 1) % ring.size();
    quality[before] = ear_quality(before);
    quality[after] = ear_quality(after);
    rated_afresh = false;
  }
  for (std::size_t k = 1; k + 1 < ring.size(); ++k) out.insert(out.end(), {ring[0], ring[k], ring[k + 1]});
  return clean;
}

/// Segments for a full turn at `radius` screen pixels, so that no chord strays more than a quarter pixel.
int segments_for(float radius) {
  constexpr float tolerance = 0.25f;
  if (radius <= tolerance) return 8;
  const float step = 2 * std::acos(1 - tolerance / radius);
  return std::clamp(static_cast<int>(std::ceil(kTwoPi / step)), 8, 256);
}

float larger_scale(const Affine2& t) { return std::max(t.scale_x(), t.scale_y()); }

constexpr int kDiscTexels = 64;

/// A white square texture of `size` texels whose alpha is `alpha(x, y)`, x and y running -1..1 across it.
template <typename Alpha>
std::unique_ptr<Texture> make_white_texture(int size, Alpha alpha) {
  std::vector<std::uint32_t> argb(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float u = (2.f * static_cast<float>(x) + 1) / static_cast<float>(size) - 1;
      const float v = (2.f * static_cast<float>(y) + 1) / static_cast<float>(size) - 1;
      const auto a = static_cast<std::uint32_t>(std::lround(255 * std::clamp(alpha(u, v), 0.f, 1.f)));
      argb[static_cast<std::size_t>(y * size + x)] = (a << 24) | 0xFFFFFFu;
    }
  }
  return ShapeBatch::make_texture(size, size, std::move(argb), true);
}

}  // namespace

std::unique_ptr<Texture> ShapeBatch::make_texture(int width, int height, std::vector<std::uint32_t> argb,
                                                  bool linear) {
  assert(width >= 0 && height >= 0 && argb.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  auto texture = std::make_unique<Texture>();
  texture->texels.width = width;
  texture->texels.height = height;
  texture->texels.white =
      std::all_of(argb.begin(), argb.end(), [](std::uint32_t texel) { return (texel & 0xFFFFFFu) == 0xFFFFFFu; });
  texture->texels.argb = std::move(argb);
  texture->linear = linear;
  return texture;
}

ShapeBatch::ShapeBatch(DrawTarget& target) : target_(target) {
  vertices_.reserve(4096);
  indices_.reserve(8192);
  // Alpha falls as (1 - d^2)^2 with the distance d from the centre: flat in the middle, nothing at the rim.
  disc_ = make_white_texture(kDiscTexels, [](float x, float y) {
    const float d2 = std::min(1.f, x * x + y * y);
    return (1 - d2) * (1 - d2);
  });
}

void ShapeBatch::clear(Rgba color) {
  end_run();
  target_.clear(color);
}

void ShapeBatch::set_blend_mode(Blend mode) {  if (mode == blend_) return;
  end_run();
  blend_ = mode;
}

void ShapeBatch::begin_shape(const Texture* texture) {
  if (texture == texture_) return;
  end_run();
  texture_ = texture;
}

int ShapeBatch::add_vertex(Point screen, Rgba color, Point uv) {
  vertices_.push_back({screen, color, uv});
  return static_cast<int>(vertices_.size()) - 1;
}

void ShapeBatch::add_triangle(int i0, int i1, int i2) { indices_.insert(indices_.end(), {i0, i1, i2}); }

void ShapeBatch::fill_convex(std::span<const Point> rim, Rgba color) {
  const int n = static_cast<int>(rim.size());
  if (n < 3) return;
  const int base = static_cast<int>(vertices_.size());
  for (const Point& p : rim) add_vertex(p, color);
  // Sweep down from the top corner along both sides, always taking the higher next corner, so that each
  // triangle is a thin horizontal slab: little of its bounding box lies outside it.
  int top = 0;
  for (int k = 1; k < n; ++k) {
    if (rim[k].y < rim[top].y) top = k;
  }
  int left = (top + n - 1) % n, right = (top + 1) % n;
  add_triangle(base + top, base + right, base + left);
  for (int used = 3; used < n; ++used) {
    const int next_left = (left + n - 1) % n, next_right = (right + 1) % n;
    if (rim[next_left].y < rim[next_right].y) {
      add_triangle(base + left, base + right, base + next_left);
      left = next_left;
    } else {
      add_triangle(base + left, base + right, base + next_right);
      right = next_right;
    }
  }
}

void ShapeBatch::fill_triangle(Point p0, Point p1, Point p2, Rgba color, const Affine2& to_screen) {
  begin_shape(nullptr);
  add_triangle(add_vertex(to_screen.apply(p0), color), add_vertex(to_screen.apply(p1), color),
               add_vertex(to_screen.apply(p2), color));
}

void ShapeBatch::fill_polygon(std::span<const Point> points, Rgba color, const Affine2& to_screen) {
  // A crossing outline is still drawn as clipped: the frame loop has no one to report it to.
  (void)ear_clip(points, clip_ring_, clip_quality_, clip_indices_);
  fill_triangles(points, clip_indices_, color, to_screen);
}

void ShapeBatch::fill_triangles(std::span<const Point> points, std::span<const int> indices, Rgba color,
                                const Affine2& to_screen) {
  const bool in_range = std::all_of(indices.begin(), indices.end(),
                                    [&](int i) { return i >= 0 && static_cast<std::size_t>(i) < points.size(); });
  assert(in_range && indices.size() % 3 == 0);
  if (!in_range || indices.size() % 3 != 0 || indices.empty()) return;
  begin_shape(nullptr);
  const int base = static_cast<int>(vertices_.size());
  for (const Point& p : points) add_vertex(to_screen.apply(p), color);
  for (int i : indices) indices_.push_back(base + i);
}

void ShapeBatch::fill_ellipse(Point centre, float radius_x, float radius_y, Rgba color, const Affine2& to_screen) {
  if (radius_x <= 0 || radius_y <= 0) return;
  begin_shape(nullptr);
  const int n = segments_for(std::max(radius_x, radius_y) * larger_scale(to_screen));
  outline_.clear();
  for (int k = 0; k < n; ++k) {
    const float angle = kTwoPi * static_cast<float>(k) / static_cast<float>(n);
    outline_.push_back(
        to_screen.apply({centre.x + radius_x * std::cos(angle), centre.y + radius_y * std::sin(angle)}));
  }
  fill_convex(outline_, color);
}

void ShapeBatch::fill_rounded_rect(const Rect& rect, float corner_radius, Rgba color, const Affine2& to_screen) {
  if (rect.w <= 0 || rect.h <= 0) return;
  begin_shape(nullptr);
  const float r = std::clamp(corner_radius, 0.f, std::min(rect.w, rect.h) / 2);
  const int steps = r > 0 ? std::max(2, segments_for(r * larger_scale(to_screen)) / 4) : 0;
  // Corner centres clockwise on screen from the top left, each with the angle its quarter arc starts at.
  const struct {
    float x, y, start;
  } corners[] = {
      {rect.x + r, rect.y + r, kPi},
      {rect.x + rect.w - r, rect.y + r, 1.5f * kPi},
      {rect.x + rect.w - r, rect.y + rect.h - r, 0},
      {rect.x + r, rect.y + rect.h - r, 0.5f * kPi},
  };
  outline_.clear();
  for (const auto& corner : corners) {
    for (int k = 0; k <= steps; ++k) {
      const float angle = corner.start + 0.5f * kPi * static_cast<float>(k) / static_cast<float>(std::max(steps, 1));
      outline_.push_back(to_screen.apply({corner.x + r * std::cos(angle), corner.y + r * std::sin(angle)}));
    }
  }
  fill_convex(outline_, color);
}

void ShapeBatch::stroke_line(Point from, Point to, float width, Rgba color, const Affine2& to_screen) {
  const float dx = to.x - from.x, dy = to.y - from.y;
  const float length = std::hypot(dx, dy);
  if (length == 0 || width <= 0) return;
  begin_shape(nullptr);
  const float nx = -dy / length * width / 2, ny = dx / length * width / 2;
  const int i0 = add_vertex(to_screen.apply({from.x + nx, from.y + ny}), color);
  const int i1 = add_vertex(to_screen.apply({to.x + nx, to.y + ny}), color);
  const int i2 = add_vertex(to_screen.apply({to.x - nx, to.y - ny}), color);
  const int i3 = add_vertex(to_screen.apply({from.x - nx, from.y - ny}), color);
  add_triangle(i0, i1, i2);
  add_triangle(i0, i2, i3);
}

void ShapeBatch::soft_disc(Point centre, float radius, Rgba color, const Affine2& to_screen) {
  if (radius <= 0 || color.a == 0) return;
  image(disc_.get(), {centre.x - radius, centre.y - radius, 2 * radius, 2 * radius}, {0, 0, 1, 1}, color, to_screen);
}

void ShapeBatch::image(const Texture* texture, const Rect& rect, const Rect& uv, Rgba tint, const Affine2& to_screen,
                       float fill) {
  fill = std::clamp(fill, 0.f, 1.f);
  if (fill == 0 || rect.w == 0 || rect.h == 0) return;
  begin_shape(texture);
  const float w = rect.w * fill, u1 = uv.x + uv.w * fill, v1 = uv.y + uv.h;
  const int i0 = add_vertex(to_screen.apply({rect.x, rect.y}), tint, {uv.x, uv.y});
  const int i1 = add_vertex(to_screen.apply({rect.x + w, rect.y}), tint, {u1, uv.y});
  const int i2 = add_vertex(to_screen.apply({rect.x + w, rect.y + rect.h}), tint, {u1, v1});
  const int i3 = add_vertex(to_screen.apply({rect.x, rect.y + rect.h}), tint, {uv.x, v1});
  add_triangle(i0, i1, i2);
  add_triangle(i0, i2, i3);
}

void ShapeBatch::end_run() {
  if (indices_.empty()) {
    vertices_.clear();
    return;
  }
  target_.draw(vertices_, indices_, texture_, blend_);
  ++stats_.draw_calls;
  stats_.triangles += static_cast<int>(indices_.size()) / 3;
  vertices_.clear();
  indices_.clear();
}

void ShapeBatch::flush() {
  end_run();
  target_.flush();
}

bool ShapeBatch::triangulate(std::span<const Point> points, std::vector<int>& indices) {
  std::vector<int> ring;
  std::vector<float> quality;
  const bool clipped = ear_clip(points, ring, quality, indices);
  return clipped && !edges_cross(points);
}

}  // namespace draw
