#include "apps/draw/span_raster.hpp"

#include "apps/draw/draw_target.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace draw {
namespace {

using std::int64_t;
using std::uint32_t;

// Corners snap to 1/256 pixel, and edges are walked in exact integers from there: a shared edge then gives
// both of its triangles the same column on every row, wherever the compiler puts the arithmetic.
constexpr int64_t kSub = 256;
// Farther out than this a corner is pulled in, which keeps every product of the edge walk inside 64 bits.
constexpr float kReach = 1 << 20;

struct Fixed {
  int64_t x, y;
};

int64_t floor_div(int64_t n, int64_t d) {
  const int64_t q = n / d;
  return n % d < 0 ? q - 1 : q;
}

int64_t ceil_div(int64_t n, int64_t d) { return -floor_div(-n, d); }

/// First row whose centre lies at or below `y`.
int64_t row_at(int64_t y) { return ceil_div(y - kSub / 2, kSub); }

/// Where an edge crosses each row's centre, as the first pixel column whose centre is at or right of it,
/// stepped down one row at a time by whole quotients and a remainder, so it never drifts.
class EdgeWalk {
 public:
  /// `top` is the upper end (strictly above `bottom`); starts at `row`.
  EdgeWalk(Fixed top, Fixed bottom, int64_t row) {
    const int64_t dy = bottom.y - top.y, dx = bottom.x - top.x;
    divisor_ = kSub * dy;
    // column = ceil((x - kSub/2) / kSub) with x = top.x + (centre - top.y) * dx / dy.
    const int64_t numerator = (top.x - kSub / 2) * dy + (row * kSub + kSub / 2 - top.y) * dx;
    quotient_ = floor_div(numerator, divisor_);
    remainder_ = numerator - quotient_ * divisor_;
    const int64_t step = kSub * dx;
    step_quotient_ = floor_div(step, divisor_);
    step_remainder_ = step - step_quotient_ * divisor_;
  }
  [[nodiscard]] int64_t column() const { return quotient_ + (remainder_ != 0); }
  void next() {
    quotient_ += step_quotient_;
    remainder_ += step_remainder_;
    if (remainder_ >= divisor_) {
      remainder_ -= divisor_;
      ++quotient_;
    }
  }

