// Fuzz target: one content file read as an object (scene or template), a sprite or a clip, against the real
// content folder (templates, sprites and sounds it names). Every fault is a ContentError; nothing else escapes.
#include <cstdint>
#include <string>
#include <string_view>

#include "apps/runtime/runtime.hpp"
#include "engine/builtin_components.hpp"
#include "engine/class_table.hpp"
#include "engine/content_error.hpp"
#include "engine/json_text.hpp"
#include "engine/resources.hpp"
#include "game/register_components.hpp"

namespace {

const eng::Registry& registry() {
  static const eng::Registry r = [] {
    eng::Registry made;
    eng::register_engine_components(made);
    game::register_components(made);
    return made;
  }();
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte says what the rest is, so that one corpus holds every kind.
  const int kind = data[0] % 4;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  // Fresh resources each time: nothing one input parsed is cached for the next.
  eng::Resources resources(app::Runtime::default_content_dir(), registry());
  try {
    const nlohmann::json j = eng::parse_json_text(text, "fuzz.json");
    const eng::LoadContext ctx{nullptr, &resources, "fuzz.json", "", nullptr};
    switch (kind) {
      case 0: (void)resources.parse_object(j, ctx); break;
      case 1: (void)resources.parse_sprite(j, "fuzz", ctx); break;
      case 2: (void)resources.parse_clip(j, "fuzz", ctx); break;
      default:
        if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array()) break;
        for (std::size_t i = 0; i < j["objects"].size(); ++i)
          (void)resources.parse_object(j["objects"][i], ctx.at("objects").at(i));
        break;
    }
  } catch (const eng::ContentError&) {
  }
  return 0;
}
