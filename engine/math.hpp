// Value types of space and colour: vectors, quaternions, affine matrices, RGBA colours.
// Used by the transform, the camera, the renderer data and every component that moves something.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <random>

namespace eng {

struct Vec2 {
  float x = 0, y = 0;
  friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
  friend bool operator==(Vec2, Vec2) = default;
  [[nodiscard]] float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend Vec3 operator*(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  friend bool operator==(Vec3, Vec3) = default;
  [[nodiscard]] float length() const { return std::sqrt(x * x + y * y + z * z); }
  [[nodiscard]] static Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
};

/// Rotation as a unit quaternion; Euler helpers use degrees, applied z, then x, then y.
struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  [[nodiscard]] static Quat from_euler(Vec3 degrees);
  [[nodiscard]] Vec3 euler() const;  ///< degrees, each in [0, 360)
  [[nodiscard]] Vec3 rotate(Vec3 v) const;
  [[nodiscard]] Quat inverse() const { return {-x, -y, -z, w}; }
  [[nodiscard]] static Quat slerp(Quat a, Quat b, float t);
  friend Quat operator*(Quat a, Quat b);
  friend bool operator==(Quat, Quat) = default;
};

/// Column-major 4x4 affine matrix.
struct Mat4 {
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  [[nodiscard]] static Mat4 trs(Vec3 position, Quat rotation, Vec3 scale);
  [[nodiscard]] Vec3 transform_point(Vec3 p) const;
  [[nodiscard]] Vec3 transform_vector(Vec3 v) const;
  [[nodiscard]] Mat4 inverse() const;
  [[nodiscard]] Vec3 translation() const { return {m[12], m[13], m[14]}; }
  /// Splits into position, rotation and scale (no shear assumed).
  void decompose(Vec3& position, Quat& rotation, Vec3& scale) const;
  friend Mat4 operator*(const Mat4& a, const Mat4& b);
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;  ///< 0..1
  friend bool operator==(Color, Color) = default;
  [[nodiscard]] static Color rgba8(int r, int g, int b, int a = 255) {
    return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
  }
  [[nodiscard]] static Color lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
  }
  /// Channel as an integer 0..255, as the trace prints it.
  [[nodiscard]] static int byte(float channel);
  friend Color operator*(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
};

[[nodiscard]] inline float lerp(float a, float b, float t) { return a + (b - a) * t; }
[[nodiscard]] inline float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

/// A float in [0, 1) from one draw of `rng`. The standard's distributions are free to differ between standard
/// libraries; ours give the same numbers from the same seed in every build, the browser's included.
template <class Engine>
[[nodiscard]] float random_unit(Engine& rng) {
  const double span = static_cast<double>(Engine::max() - Engine::min()) + 1.0;
  const auto u = static_cast<float>(static_cast<double>(rng() - Engine::min()) / span);
  return u < 1.f ? u : 0.99999994f;  // the largest float below one, where rounding reached one
}
/// An int in [0, count) from one draw of `rng`, for `count` > 0.
[[nodiscard]] inline int random_below(std::mt19937& rng, int count) {
  return static_cast<int>((static_cast<std::uint64_t>(rng()) * static_cast<std::uint64_t>(count)) >> 32);
}

}  // namespace eng
