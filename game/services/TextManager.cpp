/*
 * Holds the game's texts for one language at a time and looks them up by key. LoadLanguage checks
 * the name, reads and parses the file, replaces the shared table and then reactivates the text
 * elements. Table and instance live in the world's state, so GetText needs no instance.
 */
#include "game/services/TextManager.hpp"

#include <algorithm>

#include "engine/format.hpp"
#include "game/services/tx_LOC.hpp"

namespace eng {

std::string Codec<std::optional<game::TextTable>>::write(const std::optional<game::TextTable>& table) {
  // No table is written as null, which differs from a loaded but empty one, written as {}.
  if (!table) return "null";
  std::string out = "{";
  for (const auto& [key, text] : *table) {
    if (out.size() > 1) out += ',';
    out += json_quote(key) + ":" + json_quote(text);
  }
  return out + "}";
}

}  // namespace eng

namespace game {

namespace {

/// A language name is a plain file name, so that a name from outside cannot reach another folder.
bool is_language_name(std::string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

/// Every text element shows the new table: each tx_LOC's parent is switched off and on, so that everything
/// below it runs its activation again.
void refresh_texts(eng::World& world) {
  for (tx_LOC* text : world.components<tx_LOC>()) {
    eng::Object& owner = text->object();
    // A text at the top of the scene has no parent and is switched itself.
    eng::Object* toggled = owner.parent() ? owner.parent() : &owner;
    toggled->set_active(false);
    toggled->set_active(true);
  }
}

}  // namespace

TextManager& TextManager::GetInstance(eng::World& world) {
  auto& shared = world.state<TextManager>();
  if (TextManager* existing = shared.instance.get()) return *existing;
  eng::Object* holder = world.create_object("_LNG");
  shared.instance = world.add_component<TextManager>(*holder);
  return *shared.instance.get();
}

void TextManager::on_activate() { world().keep_on_scene_change(&object()); }

bool TextManager::LoadLanguage(eng::World& world, std::optional<std::string_view> filename) {
  GetInstance(world);
  auto& shared = world.state<TextManager>();
  // No name clears the table, after which GetText returns the keys themselves.
  if (!filename) {
    shared.textTable.reset();
    return false;
  }
  std::string path = "Languages/" + std::string(*filename);
  if (!is_language_name(*filename)) {
    world.log().error("language name \"" + std::string(*filename) + "\" is not a plain file name");
    return false;
  }
  auto text = world.resources().text(path);
  if (!text) return false;
  LanguageFileResult parsed = parse_language_file(*text);
  if (!parsed.ok) {
    world.log().error(path + ": line " + std::to_string(parsed.line) + ": " + parsed.problem +
                      "; the language stays as it was");
    return false;
  }
  // Reached only after a full parse, so each failure above leaves the old table in use. The
  // refresh has to come after it, or the texts would read the old words again.
  shared.textTable = std::move(parsed.table);
  refresh_texts(world);
  return true;
}

std::string TextManager::GetText(eng::World& world, std::string_view key) {
  const auto& table = world.state<TextManager>().textTable;
  if (!table) return std::string(key);
  auto it = table->find(key);
  // An empty text counts as missing, so the key is shown instead.
  if (it == table->end() || it->second.empty()) return std::string(key);
  return it->second;
}

void TextManager::SetLanguage(std::string lang) {
  // If local_en fails as well, the previous table stays.
  if (!LoadLanguage(world(), lang)) LoadLanguage(world(), "local_en");
}

}  // namespace game
