/*
 * Does the arithmetic behind rotations, affine matrices and colour bytes. Products apply their
 * right-hand factor first, for quaternions and matrices alike, so a parent stands to the left of
 * its child. Matrices are stored by column: the element at `row` of column `c` is m[c * 4 + row],
 * with the translation in m[12] to m[14]. The quaternion formulas count on unit length.
 */
#include "math.hpp"

#include <algorithm>
#include <numbers>

namespace eng {

namespace {
constexpr float kDeg = std::numbers::pi_v<float> / 180.f;

float wrap_degrees(float d) {
  d = std::fmod(d, 360.f);
  if (d < 0) d += 360.f;
  if (d >= 359.9995f) d = 0;  // keeps -0.0001 from reading as 359.9999
  return d;
}
}  // namespace

Quat operator*(Quat a, Quat b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
          a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Quat Quat::from_euler(Vec3 d) {
  auto axis = [](float deg, float ax, float ay, float az) {
    float h = deg * kDeg * 0.5f;
    float s = std::sin(h);
    return Quat{ax * s, ay * s, az * s, std::cos(h)};
  };
  // z first, then x, then y: q = qy * qx * qz
  return axis(d.y, 0, 1, 0) * axis(d.x, 1, 0, 0) * axis(d.z, 0, 0, 1);
}

Vec3 Quat::euler() const {
  // Inverse of from_euler for the y * x * z order.
  float sinx = 2.f * (w * x - y * z);
  // The tilt from both its sine and cosine: asin alone loses a few hundredths of a degree near a quarter turn.
  float cosx = std::hypot(2.f * (x * y + w * z), 1.f - 2.f * (x * x + z * z));
  // The tilt comes back within a quarter turn of level, so the angles may differ from those given
  // to from_euler while the rotation is the same: (100, 0, 0) returns as about (80, 180, 180).
  float ex = std::atan2(sinx, cosx), ey, ez;
  // At a quarter turn of tilt, y and z turn about the same axis and only their combination is
  // known, so z is set to 0 and y takes all of it.
  if (cosx < 1e-4f) {
    ey = std::atan2(-2.f * (x * z - w * y), 1.f - 2.f * (y * y + z * z));
    ez = 0;
  } else {
    ey = std::atan2(2.f * (x * z + w * y), 1.f - 2.f * (x * x + y * y));
    ez = std::atan2(2.f * (x * y + w * z), 1.f - 2.f * (x * x + z * z));
  }
  return {wrap_degrees(ex / kDeg), wrap_degrees(ey / kDeg), wrap_degrees(ez / kDeg)};
}

Vec3 Quat::rotate(Vec3 v) const {
  Quat p{v.x, v.y, v.z, 0};
  // inverse() just flips the signs of x, y and z, which is the true inverse for a unit quaternion
  // alone; one of length 2 would stretch v four times.
  Quat r = (*this) * p * inverse();
  return {r.x, r.y, r.z};
}

Quat Quat::slerp(Quat a, Quat b, float t) {
  float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  // q and -q are the same rotation; flipping b when the dot is negative takes the shorter way
  // round.
  if (dot < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    dot = -dot;
  }
  Quat r;
  // With less than about 3.6 degrees between the rotations sin(theta) nears zero, so a straight
  // blend avoids dividing by it; the normalising below restores unit length.
  if (dot > 0.9995f) {
    r = {lerp(a.x, b.x, t), lerp(a.y, b.y, t), lerp(a.z, b.z, t), lerp(a.w, b.w, t)};
  } else {
    float theta = std::acos(dot);
    float sa = std::sin((1 - t) * theta) / std::sin(theta);
    float sb = std::sin(t * theta) / std::sin(theta);
    r = {a.x * sa + b.x * sb, a.y * sa + b.y * sb, a.z * sa + b.z * sb, a.w * sa + b.w * sb};
  }
  float n = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w);
  return {r.x / n, r.y / n, r.z / n, r.w / n};
}

Mat4 Mat4::trs(Vec3 p, Quat q, Vec3 s) {
  Mat4 r;
  float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  r.m = {(1 - 2 * (yy + zz)) * s.x, 2 * (xy + wz) * s.x,       2 * (xz - wy) * s.x,       0,
         2 * (xy - wz) * s.y,       (1 - 2 * (xx + zz)) * s.y, 2 * (yz + wx) * s.y,       0,
         2 * (xz + wy) * s.z,       2 * (yz - wx) * s.z,       (1 - 2 * (xx + yy)) * s.z, 0,
         p.x,                       p.y,                       p.z,                       1};
  return r;
}

Mat4 operator*(const Mat4& a, const Mat4& b) {
  Mat4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float v = 0;
      for (int k = 0; k < 4; ++k) v += a.m[k * 4 + row] * b.m[c * 4 + k];
      r.m[c * 4 + row] = v;
    }
  return r;
}