 private:
  int64_t divisor_, quotient_, remainder_, step_quotient_, step_remainder_;
};

uint32_t pack(Rgba c) { return pixel_word(c.r, c.g, c.b, c.a); }

/// x * y / 255, rounded.
uint32_t mul255(uint32_t x, uint32_t y) {
  const uint32_t t = x * y + 128;
  return (t + (t >> 8)) >> 8;
}

/// Each 16-bit lane (at most 255 * 255) divided by 255, rounded.
uint32_t div255_lanes(uint32_t x) {
  x += 0x00800080u;
  return ((x + ((x >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

/// `s` over `d` at alpha `a` (0..255) in all four channels, rounded.
uint32_t lerp255(uint32_t d, uint32_t s, uint32_t a) {
  const uint32_t na = 255 - a;
  const uint32_t rb = (s & 0x00FF00FFu) * a + (d & 0x00FF00FFu) * na;
  const uint32_t ag = ((s >> 8) & 0x00FF00FFu) * a + ((d >> 8) & 0x00FF00FFu) * na;
  return div255_lanes(rb) | div255_lanes(ag) << 8;
}

/// From `p` towards `q` by `f`/256, for bilinear sampling.
uint32_t lerp256(uint32_t p, uint32_t q, uint32_t f) {
  const uint32_t nf = 256 - f;
  const uint32_t rb = (p & 0x00FF00FFu) * nf + (q & 0x00FF00FFu) * f;
  const uint32_t ag = ((p >> 8) & 0x00FF00FFu) * nf + ((q >> 8) & 0x00FF00FFu) * f;
  return ((rb >> 8) & 0x00FF00FFu) | (ag & 0xFF00FF00u);
}

uint32_t channel(uint32_t argb, int shift) { return (argb >> shift) & 0xFFu; }

/// Each colour channel of `d` made `f(channel of s, channel of d)`, at most 255; `d`'s alpha stays.
template <typename F>
uint32_t per_channel(uint32_t d, uint32_t s, F f) {
  uint32_t out = d & 0xFF000000u;
  for (int shift : {16, 8, 0}) out |= std::min<uint32_t>(255, f(channel(s, shift), channel(d, shift))) << shift;
  return out;
}

/// `s` (straight alpha) put onto `d` by each blend mode.
template <Blend Mode>
uint32_t combine(uint32_t d, uint32_t s) {
  const uint32_t a = s >> 24;
  if constexpr (Mode == Blend::none) {
    return s;
  } else if constexpr (Mode == Blend::add) {
    return per_channel(d, s, [a](uint32_t sc, uint32_t dc) { return dc + mul255(sc, a); });
  } else if constexpr (Mode == Blend::mod) {
    return per_channel(d, s, [](uint32_t sc, uint32_t dc) { return mul255(sc, dc); });
  } else if constexpr (Mode == Blend::mul) {
    return per_channel(d, s, [a](uint32_t sc, uint32_t dc) { return mul255(sc, dc) + mul255(dc, 255 - a); });
  } else {
    return lerp255(d, s | 0xFF000000u, a);
  }
}

/// True when `s` leaves `d` as it is whatever `d` is: nothing to write.
template <Blend Mode>
bool leaves_alone(uint32_t s) {
  return (Mode == Blend::blend || Mode == Blend::add) && (s >> 24) == 0;
}

uint32_t tinted(uint32_t texel, Rgba tint) {
  return mul255(texel >> 24, tint.a) << 24 | mul255(channel(texel, 16), tint.r) << 16 |
         mul255(channel(texel, 8), tint.g) << 8 | mul255(channel(texel, 0), tint.b);
}

Fixed snap(Point p) {
  // Rounds half away from zero, as std::lround does, without a library call: a float within the reach, widened,
  // takes the half exactly.
  auto one = [](float v) {
    const double d = double(std::clamp(v, -kReach, kReach) * kSub);
    return static_cast<int64_t>(d < 0 ? d - 0.5 : d + 0.5);
  };
  return {one(p.x), one(p.y)};
}

}  // namespace

void SpanRaster::set_target(void* pixels, int pitch, int width, int height) {
  pixels_ = static_cast<std::uint8_t*>(pixels);
  pitch_ = pitch;
  width_ = width;
  height_ = height;
}

void SpanRaster::clear(Rgba color) {
  if (pixels_ == nullptr) return;
  const uint32_t value = pack(color);
  for (int y = 0; y < height_; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(pixels_ + static_cast<std::ptrdiff_t>(y) * pitch_);
    std::fill(row, row + width_, value);
  }
}

template <typename Span>
void SpanRaster::scan(const Vertex& a, const Vertex& b, const Vertex& c, Span&& span) {
  Fixed p[3] = {snap(a.position), snap(b.position), snap(c.position)};
  // Ordered by y, then x: the same two corners make the same edge, walked the same way, in any triangle.
  std::sort(p, p + 3, [](Fixed u, Fixed v) { return u.y != v.y ? u.y < v.y : u.x < v.x; });
  const int64_t area = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[1].y - p[0].y) * (p[2].x - p[0].x);
  if (area == 0) return;
  // The two short edges (through the middle corner) are on the left when it lies left of the long one.
  const bool middle_left = area < 0;
  const int64_t first = std::max<int64_t>(row_at(p[0].y), 0);
  const int64_t last = std::min<int64_t>(row_at(p[2].y), height_);
  if (first >= last) return;
  const int64_t middle = std::clamp(row_at(p[1].y), first, last);
  EdgeWalk long_edge(p[0], p[2], first);
  auto rows = [&](EdgeWalk& short_edge, int64_t from, int64_t to) {
    for (int64_t row = from; row < to; ++row) {
      int64_t left = short_edge.column(), right = long_edge.column();
      if (!middle_left) std::swap(left, right);
      left = std::clamp<int64_t>(left, 0, width_);
      right = std::clamp<int64_t>(right, 0, width_);
      if (left < right) {
        span(reinterpret_cast<uint32_t*>(pixels_ + row * pitch_), static_cast<int>(row), static_cast<int>(left),
             static_cast<int>(right));
      }
      short_edge.next();
      long_edge.next();
    }
  };
  if (first < middle) {
    EdgeWalk upper(p[0], p[1], first);
    rows(upper, first, middle);
  }
  if (middle < last) {
    EdgeWalk lower(p[1], p[2], middle);
    rows(lower, middle, last);
  }
}

template <Blend Mode>
void SpanRaster::fill_colour(const Vertex& a, const Vertex& b, const Vertex& c) {
  const uint32_t s = pack(a.color);
  const uint32_t alpha = s >> 24;
  if (leaves_alone<Mode>(s)) return;
  if (Mode == Blend::none || (Mode == Blend::blend && alpha == 255)) {
    scan(a, b, c, [s](uint32_t* row, int, int x0, int x1) { std::fill(row + x0, row + x1, s); });
  } else if constexpr (Mode == Blend::blend) {
    // The source's share of each lane is the same across the triangle: worked out once.
    const uint32_t opaque = s | 0xFF000000u, keep = 255 - alpha;
    const uint32_t rb = (opaque & 0x00FF00FFu) * alpha, ag = ((opaque >> 8) & 0x00FF00FFu) * alpha;
    scan(a, b, c, [=](uint32_t* row, int, int x0, int x1) {
      for (uint32_t *p = row + x0, *end = row + x1; p != end; ++p) {
        const uint32_t d = *p;
        *p = div255_lanes(rb + (d & 0x00FF00FFu) * keep) | div255_lanes(ag + ((d >> 8) & 0x00FF00FFu) * keep) << 8;
      }
    });
  } else {
    scan(a, b, c, [s](uint32_t* row, int, int x0, int x1) {
      for (uint32_t *p = row + x0, *end = row + x1; p != end; ++p) *p = combine<Mode>(*p, s);
    });
  }
}

template <Blend Mode, bool Linear, bool White>
void SpanRaster::fill_textured(const Vertex& a, const Vertex& b, const Vertex& c, const Texels& texels) {
  if (texels.width <= 0 || texels.height <= 0) return;
  // Texture coordinates are an affine function of the screen position: its gradients, in 16.16 texels.
  const double x1 = double(b.position.x) - a.position.x, y1 = double(b.position.y) - a.position.y;
  const double x2 = double(c.position.x) - a.position.x, y2 = double(c.position.y) - a.position.y;
  const double det = x1 * y2 - x2 * y1;
  if (det == 0) return;
  const double su = 65536.0 * texels.width, sv = 65536.0 * texels.height;
  const double u1 = (double(b.tex_coord.x) - a.tex_coord.x) * su, u2 = (double(c.tex_coord.x) - a.tex_coord.x) * su;
  const double v1 = (double(b.tex_coord.y) - a.tex_coord.y) * sv, v2 = (double(c.tex_coord.y) - a.tex_coord.y) * sv;
  const double du_dx = (u1 * y2 - u2 * y1) / det, du_dy = (u2 * x1 - u1 * x2) / det;
  const double dv_dx = (v1 * y2 - v2 * y1) / det, dv_dy = (v2 * x1 - v1 * x2) / det;
  // Bilinear weights are taken between texel centres, half a texel in from the edges.
  const double centre = Linear ? 32768.0 : 0.0;
  const double u0 = a.tex_coord.x * su - centre, v0 = a.tex_coord.y * sv - centre;
  constexpr double kMost = double(int64_t{1} << 40);
  auto fixed = [&](double value) { return static_cast<int64_t>(std::clamp(value, -kMost, kMost)); };
  const int64_t step_u = fixed(du_dx), step_v = fixed(dv_dx);
  const Rgba tint = a.color;
  const uint32_t tint_colour = pack(tint) & 0x00FFFFFFu;
  const int64_t w = texels.width, h = texels.height;
  const uint32_t* const data = texels.argb.data();
  const int64_t last_u = (w - 1) << 16, last_v = (h - 1) << 16;
  // The texel at (u, v), tinted; a white texture is its alpha alone, put on the tint's colour.
  auto sample = [=](int64_t u, int64_t v) -> uint32_t {
    if constexpr (Linear) {
      // Held between the first and last texel centres, where clamping at the edge ends up anyway.
      u = std::clamp<int64_t>(u, 0, last_u);
      v = std::clamp<int64_t>(v, 0, last_v);
      const int64_t x0 = u >> 16, y0 = v >> 16;
      const uint32_t fx = static_cast<uint32_t>(u >> 8) & 0xFFu, fy = static_cast<uint32_t>(v >> 8) & 0xFFu;
      const int64_t x1 = x0 + (x0 + 1 < w);
      const uint32_t* r0 = data + y0 * w;
      const uint32_t* r1 = y0 + 1 < h ? r0 + w : r0;
      if constexpr (White) {
        const uint32_t top = (r0[x0] >> 24) * (256 - fx) + (r0[x1] >> 24) * fx;
        const uint32_t bottom = (r1[x0] >> 24) * (256 - fx) + (r1[x1] >> 24) * fx;
        return mul255((top * (256 - fy) + bottom * fy) >> 16, tint.a) << 24 | tint_colour;
      } else {
        return tinted(lerp256(lerp256(r0[x0], r0[x1], fx), lerp256(r1[x0], r1[x1], fx), fy), tint);
      }
    } else {
      const uint32_t texel = data[std::clamp<int64_t>(v >> 16, 0, h - 1) * w + std::clamp<int64_t>(u >> 16, 0, w - 1)];
      if constexpr (White) {
        return mul255(texel >> 24, tint.a) << 24 | tint_colour;
      } else {
        return tinted(texel, tint);
      }
    }
  };
  // Soft discs and text are upright: then a row samples one texture row, or for bilinear sampling one pair of
  // them, whose alphas are mixed once per row into `column` (one more at the end, repeating the last, so the
  // right neighbour needs no test), and each pixel only mixes two neighbours of that.
  constexpr int kMostColumns = 256;
  const bool upright = White && step_v == 0 && (!Linear || w <= kMostColumns);
  // One row of an upright texture, in two passes over pieces of it: the alphas, then a blend that the
  // compiler can do several pixels at a time. Everything it reads is a local, so the stores alias nothing.
  auto upright_row = [data, w, h, last_u, last_v, step_u, tint_a = uint32_t{tint.a},
                      tint_colour](uint32_t* out, int count, int64_t u, int64_t v) {
    (void)last_u;  // clang counts a capture unused in the instantiations that do not read it
    (void)last_v;
    uint32_t column[Linear ? kMostColumns + 1 : 1];
    const uint32_t* nearest = data;
    if constexpr (Linear) {
      v = std::clamp<int64_t>(v, 0, last_v);
      const int64_t y0 = v >> 16;
      const uint32_t fy = static_cast<uint32_t>(v >> 8) & 0xFFu;
      const uint32_t* r0 = data + y0 * w;
      const uint32_t* r1 = y0 + 1 < h ? r0 + w : r0;
      for (int64_t x = 0; x < w; ++x) column[x] = (r0[x] >> 24) * (256 - fy) + (r1[x] >> 24) * fy;
      column[w] = column[w - 1];
    } else {
      nearest = data + std::clamp<int64_t>(v >> 16, 0, h - 1) * w;
    }
    constexpr int kPiece = 256;
    uint32_t alphas[kPiece];
    for (int done = 0; done < count; done += kPiece) {
      const int n = std::min(kPiece, count - done);
      bool any = false;
      for (int i = 0; i < n; ++i, u += step_u) {
        if constexpr (Linear) {
          const int64_t uc = std::clamp<int64_t>(u, 0, last_u);
          const int64_t left = uc >> 16;
          const uint32_t fx = static_cast<uint32_t>(uc >> 8) & 0xFFu;
          alphas[i] = mul255((column[left] * (256 - fx) + column[left + 1] * fx) >> 16, tint_a);
        } else {
          alphas[i] = mul255(nearest[std::clamp<int64_t>(u >> 16, 0, w - 1)] >> 24, tint_a);
        }
        any |= alphas[i] != 0;
      }
      if (!any && leaves_alone<Mode>(0)) continue;
      uint32_t* const p = out + done;
      for (int i = 0; i < n; ++i) p[i] = combine<Mode>(p[i], alphas[i] << 24 | tint_colour);
    }
  };
  scan(a, b, c, [&](uint32_t* row, int y, int x0, int x1) {
    const double dx = x0 + 0.5 - a.position.x, dy = y + 0.5 - a.position.y;
    int64_t u = fixed(u0 + du_dx * dx + du_dy * dy), v = fixed(v0 + dv_dx * dx + dv_dy * dy);
    if (upright && (!Linear || w <= 2 * (x1 - x0))) {
      upright_row(row + x0, x1 - x0, u, v);
      return;
    }
    for (uint32_t *p = row + x0, *end = row + x1; p != end; ++p, u += step_u, v += step_v) {
      const uint32_t s = sample(u, v);
      if (leaves_alone<Mode>(s)) continue;
      *p = combine<Mode>(*p, s);
    }
  });
}

void SpanRaster::fill(const Vertex& a, const Vertex& b, const Vertex& c, const Texels* texels,
                      bool linear, Blend mode) {
  if (pixels_ == nullptr) return;
  for (const Vertex* v : {&a, &b, &c}) {
    for (float f : {v->position.x, v->position.y, v->tex_coord.x, v->tex_coord.y}) {
      if (!std::isfinite(f)) return;
    }
  }
  auto with = [&]<Blend Mode>() {
    if (texels == nullptr) {
      fill_colour<Mode>(a, b, c);
    } else if (texels->white) {
      linear ? fill_textured<Mode, true, true>(a, b, c, *texels) : fill_textured<Mode, false, true>(a, b, c, *texels);
    } else {
      linear ? fill_textured<Mode, true, false>(a, b, c, *texels) : fill_textured<Mode, false, false>(a, b, c, *texels);
    }
  };
  switch (mode) {
    case Blend::none: with.template operator()<Blend::none>(); break;
    case Blend::add: with.template operator()<Blend::add>(); break;
    case Blend::mod: with.template operator()<Blend::mod>(); break;
    case Blend::mul: with.template operator()<Blend::mul>(); break;
    case Blend::blend: with.template operator()<Blend::blend>(); break;
  }
}

void PixelTarget::draw(std::span<const Vertex> vertices, std::span<const int> indices, const Texture* texture,
                       Blend mode) {
  const Texels* texels = texture != nullptr ? &texture->texels : nullptr;
  const bool linear = texture != nullptr && texture->linear;
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    raster_.fill(vertices[static_cast<std::size_t>(indices[i])], vertices[static_cast<std::size_t>(indices[i + 1])],
                 vertices[static_cast<std::size_t>(indices[i + 2])], texels, linear, mode);
  }
}

}  // namespace draw
