// Value types the drawing code speaks in: points, rectangles, 2D affine transforms, 8-bit colours, corners of
// triangles and blend modes. The shape batch, the text cache and the draw targets take them; the scene renderer
// converts the engine's types to them once per sprite.
#pragma once

#include <cmath>
#include <cstdint>

namespace draw {

struct Point {
  float x = 0, y = 0;
  friend bool operator==(Point, Point) = default;
};

struct Size {
  float w = 0, h = 0;
};

/// Axis-aligned in its own frame; a transform may turn, shear or mirror it on screen.
struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
};

/// Maps a frame to screen pixels (y down): x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  [[nodiscard]] static constexpr Affine2 identity() { return {}; }
  [[nodiscard]] static constexpr Affine2 translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
  /// A negative factor mirrors that axis.
  [[nodiscard]] static constexpr Affine2 scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
  /// Turns clockwise on screen for a positive angle, since y points down.
  [[nodiscard]] static Affine2 rotation(float radians) {
    const float s = std::sin(radians), co = std::cos(radians);
    return {co, s, -s, co, 0, 0};
  }

  [[nodiscard]] constexpr Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  /// Length on screen of one unit along the frame's x axis, then its y axis.
  [[nodiscard]] float scale_x() const { return std::hypot(a, b); }
  [[nodiscard]] float scale_y() const { return std::hypot(c, d); }
  /// Screen area of one unit square; negative when the frame is mirrored.
  [[nodiscard]] constexpr float determinant() const { return a * d - b * c; }

  /// `outer * inner` applies `inner` first.
  friend constexpr Affine2 operator*(const Affine2& o, const Affine2& i) {
    return {o.a * i.a + o.c * i.b,         o.b * i.a + o.d * i.b,         o.a * i.c + o.c * i.d,
            o.b * i.c + o.d * i.d,         o.a * i.tx + o.c * i.ty + o.tx, o.b * i.tx + o.d * i.ty + o.ty};
  }
};

struct Rgba {
  std::uint8_t r = 255, g = 255, b = 255, a = 255;

  [[nodiscard]] static constexpr Rgba white() { return {}; }
  friend bool operator==(Rgba, Rgba) = default;
  /// Tinting: each channel multiplied, 255 standing for one.
  friend constexpr Rgba operator*(Rgba x, Rgba y) {
    auto mul = [](int p, int q) { return static_cast<std::uint8_t>((p * q + 127) / 255); };
    return {mul(x.r, y.r), mul(x.g, y.g), mul(x.b, y.b), mul(x.a, y.a)};
  }
};

/// The 32-bit word of a frame's pixel or a texel: alpha in the top byte, then red, green and blue (ARGB, as SDL
/// takes it); on the web red and blue change places, so that in memory the words are the RGBA bytes a canvas
/// takes and a frame goes to the canvas as it is.
#ifdef __EMSCRIPTEN__
constexpr int kRedShift = 0, kBlueShift = 16;
#else
constexpr int kRedShift = 16, kBlueShift = 0;
#endif
[[nodiscard]] constexpr std::uint32_t pixel_word(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
  return a << 24 | r << kRedShift | g << 8 | b << kBlueShift;
}

/// One corner of a triangle on screen (pixels, y down): its colour and where it samples a texture (0..1 across).
struct Vertex {
  Point position;
  Rgba color;
  Point tex_coord;
};

/// How a shape's pixels go onto those under it: replaced, alpha blended, added (scaled by alpha), modulated
/// (multiplied), or multiplied with alpha, as SDL defines its blend modes.
enum class Blend : std::uint8_t { none, blend, add, mod, mul };

}  // namespace draw
