// A sprite being drawn: flat shapes in the engine's sprite format, with the shading every gun part shares.
// The gun drawing fills one sketch per part; the generator writes each sketch out as one sprite.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace gun_art {

struct Vec {
  double x = 0, y = 0;
};
inline Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
inline Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
inline Vec operator*(Vec a, double s) { return {a.x * s, a.y * s}; }

using Outline = std::vector<Vec>;

struct Color {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
  /// This colour moved towards `other` by `t` (0 keeps it, 1 gives `other`); alpha is kept.
  [[nodiscard]] Color mix(Color other, double t) const;
  [[nodiscard]] Color with_alpha(std::uint8_t alpha) const { return {r, g, b, alpha}; }
  [[nodiscard]] std::string hex() const;
};

inline constexpr Color white{255, 255, 255};
inline constexpr Color black{0, 0, 0};

/// Blotches of further colours laid over the large parts of a camouflaged gun.
struct Camo {
  std::vector<Color> colors;
};

// [SECTION] outlines

/// Corners of an axis-aligned box.
[[nodiscard]] Outline box(double x0, double y0, double x1, double y1);
/// The outline with every corner cut into an arc of radius `r` (shortened where the edges are short).
[[nodiscard]] Outline rounded(const Outline& corners, double r, int segments = 4);
/// An ellipse as a polygon, starting at angle `from` and going round by `sweep` (radians).
[[nodiscard]] Outline ellipse(Vec c, double rx, double ry, int segments = 28);
[[nodiscard]] Outline arc(Vec c, double rx, double ry, double from, double sweep, int segments);
/// A bar of `width` from `a` to `b`, cut off square.
[[nodiscard]] Outline bar(Vec a, Vec b, double width);
/// The outline turned by `degrees` about `pivot`.
[[nodiscard]] Outline turned(const Outline& o, Vec pivot, double degrees);
[[nodiscard]] Outline moved(const Outline& o, Vec by);
/// The part of `subject` inside the convex outline `clip` (empty when they miss each other).
[[nodiscard]] Outline intersect(const Outline& subject, const Outline& clip);
/// The part of `subject` below (or, with `keep_below` false, above) the height `y`.
[[nodiscard]] Outline cut_at(const Outline& subject, double y, bool keep_below);

// [SECTION] the sketch

class Sketch {
 public:
  /// One flat polygon.
  void fill(const Outline& o, Color c);
  /// One flat disc.
  void disc(Vec c, double r, Color color);
  /// A part's face: the outline in `c`, camouflage blotches on it, a lighter strip inside every edge that
  /// faces up and a darker one inside every edge that faces down, so flat shapes read as metal and plastic.
  void part(const Outline& o, Color c, const Camo* camo = nullptr, double edge = 0.07);
  /// A ball lit from above: dark rim below, light rim above.
  void ball(Vec c, double r, Color color);
  /// A long light glint along a cylinder's upper side, for tubes, tanks and scopes.
  void glint(Vec a, Vec b, double width, Color c);
  /// Everything of `other`, moved by `offset`, on top of what is here.
  void add(const Sketch& other, Vec offset);

  /// The smallest box holding every shape: {x0, y0, x1, y1}.
  [[nodiscard]] std::vector<double> bounds() const;
  /// The sprite's shapes, one shape object each; with `frame` also the frame box around the bounds.
  [[nodiscard]] nlohmann::ordered_json to_json(bool frame = false) const;

 private:
  struct Shape {
    bool circle = false;
    Outline points;  // a circle keeps its centre and (r, 0) here
    Color color;
  };
  std::vector<Shape> shapes_;
  unsigned camo_seed_ = 0;
};

}  // namespace gun_art
