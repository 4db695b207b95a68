/*
 * Draws text through a TextCache into an offscreen canvas and checks the resulting pixels, line
 * counts and cache counters. Drawing only queues work in a ShapeBatch, so pixels mean something
 * once the batch is flushed; the fixture's bounds scan does that itself, while tests reading a
 * single pixel flush first. Expected places come from measuring the same text in the same style
 * and passing that block through the same transform. The last two tests build their own canvas,
 * batch and cache, because they need a tiny capacity or a font path that doesn't exist.
 */
#include "apps/draw/text_cache.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/desktop/software_canvas.hpp"

namespace draw {
namespace {

using desktop::testing::SoftwareCanvas;

constexpr Rgba kBlack{0, 0, 0, 255};

/// Bounds of the lit pixels, right and bottom exclusive.
struct Lit {
  // The starting bounds are inside out: the minimums lie beyond any canvas pixel and the maximums
  // below zero, so the first lit pixel replaces all four. With nothing lit, width() is a large
  // negative number, so check any() before using the rest.
  int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
  [[nodiscard]] bool any() const { return x1 >= 0; }
  [[nodiscard]] int width() const { return x1 - x0; }
  [[nodiscard]] float centre_x() const { return (x0 + x1) / 2.f; }
};

class TextFixture : public ::testing::Test {
 protected:
  SoftwareCanvas canvas{400, 200};
  // Member order matters: the batch takes the canvas's target, so the canvas has to be built
  // first. Destruction runs in reverse, so the cache and the batch go while the renderer still
  // exists.
  ShapeBatch batch{canvas.target()};
  TextCache text;

  void SetUp() override {
    // Without a font, drawing does nothing and measuring gives zero. A fatal failure here keeps
    // the test body from running and reporting misleading pixel errors.
    ASSERT_TRUE(text.ok());
    canvas.clear(kBlack);
  }

