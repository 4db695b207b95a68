/*
 * Draws shapes, textures and blended fills onto a software canvas and compares the pixels with
 * what geometry and blend arithmetic predict. Most tests clear the canvas to black, draw through a
 * ShapeBatch, flush it and only then read pixels, because the batch gathers shapes until the
 * flush. Tables of cases hold the drawings, and small helpers build outlines and textures for
 * them. Triangulation is checked by area instead of pixels, and the last suite leaves the batch
 * out and rasterises triangles straight into memory to compare two drawing paths bit for bit.
 */
#include "apps/draw/shape_batch.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <limits>
#include <numbers>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/desktop/software_canvas.hpp"

namespace draw {
namespace {

using desktop::testing::SoftwareCanvas;

constexpr Rgba kBlack{0, 0, 0, 255};
constexpr Rgba kWhite{255, 255, 255, 255};

// An L: a tall arm on the left and a foot along the bottom, leaving an empty notch at the top right.
const std::vector<Point> kL = {{10, 10}, {40, 10}, {40, 60}, {90, 60}, {90, 90}, {10, 90}};

/// A texture of `w` x `h` texels, `texel(x, y)` each, made as the batch needs it.
template <typename Texel>
std::unique_ptr<Texture> texture_of(int w, int h, Texel texel) {
  std::vector<std::uint32_t> argb;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const Rgba c = texel(x, y);
      // Each channel is widened to 32 unsigned bits before its shift, since an alpha of 255
      // shifted by 24 as a signed int would run into the sign bit. Texels are stored row by row,
      // with alpha in the top byte.
      argb.push_back(std::uint32_t(c.a) << 24 | std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | c.b);
    }
  }
  return ShapeBatch::make_texture(w, h, std::move(argb));
}

/// A plain white texture, so that what lands on screen is the tint alone.
std::unique_ptr<Texture> white_texture() {
  return texture_of(4, 4, [](int, int) { return kWhite; });
}

// One drawing with pixels that must come out exactly white and pixels that must stay exactly
// black. The points stand clear of the shape's edges, so the rule for pixels on an edge does not
// decide a case.
struct Coverage {
  std::string name;
  // The test passes the texture in, because the table of cases is built before any test runs and
  // should not own one.
  std::function<void(ShapeBatch&, const Texture* white)> draw;
  std::vector<SDL_Point> filled;
  std::vector<SDL_Point> empty;
};

// GoogleTest finds this by argument-dependent lookup; without it a failing case would be printed
// as raw bytes.
void PrintTo(const Coverage& c, std::ostream* out) { *out << c.name; }

class ShapeCoverage : public ::testing::TestWithParam<Coverage> {};

TEST_P(ShapeCoverage, FillsInsideAndLeavesOutsideAlone) {
  SoftwareCanvas canvas(100, 100);
  canvas.clear(kBlack);
  // This owner has to live until after the flush, because the batch is given only a raw pointer.
  const auto white_texels = white_texture();
  const Texture* white = white_texels.get();
  ShapeBatch batch(canvas.target());
  GetParam().draw(batch, white);
  batch.flush();
  for (SDL_Point p : GetParam().filled) EXPECT_EQ(canvas.pixel(p.x, p.y), kWhite) << "at " << p.x << "," << p.y;
  for (SDL_Point p : GetParam().empty) EXPECT_EQ(canvas.pixel(p.x, p.y), kBlack) << "at " << p.x << "," << p.y;
}

const Affine2 kId = Affine2::identity();

INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeCoverage,
    ::testing::Values(
        Coverage{"triangle",
                 [](ShapeBatch& b, const Texture*) { b.fill_triangle({10, 10}, {90, 10}, {10, 90}, kWhite, kId); },
                 {{15, 15}, {80, 12}, {12, 80}, {40, 40}},
                 {{60, 60}, {85, 85}, {5, 5}}},
        Coverage{"concave_L", [](ShapeBatch& b, const Texture*) { b.fill_polygon(kL, kWhite, kId); },
                 {{20, 20}, {20, 80}, {80, 75}, {38, 58}},
                 {{70, 30}, {50, 50}, {88, 55}, {45, 20}}},
        Coverage{"concave_L_triangulated_once",
                 [](ShapeBatch& b, const Texture*) {
                   std::vector<int> indices;
                   // A failed ASSERT returns from this lambda only. The test then goes on and also
                   // reports the pixels that were not filled.
                   ASSERT_TRUE(ShapeBatch::triangulate(kL, indices));
                   b.fill_triangles(kL, indices, kWhite, kId);
                 },
                 {{20, 20}, {20, 80}, {80, 75}},
                 {{70, 30}, {50, 50}}},
        // x -> 100 - x: the notch moves to the top left.
        Coverage{"mirrored_L",
                 [](ShapeBatch& b, const Texture*) {
                   // Transforms apply from right to left: the scaling sends x = 20 to -20, and the
                   // translation brings it to 80. Mirroring also reverses the winding, so the fill
                   // has to accept both directions.
                   b.fill_polygon(kL, kWhite, Affine2::translation(100, 0) * Affine2::scaling(-1, 1));
                 },
                 {{80, 20}, {80, 80}, {20, 75}},
                 {{30, 30}, {50, 50}, {20, 20}}},
        Coverage{"circle", [](ShapeBatch& b, const Texture*) { b.fill_circle({50, 50}, 30, kWhite, kId); },
                 {{50, 50}, {50, 22}, {78, 50}, {50, 78}, {22, 50}, {30, 30}},
                 {{50, 18}, {82, 50}, {25, 25}, {75, 75}}},
        // Turned a quarter: the long axis stands upright.
        Coverage{"turned_ellipse",
                 [](ShapeBatch& b, const Texture*) {
                   // The ellipse is drawn round the origin so that the rotation turns it in place
                   // before the move. Half axes of 40 and 10 become 10 across and 40 down, so it
                   // spans x 40..60 and y 10..90.
                   b.fill_ellipse({0, 0}, 40, 10, kWhite,
                                  Affine2::translation(50, 50) * Affine2::rotation(std::numbers::pi_v<float> / 2));
                 },
                 {{50, 14}, {50, 86}, {55, 50}},
                 {{85, 50}, {15, 50}, {62, 50}}},
        // Corner arcs of radius 20 centred at (30,30) and (70,50): their corner pixels stay empty.
        Coverage{"rounded_rect_corners",
                 [](ShapeBatch& b, const Texture*) { b.fill_rounded_rect({10, 10, 80, 60}, 20, kWhite, kId); },
                 {{18, 18}, {50, 11}, {11, 40}, {82, 62}, {50, 50}},
                 {{11, 11}, {88, 68}, {88, 11}, {50, 72}}},
        Coverage{"stroked_line",
                 [](ShapeBatch& b, const Texture*) { b.stroke_line({10, 50}, {90, 50}, 10, kWhite, kId); },
                 {{50, 46}, {50, 53}, {11, 50}, {88, 50}},
                 {{50, 43}, {50, 56}, {6, 50}, {94, 50}}},
        Coverage{"image_half_filled",
                 [](ShapeBatch& b, const Texture* white) {
                   // The last argument cuts the 80-pixel width to its left half, x 10..50, so
                   // pixel 48 is filled and pixel 52 is not.
                   b.image(white, {10, 10, 80, 80}, {0, 0, 1, 1}, kWhite, kId, 0.5f);
                 },
                 {{12, 50}, {48, 50}, {30, 12}},
                 {{52, 50}, {80, 50}, {5, 50}}}),
    [](const ::testing::TestParamInfo<Coverage>& info) { return info.param.name; });

// The cross product of ab and ac, which is twice the signed area: its sign gives the winding. For
// (0,0), (10,0), (10,10) it is 10 * 10 - 0 * 10 = 100, for an area of 50.
double twice_area(const std::vector<Point>& p, int a, int b, int c) {
  return double(p[b].x - p[a].x) * (p[c].y - p[a].y) - double(p[b].y - p[a].y) * (p[c].x - p[a].x);
}

