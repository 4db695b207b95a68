// The scene renderer on an offscreen canvas: a nine-slice panel keeps its corner radius however it is stretched.
#include "apps/draw/scene_renderer.hpp"

#include <gtest/gtest.h>

#include "apps/draw/shape_batch.hpp"
#include "apps/draw/text_cache.hpp"
#include "tests/desktop/software_canvas.hpp"
#include "tests/engine/engine_fixture.hpp"

namespace draw {
namespace {

// A white panel with 20-pixel corners in a 1200 x 200 rectangle centred on a 1920 x 1080 screen: it spans
// x 360..1560 and y 440..640. "stretched" is the same picture without its nine-slice border.
constexpr std::string_view kScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas", "reference": [1920, 1080]}], "children": [
    {"name": "Panel", "rect": {"size": [1200, 200]}, "components": [{"type": "Image", "sprite": "ui/SPRITE", "preserve_aspect": false}]}
  ]}
]})";

class NineSlice : public eng::test::EngineTest {
 protected:
  NineSlice() {
    content.write("sprites/ui.json", R"({
      "sliced": {"slice": 20, "shapes": [{"rect": [0, 0, 100, 100], "corner": 20, "color": "#ffffff"}]},
      "stretched": {"shapes": [{"rect": [0, 0, 100, 100], "corner": 20, "color": "#ffffff"}]}})");
  }
  /// Draws the scene with `sprite` and tells whether the pixel at (x, y), y down, is the panel's.
  bool panel_at(const std::string& sprite, std::vector<std::pair<int, int>> points, std::vector<bool>& out) {
    std::string scene(kScene);
    scene.replace(scene.find("SPRITE"), 6, sprite);
    load_scene(scene, sprite);
    step();
    desktop::testing::SoftwareCanvas canvas(1920, 1080);
    ShapeBatch batch(canvas.target());
    TextCache text;
    SceneRenderer renderer(batch, text);
    if (!renderer.draw(world())) return false;
    for (auto [x, y] : points) out.push_back(canvas.pixel(x, y).r > 200);
    return true;
  }
};

TEST_F(NineSlice, CornersKeepTheirRadiusWhereAStretchedPictureWouldWarpThem) {
  // Inside the corner's curve; on the top edge just past a 20-pixel corner; on the left edge just below it; the middle.
  const std::vector<std::pair<int, int>> points{{363, 443}, {385, 442}, {362, 465}, {960, 540}};
  std::vector<bool> sliced, stretched;
  ASSERT_TRUE(panel_at("sliced", points, sliced));
  EXPECT_EQ(sliced, (std::vector<bool>{false, true, true, true}));
  ASSERT_TRUE(panel_at("stretched", points, stretched));
  EXPECT_FALSE(stretched[1]) << "stretched 12 times wider, the corner's curve runs 240 pixels along the top";
}

}  // namespace
}  // namespace draw
