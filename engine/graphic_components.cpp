// Field tables of the two sprite-drawing components, and what a change of them tells the world.
#include "engine/sprite_renderer.hpp"
#include "engine/ui_image.hpp"
#include "engine/world.hpp"

namespace eng {

void SpriteRenderer::describe(ClassTable<SpriteRenderer>& t) {
  t.field("sprite", &SpriteRenderer::sprite_)
      .field("color", &SpriteRenderer::color_)
      .field("visible", &SpriteRenderer::visible_)
      .field("layer", &SpriteRenderer::layer)
      .field("order", &SpriteRenderer::order);
}

// Turns the layer name into its index once, at creation, so the `layer` field must hold its value
// by then; a plain write to the field later does not touch layer_index_.
void SpriteRenderer::on_create() { layer_index_ = world().resources().sorting_layer(layer); }

void UiImage::set_visible(bool v) {
  // Compared before visible_ is handed to the setter; setting the same value again does not mark
  // the interface as changed.
  if (v != visible_) world().ui_changed();
  set_traced_visible(*this, visible_, v);
}

void UiImage::describe(ClassTable<UiImage>& t) {
  t.field("sprite", &UiImage::sprite_)
      .field("color", &UiImage::color_)
      .field("visible", &UiImage::visible_)
      .field("raycast", &UiImage::raycast)
      .field("preserve_aspect", &UiImage::preserve_aspect)
      .field("fill", &UiImage::fill_);
}

}  // namespace eng