  // Flushes the batch, then scans rows y_from up to but not including y_to. It sees everything
  // drawn since the last clear, not just the latest text. Rows must stay within the canvas, as
  // pixel() does no bounds check.
  Lit lit(int y_from = 0, int y_to = 200) {
    batch.flush();
    Lit out;
    for (int y = y_from; y < y_to; ++y) {
      for (int x = 0; x < canvas.width(); ++x) {
        // Red alone decides, which suits white text on black; the threshold of 64 leaves out the
        // faintest edge pixels.
        if (canvas.pixel(x, y).r <= 64) continue;
        out.x0 = std::min(out.x0, x);
        out.y0 = std::min(out.y0, y);
        out.x1 = std::max(out.x1, x + 1);
        out.y1 = std::max(out.y1, y + 1);
      }
    }
    return out;
  }
};

// One placement case. The box is in the frame's own units, and to_screen takes it to canvas
// pixels.
struct Placement {
  std::string name;
  HAlign h;
  VAlign v;
  Rect box;
  Affine2 to_screen;
};

// Where the block must land on screen: the box aligned with the measured size, through the transform.
Rect expected_block(const Placement& c, Size block) {
  // The fractions say how much of the spare room goes before the block. A block 80 wide centred in
  // a box 300 wide at x 50 starts at 50 + 220 * 0.5 = 160. In a zero-width box at 200 the spare
  // room is -80, which again gives 160, so the block is centred on the point.
  const float fx = c.h == HAlign::left ? 0 : c.h == HAlign::centre ? 0.5f : 1;
  const float fy = c.v == VAlign::top ? 0 : c.v == VAlign::middle ? 0.5f : 1;
  const float x = c.box.x + (c.box.w - block.w) * fx, y = c.box.y + (c.box.h - block.h) * fy;
  // A mirrored frame swaps left and right, hence the minimum and absolute difference below. With x
  // mapped to 400 - x, a block from 50 to 130 lands at 350 and 270, giving a left edge of 270 and
  // a width of 80.
  const Point p0 = c.to_screen.apply({x, y});
  const Point p1 = c.to_screen.apply({x + block.w, y + block.h});
  return {std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::abs(p1.x - p0.x), std::abs(p1.y - p0.y)};
}

TEST_F(TextFixture, LandsWhereItsAlignmentAndFrameSay) {
  const Rect box{50, 40, 300, 120};
  const std::vector<Placement> cases = {
      {"left_top", HAlign::left, VAlign::top, box, Affine2::identity()},
      {"centre_middle", HAlign::centre, VAlign::middle, box, Affine2::identity()},
      {"right_bottom", HAlign::right, VAlign::bottom, box, Affine2::identity()},
      {"centred_on_a_point", HAlign::centre, VAlign::middle, {200, 100, 0, 0}, Affine2::identity()},
      {"mirrored_frame", HAlign::left, VAlign::top, box, Affine2::translation(400, 0) * Affine2::scaling(-1, 1)},
      {"frame_scaled_twice", HAlign::left, VAlign::top, {25, 20, 150, 60}, Affine2::scaling(2, 2)},
  };
  for (const Placement& c : cases) {
    SCOPED_TRACE(c.name);
    canvas.clear(kBlack);
    const float scale = c.to_screen.scale_y();
    // Dividing by the scale keeps the text 32 high on screen in every case; the frame scaled by 2
    // asks for 16. The vertical scale is used because mirroring makes the horizontal one negative.
    const TextStyle style{.size = 32 / scale, .h_align = c.h, .v_align = c.v};
    text.draw(batch, "Hello", style, c.box, c.to_screen);
    const Rect block = expected_block(c, text.measure("Hello", style, c.to_screen));
    const Lit got = lit();
    ASSERT_TRUE(got.any());
    // Glyphs sit inside their block and span nearly all of its width.
    EXPECT_GE(got.x0, block.x - 1);
    EXPECT_LE(got.x1, block.x + block.w + 1);
    EXPECT_GE(got.y0, block.y - 1);
    EXPECT_LE(got.y1, block.y + block.h + 1);
    EXPECT_GE(got.width(), 0.85f * block.w);
  }
}

TEST_F(TextFixture, ScaledFrameIsRasterisedAtItsScreenSize) {
  text.draw_at(batch, "Hello", {.size = 32}, {20, 20});
  const Lit direct = lit();
  canvas.clear(kBlack);
  // Size 16 at (10, 10), doubled, is size 32 at (20, 20), so both draws should light the same
  // columns.
  text.draw_at(batch, "Hello", {.size = 16}, {10, 10}, Affine2::scaling(2, 2));
  const Lit scaled = lit();
  EXPECT_EQ(text.rasterised(), 1);  // the same texture: same size on screen
  EXPECT_EQ(scaled.x0, direct.x0);
  EXPECT_EQ(scaled.width(), direct.width());
}

TEST_F(TextFixture, EachLineAlignsWithinTheBlock) {
  const std::vector<std::pair<HAlign, float>> cases = {{HAlign::left, 0}, {HAlign::centre, 0.5f}, {HAlign::right, 1}};
  for (auto [align, fraction] : cases) {
    SCOPED_TRACE(static_cast<int>(align));
    canvas.clear(kBlack);
    const TextStyle style{.size = 30, .h_align = align};
    text.draw(batch, "I\nwide second line", style, {20, 20, 360, 0});
    const Size block = text.measure("I\nwide second line", style);
    // Half the block's height below its top at y 20 separates the two lines, so this scan sees
    // just the short one.
    const Lit first = lit(0, 20 + static_cast<int>(block.h / 2));
    const Lit both = lit();
    ASSERT_TRUE(first.any());
    // The short line's centre should sit at the same fraction of the block as its alignment. For
    // left and right, the 6 pixels of tolerance absorb half the width of the narrow "I".
    EXPECT_NEAR(first.centre_x(), both.x0 + fraction * both.width(), 6);
  }
}

struct Wrapping {
  std::string name;
  std::string text;
  // Zero turns wrapping off, leaving the newlines as the only breaks.
  float wrap_width;
  int lines;  // expected line count
};

TEST_F(TextFixture, BreaksAtNewlinesAndWrapsToTheWidth) {
  std::vector<Wrapping> cases = {
      {"newlines", "one\ntwo\nthree", 0, 3},
      {"empty_line_kept", "one\n\nthree", 0, 3},
      {"words", "the quick brown fox jumps over", 160, 3},
      {"wide_enough", "the quick brown fox", 1000, 1},
      {"word_wider_than_the_line", "Paintballmarker", 60, 4},
  };
  const TextStyle one_line_style{.size = 24};
  const float line_height = text.measure("Ag", one_line_style).h;
  // Two letters (two bytes each) fit a line, so five make three lines, each cut between letters.
  const float e_acute = text.measure("\xc3\xa9", one_line_style).w;
  // Two and a half letter widths hold two letters with half a letter to spare, so small rounding
  // differences can't change the count.
  cases.push_back({"accented_letters_cut_whole", "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", 2.5f * e_acute, 3});
  for (const Wrapping& c : cases) {
    SCOPED_TRACE(c.name);
    canvas.clear(kBlack);
    const TextStyle style{.size = 24, .wrap_width = c.wrap_width};
    const Size size = text.measure(c.text, style);
    // Line skip is a little more than the font's height, so n lines measure between n and 1.3 n heights.
    EXPECT_GE(size.h, c.lines * line_height - 1);
    // For three lines of height h the accepted range runs from 3h - 1 to 3.9h, so a fourth line
    // would push the block out of it.
    EXPECT_LT(size.h, c.lines * line_height * 1.3f);
    if (c.wrap_width > 0) {
      EXPECT_LE(size.w, c.wrap_width);
    }
    text.draw_at(batch, c.text, style, {10, 10});
    const Lit got = lit();
    ASSERT_TRUE(got.any());
    EXPECT_LE(got.width(), size.w + 1);
  }
  EXPECT_EQ(text.measure("", one_line_style).w, 0);
  EXPECT_EQ(text.measure("", one_line_style).h, 0);
}

TEST_F(TextFixture, TakesItsColourFromTheTint) {
  // U+2588, a full block: solid coverage in its middle.
  const char* block = "\xe2\x96\x88";
  // The second tint is half transparent over black: 200 * 128 / 255 is about 100, and 100 * 128 /
  // 255 about 50. The tolerance of 2 below covers rounding in the blend.
  const std::vector<std::pair<Rgba, Rgba>> cases = {
      {{255, 64, 0, 255}, {255, 64, 0, 255}},
      {{0, 200, 100, 128}, {0, 100, 50, 255}},
  };
  for (auto [tint, expected] : cases) {
    canvas.clear(kBlack);
    // A zero-size box with centred alignment puts the middle of the glyph on (100, 100), the pixel
    // read below.
    text.draw(batch, block, {.size = 60, .color = tint, .h_align = HAlign::centre, .v_align = VAlign::middle},
              {100, 100, 0, 0});
    batch.flush();
    const Rgba got = canvas.pixel(100, 100);
    EXPECT_NEAR(got.r, expected.r, 2);
    EXPECT_NEAR(got.g, expected.g, 2);
    EXPECT_NEAR(got.b, expected.b, 2);
  }
  EXPECT_EQ(text.rasterised(), 1);  // colour is not part of what is cached
}

TEST_F(TextFixture, TooLongALineIsCutWithAnEllipsisAtItsEndOrItsStart) {
  TextStyle style;
  style.size = 20;
  // An empty result means the line already fits and can be drawn unchanged.
  EXPECT_FALSE(text.fit_line("short", style, 300).has_value());
  const std::string name = "A very long gun name \u00e9\u00e8 that goes on and on past any field";
  auto head = text.fit_line(name, style, 200);
  ASSERT_TRUE(head.has_value());
  EXPECT_TRUE(head->ends_with("\u2026"));
  // The ellipsis takes three bytes in UTF-8; with those removed, the rest must be an untouched
  // beginning of the name.
  EXPECT_TRUE(name.starts_with(head->substr(0, head->size() - 3)));
  EXPECT_LE(text.measure(*head, style).w, 200);
  // The last argument keeps the end of the text and puts the ellipsis in front.
  auto tail = text.fit_line(name, style, 200, true);
  ASSERT_TRUE(tail.has_value());
  EXPECT_TRUE(tail->starts_with("\u2026"));
  EXPECT_TRUE(name.ends_with(tail->substr(3)));
  EXPECT_LE(text.measure(*tail, style).w, 200);
  // Nothing fits but the ellipsis itself.
  EXPECT_EQ(text.fit_line(name, style, 1), "\u2026");
}

TEST(TextCacheEviction, DropsTheLeastRecentlyUsedAndDrawsWhatWasQueued) {
  SoftwareCanvas canvas(200, 100);
  canvas.clear(kBlack);
  ShapeBatch batch(canvas.target());
  // The second argument is the capacity, here two entries. rasterised() counts all textures ever
  // made, while cached() counts those held now.
  TextCache text({}, 2);
  const TextStyle style{.size = 20};
  text.draw_at(batch, "A", style, {0, 0});
  text.draw_at(batch, "B", style, {0, 0});
  text.draw_at(batch, "A", style, {0, 0});
  text.draw_at(batch, "C", style, {0, 0});  // B is the oldest now
  EXPECT_EQ(text.rasterised(), 3);
  EXPECT_EQ(text.cached(), 2u);
  // A survived the eviction, so this is a hit, and it leaves C as the oldest.
  text.draw_at(batch, "A", style, {0, 0});
  EXPECT_EQ(text.rasterised(), 3);
  // B was dropped, so it is made again, pushing out C.
  text.draw_at(batch, "B", style, {0, 0});
  EXPECT_EQ(text.rasterised(), 4);
  // A different size is a separate entry, even for the same text.
  text.draw_at(batch, "A", {.size = 21}, {0, 0});
  EXPECT_EQ(text.rasterised(), 5);

  // The last text queued falls out of a one-entry cache before the batch is flushed; it must still show.
  TextCache tiny({}, 1);
  canvas.clear(kBlack);
  // The next draw takes the only slot while this block is still waiting in the batch. The pixel
  // checked lies 10 right of and 20 below this corner.
  tiny.draw(batch, "\xe2\x96\x88", {.size = 40}, {10, 10, 0, 0});
  tiny.draw(batch, "x", {.size = 10}, {150, 80, 0, 0});
  batch.flush();
  EXPECT_EQ(canvas.pixel(20, 30), (Rgba{255, 255, 255, 255}));
}

TEST(TextCacheFonts, MissingFontDrawsNothingAndSaysSo) {
  SoftwareCanvas canvas(100, 50);
  canvas.clear(kBlack);
  ShapeBatch batch(canvas.target());
  TextCache text({.regular = "/nonexistent/Nothing.ttf"});
  EXPECT_FALSE(text.ok());
  text.draw_at(batch, "Hello", {.size = 30}, {0, 0});
  batch.flush();
  EXPECT_EQ(text.measure("Hello", {.size = 30}).w, 0);
  EXPECT_EQ(text.cached(), 0u);
  EXPECT_EQ(canvas.pixel(10, 20), kBlack);
}

}  // namespace
}  // namespace draw
