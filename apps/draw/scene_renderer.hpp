// Draws one frame of a world: the camera's background, sprites, world text and particles in sorting order,
// then every user-interface canvas. Both front ends call it at the world's render step; a frame that would look
// exactly like the last one is not drawn again, so an idle screen costs next to nothing.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "apps/draw/shape_batch.hpp"
#include "apps/draw/text_cache.hpp"
#include "engine/sprite.hpp"

namespace eng {
class World;
class Object;
class UiCanvas;
}  // namespace eng

namespace draw {

class SceneRenderer {
 public:
  SceneRenderer(ShapeBatch& batch, TextCache& text);

  /// Draws everything the world shows at its screen size, unless it would look as the last frame did. True when it
  /// drew: the caller then presents.
  [[nodiscard]] bool draw(const eng::World& world);
  /// The next draw() draws whatever it sees (the window was exposed or resized).
  void invalidate() { valid_ = false; }
  /// Queues a sprite through `to_screen`, tinted: its raster picture (its `part` from the origin, over the whole
  /// frame), then its shapes. The web's icons are drawn this way too.
  void draw_sprite(const std::shared_ptr<const eng::Sprite>& sprite, Rgba tint, const Affine2& to_screen,
                   eng::Vec2 part = {1, 1});

 private:
  struct WorldItem {
    int layer;
    int order;
    float depth;  // distance from the camera; farther first within an order
    int sequence;
    const void* component;
    int kind;  // 0 sprite, 1 text, 2 particles
  };

  /// One thing to draw, collected before anything is drawn so that an unchanged frame can be recognised.
  struct Command {
    enum class Kind : std::uint8_t { sprite, text, disc, rounded_rect, circle };
    Kind kind = Kind::sprite;
    const std::shared_ptr<const eng::Sprite>* sprite = nullptr;
    Affine2 m;
    Rgba color;
    const std::string* text = nullptr;
    TextStyle style;
    Rect box;      // text box, or the rounded rectangle
    Point centre;  // disc or circle
    float radius = 0;
    eng::Vec2 picture_part{1, 1};  // of a sprite's raster picture, from its origin
    bool sliced = false;  // a nine-slice sprite fitted into `box` (canvas pixels, y up), `radius` pixels a unit
  };

  void collect_world(const eng::World& world);
  void collect_ui(eng::Object& object, eng::UiCanvas& canvas);
  [[nodiscard]] std::uint64_t signature(Rgba background) const;
  void execute(const Command& c);
  /// Queues a nine-slice sprite fitted into `box`: its borders keep `per_unit` pixels a unit, the middle stretches.
  void draw_sliced(const std::shared_ptr<const eng::Sprite>& sprite, Rgba tint, Rect box, float per_unit,
                   const Affine2& to_screen);
  /// Queues a sprite's shapes, each point placed by `fit` and radii and corners scaled by `k`.
  template <class Fit>
  void draw_shapes(const std::shared_ptr<const eng::Sprite>& sprite, Rgba tint, const Affine2& to_screen,
                   const Fit& fit, float k);
  /// Whether a sprite can be drawn in this frame: shapes still to be read (a picture seen for the first time) are
  /// read while the frame's reading budget lasts; a sprite past it is left out and the frame drawn again next time,
  /// so that a panel of many new pictures fills in over a few frames instead of holding one frame back.
  bool shapes_ready(const eng::Sprite& sprite);
  /// The triangles of a sprite's polygons, found once per sprite.
  const std::vector<std::vector<int>>& triangles_of(const std::shared_ptr<const eng::Sprite>& sprite);
  /// The texture of a raster picture, made on first use and kept while the picture lives.
  const Texture* texture_of(const eng::PicturePtr& picture);
  /// Lets go of the textures of pictures nobody holds any more (between frames, once flushed).
  void forget_dead_pictures();

  ShapeBatch& batch_;
  TextCache& text_;
  int screen_w_ = 0;
  int screen_h_ = 0;
  std::vector<WorldItem> items_;
  std::vector<Command> commands_;
  std::deque<std::string> strings_;  // texts made up for this frame (a focused field's caret)
  std::uint64_t last_signature_ = 0;
  bool valid_ = false;
  static constexpr double kReadingBudgetMs = 4;
  double reading_ms_ = 0;  // spent this frame reading shapes
  struct Triangulated {
    std::weak_ptr<const eng::Sprite> sprite;
    std::vector<std::vector<int>> polygons;
  };
  std::unordered_map<const eng::Sprite*, Triangulated> triangles_;
  struct PictureTexture {
    std::weak_ptr<const eng::Picture> picture;
    std::unique_ptr<Texture> texture;
  };
  std::unordered_map<const eng::Picture*, PictureTexture> pictures_;
  std::vector<Point> points_;
};

}  // namespace draw
