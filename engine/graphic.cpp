/*
 * Setters for a component's sprite, colour and visibility that leave an equal value alone and
 * otherwise store the new one, then write a "sprite" trace line headed by the object's name if the
 * world is tracing.
 */
#include "graphic.hpp"

#include "engine/format.hpp"
#include "engine/world.hpp"

namespace eng {

namespace {
void trace_sprite(Component& owner, const std::string& what) {
  if (owner.world().tracing()) owner.world().trace("sprite", owner.object().name() + " " + what);
}
}  // namespace

// The trace's text is only made while tracing: a change in an untraced frame costs no allocation.
void set_traced_sprite(Component& owner, SpritePtr& field, SpritePtr value) {
  if (value == field) return;
  field = std::move(value);
  // A null sprite is traced as an empty quoted name.
  if (owner.world().tracing()) trace_sprite(owner, json_quote(field ? field->name : std::string()));
}

void set_traced_color(Component& owner, Color& field, Color value) {
  if (value == field) return;
  field = value;
  if (!owner.world().tracing()) return;
  trace_sprite(owner, "colour=" + std::to_string(Color::byte(value.r)) + "," + std::to_string(Color::byte(value.g)) +
                          "," + std::to_string(Color::byte(value.b)) + "," + std::to_string(Color::byte(value.a)));
}

void set_traced_visible(Component& owner, bool& field, bool value) {
  if (value == field) return;
  field = value;
  // No tracing check is needed here, as trace_sprite makes its own before joining any text.
  trace_sprite(owner, value ? "shown" : "hidden");
}

}  // namespace eng
