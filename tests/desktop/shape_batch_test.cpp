#include "apps/desktop/shape_batch.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/desktop/software_canvas.hpp"

namespace desktop {
namespace {

using testing::SoftwareCanvas;

constexpr Rgba kBlack{0, 0, 0, 255};
constexpr Rgba kWhite{255, 255, 255, 255};

// An L: a tall arm on the left and a foot along the bottom, leaving an empty notch at the top right.
const std::vector<Point> kL = {{10, 10}, {40, 10}, {40, 60}, {90, 60}, {90, 90}, {10, 90}};

/// A plain white texture, so that what lands on screen is the tint alone.
SDL_Texture* white_texture(SDL_Renderer* renderer) {
  SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 4, 4);
  const std::vector<Uint32> pixels(16, 0xFFFFFFFFu);
  SDL_UpdateTexture(t, nullptr, pixels.data(), 4 * sizeof(Uint32));
  return t;
}

struct Coverage {
  std::string name;
  std::function<void(ShapeBatch&, SDL_Texture* white)> draw;
  std::vector<SDL_Point> filled;
  std::vector<SDL_Point> empty;
};

void PrintTo(const Coverage& c, std::ostream* out) { *out << c.name; }

class ShapeCoverage : public ::testing::TestWithParam<Coverage> {};

TEST_P(ShapeCoverage, FillsInsideAndLeavesOutsideAlone) {
  SoftwareCanvas canvas(100, 100);
  canvas.clear(kBlack);
  SDL_Texture* white = white_texture(canvas.renderer());
  ShapeBatch batch(canvas.renderer());
  GetParam().draw(batch, white);
  batch.flush();
  for (SDL_Point p : GetParam().filled) EXPECT_EQ(canvas.pixel(p.x, p.y), kWhite) << "at " << p.x << "," << p.y;
  for (SDL_Point p : GetParam().empty) EXPECT_EQ(canvas.pixel(p.x, p.y), kBlack) << "at " << p.x << "," << p.y;
  SDL_DestroyTexture(white);
}

const Affine2 kId = Affine2::identity();

INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeCoverage,
    ::testing::Values(
        Coverage{"triangle",
                 [](ShapeBatch& b, SDL_Texture*) { b.fill_triangle({10, 10}, {90, 10}, {10, 90}, kWhite, kId); },
                 {{15, 15}, {80, 12}, {12, 80}, {40, 40}},
                 {{60, 60}, {85, 85}, {5, 5}}},
        Coverage{"concave_L", [](ShapeBatch& b, SDL_Texture*) { b.fill_polygon(kL, kWhite, kId); },
                 {{20, 20}, {20, 80}, {80, 75}, {38, 58}},
                 {{70, 30}, {50, 50}, {88, 55}, {45, 20}}},
        Coverage{"concave_L_triangulated_once",
                 [](ShapeBatch& b, SDL_Texture*) {
                   std::vector<int> indices;
                   ASSERT_TRUE(ShapeBatch::triangulate(kL, indices));
                   b.fill_triangles(kL, indices, kWhite, kId);
                 },
                 {{20, 20}, {20, 80}, {80, 75}},
                 {{70, 30}, {50, 50}}},
        // x -> 100 - x: the notch moves to the top left.
        Coverage{"mirrored_L",
                 [](ShapeBatch& b, SDL_Texture*) {
                   b.fill_polygon(kL, kWhite, Affine2::translation(100, 0) * Affine2::scaling(-1, 1));
                 },
                 {{80, 20}, {80, 80}, {20, 75}},
                 {{30, 30}, {50, 50}, {20, 20}}},
        Coverage{"circle", [](ShapeBatch& b, SDL_Texture*) { b.fill_circle({50, 50}, 30, kWhite, kId); },
                 {{50, 50}, {50, 22}, {78, 50}, {50, 78}, {22, 50}, {30, 30}},
                 {{50, 18}, {82, 50}, {25, 25}, {75, 75}}},
        // Turned a quarter: the long axis stands upright.
        Coverage{"turned_ellipse",
                 [](ShapeBatch& b, SDL_Texture*) {
                   b.fill_ellipse({0, 0}, 40, 10, kWhite,
                                  Affine2::translation(50, 50) * Affine2::rotation(std::numbers::pi_v<float> / 2));
                 },
                 {{50, 14}, {50, 86}, {55, 50}},
                 {{85, 50}, {15, 50}, {62, 50}}},
        // Corner arcs of radius 20 centred at (30,30) and (70,50): their corner pixels stay empty.
        Coverage{"rounded_rect_corners",
                 [](ShapeBatch& b, SDL_Texture*) { b.fill_rounded_rect({10, 10, 80, 60}, 20, kWhite, kId); },
                 {{18, 18}, {50, 11}, {11, 40}, {82, 62}, {50, 50}},
                 {{11, 11}, {88, 68}, {88, 11}, {50, 72}}},
        Coverage{"stroked_line",
                 [](ShapeBatch& b, SDL_Texture*) { b.stroke_line({10, 50}, {90, 50}, 10, kWhite, kId); },
                 {{50, 46}, {50, 53}, {11, 50}, {88, 50}},
                 {{50, 43}, {50, 56}, {6, 50}, {94, 50}}},
        Coverage{"image_half_filled",
                 [](ShapeBatch& b, SDL_Texture* white) {
                   b.image(white, {10, 10, 80, 80}, {0, 0, 1, 1}, kWhite, kId, 0.5f);
                 },
                 {{12, 50}, {48, 50}, {30, 12}},
                 {{52, 50}, {80, 50}, {5, 50}}}),
    [](const ::testing::TestParamInfo<Coverage>& info) { return info.param.name; });

