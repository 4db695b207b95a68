// The desktop program in a real window under Xvfb: it starts, runs a script, and its screenshot shows the scene.
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  [[nodiscard]] const unsigned char* at(int x, int y) const { return &rgb[(static_cast<std::size_t>(y) * width + x) * 3]; }
};

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("paintball-window-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  /// Runs the program on a script at a window size; returns its exit status.
  int run(const std::string& script, const std::string& screen, const std::string& environment = {}) {
    std::ofstream(folder_ / "run.script") << script;
    // SDL's D-Bus and display libraries keep allocations to the end of the process; the program's own code is
    // checked for leaks by the in-process tests, so the sanitizer's leak check is off for the real window only.
    std::string command = environment + " SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 2560x1600x24' '" + std::string(PAINTBALL_DESKTOP) +
                          "' --screen " + screen + " --data-dir '" + (folder_ / "data").string() + "' --script '" +
                          (folder_ / "run.script").string() + "' --screenshot '" + (folder_ / "shot.png").string() +
                          "' > '" + (folder_ / "log.txt").string() + "' 2>&1";
    return std::system(command.c_str());
  }

  [[nodiscard]] Picture screenshot() const {
    Picture p;
    int channels = 0;
    unsigned char* data = stbi_load((folder_ / "shot.png").string().c_str(), &p.width, &p.height, &channels, 3);
    if (!data) return p;
    p.rgb.assign(data, data + static_cast<std::size_t>(p.width) * p.height * 3);
    stbi_image_free(data);
    return p;
  }

  std::filesystem::path folder_;
};

TEST_F(WindowTest, ScreenshotHasTheWindowSizeAndShowsTheLoaderTitle) {
  struct Case {
    const char* screen;
    int width, height;
  };
  for (const Case& c : {Case{"1920x1080", 1920, 1080}, Case{"2400x1080", 2400, 1080}, Case{"1600x1200", 1600, 1200}}) {
    SCOPED_TRACE(c.screen);
    ASSERT_EQ(run("boot\nframes 3\n", c.screen), 0);
    Picture p = screenshot();
    ASSERT_EQ(p.width, c.width);
    ASSERT_EQ(p.height, c.height);
    // The title is white text across the middle, above the centre; the corners are the dark background.
    int white = 0;
    for (int y = p.height / 2 - p.height / 5; y < p.height / 2; ++y)
      for (int x = p.width / 4; x < p.width * 3 / 4; ++x)
        if (p.at(x, y)[0] > 230 && p.at(x, y)[1] > 230 && p.at(x, y)[2] > 230) ++white;
    EXPECT_GT(white, 2000);
    EXPECT_LT(p.at(2, 2)[0], 40);
  }
}

TEST_F(WindowTest, AFiredGunIsDrawnAndItsCountChanges) {
  // Gun 0 (a red speedball marker) loaded from the toolbar; the second run holds FIRE for half a second. Both the
  // renderer the program picks (without a GPU, SDL's software renderer, which our own span filler draws for) and
  // SDL's OpenGL renderer are checked.
  const std::string ready =
      "scene main\nstore-int setting_set 2\nopen-gun 0\nseconds 1\ntap btn_gun_meny_4\nseconds 1.6\n"
      "tap btn_gun_meny_2\nseconds 0.4\n";
  for (const char* renderer : {"", "SDL_RENDER_DRIVER=opengl"}) {
    SCOPED_TRACE(renderer);
    ASSERT_EQ(run(ready, "1920x1080", renderer), 0);
    const Picture loaded = screenshot();
    ASSERT_EQ(run(ready + "hold btn_gun_meny_1 0.5\nseconds 0.2\n", "1920x1080", renderer), 0);
    const Picture fired = screenshot();
    ASSERT_EQ(fired.width, 1920);
    ASSERT_EQ(loaded.width, 1920);

    int red = 0;
    for (int y = 0; y < fired.height; ++y)
      for (int x = 0; x < fired.width; ++x) {
        const unsigned char* p = fired.at(x, y);
        if (p[0] > 150 && p[1] < 90 && p[2] < 90) ++red;
      }
    EXPECT_GT(red, 15000) << "the marker's red body";

    // The count sits at the bottom right, left of the settings button.
    int changed = 0;
    for (int y = fired.height - 170; y < fired.height - 20; ++y)
      for (int x = fired.width - 820; x < fired.width - 180; ++x)
        if (std::abs(fired.at(x, y)[0] - loaded.at(x, y)[0]) > 100) ++changed;
    EXPECT_GT(changed, 200) << "the count text was redrawn";
  }
}

TEST_F(WindowTest, AScriptTapsContinueAsSoonAsTheBarIsFullAndReachesTheStartMenu) {
  // The loader offers Continue once the menu's sounds are rendered; a script's frames wait for that as the sim's
  // do, so the tap just after the bar fills brings up the start menu with its orange PLAY button in the middle.
  ASSERT_EQ(run("boot\nseconds 1.8\ntap btn_continue\nseconds 2\n", "1920x1080"), 0);
  const Picture p = screenshot();
  ASSERT_EQ(p.width, 1920);
  int orange = 0;
  for (int y = p.height / 3; y < p.height / 2; ++y)
    for (int x = p.width * 2 / 5; x < p.width * 3 / 5; ++x)
      if (p.at(x, y)[0] > 230 && p.at(x, y)[1] > 110 && p.at(x, y)[1] < 170 && p.at(x, y)[2] < 80) ++orange;
  EXPECT_GT(orange, 20000);
}

TEST_F(WindowTest, ScriptErrorEndsTheProgramWithAFailure) {
  EXPECT_NE(run("boot\nno-such-command\n", "800x600"), 0);
}

}  // namespace