Vec3 Mat4::transform_point(Vec3 p) const {
  return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
          m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Vec3 Mat4::transform_vector(Vec3 v) const {
  return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
          m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Mat4 Mat4::inverse() const {
  // Affine inverse: invert the 3x3 part, then the translation.
  const auto& a = m;
  float det = a[0] * (a[5] * a[10] - a[9] * a[6]) - a[4] * (a[1] * a[10] - a[9] * a[2]) +
              a[8] * (a[1] * a[6] - a[5] * a[2]);
  Mat4 r;
  // A flattened matrix, such as one with a zero scale, has no inverse and yields the identity; so
  // does a uniform scale of 1e-7, whose determinant is 1e-21.
  if (std::abs(det) < 1e-20f) return r;
  float id = 1.f / det;
  r.m[0] = (a[5] * a[10] - a[9] * a[6]) * id;
  r.m[1] = (a[9] * a[2] - a[1] * a[10]) * id;
  r.m[2] = (a[1] * a[6] - a[5] * a[2]) * id;
  r.m[4] = (a[8] * a[6] - a[4] * a[10]) * id;
  r.m[5] = (a[0] * a[10] - a[8] * a[2]) * id;
  r.m[6] = (a[4] * a[2] - a[0] * a[6]) * id;
  r.m[8] = (a[4] * a[9] - a[8] * a[5]) * id;
  r.m[9] = (a[8] * a[1] - a[0] * a[9]) * id;
  r.m[10] = (a[0] * a[5] - a[4] * a[1]) * id;
  Vec3 t = r.transform_vector({a[12], a[13], a[14]});
  r.m[12] = -t.x;
  r.m[13] = -t.y;
  r.m[14] = -t.z;
  return r;
}

void Mat4::decompose(Vec3& position, Quat& rotation, Vec3& scale) const {
  position = translation();
  Vec3 cx{m[0], m[1], m[2]}, cy{m[4], m[5], m[6]}, cz{m[8], m[9], m[10]};
  scale = {cx.length(), cy.length(), cz.length()};
  // A mirrored basis keeps its sign in x scale, so the rotation stays proper.
  float det = cx.x * (cy.y * cz.z - cz.y * cy.z) - cy.x * (cx.y * cz.z - cz.y * cx.z) + cz.x * (cx.y * cy.z - cy.y * cx.z);
  // A scale of (1, -1, 1) therefore comes back as (-1, 1, 1) with a half turn about z.
  if (det < 0) scale.x = -scale.x;
  if (scale.x != 0) cx = cx * (1.f / scale.x);
  if (scale.y != 0) cy = cy * (1.f / scale.y);
  if (scale.z != 0) cz = cz * (1.f / scale.z);
  float tr = cx.x + cy.y + cz.z;
  Quat q;
  // For a proper rotation each branch divides by a component well away from zero: w when the trace
  // is positive, otherwise the one for the largest diagonal entry.
  if (tr > 0) {
    float s = std::sqrt(tr + 1.f) * 2.f;
    q = {(cy.z - cz.y) / s, (cz.x - cx.z) / s, (cx.y - cy.x) / s, 0.25f * s};
  } else if (cx.x > cy.y && cx.x > cz.z) {
    float s = std::sqrt(1.f + cx.x - cy.y - cz.z) * 2.f;
    q = {0.25f * s, (cy.x + cx.y) / s, (cz.x + cx.z) / s, (cy.z - cz.y) / s};
  } else if (cy.y > cz.z) {
    float s = std::sqrt(1.f + cy.y - cx.x - cz.z) * 2.f;
    q = {(cy.x + cx.y) / s, 0.25f * s, (cz.y + cy.z) / s, (cz.x - cx.z) / s};
  } else {
    float s = std::sqrt(1.f + cz.z - cx.x - cy.y) * 2.f;
    q = {(cz.x + cx.z) / s, (cz.y + cy.z) / s, 0.25f * s, (cx.y - cy.x) / s};
  }
  rotation = q;
}

// Channels out of range are clamped first, and halves round up: 0.5 gives 127.5, hence 128.
int Color::byte(float channel) { return static_cast<int>(std::lround(clamp01(channel) * 255.f)); }

}  // namespace eng