// A closed outline, its last point joined to the first, and whether triangulate must accept it.
struct Outline {
  std::string name;
  std::vector<Point> points;
  bool simple;
};

// Builds a star round the origin with tips at radius 50 and notches at radius 18, so a caller that
// draws it has to move it onto the canvas.
std::vector<Point> star(int tips) {
  std::vector<Point> out;
  for (int k = 0; k < 2 * tips; ++k) {
    // Tip and notch are half a turn divided by the number of tips apart. Seven tips give 14
    // points, pi / 7 from one to the next.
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
    // For a refused outline only the return value counts; the indices are not looked at.
    if (!c.simple) continue;
    ASSERT_EQ(indices.size() % 3, 0u);
    double outline = 0;
    // The shoelace sum, with j one point behind i and starting at the last point so that the
    // closing edge is counted. It gives twice the signed area, the same measure as twice_area: the
    // 10 x 10 square yields 200, and -200 with the other winding.
    for (std::size_t i = 0, j = c.points.size() - 1; i < c.points.size(); j = i++) {
      outline += double(c.points[j].x) * c.points[i].y - double(c.points[i].x) * c.points[j].y;
    }
    // Every triangle turns the outline's way and together they add up to its area: no overlap, no gap.
    double covered = 0;
    for (std::size_t t = 0; t < indices.size(); t += 3) {
      const double a = twice_area(c.points, indices[t], indices[t + 1], indices[t + 2]);
      // The product is positive only when both signs agree, so either winding will do. It also
      // rejects a triangle without area, such as one made from the three points on the square's
      // straight edge.
      EXPECT_GT(a * outline, 0) << "triangle " << t / 3;
      covered += a;
    }
    // The tolerance takes up rounding in the star's coordinates.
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
  // The frames bring every disc to the same centre and width: radius 20 scaled by 2 is 40, and the
  // stretched centre (50, 25) lands on (50, 50).
  for (const auto& [name, centre, radius, frame, outside] : cases) {
    SCOPED_TRACE(name);
    SoftwareCanvas canvas(100, 100);
    canvas.clear(kBlack);
    ShapeBatch batch(canvas.target());
    batch.soft_disc(centre, radius, kWhite, frame);
    batch.flush();
    EXPECT_GE(canvas.pixel(50, 50).r, 240);
    // The rim crosses this row at x = 90. Pixel 88 is just inside it, where the white has almost
    // faded out, and pixel 92 is beyond it and must be untouched.
    EXPECT_LE(canvas.pixel(50 + 38, 50).r, 30);
    EXPECT_EQ(canvas.pixel(50 + 42, 50), kBlack);
    EXPECT_EQ(canvas.pixel(outside.x, outside.y), kBlack);
    // Starts above the highest level, 255, so the first sample passes. From there the level may
    // stay or fall on the way out, but not rise.
    int previous = 256;
    for (int dx = 0; dx < 40; dx += 4) {
      const int level = canvas.pixel(50 + dx, 50).r;
      EXPECT_LE(level, previous) << "at " << dx << " from the centre";
      previous = level;
    }
  }
}

// A fill repeated over black and the colour expected at its centre.
struct BlendCase {
  std::string name;
  Rgba texel;  // of a 1x1 texture, or no texture when alpha is 0
  Rgba tint;
  Blend mode;
  int layers;   // the same fill drawn this many times over black
  bool turned;  // a diamond instead of an upright square
  Rgba expected;
};

// Texel and tint multiply per channel over 255: green 200 times 128 gives 25600 / 255, about 100.
// An alpha of 128 then mixes the result with black, so 200 becomes about 100, while two additive
// layers of 100 add up to 200.
TEST(ShapeBatchColour, TintsMultiplyAndBlendStateApplies) {
  constexpr Rgba untextured{0, 0, 0, 0}, white{255, 255, 255, 255}, half_white{255, 255, 255, 128};
  constexpr Rgba rust{100, 60, 20, 255};
  constexpr Rgba sky{100, 200, 255, 255}, orange{255, 128, 0, 255};
  const std::vector<BlendCase> cases = {
      {"white_texture_takes_the_tint", white, {200, 100, 50, 255}, Blend::blend, 1, false, {200, 100, 50, 255}},
      {"texture_times_tint", sky, orange, Blend::blend, 1, false, {100, 100, 0, 255}},
      {"texture_times_tint_turned", sky, orange, Blend::blend, 1, true, {100, 100, 0, 255}},
      {"half_alpha_white_texture", half_white, {200, 100, 50, 255}, Blend::blend, 1, false, {100, 50, 25, 255}},
      {"half_alpha_colour", untextured, half_white, Blend::blend, 1, false, {128, 128, 128, 255}},
      {"half_alpha_colour_turned", untextured, half_white, Blend::blend, 1, true, {128, 128, 128, 255}},
      {"additive_adds_up", untextured, rust, Blend::add, 2, false, {200, 120, 40, 255}},
      {"additive_adds_up_turned", untextured, rust, Blend::add, 2, true, {200, 120, 40, 255}},
  };
  // Turns the square by an eighth of a turn about its own centre, (10, 10), so the pixel read
  // below lies well inside both the upright and the turned form.
  const Affine2 diamond = Affine2::translation(10, 10) * Affine2::rotation(std::numbers::pi_v<float> / 4) *
                          Affine2::translation(-10, -10);
  for (const BlendCase& c : cases) {
    SCOPED_TRACE(c.name);
    SoftwareCanvas canvas(20, 20);
    canvas.clear(kBlack);
    std::unique_ptr<Texture> texels;
    // Alpha 0 marks a case without a texture. The pointer then stays null, and image fills with
    // the tint alone.
    if (c.texel.a != 0) texels = texture_of(1, 1, [&](int, int) { return c.texel; });
    const Texture* texture = texels.get();
    ShapeBatch batch(canvas.target());
    batch.set_blend_mode(c.mode);
    for (int i = 0; i < c.layers; ++i) {
      batch.image(texture, {4, 4, 12, 12}, {0, 0, 1, 1}, c.tint, c.turned ? diamond : kId);
    }
    batch.flush();
    const Rgba got = canvas.pixel(10, 10);
    // A difference of 2 is allowed for rounding in the multiplication and in the blend.
    EXPECT_NEAR(got.r, c.expected.r, 2);
    EXPECT_NEAR(got.g, c.expected.g, 2);
    EXPECT_NEAR(got.b, c.expected.b, 2);
  }
}

TEST(ShapeBatchCalls, OneCallPerRunOfTheSameTextureAndBlend) {
  SoftwareCanvas canvas(64, 64);
  const auto white_texels = white_texture();
  const Texture* white = white_texels.get();
  ShapeBatch batch(canvas.target());
  auto shapes = [&] {
    for (int i = 0; i < 50; ++i) {
      batch.fill_polygon(kL, kWhite, Affine2::scaling(0.5f, 0.5f));
      batch.fill_circle({32, 32}, 10, {255, 255, 255, 128}, kId);
      batch.fill_rounded_rect({4, 4, 20, 10}, 3, kWhite, kId);
      batch.stroke_line({0, 0}, {60, 60}, 2, kWhite, kId);
    }
  };
  shapes();
  batch.flush();
  // 200 shapes of four kinds, some half transparent, make a single call: neither the kind of shape
  // nor its colour ends a run.
  EXPECT_EQ(batch.stats().draw_calls, 1);

  // Without the reset the call counted above would be included in the 4 below.
  batch.reset_stats();
  shapes();
  batch.image(white, {0, 0, 8, 8}, {0, 0, 1, 1}, kWhite, kId);
  batch.image(white, {8, 8, 8, 8}, {0, 0, 1, 1}, kWhite, kId);
  shapes();
  // Shapes already queued must still be drawn in the old mode, so the change ends their run
  // although the texture stays the same.
  batch.set_blend_mode(Blend::add);
  shapes();
  batch.flush();
  // Nothing is queued any more, so this second flush must not add a call.
  batch.flush();
  EXPECT_EQ(batch.stats().draw_calls, 4);  // shapes, both images, shapes, added shapes
}

// A shape made of several triangles, with a pixel that must be covered exactly once.
struct SharedEdges {
  std::string name;
  // Takes the colour from the test, which relies on its alpha to count layers.
  std::function<void(ShapeBatch&, Rgba)> draw;
  SDL_Point inside;  // away from the rim
};

TEST(SpanFill, TrianglesOfOneShapeNeitherOverlapNorLeaveGaps) {
  // Drawn at half alpha over black: a pixel covered once is 128, twice 192, and a gap inside stays 0.
  const std::vector<SharedEdges> cases = {
      {"circle_off_the_grid", [](ShapeBatch& b, Rgba c) { b.fill_circle({50.37f, 49.81f}, 33.3f, c, kId); }, {50, 50}},
      {"turned_rounded_rect",
       [](ShapeBatch& b, Rgba c) {
         // Fractional offsets and a turn of half a radian take the edges shared by triangles off
         // the pixel grid, where a pixel could be claimed by both neighbours or by neither.
         b.fill_rounded_rect({-30, -20, 60, 40}, 9, c, Affine2::translation(50.2f, 50.6f) * Affine2::rotation(0.5f));
       },
       {50, 50}},
      {"scaled_L",
       [](ShapeBatch& b, Rgba c) {
         // The uneven scale and the offset put the L's straight edges between pixels as well.
         b.fill_polygon(kL, c, Affine2::translation(3.3f, 1.7f) * Affine2::scaling(0.937f, 1.013f));
       },
       {30, 80}},
      {"star", [](ShapeBatch& b, Rgba c) { b.fill_polygon(star(9), c, Affine2::translation(50.5f, 50.5f)); }, {50, 50}},
      {"circle_over_the_corner", [](ShapeBatch& b, Rgba c) { b.fill_circle({2.5f, 97.5f}, 40, c, kId); }, {10, 90}},
  };
  for (const SharedEdges& c : cases) {
    SCOPED_TRACE(c.name);
    SoftwareCanvas canvas(100, 100);
    canvas.clear(kBlack);
    ShapeBatch batch(canvas.target());
    c.draw(batch, {255, 255, 255, 128});
    batch.flush();
    int once = 0, wrong = 0;
    for (int y = 0; y < 100; ++y) {
      for (int x = 0; x < 100; ++x) {
        const int level = canvas.pixel(x, y).r;
        if (level == 128) ++once;
        // A double cover shows up here as 192. A gap reads 0 like the background, which is why the
        // inside pixel is checked on its own below.
        if (level != 0 && level != 128) ++wrong;
      }
    }
    EXPECT_EQ(wrong, 0);
    // Keeps a nearly empty picture from passing. Even the circle cut off by the corner shows more
    // than a quarter of its area, about 1260 pixels.
    EXPECT_GT(once, 500);
    EXPECT_EQ(canvas.pixel(c.inside.x, c.inside.y).r, 128);
  }
}

// Converting NaN, infinity or 1e12 to a 32-bit integer is undefined in C++, so the fill has to
// deal with such corners before it works out rows and columns.
TEST(SpanFill, CornersFarOffScreenOrNotANumberAreSafe) {
  SoftwareCanvas canvas(64, 64);
  canvas.clear(kBlack);
  ShapeBatch batch(canvas.target());
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  batch.fill_triangle({nan, 0}, {10, 10}, {0, 10}, kWhite, kId);
  batch.fill_triangle({0, 0}, {inf, 10}, {0, 10}, kWhite, kId);
  batch.fill_triangle({0, 0}, {30, 30}, {60, 60}, kWhite, kId);  // no area
  const auto white_texels = white_texture();
  const Texture* white = white_texels.get();
  // Here the NaN comes in through the transform: the rectangle is finite, but the x of every
  // corner is lost.
  batch.image(white, {0, 0, 20, 20}, {0, 0, 1, 1}, kWhite, Affine2::scaling(nan, 1));
  batch.flush();
  // The first two pixels lie beside the finite corners of the broken triangles, and (30, 30) lies
  // on the line of the flat one.
  for (SDL_Point p : {SDL_Point{2, 8}, SDL_Point{5, 9}, SDL_Point{30, 30}}) {
    EXPECT_EQ(canvas.pixel(p.x, p.y), kBlack) << p.x << "," << p.y;
  }
  // Far beyond the screen on all sides: the whole screen is inside.
  batch.fill_triangle({-1e12f, -1e12f}, {1e12f, -1e12f}, {0, 1e12f}, kWhite, kId);
  // The same batch is used again, so the rejected shapes must not have spoiled what comes after
  // them.
  batch.flush();
  for (SDL_Point p : {SDL_Point{0, 0}, SDL_Point{63, 0}, SDL_Point{0, 63}, SDL_Point{63, 63}, SDL_Point{30, 30}}) {
    EXPECT_EQ(canvas.pixel(p.x, p.y), kWhite) << p.x << "," << p.y;
  }
}

TEST(SpanFill, TexelsLandOnThePixelsTheyCover) {
  // Distinct texels, a coloured texture and a white one that only carries alpha, at their size and at twice it.
  auto coloured = [](int x, int y) {
    // Red depends on the column (10, 50, 90, 130) and green on the row (5, 55, 105, 155), so a
    // shifted, mirrored or transposed picture gives wrong colours.
    return Rgba{static_cast<Uint8>(40 * x + 10), static_cast<Uint8>(50 * y + 5), 200, 255};
  };
  // Alpha climbs from 15 at the first texel to 16 * 15 + 15 = 255 at the last, so each of the 16
  // texels has its own value.
  auto alpha_only = [](int x, int y) { return Rgba{255, 255, 255, static_cast<Uint8>(16 * (x + 4 * y) + 15)}; };
  const Rgba tint{200, 100, 50, 255};
  for (int scale : {1, 2}) {
    SCOPED_TRACE(scale);
    SoftwareCanvas canvas(32, 32);
    canvas.clear(kBlack);
    const auto colour_texels = texture_of(4, 4, coloured);
    const Texture* colour = colour_texels.get();
    const auto alpha_texels = texture_of(4, 4, alpha_only);
    const Texture* alpha = alpha_texels.get();
    ShapeBatch batch(canvas.target());
    // With whole-number corners and a whole scale, each texel covers a block of scale x scale
    // pixels exactly, and no pixel falls between two texels.
    const float size = 4.f * static_cast<float>(scale);
    batch.image(colour, {3, 5, size, size}, {0, 0, 1, 1}, kWhite, kId);
    batch.image(alpha, {16, 5, size, size}, {0, 0, 1, 1}, tint, kId);
    batch.flush();
    for (int y = 0; y < 4 * scale; ++y) {
      for (int x = 0; x < 4 * scale; ++x) {
        // Integer division leads a pixel back to its texel: at scale 2, pixels 0 and 1 both belong
        // to texel 0.
        const Rgba want = coloured(x / scale, y / scale);
        EXPECT_EQ(canvas.pixel(3 + x, 5 + y), want) << x << "," << y;
        const int a = alpha_only(x / scale, y / scale).a;
        const Rgba got = canvas.pixel(16 + x, 5 + y);
        // Over black only the tint weighted by alpha remains: at alpha 127, red is 200 * 127 /
        // 255, about 100.
        EXPECT_NEAR(got.r, tint.r * a / 255.0, 1) << x << "," << y;
        EXPECT_NEAR(got.g, tint.g * a / 255.0, 1) << x << "," << y;
        EXPECT_NEAR(got.b, tint.b * a / 255.0, 1) << x << "," << y;
      }
    }
    // The pixels directly left and right of the coloured image must stay black, so it does not
    // spill over by a column.
    EXPECT_EQ(canvas.pixel(2, 5), kBlack);
    EXPECT_EQ(canvas.pixel(3 + 4 * scale, 5), kBlack);
  }
}

TEST(SpanFill, WhatTheRendererDrewBeforeStaysUnderneathAfterOnTopAndAClearReplacesIt) {
  SoftwareCanvas canvas(40, 20);
  canvas.clear(kBlack);
  SDL_Renderer* r = canvas.renderer();
  SDL_SetRenderDrawColor(r, 255, 0, 0, 255);
  const SDL_Rect left{0, 0, 20, 20}, dot{30, 5, 4, 4};
  // Drawn through SDL ahead of the batch, so the batch has to blend over it and not over an empty
  // picture.
  SDL_RenderFillRect(r, &left);
  ShapeBatch batch(canvas.target());
  // A null texture makes this a plain fill, half-transparent blue over the whole canvas.
  batch.image(nullptr, {0, 0, 40, 20}, {0, 0, 1, 1}, {0, 0, 255, 128}, kId);
  batch.flush();
  SDL_SetRenderDrawColor(r, 0, 255, 0, 255);
  // Comes after the flush, so it has to cover the blue; the order of these calls is what the test
  // is about.
  SDL_RenderFillRect(r, &dot);
  // All three are read now because the clear further down wipes them out.
  const Rgba under_red = canvas.pixel(5, 5), under_black = canvas.pixel(25, 15), on_top = canvas.pixel(31, 6);
  // Blue at alpha 128 leaves 255 * 127 / 255 = 127 of the red and adds 128 of its own.
  EXPECT_NEAR(under_red.r, 127, 1);
  EXPECT_NEAR(under_red.b, 128, 1);
  EXPECT_EQ(under_black.r, 0);
  EXPECT_NEAR(under_black.b, 128, 1);
  EXPECT_EQ(on_top, (Rgba{0, 255, 0, 255}));

  // A clear through the batch replaces all of it, and what is drawn next lands on the new colour.
  batch.clear({10, 20, 30, 255});
  batch.image(nullptr, {0, 0, 10, 10}, {0, 0, 1, 1}, {255, 255, 255, 128}, kId);
  batch.flush();
  // One pixel each from the former red half, the green dot and the plain blue area, all outside
  // the new square.
  for (SDL_Point p : {SDL_Point{5, 15}, SDL_Point{31, 6}, SDL_Point{39, 19}}) {
    EXPECT_EQ(canvas.pixel(p.x, p.y), (Rgba{10, 20, 30, 255})) << p.x << "," << p.y;
  }
  const Rgba blended = canvas.pixel(5, 5);
  // Half-transparent white over the new colour: red is 10 + 245 * 128 / 255, about 133, and blue
  // is 30 + 225 * 128 / 255, about 143.
  EXPECT_NEAR(blended.r, 133, 1);
  EXPECT_NEAR(blended.b, 143, 1);
}

// An upright texture is drawn a row at a time from the rows it samples; turned a quarter, the same texture takes
// the general path. With sizes and coordinates that are exact in binary both must give the same pixels,
// transposed, over any background and in each blend mode.
struct Upright {
  // Size in texels; the test draws the texture at twice this size.
  int w, h;
  bool linear;
  Blend mode;
  // Lets GoogleTest print a failing case in readable form.
  friend std::ostream& operator<<(std::ostream& os, const Upright& u) {
    return os << u.w << "x" << u.h << (u.linear ? " linear" : " nearest") << " mode " << int(u.mode);
  }
};

class UprightTexture : public ::testing::TestWithParam<Upright> {};

TEST_P(UprightTexture, DrawsAsTheSameTextureTurnedAQuarter) {
  const Upright& p = GetParam();
  // The longer drawn side plus 8 gives a square that holds both orientations and leaves a strip of
  // background, where a stray write would show as a difference.
  const int scale = 2, size_x = p.w * scale, size_y = p.h * scale, side = std::max(size_x, size_y) + 8;
  // A fixed seed gives every run the same texels and background, so a failure can be repeated. The
  // unsigned arithmetic below wraps around by definition.
  std::uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  Texels upright, turned;
  // Width and height trade places: a 40 x 24 texture turns into one of 24 x 40.
  upright.width = turned.height = p.w;
  upright.height = turned.width = p.h;
  // The flag agrees with the data: every texel below has the colour bits 0xFFFFFF, and only alpha
  // varies.
  upright.white = turned.white = true;
  upright.argb.resize(static_cast<std::size_t>(p.w * p.h));
  turned.argb.resize(upright.argb.size());
  for (int y = 0; y < p.h; ++y) {
    for (int x = 0; x < p.w; ++x) {
      // Whole transparent rows and runs, as round the rim of a soft disc, and every alpha in between.
      const std::uint32_t alpha = y == 1 || x < 3 ? 0 : next() >> 24;
      upright.argb[static_cast<std::size_t>(y * p.w + x)] = alpha << 24 | 0xFFFFFFu;
      // Texel (x, y) moves to (y, x), in rows that are now p.h long. In the 40 x 24 case, texel
      // (5, 2) sits at 2 * 40 + 5 = 85 upright and at 5 * 24 + 2 = 122 turned.
      turned.argb[static_cast<std::size_t>(x * p.h + y)] = alpha << 24 | 0xFFFFFFu;
    }
  }
  std::vector<std::uint32_t> first(static_cast<std::size_t>(side * side)), second(first.size());
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const std::uint32_t background = next() | 0xFF000000u;
      first[static_cast<std::size_t>(y * side + x)] = background;
      // The background is transposed too; otherwise blending the same texel would give different
      // results in the two pictures.
      second[static_cast<std::size_t>(x * side + y)] = background;
    }
  }
  // An alpha below 255 makes the tint's own transparency take part as well as the texture's.
  const Rgba tint{230, 120, 40, 200};
  auto vertex = [&](float x, float y, float u, float v) { return Vertex{{x, y}, tint, {u, v}}; };
  const float sx = static_cast<float>(size_x), sy = static_cast<float>(size_y);
  SpanRaster raster;
  // The second argument is the length of a row in bytes, at four bytes a pixel.
  raster.set_target(first.data(), side * 4, side, side);
  // The corners run round the rectangle from the top left, and the two triangles share the
  // diagonal from a to c, so each pixel should be drawn once.
  const Vertex a = vertex(0, 0, 0, 0), b = vertex(sx, 0, 1, 0), c = vertex(sx, sy, 1, 1), d = vertex(0, sy, 0, 1);
  raster.fill(a, b, c, &upright, p.linear, p.mode);
  raster.fill(a, c, d, &upright, p.linear, p.mode);
  raster.set_target(second.data(), side * 4, side, side);
  // Positions and texture coordinates are both swapped, so whatever lands on (x, y) in the first
  // picture lands on (y, x) here. The diagonal still joins the same two corners, so the rectangle
  // is split alike.
  const Vertex ta = vertex(0, 0, 0, 0), tb = vertex(0, sx, 0, 1), tc = vertex(sy, sx, 1, 1), td = vertex(sy, 0, 1, 0);
  raster.fill(ta, tb, tc, &turned, p.linear, p.mode);
  raster.fill(ta, tc, td, &turned, p.linear, p.mode);
  int differing = 0;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const std::uint32_t one = first[static_cast<std::size_t>(y * side + x)];
      const std::uint32_t other = second[static_cast<std::size_t>(x * side + y)];
      // The counter goes up for every difference, but only the first five are printed, so a broken
      // picture does not flood the log.
      if (one != other && ++differing <= 5) ADD_FAILURE() << x << "," << y << ": " << one << " vs " << other;
    }
  }
  EXPECT_EQ(differing, 0);
}

// Sides of unequal length, longer in either direction, expose a mix-up of width and height, and
// the cases span both filters and three blend modes.
INSTANTIATE_TEST_SUITE_P(Textures, UprightTexture,
                         ::testing::Values(Upright{64, 64, true, Blend::blend},
                                           Upright{40, 24, true, Blend::blend},
                                           Upright{40, 24, true, Blend::add},
                                           Upright{24, 40, false, Blend::blend},
                                           Upright{300, 16, false, Blend::blend},
                                           Upright{300, 16, true, Blend::mod}));

}  // namespace
}  // namespace draw
