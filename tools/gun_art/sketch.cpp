/*
 * Turns outlines, plain lists of points, into coloured shapes and writes those shapes out as JSON.
 * The free functions build a new outline from their arguments, and Sketch appends polygons and
 * discs to one list whose order add() and to_json() keep. The heaviest work is in part(), which
 * clips camouflage blotches to the outline and then lays light and dark strips along its edges.
 * Coordinates keep full precision until bounds() and to_json() round them to three decimals.
 */
#include "tools/gun_art/sketch.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace gun_art {

namespace {

constexpr double pi = std::numbers::pi;

// A value such as -0.0004 rounds to negative zero, which compares equal to 0 and is replaced by
// plain 0.0.
double round3(double v) {
  double r = std::round(v * 1000.0) / 1000.0;
  return r == 0 ? 0.0 : r;  // no "-0" in the files
}

// Shoelace sum: positive for an outline going counter-clockwise with y up, negative for clockwise.
// box(0, 0, 2, 1) sums to 4 and gives 2; an empty outline gives 0.
double signed_area(const Outline& o) {
  double a = 0;
  for (std::size_t i = 0; i < o.size(); ++i) {
    const Vec& p = o[i];
    const Vec& q = o[(i + 1) % o.size()];
    a += p.x * q.y - q.x * p.y;
  }
  return a / 2;
}

// part() relies on this direction when it takes (d.y, -d.x) as the outward normal.
Outline counter_clockwise(Outline o) {
  if (signed_area(o) < 0) std::reverse(o.begin(), o.end());
  return o;
}

double cross(Vec a, Vec b) { return a.x * b.y - a.y * b.x; }

// Keeps the side of the line through `a` and `b` where `inside` says cross(b - a, p - a) has the wanted sign.
Outline clip_half_plane(const Outline& subject, Vec a, Vec b, double side) {
  Outline out;
  // Points exactly on the line count as inside, so an edge lying along it is kept.
  auto inside = [&](Vec p) { return cross(b - a, p - a) * side >= 0; };
  for (std::size_t i = 0; i < subject.size(); ++i) {
    Vec p = subject[i];
    Vec q = subject[(i + 1) % subject.size()];
    bool pin = inside(p), qin = inside(q);
    if (pin) out.push_back(p);
    if (pin != qin) {
      Vec d = q - p;
      // Only reached when p and q are on different sides, so the edge is not parallel to the line.
      // With a = (0, 1), b = (1, 1), p = (0, 0) and q = (0, 4), t is 1 / 4 and the new corner is
      // (0, 1).
      double t = cross(b - a, a - p) / cross(b - a, d);
      out.push_back(p + d * t);
    }
  }
  return out;
}

// A small repeatable sequence, so that the same description always draws the same blotches.
struct Dice {
  unsigned state;
  double next() {
    state = state * 1664525u + 1013904223u;
    // The upper 24 bits divided by 2^24 give a value from 0 up to, but not including, 1.
    return static_cast<double>(state >> 8) / static_cast<double>(1u << 24);
  }
};

}  // namespace

Color Color::mix(Color o, double t) const {
  auto ch = [t](std::uint8_t x, std::uint8_t y) {
    // The bytes are widened to int first, so y - x may be negative: 200 mixed towards 0 by 0.42
    // gives 116. The clamp keeps a `t` outside 0..1 from wrapping round the byte.
    return static_cast<std::uint8_t>(std::clamp(std::lround(x + (y - x) * t), 0L, 255L));
  };
  return {ch(r, o.r), ch(g, o.g), ch(b, o.b), a};
}

std::string Color::hex() const {
  // Room for '#', eight digits and the closing zero; an opaque colour needs only six digits.
  char buf[10];
  if (a == 255)
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", r, g, b);
  else
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x%02x", r, g, b, a);
  return buf;
}

