/*
 * Turns bindings written in content into messages sent at run time. Reading fills a UiBinding key
 * by key, handing each value to the codec of its type with a context extended by that key, so a
 * failure is reported at the entry that caused it. Firing walks the list in order and picks the
 * payload for each binding separately.
 */
#include "ui_binding.hpp"

namespace eng {

void fire_bindings(World& world, const std::vector<UiBinding>& bindings, const Arg& value) {
  for (const auto& b : bindings) world.send_message(b.target.get(), b.message, b.pass_value ? value : b.arg, true);
}

void Codec<Arg>::read(const nlohmann::json& j, Arg& v, const LoadContext& ctx) {
  // The integer test has to precede is_number(), which is true for integers too: 3 is stored as an
  // int, 3.0 as a float.
  if (j.is_null())
    v = std::monostate{};
  else if (j.is_number_integer())
    v = j.get<int>();
  else if (j.is_number())
    v = j.get<float>();
  else if (j.is_string())
    v = j.get<std::string>();
  else
    ctx.fail("expected a number, a string or null");
}

std::string Codec<Arg>::write(const Arg& v) {
  if (auto* i = std::get_if<int>(&v)) return format_number(*i);
  if (auto* f = std::get_if<float>(&v)) return format_number(*f);
  if (auto* s = std::get_if<std::string>(&v)) return json_quote(*s);
  return "null";
}

void Codec<UiBinding>::read(const nlohmann::json& j, UiBinding& v, const LoadContext& ctx) {
  if (!j.is_object()) ctx.fail("expected {\"target\": ..., \"message\": ...}");
  for (auto it = j.begin(); it != j.end(); ++it) {
    const auto& key = it.key();
    if (key == "target")
      Codec<Ref<Object>>::read(it.value(), v.target, ctx.at(key));
    else if (key == "message")
      Codec<std::string>::read(it.value(), v.message, ctx.at(key));
    else if (key == "arg")
      Codec<Arg>::read(it.value(), v.arg, ctx.at(key));
    else if (key == "value")
      Codec<bool>::read(it.value(), v.pass_value, ctx.at(key));
    else
      ctx.at(key).fail("unknown key");
  }
  // Checked after the loop, so an absent "message" key and an empty string fail alike.
  if (v.message.empty()) ctx.fail("a binding needs a message");
}

}  // namespace eng
