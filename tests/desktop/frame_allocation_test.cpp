// Counts C++ heap allocations made by this test binary, to hold the frame loop to its buffers.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "apps/draw/shape_batch.hpp"
#include "apps/draw/text_cache.hpp"
#include "tests/desktop/software_canvas.hpp"

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  ++g_allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
// The no-throw form too (std::stable_sort's buffer takes it), so that every allocation pairs with this delete.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  ++g_allocations;
  return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace draw {
namespace {

TEST(FrameAllocation, RepeatedFrameAllocatesNothing) {
  desktop::testing::SoftwareCanvas canvas(320, 240);
  ShapeBatch batch(canvas.target());
  TextCache text;
  const std::vector<Point> outline = {{0, 0}, {40, 0}, {40, 30}, {20, 10}, {0, 30}};
  auto frame = [&] {
    canvas.clear({0, 0, 0, 255});
    for (int i = 0; i < 200; ++i) {
      const Affine2 place = Affine2::translation(static_cast<float>(i % 300), static_cast<float>(i % 200));
      batch.fill_polygon(outline, {200, 40, 40, 255}, place);
      batch.fill_circle({10, 10}, 12, {40, 200, 40, 255}, place);
      batch.fill_rounded_rect({0, 0, 30, 20}, 6, {40, 40, 200, 255}, place);
      batch.stroke_line({0, 0}, {30, 30}, 3, {255, 255, 255, 255}, place);
      batch.soft_disc({0, 0}, 15, {200, 200, 200, 100}, place);
    }
    text.draw_at(batch, "30 / 30", {.size = 40, .bold = true}, {10, 10});
    text.draw(batch, "a wrapped line of text", {.size = 20, .wrap_width = 100}, {0, 100, 320, 100});
    batch.flush();
  };
  frame();  // buffers grow and the texts are rasterised
  frame();
  const long before = g_allocations.load();
  ASSERT_GT(before, 0) << "the counting operator new is not in use";
  frame();
  EXPECT_EQ(g_allocations.load(), before);
}

}  // namespace
}  // namespace draw
