// Frame cost of the desktop drawing primitives on SDL's software renderer at 1920x1080 (a display without a
// GL driver). Each iteration is one frame: clear, queue, flush, and SDL's own flush, so the pixels are really written.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

#include "apps/desktop/sdl_target.hpp"
#include "apps/draw/shape_batch.hpp"
#include "apps/draw/text_cache.hpp"

namespace {

using draw::Affine2;
using draw::Point;
using draw::Rgba;
using draw::ShapeBatch;

struct Canvas {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  std::unique_ptr<desktop::SdlTarget> target = std::make_unique<desktop::SdlTarget>(renderer);
  ~Canvas() {
    target.reset();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
};

constexpr Rgba kBackground{20, 24, 30, 255};

/// A gun-part-sized outline: 8 to 20 corners around a centre, every other one pulled in, so most are concave.
struct Shape {
  std::vector<Point> points;
  std::vector<int> indices;
  Rgba color;
  Affine2 place;
};

/// `count` outlines of radius 20 to `max_radius` pixels, scattered over the screen; `screens` gets how many
/// 1920x1080 screens their areas add up to.
std::vector<Shape> make_shapes(int count, float max_radius, double* screens = nullptr) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> corners(8, 20);
  std::uniform_real_distribution<float> radius(20, max_radius), x(0, 1920), y(0, 1080), unit(0, 1);
  std::vector<Shape> shapes(static_cast<std::size_t>(count));
  double area = 0;
  for (Shape& s : shapes) {
    const int n = corners(rng);
    const float r = radius(rng);
    for (int k = 0; k < n; ++k) {
      const float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(k) / static_cast<float>(n);
      const float reach = k % 2 == 0 ? r : r * (0.5f + 0.4f * unit(rng));
      s.points.push_back({reach * std::cos(angle), reach * std::sin(angle)});
    }
    (void)ShapeBatch::triangulate(s.points, s.indices);
    s.color = {static_cast<std::uint8_t>(unit(rng) * 255), static_cast<std::uint8_t>(unit(rng) * 255),
               static_cast<std::uint8_t>(unit(rng) * 255), 255};
    s.place = Affine2::translation(x(rng), y(rng)) * Affine2::rotation(unit(rng) * 6);
    for (std::size_t i = 0, j = s.points.size() - 1; i < s.points.size(); j = i++) {
      area += 0.5 * (double(s.points[j].x) * s.points[i].y - double(s.points[i].x) * s.points[j].y);
    }
  }
  if (screens != nullptr) *screens = area / (1920.0 * 1080.0);
  return shapes;
}

void finish_frame(Canvas& canvas, ShapeBatch& batch, benchmark::State& state) {
  batch.flush();
  SDL_RenderFlush(canvas.renderer);
  state.counters["draw_calls"] = batch.stats().draw_calls;
  batch.reset_stats();
}

void BM_Polygons(benchmark::State& state, bool pretriangulated) {
  Canvas canvas;
  ShapeBatch batch(*canvas.target);
  double screens = 0;
  const std::vector<Shape> shapes =
      make_shapes(static_cast<int>(state.range(0)), static_cast<float>(state.range(1)), &screens);
  state.counters["screens_covered"] = screens;
  for (auto _ : state) {
    batch.clear(kBackground);
    for (const Shape& s : shapes) {
      if (pretriangulated) {
        batch.fill_triangles(s.points, s.indices, s.color, s.place);
      } else {
        batch.fill_polygon(s.points, s.color, s.place);
      }
    }
    finish_frame(canvas, batch, state);
  }
}
// Arguments: polygons, largest radius in pixels.
BENCHMARK_CAPTURE(BM_Polygons, triangulated_once, true)
    ->Args({500, 120})
    ->Args({500, 50})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Polygons, clipped_each_frame, false)->Args({500, 120})->Unit(benchmark::kMillisecond);

