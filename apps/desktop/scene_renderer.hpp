// Draws one frame of a world: the camera's background, sprites, world text and particles in sorting order,
// then every user-interface canvas. The desktop program calls it at the world's render step.
#pragma once

#include <SDL.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "apps/desktop/shape_batch.hpp"
#include "apps/desktop/text_cache.hpp"
#include "engine/sprite.hpp"

namespace eng {
class World;
class Object;
class UiCanvas;
}  // namespace eng

namespace desktop {

class SceneRenderer {
 public:
  SceneRenderer(SDL_Renderer* renderer, ShapeBatch& batch, TextCache& text);

  /// Clears and draws everything the world shows; the caller presents.
  void draw(const eng::World& world);

 private:
  struct WorldItem {
    int layer;
    int order;
    float depth;  // distance from the camera; farther first within an order
    int sequence;
    const void* component;
    int kind;  // 0 sprite, 1 text, 2 particles
  };

  /// Queues a sprite's shapes through `to_screen`, tinted.
  void draw_sprite(const std::shared_ptr<const eng::Sprite>& sprite, Rgba tint, const Affine2& to_screen);
  void draw_ui(const eng::World& world);
  void draw_ui_element(eng::Object& object, eng::UiCanvas& canvas);
  /// The triangles of a sprite's polygons, found once per sprite.
  const std::vector<std::vector<int>>& triangles_of(const std::shared_ptr<const eng::Sprite>& sprite);

  SDL_Renderer* renderer_;
  ShapeBatch& batch_;
  TextCache& text_;
  int screen_w_ = 0;
  int screen_h_ = 0;
  std::vector<WorldItem> items_;
  struct Triangulated {
    std::weak_ptr<const eng::Sprite> sprite;
    std::vector<std::vector<int>> polygons;
  };
  std::unordered_map<const eng::Sprite*, Triangulated> triangles_;
  std::vector<Point> points_;
};

}  // namespace desktop