Outline box(double x0, double y0, double x1, double y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

Outline rounded(const Outline& corners, double r, int segments) {
  Outline out;
  const std::size_t n = corners.size();
  for (std::size_t i = 0; i < n; ++i) {
    Vec prev = corners[(i + n - 1) % n], p = corners[i], next = corners[(i + 1) % n];
    Vec d0 = prev - p, d1 = next - p;
    double l0 = std::hypot(d0.x, d0.y), l1 = std::hypot(d1.x, d1.y);
    // At most 45% of either edge is cut, so the arcs at its two ends cannot meet: on an edge of
    // length 1 with r = 0.6, each takes 0.45 and 0.1 stays straight.
    double cut = std::min({r, l0 * 0.45, l1 * 0.45});
    // Also catches repeated corners, whose edge length of 0 would otherwise be a divisor below.
    if (cut < 1e-4) {
      out.push_back(p);
      continue;
    }
    Vec a = p + d0 * (cut / l0), b = p + d1 * (cut / l1);
    // A quadratic curve from a to b with p as its control point: round enough, and never leaves the corner.
    for (int s = 0; s <= segments; ++s) {
      double t = static_cast<double>(s) / segments;
      Vec q = a * ((1 - t) * (1 - t)) + p * (2 * t * (1 - t)) + b * (t * t);
      out.push_back(q);
    }
  }
  return out;
}

// Gives segments + 1 points, both ends included.
Outline arc(Vec c, double rx, double ry, double from, double sweep, int segments) {
  Outline out;
  for (int i = 0; i <= segments; ++i) {
    double t = from + sweep * i / segments;
    out.push_back({c.x + rx * std::cos(t), c.y + ry * std::sin(t)});
  }
  return out;
}

Outline ellipse(Vec c, double rx, double ry, int segments) {
  Outline out = arc(c, rx, ry, 0, 2 * pi, segments);
  // After a full turn the last point repeats the first, and outlines close by themselves.
  out.pop_back();
  return out;
}

Outline bar(Vec a, Vec b, double width) {
  Vec d = b - a;
  double l = std::hypot(d.x, d.y);
  // Half the width, square to the bar: from (0, 0) to (2, 0) with width 1 it is (0, 0.5). `a` and
  // `b` must differ, as their distance is the divisor.
  Vec n{-d.y / l * width / 2, d.x / l * width / 2};
  return {a - n, b - n, b + n, a + n};
}

Outline turned(const Outline& o, Vec pivot, double degrees) {
  double t = degrees * pi / 180, c = std::cos(t), s = std::sin(t);
  Outline out;
  for (Vec p : o) {
    Vec d = p - pivot;
    out.push_back(pivot + Vec{d.x * c - d.y * s, d.x * s + d.y * c});
  }
  return out;
}

Outline moved(const Outline& o, Vec by) {
  Outline out;
  for (Vec p : o) out.push_back(p + by);
  return out;
}

Outline intersect(const Outline& subject, const Outline& clip) {
  Outline out = subject;
  // The sign lets `clip` run in either direction. It must be convex, because each of its edges
  // cuts along its whole infinite line.
  double side = signed_area(clip) >= 0 ? 1 : -1;
  for (std::size_t i = 0; i < clip.size() && out.size() >= 3; ++i)
    out = clip_half_plane(out, clip[i], clip[(i + 1) % clip.size()], side);
  // Slivers count as a miss; fill() ignores the empty outline, so callers need not check.
  if (out.size() < 3 || std::abs(signed_area(out)) < 1e-4) return {};
  return out;
}

Outline cut_at(const Outline& subject, double y, bool keep_below) {
  // The line runs towards +x, so points above it have a positive cross product and side 1 keeps
  // them.
  Outline out = clip_half_plane(subject, {0, y}, {1, y}, keep_below ? -1 : 1);
  if (out.size() < 3 || std::abs(signed_area(out)) < 1e-4) return {};
  return out;
}

void Sketch::fill(const Outline& o, Color c) {
  if (o.size() >= 3) shapes_.push_back({false, o, c});
}

void Sketch::disc(Vec c, double r, Color color) { shapes_.push_back({true, {c, {r, 0}}, color}); }

void Sketch::part(const Outline& raw, Color c, const Camo* camo, double edge) {
  if (raw.size() < 3) return;
  Outline o = counter_clockwise(raw);
  fill(o, c);
  if (camo && !camo->colors.empty()) {
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (Vec p : o) x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    // The counter gives each camouflaged part of a sketch its own pattern. Adding or reordering
    // such parts changes the blotches of those drawn after them.
    Dice dice{++camo_seed_ * 2654435761u};
    // The count grows with the bounding box: a 2 by 1 part gets 3 + 2 = 5.
    int blotches = 3 + static_cast<int>((x1 - x0) * (y1 - y0) * 1.4);
    for (int i = 0; i < blotches; ++i) {
      Vec at{x0 + dice.next() * (x1 - x0), y0 + dice.next() * (y1 - y0)};
      double rx = 0.25 + dice.next() * 0.45, ry = 0.12 + dice.next() * 0.22;
      Outline blob = turned(ellipse(at, rx, ry, 10), at, dice.next() * 180);
      // The blob is convex and so serves as the clip, while the part's own outline may have any
      // shape.
      fill(intersect(o, blob), camo->colors[i % camo->colors.size()].with_alpha(c.a));
    }
  }
  const std::size_t n = o.size();
  std::vector<Vec> normal(n), inner(n);
  for (std::size_t i = 0; i < n; ++i) {
    Vec d = o[(i + 1) % n] - o[i];
    double l = std::max(std::hypot(d.x, d.y), 1e-9);
    normal[i] = {d.y / l, -d.x / l};  // outward, the outline going counter-clockwise
  }
  for (std::size_t i = 0; i < n; ++i) {
    Vec n0 = normal[(i + n - 1) % n], n1 = normal[i];
    // The inner corner lies `edge` away from both neighbouring edges: at a right angle k is 1 and
    // the shift is edge * (n0 + n1). As the outline doubles back k nears 0 and the shift would
    // shoot off, hence the fallback to one normal and the cap at 2.5 * edge.
    double k = 1 + n0.x * n1.x + n0.y * n1.y;
    Vec m = k < 0.2 ? n1 * edge : (n0 + n1) * (edge / k);
    double ml = std::hypot(m.x, m.y);
    if (ml > edge * 2.5) m = m * (edge * 2.5 / ml);
    inner[i] = o[i] - m;
  }
  const Color light = c.mix(white, 0.38), dark = c.mix(black, 0.42);
  for (std::size_t i = 0; i < n; ++i) {
    std::size_t j = (i + 1) % n;
    // Edges steeper than about 70 degrees face sideways and get no strip.
    if (std::abs(normal[i].y) <= 0.35) continue;
    Vec along = o[j] - o[i], inside = inner[j] - inner[i];
    // Round a corner tighter than the strip and its inner edge folds back: a triangle then fills the strip.
    Outline strip = along.x * inside.x + along.y * inside.y > 0.0004 ? Outline{o[i], o[j], inner[j], inner[i]}
                                                                     : Outline{o[i], o[j], (inner[i] + inner[j]) * 0.5};
    fill(strip, normal[i].y > 0 ? light : dark);
  }
}

// Each disc covers most of the one before. For r = 1 the light disc spans -0.86 to 1 in height and
// the coloured one -0.89 to 0.83, leaving 0.17 of light above and 0.11 of dark below.
void Sketch::ball(Vec c, double r, Color color) {
  disc(c, r, color.mix(black, 0.45));
  disc({c.x, c.y + 0.07 * r}, 0.93 * r, color.mix(white, 0.4));
  disc({c.x, c.y - 0.03 * r}, 0.86 * r, color);
  disc({c.x - 0.3 * r, c.y + 0.34 * r}, 0.22 * r, white.with_alpha(150));
}

void Sketch::glint(Vec a, Vec b, double width, Color c) { fill(bar(a, b, width), c.mix(white, 0.55).with_alpha(200)); }

void Sketch::add(const Sketch& other, Vec offset) {
  for (Shape s : other.shapes_) {
    // Only the centre moves; the second point holds the radius and must stay as it is.
    if (s.circle)
      s.points[0] = s.points[0] + offset;
    else
      s.points = moved(s.points, offset);
    shapes_.push_back(std::move(s));
  }
}

// A sketch without shapes returns the starting values, with the minimum at 1e9 and the maximum at
// -1e9.
std::vector<double> Sketch::bounds() const {
  double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
  auto grow = [&](Vec p) { x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y); };
  for (const Shape& s : shapes_) {
    if (s.circle) {
      double r = s.points[1].x;
      grow(s.points[0] - Vec{r, r});
      grow(s.points[0] + Vec{r, r});
    } else {
      for (Vec p : s.points) grow(p);
    }
  }
  return {round3(x0), round3(y0), round3(x1), round3(y1)};
}