/// Smoke: soft discs, each a square of the bilinearly sampled disc texture, overlapping.
void BM_SoftDiscs(benchmark::State& state) {
  Canvas canvas;
  ShapeBatch batch(*canvas.target);
  for (auto _ : state) {
    batch.clear(kBackground);
    for (int i = 0; i < state.range(0); ++i) {
      batch.soft_disc({1200.f + 4.f * static_cast<float>(i % 100), 300.f - 2.f * static_cast<float>(i % 100)}, 30,
                      {220, 220, 220, 90}, Affine2::identity());
    }
    finish_frame(canvas, batch, state);
  }
}
BENCHMARK(BM_SoftDiscs)->Arg(100)->Unit(benchmark::kMillisecond);

/// Clearing alone: the floor under every frame at this size.
void BM_ClearOnly(benchmark::State& state) {
  Canvas canvas;
  ShapeBatch batch(*canvas.target);
  for (auto _ : state) {
    batch.clear(kBackground);
    finish_frame(canvas, batch, state);
  }
}
BENCHMARK(BM_ClearOnly)->Unit(benchmark::kMillisecond);

/// Roughly the gun view: parts, round parts, panels, a smoking barrel and the texts of the toolbar and counter.
void BM_GunScene(benchmark::State& state) {
  Canvas canvas;
  ShapeBatch batch(*canvas.target);
  draw::TextCache text;
  const std::vector<Shape> shapes = make_shapes(300, 60);
  draw::TextStyle label{.size = 40, .bold = true, .color = {255, 230, 120, 255}};
  for (auto _ : state) {
    batch.clear(kBackground);
    for (const Shape& s : shapes) batch.fill_triangles(s.points, s.indices, s.color, s.place);
    for (int i = 0; i < 60; ++i) {
      batch.fill_circle({static_cast<float>(30 * i), 500}, 25, {200, 200, 210, 255}, Affine2::identity());
    }
    for (int i = 0; i < 20; ++i) {
      batch.fill_rounded_rect({static_cast<float>(90 * i), 960, 80, 100}, 16, {40, 44, 52, 230}, Affine2::identity());
    }
    for (int i = 0; i < 80; ++i) {
      batch.soft_disc({1200.f + 4.f * static_cast<float>(i), 300.f - 2.f * static_cast<float>(i)}, 30,
                      {220, 220, 220, 90}, Affine2::identity());
    }
    for (int i = 0; i < 10; ++i) {
      text.draw_at(batch, i % 2 == 0 ? "30 / 30" : "RELOAD", label, {static_cast<float>(180 * i), 40});
    }
    finish_frame(canvas, batch, state);
  }
}
BENCHMARK(BM_GunScene)->Unit(benchmark::kMillisecond);

/// A menu over the scene: the whole screen dimmed, a panel, a row of see-through buttons and their labels.
void BM_MenuPanels(benchmark::State& state) {
  Canvas canvas;
  ShapeBatch batch(*canvas.target);
  draw::TextCache text;
  draw::TextStyle label{.size = 32, .bold = true};
  for (auto _ : state) {
    batch.clear(kBackground);
    batch.image(nullptr, {0, 0, 1920, 1080}, {0, 0, 1, 1}, {0, 0, 0, 160}, Affine2::identity());
    batch.fill_rounded_rect({360, 140, 1200, 800}, 120, {31, 36, 48, 255}, Affine2::identity());
    for (int i = 0; i < 6; ++i) {
      const float y = 300.f + 100.f * static_cast<float>(i);
      batch.fill_rounded_rect({460, y, 1000, 80}, 40, {60, 70, 88, 200}, Affine2::identity());
      text.draw_at(batch, "SETTING", label, {500, y + 20});
    }
    finish_frame(canvas, batch, state);
  }
}
BENCHMARK(BM_MenuPanels)->Unit(benchmark::kMillisecond);

void BM_Triangulate(benchmark::State& state) {
  const std::vector<Shape> shapes = make_shapes(500, 120);
  std::vector<int> indices;
  for (auto _ : state) {
    for (const Shape& s : shapes) benchmark::DoNotOptimize(ShapeBatch::triangulate(s.points, indices));
  }
}
BENCHMARK(BM_Triangulate)->Unit(benchmark::kMicrosecond);

}  // namespace