double twice_area(const std::vector<Point>& p, int a, int b, int c) {
  return double(p[b].x - p[a].x) * (p[c].y - p[a].y) - double(p[b].y - p[a].y) * (p[c].x - p[a].x);
}

struct Outline {
  std::string name;
  std::vector<Point> points;
  bool simple;
};

std::vector<Point> star(int tips) {
  std::vector<Point> out;
  for (int k = 0; k < 2 * tips; ++k) {
    const float angle = std::numbers::pi_v<float> * static_cast<float>(k) / static_cast<float>(tips);
    const float r = k % 2 == 0 ? 50.f : 18.f;
    out.push_back({r * std::cos(angle), r * std::sin(angle)});
  }
  return out;
}

TEST(Triangulate, CoversSimpleOutlinesExactlyAndRefusesBrokenOnes) {
  const std::vector<Outline> cases = {
      {"square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true},
      {"square_other_winding", {{0, 0}, {0, 10}, {10, 10}, {10, 0}}, true},
      {"L", kL, true},
      {"star", star(7), true},
      // The best-shaped corner, the tip, holds the notch's corner inside its triangle: not an ear.
      {"dart", {{0, 0}, {10, 5}, {0, 10}, {3, 5}}, true},
      {"comb", {{0, 0}, {10, 0}, {10, 20}, {20, 20}, {20, 0}, {30, 0}, {30, 30}, {0, 30}}, true},
      {"point_on_straight_edge", {{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}}, true},
      {"repeated_point", {{0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}}, true},
      {"two_points", {{0, 0}, {10, 0}}, false},
      {"all_in_a_row", {{0, 0}, {5, 0}, {10, 0}}, false},
      {"bow_tie", {{0, 0}, {10, 10}, {10, 0}, {0, 10}}, false},
  };
  for (const Outline& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int> indices;
    const bool ok = ShapeBatch::triangulate(c.points, indices);
    EXPECT_EQ(ok, c.simple);
    if (!c.simple) continue;
    ASSERT_EQ(indices.size() % 3, 0u);
    double outline = 0;
    for (std::size_t i = 0, j = c.points.size() - 1; i < c.points.size(); j = i++) {
      outline += double(c.points[j].x) * c.points[i].y - double(c.points[i].x) * c.points[j].y;
    }
    // Every triangle turns the outline's way and together they add up to its area: no overlap, no gap.
    double covered = 0;
    for (std::size_t t = 0; t < indices.size(); t += 3) {
      const double a = twice_area(c.points, indices[t], indices[t + 1], indices[t + 2]);
      EXPECT_GT(a * outline, 0) << "triangle " << t / 3;
      covered += a;
    }
    EXPECT_NEAR(covered, outline, 1e-3);
  }
}

TEST(SoftDisc, FadesFromTheCentreToNothingAtTheRimInAnyRoundFrame) {
  // Each draws a disc on screen centred at (50,50), 40 across to either side; the last one is twice as tall.
  // `outside` is a corner of the square it is drawn on, beyond the disc.
  const std::vector<std::tuple<std::string, Point, float, Affine2, SDL_Point>> cases = {
      {"screen", {50, 50}, 40, kId, {80, 80}},
      {"turned_and_scaled", {0, 0}, 20, Affine2::translation(50, 50) * Affine2::rotation(0.7f) * Affine2::scaling(2, 2),
       {80, 80}},
      {"mirrored", {50, 50}, 40, Affine2::translation(100, 0) * Affine2::scaling(-1, 1), {80, 80}},
      {"stretched", {50, 25}, 40, Affine2::scaling(1, 2), {88, 2}},
  };
  for (const auto& [name, centre, radius, frame, outside] : cases) {
    SCOPED_TRACE(name);
    SoftwareCanvas canvas(100, 100);
    canvas.clear(kBlack);
    ShapeBatch batch(canvas.renderer());
    batch.soft_disc(centre, radius, kWhite, frame);
    batch.flush();
    EXPECT_GE(canvas.pixel(50, 50).r, 240);
    EXPECT_LE(canvas.pixel(50 + 38, 50).r, 30);
    EXPECT_EQ(canvas.pixel(50 + 42, 50), kBlack);
    EXPECT_EQ(canvas.pixel(outside.x, outside.y), kBlack);
    int previous = 256;
    for (int dx = 0; dx < 40; dx += 4) {
      const int level = canvas.pixel(50 + dx, 50).r;
      EXPECT_LE(level, previous) << "at " << dx << " from the centre";
      previous = level;
    }
  }
}

struct Blend {
  std::string name;
  Rgba texel;  // of a 1x1 texture, or no texture when alpha is 0
  Rgba tint;
  SDL_BlendMode mode;
  int layers;   // the same fill drawn this many times over black
  bool turned;  // a diamond instead of an upright square: SDL's software renderer draws those two differently
  Rgba expected;
};

TEST(ShapeBatchColour, TintsMultiplyAndBlendStateApplies) {
  constexpr Rgba untextured{0, 0, 0, 0}, white{255, 255, 255, 255}, half_white{255, 255, 255, 128};
  constexpr Rgba rust{100, 60, 20, 255};
  constexpr Rgba sky{100, 200, 255, 255}, orange{255, 128, 0, 255};
  const std::vector<Blend> cases = {
      {"white_texture_takes_the_tint", white, {200, 100, 50, 255}, SDL_BLENDMODE_BLEND, 1, false, {200, 100, 50, 255}},
      {"texture_times_tint", sky, orange, SDL_BLENDMODE_BLEND, 1, false, {100, 100, 0, 255}},
      {"texture_times_tint_turned", sky, orange, SDL_BLENDMODE_BLEND, 1, true, {100, 100, 0, 255}},
      {"half_alpha_colour", untextured, half_white, SDL_BLENDMODE_BLEND, 1, false, {128, 128, 128, 255}},
      {"half_alpha_colour_turned", untextured, half_white, SDL_BLENDMODE_BLEND, 1, true, {128, 128, 128, 255}},
      {"additive_adds_up", untextured, rust, SDL_BLENDMODE_ADD, 2, false, {200, 120, 40, 255}},
      {"additive_adds_up_turned", untextured, rust, SDL_BLENDMODE_ADD, 2, true, {200, 120, 40, 255}},
  };
  const Affine2 diamond = Affine2::translation(10, 10) * Affine2::rotation(std::numbers::pi_v<float> / 4) *
                          Affine2::translation(-10, -10);
  for (const Blend& c : cases) {
    SCOPED_TRACE(c.name);
    SoftwareCanvas canvas(20, 20);
    canvas.clear(kBlack);
    SDL_Texture* texture = nullptr;
    if (c.texel.a != 0) {
      texture = SDL_CreateTexture(canvas.renderer(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
      SDL_UpdateTexture(texture, nullptr, &c.texel, 4);
    }
    ShapeBatch batch(canvas.renderer());
    batch.set_blend_mode(c.mode);
    for (int i = 0; i < c.layers; ++i) {
      batch.image(texture, {4, 4, 12, 12}, {0, 0, 1, 1}, c.tint, c.turned ? diamond : kId);
    }
    batch.flush();
    const Rgba got = canvas.pixel(10, 10);
    EXPECT_NEAR(got.r, c.expected.r, 2);
    EXPECT_NEAR(got.g, c.expected.g, 2);
    EXPECT_NEAR(got.b, c.expected.b, 2);
    if (texture != nullptr) SDL_DestroyTexture(texture);
  }
}

TEST(ShapeBatchCalls, OneCallPerRunOfTheSameTextureBlendAndOpacity) {
  SoftwareCanvas canvas(64, 64);
  SDL_Texture* white = white_texture(canvas.renderer());
  ShapeBatch batch(canvas.renderer());
  auto opaque_shapes = [&] {
    for (int i = 0; i < 50; ++i) {
      batch.fill_polygon(kL, kWhite, Affine2::scaling(0.5f, 0.5f));
      batch.fill_circle({32, 32}, 10, kWhite, kId);
      batch.fill_rounded_rect({4, 4, 20, 10}, 3, kWhite, kId);
      batch.stroke_line({0, 0}, {60, 60}, 2, kWhite, kId);
    }
  };
  opaque_shapes();
  batch.flush();
  EXPECT_EQ(batch.stats().draw_calls, 1);

  batch.reset_stats();
  opaque_shapes();
  batch.image(white, {0, 0, 8, 8}, {0, 0, 1, 1}, kWhite, kId);
  batch.image(white, {8, 8, 8, 8}, {0, 0, 1, 1}, kWhite, kId);
  opaque_shapes();
  batch.set_blend_mode(SDL_BLENDMODE_ADD);
  opaque_shapes();
  batch.flush();
  batch.flush();
  EXPECT_EQ(batch.stats().draw_calls, 4);  // shapes, both images, shapes, added shapes

  // The software renderer fills opaque runs without blending, so see-through colour starts a run of its own;
  // soft discs are a texture.
  batch.set_blend_mode(SDL_BLENDMODE_BLEND);
  batch.reset_stats();
  for (int i = 0; i < 3; ++i) {
    batch.fill_circle({32, 32}, 10, kWhite, kId);
    batch.fill_circle({32, 32}, 10, {255, 255, 255, 128}, kId);
    batch.soft_disc({20, 40}, 8, kWhite, kId);
  }
  batch.flush();
  EXPECT_EQ(batch.stats().draw_calls, 9);
  SDL_DestroyTexture(white);
}

}  // namespace
}  // namespace desktop