nlohmann::ordered_json Sketch::to_json(bool frame) const {
  nlohmann::ordered_json shapes = nlohmann::ordered_json::array();
  for (const Shape& s : shapes_) {
    nlohmann::ordered_json j;
    if (s.circle) {
      j["circle"] = {round3(s.points[0].x), round3(s.points[0].y), round3(s.points[1].x)};
    } else {
      // Corners that meet once rounded would give the triangulation a zero-length edge.
      Outline kept;
      for (Vec p : s.points) {
        Vec q{round3(p.x), round3(p.y)};
        if (kept.empty() || q.x != kept.back().x || q.y != kept.back().y) kept.push_back(q);
      }
      while (kept.size() > 1 && kept.front().x == kept.back().x && kept.front().y == kept.back().y) kept.pop_back();
      // Polygons that collapse in rounding are left out here, though bounds() still counts their
      // points.
      if (kept.size() < 3 || std::abs(signed_area(kept)) < 1e-5) continue;
      nlohmann::ordered_json poly = nlohmann::ordered_json::array();
      for (Vec p : kept) poly.push_back({p.x, p.y});
      j["poly"] = std::move(poly);
    }
    j["color"] = s.color.hex();
    shapes.push_back(std::move(j));
  }
  nlohmann::ordered_json out;
  if (frame) out["frame"] = bounds();
  out["shapes"] = std::move(shapes);
  return out;
}

}  // namespace gun_art
