/*
 * Writes PNG screenshots of a 64 x 48 software canvas and decodes them with stb_image to compare
 * size, channels and pixels. The fixture creates a directory before each test and removes it with
 * its contents afterwards, so a test can also check which files a call left behind.
 */
#include "apps/desktop/screenshot.hpp"

#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/desktop/software_canvas.hpp"

namespace desktop {
namespace {

using testing::SoftwareCanvas;
using draw::Rgba;

class ScreenshotFixture : public ::testing::Test {
 protected:
  // The process id keeps test processes that run at the same time apart.
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("desktop_screenshot_" + std::to_string(getpid()));
  SoftwareCanvas canvas{64, 48};

  void SetUp() override { std::filesystem::create_directories(dir); }
  void TearDown() override { std::filesystem::remove_all(dir); }

  /// Dark background with a red block in the top left corner.
  void draw(Rgba background) {
    canvas.clear(background);
    SDL_SetRenderDrawColor(canvas.renderer(), 200, 0, 0, 255);
    const SDL_Rect block{0, 0, 16, 16};
    SDL_RenderFillRect(canvas.renderer(), &block);
  }
};

TEST_F(ScreenshotFixture, RoundTripsSizeAndPixels) {
  for (const bool alpha : {false, true}) {
    SCOPED_TRACE(alpha ? "rgba" : "rgb");
    const std::string path = (dir / "shot.png").string();
    draw({10, 20, 30, 255});
    ASSERT_TRUE(write_png(canvas.renderer(), path, alpha));
    int w = 0, h = 0, channels = 0;
    // The final 0 keeps the file's own channel count, so the lookup below must step by channels.
    unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &channels, 0);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 48);
    EXPECT_EQ(channels, alpha ? 4 : 3);
    auto at = [&](int x, int y, int c) { return int(pixels[(y * w + x) * channels + c]); };
    EXPECT_EQ(at(5, 5, 0), 200);
    EXPECT_EQ(at(5, 5, 1), 0);
    EXPECT_EQ(at(60, 40, 0), 10);
    EXPECT_EQ(at(60, 40, 1), 20);
    EXPECT_EQ(at(60, 40, 2), 30);
    if (alpha) {
      EXPECT_EQ(at(60, 40, 3), 255);
    }
    stbi_image_free(pixels);
  }
}

TEST_F(ScreenshotFixture, ReplacesAnEarlierShotAndLeavesNoPartialFile) {
  const std::string path = (dir / "shot.png").string();
  draw({10, 20, 30, 255});
  ASSERT_TRUE(write_png(canvas.renderer(), path));
  draw({90, 90, 90, 255});
  ASSERT_TRUE(write_png(canvas.renderer(), path));
  int w = 0, h = 0, channels = 0;
  // The final 3 forces RGB whatever the file holds, hence the fixed 3 in the index below.
  unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &channels, 3);
  ASSERT_NE(pixels, nullptr);
  // Pixel (60, 40) lies outside the red block and was 10 in the first shot, so 90 proves the
  // replacement.
  EXPECT_EQ(pixels[(40 * w + 60) * 3], 90);
  stbi_image_free(pixels);
  // A leftover temporary file would make this 2.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
}

TEST_F(ScreenshotFixture, FailsCleanlyWhereItCannotWrite) {
  draw({10, 20, 30, 255});
  // The parent directory does not exist, and creating it would fail the emptiness check below.
  EXPECT_FALSE(write_png(canvas.renderer(), (dir / "missing" / "shot.png").string()));
  EXPECT_FALSE(write_png(nullptr, (dir / "shot.png").string()));
  EXPECT_TRUE(std::filesystem::is_empty(dir));
}

}  // namespace
}  // namespace desktop
