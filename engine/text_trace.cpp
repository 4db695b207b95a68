// The text elements' setters share one rule: a change is traced as `text OBJECT "TEXT"`.
#include "engine/format.hpp"
#include "engine/ui_text.hpp"
#include "engine/world.hpp"
#include "engine/world_text.hpp"

namespace eng {

namespace {
void set_traced(Component& c, std::string& field, std::string text) {
  if (field == text) return;
  field = std::move(text);
  if (c.world().tracing()) c.world().trace("text", c.object().name() + " " + json_quote(field));
}
}  // namespace

void UiText::set_text(std::string text) { set_traced(*this, text_, std::move(text)); }
void WorldText::set_text(std::string text) { set_traced(*this, text_, std::move(text)); }

}  // namespace eng
